// The help page as the build leaves it in Help/: one plain page in the game's style, and its generated parts
// read back against the tables they come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Charset.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/ActionState.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/StepTools.h"
#include "scenes/engine/Steps.h"
#include "support/FileHelpers.h"
#include "world/CityMap.h"
#include "world/Debts.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

std::string HelpPage() {
    std::vector<uint8_t> bytes = ReadFileBytes("Help/index.html");
    return std::string(bytes.begin(), bytes.end());
}

TEST(HelpPage, IsOnePlainPageWithItsOwnStyleAndNothingFromOutside) {
    std::string page = HelpPage();
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<style>"), std::string::npos);
    for (const char* banned : {"<script", "http:", "https:", "//", "<link", "@import"})
        EXPECT_EQ(page.find(banned), std::string::npos) << banned;
    // Pictures come only from the game's own Images folder beside the help folder, and every one is there.
    int pictures = 0;
    for (std::string opener : {"src=", "url("}) {
        for (size_t at = page.find(opener); at != std::string::npos; at = page.find(opener, at + 1)) {
            size_t from = at + opener.size() + 1, to = page.find('"', from);
            ASSERT_EQ(page[from - 1], '"') << page.substr(at, 40);
            ASSERT_NE(to, std::string::npos);
            std::string ref = page.substr(from, to - from);
            EXPECT_EQ(ref.rfind("../Images/", 0), 0u) << ref;
            EXPECT_TRUE(FileExists("Help/" + ref)) << ref;
            ++pictures;
        }
    }
    EXPECT_GE(pictures, 5);
}

// A button is quoted by what it shows, with its hint beside it, never by its hint as if that were its caption.
TEST(HelpPage, QuotesButtonsByTheirCaptionsWithTheirHintsBeside) {
    std::string page = HelpPage();
    struct Case {
        const char* caption;
        const char* hint;
    } cases[] = {
        {"退隐", "金盆洗手，退隐天涯"},
        {"租车库", "租用新车库，停放更多车辆。"},
        {"租房", "租用更大的藏身处。"},
        {"休息", "今日休息……"},
        {"搭机", "搭机前往其他城市"},
        {"驾车", "驱车前往其他城市"},
        {"贷款", "贷款确认"},
        {"拒付", "拒不支付"},
        {"新游戏", "开始新的游戏"},
        {"继续", "继续最近的游戏进度"},
        {"菜单", "点击查看游戏的系统菜单"},
        {"切换", "切换到其他城市"},
    };
    for (const Case& c : cases) {
        std::string caption = GbkToUtf8(c.caption), hint = GbkToUtf8(c.hint);
        EXPECT_NE(page.find("<span class=\"btn\">" + caption + "</span>"), std::string::npos) << caption;
        EXPECT_NE(page.find(hint), std::string::npos) << hint;
        EXPECT_EQ(page.find("<span class=\"btn\">" + hint), std::string::npos) << hint;
        EXPECT_EQ(page.find(GbkToUtf8("“") + hint + GbkToUtf8("”")), std::string::npos)
            << hint << " is quoted as if it were the caption";
    }
}

// The turn-action table shows the action screen's own icon beside each key: cell k of the strip for action k.
TEST(HelpPage, TheTurnActionsShowTheirIcons) {
    std::string page = HelpPage();
    size_t at = page.find("id=\"turns\"");
    ASSERT_NE(at, std::string::npos);
    for (int k = 0; k < 14; ++k) {
        std::string cell = "<span class=\"act\" style=\"background-position: -" + std::to_string(36 * k) + "px 0\"";
        size_t next = page.find(cell, at);
        ASSERT_NE(next, std::string::npos) << "icon " << k;
        at = next;
    }
    EXPECT_NE(page.find("url(\"../Images/activities.bmp\")"), std::string::npos);
}

TEST(HelpPage, NamesEveryCityAndTheKeys) {
    std::string page = HelpPage();
    for (int city = 1; city <= CityCount; ++city) {
        SetupCity(city);
        std::string name = GbkToUtf8(GetCityName(city));
        ASSERT_FALSE(name.empty());
        EXPECT_NE(page.find(name), std::string::npos) << "city " << city;
    }
    for (const char* key : {"F1", "F5", "F6", "F7"}) EXPECT_NE(page.find(key), std::string::npos) << key;
}

