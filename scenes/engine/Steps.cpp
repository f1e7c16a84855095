// The step engine: the chosen crime step is played by the crew member that suits it, the script says what
// happens, the actor's skill and tool and the victim's mood may stop it, and its outcome changes the scene
// and offers the next steps; unlabelled steps run on in the same turn. Also the step and outcome sounds and
// the witnesses' lines.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "rules/Random.h"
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

const char ErrorReportText[] = "发生未知错误。如果您打算向开发商发送错误报告， 以下为出错信息：";

// A plain range test, because isupper depends on the locale and is undefined for the negative char
// values that GBK bytes can have.
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Gives empty text for a missing person, so a sentence can be put together without a check at each
// word.
AnsiString Word(const GPerson* person, GWordForm form) {
    return person != nullptr ? person->GetWord(form) : AnsiString();
}

// Plays a few sounds with the hourglass showing and the queue pumped once first.
class BusySounds {
public:
    // The pump runs in the constructor, so it happens before the first sound and even when no cue
    // ends up playing.
    explicit BusySounds(GActionState& s) : s(s) {
        s.View->SetBusyCursor(true);
        s.View->ProcessMessages();
    }
    // Takes the hourglass away however the scope is left, an exception included.
    ~BusySounds() { s.View->SetBusyCursor(false); }
    void Play(int32_t number) { s.View->PlaySound(number, 0); }
    void Stop(int32_t number) { s.View->StopSound(number); }

private:
    // Only a reference is held; the object must not outlive the state it was made from.
    GActionState& s;
};

// How a cue of a step's or an outcome's sounds plays: always, only when the scene is so, or stopping a loop.
enum class Cue {
    // Must stay the first enumerator: cue slots that a row leaves out are zero-initialised, and
    // zero has to mean None.
    None, // an unused slot
    Play,
    Stop,             // stops the looping sound
    IfCarShut,        // neither the target car's door nor its window is open (or there is no car)
    IfToolIsTorch,    // the step's tool is the cutting torch
    IfToolIsNitrogen, // the step's tool is the liquid nitrogen
    IfActorMale,
    IfActorFemale,
    IfKeyInIgnition,
    UnlessKeyInIgnition,
    // Takes a fresh random draw each time it is asked, so ask it once per playing.
    HalfTheTime,
    IfHouseDoorShut, // the house door is shut (or there is no house)
    UnlessTwoWheeler,
    UnlessSpeedup,
    UnlessSpeedupOrSubmitted,
    // The cue's own sound number is ignored, hence the 0 in the table; the number comes from the
    // car's model.
    TargetCarStart, // the target car's own start sound, when there is a target car
};

// One slot of a row: the condition or action, and the sound number it applies to.
struct SoundCue {
    Cue Do;
    int32_t Sound;
};

// Both limits are reached by a row below (six approach steps, three ignition cues). A longer list
// does not compile until the limit is raised.
const int MaxSoundCodes = 6;
const int MaxSoundCues = 3;

// The codes of a row (steps or outcomes, the unused slots 0) play the row's cues in order.
struct SoundRow {
    // The codes may come in any order, but a code belongs in one row of a table only, since the
    // search stops at the first match.
    uint32_t Codes[MaxSoundCodes];
    SoundCue Cues[MaxSoundCues];
};

