#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Links.h"
#include "foundation/Msgbox.h"
#include "platform/Graphics.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A path or a link has no space the box could break at: the text cuts it into lines the box's width holds,
// after a slash where there is one, so all of it shows and reads back whole.
TEST(Links, ATargetTooWideForTheBoxIsCutIntoLinesThatFitAfterItsSlashes) {
    TBitmap measure;
    TCanvas* canvas = measure.Canvas();
    canvas->Font.Name = "Arial";
    canvas->Font.SetSize(MsgBoxTextSize);
    struct Case {
        const char* name;
        std::string target;
        bool cutAfterSlashes;
    } cases[] = {
        {"a short path, one line", "/opt/kestrane/Help/index.html", true},
        {"a deep path", "/home/player/games/strategy/kestrane-6.0.0.7/build/release/game/Help/index.html", true},
        {"a folder name wider than the box", "/srv/" + std::string(120, 'k') + "/Help/index.html", false},
        {"Chinese folder names", "/home/玩家/游戏/策略游戏/黑帮风云/第六版/正式发行版本/程序文件/Help/index.html",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = Lines(CannotOpenText(c.target, TOpened::HelpPage));
        ASSERT_GE(lines.size(), 2u);
        std::string joined;
        for (size_t i = 1; i < lines.size(); ++i) {
            joined += lines[i];
            EXPECT_LE(canvas->TextWidth(lines[i]), MsgBoxTextWidth) << lines[i];
            if (c.cutAfterSlashes && i + 1 < lines.size()) {
                EXPECT_EQ(lines[i].back(), '/') << lines[i];
            }
        }
        EXPECT_EQ(joined, c.target);
        if (c.target.size() < 40) {
            EXPECT_EQ(lines.size(), 2u) << "a target that fits stays on one line";
        }
    }
}

} // namespace
