// The step engine: the chosen crime step is played by the crew member that suits it, the script says what
// happens, the actor's skill and tool and the victim's mood may stop it, and its outcome changes the scene
// and offers the next steps; unlabelled steps run on in the same turn. Also the step and outcome sounds and
// the witnesses' lines.
#include <cmath>

#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {

const uint8_t SkillActing = 1;
const uint8_t SkillStealth = 3;
const uint8_t SkillLockPicking = 5;
const uint8_t SkillElectronics = 6;

const uint32_t ItemCuttingTorch = 57;
const uint32_t ItemLiquidNitrogen = 59;
const uint8_t CatFirearm = 1;
const uint8_t CatCloseCombat = 2;

const int32_t WitnessAlarm = 10;
const int32_t NoticedAlarm = 10;

const char ErrorReportText[] = "发生未知错误。如果您打算向开发商发送错误报告， 以下为出错信息：";
const char ErrorReportCaption[] = "Kestrane Ⅵ";

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

AnsiString Word(const GPerson* person, int32_t form) {
    return person != nullptr ? person->GetWord(form) : AnsiString();
}

// Plays a few sounds with the hourglass showing and the queue pumped once first.
class BusySounds {
public:
    explicit BusySounds(GActionState& s) : s(s) {
        s.View->SetBusyCursor(true);
        s.View->ProcessMessages();
    }
    ~BusySounds() { s.View->SetBusyCursor(false); }
    void Play(int32_t number) { s.View->PlaySound(number, 0); }
    void Stop(int32_t number) { s.View->StopSound(number); }

private:
    GActionState& s;
};

bool Among(uint32_t code, std::initializer_list<uint32_t> codes) {
    for (uint32_t c : codes) {
        if (c == code) return true;
    }
    return false;
}

// The step's checks on the actor and the victim; true when the step goes no further this turn.
// Only a victim on the scene can stand in the way: one who turned hostile and has gone blocks nothing.
bool VictimBlocks(GActionState& s) {
    if (s.Victim == nullptr || !s.VictimHostile || s.VictimSubmitted || !Chance(0.333)) return false;
    AddNarrative(s,
                 Word(s.Victim, 1) + RandomOf3("让你无法继续下手。\n", "出手阻挠你的行动。\n", "让你无法展开行动。\n"),
                 NarrMaroon);
    return true;
}

bool VictimResists(GActionState& s) {
    if (s.StepSkill != SkillActing || s.Victim == nullptr || s.VictimSubmitted || !Chance(1.0 - s.StepChance))
        return false;
    AnsiString line = s.Victim->GetWord(1);
    if (!Chance(0.2) || s.VictimHostile) {
        if (s.StepCode == 1402 || s.StepCode == 1403) {
            ++s.VictimWarnings;
            line += RandomOf4(": 真见鬼，怎么回事？\n", ": 你是警察么？先让我看看证件！\n", ": 给我滚远点！\n",
                              ": 警告你，别惹我！\n");
        } else {
            line +=
                RandomOf4("不肯遵从你的命令。\n", "对你视而不见.\n", "不愿按你的命令从事。\n", "不肯服从你的指令。\n");
        }
    } else if (Chance(0.5)) {
        s.VictimHostile = 1;
        line += RandomOf4("准备展开攻击。\n", "摆出了攻击的架势。\n", "开始抵抗。\n", "决定动手反抗。\n");
    } else {
        s.VictimSubmitted = 1;
        line += RandomOf4(": 好，好，我听你的！\n", ": 好，我会按你说的做，请放我一马！\n", ": 请放过我！求求你了！\n",
                          ": 我不想和你吵，你明白么？\n");
    }
    AddNarrative(s, line, NarrMaroon);
    return true;
}