// The text between the first open and the next close at or after from; empty when there is none.
std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t& from) {
    const size_t at = text.find(open, from);
    if (at == std::string::npos) {
        from = std::string::npos;
        return {};
    }
    const size_t begin = at + open.size(), end = text.find(close, begin);
    from = end == std::string::npos ? end : end + close.size();
    return end == std::string::npos ? std::string() : text.substr(begin, end - begin);
}

// Every step the engine gives a tool has its row, naming exactly the tools that beat it and the skill it
// leans on; and every row is such a step.
TEST(HelpPage, TheDefenceTableNamesExactlyTheToolsOfEveryStepThatNeedsOne) {
    const std::string page = HelpPage();
    std::set<uint32_t> toolSteps;
    std::set<std::string> toolNames, namesWithARow;
    for (int i = 0; i < StepToolRowCount; ++i) {
        const GStepToolRow& row = StepToolTable[i];
        if (row.Tools[0] == 0) continue;
        std::set<std::string> expected;
        for (uint32_t id : row.Tools) {
            if (id == 0) break;
            expected.insert(GbkToUtf8(GetItemName(id)));
        }
        toolNames.insert(expected.begin(), expected.end());
        for (uint32_t step : row.Steps) {
            if (step == 0) break;
            toolSteps.insert(step);
            size_t at = 0;
            const std::string tr = Between(page, "<tr id=\"step-" + std::to_string(step) + "\">", "</tr>", at);
            ASSERT_FALSE(tr.empty()) << "no row for step " << step;
            std::set<std::string> named;
            for (size_t from = 0;;) {
                std::string name = Between(tr, "<b class=\"tool\">", "</b>", from);
                if (from == std::string::npos) break;
                named.insert(name);
            }
            EXPECT_EQ(named, expected) << "step " << step;
            size_t skillAt = 0;
            EXPECT_EQ(Between(tr, "<td class=\"skill\">", "</td>", skillAt), GbkToUtf8(GetSkillName(row.Skill)))
                << "step " << step;
        }
        // Each tool with the cell it must be worn in.
        for (uint32_t id : row.Tools) {
            if (id == 0) break;
            size_t at = 0;
            const std::string tr = Between(page, "<tr id=\"item-" + std::to_string(id) + "\">", "</tr>", at);
            if (tr.empty()) continue; // a second tool of the same name is shown once
            namesWithARow.insert(GbkToUtf8(GetItemName(id)));
            size_t cellAt = 0;
            EXPECT_EQ(Between(tr, "<td class=\"worn\">", "</td>", cellAt),
                      GbkToUtf8(GetItemName(GetSectionPlaceholderItem(ItemInfo(id).PreferredSection))))
                << "item " << id;
        }
    }
    ASSERT_FALSE(toolSteps.empty());
    EXPECT_EQ(namesWithARow, toolNames) << "every tool has its row of the tools table";
    for (size_t from = 0;;) {
        const std::string step = Between(page, "<tr id=\"step-", "\"", from);
        if (from == std::string::npos) break;
        EXPECT_TRUE(toolSteps.count(static_cast<uint32_t>(std::stoul(step)))) << "step " << step << " needs no tool";
    }
}

// The text of the element of the page with the id: from the end of its opening tag to the close given.
std::string ById(const std::string& page, const std::string& id, const std::string& close) {
    const size_t at = page.find(" id=\"" + id + "\"");
    if (at == std::string::npos) return {};
    const size_t begin = page.find('>', at) + 1, end = page.find(close, begin);
    return end == std::string::npos ? std::string() : page.substr(begin, end - begin);
}

// The number of a generated part with its id, as the page writes it.
std::string Figure(const std::string& page, const std::string& id) { return ById(page, id, "</b>"); }

// A chance in whole percent where it has no decimal, else with one: as the page writes its chances.
std::string PercentText(double chance) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", chance * 100);
    std::string out = text;
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
    return out + "%";
}

// A daily rate as the lender's panel writes it, with two decimals.
std::string Percent2(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", 100.0 * rate);
    return text;
}

