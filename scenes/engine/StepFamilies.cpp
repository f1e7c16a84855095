// The step families the engine knows, one row each. A step code outside every row is passed over silently.
#include "scenes/engine/StepScripts.h"

// clang-format off
const GStepFamily StepFamilies[] = {
    {1001, 1035, ResolveParkedCarStep},
    {1900, 1902, ResolveParkedCarStep},
    {1101, 1103, ResolvePickpocketStep},
    {1201, 1205, ResolveKeyCodeStep},
    {1301, 1307, ResolveBurglaryStep},
    {1801, 1805, ResolveTowingStep},
    {1401, 1406, ResolveCarjackStep},
    {1601, 1609, ResolveBankStep},
    {1701, 1705, ResolveShopStep},
    {0, 0, nullptr},
};
// clang-format on
