/*
 * Holds the game world in fixed arrays of owned pointers and works out from them the prices,
 * skills, speeds, safety figures, quest targets and debts that the rest of the game asks for. An
 * object belongs to a group only through its GroupId, and GGroup::Update scans the arrays to
 * rebuild the group's Derived record, so it has to run after each change of membership or of a
 * member's state. The Add functions set an object's identity, run its setup, list it and then
 * update the group; the Delete functions look the group up first and update it last. Real items
 * enter a holder through PlaceItem or MoveItem and leave through RemoveItem, and RefreshSection
 * then recounts the sections and puts placeholders into the empty slots.
 */
#include "world/Objects.h"

#include <cmath>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Items.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/State.h"

const char FullListCaption[] = "Error";

// Each list is packed: entries 0 to count - 1 are in use and the slots behind them are null.
// Deleting an entry moves the later ones down by one, so a position kept across a deletion may
// name another object; keep the id or the pointer instead.
GGroup* Groups[MaxGroups] = {};
int32_t GroupCount = 0;
GPerson* Persons[MaxPersons] = {};
int32_t PersonCount = 0;
GPerson* Enemies[MaxEnemies] = {};
int32_t EnemyCount = 0;
GContact* Contacts[MaxContacts] = {};
int32_t ContactCount = 0;
GCar* Cars[MaxCars] = {};
int32_t CarCount = 0;
GMiscPlace* MiscPlaces[MaxMiscPlaces] = {};
int32_t MiscPlaceCount = 0;
GServPlace* ServPlaces[MaxServPlaces] = {};
int32_t ServPlaceCount = 0;
GQuest* Quests[MaxQuests] = {};
int32_t QuestCount = 0;
GDebt* Debts[MaxDebts] = {};
int32_t DebtCount = 0;