double FactorOf(int32_t difficulty) {
    const int32_t kept = Difficulty;
    Difficulty = difficulty;
    const double f = GetDifficultyFactor();
    Difficulty = kept;
    return f;
}

// Keeps what a new game changes (the difficulty, the city, the person templates) and puts it back, with an
// empty world, however the test ends.
struct KeptGameState {
    int32_t difficulty = Difficulty, city = CurrentCity, templateCount = PersonTemplateCount;
    std::vector<GPersonTemplate> templates{PersonTemplates, PersonTemplates + MaxPersonTemplates};
    ~KeptGameState() {
        FreeWorld();
        ClearWorld();
        Difficulty = difficulty;
        CurrentCity = city;
        std::copy(templates.begin(), templates.end(), PersonTemplates);
        PersonTemplateCount = templateCount;
    }
};

// A new game at the difficulty, drawn from the seed, as the new-game dialog starts one.
void NewGame(uint64_t seed, int32_t difficulty) {
    FreeWorld();
    ClearWorld();
    std::memset(PersonTemplates, 0, sizeof(PersonTemplates));
    StrCopyN(PersonTemplates[0].Name, "托尼", sizeof(PersonTemplates[0].Name));
    PersonTemplates[0].Male = 1;
    PersonTemplateCount = 1;
    RandSeed(seed);
    Difficulty = difficulty;
    CurrentCity = Random(7) + 1;
    GPerson* hero = AddPerson(nullptr, 1, 1, true);
    GCityMap map;
    map.GenerateWorld(hero);
}

// Every starting debt has its row: the days it runs as the debts page shows them on day 1 and its amount at
// each difficulty; and a new game at each difficulty owes exactly those, in that order.
TEST(HelpPage, TheStartingDebtsTableShowsEachDebtsDaysAndAmountAtEveryDifficulty) {
    const std::string page = HelpPage();
    for (int32_t i = 1; i <= StartingDebtCount; ++i) {
        size_t at = 0;
        const std::string tr = Between(page, "<tr id=\"debt-" + std::to_string(i) + "\">", "</tr>", at);
        ASSERT_FALSE(tr.empty()) << "no row for starting debt " << i;
        size_t due = 0;
        EXPECT_EQ(Between(tr, "<td class=\"due\">", "</td>", due),
                  std::to_string(StartingDebtDays[i - 1]) + GbkToUtf8(" 天"))
            << "debt " << i;
        for (int32_t d = 1; d <= 4; ++d) {
            size_t cell = 0;
            EXPECT_EQ(Between(tr, "<td class=\"amount-" + std::to_string(d) + "\">", "</td>", cell),
                      FormatMoney(StartingDebtAmount(FactorOf(d), i)))
                << "debt " << i << ", difficulty " << d;
        }
    }
    EXPECT_EQ(page.find("<tr id=\"debt-" + std::to_string(StartingDebtCount + 1) + "\">"), std::string::npos);

    const KeptGameState kept;
    const uint64_t seed = 6502;
    for (int32_t d = 1; d <= 4; ++d) {
        NewGame(seed + d, d);
        ASSERT_EQ(DebtCount, StartingDebtCount) << "difficulty " << d << ", seed " << seed + d;
        int64_t total = 0;
        for (int32_t i = 0; i < DebtCount; ++i) {
            size_t at = 0;
            const std::string tr = Between(page, "<tr id=\"debt-" + std::to_string(i + 1) + "\">", "</tr>", at);
            size_t due = 0, cell = 0;
            const GDebt& debt = *Debts[i];
            EXPECT_EQ(Between(tr, "<td class=\"due\">", "</td>", due), std::to_string(debt.DaysLeft) + GbkToUtf8(" 天"))
                << "debt " << i + 1 << ", difficulty " << d << ", seed " << seed + d;
            EXPECT_EQ(Between(tr, "<td class=\"amount-" + std::to_string(d) + "\">", "</td>", cell),
                      FormatMoney(debt.Amount))
                << "debt " << i + 1 << ", difficulty " << d << ", seed " << seed + d;
            EXPECT_EQ(Figure(page, "boss-rate"), Percent2(debt.DailyRate)) << "debt " << i + 1;
            total += debt.Amount;
        }
        size_t at = 0, cell = 0;
        const std::string tr = Between(page, "<tr id=\"debt-total\">", "</tr>", at);
        EXPECT_EQ(Between(tr, "<td class=\"amount-" + std::to_string(d) + "\">", "</td>", cell),
                  FormatMoney(static_cast<int32_t>(total)))
            << "difficulty " << d << ": the status's debt on day 1";
    }
}

