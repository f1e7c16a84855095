/*
 * Turns what happens into lasting changes of shared state: Cash and crew Money, skills,
 * Leadership, Respect and the police record kept in trace slots. Skill, leadership and respect
 * share one scheme: uses or points add to a float progress, which is multiplied by a factor that
 * shrinks towards the end of the scale, and once the product reaches a whole point the value
 * moves, if its range allows. The police run instead walks persons and cars, writes into their
 * slots and collects a line for each that yielded something. The wording goes back to the caller;
 * nothing is logged here.
 */
#include "world/Rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

// The rules' factors are doubles scaled by an extended-precision hundredth, in this order, so that a skill
// of 0 gains its point with one use exactly.
const long double Hundredth = 0.01L;

// Room left on a -100 to 100 scale, toward whichever end the value is nearer to leaving.
int32_t RoomOf(int32_t value) { return value > 0 ? 100 - value : 100 + value; }

// A slot's text ends in a comma where it is written to run on in a sentence; in a list of findings the names
// are joined with ", " and the list ends in a full stop, so that comma is left off.
AnsiString FindingName(AnsiString text) {
    // The empty test must come first, since back() on an empty string is undefined.
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

// Police record of one set of trace slots; the finding names joined with ", ".
AnsiString RecordSlots(GTraceSlot* slots, int count, float p, AnsiString (*slotText)(int32_t)) {
    AnsiString found;
    for (int i = 0; i < count; ++i) {
        GTraceSlot& slot = slots[i];
        if (!slot.Trackable) continue;
        // Chance is asked before Changed, so a trackable slot gets its roll either way; swapping
        // the tests could alter the sequence of random numbers. A slot already on record is not
        // skipped, and a new find refreshes its day.
        if (!Chance(p) || slot.Changed) continue;
        slot.OnRecord = 1;
        // Changed is 0 once the test above is passed, so this marks the record as one of the
        // unaltered look; ApplyService is where it becomes 1.
        slot.RecordIsOfChange = slot.Changed;
        slot.DayRecorded = GameDay;
        if (!found.empty()) found += ", ";
        found += FindingName(slotText(i));
    }
    return found;
}

} // namespace

// Each share is a percentage of the whole income, not of what earlier members left, so shares
// adding up to more than 100 eat into older Cash. With Cash 50 and an income of 1000, a share of
// 10 pays 100 and leaves 950. An income of zero or less only gets the line end.
AnsiString ShareIncome(int32_t income, const AnsiString& text) {
    AnsiString result = text;
    if (income > 0) {
        // Summed in 64 bits and capped, because the int32_t sum could overflow when Cash is near
        // its maximum.
        Cash = static_cast<int32_t>(std::min<int64_t>(int64_t(Cash) + income, std::numeric_limits<int32_t>::max()));
        int64_t paid = 0;
        for (int32_t i = 0; i < PersonCount; ++i) {
            GPerson* person = Persons[i];
            if (person == nullptr || person->Hero || person->Template.PersonType != PersonCrew || person->Share < 1)
                continue;
            // Whole hundredths of the income, so a share of 10 of 1000 is 100 exactly.
            int64_t share = int64_t(person->Share) * income / 100;
            // Cash can still be negative after the income: from -500, an income of 300 leaves
            // -200, so the limit is 0 and nobody is paid.
            share = std::min<int64_t>(share, std::max<int32_t>(Cash, 0));
            if (share <= 0) continue;
            Cash -= static_cast<int32_t>(share);
            person->Money = static_cast<uint32_t>(
                std::min<int64_t>(int64_t(person->Money) + share, std::numeric_limits<uint32_t>::max()));
            paid += share;
        }
        if (paid > 0)
            result +=
                "你拿出了" + FormatMoney(static_cast<int32_t>(std::min<int64_t>(paid, INT32_MAX))) + "分给团伙同伴。";
    }
    return result + "\n";
}

// Counts one use of a skill, numbered from 1. The result says whether text holds something to
// show: the usage note, unless HideSkillUsage is set, or a gain. A call refused by the first test
// leaves text as it was.
bool GPerson::PracticeSkill(GPerson* person, int32_t skill, AnsiString& text) {
    if (person == nullptr || skill < 1 || skill > SkillCount || person->Template.PersonType != PersonCrew) return false;
    bool worth = false;
    text.clear();
    const AnsiString name = GetSkillName(skill);
    if (!HideSkillUsage) {
        text = " (使用 " + name + ")";
        worth = true;
    }
    float& progress = person->SkillProgress[skill - 1];
    int32_t& value = person->Skills[skill - 1];
    progress += 1.0f;
    // The factor falls from 1 at skill 0 to 0.0277 at 100. At skill 50 it is 0.48615 + 0.0277 =
    // 0.51385, so the first use gives 0 and the second, at 1.0277, gives one point.
    int32_t gain = TruncatedInt32((static_cast<long double>(100 - value) * 0.9723 * Hundredth + 0.0277) * progress);
    if (gain > 0) {
        if (value < 100) {
            value = static_cast<int32_t>(std::min<int64_t>(int64_t(value) + gain, 100));
            text += " (获得了 " + std::to_string(gain) + " 点" + name + ")";
            worth = true;
        }
        progress = 0;
    }
    return worth;
}