bool CraftFails(GActionState& s) {
    if (s.StepSkill != SkillLockPicking && s.StepSkill != SkillElectronics) return false;
    if (Chance(1.0 - s.StepChance)) {
        // The chance is kept as a float, where 0.9 is a hair below it: the hair is not taken off the percent.
        const auto percent = static_cast<int32_t>(std::trunc(static_cast<double>(s.StepChance) * 100.0 + 1e-4));
        AddNarrative(s,
                     Word(s.StepActor, 5) + " " + GetSkillName(s.StepSkill) + "不够出色，尝试失败 (成功率" +
                         IntToStr(percent) + "% ～ 当前技能值)。\n",
                     NarrBlack);
        return true;
    }
    if (s.StepTool != nullptr && Chance((100 - s.StepTool->Info.Stats[3]) * 0.01)) {
        AddNarrative(s,
                     Word(s.StepActor, 3) + "无法正确使用工具 (成功率" + IntToStr(s.StepTool->Info.Stats[3]) +
                         "% ～ 当前技能值)。\n",
                     NarrBlack);
        return true;
    }
    return false;
}

bool PickpocketNoticed(GActionState& s, int32_t* increment) {
    if (s.StepSkill != SkillStealth || s.StepCode != 1103 || !Chance(1.0 - s.StepChance) || s.Victim == nullptr)
        return false;
    *increment += NoticedAlarm;
    const GPerson* v = s.Victim;
    const GPerson* a = s.StepActor;
    AddNarrative(s,
                 RandomOf6(Word(v, 1) + "注意到了" + Word(a, 2) + "!\n", Word(a, 1) + Word(a, 8) + "被发觉了。\n",
                           Word(v, 1) + "回过身来。" + Word(v, 3) + "觉得有些不对劲。\n",
                           Word(v, 1) + "发现东西不见了。" + Word(v, 3) + "找不出其中的原因。\n",
                           Word(v, 1) + "发觉" + Word(v, 6) + "钱好像丢了。\n",
                           Word(v, 1) + "发觉" + Word(v, 6) + "钱好像丢了。" + Word(v, 4) + "想不明白是怎么回事。\n"),
                 NarrMaroon);
    return true;
}

} // namespace

bool IsPoliceTarget(const GActionState& s) { return s.TargetCar != nullptr && s.TargetCar->Model.SetType == SetPolice; }

bool IsTwoWheelerTarget(const GActionState& s) {
    return s.TargetCar != nullptr && IsMotorbikeModel(s.TargetCar->Model);
}

void DoTargetAction(GActionState& s, GGroup* group, int32_t* increment) {
    if (group == nullptr || group->Derived.Able == 0) return;
    const GNextWorkAction* chosen = nullptr;
    for (const GNextWorkAction& line : s.Choices) {
        if (line.Chosen) {
            chosen = &line;
            break;
        }
    }
    if (chosen == nullptr) return;
    s.StepCode = chosen->StepCode;

    for (;;) {
        ChooseCrewForStep(s, group, s.StepCode);
        int32_t local = *increment;
        uint32_t colour = NarrBlack;
        AnsiString resultText, actionText;
        const uint32_t outcome = ResolveActionStep(s, group, s.StepCode, local, colour, resultText, actionText);
        if (!actionText.empty()) AddNarrative(s, ComposeActorSentence(s, actionText), NarrBlack);

        if (s.StepTool == nullptr && s.StepToolCount >= 1) {
            AddNarrative(s, "你的人口袋里没有对应的工具，如 " + GetItemName(s.StepToolIds[0]) + ".\n", NarrBlack);
            s.View->PlaySound(SndConfirm, 0);
            return;
        }
        if (VictimBlocks(s)) {
            s.View->PlaySound(SndConfirm, 0);
            return;
        }
        PlayStepSound(s, group, s.StepCode);
        if (VictimResists(s) || CraftFails(s) || PickpocketNoticed(s, increment)) return;

        if (!resultText.empty()) AddNarrative(s, resultText, colour);
        AnsiString practice;
        const bool practised = GPerson::PracticeSkill(s.StepActor, s.StepSkill, practice);
        if (practised) AddNarrative(s, practice, NarrNavy);
        if (!actionText.empty() || !resultText.empty() || practised) AddNarrative(s, "\n", NarrBlack);

        if (s.StepSkill == SkillStealth && Chance(1.0 - s.StepChance)) {
            local += WitnessAlarm;
            NarrateWitnesses(s, s.StepActor, s.StepCode);
        }
        *increment = local;

        PlayOutcomeSound(s, group, outcome);
        ApplyOutcome(s, outcome);
        OfferNextChoices(s, outcome);

        const GNextWorkAction& next = s.Choices[0];
        if (next.StepCode == 0 || !next.Label.empty()) return;
        s.StepCode = next.StepCode;
    }
}