// What an overdue debt brings, each figure the day's debt rules' own.
TEST(HelpPage, TheOverdueDebtListGivesTheDebtRulesOwnFigures) {
    const std::string page = HelpPage();
    const struct {
        const char* id;
        std::string figure;
    } cases[] = {
        {"overdue-rate", PercentText(OverdueDailyRate)},
        {"overdue-goodwill", std::to_string(static_cast<int>(OverdueGoodwillLoss))},
        {"overdue-complaint", PercentText(OverdueComplaintChance)},
        {"overdue-respect", std::to_string(-OverdueComplaintRespect)},
        {"boss-follow", PercentText(BossFollowChance)},
        {"collector-visit", PercentText(CollectorVisitChance)},
        {"collector-attack", PercentText(CollectorAttackChance)},
        {"boss-wander", PercentText(BossWanderChance)},
    };
    for (const auto& c : cases) EXPECT_EQ(Figure(page, c.id), c.figure) << c.id;
    // The grace Respect earns, step by step.
    const int32_t keptRespect = Respect;
    const bool keptMode = AdvancedMode;
    AdvancedMode = true;
    for (Respect = 0; Respect <= 100; ++Respect) {
        const int32_t days = GetRespectGraceDays();
        if (days == 0) continue;
        EXPECT_NE(page.find(GbkToUtf8("宽限 ") + std::to_string(days) + GbkToUtf8(" 天")), std::string::npos)
            << "Respect " << Respect;
    }
    Respect = keptRespect;
    AdvancedMode = keptMode;
}

// The alarm's steps as the engine plays them: the turn's, each car theft step's of the defence table by its
// choice line, the witness's, the lost turn's; and its top and what comes after.
TEST(HelpPage, TheAlarmTableGivesTheEnginesIncrementsAndEveryLoudStepByItsLabel) {
    const std::string page = HelpPage();
    EXPECT_EQ(Figure(page, "alarm-full"), std::to_string(FullAlarm));
    EXPECT_EQ(Figure(page, "alarm-turn-n"), "+" + std::to_string(TurnAlarm));
    EXPECT_EQ(Figure(page, "alarm-witness-n"), GbkToUtf8("再 +") + std::to_string(WitnessAlarm));
    EXPECT_EQ(Figure(page, "alarm-lost-n"), "+" + std::to_string(LostTurnAlarm));
    EXPECT_EQ(Figure(page, "alarm-more-n"), PercentText(ReinforcementChance));
    EXPECT_EQ(Figure(page, "alarm-shout"), PercentText(PoliceShoutChance));
    EXPECT_EQ(Figure(page, "alarm-edge"), std::to_string(SceneEdge));
    EXPECT_EQ(Figure(page, "alarm-chase"), std::to_string(ChaseTurns));
    EXPECT_EQ(Figure(page, "alarm-surround"), PercentText(SurroundChance));

    // The car theft's rows of the defence table, by the alarm their step sets.
    std::map<int32_t, std::set<std::string>> expected;
    for (size_t from = 0;;) {
        const std::string step = Between(page, "<tr id=\"step-", "\"", from);
        if (from == std::string::npos) break;
        size_t at = 0;
        const std::string tr = Between(page, "<tr id=\"step-" + step + "\">", "</tr>", at);
        size_t cell = 0;
        if (Between(tr, "<td>", "</td>", cell) != GbkToUtf8("偷车")) continue;
        const int32_t alarm = GetCarTheftStepAlarm(static_cast<uint32_t>(std::stoul(step)));
        size_t label = 0;
        if (alarm != 0) expected[alarm].insert(Between(tr, "<span class=\"choice\">", "</span>", label));
    }
    ASSERT_FALSE(expected.empty());
    for (const auto& [alarm, labels] : expected) {
        const std::string li = ById(page, "alarm-step-" + std::to_string(alarm), "</li>");
        ASSERT_FALSE(li.empty()) << "no line for the steps that set " << alarm;
        std::set<std::string> named;
        for (size_t from = 0;;) {
            std::string label = Between(li, "<span class=\"choice\">", "</span>", from);
            if (from == std::string::npos) break;
            named.insert(label);
        }
        EXPECT_EQ(named, labels) << "alarm " << alarm;
    }
    for (size_t from = 0;;) {
        const std::string alarm = Between(page, "<li id=\"alarm-step-", "\"", from);
        if (from == std::string::npos) break;
        EXPECT_TRUE(expected.count(std::stoi(alarm))) << "no step sets the alarm " << alarm;
    }
}