// Gains and losses share one progress, so they offset each other before Leadership moves. At 0 one
// point moves it by 1; at 50 or -50 the factor is 50 * 0.008 + 0.2 = 0.6, so it takes two (1.2,
// cut to 1). text is written only when the result is true.
bool GPerson::AddLeadership(GPerson* person, int32_t points, AnsiString& text) {
    if (person == nullptr || person->Template.PersonType != PersonCrew) return false;
    person->LeadershipProgress += static_cast<float>(points);
    int32_t& leadership = person->Leadership;
    int32_t change = TruncatedInt32((static_cast<long double>(RoomOf(leadership)) * 0.8 * Hundredth + 0.2) *
                                    person->LeadershipProgress);
    // At 100 a gain is not applied and the progress stays, so later losses first have to use it
    // up; losses at -100 behave the same way.
    if (change >= 1 && leadership < 100) {
        leadership = static_cast<int32_t>(std::min<int64_t>(int64_t(leadership) + change, 100));
        person->LeadershipProgress = 0;
        text = person->GetWord(WordSubject) + person->GetWord(WordAlready) + "获得了" + std::to_string(change) +
               "点领导力";
        return true;
    }
    if (change < 0 && leadership >= -99) {
        leadership = static_cast<int32_t>(std::max<int64_t>(int64_t(leadership) + change, -100));
        person->LeadershipProgress = 0;
        // Negated in 64 bits because the lowest int32_t has no positive counterpart.
        text = person->GetWord(WordSubject) + person->GetWord(WordAlready) + "丧失了" +
               std::to_string(-int64_t(change)) + "点领导力";
        return true;
    }
    return false;
}

// Same scheme as AddLeadership with a slower factor: 0.5 at Respect 0, where two points bring 1,
// and 0.3 at 50 or -50, where it takes four (1.2).
bool AddRespect(int32_t points, AnsiString& text) {
    RespectProgress += static_cast<float>(points);
    int32_t change =
        TruncatedInt32((static_cast<long double>(RoomOf(Respect)) * 0.4 * Hundredth + 0.1) * RespectProgress);
    if (change >= 1 && Respect < 100) {
        Respect = static_cast<int32_t>(std::min<int64_t>(int64_t(Respect) + change, 100));
        RespectProgress = 0;
        text = "你已经获得了" + std::to_string(change) + "点声望";
        return true;
    }
    if (change < 0 && Respect >= -99) {
        Respect = static_cast<int32_t>(std::max<int64_t>(int64_t(Respect) + change, -100));
        RespectProgress = 0;
        text = "你不幸丧失了" + std::to_string(-int64_t(change)) + "点声望";
        return true;
    }
    return false;
}

AnsiString RunPoliceInvestigation(const AnsiString& text, std::vector<AnsiString>& findings, float p) {
    findings.clear();
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* person = Persons[i];
        if (person == nullptr) continue;
        AnsiString found = RecordSlots(person->FeatureSlots, FeatureSlotCount, p, GetPersonFeatureText);
        if (!found.empty()) findings.push_back(person->GetName() + ": " + found + ".\n");
    }
    for (int32_t i = 0; i < CarCount; ++i) {
        GCar* car = Cars[i];
        if (car == nullptr || !car->GangOwned) continue;
        AnsiString found = RecordSlots(car->EvidenceSlots, EvidenceSlotCount, p, GetCarEvidenceText);
        if (!found.empty()) findings.push_back(car->GetName() + ": " + found + ".\n");
    }
    if (!findings.empty())
        return text + RandomOf3("他们已经知道了有关你的部分线索...\n", "他们已掌握了部分有关你的信息...\n",
                                "他们已将有关你的信息广为散布...\n");
    // Only at p exactly 1 does an unsuccessful search put a line into findings, which is then not
    // empty although the returned text gained just the line end.
    if (p == 1.0f)
        findings.push_back(RandomOf3("他们没得到你的任何线索。\n", "就你而言，他们并没掌握什么有价值的线索。\n",
                                     "很显然，他们对你的情况一无所获。\n"));
    return text + "\n";
}
