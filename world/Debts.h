// A game's debts: the five a new game starts with, owed to mafia bosses, and what a debt brings once it is
// overdue. World generation draws the first, the day's debt rules play the second, and the help page shows
// both from these same names.
#pragma once

#include <cstdint>

// The days each starting debt runs before it falls due, in the order they are drawn: one boss each.
const int32_t StartingDebtDays[] = {120, 180, 240, 300, 360};
const int32_t StartingDebtCount = sizeof(StartingDebtDays) / sizeof(StartingDebtDays[0]);

// The amount of starting debt i (1 to StartingDebtCount) at the difficulty factor (0 easy to 1 miracle).
int32_t StartingDebtAmount(double factor, int32_t i);

// Once a debt is overdue (past its days and the grace Respect earns), each day: its rate is the penalty rate,
// the lender's goodwill falls, and now and then he complains, costing Respect in the advanced mode.
const double OverdueDailyRate = 0.02;
const double OverdueGoodwillLoss = 2.0;
const double OverdueComplaintChance = 0.1;
const int32_t OverdueComplaintRespect = -5;
// A boss owed an overdue debt follows the hero to his city now and then, and on the last day of a rest he
// may send his collector to the crew there; refused, the collector turns violent one time in two. A boss
// paid on time only moves about now and then.
const double BossFollowChance = 0.1;
const double CollectorVisitChance = 0.25;
const double CollectorAttackChance = 0.5;
const double BossWanderChance = 0.05;
