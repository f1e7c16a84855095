// One action played turn by turn: the scene set at the start and written back at the end, and each turn
// with the crew first, every opposing group after it, the distances, the race's laps, the encirclement and
// the break-out, the police pressing the crew, the alarm, the end test and the closing lines.
#include "scenes/engine/TurnDriver.h"

#include <cmath>
#include <cstdlib>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/Steps.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Rules.h"
#include "world/Setup.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// How long a fitted tracker keeps the police informed of a car, in days.
const int32_t TrackerDays = 30;

// Cities are numbered from 1 but stored from 0. A current city outside the range gives readiness
// 0.
int32_t CityPoliceReadiness() {
    if (CurrentCity < 1 || CurrentCity > CityCount) return 0;
    return Cities[CurrentCity - 1].PoliceReadiness;
}

bool HasAbleCrew(const GActionState& s) { return s.CrewGroup != nullptr && s.CrewGroup->Derived.Able > 0; }

// The first choice line of each crime, and what else its scene needs.
struct GSceneStart {
    // Compared with the scene's action; an action without a row gets no opening choice line from
    // this table.
    int32_t ActionCode;
    uint32_t StepCode;
    const char* Label;
};
// clang-format off
const GSceneStart SceneStarts[] = {
    {ActStealParked, StepApproachParkedCar,   "接近目标车辆"},
    {ActCarjack,     StepApproachOccupiedCar, "接近目标车辆"},
    {ActTowAway,     StepApproachTowedCar,    "接近目标车辆"},
    {ActKeyCode,     StepApproachKeyCodeCar,  "接近目标车辆"},
    {ActPickpocket,  StepLookForVictim,       "寻找下手目标"},
    {ActBurglary,    StepWatchHouse,          "观察住宅动静"},
    {ActBankRobbery, StepEnterBank,           "进入银行"},
    {ActShopRobbery, StepEnterShop,           "进入商店"},
};
// clang-format on

void StartRace(GActionState& s) {
    // One driver is asked for in every race. Without a target car three more tries follow at even
    // odds, which makes one to four calls in all.
    SpawnDriver(s);
    if (s.TargetCar == nullptr) {
        for (int32_t i = 0; i < 3; ++i) {
            if (Chance(0.5)) SpawnDriver(s);
        }
    }
    // The crew draws its start number among the rivals; without a rival there is nothing to draw.
    const int32_t rivals = CountRacerGroups(s, false);
    // With 3 rivals the crew's number is 1, 2 or 3.
    const int32_t start = rivals > 0 ? Random(rivals) + 1 : 1;
    if (s.CrewGroup != nullptr) s.CrewGroup->Name = "选手 " + IntToStr(start);
    for (int32_t k = 1; k <= EnemyPanelCount; ++k) {
        GGroup* group = s.EnemyGroups[k - 1];
        // k counts panels from 1, while EnemyGroups and the panel numbers count from 0, hence the
        // k - 1.
        if (group == nullptr || !IsPanelVisible(s, PanelFirstEnemy + k - 1)) continue;
        // Skips the crew's own number. With the crew at 2, panels 1, 2 and 3 become 1, 3 and 4.
        group->Name = "选手 " + IntToStr(k < start ? k : k + 1);
    }
}

// Asked for only while RaceLap is 0. CountRaceLap raises the lap later in the same turn, so the
// countdown is not repeated.
void NarrateRaceStart(GActionState& s) {
    AddNarrative(s, RandomOf4("倒数计时开始……", "开始倒数计时……", "准备就绪了么？", "各就各位！") + "\n", NarrBlack);
    for (const char* count : {"三……", "二……", "一……"}) {
        AddNarrative(s, AnsiString(count) + "\n", NarrBlack);
        s.View->PlaySound(SndCountdown, 0);
    }
    AddNarrative(s,
                 RandomOf7("出发！！", "裁判挥下标志旗。", "引擎轰响……", "打开加速……", "轮胎嘶鸣……", "踩下油门……",
                           "车辆发动……") +
                     "\n",
                 NarrBlack);
    s.View->PlaySound(SndRaceStart, 0);
}

