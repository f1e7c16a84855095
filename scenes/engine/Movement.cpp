// A group's move in its turn: racing, leaving and approaching, with car trouble, nitrous and a GPS escape.
#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {

// Index into ActionFlags. DoMove sets that entry to 1 when the kit is switched on and skips the
// kit while it is set, so a car fires nitrous once until something else clears the flag.
const int32_t NitrousUsedFlag = 1; // the car's second action flag

} // namespace

// The crew has no position of its own: its move is added to the SceneDistance of each enemy group,
// while an enemy's move goes into its own. A positive m therefore widens the gap when leaving and
// a negative one closes it when approaching. A group with nobody able does not move.
void DoMove(GActionState& s, GGroup* group, int32_t turnAction, int32_t* increment) {
    if (group == nullptr || group->Derived.Able <= 0) return;
    const bool crew = group == s.CrewGroup;
    const AnsiString subject = crew ? AnsiString("你") : group->GetName();
    const uint32_t good = crew ? NarrGreen : NarrMaroon; // a line good for the crew
    const uint32_t bad = crew ? NarrMaroon : NarrGreen;
    GCar* car = group->GetCar();
    GPerson* driver = group->FindMember(group->Derived.DriverId);
    const int32_t speed = GetMoveSpeed(car, driver);
    int32_t m = 0;
    bool boost = false;
    bool escape = false;
    bool trouble = false;
    if (turnAction == TurnRace) {
        m = RandomInRange(speed);
        // In a race a larger distance means further ahead of the crew. If the crew rolls 30, every
        // rival drops by 30; a rival that rolls 30 gains 30.
        if (crew) m = -m;
        const int32_t lap = s.RaceLap + 1;
        // RaceLap counts from 0 and the straight laps from 1, hence the added 1. The first
        // straight gives a boost one time in three, the second without a roll.
        boost = (lap == s.StraightLapA && Chance(0.333)) || lap == s.StraightLapB;
        // The chance is spread over the laps before the last: with 5 laps it is 0.055 on each of
        // laps 1 to 4, about 0.22 for the race. As lap is at least 1, the test against RaceLaps
        // also keeps the divisor above zero.
        if (crew && lap < s.RaceLaps && increment != nullptr && Chance(0.22 / (s.RaceLaps - 1))) *increment = 50;
        if (!boost && Chance(0.2)) {
            AddNarrative(s,
                         subject +
                             RandomOf6("的车猛然失控。", "的车突然不听使唤。", "在掌握方向盘时，车辆忽然打滑。",
                                       "一时间没控制好方向。", "发现前方有情况，只得刹车。",
                                       "发现前方障碍，来了个急刹车。") +
                             "\n",
                         bad);
            m = 0;
            trouble = true;
        }
    } else if (turnAction == TurnLeave) {
        AnsiString line = group->GetName();
        if (car != nullptr) {
            line += RandomOf6("正在撤离现场，", "正在倒车，", "逃脱中，", "正驾车离开，", "正驱车离开，",
                              "正在设法离开，") +
                    "车型" + car->GetName();
        } else {
            line += RandomOf7("匆忙逃离", "正在撤离现场", "选择逃走", "正在逃离", "步行离开", "四散奔逃", "四下躲藏");
        }
        AddNarrative(s, line + "...\n", NarrGrey);
        m = RandomInRange(speed);
        int32_t distance = 0;
        // Only a group with a car and an enemy still in the scene can escape by GPS, and only the
        // crew can get a nitrous boost while leaving.
        if (car != nullptr && PickNearestEnemyGroup(s, distance) >= 0) {
            escape = true;
            if (crew && Chance(0.25)) boost = true;
        }
    } else if (turnAction == TurnApproach) {
        AnsiString line = group->GetName();
        if (car != nullptr) {
            line += RandomOf5("驾车前行，", "继续驾车向前，", "驾车往前行驶，", "在前面疾驰，", "继续前行，") + "车型" +
                    car->GetName();
        } else {
            line += RandomOf6("向前方移动", "向前方跑去", "快跑向前", "向前迈步", "继续前行", "继续前进");
        }
        AddNarrative(s, line + "...\n", NarrGrey);
        m = -RandomInRange(speed);
    } else {
        return;
    }

    bool nitrousLine = false;
    int32_t position = -1;
    GBagItem* nitrous = car != nullptr ? car->FindItemByCategory(CatNitrous, true, &position) : nullptr;
    if (!trouble && car != nullptr && boost && car->ActionFlags[NitrousUsedFlag] == 0 && nitrous != nullptr) {
        nitrousLine = true;
        AddNarrative(s,
                     (crew ? subject : subject + " ") + RandomOf3("启用了", "决定使用", "按下按钮，打开") +
                         nitrous->GetName() + "...",
                     NarrBlack);
        // Set before the roll, so a kit that blows up counts as used too.
        car->ActionFlags[NitrousUsedFlag] = 1;
        // Stats[3] works as a percentage of reliability: a kit with 80 explodes with a chance of
        // 0.2, which destroys it, wrecks the car and cancels the move.
        if (Chance((100 - nitrous->Info.Stats[3]) * 0.01)) {
            AddNarrative(s,
                         RandomOf5("传来一声爆炸！", "糟了，引擎着火了！", "只听得一声爆炸巨响！",
                                   "传动系统部分传来致命的异响！", "不好，车尾冒出滚滚浓烟！") +
                             " (更糟的是，氧化二氮加速系统已完全损毁，无法再使用)\n",
                         bad);
            RemoveOwnedItem(car, nitrous, position);
            car->Condition = 0;
            m = 0;
        } else {
            AddNarrative(s,
                         RandomOf5("冲出的路程为常规的两倍。", "一下驶过原先两倍的路程。", "如脱缰的野马般急速飞驰。",
                                   "速度一下提升了一倍。", "车速瞬间加至200％。") +
                             "\n",
                         good);
            // Doubling keeps the sign and so the direction: a crew's racing move of -30 becomes
            // -60.
            m *= 2;
        }
    }
    GBagItem* gps = car != nullptr ? car->FindItemByCategory(CatGpsNavigator, true) : nullptr;
    // The GPS gets its roll only when no nitrous line was written this turn, so the two never
    // combine. A Stats[3] of 35 succeeds with a chance of 0.35.
    if (!nitrousLine && escape && gps != nullptr && Chance(gps->Info.Stats[3] * 0.01)) {
        const AnsiString y = gps->GetName();
        AddNarrative(s,
                     group->GetName() +
                         RandomOf6("借助" + y + "的指点找到了逃脱的最佳路线。",
                                   "查询" + y + "后发现了一条便利而隐蔽的小路。", "利用" + y + "找到了逃生之路。",
                                   "启用了" + y + "，使得追踪者如坠五里雾中.", "利用" + y + "迷惑了身后的追兵。",
                                   "凭借" + y + "耍了个极其漂亮的花招。") +
                         "\n",
                     good);
        // Every pursuer ends at the edge of the scene and is lost at the end of the turn.
        m *= 1000;
    }

    if (crew) {
        for (GGroup* enemy : s.EnemyGroups) {
            if (enemy != nullptr) enemy->SceneDistance += m;
        }
        // Only the crew's move is heard, and it is heard even when m ended at 0. A sound number of
        // 0 means there is nothing to play.
        const int32_t sound = car == nullptr ? SndRunOnFoot : GetVehicleDriveSound(car->Model);
        if (sound != 0) s.View->PlaySound(sound, 0);
    } else {
        group->SceneDistance += m;
    }
}