AnsiString ComposeActorSentence(GActionState& s, const AnsiString& phrase) {
    if (phrase.empty()) return AnsiString();
    if (s.StepActor == nullptr) return phrase + "...";
    // Only an ASCII letter is lowered: the first byte of a Chinese phrase is a GBK lead byte and stays.
    AnsiString text = phrase;
    if (IsAsciiUpper(text[0])) text[0] = static_cast<char>(text[0] - 'A' + 'a');
    AnsiString line = s.StepActor->GetWord(1) + s.StepActor->GetWord(8) + " " + text;
    if (s.StepTool != nullptr && s.StepTool->Info.Category != CatFirearm && s.StepTool->Info.Category != CatCloseCombat)
        line += "，并拿出了" + s.StepTool->GetName();
    return line + "...";
}

void PlayStepSound(GActionState& s, GGroup* group, uint32_t stepCode) {
    (void)group;
    BusySounds sounds(s);
    const GCarSecurity* car = s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
    const uint32_t tool = s.StepTool != nullptr ? s.StepTool->ItemId : 0;
    if (Among(stepCode, {1001, 1302, 1401, 1601, 1701, 1801})) {
        sounds.Play(19);
    } else if (stepCode == 1004) {
        if (car == nullptr || (!car->DoorOpen && !car->WindowOpen)) sounds.Play(63);
    } else if (stepCode == 1011 || stepCode == 1803) {
        sounds.Play(68);
        if (Chance(0.5)) sounds.Play(68);
    } else if (stepCode == 1013 || stepCode == 1021) {
        if (tool == ItemCuttingTorch) sounds.Play(67);
        if (tool == ItemLiquidNitrogen) sounds.Play(66);
    } else if (stepCode == 1014 || stepCode == 1030) {
        sounds.Play(63);
    } else if (stepCode == 1031) {
        if (s.StepActor != nullptr) sounds.Play(s.StepActor->Template.Male ? 64 : 65);
    } else if (stepCode == 1032) {
        sounds.Play(70);
    } else if (stepCode == 1033) {
        if (car != nullptr && car->KeyInIgnition) {
            sounds.Play(63);
            sounds.Play(71);
        } else {
            sounds.Play(68);
        }
    } else if (stepCode == 1035 || stepCode == 1902) {
        sounds.Play(68);
    } else if (stepCode == 1204) {
        sounds.Play(62);
    } else if (stepCode == 1303) {
        if (s.TargetPlace == nullptr || !s.TargetPlace->DoorOpen) sounds.Play(63);
    } else {
        sounds.Play(SndNextTurn);
    }
}

