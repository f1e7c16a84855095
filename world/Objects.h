// The world's objects and the fixed-capacity lists that own them: bag items, places, cars, persons, groups,
// quests and debts, the only ways objects enter and leave the lists, and the queries the game asks of them.
// Plain classes without virtual operations; a derived object is told by its kind byte (AsPerson, AsCar, ...).
// Their pictures are loaded and drawn on the window side: DrawPicture, LoadPicture and LoadMapIcon in
// foundation/ObjectPictures.h.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "world/Records.h"
#include "world/State.h"

class GGroup;

// Object kinds.
const uint8_t KindMiscPlace = 1;
const uint8_t KindServPlace = 2;
const uint8_t KindCar = 3;
const uint8_t KindPerson = 4;

// Group kinds: the fixed groups of each city, the pins of the city map, and the action screen's own.
const uint8_t GroupTarget = 1; // the action screen's target side
const uint8_t GroupCrew = 2;
const uint8_t GroupCarStash = 3;
const uint8_t GroupGarage = 4;
const uint8_t GroupHideout = 5;
const uint8_t GroupCarPark = 6;
const uint8_t GroupMainRoad = 7;
const uint8_t GroupRacePlace = 8;
const uint8_t GroupDowntown = 9;
const uint8_t GroupResidential = 10;
const uint8_t GroupBank = 11;
const uint8_t GroupSupermarket = 12;
const uint8_t GroupLocalGang = 13;
const uint8_t GroupMafiaBoss = 14;
const uint8_t GroupHospital = 15;
const uint8_t GroupSchool = 16;
const uint8_t GroupBlackShop = 17;
const uint8_t GroupMechanic = 18;
const uint8_t GroupOfficer = 19;
const uint8_t GroupAirport = 20;
const uint8_t GroupInformer = 21;
const uint8_t GroupLoanShark = 22;
const uint8_t GroupKindCount = 22;

// Street place types (GMiscPlace::PlaceType).
const uint8_t MiscAtm = 1;
const uint8_t MiscRaceArea = 2;
const uint8_t MiscHouse = 3;
const uint8_t MiscBank = 4;
const uint8_t MiscShop = 5;
const uint8_t MiscGang = 6;

// Service place types (GServPlace::PlaceType).
const uint8_t ServDoctor = 1;
const uint8_t ServStylist = 2;
const uint8_t ServRepairShop = 3;
const uint8_t ServForger = 4;
const uint8_t ServTrainer = 5;
const uint8_t ServStore = 6;
const uint8_t ServDealer = 7;
const uint8_t ServBoss = 8;
const uint8_t ServOfficial = 9;
const uint8_t ServAirport = 10;
const uint8_t ServLender = 11;
const uint8_t ServInformer = 12;
// A store's stock: on each day it takes in, with the first chance, one piece of equipment drawn from all of
// them (unless it holds that piece already), and sells each piece it holds with the second.
const double StoreRestockChance = 0.9;
const double StoreSaleChance = 0.075;

// Item sections: the bag, then the places where a person or a car holds an item in use.
const int32_t SectionBag = 0;
const int32_t SectionHands = 1;
const int32_t SectionBody = 2;
const int32_t SectionPocket = 3;
const int32_t SectionNavigator = 4;
const int32_t SectionTracker = 5;
const int32_t SectionJammer = 6;
const int32_t SectionNitrous = 7;
const int32_t SectionSpyCamera = 8;

const int MaxItems = 32;
const int FeatureSlotCount = 5;
const int EvidenceSlotCount = 13;
// A car's evidence slots: the marks a crime leaves on it, then, from make and model on, what identifies it.
const int32_t EvidenceSideWindow = 0;
const int32_t EvidenceRearWindow = 1;
const int32_t EvidenceIgnitionGuard = 2;
const int32_t EvidenceBumper = 3;
const int32_t EvidenceFender = 4;
const int32_t EvidenceBulletHoles = 5;
const int32_t EvidenceDoorLock = 6;
const int32_t EvidenceInsurance = 7;
const int32_t EvidenceMakeAndModel = 8;
const int32_t EvidenceColour = 9;
const int32_t EvidencePlate = 10;
const int32_t EvidenceBodyNumber = 11;
const int32_t EvidenceEngineNumber = 12;
const int TuningSlotCount = 11;