// Carries out the chosen action. The increment is the turn's alarm rise, handed on by reference so
// that the called step can change it; an attack does not receive it and leaves it as it came.
void PlayCrewTurn(GActionState& s, int32_t& increment) {
    // Looting a pickpocket's victim is withdrawn before each crew turn, so it stays on offer only
    // if this turn's action enables it again.
    if (s.ActionCode == ActPickpocket) s.TurnActionTable[TurnLoot].Enabled = 0;
    // A suggestion holds for one turn. Clearing it before the action lets the action's own step
    // set a new one.
    for (GTurnActionFlags& flags : s.TurnActionTable) flags.Preferred = 0;
    const int32_t action = s.TurnAction;
    switch (action) {
    case TurnTarget: DoTargetAction(s, s.CrewGroup, &increment); break;
    case TurnRace:
    case TurnLeave:
    case TurnApproach:
        // Set before the move. From now on UpdateTurnActions withholds the target, and
        // CheckFinished no longer lets open turn actions prolong the scene.
        if (action == TurnLeave) s.CrewLeaving = 1;
        DoMove(s, s.CrewGroup, action, &increment);
        break;
    case TurnAttack: {
        int32_t distance = 0;
        const int32_t panel = PickNearestEnemyGroup(s, distance);
        // With no group to attack the turn passes without starting a fight.
        if (panel < 0) break;
        GGroup* target = s.EnemyGroups[panel];
        // Set before the opposing groups play, so ChooseEnemyAction can already let lawmen and
        // gangsters strike back in this same turn.
        s.FightStarted = 1;
        // Civilians fight back once attacked, but only a scene with a victim has one to turn hostile.
        if (target->Derived.Civilians > 0 && s.Victim != nullptr) s.VictimHostile = 1;
        DoAttack(s, s.CrewGroup, TurnAttack, target);
        break;
    }
    default:
        DoTurnAction(s, s.CrewGroup, action, &increment);
        // The action may have changed what the crew carries. This refreshes Enabled only; PlayTurn
        // refreshes the offer near its end.
        UpdateTurnActions(s, true);
        break;
    }
}

// The range test relies on the race, leave and approach codes standing together, with TurnRace
// lowest and TurnApproach highest. The null increment means that an opposing group has no alarm
// rise to change.
void PlayEnemyMove(GActionState& s, GGroup* group, int32_t action) {
    if (action >= TurnRace && action <= TurnApproach) {
        DoMove(s, group, action, nullptr);
    } else if (action == TurnAttack) {
        // A group at the edge of the scene is out of reach, so its attack is dropped and its move
        // is spent.
        if (std::abs(group->SceneDistance) < SceneEdge) DoAttack(s, group, TurnAttack, s.CrewGroup);
    } else {
        DoTurnAction(s, group, action, nullptr);
    }
}

// The panels are walked by position and their groups stay for the whole scene: a group emptied during
// another group's turn is passed over at its own, and none is visited twice.
void PlayEnemyTurns(GActionState& s) {
    for (int32_t panel = 0; panel < EnemyPanelCount; ++panel) {
        GGroup* group = s.EnemyGroups[panel];
        if (group == nullptr || group->Derived.Objects == 0) continue;
        int32_t action = ChooseEnemyAction(s, panel);
        int32_t moves = 1;
        if (IsNoticeableAction(action)) {
            // The size of the bonus is the chance that the leader matters, and its sign tells how.
            // At 0.2 the group acts twice in one turn out of five; at -0.2 it loses its move as
            // often.
            const long double bonus = group->GetLeaderBonus();
            if (Chance(static_cast<double>(std::fabs(bonus)))) {
                if (bonus > 0) {
                    moves = 2;
                } else {
                    moves = 0;
                    ApplyLeaderEffect(s, group, false);
                }
            }
        }
        // Objects is tested again before the second move because the first can leave the group
        // empty.
        for (int32_t move = 0; move < moves && group->Derived.Objects > 0; ++move) {
            PlayEnemyMove(s, group, action);
            if (move == 0 && moves == 2) {
                ApplyLeaderEffect(s, group, true);
                // The first move may have changed distance, health or the fight, so the second is
                // decided afresh.
                action = ChooseEnemyAction(s, panel);
            }
        }
    }
}