// The chance of a craft step for each skill in the table: the skill's part as the screen tells it after a
// failed try, and the step's, the skill's chance times the tool's.
TEST(HelpPage, TheChanceTableMultipliesTheSkillsChanceAsTheScreenShowsItByTheTools) {
    const std::string page = HelpPage();
    const GStepToolRow* row = FindStepTools(StepStartIgnition);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(IsCraftSkill(row->Skill));
    const int32_t tool = ItemInfo(ItemWireCutter).Stats[3];
    const size_t table = page.find("<table class=\"chances\">");
    ASSERT_NE(table, std::string::npos);
    EXPECT_NE(page.rfind(GbkToUtf8(GetItemName(ItemWireCutter) + "</b>（" + IntToStr(tool) + "%）"), table),
              std::string::npos)
        << "the example's tool with its own chance";
    int rows = 0;
    for (size_t from = 0;;) {
        const std::string points = Between(page, "<tr id=\"chance-", "\"", from);
        if (from == std::string::npos) break;
        ++rows;
        const int32_t skill = std::stoi(points);
        const float chance = static_cast<float>(static_cast<double>(SkillToChance(skill)));
        const std::string tr = ById(page, "chance-" + points, "</tr>");
        size_t a = 0, b = 0;
        EXPECT_EQ(Between(tr, "<td class=\"skill-chance\">", "</td>", a),
                  std::to_string(ShownSkillPercent(chance)) + "%")
            << "skill " << skill;
        EXPECT_EQ(Between(tr, "<td class=\"step-chance\">", "</td>", b),
                  PercentText(static_cast<double>(chance) * tool * 0.01))
            << "skill " << skill;
    }
    EXPECT_GE(rows, 4);
    EXPECT_NE(page.find("<tr id=\"chance-" + std::to_string(MaxEffectiveSkill) + "\">"), std::string::npos)
        << "the top of what a skill gives";
    EXPECT_EQ(Figure(page, "chance-base"), PercentText(static_cast<double>(SkillToChance(0))));
    EXPECT_EQ(Figure(page, "chance-point"),
              PercentText(static_cast<double>(SkillToChance(1)) - static_cast<double>(SkillToChance(0))));
}

// Readable without the game's pictures, and its Chinese whole: every picture has its words, no character
// was lost on the way from the game's GBK, and every generated part found its place.
TEST(HelpPage, EveryPictureHasItsWordsAndNoTextWasLost) {
    const std::string page = HelpPage();
    EXPECT_EQ(page.find("\xEF\xBF\xBD"), std::string::npos) << "a character that did not convert";
    EXPECT_EQ(page.find("<!--@"), std::string::npos);
    for (size_t at = page.find("<img"); at != std::string::npos; at = page.find("<img", at + 1)) {
        const std::string tag = page.substr(at, page.find('>', at) - at);
        EXPECT_NE(tag.find(" alt=\""), std::string::npos) << tag;
    }
    int figures = 0;
    for (size_t at = page.find("role=\"img\""); at != std::string::npos; at = page.find("role=\"img\"", at + 1)) {
        const std::string tag = page.substr(at, page.find('>', at) - at);
        EXPECT_NE(tag.find(" aria-label=\""), std::string::npos) << tag;
        ++figures;
    }
    EXPECT_GE(figures, 1) << "the items frame's picture";
}

} // namespace