// Skills, 1 to 6; a person holds skill s in entry s - 1 of GPerson::Skills. 0 is no skill.
const uint8_t SkillActing = 1;
const uint8_t SkillShooting = 2;
const uint8_t SkillStealth = 3;
const uint8_t SkillDriving = 4;
const uint8_t SkillLockPicking = 5;
const uint8_t SkillElectronics = 6;
const int SkillCount = 6;
// What a person brings to a skill when he uses it: his own points, ProfessionSkillBonus more in his profession's
// skill, the bonuses of the tools he wears for it, never more than MaxEffectiveSkill in all.
const int32_t ProfessionSkillBonus = 15;
const int32_t MaxEffectiveSkill = 100;

// Professions (GPerson::Profession) take the number of the skill their holder is best at; 0 is none.
const uint8_t ProfessionActor = SkillActing;
const uint8_t ProfessionGunman = SkillShooting;
const uint8_t ProfessionThief = SkillStealth;
const uint8_t ProfessionDriver = SkillDriving;
const uint8_t ProfessionLocksmith = SkillLockPicking;
const uint8_t ProfessionElectrician = SkillElectronics;

// Person types of the templates (GPersonTemplate::PersonType).
const uint8_t PersonCrew = 0; // the hero, crew members and contacts
const uint8_t PersonPasserBy = 1;
const uint8_t PersonCarOwner = 2;
const uint8_t PersonClerk = 3;
const uint8_t PersonGuard = 4;
const uint8_t PersonPolice = 5;
const uint8_t PersonSeniorPolice = 6;
const uint8_t PersonGangster = 7;
const uint8_t PersonGangBoss = 8;
const uint8_t PersonRacer = 9;

// Texts a full world list refuses with.
extern const char FullListCaption[]; // "Error"

// One item held by a world object; owned by it.
class GBagItem {
public:
    GItemInfo Info{};
    uint32_t ItemId = 0;
    uint8_t Section = 0;
    AnsiString Name;
    int32_t Count = 1; // money items hold their amount here

    AnsiString GetName() const;
    AnsiString GetDescription() const;
    // What a dealer pays, and asks, at the goodwill (0 to 100) of his group.
    int32_t GetSellPrice(double goodwill) const;
    int32_t GetBuyPrice(double goodwill) const;
};

class GGameObject {
public:
    uint8_t Kind = 0;
    GBagItem* Items[MaxItems] = {};
    int32_t ItemCount = 0;
    GItemSection ItemSections[ItemSectionCount] = {};
    uint32_t GroupId = 0;
    uint32_t ObjectId = 0; // persons and cars: 1-based template or model row; places: the picture variant
    AnsiString Name;
    AnsiString Description;
    AnsiString PictureStrip;
    GGameObject* Link = nullptr; // shown in this one's stead; not owned, not saved

    GGameObject() = default;
    ~GGameObject();
    GGameObject(const GGameObject&) = delete;
    GGameObject& operator=(const GGameObject&) = delete;

    AnsiString GetName() const;
    AnsiString GetTitle() const;
    AnsiString GetDescription() const;

    // Item sections and item moves.
    void SetupItemSections();
    GBagItem* AddItem(uint32_t itemId, int32_t count);
    bool RemoveItem(int32_t position);
    int32_t IndexOfItem(const GBagItem* item) const;
    GBagItem* FindItemByCategory(uint8_t category, bool preferredSectionOnly, int32_t* position = nullptr) const;
    void RefreshSection(int32_t section);
    // Moves item `position` of `source` into `section` of this object; a refusal leaves its message.
    bool MoveItem(int32_t section, GGameObject* source, int32_t position, AnsiString& message);
    // Drop test on this object.
    bool CanTakeItem(int32_t section, GGameObject* source, const GBagItem* item) const;
    // Drag test on this, the item's owner.
    bool CanReleaseItem(const GBagItem* item) const;

private:
    // AddItem, filling `reuse` (a record no longer listed) instead of a new one when it is given and taken.
    GBagItem* PlaceItem(uint32_t itemId, int32_t count, GBagItem* reuse);
};

// A street place: ATM, race area, house, bank, shop or gang.
class GMiscPlace : public GGameObject {
public:
    uint8_t PlaceType = 0; // MiscAtm ... MiscGang
    int32_t StayDays = 0;  // 999 for a permanent place
    int32_t GangThreat = 0;
    int32_t Wealth = 0;
    int32_t Security = 0;
    uint8_t DoorOpen = 0;
    uint8_t Alarm = 0;

    GMiscPlace() { Kind = KindMiscPlace; }
    long double GetAttackChance() const;
    void FillLoot();
};