// Runs after both sides have moved, so the counts PlayTurn takes next see final distances and no
// group that has just dropped out of sight.
void SettleDistances(GActionState& s) {
    for (int32_t panel = 0; panel < EnemyPanelCount; ++panel) {
        GGroup* group = s.EnemyGroups[panel];
        if (group == nullptr || group->Derived.Objects == 0) continue;
        const bool racers = group->Derived.Racers > 0;
        // A rival is never left level with the crew, so the standing has no ties: it is put one
        // step ahead or behind at random.
        if (racers && group->SceneDistance == 0) group->SceneDistance = RandomIntOf2(-1, 1);
        if (group->SceneDistance > SceneEdge) group->SceneDistance = SceneEdge;
        if (group->SceneDistance < -SceneEdge) group->SceneDistance = -SceneEdge;
        // The distance was clamped just above, so an exact match with the edge catches each group
        // that reached or passed it. Racers stay at the edge, since the race still needs them for
        // its standing.
        if (!racers && std::abs(group->SceneDistance) == SceneEdge) {
            AddNarrative(s,
                         group->GetName() + RandomOf3("消失无踪了。", "被你越甩越远。", "已经落到视线以外了。") + "\n",
                         NarrBlack);
            // Comes after the narrative, which still needs the group's name.
            RemoveEnemyGroup(s, panel);
        }
    }
}

AnsiString RaceStretch(const GActionState& s) {
    // Two laps drawn for the race are straights; the others are bends.
    if (s.RaceLap == s.StraightLapA || s.RaceLap == s.StraightLapB)
        return RandomOf4("平地长直道", "坡度长直道", "平地短直道", "坡度短直道");
    return RandomOf6("向左急弯", "向右急弯", "向左快弯", "右-左组合弯", "左-右组合弯", "向右快弯");
}

// The crew's standing: the leading rival, or null when the crew leads; ahead counts the rivals level or ahead.
const GGroup* RaceLeader(const GActionState& s, int32_t& ahead) {
    // The count is cleared first and then filled by the search. A positive distance means that the
    // rival is in front of the crew, so a leading rival at 0 or below gives null.
    ahead = 0;
    const int32_t leader = FindFarthestEnemyGroup(s, ahead);
    const GGroup* rival = leader >= 0 ? s.EnemyGroups[leader] : nullptr;
    return rival == nullptr || rival->SceneDistance <= 0 ? nullptr : rival;
}

// A lap counts at each racing turn. Without an able rival the crew leads on its own, so a race whose
// rivals never came or are all out still runs its laps to the finish. True when this lap is the finish,
// which is judged once the turn's alarm has risen.
bool CountRaceLap(GActionState& s) {
    if (s.RaceLap >= s.RaceLaps) return false;
    int32_t ahead = 0;
    const bool crewLeads = RaceLeader(s, ahead) == nullptr;
    // With RaceLaps 3, the first two racing turns report timing points 1/3 and 2/3, and the third
    // returns true without a report.
    ++s.RaceLap;
    if (s.RaceLap < s.RaceLaps) {
        const AnsiString stretch = RaceStretch(s);
        // One rival ahead makes the crew second, hence ahead + 1.
        const AnsiString standing = crewLeads ? RandomOf5("你暂时处于领先位置.", "本圈后你一马当先。", "你排第一.",
                                                          "你的赛车占据了领头的位置。", "所有的对手都被你抛在了车后。")
                                              : "你目前排名" + GetOrdinalName(ahead + 1) + ".";
        AddNarrative(s, "计时点 " + IntToStr(s.RaceLap) + "/" + IntToStr(s.RaceLaps) + ", " + stretch + ": " + standing,
                     NarrBlack);
        return false;
    }
    return true;
}

// The finish line. A race the police broke up in its last turn has no winner: the alarm is judged first.
void JudgeRaceFinish(GActionState& s) {
    if (s.AlarmLevel >= FullAlarm) return;
    int32_t ahead = 0;
    // Looked up afresh, because CountRaceLap keeps no standing.
    const GGroup* rival = RaceLeader(s, ahead);
    if (rival == nullptr) {
        AddNarrative(s, "终点线：" + RandomOf3("你成为了胜利者！", "你成为了比赛的冠军！", "你成为了第一！\n"),
                     NarrGreen);
        s.RaceWon = 1;
        AcquireTargetCar(s);
    } else {
        AddNarrative(s,
                     "终点线：你的车在对手身后," + GetOrdinalName(ahead + 1) + "个冲过终点，遗憾的输掉了比赛。" +
                         rival->GetName() + RandomOf3("成为了胜利者！", "成为了比赛的冠军！", "成为了第一！"),
                     NarrMaroon);
        s.RaceWon = 0;
    }
    // Winner and loser both practise driving; a race broken up by full alarm returned before this.
    if (s.CrewGroup != nullptr) {
        AnsiString text;
        if (GPerson::PracticeSkill(s.CrewGroup->FindMember(s.CrewGroup->Derived.DriverId), SkillDriving, text))
            AddNarrative(s, text, NarrNavy);
    }
    AddNarrative(s, "", NarrBlack);
}