// clang-format off
// A step in no row plays the next-turn sound; a step whose row's cues all fail plays nothing.
const SoundRow StepSounds[] = {
    {{StepApproachParkedCar, StepApproachHouse, StepApproachOccupiedCar, StepEnterBank, StepEnterShop,
      StepApproachTowedCar},                               {{Cue::Play, SndRunOnFoot}}},
    {{StepOpenCarDoor},                                    {{Cue::IfCarShut, SndUnlock}}},
    {{StepSilenceCarAlarm, StepSilenceTowedCarAlarm},      {{Cue::Play, SndCut}, {Cue::HalfTheTime, SndCut}}},
    {{StepBreakSteelLock, StepCutBikeLock},                {{Cue::IfToolIsTorch, SndGas}, {Cue::IfToolIsNitrogen, SndGlassStrike}}},
    {{StepPickSteelLock, StepBreakIgnitionGuard},          {{Cue::Play, SndUnlock}}},
    {{StepRemoveDashboard},                                {{Cue::IfActorMale, SndEffortMale}, {Cue::IfActorFemale, SndEffortFemale}}},
    {{StepSplitDashboard},                                 {{Cue::Play, SndDashHit}}},
    {{StepStartIgnition},                                  {{Cue::IfKeyInIgnition, SndUnlock}, {Cue::IfKeyInIgnition, SndIgnition},
                                                            {Cue::UnlessKeyInIgnition, SndCut}}},
    {{StepBypassImmobiliser, StepSwitchOffTracker},        {{Cue::Play, SndCut}}},
    {{StepRecordCode},                                     {{Cue::Play, SndDisarmQuiet}}},
    {{StepOpenHouseDoor},                                  {{Cue::IfHouseDoorShut, SndUnlock}}},
};

// An outcome in no row plays nothing.
const SoundRow OutcomeSounds[] = {
    {{OutcomeCodeAccepted},                                {{Cue::Play, SndDisarm}}},
    {{OutcomeDoorOpenedWithTool, OutcomeDoorOpened},       {{Cue::UnlessTwoWheeler, SndOpenCarDoor}, {Cue::UnlessTwoWheeler, SndCloseCarDoor}}},
    {{OutcomeWindowBroken},                                {{Cue::Play, SndBreakWindow}, {Cue::Play, SndOpenCarDoor}, {Cue::Play, SndCloseCarDoor}}},
    {{OutcomeGlassHeld},                                   {{Cue::Play, SndGlassStrike}}},
    {{OutcomeCarAlarmSounds, OutcomeDriverAlarmAtGun, OutcomeDriverAlarmOnOrder,
      OutcomeTowedCarAlarmSounds},                         {{Cue::Play, SndCarAlarm}}}, // the car alarm's loop
    {{OutcomeCarAlarmSilenced, OutcomeDriversAlarmSilenced,
      OutcomeTowedCarAlarmSilenced},                       {{Cue::Stop, SndCarAlarm}}},
    {{OutcomeIgnitionGuardBroken},                         {{Cue::Play, SndIgnition}}},
    {{OutcomeWiringCleared},                               {{Cue::Play, SndDrop}}},
    {{OutcomeImmobiliserFound},                            {{Cue::Play, SndIgnition}, {Cue::Play, SndKillSwitch}}},
    {{OutcomeEngineRunning, OutcomeImmobiliserBypassed,
      OutcomeCarHijacked},                                 {{Cue::TargetCarStart, 0}}},
    {{OutcomeCodeRecorded},                                {{Cue::Play, SndButtons}}},
    {{OutcomeHouseDoorOpened},                             {{Cue::Play, SndOpenHouseDoor}}},
    {{OutcomeGlassBroken},                                 {{Cue::Play, SndBreakWindow}, {Cue::Play, SndOpenHouseDoor}}},
    {{OutcomeHouseAlarmSounds, OutcomeBankAlarmOnNote, OutcomeBankAlarmAtGun, OutcomeShopAlarmOnThreat,
      OutcomeShopAlarmAtGun},                              {{Cue::Play, SndBuildingAlarm}}}, // the building alarm's loop
    {{OutcomeDriverPulledOut},                             {{Cue::Play, SndOpenCarDoor}, {Cue::UnlessSpeedupOrSubmitted, SndPunch},
                                                            {Cue::UnlessSpeedup, SndCloseCarDoor}}},
    {{OutcomeBankAlarmSilenced, OutcomeShopAlarmSilenced}, {{Cue::Stop, SndBuildingAlarm}}},
    {{OutcomeCarLifted},                                   {{Cue::Play, SndLift}}},
    {{OutcomeTrackerSwitchedOff},                          {{Cue::Play, SndCut}}},
};
// clang-format on