namespace {

// Lowers the ASCII letters only; a GBK lead byte and its trail byte pass untouched, whatever the trail is.
AnsiString LowerAscii(const AnsiString& text) {
    AnsiString result = text;
    for (size_t i = 0; i < result.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(result[i]);
        if (c >= 0x81 && c <= 0xFE) {
            // A GBK trail byte can lie in the range of 'A' to 'Z', so lowering it would turn the
            // character into a different one. Stepping over it here keeps the loop in phase with
            // the two-byte characters.
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            result[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

// Section numbers index ItemSections directly, so a number from an item record or a caller goes
// through this test before it is used.
bool ValidSection(int32_t section) { return section >= 0 && section < ItemSectionCount; }

// The trace slots of a person or a car give the true safety index and the range the player is shown.
int32_t SafetyIndexOf(const GTraceSlot* slots, int count, int32_t& low, int32_t& high) {
    int32_t safety = 0;
    int32_t shownLow = 0;
    int32_t extra = 0;
    for (int i = 0; i < count; ++i) {
        const GTraceSlot& s = slots[i];
        if (s.Changed) safety += s.Weight;
        // The conditions for shownLow and extra exclude each other, as extra needs a slot both
        // trackable and witnessed, so no weight enters the range twice. Example: a changed,
        // untrackable slot of 40 and an unchanged slot of 30 that is trackable, witnessed and not
        // on record give a safety of 40 and a shown range of 40 to 70.
        if ((s.Changed && !s.Trackable) || (s.Trackable && !s.Witnessed)) shownLow += s.Weight;
        if (s.Trackable && s.Witnessed && (!s.OnRecord || s.RecordIsOfChange)) extra += s.Weight;
    }
    int32_t shownHigh = shownLow + extra;
    low = std::min(shownLow, 100);
    high = std::min(shownHigh, 100);
    return std::min(safety, 100);
}

// The product of price and count is taken in 64 bits and saturated before the factor applies, so a
// large stack cannot wrap round to a negative price. The result drops to a multiple of 5, which
// makes it 0 for anything worth less than 5.
int32_t DealerPrice(const GBagItem& item, double factor) {
    int32_t base = SaturatedInt32(static_cast<int64_t>(item.Info.Price) * item.Count);
    int32_t price = TruncatedInt32(factor * base);
    return price / 5 * 5;
}

bool IsCrewMember(const GGameObject* object) {
    const GPerson* person = AsPerson(object);
    return person != nullptr && person->Template.PersonType == PersonCrew;
}

bool IsGangCar(const GGameObject* object) {
    const GCar* car = AsCar(object);
    return car != nullptr && car->GangOwned != 0;
}

// An empty wanted name matches nothing. Without that test a quest with no target or item name
// would match any object or item whose name is empty too.
bool NameMatches(const AnsiString& wanted, const AnsiString& name) { return !wanted.empty() && wanted == name; }

bool HoldsQuestItem(const GGameObject* object) { return object->FindItemByCategory(CatQuestLoot, false) != nullptr; }

bool RefuseFullList(const char* text) {
    Host().ShowMsgBox(text, FullListCaption, MB_ICONERROR);
    return false;
}

// Closes the gap at `position` of a packed list.
template <class T> void CloseGap(T** list, int32_t& count, int32_t position) {
    for (int32_t i = position; i + 1 < count; ++i) list[i] = list[i + 1];
    list[--count] = nullptr;
}

template <class T> int32_t PositionIn(T* const* list, int32_t count, const GGameObject* object) {
    for (int32_t i = 0; i < count; ++i)
        if (list[i] == object) return i;
    return -1;
}

// AboutToFree gets the item while it still exists, so it has to stay ahead of the delete.
void FreeItem(GBagItem* item) {
    AboutToFree(item);
    delete item;
}

// Deletes an object that belongs to a group, then lets the group recount.
template <class T> bool DeleteGroupedObject(T** list, int32_t& count, int32_t position) {
    if (position < 0 || position >= count) return false;
    // The group is found through the object's GroupId, so this must happen before the object is
    // deleted. Update comes last because it scans the lists: run any earlier, it would still count
    // the object that is leaving.
    GGroup* group = list[position] != nullptr ? FindGroup(list[position]->GroupId) : nullptr;
    T* gone = list[position];
    CloseGap(list, count, position);
    if (gone != nullptr) AboutToFree(gone);
    delete gone;
    if (group != nullptr) group->Update();
    return true;
}

template <class T> bool DeleteRecord(T** list, int32_t& count, int32_t position) {
    if (position < 0 || position >= count) return false;
    delete list[position];
    CloseGap(list, count, position);
    return true;
}

// Returns null when there are no candidates, so no random number is drawn for an empty list and
// callers must be ready for null.
template <class T> T* PickFrom(T** candidates, int32_t n) { return n > 0 ? candidates[Random(n)] : nullptr; }

// City 0 stands for no restriction, so every object passes, even one whose group cannot be found.
bool InCity(const GGameObject* object, uint32_t city) { return city == 0 || GetGroupCity(object->GroupId) == city; }

// The first item of the holder named as the quest asks.
GBagItem* FindQuestItem(const GGameObject* holder, const GQuest* quest) {
    for (int32_t i = 0; i < holder->ItemCount; ++i)
        if (NameMatches(quest->ItemName, holder->Items[i]->GetName())) return holder->Items[i];
    return nullptr;
}

template <class T>
bool FindHolderOfQuestItem(T* const* list, int32_t count, bool (*accept)(const T*, uint32_t), uint32_t city,
                           const GQuest* quest, GGameObject** object, GBagItem** item) {
    // The accept functions dereference the entry at once, so this relies on the list being packed
    // without null entries. The first match in list order wins, and the two outputs stay untouched
    // when there is none, which lets the caller try a second list with the same variables.
    for (int32_t i = 0; i < count; ++i) {
        if (!accept(list[i], city)) continue;
        if (GBagItem* found = FindQuestItem(list[i], quest)) {
            *object = list[i];
            *item = found;
            return true;
        }
    }
    return false;
}

bool StreetPlaceIn(const GMiscPlace* place, uint32_t city) { return InCity(place, city); }
bool StreetCarIn(const GCar* car, uint32_t city) { return !car->GangOwned && InCity(car, city); }
bool GangCarIn(const GCar* car, uint32_t city) { return car->GangOwned && InCity(car, city); }
bool CrewMemberIn(const GPerson* person, uint32_t city) { return InCity(person, city); }

} // namespace

// ---- Bag items ----

AnsiString GBagItem::GetName() const { return Name; }

// A placeholder stands for an empty slot, so its name gets a prefix meaning "empty".
AnsiString GBagItem::GetDescription() const {
    AnsiString text = Info.Placeholder ? "空空的" + Name : Name;
    return text + ".\n" + AnsiString(Info.Description);
}

int32_t GBagItem::GetSellPrice(double goodwill) const { return DealerPrice(*this, 0.51 + 0.25 * (0.01 * goodwill)); }

int32_t GBagItem::GetBuyPrice(double goodwill) const { return DealerPrice(*this, 1.01 - 0.25 * (0.01 * goodwill)); }

// ---- Game objects ----

GGameObject::~GGameObject() {
    // The holder owns its items, placeholders included. An item that has moved to another holder
    // is no longer in this list, so it is not freed twice.
    for (int32_t i = 0; i < ItemCount; ++i) FreeItem(Items[i]);
}

// An object with a Link shows the name of the object it points to and not its own; GetTitle
// follows the link in the same way, and FindQuestFor does so before it compares names.
AnsiString GGameObject::GetName() const { return Link != nullptr ? Link->GetName() : Name; }

AnsiString GGameObject::GetTitle() const {
    if (Link != nullptr) return Link->GetTitle();
    AnsiString n = GetName();
    if (const GMiscPlace* place = AsMiscPlace(this)) return place->PlaceType == MiscGang ? n + "，黑帮老大" : n;
    if (const GServPlace* place = AsServPlace(this)) {
        switch (place->PlaceType) {
        case ServDoctor:
        case ServStylist:
        case ServRepairShop:
        case ServForger:
        case ServOfficial: return LowerAscii(n);
        case ServDealer: return n + "，黑店老板";
        case ServBoss: return n + "，黑手党头目";
        case ServLender: return n + "，高利贷商人";
        case ServInformer: return n + "，一名线人";
        default: return n;
        }
    }
    if (const GPerson* person = AsPerson(this)) {
        // Profession 0 means none, so only the name is shown; otherwise the title adds the level
        // word for the skill with the same number as the profession.
        if (person->Profession == 0) return n;
        return n + ", " + LowerAscii(GetSkillLevelName(person->GetSkill(person->Profession))) + " " +
               LowerAscii(GetProfessionName(person->Profession));
    }
    return n;
}

AnsiString GGameObject::GetDescription() const { return Description; }

// Kind and, where they apply, the car model or the place type must be set before this runs,
// because they decide which sections exist. All sections are reset first, and one that is not set
// up keeps capacity 0, so items that prefer it end up in the bag. The reset also clears the Used
// counts and the bag is not recounted here, so call it before the object is given items.
void GGameObject::SetupItemSections() {
    for (GItemSection& section : ItemSections) section = GItemSection{};
    auto grid = [this](int32_t s, int columns, const int32_t* xs, const int32_t* ys, int rows) {
        GItemSection& section = ItemSections[s];
        section.Capacity = columns * rows;
        // Cells are numbered row by row: in the bag of three columns cell 4 is row 1, column 1, at
        // 39, 39.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) section.Cells[r * columns + c] = GCell{xs[c], ys[r]};
    };
    auto slots = [this](int32_t s, std::initializer_list<GCell> cells) {
        GItemSection& section = ItemSections[s];
        int i = 0;
        for (const GCell& cell : cells) section.Cells[i++] = cell;
        section.Capacity = i;
        section.Placeholder = GetSectionPlaceholderItem(s);
    };
    static const int32_t BagX[] = {5, 39, 73};
    static const int32_t BagY[] = {5, 39, 73};
    static const int32_t StoreX[] = {15, 49, 83, 117, 151};
    const GCar* car = AsCar(this);
    const GMiscPlace* place = AsMiscPlace(this);
    if (Kind == KindPerson) {
        grid(SectionBag, 3, BagX, BagY, 3);
        slots(SectionHands, {{127, 5}, {161, 5}});
        slots(SectionBody, {{144, 39}});
        slots(SectionPocket, {{127, 73}, {161, 73}});
    } else if (car != nullptr) {
        grid(SectionBag, 3, BagX, BagY, 3);
        slots(SectionJammer, {{127, 5}});
        slots(SectionTracker, {{161, 5}});
        // A motorbike gets no navigator and no nitrous section, so PlaceItem and MoveItem put such
        // items into its bag.
        if (!IsMotorbikeModel(car->Model)) {
            slots(SectionNavigator, {{127, 73}});
            slots(SectionNitrous, {{161, 73}});
        }
    } else if (place != nullptr && place->PlaceType == MiscAtm) {
        grid(SectionBag, 3, BagX, BagY, 3);
        slots(SectionSpyCamera, {{161, 5}});
    } else {
        grid(SectionBag, 5, StoreX, BagY, 3);
    }
    // Sections with a placeholder item start out full of placeholders; the bag has none and stays
    // empty.
    for (int32_t s = 0; s < ItemSectionCount; ++s)
        if (ItemSections[s].Placeholder != 0) RefreshSection(s);
}

void GGameObject::RefreshSection(int32_t section) {
    if (!ValidSection(section)) return;
    GItemSection& record = ItemSections[section];
    // Used counts real items only, so a section full of placeholders still has room. The count is
    // rebuilt from the list each time, which means an item's Section must be right before this is
    // called.
    record.Used = 0;
    // The section's placeholders leave the list and come back after its items, one in each empty slot; their
    // records serve again rather than being freed and made anew at every item added.
    GBagItem* spare[MaxSectionCells];
    int32_t spares = 0;
    for (int32_t i = 0; i < ItemCount;) {
        GBagItem* item = Items[i];
        if (item->Section == section) {
            if (item->Info.Placeholder) {
                if (spares < MaxSectionCells)
                    spare[spares++] = item;
                else
                    FreeItem(item);
                // The next item slides into position i, so the index must not advance after the
                // gap is closed.
                CloseGap(Items, ItemCount, i);
                continue;
            }
            ++record.Used;
        }
        ++i;
    }
    if (record.Placeholder != 0) {
        for (int32_t k = record.Used; k < record.Capacity; ++k) {
            GBagItem* reuse = spares > 0 ? spare[spares - 1] : nullptr;
            // PlaceItem hands back the reused record only if it was placed; when the item list is
            // full it returns null and the record stays in spare, to be freed below. Example: a
            // knife added to two empty hands lifts both placeholders out, Used becomes 1, one
            // placeholder returns and the other is freed.
            if (PlaceItem(record.Placeholder, 1, reuse) == reuse && reuse != nullptr) --spares;
        }
    }
    while (spares > 0) FreeItem(spare[--spares]);
}

GBagItem* GGameObject::AddItem(uint32_t itemId, int32_t count) { return PlaceItem(itemId, count, nullptr); }

// Returns null when the list or the bag is full, or for a police scanner outside the advanced
// mode. In that case nothing has been allocated, and a record passed as `reuse` still belongs to
// the caller. On success the holder owns the item, which may have landed in the bag instead of its
// preferred section.
GBagItem* GGameObject::PlaceItem(uint32_t itemId, int32_t count, GBagItem* reuse) {
    if (ItemCount >= MaxItems) return nullptr;
    const GItemInfo& info = ItemInfo(itemId);
    if (info.Category == CatPoliceScanner && !AdvancedMode) return nullptr;
    int32_t section = ValidSection(info.PreferredSection) ? info.PreferredSection : 0;
    const GPerson* person = AsPerson(this);
    // Stats[1] is the least skill needed to use the item. A person below it still receives the
    // item, but in the bag, where it has no effect on GetEffectiveSkill. Places and cars have no
    // skills and skip the test.
    if (section != 0 && !info.Placeholder && person != nullptr && info.Stats[1] >= 1 &&
        person->GetSkill(info.Skill) < info.Stats[1])
        section = 0;
    if (ItemSections[section].Used >= ItemSections[section].Capacity) {
        if (section == 0) return nullptr;
        section = 0;
        if (ItemSections[SectionBag].Used >= ItemSections[SectionBag].Capacity) return nullptr;
    }
    GBagItem* item = reuse != nullptr ? reuse : new GBagItem;
    item->Info = info;
    item->ItemId = itemId;
    item->Section = static_cast<uint8_t>(section);
    item->Count = count;
    item->Name = info.Name;
    Items[ItemCount++] = item;
    // RefreshSection itself calls this function to place placeholders, so refreshing for them as
    // well would recurse without end.
    if (!info.Placeholder) RefreshSection(section);
    return item;
}

bool GGameObject::RemoveItem(int32_t position) {
    if (position < 0 || position >= ItemCount) return false;
    GBagItem* item = Items[position];
    // What the refresh needs is read before the item is freed. Removing a real item brings a
    // placeholder back into its slot; removing a placeholder triggers no refresh, so the slot
    // stays bare until the section is next refreshed.
    bool real = !item->Info.Placeholder;
    int32_t section = item->Section;
    CloseGap(Items, ItemCount, position);
    FreeItem(item);
    if (real) RefreshSection(section);
    return true;
}

bool RemoveOwnedItem(GGameObject* owner, GBagItem* item, int32_t index) {
    if (owner == nullptr || item == nullptr) return false;
    // An index of -1 asks for a search by pointer. If the owner does not hold the item the search
    // gives -1 again, which RemoveItem refuses. Any other index is used as it stands, without
    // comparing it with the item.
    if (index == -1) index = owner->IndexOfItem(item);
    return owner->RemoveItem(index);
}

int32_t GGameObject::IndexOfItem(const GBagItem* item) const {
    if (item == nullptr) return -1;
    for (int32_t i = 0; i < ItemCount; ++i)
        if (Items[i] == item) return i;
    return -1;
}

// Returns the first match in list order. With preferredSectionOnly set, an item lying in the bag
// does not count unless the bag is its preferred section; this is how the rules ask whether
// something is equipped. The position is written only on a match.
GBagItem* GGameObject::FindItemByCategory(uint8_t category, bool preferredSectionOnly, int32_t* position) const {
    for (int32_t i = 0; i < ItemCount; ++i) {
        GBagItem* item = Items[i];
        if (item->Info.Category != category) continue;
        if (preferredSectionOnly && item->Section != item->Info.PreferredSection) continue;
        if (position != nullptr) *position = i;
        return item;
    }
    return nullptr;
}

// All checks come before the first change, so a refused move leaves both holders as they were and
// puts the reason in `message`. A section that cannot take the item does not always refuse it: an
// item arriving from elsewhere falls back to the bag, whereas one the player tries to equip from
// the holder's own bag is refused, since going back to the bag would achieve nothing.
bool GGameObject::MoveItem(int32_t section, GGameObject* source, int32_t position, AnsiString& message) {
    if (source == nullptr || position < 0 || position >= source->ItemCount) {
        message = "无法移除该物品。";
        return false;
    }
    if (ItemCount >= MaxItems) {
        message = "无法放入更多物品。";
        return false;
    }
    GBagItem* item = source->Items[position];
    const GItemInfo& info = item->Info;
    int32_t from = item->Section;
    bool ownBag = from == 0 && source == this;
    int32_t s = ValidSection(section) ? section : 0;
    if (s != 0 && !info.Placeholder) {
        const GPerson* person = AsPerson(this);
        // This is the same skill rule as in PlaceItem, so an item cannot be equipped by moving it
        // where adding it would have put it in the bag.
        if (person != nullptr && info.Stats[1] >= 1 && person->GetSkill(info.Skill) < info.Stats[1]) {
            if (ownBag) {
                message = person->GetName() + "只具备了" + IntToStr(person->GetSkill(info.Skill)) + "点" +
                          GetSkillName(info.Skill) + "技能。" + item->GetName() + "此工具需要相关技能达到" +
                          IntToStr(info.Stats[1]) + "点才能使用。";
                return false;
            }
            s = 0;
        }
        // Only one item of a category may be equipped at a time, even if the section has a free
        // slot.
        if (const GBagItem* held = FindItemByCategory(info.Category, true)) {
            if (ownBag) {
                message = "无法同时装备" + item->GetName() + " 及 " + held->GetName() + "，两者同属一类，多备无用。";
                return false;
            }
            s = 0;
        }
    }
    if (ItemSections[s].Used >= ItemSections[s].Capacity) {
        s = 0;
        if (ItemSections[SectionBag].Used >= ItemSections[SectionBag].Capacity) {
            message = "暂时无法存放" + item->GetName() + "，" + GetName() + "的背囊已满。";
            return false;
        }
    }
    if (s != 0) {
        // These rules concern equipped devices only; in the bag a jammer, tracker or navigator can
        // lie beside the others. A jammer or tracker can be equipped only while the action screen
        // is open.
        if (!ActionScreenOpen && (info.Category == CatGpsJammer || info.Category == CatGpsTracker)) {
            message = "已不再需要装备" + item->GetName() + "了。";
            return false;
        }
        if (info.Category == CatGpsJammer && (FindItemByCategory(CatGpsTracker, true) != nullptr ||
                                              FindItemByCategory(CatGpsNavigator, true) != nullptr)) {
            message = "这台" + item->GetName() + "暂时无法安装。";
            return false;
        }
        // The mirror of the jammer test above: whichever device is equipped first keeps the other
        // one out.
        if ((info.Category == CatGpsTracker || info.Category == CatGpsNavigator) &&
            FindItemByCategory(CatGpsJammer, true) != nullptr) {
            message = "这台" + item->GetName() + "会同GPS干扰器发生冲突，暂时无法安装。";
            return false;
        }
    }
    CloseGap(source->Items, source->ItemCount, position);
    // The new section must be set before the refreshes, because RefreshSection counts by it. Both
    // ends need one: the target loses a placeholder and the old section gets one back. Example: a
    // pistol going from the hands to the bag raises the bag's count by one and leaves an empty
    // hand behind.
    item->Section = static_cast<uint8_t>(s);
    Items[ItemCount++] = item;
    RefreshSection(s);
    source->RefreshSection(from);
    return true;
}

// Placeholders can never be taken. Crew members give up their items at any time, a gang car only
// while the action screen is closed, and all other holders never.
bool GGameObject::CanReleaseItem(const GBagItem* item) const {
    if (item == nullptr || item->Info.Placeholder) return false;
    if (IsCrewMember(this)) return true;
    return IsGangCar(this) && !ActionScreenOpen;
}

bool GGameObject::CanTakeItem(int32_t section, GGameObject* source, const GBagItem* item) const {
    if (source == nullptr || item == nullptr || !ValidSection(section)) return false;
    if (!source->CanReleaseItem(item)) return false;
    // Moves within one holder are checked more strictly: the target section needs a free slot,
    // must differ from the present one and must be the bag or the item's preferred section.
    // Between two holders these points are left to MoveItem, which can fall back to the bag and
    // explains a refusal.
    if (source == this) {
        const GItemSection& record = ItemSections[section];
        if (record.Used >= record.Capacity) return false;
        if (item->Section == section) return false;
        if (section != 0 && section != item->Info.PreferredSection) return false;
    }
    if (IsCrewMember(this)) return true;
    return IsGangCar(this) && !ActionScreenOpen;
}

// ---- Places ----

long double GMiscPlace::GetAttackChance() const { return GangThreat * 0.001L; }

// AddItem returns null once the bag is full and the result is ignored, so surplus loot is simply
// dropped. The sections must have been set up beforehand; with a bag capacity of 0 nothing would
// be added at all.
void GMiscPlace::FillLoot() {
    auto give = [this](uint32_t itemId, int32_t count) { AddItem(itemId, count); };
    if (PlaceType == MiscHouse) {
        double p = Wealth * 0.01;
        // Amounts are cut to whole hundreds: the draw of 200 to 2199 gives 200 to 2100. For cash
        // and wallets the item count is the money, while other loot gets a count of 1.
        if (Chance(p)) give(ItemWadOfDollars, (Random(2000) + 200) / 100 * 100);
        if (Chance(p)) give(ItemBundleOfDollars, (Random(5000) + 500) / 100 * 100);
        if (Chance(p)) {
            uint32_t id = RandomIntOf7(ItemLadiesBillfold1, ItemLadiesBillfold2, ItemMensBillfold1, ItemMensBillfold4,
                                       ItemMensBillfold3, ItemLadiesBillfold3, ItemMensBillfold2);
            give(id, (Random(2000) + 200) / 100 * 100);
        }
        if (Chance(p)) {
            uint32_t id =
                RandomIntOf6(ItemShoppingBag, ItemSuitcase, ItemPurse, ItemBag, ItemLeatherBackpack, ItemWallet);
            give(id, (Random(500) + 100) / 50 * 50);
        }
        if (Chance(p)) give(RandomIntOf2(ItemJewels1, ItemJewels2), 1);
        if (Chance(0.2))
            give(RandomIntOf7(ItemFireAxe, ItemPointedHammer, ItemWireCutter, ItemPistolGlock, ItemPistolMagnum,
                              ItemPistolWalther, ItemPistolBeretta),
                 1);
        if (Chance(0.33)) give(RandomIntOf2(ItemBarPhone, ItemFlipPhone), 1);
        if (Chance(0.33)) give(RandomIntOf2(ItemCamcorder, ItemLaptop), 1);
        if (Chance(0.33)) give(RandomIntOf3(ItemLighter, ItemCushion, ItemDog), 1);
        if (Chance(0.66)) give(ItemTelevision, 1);
        if (Chance(0.66)) give(ItemVideoRecorder, 1);
    } else if (PlaceType == MiscBank || PlaceType == MiscShop) {
        for (int i = 0; i < 6; ++i)
            if (Chance(0.5)) give(ItemPileOfDollars, (Random(10000) + 1000) / 100 * 100);
        if (PlaceType == MiscBank) {
            // Together with the six cash draws a bank can score up to 24 times, but a place's bag
            // from SetupItemSections has 15 cells. The cash comes first, so it is the gold that
            // may find no room.
            for (int i = 0; i < 18; ++i)
                if (Chance(0.5)) give(ItemGoldBars, 1);
        } else if (Chance(0.2)) {
            give(RandomIntOf4(ItemPistolBeretta, ItemPistolWalther, ItemPistolMagnum, ItemPistolGlock), 1);
        }
    }
}

// ---- Persons ----

void GPerson::SetHealth(int32_t value) {
    // Health is kept within 0 to 100 here. The group is updated because its number of able
    // members, its leader and its driver are derived from the state of its members; writing Health
    // directly would leave those figures stale.
    Health = std::clamp(value, 0, 100);
    if (GGroup* group = FindGroup(GroupId)) group->Update();
}

// These range tests depend on the order of the PersonType values, so a new type placed between the
// two ends of a range joins that category.
bool GPerson::IsCivilian() const { return Template.PersonType >= PersonPasserBy && Template.PersonType <= PersonClerk; }
bool GPerson::IsLawman() const {
    return Template.PersonType >= PersonGuard && Template.PersonType <= PersonSeniorPolice;
}
bool GPerson::IsGangster() const {
    return Template.PersonType == PersonGangster || Template.PersonType == PersonGangBoss;
}
bool GPerson::IsRacer() const { return Template.PersonType == PersonRacer; }

AnsiString GPerson::GetWord(int32_t form) const {
    bool hero = Hero != 0;
    switch (form) {
    case WordSubject:
    case WordObject:
        if (hero) return "你";
        // Gangsters and crew members go by their names; anyone else is spoken of as "that"
        // followed by the lowered name.
        if (IsGangster() || Template.PersonType == PersonCrew) return GetName();
        return "那个" + LowerAscii(GetName());
    case WordPronounSubject:
    case WordPronounObject:
    case WordPossessiveSubject:
    case WordPossessive:
        if (hero) return "你";
        return Template.Male ? "他" : "她";
    // The wording is drawn at random on each call, so two calls for the same person may differ.
    case WordAlready: return RandomOf2("已", "已经");
    case WordProgress: return hero ? "开始" : "正";
    default: return AnsiString();
    }
}

// Skills are numbered from 1 and stored from 0. Number 0 or any number out of range reads as 0,
// which lets callers pass a Profession or an item's Skill without testing it.
int32_t GPerson::GetSkill(int32_t skill) const { return skill >= 1 && skill <= SkillCount ? Skills[skill - 1] : 0; }

void GPerson::ChangeSkill(int32_t skill, int32_t delta) {
    if (skill < 1 || skill > SkillCount) return;
    // The sum is formed in 64 bits so that a large delta is clamped to 0 or 100 and does not
    // overflow.
    Skills[skill - 1] = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Skills[skill - 1]) + delta, 0, 100));
}

// Shares `base` points out among the skills in proportion to random draws, with 200 added to the
// draw of the person's own profession; Profession must therefore be set first. Example: with base
// 60 and a sum of 1000, a draw of 360 gives 21 and a draw of 160 gives 9. Rounding down means the
// total may fall a little short of base.
void GPerson::RollSkills(int32_t base) {
    int64_t draws[SkillCount];
    int64_t sum = 0;
    for (int i = 0; i < SkillCount; ++i) {
        draws[i] = Random(200) + int64_t(base) + (i + 1 == Profession ? 200 : 0);
        sum += draws[i];
    }
    for (int i = 0; i < SkillCount; ++i)
        Skills[i] = sum > 0 ? static_cast<int32_t>(std::clamp<int64_t>(draws[i] * base / sum, 0, 100)) : 0;
}

bool GPerson::CanHaveSkill(int32_t skill) const {
    // Lock picking and electronics are reserved for crew members.
    return !((skill == SkillLockPicking || skill == SkillElectronics) && Template.PersonType != PersonCrew);
}

int32_t GPerson::GetEffectiveSkill(int32_t skill) const {
    int64_t value = GetSkill(skill);
    // The profession bonus and the Stats[0] bonus of each equipped item for this skill are added
    // to the trained value. Items outside their preferred section give nothing, and the cap
    // applies once, to the final sum.
    if (skill >= 1 && skill <= SkillCount && skill == Profession) value += ProfessionSkillBonus;
    for (int32_t i = 0; i < ItemCount; ++i) {
        const GBagItem* item = Items[i];
        if (item->Info.Skill == skill && item->Info.Stats[0] > 0 && item->Section == item->Info.PreferredSection)
            value += item->Info.Stats[0];
    }
    return static_cast<int32_t>(std::min<int64_t>(value, MaxEffectiveSkill));
}

// Gives the item only if the person has the skill for it, holds nothing of the same category in
// any section and has a free slot in the preferred section. Unlike AddItem it never falls back to
// the bag. The person's skills and sections must be ready before it is called.
void GPerson::GiveItemIfUsable(uint32_t itemId) {
    const GItemInfo& info = ItemInfo(itemId);
    if (info.Stats[1] > 0 && GetSkill(info.Skill) < info.Stats[1]) return;
    if (FindItemByCategory(info.Category, false) != nullptr) return;
    if (!ValidSection(info.PreferredSection)) return;
    const GItemSection& section = ItemSections[info.PreferredSection];
    if (section.Used < section.Capacity) AddItem(itemId, 1);
}

// The order of the calls is a ranking: when two offered items share a category, GiveItemIfUsable
// keeps the first the person can use and refuses the later one. Moving a line can therefore change
// what people carry. Where a random choice picks an item the person cannot use, no second draw
// replaces it.
void GPerson::GiveStartingItems() {
    int type = Template.PersonType;
    switch (Profession) {
    case ProfessionGunman:
        if (type == PersonSeniorPolice || type == PersonGangBoss) {
            GiveItemIfUsable(RandomIntOf2(ItemSniperRifleAR50, ItemSniperRiflePSG1));
            GiveItemIfUsable(RandomIntOf2(ItemMachinePistol, ItemCarbine));
        }
        if (type == PersonGangster || type == PersonGangBoss || type == PersonCrew) {
            GiveItemIfUsable(RandomIntOf2(ItemPistolMagnum, ItemPistolGlock));
            GiveItemIfUsable(ItemPistolWalther);
            GiveItemIfUsable(
                RandomIntOf5(ItemCombatDagger, ItemShortKnife, ItemSteelBaton, ItemNunchaku, ItemKnuckleDuster));
        }
        if (type >= PersonGuard && type <= PersonSeniorPolice) {
            GiveItemIfUsable(RandomIntOf2(ItemShotgunRemington, ItemShotgunMossberg));
            GiveItemIfUsable(ItemPistolBeretta);
            GiveItemIfUsable(RandomIntOf3(ItemStunBaton, ItemStunGun, ItemTaser));
        }
        break;
    case ProfessionThief:
        if (type == PersonCrew) GiveItemIfUsable(RandomIntOf2(ItemAdvancedNightVision, ItemNightVision));
        break;
    case ProfessionLocksmith:
    case ProfessionElectrician:
        if (type == PersonCrew) {
            for (uint32_t id :
                 {ItemElectricianKitDeluxe, ItemElectricianKitBasic, ItemStrippingWireCutter, ItemWireCutter})
                GiveItemIfUsable(id);
            GiveItemIfUsable(RandomIntOf2(ItemFireAxe, ItemPointedHammer));
        }
        break;
    default: break;
    }
    // Armour depends on the type alone, so it is offered whatever the profession is.
    if (type == PersonSeniorPolice || type == PersonGangBoss) GiveItemIfUsable(RandomIntOf2(ItemVest, ItemHeavyVest));
}

int32_t GPerson::GetSafetyIndex(int32_t& low, int32_t& high) const {
    return SafetyIndexOf(FeatureSlots, FeatureSlotCount, low, high);
}

// ---- Cars ----

int32_t GCar::GetSafetyIndex(int32_t& low, int32_t& high) const {
    return SafetyIndexOf(EvidenceSlots, EvidenceSlotCount, low, high);
}

int32_t GCar::GetTuning() const {
    int64_t points = 0;
    // Only installed parts count, and the total is capped at 100 so that it can serve as a
    // percentage in GetSpeedRating and GetPrice.
    for (const GTuningSlot& slot : TuningSlots)
        if (slot.Installed) points += slot.Points;
    return static_cast<int32_t>(std::min<int64_t>(points, 100));
}

int32_t GCar::GetSpeedRating(int32_t* speedPart, int32_t* conditionPart, int32_t* tuningPart) const {
    // Speed contributes 10 plus 30 percent of its value, condition and tuning 30 percent each, so
    // values of 100 throughout give 100. Each part is cut to a whole number before adding, so the
    // parts shown to the player add up to the total. Example: speed 80, condition 90 and tuning 50
    // give 34 + 27 + 15 = 76.
    int32_t speed = static_cast<int32_t>(std::trunc(10 + Model.Speed * 30 * 0.01));
    int32_t condition = static_cast<int32_t>(std::trunc(Condition * 30 * 0.01));
    int32_t tuning = static_cast<int32_t>(std::trunc(GetTuning() * 30 * 0.01));
    if (speedPart != nullptr) *speedPart = speed;
    if (conditionPart != nullptr) *conditionPart = condition;
    if (tuningPart != nullptr) *tuningPart = tuning;
    return speed + condition + tuning;
}

int32_t GCar::GetPrice(double goodwill) const {
    int32_t low = 0;
    int32_t high = 0;
    // The extended precision keeps round figures round: 0.9 of a prime cost of 10000 stays 9000.
    long double g = goodwill;
    long double condition = Condition;
    long double safety = GetSafetyIndex(low, high);
    long double tuning = GetTuning();
    // A tenth of the prime cost is certain, and goodwill, condition, safety and tuning add up to a
    // fifth each. Example: a prime cost of 20050 with goodwill 50, condition 80, safety 40 and no
    // tuning gives 0.1 + 0.1 + 0.16 + 0.08 = 0.44, so 8822, cut to 8800.
    long double factor =
        0.1 + 0.2 * (0.01 * g) + 0.2 * (0.01 * condition) + 0.2 * (0.01 * safety) + 0.2 * (0.01 * tuning);
    return TruncatedInt32(Model.PrimeCost * factor) / 100 * 100;
}

void GCar::ClearActionFlags() {
    ActionFlags[0] = 0;
    ActionFlags[1] = 0;
}

int32_t GetMoveSpeed(const GCar* car, const GPerson* driver, int32_t* carPart, int32_t* driverPart) {
    // Without both a car and a driver the speed is a flat 8. Otherwise the car gives 16 percent of
    // its rating and the driver 8 percent of the effective driving skill: a rating of 76 and a
    // skill of 60 give 12 + 4 = 16.
    int32_t carSpeed = 8;
    int32_t driverSpeed = 0;
    if (car != nullptr && driver != nullptr) {
        carSpeed = static_cast<int32_t>(std::trunc(car->GetSpeedRating() * 16 * 0.01));
        driverSpeed = static_cast<int32_t>(std::trunc(driver->GetEffectiveSkill(SkillDriving) * 8 * 0.01));
    }
    if (carPart != nullptr) *carPart = carSpeed;
    if (driverPart != nullptr) *driverPart = driverSpeed;
    return carSpeed + driverSpeed;
}

// ---- Groups ----

void GGroup::AssignId() {
    // Finds the lowest id from 1 upwards that no listed group uses, starting the scan again after
    // each clash because the list is not sorted by id. With ids 1, 2 and 4 in use the result is 3.
    // The id of a deleted group is thus handed out again, and objects that still carry it become
    // members of the new group.
    uint32_t candidate = 1;
    for (bool clash = true; clash;) {
        clash = false;
        for (int32_t i = 0; i < GroupCount; ++i) {
            if (Groups[i] != nullptr && Groups[i]->Id == candidate) {
                ++candidate;
                clash = true;
                break;
            }
        }
    }
    Id = candidate;
}

// Rebuilds Derived from nothing, so a value written there by other code lasts only until the next
// call. For the crew, Where is decided by the first match in the order service place, other place,
// car, on foot; the order of the loops below is that priority.
void GGroup::Update() {
    GGroupDerived& d = Derived;
    d = GGroupDerived{};
    d.MaxCars = 6;
    d.PersonPlaces = 6;
    static const GCell StashCells[] = {{3, 3}, {37, 3}};
    static const GCell WardCells[] = {{3, 3}, {37, 3}, {3, 37}, {37, 37}, {71, 37}};
    static const GCell SchoolCells[] = {{3, 3}, {3, 37}, {37, 37}, {71, 37}};
    static const GCell StandardCells[] = {{3, 3}, {37, 3}, {71, 3}, {3, 37}, {37, 37}, {71, 37}};
    auto layout = [&d](int32_t capacity, const GCell* cells, int n) {
        d.Capacity = capacity;
        for (int i = 0; i < n; ++i) d.Cells[i] = cells[i];
    };
    switch (Kind) {
    case GroupCarStash: layout(2, StashCells, 2); break;
    case GroupHospital:
    case GroupMechanic: layout(5, WardCells, 5); break;
    case GroupSchool: layout(4, SchoolCells, 4); break;
    // A group with a PriceBase has as many places as its Level; all six cells are laid out in any
    // case, and Capacity tells how many may be used.
    default: layout(PriceBase > 0 ? Level : 6, StandardCells, 6); break;
    }
    bool crew = Kind == GroupCrew;
    for (int32_t i = 0; i < ServPlaceCount; ++i) {
        if (ServPlaces[i] == nullptr || ServPlaces[i]->GroupId != Id) continue;
        ++d.Objects;
        if (crew && d.Where == CrewEmpty) d.Where = CrewAtServPlace;
    }
    for (int32_t i = 0; i < MiscPlaceCount; ++i) {
        if (MiscPlaces[i] == nullptr || MiscPlaces[i]->GroupId != Id) continue;
        ++d.Objects;
        if (crew && d.Where == CrewEmpty) d.Where = CrewAtMiscPlace;
    }
    for (int32_t i = 0; i < CarCount; ++i) {
        const GCar* car = Cars[i];
        if (car == nullptr || car->GroupId != Id) continue;
        ++d.Cars;
        ++d.Objects;
        // Only the first car found counts as the one the crew rides in, and none does when the
        // crew is at a place, where CarId stays 0.
        if (crew && d.Where == CrewEmpty) {
            d.Where = CrewInCar;
            d.TwoWheeler = IsMotorbikeModel(car->Model) ? 1 : 0;
            d.CarId = car->ObjectId;
            d.MaxCars = 1;
            int32_t seats = static_cast<int32_t>(std::min<uint32_t>(car->Model.Seats, 1000));
            d.PersonPlaces = seats;
            // The extra place is for the car itself, which Objects counts along with the people. A
            // car with 4 seats gives a capacity of 5, and the fourth and fifth cells then move to
            // x 19 and 53, centred under the three of the top row.
            d.Capacity = seats + 1;
            if (seats + 1 < 6) {
                d.Cells[3] = GCell{19, 37};
                d.Cells[4] = GCell{53, 37};
            }
        }
    }
    // A group draws its people from one list only, chosen by EnemyGroup, so a person listed in the
    // other one is not counted even with the same GroupId.
    GPerson* const* list = EnemyGroup ? Enemies : Persons;
    int32_t count = EnemyGroup ? EnemyCount : PersonCount;
    int32_t bestLeadership = 0;
    int32_t bestDriving = 0;
    for (int32_t i = 0; i < count; ++i) {
        const GPerson* person = list[i];
        if (person == nullptr || person->GroupId != Id) continue;
        if (EnemyGroup) {
            if (person->IsLawman()) ++d.Lawmen;
            if (person->IsGangster()) ++d.Gangsters;
            if (person->IsCivilian()) ++d.Civilians;
            if (person->IsRacer()) ++d.Racers;
        }
        ++d.Members;
        ++d.Objects;
        if (!person->IsUnconscious() && !person->IsDead()) {
            ++d.Able;
            if (crew) {
                // The chosen leader wins wherever he stands in the list: he replaces an earlier
                // candidate, and the next test keeps later ones from replacing him. If he is
                // unconscious or dead, the best able member leads. On a tie the later one wins, so
                // leaderships of 5, 8 and 8 make the third member leader. The driver is found in
                // the same way by effective driving skill.
                if (ChosenLeaderId != 0 && person->ObjectId == ChosenLeaderId) {
                    d.LeaderId = person->ObjectId;
                } else if (!(ChosenLeaderId != 0 && ChosenLeaderId == d.LeaderId) &&
                           person->Leadership >= bestLeadership) {
                    d.LeaderId = person->ObjectId;
                    bestLeadership = person->Leadership;
                }
                int32_t driving = person->GetEffectiveSkill(SkillDriving);
                if (ChosenDriverId != 0 && person->ObjectId == ChosenDriverId) {
                    d.DriverId = person->ObjectId;
                } else if (!(ChosenDriverId != 0 && ChosenDriverId == d.DriverId) && driving >= bestDriving) {
                    d.DriverId = person->ObjectId;
                    bestDriving = driving;
                }
            }
        }
        if (crew && d.Where == CrewEmpty) d.Where = CrewOnFoot;
    }
    // A crew with one able member or none has no leader, and GetLeaderBonus then gives 0.
    if (crew && d.Able <= 1) d.LeaderId = 0;
    switch (Kind) {
    case GroupCrew:
    case GroupCarStash:
    case GroupGarage:
    case GroupHideout:
    case GroupHospital:
    case GroupSchool:
    case GroupMechanic: d.PlayerSide = 1; break;
    default: break;
    }
    // These limits must come after the loops and the defaults above, since they override them:
    // such groups keep cars but no people, and the next line sets the opposite.
    if (Kind == GroupGarage || Kind == GroupMechanic || Kind == GroupCarStash) d.PersonPlaces = 0;
    if (Kind == GroupHideout || Kind == GroupHospital || Kind == GroupSchool) d.MaxCars = 0;
}

AnsiString GGroup::GetTitle() const {
    switch (Kind) {
    case GroupGarage: return "车库保管员";
    case GroupHideout: return "出租屋房东";
    case GroupSchool: return "教员 - 教授" + Name;
    default: return Name;
    }
}

GCar* GGroup::GetCar() const {
    // CarId comes from the last Update, so the car is looked up again by id and group; one deleted
    // or moved since then gives null and not a stale pointer.
    if (Derived.CarId == 0) return nullptr;
    for (int32_t i = 0; i < CarCount; ++i)
        if (Cars[i] != nullptr && Cars[i]->GroupId == Id && Cars[i]->ObjectId == Derived.CarId) return Cars[i];
    return nullptr;
}

GPerson* GGroup::FindMember(uint32_t objectId) const {
    // An id of 0 means that there is no such member, as in LeaderId when nobody leads.
    if (objectId == 0) return nullptr;
    GPerson* const* list = EnemyGroup ? Enemies : Persons;
    int32_t count = EnemyGroup ? EnemyCount : PersonCount;
    for (int32_t i = 0; i < count; ++i)
        if (list[i] != nullptr && list[i]->GroupId == Id && list[i]->ObjectId == objectId) return list[i];
    return nullptr;
}

GBagItem* GGroup::FindItemCarrier(uint8_t category, bool preferredSectionOnly, int32_t* itemIndex,
                                  GPerson** member) const {
    GPerson* const* list = EnemyGroup ? Enemies : Persons;
    int32_t count = EnemyGroup ? EnemyCount : PersonCount;
    for (int32_t i = 0; i < count; ++i) {
        GPerson* person = list[i];
        // Unconscious and dead members are passed over, so what they carry is not available to the
        // group. The outputs are written only when an item is found.
        if (person == nullptr || person->GroupId != Id || person->IsUnconscious() || person->IsDead()) continue;
        if (GBagItem* item = person->FindItemByCategory(category, preferredSectionOnly, itemIndex)) {
            if (member != nullptr) *member = person;
            return item;
        }
    }
    return nullptr;
}

int32_t GGroup::GetMeanSafetyIndex(int32_t& low, int32_t& high) const {
    int64_t sum = 0, lowSum = 0, highSum = 0;
    int32_t n = 0;
    auto add = [&](int32_t safety, int32_t l, int32_t h) {
        sum += safety;
        lowSum += l;
        highSum += h;
        ++n;
    };
    // Averages people and the gang's own cars with equal weight; street cars in the same group and
    // people from the Enemies list do not count. A group with none of them yields 0 for all three
    // figures.
    for (int32_t i = 0; i < PersonCount; ++i) {
        if (Persons[i] == nullptr || Persons[i]->GroupId != Id) continue;
        int32_t l, h;
        int32_t safety = Persons[i]->GetSafetyIndex(l, h);
        add(safety, l, h);
    }
    for (int32_t i = 0; i < CarCount; ++i) {
        if (Cars[i] == nullptr || Cars[i]->GroupId != Id || !Cars[i]->GangOwned) continue;
        int32_t l, h;
        int32_t safety = Cars[i]->GetSafetyIndex(l, h);
        add(safety, l, h);
    }
    if (n == 0) {
        low = high = 0;
        return 0;
    }
    low = static_cast<int32_t>(lowSum / n);
    high = static_cast<int32_t>(highSum / n);
    return static_cast<int32_t>(sum / n);
}

double GGroup::GetExposureChance(double* lowest, double* highest) const {
    int32_t lo = 0, hi = 0;
    int32_t mean = GetMeanSafetyIndex(lo, hi);
    // The ends swap over here, because high safety means a low chance: the top of the shown safety
    // range gives the lowest exposure. Each missing point adds half a percent, so a mean of 60
    // gives 0.2 and an empty group 0.5, the maximum.
    if (lowest != nullptr) *lowest = (100 - hi) * 0.005;
    if (highest != nullptr) *highest = (100 - lo) * 0.005;
    return (100 - mean) * 0.005;
}

long double GGroup::GetLeaderBonus() const {
    const GPerson* leader = FindMember(Derived.LeaderId);
    if (leader == nullptr || leader->Leadership == 0) return 0;
    // Half a percent for each point of leadership: 40 gives a bonus of 0.2.
    return leader->Leadership * 0.005L;
}

int32_t GGroup::GetServicePrice() const {
    // Goodwill moves the price between 1.5 times the base at 0 and half of it at 100. Example: a
    // base of 130 at goodwill 20 gives 169, which is cut to 165.
    int32_t price = TruncatedInt32((1.5 - 0.01 * Goodwill) * PriceBase);
    return price / 5 * 5;
}

int32_t GGroup::GetExpandPrice() const {
    // The price climbs with the places already there, taken from Derived, so Update must have run
    // after the last enlargement. A garage with 2 places costs 25000 to expand and a hideout with
    // 2 places 50000.
    if (Kind == GroupGarage) return 5000 + 10000 * Derived.Capacity;
    if (Kind == GroupHideout) return 10000 + 20000 * Derived.Capacity;
    return 0;
}

void GGroup::AddGoodwill(int32_t amount) {
    // GoodwillScale is the amount that earns 100 points: 500 on a scale of 20000 adds 2.5. A scale
    // of 0 leaves goodwill as it is and avoids a division by zero. The cap at 100 matters to the
    // dealer prices, whose selling factor would otherwise rise above the buying factor.
    if (GoodwillScale == 0) return;
    Goodwill += static_cast<double>(int64_t(amount) * 100) / GoodwillScale;
    if (Goodwill > 100) Goodwill = 100;
}

bool GGroup::CanAdd(const GCar* car, int32_t persons) const {
    int32_t withCar = car != nullptr ? 1 : 0;
    if (car == nullptr && persons <= 0) return false;
    // Objects counts cars and people together, so they compete for the same places before their
    // own limits are tested. All figures come from Derived and are only as fresh as the last
    // Update.
    if (Derived.Objects + withCar + persons > Derived.Capacity) return false;
    if (Derived.Cars + withCar > Derived.MaxCars) return false;
    if (Derived.Members + persons > Derived.PersonPlaces) return false;
    // A car must seat the members already there as well as the newcomers: with 3 members and 2
    // more persons a car with 4 seats is refused.
    if (car != nullptr && int64_t(Derived.Members) + persons > int64_t(car->Model.Seats)) return false;
    return true;
}

double GetGroupGoodwill(const GGameObject* object) {
    const GGroup* group = object != nullptr ? FindGroup(object->GroupId) : nullptr;
    return group != nullptr ? group->Goodwill : 0;
}

bool IsInHiddenGroup(const GGameObject* object) {
    const GGroup* group = object != nullptr ? FindGroup(object->GroupId) : nullptr;
    return group != nullptr && group->Hidden != 0;
}

// ---- Casts ----

GMiscPlace* AsMiscPlace(GGameObject* o) {
    // The Kind field alone justifies the static_cast, so an object's Kind has to agree with the
    // class it was created as. A null object gives null, which lets callers chain the casts
    // without a test of their own.
    return o != nullptr && o->Kind == KindMiscPlace ? static_cast<GMiscPlace*>(o) : nullptr;
}
GServPlace* AsServPlace(GGameObject* o) {
    return o != nullptr && o->Kind == KindServPlace ? static_cast<GServPlace*>(o) : nullptr;
}
GCar* AsCar(GGameObject* o) { return o != nullptr && o->Kind == KindCar ? static_cast<GCar*>(o) : nullptr; }
GPerson* AsPerson(GGameObject* o) { return o != nullptr && o->Kind == KindPerson ? static_cast<GPerson*>(o) : nullptr; }
const GMiscPlace* AsMiscPlace(const GGameObject* o) { return AsMiscPlace(const_cast<GGameObject*>(o)); }
const GServPlace* AsServPlace(const GGameObject* o) { return AsServPlace(const_cast<GGameObject*>(o)); }
const GCar* AsCar(const GGameObject* o) { return AsCar(const_cast<GGameObject*>(o)); }
const GPerson* AsPerson(const GGameObject* o) { return AsPerson(const_cast<GGameObject*>(o)); }

// ---- Add and delete ----

GGroup* AddGroup(uint32_t city, uint8_t groupKind) {
    if (GroupCount >= MaxGroups) return RefuseFullList("Cannot add more groups."), nullptr;
    GGroup* group = new GGroup;
    group->City = city;
    group->Kind = groupKind;
    // The id is assigned while the group is still outside the list, so the search for a free one
    // does not meet the group itself.
    group->AssignId();
    SetupGroupKind(group);
    Groups[GroupCount++] = group;
    group->Update();
    return group;
}

GContact* AddContact(uint32_t objectId, uint8_t profession) {
    if (ContactCount >= MaxContacts) return RefuseFullList("Cannot add more contacts."), nullptr;
    // Contacts are kept apart from Persons and belong to no group here, so group counts and
    // FindPerson do not see them.
    GContact* contact = new GContact;
    contact->ObjectId = objectId;
    contact->Profession = profession;
    contact->Hero = 0;
    SetupPerson(contact, PersonTemplates);
    Contacts[ContactCount++] = contact;
    return contact;
}

namespace {
GPerson* AddPersonTo(GPerson** list, int32_t& count, int32_t capacity, const char* full, GGroup* group,
                     uint32_t objectId, uint8_t profession, bool hero) {
    if (count >= capacity) return RefuseFullList(full), nullptr;
    GPerson* person = new GPerson;
    // The id, profession and hero flag go in before SetupPerson, so that the setup can work from
    // them.
    person->ObjectId = objectId;
    person->Profession = profession;
    person->Hero = hero ? 1 : 0;
    SetupPerson(person, PersonTemplates);
    list[count++] = person;
    // Update finds members by scanning the list for the GroupId, so the person must be listed and
    // carry the id before it runs. Without a group the person is listed but counted nowhere.
    if (group != nullptr) {
        person->GroupId = group->Id;
        group->Update();
    }
    return person;
}
} // namespace

GPerson* AddPerson(GGroup* group, uint32_t objectId, uint8_t profession, bool hero) {
    return AddPersonTo(Persons, PersonCount, MaxPersons, "Cannot add more persons.", group, objectId, profession, hero);
}

GPerson* AddEnemy(GGroup* group, uint32_t objectId, uint8_t profession) {
    return AddPersonTo(Enemies, EnemyCount, MaxEnemies, "Cannot add more enemies.", group, objectId, profession, false);
}

GCar* AddCar(GGroup* group, uint32_t objectId) {
    if (CarCount >= MaxCars) return RefuseFullList("Cannot add more cars."), nullptr;
    if (group == nullptr) return nullptr; // a car always stands somewhere
    GCar* car = new GCar;
    car->GroupId = group->Id;
    car->ObjectId = objectId;
    SetupCar(car, CarModels);
    Cars[CarCount++] = car;
    group->Update();
    return car;
}

GMiscPlace* AddMiscPlace(GGroup* group, uint8_t placeType, uint32_t variant) {
    if (MiscPlaceCount >= MaxMiscPlaces) return RefuseFullList("Cannot add more misc places."), nullptr;
    GMiscPlace* place = new GMiscPlace;
    place->PlaceType = placeType;
    place->GroupId = group != nullptr ? group->Id : 0;
    place->ObjectId = variant;
    SetupMiscPlace(place);
    // Loot comes after the setup because FillLoot reads Wealth and needs a bag with free cells.
    place->FillLoot();
    MiscPlaces[MiscPlaceCount++] = place;
    if (group != nullptr) group->Update();
    return place;
}

GServPlace* AddServPlace(GGroup* group, uint8_t placeType, uint32_t variant) {
    if (ServPlaceCount >= MaxServPlaces) return RefuseFullList("Cannot add more service places."), nullptr;
    GServPlace* place = new GServPlace;
    place->PlaceType = placeType;
    place->GroupId = group != nullptr ? group->Id : 0;
    place->ObjectId = variant;
    SetupServPlace(place);
    ServPlaces[ServPlaceCount++] = place;
    if (group != nullptr) group->Update();
    return place;
}

GQuest* AddQuest(uint8_t questKind) {
    if (QuestCount >= MaxQuests) return RefuseFullList("Cannot add more quests."), nullptr;
    GQuest* quest = new GQuest;
    quest->Kind = questKind;
    Quests[QuestCount++] = quest;
    return quest;
}

GDebt* AddDebt() {
    if (DebtCount >= MaxDebts) return RefuseFullList("Cannot enter more debts."), nullptr;
    GDebt* debt = new GDebt;
    Debts[DebtCount++] = debt;
    return debt;
}

bool DeleteGroup(int32_t position) {
    if (position < 0 || position >= GroupCount) return false;
    // Only the group is deleted. Its members stay in their lists with the old GroupId, for which
    // FindGroup now returns null, so move or delete them first.
    GGroup* gone = Groups[position];
    CloseGap(Groups, GroupCount, position);
    if (gone != nullptr) AboutToFree(gone);
    delete gone;
    return true;
}
// If position 0 goes, the next person moves into it and GetHeroName returns that person's name.
bool DeletePerson(int32_t position) { return DeleteGroupedObject(Persons, PersonCount, position); }
bool DeleteEnemy(int32_t position) { return DeleteGroupedObject(Enemies, EnemyCount, position); }
bool DeleteCar(int32_t position) { return DeleteGroupedObject(Cars, CarCount, position); }
bool DeleteMiscPlace(int32_t position) { return DeleteGroupedObject(MiscPlaces, MiscPlaceCount, position); }
bool DeleteServPlace(int32_t position) { return DeleteGroupedObject(ServPlaces, ServPlaceCount, position); }
bool DeleteQuest(int32_t position) { return DeleteRecord(Quests, QuestCount, position); }
bool DeleteDebt(int32_t position) { return DeleteRecord(Debts, DebtCount, position); }

bool DeleteWorldObject(GGameObject* object, int32_t position) {
    // A position that does not hold the object would delete another one: the object's own position counts.
    auto at = [object, position](auto* const* list, int32_t count) {
        if (position >= 0 && position < count && list[position] == object) return position;
        return PositionIn(list, count, object);
    };
    // If the object is in no list the position is -1 and the delete function returns false. A
    // person is looked for among Persons only, so an enemy has to be removed through DeleteEnemy.
    if (AsCar(object) != nullptr) return DeleteCar(at(Cars, CarCount));
    if (AsMiscPlace(object) != nullptr) return DeleteMiscPlace(at(MiscPlaces, MiscPlaceCount));
    if (AsServPlace(object) != nullptr) return DeleteServPlace(at(ServPlaces, ServPlaceCount));
    if (AsPerson(object) != nullptr) return DeletePerson(at(Persons, PersonCount));
    return false;
}

// ---- Queries ----

GGroup* FindGroup(uint32_t groupId) {
    for (int32_t i = 0; i < GroupCount; ++i)
        if (Groups[i] != nullptr && Groups[i]->Id == groupId) return Groups[i];
    return nullptr;
}

uint32_t GetGroupCity(uint32_t groupId) {
    const GGroup* group = FindGroup(groupId);
    // City 0 serves as "unknown" here and as "any city" in InCity, which is why HasCrewInCity and
    // IsGangInCity refuse 0 explicitly.
    return group != nullptr ? group->City : 0;
}

GPerson* FindPerson(uint32_t objectId) {
    for (int32_t i = 0; i < PersonCount; ++i)
        if (Persons[i] != nullptr && Persons[i]->ObjectId == objectId) return Persons[i];
    return nullptr;
}

GMiscPlace* FindMiscPlace(uint8_t placeType, uint32_t objectId) {
    for (int32_t i = 0; i < MiscPlaceCount; ++i) {
        GMiscPlace* place = MiscPlaces[i];
        if (place != nullptr && place->PlaceType == placeType && place->ObjectId == objectId) return place;
    }
    return nullptr;
}

GServPlace* FindServPlace(uint8_t placeType, uint32_t objectId) {
    for (int32_t i = 0; i < ServPlaceCount; ++i) {
        GServPlace* place = ServPlaces[i];
        if (place != nullptr && place->PlaceType == placeType && place->ObjectId == objectId) return place;
    }
    return nullptr;
}

GServPlace* FindServPlaceInGroup(uint8_t placeType, uint32_t groupId) {
    for (int32_t i = 0; i < ServPlaceCount; ++i) {
        GServPlace* place = ServPlaces[i];
        // A place type of 0 accepts any service place of the group, and the first in the list is
        // returned.
        if (place != nullptr && place->GroupId == groupId && (placeType == 0 || place->PlaceType == placeType))
            return place;
    }
    return nullptr;
}

GServPlace* FindServPlaceInCity(uint8_t placeType, uint32_t city) {
    for (int32_t i = 0; i < ServPlaceCount; ++i) {
        GServPlace* place = ServPlaces[i];
        if (place == nullptr || place->PlaceType != placeType) continue;
        const GGroup* group = FindGroup(place->GroupId);
        if (group != nullptr && !group->Hidden && group->City == city) return place;
    }
    return nullptr;
}

GPerson* PickRandomMember(uint32_t groupId) {
    // The array has room for both lists in full, as crew and enemies in the same group are drawn
    // from together. Caught people are left out of the first list only.
    GPerson* candidates[MaxPersons + MaxEnemies];
    int32_t n = 0;
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* p = Persons[i];
        if (p != nullptr && p->GroupId == groupId && !p->IsUnconscious() && !p->IsDead() && !p->Caught)
            candidates[n++] = p;
    }
    for (int32_t i = 0; i < EnemyCount; ++i) {
        GPerson* p = Enemies[i];
        if (p != nullptr && p->GroupId == groupId && !p->IsUnconscious() && !p->IsDead()) candidates[n++] = p;
    }
    return PickFrom(candidates, n);
}

