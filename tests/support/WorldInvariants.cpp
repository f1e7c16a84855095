/*
 * Checks the world's global lists against rules that should hold whatever a test did, and
 * describes each breach in a text instead of stopping at the first. CheckWorldInvariants passes
 * one Problems collector through the checks of cash, groups, gang, debts and log, and an empty
 * result means no breach was found. CheckWorldChange compares two snapshots instead, so the caller
 * takes one before the days pass and one after.
 */
#include "support/WorldInvariants.h"

#include <cmath>
#include <cstring>
#include <set>

#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

class Problems {
public:
    std::vector<std::string> List;
    void Add(const std::string& what) { List.push_back(what); }
    void Expect(bool holds, const std::string& what) {
        if (!holds) Add(what);
    }
};

std::string Str(int64_t v) { return std::to_string(v); }

// Every byte sequence is GBK: single bytes below 0x80, or a lead byte 0x81-0xFE with a trail 0x40-0xFE other
// than 0x7F.
bool IsWellFormedGbk(const char* text) {
    // Read as unsigned, because a signed char would make bytes from 0x80 up negative and let them
    // pass as single bytes.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        if (*p == 0x80 || *p == 0xFF) return false;
        // At the end of the text this reads the terminator, which is below 0x40 and fails, so the
        // step of two cannot jump past the end. The bytes C4 E3 pass as one character, while C4
        // alone is refused.
        const unsigned char trail = p[1];
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
        p += 2;
    }
    return true;
}

void CheckCash(Problems& out) { out.Expect(Cash >= 0, "cash below zero: " + Str(Cash)); }

void CheckGroups(Problems& out, const GInvariantOptions& options) {
    // A count out of range ends this check at once, since the loops below would index outside the
    // array.
    if (GroupCount < 0 || GroupCount > MaxGroups) return out.Add("group count " + Str(GroupCount));
    std::set<uint32_t> ids;
    for (int32_t i = 0; i < GroupCount; ++i) {
        const GGroup* g = Groups[i];
        if (g == nullptr) {
            out.Add("group " + Str(i) + " is missing");
            continue;
        }
        const std::string name = "group " + Str(g->Id) + " of kind " + Str(g->Kind);
        out.Expect(ids.insert(g->Id).second, name + ": its id is used twice");
        out.Expect(g->Kind >= GroupTarget && g->Kind <= GroupKindCount, name + ": no such kind");
        out.Expect(g->City >= 1 && g->City <= CityCount, name + ": in city " + Str(g->City));
        // NaN already fails the comparison with zero; isfinite also catches infinity.
        out.Expect(g->Goodwill >= 0 && std::isfinite(g->Goodwill), name + ": goodwill " + std::to_string(g->Goodwill));
        // What the group holds, counted from the lists, against the room it has.
        GGroup room = *g;
        // Update works on a copy, so the limits are fresh and the check leaves the world's own
        // group as it was.
        room.Update();
        int32_t members = 0, cars = 0, objects = 0;
        // Each comparison adds 0 or 1, and empty slots add nothing. Enemies are not counted, so
        // the limit on members covers Persons only.
        for (int32_t k = 0; k < PersonCount; ++k) members += Persons[k] != nullptr && Persons[k]->GroupId == g->Id;
        for (int32_t k = 0; k < CarCount; ++k) cars += Cars[k] != nullptr && Cars[k]->GroupId == g->Id;
        objects = members + cars;
        for (int32_t k = 0; k < MiscPlaceCount; ++k)
            objects += MiscPlaces[k] != nullptr && MiscPlaces[k]->GroupId == g->Id;
        for (int32_t k = 0; k < ServPlaceCount; ++k)
            objects += ServPlaces[k] != nullptr && ServPlaces[k]->GroupId == g->Id;
        out.Expect(members <= room.Derived.PersonPlaces,
                   name + ": " + Str(members) + " members for " + Str(room.Derived.PersonPlaces) + " places");
        out.Expect(cars <= room.Derived.MaxCars, name + ": " + Str(cars) + " cars for " + Str(room.Derived.MaxCars));
        if (g->Kind == GroupCrew) out.Expect(cars <= 1, name + ": a crew with " + Str(cars) + " cars");
        // A street group may stand empty unless the caller sets AfterDay. Places count as objects
        // here, so a group with one place and no members passes.
        if (options.AfterDay && !g->Fixed) out.Expect(objects > 0, name + ": an empty street group");
    }
    for (int c = 1; c <= CityCount; ++c) {
        const GCityInfo& city = Cities[c - 1];
        // Cities are numbered from 1 but stored from 0. Each city must point at three groups that
        // exist, have the expected kind, are marked fixed and lie in that same city.
        const std::pair<uint32_t, uint8_t> fixed[] = {
            {city.CrewGroupId, GroupCrew}, {city.GarageGroupId, GroupGarage}, {city.HideoutGroupId, GroupHideout}};
        for (const auto& [id, kind] : fixed) {
            const GGroup* g = FindGroup(id);
            if (g == nullptr) {
                out.Add("city " + Str(c) + ": its group of kind " + Str(kind) + " is missing");
                continue;
            }
            out.Expect(g->Kind == kind && g->Fixed && g->City == static_cast<uint32_t>(c),
                       "city " + Str(c) + ": group " + Str(id) + " is not its fixed group of kind " + Str(kind));
        }
    }
}