// The words follow how the crew travels: no car means on foot, and motorbikes have their own
// lines.
void NarratePoliceShout(GActionState& s, const GCar* car) {
    struct Shout {
        const char* Prefix;
        const char* Words;
    };
    // The numbers given to Random below match the lengths of these arrays. A line added here is
    // not used until its number is raised too.
    static const Shout onFoot[] = {
        {"近处传来叫喊：", "不许动！"}, {"喊声传来，", "站住，不许动！"}, {"喊声传来，", "不许动！就是你！"}};
    static const Shout onBike[] = {{"喊声传来，", "马上刹车，趴在地上!"}, {"喊声传来，", "速速停下摩托车！"}};
    static const Shout inCar[] = {{"喊声传来，", "警告你，马上停车！"}, {"喊声传来，", "停车！否则就开枪了！"}};
    const Shout* shout = nullptr;
    if (car == nullptr)
        shout = &onFoot[Random(3)];
    else if (IsMotorbikeModel(car->Model))
        shout = &onBike[Random(2)];
    else
        shout = &inCar[Random(2)];
    AddNarrative(s, AnsiString(shout->Prefix) + "\"" + shout->Words + "\"\n", NarrMaroon);
}

// What the police do to a crew they can see. The law argument is the number of able law groups,
// and each chance grows with it: 3 groups give 0.03 for each feature of a person and 0.06 for each
// of the car's evidence slots.
void PressCrew(GActionState& s, int32_t law) {
    GGroup* crew = s.CrewGroup;
    if (crew == nullptr) return;
    // Brings the derived values up to date after the turn's fighting, since the arrest test below
    // reads the number of able members.
    crew->Update();
    GCar* car = crew->GetCar();
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* person = Persons[i];
        if (person == nullptr || person->GroupId != crew->Id) continue;
        for (int32_t slot = 0; slot < FeatureSlotCount; ++slot)
            ReportSuspect(s, crew, person, -1, nullptr, slot, static_cast<float>(law * 0.01));
        // An unconscious member is arrested when the crew has no car, or has one but nobody able
        // left. A car with an able member aboard keeps the unconscious ones free.
        if (person->IsUnconscious() && !person->Caught && (car == nullptr || crew->Derived.Able == 0)) {
            AddNarrative(s, person->GetWord(WordSubject) + person->GetWord(WordAlready) + "被逮捕了！\n", NarrMaroon);
            person->Caught = 1;
        }
    }
    if (car != nullptr) {
        for (int32_t slot = 8; slot <= 10; ++slot)
            ReportSuspect(s, crew, nullptr, slot, car, -1, static_cast<float>(law * 0.02));
    }
    // The first shout starts the fight, which also stops further shouts. It comes after the
    // opposing groups have played, so it affects their choices from the next turn on.
    if (!s.FightStarted && Chance(law * PoliceShoutChance)) {
        NarratePoliceShout(s, car);
        s.FightStarted = 1;
    }
}

