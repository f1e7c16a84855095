// The turn actions besides acting on the target, moving and attacking: waiting, surrendering, fitting a
// tracker, a jammer or a spy camera, the instant photo and the police database.
#include <vector>

#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Rules.h"
#include "world/Sounds.h"

namespace {

const uint8_t CatTracker = 12;
const uint8_t CatSpyCamera = 13;
const uint8_t CatJammer = 15;
const uint8_t CatInstantCamera = 28;

const uint8_t QuestPhoto = 4;
const uint8_t QuestTracker = 6;

const uint32_t PhotoOfBoss = 147;
const uint32_t PhotoOfCar = 161;
const uint32_t PhotoOfBike = 162;

const int32_t SndSurrender = 73;
const int32_t SndTrackerFitted = 77;
const int32_t SndJammerFitted = 78;
const int32_t SndPhoto = 79;
const int32_t SndPoliceComputer = 31;

void Refuse(GActionState& s, const AnsiString& line) {
    AddNarrative(s, line, NarrBlack);
    s.View->PlaySound(SndNextTurn, 0);
}

AnsiString MissingTool(uint8_t category) {
    return "需要一件特别的工具，如" + GetItemNameByCategory(category) + "，但你的背囊里没有。\n";
}

// Moves the carrier's item into its own section of the receiver; a refusal is narrated.
bool Fit(GActionState& s, GPerson* carrier, int32_t index, GGameObject* receiver) {
    GBagItem* item = carrier->Items[index];
    AnsiString message;
    if (!receiver->MoveItem(item->Info.PreferredSection, carrier, index, message)) {
        Refuse(s, message + "\n");
        return false;
    }
    return true;
}

void FitToCar(GActionState& s, uint8_t category) {
    int32_t index = -1;
    GPerson* carrier = nullptr;
    GBagItem* item = s.CrewGroup->FindItemCarrier(category, false, &index, &carrier);
    if (item == nullptr || carrier == nullptr) return Refuse(s, MissingTool(category));
    GCar* car = s.TargetCar;
    if (car == nullptr) return Refuse(s, "附近没有合适的车辆可供安装。\n");
    if (category == CatTracker &&
        (CountLawGroups(s, false) > 0 || CountCivilianGroups(s, false) > 0 || CountGangGroups(s, false) > 0)) {
        return Refuse(s, "有人正盯着你看，现在无法暗中下手！\n");
    }
    if (car->FindItemByCategory(category, true) != nullptr)
        return Refuse(s, "你已经在这辆车上装过一个了，无需再安装。\n");
    const AnsiString name = item->GetName();
    if (!Fit(s, carrier, index, car)) return;
    AddNarrative(s, "你的" + name + "已成功安装于" + car->GetName() + ".\n", NarrBlack);
    if (category == CatTracker) {
        s.View->PlaySound(SndTrackerFitted, 0);
        s.TrackerInstaller = carrier;
        const int32_t quest = FindQuestFor(car, nullptr);
        if (quest >= 0 && Quests[quest]->Kind == QuestTracker) AwardOutcome(s, 10);
    } else {
        s.View->PlaySound(SndJammerFitted, 0);
        s.JammerInstaller = carrier;
    }
}

void FitSpyCamera(GActionState& s) {
    int32_t index = -1;
    GPerson* carrier = nullptr;
    GBagItem* item = s.CrewGroup->FindItemCarrier(CatSpyCamera, false, &index, &carrier);
    if (item == nullptr || carrier == nullptr) return Refuse(s, MissingTool(CatSpyCamera));
    GMiscPlace* atm = s.TargetPlace;
    if (atm == nullptr || atm->PlaceType != MiscAtm) return Refuse(s, "附近没有ATM取款机。\n");
    if (atm->FindItemByCategory(CatSpyCamera, true) != nullptr)
        return Refuse(s, "已在该取款机上方安装了一架照相机。\n");
    const AnsiString name = item->GetName();
    if (!Fit(s, carrier, index, atm)) return;
    AddNarrative(s, "你的" + name + "已安装妥当，镜头正对着ATM的密码输入键盘。\n", NarrBlack);
    s.View->PlaySound(SndDrop, 0);
}

void TakePhoto(GActionState& s) {
    GPerson* holder = nullptr;
    GBagItem* camera = s.CrewGroup->FindItemCarrier(CatInstantCamera, true, nullptr, &holder);
    if (camera == nullptr || holder == nullptr) {
        const bool elsewhere = s.CrewGroup->FindItemCarrier(CatInstantCamera, false) != nullptr;
        return Refuse(s, elsewhere ? "必须先将照相机拿在手中，才能拍摄。\n" : "团伙中没人带着照相机，无法拍摄照片。\n");
    }
    if (s.GangBoss == nullptr && s.TargetCar == nullptr) return Refuse(s, "没有合适的拍摄对象。\n");
    if (s.GangBoss != nullptr && s.TargetCar != nullptr) return;
    if (s.GangBoss != nullptr && !s.GangBoss->IsUnconscious() && !s.GangBoss->IsDead()) {
        return Refuse(s, "那个黑帮老大没死，所以你的活儿还没完！\n");
    }
    GGameObject* subject = s.GangBoss != nullptr ? static_cast<GGameObject*>(s.GangBoss) : s.TargetCar;
    AddNarrative(s,
                 holder->GetWord(1) + holder->GetWord(8) + "用枪射击" + subject->GetName() + "，并拿出了" +
                     camera->GetName() + "...",
                 NarrBlack);
    s.View->PlaySound(SndPhoto, 0);
    const uint32_t photoId = s.GangBoss != nullptr                  ? PhotoOfBoss
                             : IsMotorbikeModel(s.TargetCar->Model) ? PhotoOfBike
                                                                    : PhotoOfCar;
    GBagItem* photo = holder->AddItem(photoId, 1);
    if (photo == nullptr) {
        AddNarrative(s,
                     holder->GetWord(3) + holder->GetWord(7) + "没有足够空间存放更多物品，" + holder->GetWord(6) +
                         "的包已塞满.\n",
                     NarrBlack);
        s.View->PlaySound(SndNextTurn, 0);
        return;
    }
    photo->Name = GetItemDisplayName(photoId, subject->GetName());
    AddNarrative(
        s, holder->GetWord(3) + holder->GetWord(7) + "将" + photo->GetName() + "放入" + holder->GetWord(6) + "背包。\n",
        NarrNavy);
    s.View->PlaySound(SndNextTurn, 0);
    if (photoId != PhotoOfBoss) {
        const int32_t quest = FindQuestFor(s.TargetCar, nullptr);
        if (quest >= 0 && Quests[quest]->Kind == QuestPhoto) AwardOutcome(s, 10);
    }
}

void SearchPoliceDatabase(GActionState& s) {
    std::vector<AnsiString> findings;
    const AnsiString text = RunPoliceInvestigation(RandomOf4("你使用了设于车内的警方电脑系统。", "你打开了车内的电脑。",
                                                             "你登入了警方数据库。", "你浏览了警方数据库。"),
                                                   findings, 1.0f);
    AddNarrative(s, text, NarrBlack);
    for (const AnsiString& line : findings) AddNarrative(s, line, NarrNavy);
    s.View->PlaySound(SndPoliceComputer, 0);
    AwardOutcome(s, 5);
    s.TurnActionTable[TurnPoliceDatabase].Enabled = 0;
}

} // namespace