template <std::size_t N> const SoundRow* FindSoundRow(const SoundRow (&rows)[N], uint32_t code) {
    // Returns the first row listing the code, or null. The caller decides what null means: the
    // next-turn sound for a step, silence for an outcome.
    for (const SoundRow& row : rows) {
        for (uint32_t c : row.Codes) {
            // Without the zero test, NoOutcome would match the unused slots of the first outcome
            // row and play the sound of an accepted code.
            if (c != 0 && c == code) return &row;
        }
    }
    return nullptr;
}

// Decides whether one cue plays in the scene as it stands now. A missing car, house, actor or tool
// is a normal case here, and each condition settles for itself what absence means.
bool CueHolds(const GActionState& s, Cue cue) {
    const GCarSecurity* car = s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
    // 0 stands for no tool, as it does at the end of the tool lists, so neither tool cue holds
    // then.
    const uint32_t tool = s.StepTool != nullptr ? s.StepTool->ItemId : 0;
    switch (cue) {
    case Cue::None: return false;
    case Cue::Play: return true;
    case Cue::Stop: return true;
    // With no car at hand the cue holds, as if the car were shut.
    case Cue::IfCarShut: return car == nullptr || (!car->DoorOpen && !car->WindowOpen);
    case Cue::IfToolIsTorch: return tool == ItemCuttingTorch;
    case Cue::IfToolIsNitrogen: return tool == ItemLiquidNitrogen;
    // With no actor neither this cue nor the next holds, so removing the dashboard makes no effort
    // sound.
    case Cue::IfActorMale: return s.StepActor != nullptr && s.StepActor->Template.Male;
    case Cue::IfActorFemale: return s.StepActor != nullptr && !s.StepActor->Template.Male;
    case Cue::IfKeyInIgnition: return car != nullptr && car->KeyInIgnition;
    // The exact opposite of the cue above, a missing car counting as no key. The ignition step
    // therefore plays either the key sounds or the cut, never both or neither.
    case Cue::UnlessKeyInIgnition: return car == nullptr || !car->KeyInIgnition;
    // Silencing an alarm uses this for its second cut: one cut is certain, and another follows in
    // half the cases.
    case Cue::HalfTheTime: return Chance(0.5);
    case Cue::IfHouseDoorShut: return s.TargetPlace == nullptr || !s.TargetPlace->DoorOpen;
    case Cue::UnlessTwoWheeler: return !IsTwoWheelerTarget(s);
    case Cue::UnlessSpeedup: return !Speedup;
    case Cue::UnlessSpeedupOrSubmitted: return !Speedup && !s.VictimSubmitted;
    // PlayCues reads the car's model as soon as this holds, so the null check here is the one that
    // protects it.
    case Cue::TargetCarStart: return s.TargetCar != nullptr;
    }
    return false;
}

// Plays the row's cues in order; each cue's condition is asked just before it plays.
void PlayCues(GActionState& s, BusySounds& sounds, const SoundRow& row) {
    // Unused slots fail as Cue::None. For a driver pulled out with Speedup off and the victim
    // submitted, the door opens, the punch is skipped and the door closes; with Speedup on, only
    // the opening is heard.
    for (const SoundCue& cue : row.Cues) {
        if (!CueHolds(s, cue.Do)) continue;
        // Stop and TargetCarStart need their own calls; the other cues are pure conditions and
        // play the number in the slot.
        if (cue.Do == Cue::Stop)
            sounds.Stop(cue.Sound);
        else if (cue.Do == Cue::TargetCarStart)
            sounds.Play(GetVehicleStartSound(s.TargetCar->Model));
        else
            sounds.Play(cue.Sound);
    }
}

// A witness line: a head, the person's narrative word (as the subject or as the object), a tail.
struct WitnessLine {
    // The parts are joined without separators, so any spacing, punctuation and line break belong
    // in the head or the tail. The head may be empty but not null.
    const char* Head;
    GWordForm Form;
    const char* Tail;
};