// Gives one closing account, chosen by the first case that fits. An alarm raised by a tracker
// comes first and excludes the failure lines and their lost points.
void NarrateEpilogue(GActionState& s) {
    if (s.TrackerAlarmRaised) {
        if (s.TargetCar != nullptr && !AllCrewOut(s) && HasAbleCrew(s)) {
            AddNarrative(s,
                         RandomOf4("经过一次中途停车，你们好不容易才发现了给警方报信的GPS跟踪器，把那玩意儿报销了。",
                                   "趁一次短暂休息的机会，终于找到了暴露你们行踪的GPS跟踪器，终于把它关掉了。",
                                   "你们好不容易才发现了给警方报信的GPS跟踪器，并把它关掉了。",
                                   "最后，你们终于找到并破坏了车上的防盗GPS跟踪器。") +
                             "\n",
                         NarrGreen);
        }
    } else if (s.OutcomePoints == 0) {
        const int32_t code = s.ActionCode;
        // Relies on the car theft codes being consecutive from ActStealParked to ActKeyCode; the
        // test for the robberies below does the same.
        if (code >= ActStealParked && code <= ActKeyCode && s.TargetCar != nullptr) {
            // Leaving with a tracker planted in the car counts as a result, so no points are lost
            // for not taking it.
            if (s.TargetCar->FindItemByCategory(CatGpsTracker, true) != nullptr && s.TrackerInstaller != nullptr) {
                AddNarrative(s,
                             "安装上GPS跟踪器之后，你再也不会失去" + s.TargetCar->GetName() + "的消息了，至少将来" +
                                 IntToStr(TrackerDays) + "天不会\n",
                             NarrGreen);
            } else {
                AddNarrative(s, "你没能偷到那辆车。\n", NarrMaroon);
                AwardOutcome(s, -5);
            }
        } else if (code >= ActPickpocket && code <= ActShopRobbery) {
            AddNarrative(s, "你今天一无所获。\n", NarrMaroon);
            AwardOutcome(s, -5);
        } else if (code == ActAttack || code == ActAttacked) {
            AddNarrative(s, "你没能成功杀死与你为敌的黑帮头目。\n", NarrMaroon);
            AwardOutcome(s, -10);
        }
    }
    AddNarrative(s, "[你的人离开了作案现场]\n", NarrGrey);
    // Cleared so that a later turn in the finished scene does not tell the ending again.
    s.EpiloguePending = 0;
}

// Both ends of the range are included, so callers depend on the order of the turn action codes.
bool AnyTurnActionAvailable(const GActionState& s, int32_t first, int32_t last) {
    for (int32_t t = first; t <= last; ++t) {
        if (s.TurnActionTable[t].Available) return true;
    }
    return false;
}

// Walks the world's groups marked as enemies instead of the panels. Civilians count under the same
// condition as in CanTurnHostile.
bool AnyHostileGroupLeft(const GActionState& s) {
    for (int32_t g = 0; g < GroupCount; ++g) {
        const GGroup* group = Groups[g];
        if (group == nullptr || !group->EnemyGroup || group->Derived.Able <= 0) continue;
        const GGroupDerived& d = group->Derived;
        if (d.Lawmen > 0 || d.Gangsters > 0) return true;
        if (d.Civilians > 0 && s.VictimHostile && !s.VictimSubmitted) return true;
    }
    return false;
}

} // namespace

// Order matters here: the choice lines are cleared before the opening one is set, the opposing
// groups are spawned before the turn actions are worked out, and the screen is drawn last.
void StartAction(GActionState& s) {
    // The city's readiness is the starting alarm; a police check replaces it with full alarm
    // further down.
    s.AlarmLevel = CityPoliceReadiness();
    AddNarrative(s, "[你的人来到了作案现场]\n", NarrGrey);
    ClearChoices(s);
    switch (s.ActionCode) {
    case ActKeyCode:
        // These rolls are made once, so the scene keeps the same hidden circumstances from its
        // first turn to its last.
        s.OwnerStaysAway = Chance(0.1) ? 1 : 0;
        s.CarStaysAway = Chance(0.1) ? 1 : 0;
        break;
    case ActBurglary:
        s.OccupantsStay = Chance(0.1) ? 1 : 0;
        s.GlassByLock = Chance(0.333) ? 1 : 0;
        break;
    default: break;
    }
    for (const GSceneStart& start : SceneStarts) {
        if (start.ActionCode == s.ActionCode) SetChoice(s, 1, start.StepCode, start.Label);
    }
    switch (s.ActionCode) {
    case ActCarjack: SpawnVictim(s); break;
    case ActPickpocket: s.TurnActionTable[TurnCashOut].Enabled = 1; break;
    case ActBankRobbery:
    case ActShopRobbery:
        // Cleared before the first turn so that takings from an earlier robbery do not count in
        // this one.
        s.CashTaken = 0;
        SpawnVictim(s);
        break;
    case ActRace: StartRace(s); break;
    case ActAttack:
    case ActAttacked:
        // The fight is on from the start, so ChooseEnemyAction lets the gang attack in its first
        // turn.
        s.FightStarted = 1;
        SpawnGang(s);
        break;
    case ActPoliceCheck:
        s.AlarmLevel = FullAlarm;
        SpawnGuards(s, false);
        break;
    default: break;
    }

    if (s.CrewCar != nullptr) s.CrewCar->ClearActionFlags();
    if (s.TargetCar != nullptr) {
        s.TargetCar->ClearActionFlags();
        // Kept in the state until FinishAction, which writes it back to the car. The place's four
        // values below go the same way.
        s.TargetSecurity = s.TargetCar->Security;
    }
    if (s.TargetPlace != nullptr) {
        s.TargetPlaceState.Wealth = s.TargetPlace->Wealth;
        s.TargetPlaceState.Security = s.TargetPlace->Security;
        s.TargetPlaceState.DoorOpen = s.TargetPlace->DoorOpen;
        s.TargetPlaceState.Alarm = s.TargetPlace->Alarm;
        if (s.TargetGroup != nullptr) s.TargetGroup->Name = s.TargetPlace->GetName();
    }

    // Three steps in a fixed order: read the tools, prefer the camera if it is enabled, then build
    // the offer. The last call picks the default action, so a preference set after it would come
    // too late for the first turn.
    UpdateTurnActions(s, true);
    if (s.ActionCode == ActPickpocket && s.TurnActionTable[TurnSpyCamera].Enabled)
        s.TurnActionTable[TurnSpyCamera].Preferred = 1;
    UpdateTurnActions(s, false);
    UpdateGroups(s, GroupsDeselected);
    RefreshScreen(s);
}