// Shared by the lists whose objects carry a GroupId. Messages name the position in the list, not
// the object's id, so an empty slot can be named too.
template <class T> void CheckPlaced(Problems& out, T* const* list, int32_t count, int32_t max, const char* what) {
    if (count < 0 || count > max) return out.Add(std::string(what) + " count " + Str(count));
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] == nullptr) {
            out.Add(std::string(what) + " " + Str(i) + " is missing");
            continue;
        }
        out.Expect(FindGroup(list[i]->GroupId) != nullptr,
                   std::string(what) + " " + Str(i) + " in group " + Str(list[i]->GroupId) + ", which is gone");
    }
}

void CheckGang(Problems& out) {
    CheckPlaced(out, Persons, PersonCount, MaxPersons, "person");
    CheckPlaced(out, Cars, CarCount, MaxCars, "car");
    CheckPlaced(out, MiscPlaces, MiscPlaceCount, MaxMiscPlaces, "street place");
    CheckPlaced(out, ServPlaces, ServPlaceCount, MaxServPlaces, "service place");
    // Without a first person the checks of persons and car condition below are skipped; the
    // placement checks above have already run.
    if (PersonCount < 1 || Persons[0] == nullptr) return out.Add("the gang has no hero");
    out.Expect(Persons[0]->Hero != 0, "the first person is not the hero");
    std::set<uint32_t> ids;
    for (int32_t i = 0; i < PersonCount; ++i) {
        const GPerson* p = Persons[i];
        if (p == nullptr) continue;
        const std::string name = "person " + Str(p->ObjectId);
        // Together with the check of the first person, this allows exactly one hero, at index 0.
        if (i > 0) out.Expect(p->Hero == 0, name + ": a second hero");
        out.Expect(ids.insert(p->ObjectId).second, name + ": in the gang twice");
        out.Expect(p->Health >= 0 && p->Health <= 100, name + ": health " + Str(p->Health));
        out.Expect(p->Wage >= 0, name + ": wage " + Str(p->Wage));
    }
    for (int32_t i = 0; i < CarCount; ++i)
        if (Cars[i] != nullptr)
            out.Expect(Cars[i]->Condition <= 100, "car " + Str(i) + ": condition " + Str(Cars[i]->Condition));
}