// The lines one of which a witness of the step tells; a row has three or four (the unused slot is empty).
struct WitnessRow {
    // An unused line slot is known by its null tail, which zero-initialisation gives it, so a used
    // line must have a tail.
    uint32_t Step;
    WitnessLine Lines[4];
};

// clang-format off
const WitnessRow WitnessLines[] = {
    {StepBreakCarWindow, {{"", WordSubject, "毛手毛脚的，动静非常大。\n"},
                          {"", WordSubject, "的行动震天响。\n"},
                          {"", WordSubject, "几乎惊动了整个街区。\n"}}},
    {StepWaitForOwner, {{"", WordSubject, "的举动非常不自然。\n"},
                        {"", WordSubject, "的举动令人生疑。\n"},
                        {"", WordSubject, "明显心怀鬼胎，旁人一看就明白他正在干坏事。\n"}}},
    {StepWatchHouse, {{"有人注意到", WordObject, "正在监视这间屋子。\n"},
                      {"一位房客看见", WordObject, "在屋外转来转去。\n"},
                      {"隔壁的邻居盯上了", WordObject, "。\n"},
                      {"", WordSubject, "在屋前徘徊太久，引起了邻居的怀疑。\n"}}},
    {StepBreakGlass, {{"", WordSubject, "发出的声音如雷鸣一般。\n"},
                      {"", WordSubject, "打碎玻璃的声音传遍了整条街。\n"},
                      {"", WordSubject, "弄出的碎裂声把邻居都惊醒了。\n"}}},
    {StepEnterHouse, {{"", WordSubject, "不小心碰上了垃圾箱盖，整条街都被吵醒了。\n"},
                      {"", WordSubject, "进屋时踢翻了一只花盆。\n"},
                      {"", WordSubject, "爬进窗户时重重地摔在了地板上。\n"},
                      {"", WordSubject, "进门时撞倒了一把椅子，声音响彻四邻。\n"}}},
    {StepTestTowedCarAlarm, {{"", WordSubject, "被一名路过的市民目睹了作案过程。\n"},
                             {"", WordSubject, "在车旁的举动被一个行人看在眼里。\n"},
                             {"", WordSubject, "没注意到街对面有人正盯着自己。\n"}}},
    {StepHookCar, {{"", WordSubject, "被人发现了。\n"},
                   {"", WordSubject, "的举动简直像自杀。\n"},
                   {"", WordSubject, "在车旁忙活时被路人看见了。\n"},
                   {"", WordSubject, "吊车的动静引来了旁人的注意。\n"}}},
};
// clang-format on

// The step's checks on the actor and the victim; true when the step goes no further this turn.
// Only a victim on the scene can stand in the way: one who turned hostile and has gone blocks nothing.
bool VictimBlocks(GActionState& s) {
    // The draw comes last, so no random number is spent unless a hostile, unsubmitted victim is
    // present. Such a victim stops about a third of the attempts, whatever the actor's skill.
    if (s.Victim == nullptr || !s.VictimHostile || s.VictimSubmitted || !Chance(0.333)) return false;
    AddNarrative(s,
                 Word(s.Victim, WordSubject) +
                     RandomOf3("让你无法继续下手。\n", "出手阻挠你的行动。\n", "让你无法展开行动。\n"),
                 NarrMaroon);
    return true;
}