// Counterpart of StartAction, which has to have run first: the values written back here were
// stored there.
void FinishAction(GActionState& s) {
    // Has to come before the flags are cleared below, since a flag of the crew's car tells whether
    // the tow succeeded.
    if (s.ActionCode == ActTowAway && s.CrewCar != nullptr && s.CrewCar->ActionFlags[0]) AcquireTargetCar(s);
    if (s.ActionCode == ActRace) {
        // The race's target car goes back from whatever group holds it to the target's own group.
        if (s.TargetCar != nullptr && s.TargetGroup != nullptr)
            MoveToGroup(s.TargetGroup, FindGroup(s.TargetCar->GroupId), s.TargetCar);
        SetupGroupKind(s.CrewGroup);
    }
    if (s.CrewCar != nullptr) s.CrewCar->ClearActionFlags();
    // What the action changed in the target's devices, door and alarm lasts only while it runs.
    if (s.TargetCar != nullptr) {
        s.TargetCar->ClearActionFlags();
        s.TargetCar->Security = s.TargetSecurity;
    }
    if (s.TargetPlace != nullptr) {
        s.TargetPlace->Wealth = s.TargetPlaceState.Wealth;
        s.TargetPlace->Security = s.TargetPlaceState.Security;
        s.TargetPlace->DoorOpen = s.TargetPlaceState.DoorOpen;
        s.TargetPlace->Alarm = s.TargetPlaceState.Alarm;
    }
}

