// The rules that give a new world object its starting state: a group's kind, a person from his template,
// a car from its model with its tuning, evidence and security, the street and service places, and the
// pickers that choose picture variants and template rows at random.
#pragma once

#include <cstdint>

#include "world/Persist.h"
#include "world/Records.h"

class GGroup;
class GPerson;
class GCar;
class GMiscPlace;
class GServPlace;

void SetupGroupKind(GGroup* group);
// Fill from row `object id` of a table of `count` rows (PersonTemplates, CarModels); an id outside 1 .. count takes an
// empty row.
void SetupPerson(GPerson* person, const GPersonTemplate* table, int32_t count = PersonTemplateCount);
void SetupCar(GCar* car, const GCarModel* table, int32_t count = CarModelCount);
void SetupMiscPlace(GMiscPlace* place);
void SetupServPlace(GServPlace* place);
void SetupCarTuningSlot(int32_t slot, GCar* car);
void SetupCarEvidenceSlot(int32_t slot, GCar* car);
void SetupPersonFeatureSlot(int32_t slot, GPerson* person);

// Each is false, drawing nothing, when there is nothing to pick from.
bool PickMiscPlaceVariant(uint8_t placeType, uint32_t& variant);
bool PickServPlaceVariant(uint8_t placeType, uint32_t& variant);
bool PickPersonTemplate(uint8_t personType, uint32_t& row);
bool PickCarModel(uint8_t setType, bool skipTwoWheelers, uint32_t& row);