GServPlace* PickRandomFreeServPlace(uint8_t placeType) {
    GServPlace* candidates[MaxServPlaces];
    int32_t n = 0;
    for (int32_t i = 0; i < ServPlaceCount; ++i) {
        GServPlace* place = ServPlaces[i];
        // A place that already offers a quest is not free, and one in a hidden group is out of the
        // player's reach, so neither can be drawn.
        if (place != nullptr && place->PlaceType == placeType && !IsInHiddenGroup(place) &&
            FindQuestOfferedBy(place) == -1)
            candidates[n++] = place;
    }
    return PickFrom(candidates, n);
}

GGroup* PickRandomGroup(uint8_t groupKind) {
    GGroup* candidates[MaxGroups];
    int32_t n = 0;
    for (int32_t i = 0; i < GroupCount; ++i)
        if (Groups[i] != nullptr && Groups[i]->Kind == groupKind && !Groups[i]->Hidden) candidates[n++] = Groups[i];
    return PickFrom(candidates, n);
}

GCar* PickRandomCarToSteal(bool racingOnly) {
    GCar* candidates[MaxCars];
    int32_t n = 0;
    for (int32_t i = 0; i < CarCount; ++i) {
        GCar* car = Cars[i];
        if (car == nullptr || car->GangOwned) continue;
        if (racingOnly && car->Model.SetType != SetRacing) continue;
        // Cars that a quest already names, or that carry a quest item, are left out so that one
        // car does not serve two quests.
        if (FindQuestFor(car, nullptr) != -1 || HoldsQuestItem(car)) continue;
        candidates[n++] = car;
    }
    return PickFrom(candidates, n);
}