// The skill check of the acting steps: the victim resists with a chance of 1 - StepChance. At
// StepChance 0.7 a victim not yet hostile resists 30% of the time: 24% plain refusal, 3% turning
// hostile and 3% giving in. A submitted victim skips the check altogether.
bool VictimResists(GActionState& s) {
    if (s.StepSkill != SkillActing || s.Victim == nullptr || s.VictimSubmitted || !Chance(1.0 - s.StepChance))
        return false;
    AnsiString line = s.Victim->GetWord(WordSubject);
    // A hostile victim lands here whatever the draw says, so once hostile he can no longer give in
    // through this method.
    if (!Chance(0.2) || s.VictimHostile) {
        // Only the two carjacking steps count warnings; a refusal in a bank or a shop leaves the
        // counter alone.
        if (s.StepCode == StepShowDriverGun || s.StepCode == StepOrderDriverOut) {
            ++s.VictimWarnings;
            line += RandomOf4(": 真见鬼，怎么回事？\n", ": 你是警察么？先让我看看证件！\n", ": 给我滚远点！\n",
                              ": 警告你，别惹我！\n");
        } else {
            line +=
                RandomOf4("不肯遵从你的命令。\n", "对你视而不见.\n", "不愿按你的命令从事。\n", "不肯服从你的指令。\n");
        }
    } else if (Chance(0.5)) {
        // From now on VictimBlocks can also stop steps, including those that do not use acting.
        s.VictimHostile = 1;
        line += RandomOf4("准备展开攻击。\n", "摆出了攻击的架势。\n", "开始抵抗。\n", "决定动手反抗。\n");
    } else {
        // Opens the way for later steps, because both this check and VictimBlocks let a submitted
        // victim pass.
        s.VictimSubmitted = 1;
        line += RandomOf4(": 好，好，我听你的！\n", ": 好，我会按你说的做，请放我一马！\n", ": 请放过我！求求你了！\n",
                          ": 我不想和你吵，你明白么？\n");
    }
    AddNarrative(s, line, NarrMaroon);
    // True even when the victim has just given in: this attempt is still spent, and the step has
    // to be played again to reach its outcome.
    return true;
}

// Two separate draws can spoil a lock-picking or electronics step, first the actor's skill and
// then the tool. With StepChance 0.6 and a tool rated 80, the step succeeds in 0.6 * 0.8 = 48% of
// attempts.
bool CraftFails(GActionState& s) {
    if (!IsCraftSkill(s.StepSkill)) return false;
    if (Chance(1.0 - s.StepChance)) {
        AddNarrative(s,
                     Word(s.StepActor, WordPossessiveSubject) + " " + GetSkillName(s.StepSkill) +
                         "不够出色，尝试失败 (成功率" + IntToStr(ShownSkillPercent(s.StepChance)) +
                         "% ～ 当前技能值)。\n",
                     NarrBlack);
        return true;
    }
    // Stats[3] is read as a percentage of proper use. A craft step that lists no tools arrives
    // with a null tool and is judged by skill alone.
    if (s.StepTool != nullptr && Chance((100 - s.StepTool->Info.Stats[3]) * 0.01)) {
        AddNarrative(s,
                     Word(s.StepActor, WordPronounSubject) + "无法正确使用工具 (成功率" +
                         IntToStr(s.StepTool->Info.Stats[3]) + "% ～ 当前技能值)。\n",
                     NarrBlack);
        return true;
    }
    return false;
}

// The caller returns as soon as this is true and drops its local alarm value, so the witness alarm
// goes straight into the turn's increment. The draw is made before the victim is tested, so it is
// spent even when there is nobody to notice.
bool PickpocketNoticed(GActionState& s, int32_t* increment) {
    if (s.StepSkill != SkillStealth || s.StepCode != StepPickPocket || !Chance(1.0 - s.StepChance) ||
        s.Victim == nullptr)
        return false;
    *increment += WitnessAlarm;
    const GPerson* v = s.Victim;
    const GPerson* a = s.StepActor;
    AddNarrative(
        s,
        RandomOf6(Word(v, WordSubject) + "注意到了" + Word(a, WordObject) + "!\n",
                  Word(a, WordSubject) + Word(a, WordProgress) + "被发觉了。\n",
                  Word(v, WordSubject) + "回过身来。" + Word(v, WordPronounSubject) + "觉得有些不对劲。\n",
                  Word(v, WordSubject) + "发现东西不见了。" + Word(v, WordPronounSubject) + "找不出其中的原因。\n",
                  Word(v, WordSubject) + "发觉" + Word(v, WordPossessive) + "钱好像丢了。\n",
                  Word(v, WordSubject) + "发觉" + Word(v, WordPossessive) + "钱好像丢了。" +
                      Word(v, WordPronounObject) + "想不明白是怎么回事。\n"),
        NarrMaroon);
    return true;
}

} // namespace

