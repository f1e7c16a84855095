// The world's tables a scene test replaces with its own (person templates, car models, the gang's crime
// record, the mode, cash, day and the first city), saved when the fixture is made and put back when it goes.
// Being a member, it saves once however often a table of cases runs SetUp again.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>

#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Persist.h"
#include "world/State.h"

struct GSavedTables {
    std::array<GPersonTemplate, MaxPersonTemplates> Templates{};
    std::array<GCarModel, MaxCarModels> Models{};
    std::array<uint32_t, CrimeKindCount> Crimes{};
    int32_t TemplateCount = PersonTemplateCount, ModelCount = CarModelCount;
    bool Mode = AdvancedMode;
    int32_t SavedCash = Cash, Day = GameDay;
    GCityInfo FirstCity = Cities[0];
    decltype(CurrentCity) City = CurrentCity;

    GSavedTables() {
        std::copy(std::begin(PersonTemplates), std::end(PersonTemplates), Templates.begin());
        std::copy(std::begin(CarModels), std::end(CarModels), Models.begin());
        std::copy(std::begin(CrimeCounts), std::end(CrimeCounts), Crimes.begin());
    }
    ~GSavedTables() {
        std::copy(Templates.begin(), Templates.end(), std::begin(PersonTemplates));
        std::copy(Models.begin(), Models.end(), std::begin(CarModels));
        std::copy(Crimes.begin(), Crimes.end(), std::begin(CrimeCounts));
        PersonTemplateCount = TemplateCount;
        CarModelCount = ModelCount;
        AdvancedMode = Mode;
        Cash = SavedCash;
        GameDay = Day;
        Cities[0] = FirstCity;
        CurrentCity = City;
    }
    GSavedTables(const GSavedTables&) = delete;
    GSavedTables& operator=(const GSavedTables&) = delete;
};