GMiscPlace* PickRandomMiscPlace(uint8_t placeType) {
    GMiscPlace* candidates[MaxMiscPlaces];
    int32_t n = 0;
    for (int32_t i = 0; i < MiscPlaceCount; ++i) {
        GMiscPlace* place = MiscPlaces[i];
        if (place != nullptr && place->PlaceType == placeType && !HoldsQuestItem(place)) candidates[n++] = place;
    }
    return PickFrom(candidates, n);
}

int32_t FindQuestOfferedBy(const GServPlace* place) {
    if (place == nullptr) return -1;
    for (int32_t i = 0; i < QuestCount; ++i) {
        const GQuest* quest = Quests[i];
        if (quest != nullptr && quest->GiverId == place->ObjectId && quest->GiverPlaceType == place->PlaceType)
            return i;
    }
    return -1;
}

int32_t FindQuestFor(const GGameObject* object, const GBagItem* item) {
    if (object != nullptr && object->Link != nullptr) object = object->Link;
    const GCar* car = AsCar(object);
    const GMiscPlace* place = AsMiscPlace(object);
    for (int32_t i = 0; i < QuestCount; ++i) {
        const GQuest* quest = Quests[i];
        if (quest == nullptr) continue;
        int kind = quest->Kind;
        if (car != nullptr &&
            (kind == QuestCarOrder || kind == QuestTracker || (kind == QuestPhoto && !car->GangOwned))) {
            if (NameMatches(quest->TargetName, car->GetName())) return i;
            // A quest may ask for a minimum condition as well as for a name. Either match
            // suffices, and a MinCondition of 0 or less means that condition plays no part.
            if (quest->MinCondition > 0 && int64_t(car->Condition) >= quest->MinCondition) return i;
        }
        if (place != nullptr && kind == QuestKilling && NameMatches(quest->TargetName, place->GetName())) return i;
        if (item != nullptr && (kind == QuestTheft || kind == QuestKilling || kind == QuestPhoto) &&
            NameMatches(quest->ItemName, item->GetName()))
            return i;
    }
    return -1;
}