// Plays the chosen sides, then settles distances, laps, encirclement and police pressure, and only
// then raises the alarm, rebuilds the offer and tests for the end. Each later step reads what the
// earlier ones left, so the order is part of the rules.
void PlayTurn(GActionState& s, GTurnPlay play) {
    // A turn asked for while one runs (an OK pressed while the queue is pumped) is dropped.
    if (s.Busy) return;
    // Has to be set before messages are pumped below, because handling one of them can ask for
    // another turn.
    s.Busy = 1;
    UpdateChoices(s);
    s.View->ProcessMessages();
    int32_t increment = TurnAlarm;

    if (s.TurnAction == TurnRace && s.RaceLap == 0) NarrateRaceStart(s);
    if (play.CrewActs) PlayCrewTurn(s, increment);
    if (play.EnemiesAct) PlayEnemyTurns(s);
    SettleDistances(s);
    // The lap is counted here, but its finish is judged only after the alarm has risen.
    const bool raceFinish = s.TurnAction == TurnRace && CountRaceLap(s);

    const int32_t hostileNear = CountHostileGroupsInRange(s);
    const int32_t law = CountLawGroups(s, false);
    const int32_t gang = CountGangGroups(s, false);
    // Counts the crew's attempts to get away while law or gang is present. At ChaseTurns,
    // ChooseEnemyAction stops approaching a distant crew.
    if (play.CrewActs && s.TurnAction == TurnLeave && (law > 0 || gang > 0)) ++s.LeaveTurns;
    // Breaking out needs at most one hostile group near and being surrounded needs at least two,
    // so both cannot happen in the same turn.
    if (play.CrewActs && s.Surrounded && hostileNear <= 1) {
        AddNarrative(s, RandomOf3("你冲破了对方的封锁。", "你突破了对方的包围。", "现在你可以自由来去了。") + "\n",
                     NarrGreen);
        s.Surrounded = 0;
    }
    // Two groups near give SurroundChance once, three give it twice over.
    if (play.EnemiesAct && !s.Surrounded && hostileNear >= 2 && Chance((hostileNear - 1) * SurroundChance)) {
        AddNarrative(s,
                     RandomOf7("敌人把你堵在了半路。", "敌人把你堵在了一条小路上。你的人没法从此地脱身了！",
                               "敌人从四面形成了包围圈。", "你的周围都是敌人，得想法突围！", "你的人被敌人拢在中央。",
                               "你的人被敌人围住了，只能应战。", "敌人把你死死围在了中央。") +
                         "\n",
                     NarrMaroon);
        s.Surrounded = 1;
        s.FightStarted = 1;
    }
    if (play.EnemiesAct && law > 0) PressCrew(s, law);

    // A crew playing alone raises no alarm, whatever its step put into the increment. Opposing
    // groups playing alone raise it by LostTurnAlarm, except after a car move, which keeps the
    // normal TurnAlarm.
    if (play.CrewActs && !play.EnemiesAct) increment = 0;
    if (play.EnemiesAct && !play.CrewActs && !play.AfterMove) increment = LostTurnAlarm;
    RaiseAlarm(s, increment);
    if (raceFinish) JudgeRaceFinish(s);

    // Has to precede CheckFinished, which reads the rebuilt offer to see whether the crew can
    // still do something.
    UpdateTurnActions(s, false);
    CheckFinished(s);
    if (s.MusicPending) {
        s.View->PlaySound(SndMusic, 0);
        s.MusicPending = 0;
    }
    if (s.EpiloguePending && s.Finished) NarrateEpilogue(s);
    if (play.CrewActs) {
        s.View->ProcessMessages();
        s.View->Wait(200);
    }
    // Released only after the pause above, so an OK pressed during it does not start another turn.
    s.Busy = 0;
    RefreshScreen(s);
}

// Assumes the scene is over and takes that back only if something still holds it open. A crew that
// is all out, or has nobody able, ends it at once.
void CheckFinished(GActionState& s) {
    s.Finished = 1;
    if (AllCrewOut(s) || !HasAbleCrew(s)) return;
    bool goesOn = false;
    if (s.ActionCode == ActRace)
        goesOn = s.AlarmLevel < FullAlarm && s.RaceLap < s.RaceLaps;
    else
        goesOn = !s.CrewLeaving && AnyTurnActionAvailable(s, TurnTarget, TurnPoliceDatabase);
    // A hostile group still able to act holds the scene open even when the crew is leaving or the
    // race is over.
    goesOn = goesOn || AnyHostileGroupLeft(s);
    // The crew still has to get into the car it took.
    const GCar* car = s.TargetCar;
    // The car must still be in the target's group and the crew must have room for it. CrewGroup
    // can be used without a null test because HasAbleCrew has passed above.
    if (car != nullptr && car->GangOwned && s.TargetGroup != nullptr && car->GroupId == s.TargetGroup->Id &&
        !s.CrewMoved && s.CrewGroup->CanAdd(car, 0))
        goesOn = true;
    if (goesOn) s.Finished = 0;
}

// Only the first award that is not zero counts: after +10, a later -5 is ignored. Zero returns
// early and leaves the award open.
void AwardOutcome(GActionState& s, int32_t points) {
    if (s.OutcomePoints != 0 || points == 0) return;
    // Stored before the mode test, because NarrateEpilogue reads it in both modes to tell whether
    // the action achieved anything.
    s.OutcomePoints = points;
    if (!AdvancedMode) return;
    const uint32_t colour = points < 1 ? NarrMaroon : NarrGreen;
    AnsiString text;
    GPerson* leader = s.CrewGroup != nullptr ? s.CrewGroup->FindMember(s.CrewGroup->Derived.LeaderId) : nullptr;
    if (GPerson::AddLeadership(leader, points, text)) AddNarrative(s, text + ".\n", colour);
    if (AddRespect(points, text)) AddNarrative(s, text + ".\n", colour);
}
