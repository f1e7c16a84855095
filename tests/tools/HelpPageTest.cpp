// The help page as the build leaves it in Help/: one plain page in the game's style, and its generated parts
// read back against the tables they come from.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Charset.h"
#include "scenes/engine/StepTools.h"
#include "support/FileHelpers.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Items.h"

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