// The skills that CraftFails judges by a skill draw and a tool draw.
bool IsCraftSkill(uint8_t skill) { return skill == SkillLockPicking || skill == SkillElectronics; }

// Cuts to a whole percent for display. The float 0.9 times 100 is about 89.9999976, which would
// show as 89; with 1e-4 added it shows as 90, while 0.755 still shows as 75.
int32_t ShownSkillPercent(float chance) {
    // The chance is kept as a float, where 0.9 is a hair below it: the hair is not taken off the percent.
    return static_cast<int32_t>(std::trunc(static_cast<double>(chance) * 100.0 + 1e-4));
}

// False when there is no target car, so callers need no check of their own.
bool IsPoliceTarget(const GActionState& s) { return s.TargetCar != nullptr && s.TargetCar->Model.SetType == SetPolice; }

bool IsTwoWheelerTarget(const GActionState& s) {
    return s.TargetCar != nullptr && IsMotorbikeModel(s.TargetCar->Model);
}

// Plays the chosen choice line and then every unlabelled step that follows from it, one pass of
// the loop per step. A pass ends the turn early when a tool is missing, the victim stands in the
// way or the attempt fails; the outcome is then not applied and the choices stay as they were.
void DoTargetAction(GActionState& s, GGroup* group, int32_t* increment) {
    // With nobody able to act the turn passes without any change or message.
    if (group == nullptr || group->Derived.Able == 0) return;
    const GNextWorkAction* chosen = nullptr;
    for (const GNextWorkAction& line : s.Choices) {
        if (line.Chosen) {
            chosen = &line;
            break;
        }
    }
    if (chosen == nullptr) return;
    // The code is kept in the state because the victim and pickpocket checks read it from there,
    // not from a parameter.
    s.StepCode = chosen->StepCode;

    for (;;) {
        // Must come before the rest of the pass: the sentence, the sounds and the checks all read
        // the actor, tool, skill and chance from the state. It is asked again for each step, since
        // a step that runs on may call for another skill.
        ChooseCrewForStep(s, group, s.StepCode);
        // The script works on a copy, so a failed attempt does not bring in the step's alarm. If
        // the turn stands at 5 and the step sets 20, a craft failure leaves 5, while success makes
        // it 20, plus WitnessAlarm if somebody saw it.
        int32_t local = *increment;
        uint32_t colour = NarrBlack;
        AnsiString resultText, actionText;
        // The script runs before the checks because its action phrase is shown even for an attempt
        // that fails. Its result text and outcome are held back until the checks are passed, but
        // whatever it changed in the state itself stays.
        const uint32_t outcome = ResolveActionStep(s, group, s.StepCode, local, colour, resultText, actionText);
        if (!actionText.empty()) AddNarrative(s, ComposeActorSentence(s, actionText), NarrBlack);

        // Applies only to steps that list tools; a step with none has a count of 0 and goes on
        // with bare hands. The message names the first tool of the list as an example.
        if (s.StepTool == nullptr && s.StepToolCount >= 1) {
            AddNarrative(s, "你的人口袋里没有对应的工具，如 " + GetItemName(s.StepToolIds[0]) + ".\n", NarrBlack);
            s.View->PlaySound(SndConfirm, 0);
            return;
        }
        if (VictimBlocks(s)) {
            s.View->PlaySound(SndConfirm, 0);
            return;
        }
        // Comes after the blocking check but before the skill checks, so a failed attempt is heard
        // and a blocked one is not.
        PlayStepSound(s, group, s.StepCode);
        // Each check tests the step's skill first, so it ignores the steps meant for the others.
        // The pickpocket check gets the turn's increment instead of the local copy, which is lost
        // on this return.
        if (VictimResists(s) || CraftFails(s) || PickpocketNoticed(s, increment)) return;

        if (!resultText.empty()) AddNarrative(s, resultText, colour);
        AnsiString practice;
        // Reached only once the checks are passed, so failed attempts give no practice.
        const bool practised = GPerson::PracticeSkill(s.StepActor, s.StepSkill, practice);
        if (practised) AddNarrative(s, practice, NarrNavy);
        if (!actionText.empty() || !resultText.empty() || practised) AddNarrative(s, "\n", NarrBlack);

        // A further draw for stealth steps, which raises the alarm but does not undo the success.
        // A pickpocket with StepChance 0.8 must first pass the noticing check and then still has a
        // 20% chance of a witness.
        if (s.StepSkill == SkillStealth && Chance(1.0 - s.StepChance)) {
            local += WitnessAlarm;
            NarrateWitnesses(s, s.StepActor, s.StepCode);
        }
        *increment = local;

        // The order matters: the outcome's cues are judged on the scene before ApplyOutcome
        // changes it, and the next choices are offered from the changed scene.
        PlayOutcomeSound(s, group, outcome);
        ApplyOutcome(s, outcome);
        OfferNextChoices(s, outcome);

        const GNextWorkAction& next = s.Choices[0];
        // An empty label marks a step that runs on without asking the player. A labelled first
        // choice, or none at all, ends the turn here.
        if (next.StepCode == NoStep || !next.Label.empty()) return;
        s.StepCode = next.StepCode;
    }
}