// With `gang` false this finds the target out in the world, with `gang` true what the gang already
// holds towards the quest. Both outputs are always written when given, with null for whatever was
// not found, so a caller can rely on them without checking the result first.
bool FindQuestTarget(const GQuest* quest, bool gang, uint32_t city, GGameObject** object, GBagItem** item) {
    GGameObject* foundObject = nullptr;
    GBagItem* foundItem = nullptr;
    bool found = false;
    if (quest != nullptr) {
        switch (quest->Kind) {
        case QuestCarOrder:
            for (int32_t i = 0; i < CarCount && !found; ++i) {
                GCar* car = Cars[i];
                if (car == nullptr || (car->GangOwned != 0) != gang || !InCity(car, city)) continue;
                if (NameMatches(quest->TargetName, car->GetName()) ||
                    (quest->MinCondition > 0 && int64_t(car->Condition) >= quest->MinCondition)) {
                    foundObject = car;
                    found = true;
                }
            }
            break;
        case QuestTheft:
            // Places are searched before street cars, and gang cars before crew members; the
            // second search runs only if the first finds nothing.
            if (!gang)
                found = FindHolderOfQuestItem(MiscPlaces, MiscPlaceCount, StreetPlaceIn, city, quest, &foundObject,
                                              &foundItem) ||
                        FindHolderOfQuestItem(Cars, CarCount, StreetCarIn, city, quest, &foundObject, &foundItem);
            else
                found =
                    FindHolderOfQuestItem(Cars, CarCount, GangCarIn, city, quest, &foundObject, &foundItem) ||
                    FindHolderOfQuestItem(Persons, PersonCount, CrewMemberIn, city, quest, &foundObject, &foundItem);
            break;
        case QuestKilling:
        case QuestPhoto:
            if (!gang) {
                // Before the deed the target itself is wanted, a place for a killing and a street
                // car for a photo, and no item is returned. Afterwards, with `gang` true, it is
                // the item named by the quest, in a gang car or on a crew member.
                if (quest->Kind == QuestKilling) {
                    for (int32_t i = 0; i < MiscPlaceCount && !found; ++i) {
                        GMiscPlace* place = MiscPlaces[i];
                        if (place != nullptr && InCity(place, city) &&
                            NameMatches(quest->TargetName, place->GetName())) {
                            foundObject = place;
                            found = true;
                        }
                    }
                } else {
                    for (int32_t i = 0; i < CarCount && !found; ++i) {
                        GCar* car = Cars[i];
                        if (car != nullptr && StreetCarIn(car, city) &&
                            NameMatches(quest->TargetName, car->GetName())) {
                            foundObject = car;
                            found = true;
                        }
                    }
                }
            } else {
                found =
                    FindHolderOfQuestItem(Cars, CarCount, GangCarIn, city, quest, &foundObject, &foundItem) ||
                    FindHolderOfQuestItem(Persons, PersonCount, CrewMemberIn, city, quest, &foundObject, &foundItem);
            }
            break;
        case QuestTracker: {
            GCar* byName = nullptr;
            for (int32_t i = 0; i < CarCount && !found; ++i) {
                GCar* car = Cars[i];
                if (car == nullptr || (car->GangOwned != 0) != gang || !NameMatches(quest->TargetName, car->GetName()))
                    continue;
                // A car with a mounted tracker is preferred over one that only bears the right
                // name, so the search goes on after a match by name and falls back to the first
                // such car at the end. The city plays no part in this case.
                if (GBagItem* tracker = car->FindItemByCategory(CatGpsTracker, true)) {
                    foundObject = car;
                    foundItem = tracker;
                    found = true;
                } else if (byName == nullptr) {
                    byName = car;
                }
            }
            if (!found && byName != nullptr) {
                foundObject = byName;
                found = true;
            }
            break;
        }
        default: break;
        }
    }
    if (object != nullptr) *object = foundObject;
    if (item != nullptr) *item = foundItem;
    return found;
}

