// Any bytes as a saved game: refused or loaded, never a crash, a leak or a read out of bounds. What loaded saves
// again, and that save loads back and saves to the same bytes: the game never writes a file it refuses. A world
// that loaded then plays a day of rest (the gang's day and the daily simulation, with the null host) and every
// frame works out what it would show of it, as the main window refreshes them after a rest: the status sums, the
// group panels, the object and items frames for every group, object and item, and the information sheets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "panels/GroupRules.h"
#include "panels/ItemsRules.h"
#include "panels/ObjectinfoView.h"
#include "panels/Sheets.h"
#include "rules/Random.h"
#include "world/CityMap.h"
#include "world/Daycycle.h"
#include "world/Objects.h"
#include "world/Persist.h"

namespace {

void BuildViews(const GCityMap& map) {
    (void)ComputeDailyCosts();
    (void)ComputeTotalDebt();
    (void)DailyExpensesSheet();
    (void)PoliceReadinessSheet(map);
    for (int32_t g = 0; g < GroupCount; ++g) {
        GGroup* group = Groups[g];
        (void)MovementSpeedSheet(*group);
        (void)GroupSafetySheet(*group);
        TObjectInfoState groupOnly;
        groupOnly.Group = group;
        (void)BuildObjectInfoView(groupOnly);
        const int32_t cells = GetGroupCellCount(group);
        for (int32_t n = 0; n < cells; ++n) {
            int32_t x = 0, y = 0;
            (void)GetGroupCell(group, n, x, y);
        }
        for (GGameObject* object : GetGroupObjects(group)) {
            int32_t bar = 0;
            (void)GetObjectBarValue(object, bar);
            TObjectInfoState shown;
            shown.Group = group;
            shown.Object = object;
            (void)BuildObjectInfoView(shown);
            if (const GPerson* person = AsPerson(object)) {
                (void)PersonSheet(*person);
                (void)LeadershipSheet(*person);
                (void)RespectSheet(*person);
                for (int32_t skill = 1; skill <= SkillCount; ++skill) (void)SkillSheet(*person, skill);
            }
            if (const GCar* car = AsCar(object)) (void)CarSpeedSheet(*car);
            if (const GMiscPlace* place = AsMiscPlace(object); place != nullptr && place->PlaceType == MiscGang)
                (void)GangThreatSheet(*place);
            AnsiString caption;
            uint8_t mode = 0;
            GetItemsCaptionAndMode(object, caption, mode);
            (void)PlaceItems(object, mode);
            for (int32_t i = 0; i < object->ItemCount; ++i) {
                TObjectInfoState item = shown;
                item.Item = object->Items[i];
                item.ItemOwner = object;
                (void)BuildObjectInfoView(item);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ReadGame(data, size, "fuzz.sav") == GLoadResult::Loaded) {
        GWriteStream first;
        WriteGame(first);
        const std::vector<uint8_t> saved = first.Bytes();
        if (ReadGame(saved.data(), saved.size(), "again.sav") != GLoadResult::Loaded) std::abort();
        GWriteStream second;
        WriteGame(second);
        if (second.Bytes() != saved) std::abort();

        RandSeed(1);
        RunGameDay();
        GCityMap map;
        map.AdvanceDays(1);
        BuildViews(map);
    }
    FreeWorld();
    for (int32_t i = 0; i < EnemyCount; ++i) delete Enemies[i];
    EnemyCount = 0;
    return 0;
}