// Builds "subject, progress word, phrase..." and adds the tool in hand. An empty phrase gives an
// empty sentence, and without an actor the phrase stands alone.
AnsiString ComposeActorSentence(GActionState& s, const AnsiString& phrase) {
    if (phrase.empty()) return AnsiString();
    if (s.StepActor == nullptr) return phrase + "...";
    // Only an ASCII letter is lowered: the first byte of a Chinese phrase is a GBK lead byte and stays.
    AnsiString text = phrase;
    // The phrase now follows the subject, so a leading capital would fall in mid-sentence. Reading
    // the first character relies on the empty phrase having been turned away above.
    if (IsAsciiUpper(text[0])) text[0] = static_cast<char>(text[0] - 'A' + 'a');
    AnsiString line = s.StepActor->GetWord(WordSubject) + s.StepActor->GetWord(WordProgress) + " " + text;
    // Firearms and close-combat weapons are left out of the sentence even when they are the step's
    // tool.
    if (s.StepTool != nullptr && s.StepTool->Info.Category != CatFirearm && s.StepTool->Info.Category != CatCloseCombat)
        line += "，并拿出了" + s.StepTool->GetName();
    return line + "...";
}

void PlayStepSound(GActionState& s, GGroup* group, uint32_t stepCode) {
    (void)group;
    // Made before the lookup, so its destructor restores the cursor after whichever branch plays.
    BusySounds sounds(s);
    const SoundRow* row = FindSoundRow(StepSounds, stepCode);
    if (row != nullptr)
        PlayCues(s, sounds, *row);
    else
        sounds.Play(SndNextTurn);
}

void PlayOutcomeSound(GActionState& s, GGroup* group, uint32_t outcomeCode) {
    (void)group;
    BusySounds sounds(s);
    // NoOutcome finds no row, so a step that reached nothing is silent here.
    const SoundRow* row = FindSoundRow(OutcomeSounds, outcomeCode);
    if (row != nullptr) PlayCues(s, sounds, *row);
}