int32_t FindDebt(uint8_t lenderPlaceType, uint32_t lenderId, int32_t* count) {
    int32_t best = -1;
    // Serves as the starting value of the search for the smallest DaysLeft, so a debt of 10000
    // days or more is counted but never returned. On a tie the earlier debt wins: 12, 5 and 5 days
    // give the second one.
    int32_t fewest = 10000;
    int32_t n = 0;
    for (int32_t i = 0; i < DebtCount; ++i) {
        const GDebt* debt = Debts[i];
        if (debt == nullptr || debt->LenderPlaceType != lenderPlaceType || debt->LenderId != lenderId) continue;
        ++n;
        if (debt->DaysLeft < fewest) {
            fewest = debt->DaysLeft;
            best = i;
        }
    }
    if (count != nullptr) *count = n;
    return best;
}

int32_t FindDebtForGroup(uint32_t groupId) {
    for (int32_t i = 0; i < DebtCount; ++i)
        if (Debts[i] != nullptr && Debts[i]->GroupId == groupId) return i;
    return -1;
}

bool HasOverdueLoanInCity(uint32_t city) {
    for (int32_t i = 0; i < DebtCount; ++i) {
        const GDebt* debt = Debts[i];
        if (debt == nullptr || debt->LenderPlaceType != ServLender) continue;
        // A loan is overdue only once the grace days are used up too: 5 days late with 3 days of
        // grace counts, with 5 it does not yet.
        if (int64_t(debt->DaysLeft) + GetRespectGraceDays() >= 0) continue;
        const GServPlace* lender = FindServPlace(ServLender, debt->LenderId);
        if (lender != nullptr && GetGroupCity(lender->GroupId) == city) return true;
    }
    return false;
}