void PlayOutcomeSound(GActionState& s, GGroup* group, uint32_t outcomeCode) {
    (void)group;
    BusySounds sounds(s);
    switch (outcomeCode) {
    case 2002: sounds.Play(61); break;
    case 2003:
    case 2004:
        if (!IsTwoWheelerTarget(s)) {
            sounds.Play(37);
            sounds.Play(38);
        }
        break;
    case 2005:
        sounds.Play(36);
        sounds.Play(37);
        sounds.Play(38);
        break;
    case 2006: sounds.Play(66); break;
    case 2030:
    case 2403:
    case 2407:
    case 2803: sounds.Play(59); break;
    case 2032:
    case 2409:
    case 2804: sounds.Stop(59); break;
    case 2060: sounds.Play(71); break;
    case 2062: sounds.Play(SndDrop); break;
    case 2068:
        sounds.Play(71);
        sounds.Play(45);
        break;
    case 2069:
    case 2070:
    case 2410:
        if (s.TargetCar != nullptr) sounds.Play(GetVehicleStartSound(s.TargetCar->Model));
        break;
    case 2206: sounds.Play(31); break;
    case 2304: sounds.Play(39); break;
    case 2306:
        sounds.Play(36);
        sounds.Play(39);
        break;
    case 2308:
    case 2603:
    case 2607:
    case 2703:
    case 2705: sounds.Play(60); break;
    case 2408:
        sounds.Play(37);
        if (!Speedup) {
            if (!s.VictimSubmitted) sounds.Play(54);
            sounds.Play(38);
        }
        break;
    case 2608:
    case 2706: sounds.Stop(60); break;
    case 2806: sounds.Play(69); break;
    case 2903: sounds.Play(68); break;
    default: break;
    }
}

void NarrateWitnesses(GActionState& s, GPerson* person, uint32_t stepCode) {
    if (person == nullptr) return;
    const AnsiString who = person->GetWord(1);
    const AnsiString whom = person->GetWord(2);
    AnsiString line;
    switch (stepCode) {
    case 1005:
        line = who + RandomOf3("毛手毛脚的，动静非常大。\n", "的行动震天响。\n", "几乎惊动了整个街区。\n");
        break;
    case 1202:
        line = who +
               RandomOf3("的举动非常不自然。\n", "的举动令人生疑。\n", "明显心怀鬼胎，旁人一看就明白他正在干坏事。\n");
        break;
    case 1301:
        line = RandomOf4("有人注意到" + whom + "正在监视这间屋子。\n", "一位房客看见" + whom + "在屋外转来转去。\n",
                         "隔壁的邻居盯上了" + whom + "。\n", who + "在屋前徘徊太久，引起了邻居的怀疑。\n");
        break;
    case 1305:
        line = who + RandomOf3("发出的声音如雷鸣一般。\n", "打碎玻璃的声音传遍了整条街。\n",
                               "弄出的碎裂声把邻居都惊醒了。\n");
        break;
    case 1306:
        line = who + RandomOf4("不小心碰上了垃圾箱盖，整条街都被吵醒了。\n", "进屋时踢翻了一只花盆。\n",
                               "爬进窗户时重重地摔在了地板上。\n", "进门时撞倒了一把椅子，声音响彻四邻。\n");
        break;
    case 1802:
        line = who + RandomOf3("被一名路过的市民目睹了作案过程。\n", "在车旁的举动被一个行人看在眼里。\n",
                               "没注意到街对面有人正盯着自己。\n");
        break;
    case 1804:
        line = who + RandomOf4("被人发现了。\n", "的举动简直像自杀。\n", "在车旁忙活时被路人看见了。\n",
                               "吊车的动静引来了旁人的注意。\n");
        break;
    default: return;
    }
    AddNarrative(s, line, NarrMaroon);
}

void RunStepScript(GStepScript script, GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    try {
        script(s, group, stepCode, r);
    } catch (...) {
        s.View->ShowSystemMessage(AnsiString(ErrorReportText) + "Action ID = " + IntToStr(stepCode) +
                                      ", Event ID = " + IntToStr(r.Outcome) + ".",
                                  ErrorReportCaption, MB_OK | MB_ICONWARNING);
    }
}

uint32_t ResolveActionStep(GActionState& s, GGroup* group, uint32_t stepCode, int32_t& increment,
                           uint32_t& resultColour, AnsiString& resultText, AnsiString& actionText) {
    GStepRecord r;
    r.Increment = increment;
    const GStepFamily* family = StepFamilies;
    while (family->Script != nullptr && (stepCode < family->First || stepCode > family->Last)) ++family;
    if (family->Script != nullptr) RunStepScript(family->Script, s, group, stepCode, r);
    increment = r.Increment;
    resultColour = r.ResultColour;
    resultText = r.ResultText;
    actionText = r.ActionText;
    return r.Outcome;
}
