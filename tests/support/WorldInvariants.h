// What must hold of a running game's world whenever the player may act: the cash, the debts, the groups and
// what they hold, the gang's persons and cars, and the events log. Each broken rule comes back as one line
// naming what broke; an empty list means the world is whole. Between two moments of a run, a snapshot of
// each shows what may have changed: the day moved on, the log kept its lines in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GWorldSnapshot {
    uint32_t Day = 0;
    int32_t Cash = 0;
    std::vector<std::string> Log; // the events log's lines, oldest first, each as "day|text"
};
GWorldSnapshot TakeWorldSnapshot();

struct GInvariantOptions {
    // Right after a day has ended the world has removed every street group left empty.
    bool AfterDay = true;
};
std::vector<std::string> CheckWorldInvariants(const GInvariantOptions& options = GInvariantOptions());

// From one moment to a later one `days` further on: the day counter moved by exactly that, and the log only
// dropped its oldest lines and added new ones (what stayed is unchanged and in its order).
std::vector<std::string> CheckWorldChange(const GWorldSnapshot& before, const GWorldSnapshot& after, uint32_t days);