bool HasDebtToPay() {
    for (int32_t i = 0; i < DebtCount; ++i) {
        const GDebt* debt = Debts[i];
        // A debt whose lender no longer exists cannot be paid, so it is not counted here.
        if (debt != nullptr && debt->Amount > 0 && FindServPlace(debt->LenderPlaceType, debt->LenderId) != nullptr)
            return true;
    }
    return false;
}

bool HasCrewInCity(uint32_t city) {
    for (int32_t i = 0; i < PersonCount; ++i)
        if (Persons[i] != nullptr && GetGroupCity(Persons[i]->GroupId) == city && city != 0) return true;
    return false;
}

bool IsGangInCity(uint32_t city) {
    if (HasCrewInCity(city)) return true;
    for (int32_t i = 0; i < CarCount; ++i)
        if (Cars[i] != nullptr && Cars[i]->GangOwned && city != 0 && GetGroupCity(Cars[i]->GroupId) == city)
            return true;
    return false;
}

void MoveToGroup(GGroup* newGroup, GGroup* oldGroup, GGameObject* object) {
    if (newGroup == nullptr || object == nullptr) return;
    // The id must change before the updates, since both groups find their members by it. No limits
    // are checked here, so ask CanAdd first. Without oldGroup the group left behind keeps its
    // former figures until its next Update.
    object->GroupId = newGroup->Id;
    newGroup->Update();
    if (oldGroup != nullptr) oldGroup->Update();
}

AnsiString GetHeroName() {
    // The name comes from the first entry of Persons without looking at the Hero flag, so the hero
    // has to stay at position 0.
    if (PersonCount < 1 || Persons[0] == nullptr) return AnsiString();
    return Persons[0]->GetName();
}