// A place that sells a service: doctor to informer.
class GServPlace : public GGameObject {
public:
    uint8_t PlaceType = 0; // ServDoctor ... ServInformer

    GServPlace() { Kind = KindServPlace; }
};

// The forms of a person's narrative word (GPerson::GetWord): the name as the subject and as the object, the
// pronoun as the subject and as the object, the possessive heading a sentence and within one ("你" in every
// one of these for the hero), a word for "already" (the one form that draws) and a word for an action in
// progress. Any other form gives the empty text.
enum GWordForm : int32_t {
    WordSubject = 1,
    WordObject = 2,
    WordPronounSubject = 3,
    WordPronounObject = 4,
    WordPossessiveSubject = 5,
    WordPossessive = 6,
    WordAlready = 7,
    WordProgress = 8,
};

class GPerson : public GGameObject {
public:
    GPersonTemplate Template{};
    uint8_t Hero = 0;
    uint8_t Caught = 0;
    uint32_t Arrests = 0;
    uint8_t Profession = 0; // 1 to 6, 0 for none
    int32_t Health = 100;   // 0 dead, 1 unconscious
    int32_t Wage = 0;
    int32_t Share = 0;
    uint32_t Money = 0;
    uint32_t HireDay = 0;
    uint8_t DisguisedToday = 0;
    GTraceSlot FeatureSlots[FeatureSlotCount] = {}; // face, hair colour, hairstyle, eye colour, clothing
    int32_t Leadership = 0;
    float LeadershipProgress = 0;
    int32_t Skills[SkillCount] = {}; // skill s in entry s - 1
    float SkillProgress[SkillCount] = {};
    uint32_t CrimeCounters[CrimeKindCount] = {};

    GPerson() { Kind = KindPerson; }

    void SetHealth(int32_t value);
    bool IsUnconscious() const { return Health == 1; }
    bool IsDead() const { return Health == 0; }
    bool IsCivilian() const;
    bool IsLawman() const;
    bool IsGangster() const;
    bool IsRacer() const;
    AnsiString GetWord(int32_t form) const; // a GWordForm
    int32_t GetSkill(int32_t skill) const;
    void ChangeSkill(int32_t skill, int32_t delta);
    void RollSkills(int32_t base);
    bool CanHaveSkill(int32_t skill) const;
    int32_t GetEffectiveSkill(int32_t skill) const;
    void GiveStartingItems();
    void GiveItemIfUsable(uint32_t itemId);
    int32_t GetSafetyIndex(int32_t& low, int32_t& high) const;
    // Use of skill 1 to 6 by a crew member; true when the text is worth showing. Nothing for null.
    static bool PracticeSkill(GPerson* person, int32_t skill, AnsiString& text);
    // A crew member's deeds as a leader; true, with the text, when leadership changed. Nothing for null.
    static bool AddLeadership(GPerson* person, int32_t points, AnsiString& text);
};

// A person who phones the gang and can be hired.
class GContact : public GPerson {
public:
    uint8_t Hired = 0;
    uint8_t Dead = 0;   // a crew member with his object id was killed
    uint8_t Jailed = 0; // a crew member with his object id was jailed
};

class GCar : public GGameObject {
public:
    GCarModel Model{};
    int32_t StayDays = 0; // 999 for a permanent car
    uint8_t GangOwned = 0;
    uint32_t Condition = 0;
    uint8_t TunedToday = 0;
    uint8_t DisguisedToday = 0;
    GTuningSlot TuningSlots[TuningSlotCount] = {};
    GTraceSlot EvidenceSlots[EvidenceSlotCount] = {};
    GCarSecurity Security{};
    uint8_t ActionFlags[2] = {}; // marks of one action; never saved

    GCar() { Kind = KindCar; }

    int32_t GetSafetyIndex(int32_t& low, int32_t& high) const;
    int32_t GetTuning() const;
    int32_t GetSpeedRating(int32_t* speedPart = nullptr, int32_t* conditionPart = nullptr,
                           int32_t* tuningPart = nullptr) const;
    int32_t GetPrice(double goodwill) const;
    void ClearActionFlags();
};

// Movement speed in the action screen; 8 without a car or a driver.
int32_t GetMoveSpeed(const GCar* car, const GPerson* driver, int32_t* carPart = nullptr, int32_t* driverPart = nullptr);