void CheckDebts(Problems& out) {
    if (DebtCount < 0 || DebtCount > MaxDebts) return out.Add("debt count " + Str(DebtCount));
    // Keyed by the group a debt is booked on, not by the lender's id. Debts of 1000 and 500 on one
    // group are reported, while a single debt of 1500 is not.
    std::set<uint32_t> bookedOn;
    for (int32_t i = 0; i < DebtCount; ++i) {
        const GDebt* d = Debts[i];
        if (d == nullptr) {
            out.Add("debt " + Str(i) + " is missing");
            continue;
        }
        const std::string name = "debt " + Str(i);
        out.Expect(d->Amount >= 0, name + ": amount " + Str(d->Amount));
        out.Expect(d->LenderPlaceType == ServBoss || d->LenderPlaceType == ServLender,
                   name + ": lender of place type " + Str(d->LenderPlaceType));
        out.Expect(FindServPlace(d->LenderPlaceType, d->LenderId) != nullptr, name + ": its lender is gone");
        out.Expect(std::isfinite(d->DailyRate) && d->DailyRate >= 0, name + ": rate " + std::to_string(d->DailyRate));
        // More borrowing for the same creditor adds to the debt booked on it.
        out.Expect(bookedOn.insert(d->GroupId).second, name + ": a second debt booked on group " + Str(d->GroupId));
    }
}

void CheckLog(Problems& out) {
    if (EventCount < 0 || EventCount > MaxEvents) return out.Add("log count " + Str(EventCount));
    for (int32_t i = 0; i < EventCount; ++i) {
        const GEventRecord& e = EventLog[i];
        const std::string name = "log line " + Str(i);
        // Must come before the other text checks: they read up to the terminator and would run
        // past the buffer without one.
        if (std::memchr(e.Text, 0, sizeof(e.Text)) == nullptr) {
            out.Add(name + ": not terminated");
            continue;
        }
        out.Expect(e.Text[0] != 0, name + ": empty");
        out.Expect(IsWellFormedGbk(e.Text), name + ": broken GBK: " + e.Text);
        // One day ahead is allowed: on day 30 a line dated 31 passes and one dated 32 is reported.
        // The 64-bit sum cannot overflow at the largest day.
        out.Expect(int64_t(e.Day) <= int64_t(GameDay) + 1,
                   name + ": dated day " + Str(e.Day) + " on day " + Str(GameDay));
    }
}

} // namespace

// Copies the log into strings of the form day|text, so the snapshot stays valid when the world
// changes. Both the loop and the text length are bounded, so a damaged count or an unterminated
// line cannot lead the reading outside the log.
GWorldSnapshot TakeWorldSnapshot() {
    GWorldSnapshot s;
    s.Day = static_cast<uint32_t>(GameDay);
    s.Cash = Cash;
    for (int32_t i = 0; i < EventCount && i < MaxEvents; ++i)
        s.Log.push_back(Str(EventLog[i].Day) + "|" +
                        std::string(EventLog[i].Text, strnlen(EventLog[i].Text, EventTextSize)));
    return s;
}

std::vector<std::string> CheckWorldInvariants(const GInvariantOptions& options) {
    Problems out;
    CheckCash(out);
    CheckGroups(out, options);
    CheckGang(out);
    CheckDebts(out);
    CheckLog(out);
    return out.List;
}

std::vector<std::string> CheckWorldChange(const GWorldSnapshot& before, const GWorldSnapshot& after, uint32_t days) {
    Problems out;
    out.Expect(after.Day == before.Day + days,
               "day " + Str(before.Day) + " became " + Str(after.Day) + " after " + Str(days) + " days");
    // The lines before that are still in the log are its first lines now, unchanged: find where the old log's
    // kept part starts (the oldest lines drop out first).
    const size_t n = before.Log.size();
    size_t dropped = 0;
    // Tries the smallest loss first. With A, B, C before and B, C, D after, zero dropped fails on
    // A against B, then one dropped matches B and C. If no old line survives, dropped ends at n;
    // an empty old log gives 0.
    while (dropped < n) {
        const size_t kept = n - dropped;
        bool match = kept <= after.Log.size();
        for (size_t k = 0; match && k < kept; ++k) match = before.Log[dropped + k] == after.Log[k];
        if (match) break;
        ++dropped;
    }
    // Losing old lines is accepted only when the new log is full or one short of it. With a limit
    // of 100, a log of 99 lines passes and one of 98 is reported.
    out.Expect(dropped == 0 || after.Log.size() >= static_cast<size_t>(MaxEvents) - 1,
               "the log lost " + Str(static_cast<int64_t>(dropped)) + " old lines without being full");
    return out.List;
}