void DoTurnAction(GActionState& s, GGroup* group, int32_t turnAction, int32_t* increment) {
    (void)increment;
    if (group == nullptr || group->Derived.Able <= 0) return;
    switch (turnAction) {
    case TurnWait:
        if (group->EnemyGroup == 0) {
            AddNarrative(s,
                         group->GetName() + RandomOf3("本回合没有任何动静...\n", "本回合按兵不动...\n", "待命中...\n"),
                         NarrBlack);
        }
        break;
    case TurnSurrender:
        AddNarrative(s,
                     group->GetName() + RandomOf3("决定放弃...", "向警方举起了白旗...", "向警方投降...") +
                         RandomOf3("“你有权保持沉默，你说的每一句话都将成为呈堂证供。”\n",
                                   "“在接受警方询话时，你有权请律师到场共商。”\n",
                                   "“如果你请不起律师，我们会为你指定一个。”\n"),
                     NarrMaroon);
        for (int32_t i = 0; i < PersonCount; ++i) {
            if (Persons[i]->GroupId == group->Id) Persons[i]->Caught = 1;
        }
        s.View->PlaySound(SndSurrender, 0);
        break;
    case TurnFitTracker:
        if (s.CrewGroup != nullptr) FitToCar(s, CatTracker);
        break;
    case TurnFitJammer:
        if (s.CrewGroup != nullptr) FitToCar(s, CatJammer);
        break;
    case TurnSpyCamera:
        if (s.CrewGroup != nullptr) FitSpyCamera(s);
        break;
    case TurnPhoto:
        if (s.CrewGroup != nullptr) TakePhoto(s);
        break;
    case TurnPoliceDatabase: SearchPoliceDatabase(s); break;
    default: break;
    }
}