// A set of objects at one spot of one city. Objects name it by id; it holds no pointers to them.
class GGroup {
public:
    uint32_t Id = 0;
    uint8_t Kind = 0; // GroupTarget ... GroupLoanShark
    AnsiString Name;
    uint8_t EnemyGroup = 0; // its persons are in Enemies
    int32_t SceneDistance = 0;
    GGroupDerived Derived{}; // valid after Update
    uint32_t City = 0;
    int32_t PinX = 0;
    int32_t PinY = 0;
    uint8_t Hidden = 0;
    uint8_t Fixed = 0;
    int32_t Level = 0;
    int32_t PriceBase = 0;
    int32_t GoodwillScale = 0;
    double Goodwill = 0;
    uint32_t ChosenLeaderId = 0;
    uint32_t ChosenDriverId = 0;

    void AssignId();
    void Update();
    AnsiString GetName() const { return Name; }
    AnsiString GetTitle() const;
    GCar* GetCar() const;
    GPerson* FindMember(uint32_t objectId) const;
    GBagItem* FindItemCarrier(uint8_t category, bool preferredSectionOnly, int32_t* itemIndex = nullptr,
                              GPerson** member = nullptr) const;
    int32_t GetMeanSafetyIndex(int32_t& low, int32_t& high) const;
    double GetExposureChance(double* lowest = nullptr, double* highest = nullptr) const;
    long double GetLeaderBonus() const;
    int32_t GetServicePrice() const;
    int32_t GetExpandPrice() const;
    void AddGoodwill(int32_t amount);
    bool CanAdd(const GCar* car, int32_t persons) const;
};

// What a quest asks of the gang; the number is the one the game file stores.
enum GQuestKind : uint8_t {
    QuestCarOrder = 1, // deliver a car by name, or a batch of cars of a minimum condition
    QuestTheft = 2,    // steal a quest item out of a street car or a house
    QuestKilling = 3,  // kill a gang boss and bring the photo of the body
    QuestPhoto = 4,    // photograph a racing car
    QuestSkillJob = 5, // raise one of the hero's skills to a level
    QuestTracker = 6,  // fit a GPS tracker to a racing car
};

class GQuest {
public:
    uint8_t Kind = 0; // a GQuestKind
    uint32_t GiverId = 0;
    uint8_t GiverPlaceType = 0;
    AnsiString Text;
    int32_t Reward = 0;
    int32_t PriceMultiplier = 0;
    int32_t DaysLeft = 0;
    int32_t Delivered = 0;
    int32_t Count = 0;
    AnsiString TargetName;
    AnsiString ItemName;
    int32_t MinCondition = 0;
    uint8_t Skill = 0;
    int32_t SkillLevel = 0;
};

class GDebt {
public:
    uint32_t LenderId = 0;
    uint8_t LenderPlaceType = 0; // ServBoss or ServLender
    uint32_t GroupId = 0;
    int32_t Amount = 0;
    int32_t DaysLeft = 0;
    double DailyRate = 0;
    AnsiString Reason;
};

double GetGroupGoodwill(const GGameObject* object);
bool IsInHiddenGroup(const GGameObject* object);

// ---- World lists ----
const int MaxGroups = 600;
const int MaxPersons = 50;
const int MaxEnemies = 100;
const int MaxContacts = 100;
const int MaxCars = 400;
const int MaxMiscPlaces = 200;
const int MaxServPlaces = 200;
const int MaxQuests = 100;
const int MaxDebts = 50;

extern GGroup* Groups[MaxGroups];
extern int32_t GroupCount;
extern GPerson* Persons[MaxPersons]; // the first is the hero
extern int32_t PersonCount;
extern GPerson* Enemies[MaxEnemies];
extern int32_t EnemyCount;
extern GContact* Contacts[MaxContacts];
extern int32_t ContactCount;
extern GCar* Cars[MaxCars];
extern int32_t CarCount;
extern GMiscPlace* MiscPlaces[MaxMiscPlaces];
extern int32_t MiscPlaceCount;
extern GServPlace* ServPlaces[MaxServPlaces];
extern int32_t ServPlaceCount;
extern GQuest* Quests[MaxQuests];
extern int32_t QuestCount;
extern GDebt* Debts[MaxDebts];
extern int32_t DebtCount;

// Casts by kind byte; null in, or another kind, gives null.
GMiscPlace* AsMiscPlace(GGameObject* object);
GServPlace* AsServPlace(GGameObject* object);
GCar* AsCar(GGameObject* object);
GPerson* AsPerson(GGameObject* object);
const GMiscPlace* AsMiscPlace(const GGameObject* object);
const GServPlace* AsServPlace(const GGameObject* object);
const GCar* AsCar(const GGameObject* object);
const GPerson* AsPerson(const GGameObject* object);

