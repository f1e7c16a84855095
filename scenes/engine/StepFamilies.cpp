// The step families the engine knows, one row each. A step code outside every row is passed over silently.
#include "scenes/engine/StepScripts.h"

const GStepFamily StepFamilies[] = {
    {1001, 1035, ResolveParkedCarStep},
    {1900, 1902, ResolveParkedCarStep},
    {0, 0, nullptr},
};