// Only tells the story; the caller has already added the alarm. A stealth step without a row, such
// as StepPickPocket, therefore raises the alarm with no witness line.
void NarrateWitnesses(GActionState& s, GPerson* person, uint32_t stepCode) {
    if (person == nullptr) return;
    const WitnessRow* row = nullptr;
    for (const WitnessRow& r : WitnessLines) {
        if (r.Step == stepCode) {
            row = &r;
            break;
        }
    }
    if (row == nullptr) return;
    AnsiString lines[4];
    int count = 0;
    for (const WitnessLine& line : row->Lines) {
        // Lines are built only for slots with a tail, and count ends up as the number of lines in
        // use.
        if (line.Tail != nullptr) lines[count++] = AnsiString(line.Head) + person->GetWord(line.Form) + line.Tail;
    }
    // Anything other than three is treated as four, so a row with fewer than three lines would
    // sometimes show an empty one.
    const AnsiString line =
        count == 3 ? RandomOf3(lines[0], lines[1], lines[2]) : RandomOf4(lines[0], lines[1], lines[2], lines[3]);
    AddNarrative(s, line, NarrMaroon);
}

AnsiString PickStepText(const char* const (&texts)[MaxStepTexts]) {
    // The limit is tested before the slot is read, because a row that fills all its slots has no
    // null to stop at.
    int32_t count = 0;
    while (count < MaxStepTexts && texts[count] != nullptr) ++count;
    if (count == 0) return AnsiString();
    if (count == 1) return texts[0];
    // The draw is used directly as an index, so it has to stay within 0 to count - 1.
    return texts[Random(count)];
}

// A row without result lines sets only the outcome and leaves any text and colour that a branch
// has already put in the record. With result lines it replaces them, so a branch wanting its own
// text must set it after this call.
void ReachRowOutcome(const GStepRow& row, GStepRecord& r) {
    r.Outcome = row.Outcome;
    if (row.Results[0] != nullptr) r.SetResult(PickStepText(row.Results), row.Colour);
}

bool PlayStepRow(const GStepRow* rows, int count, GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    // The first row with the code is played. On no match the record is returned untouched.
    const GStepRow* row =
        std::find_if(rows, rows + count, [stepCode](const GStepRow& x) { return x.Step == stepCode; });
    if (row == rows + count) return false;
    // Zero cannot be used to clear the alarm; it keeps the value the turn came with.
    if (row->Increment != 0) r.Increment = row->Increment;
    if (row->Actions[0] != nullptr) r.ActionText = PickStepText(row->Actions);
    // The branch receives the record with increment and phrase already filled in and may override
    // both. The outcome is still whatever the record held, so a branch that sets none reaches
    // none.
    if (row->Branch != nullptr)
        row->Branch(s, group, *row, r);
    else
        ReachRowOutcome(*row, r);
    return true;
}

// Nothing is rolled back after an error: the record keeps what the script wrote before it threw,
// and the caller carries on with that outcome. The script's return value is not used.
void RunStepScript(GStepScript script, GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    try {
        // Catching everything here keeps a script's error from leaving the turn loop halfway
        // through a step.
        script(s, group, stepCode, r);
    } catch (...) {
        s.View->ShowSystemMessage(AnsiString(ErrorReportText) + "Action ID = " + IntToStr(stepCode) +
                                      ", Event ID = " + IntToStr(r.Outcome) + ".",
                                  GameCaption, MB_OK | MB_ICONWARNING);
    }
}

// Finds the family whose range holds the code, runs its script and unpacks the record into the
// caller's variables. Code 1602 walks on to the bank row (1601 to 1609); 1950 lies in no range, so
// the texts come back empty, the increment unchanged and the outcome NoOutcome.
uint32_t ResolveActionStep(GActionState& s, GGroup* group, uint32_t stepCode, int32_t& increment,
                           uint32_t& resultColour, AnsiString& resultText, AnsiString& actionText) {
    GStepRecord r;
    // Seeded with the turn's value, so that a step which sets no alarm hands the same value back.
    r.Increment = increment;
    const GStepFamily* family = StepFamilies;
    while (family->Script != nullptr && (stepCode < family->First || stepCode > family->Last)) ++family;
    // The walk may have stopped at the closing row, whose null script must not be called.
    if (family->Script != nullptr) RunStepScript(family->Script, s, group, stepCode, r);
    increment = r.Increment;
    resultColour = r.ResultColour;
    resultText = r.ResultText;
    actionText = r.ActionText;
    return r.Outcome;
}