// Add operations: null, after an "Error" box, when the list is full.
GGroup* AddGroup(uint32_t city, uint8_t groupKind);
GContact* AddContact(uint32_t objectId, uint8_t profession);
GPerson* AddPerson(GGroup* group, uint32_t objectId, uint8_t profession, bool hero);
GPerson* AddEnemy(GGroup* group, uint32_t objectId, uint8_t profession);
GCar* AddCar(GGroup* group, uint32_t objectId);
GMiscPlace* AddMiscPlace(GGroup* group, uint8_t placeType, uint32_t variant);
GServPlace* AddServPlace(GGroup* group, uint8_t placeType, uint32_t variant);
GQuest* AddQuest(uint8_t questKind);
GDebt* AddDebt();

// Delete operations by list position; a position outside the list is refused with false.
// Whatever leaves the world is freed, and the screens hear of each group, object and item first (AboutToFree,
// world/Host.h), a placeholder that serves no more too: no caller of these has to let them go.
bool DeleteGroup(int32_t position);
bool DeletePerson(int32_t position);
bool DeleteEnemy(int32_t position);
bool DeleteCar(int32_t position);
bool DeleteMiscPlace(int32_t position);
bool DeleteServPlace(int32_t position);
bool DeleteQuest(int32_t position);
bool DeleteDebt(int32_t position);
// Deletes a car, misc place, service place or gang person at its position (-1: wherever it stands).
bool DeleteWorldObject(GGameObject* object, int32_t position);
// Takes the item out of its owner's bag (index -1: wherever it lies); false when the owner does not hold it.
bool RemoveOwnedItem(GGameObject* owner, GBagItem* item, int32_t index);

// ---- Queries ----
GGroup* FindGroup(uint32_t groupId);
uint32_t GetGroupCity(uint32_t groupId);
GPerson* FindPerson(uint32_t objectId);
GMiscPlace* FindMiscPlace(uint8_t placeType, uint32_t objectId);
GServPlace* FindServPlace(uint8_t placeType, uint32_t objectId);
GServPlace* FindServPlaceInGroup(uint8_t placeType, uint32_t groupId);
GServPlace* FindServPlaceInCity(uint8_t placeType, uint32_t city);
GPerson* PickRandomMember(uint32_t groupId);
GServPlace* PickRandomFreeServPlace(uint8_t placeType);
GGroup* PickRandomGroup(uint8_t groupKind);
GCar* PickRandomCarToSteal(bool racingOnly);
GMiscPlace* PickRandomMiscPlace(uint8_t placeType);
int32_t FindQuestOfferedBy(const GServPlace* place);
int32_t FindQuestFor(const GGameObject* object, const GBagItem* item);
bool FindQuestTarget(const GQuest* quest, bool gang, uint32_t city, GGameObject** object, GBagItem** item);
int32_t FindDebt(uint8_t lenderPlaceType, uint32_t lenderId, int32_t* count = nullptr);
int32_t FindDebtForGroup(uint32_t groupId);
bool HasOverdueLoanInCity(uint32_t city);
// A debt that still holds the gang back from retiring: an amount above 0 owed to a lender who is still in the
// world. A lender killed in a fight can neither collect nor be paid, so his debt cannot bar retirement for ever.
bool HasDebtToPay();
bool IsGangInCity(uint32_t city);
bool HasCrewInCity(uint32_t city);
void MoveToGroup(GGroup* newGroup, GGroup* oldGroup, GGameObject* object);

// The hero is the first gang person; empty before a world exists.
AnsiString GetHeroName();

// Visits, in list order, every entry that was in the list when the walk began and is still in it when its turn
// comes, with its present position. Whatever the visitor deletes meanwhile (itself through the host, or an
// earlier or later entry), no entry is skipped or visited twice; entries added during the walk are not visited.
template <class T, class Visit> void WalkList(T* const* list, const int32_t& count, Visit visit) {
    T* snapshot[MaxGroups > MaxCars ? MaxGroups : MaxCars];
    int32_t n = 0;
    const int32_t capacity = static_cast<int32_t>(sizeof(snapshot) / sizeof(snapshot[0]));
    for (int32_t i = 0; i < count && n < capacity; ++i) snapshot[n++] = list[i];
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t i = 0; i < count; ++i) {
            if (list[i] == snapshot[k]) {
                visit(snapshot[k], i);
                break;
            }
        }
    }
}
