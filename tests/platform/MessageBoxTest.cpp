#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "support/Driver.h"

namespace {

const char ResolutionWarning[] = "抱歉，在当前分辨率下无法运行“KestraneⅥ：Tessaly”。请将屏幕分辨率调整到800×600或更高，"
                                 "再启动本游戏。";
const std::string LongPath = "/home/a-player-with-a-long-name/games/strategy/Kestrane-6.0-linux-x86_64/build/"
                             "release/game/Save/a-saved-game-with-a-name-nobody-would-type.sav";

bool Inside(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// Whatever the text and the screen, the box lies on the screen, its lines within its text rectangle, and
// the text, the icon and the buttons inside the box and apart from each other.
TEST(MessageBoxLayout, LongTextsWrapAndTheBoxFitsOnTheScreen) {
    struct Case {
        const char* name;
        AnsiString text;
        unsigned flags;
        int screenW, screenH;
        size_t minLines;
    } cases[] = {
        {"a short line", "Unknown error.", MB_ICONERROR, 1024, 768, 1},
        {"a file error with a long path", "Cannot read from " + LongPath + ".", MB_ICONERROR, 1024, 768, 2},
        {"the resolution warning on a small screen", ResolutionWarning, MB_ICONWARNING, 1024, 576, 2},
        {"a question", "放弃当前的进度，退出游戏么？", MB_YESNO | MB_ICONQUESTION, 1024, 768, 1},
        {"a word wider than any screen", std::string(400, 'W'), MB_OK, 640, 480, 4},
        {"lines of their own", "第一行\n第二行\r\n\n第四行", MB_ICONINFORMATION, 1024, 768, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRect screen = Rect(0, 0, c.screenW, c.screenH);
        TMessageBoxLayout l = LayOutMessageBox(c.text, "Kestrane Ⅵ", c.flags, screen, TRect{});
        int w = l.box.Right - l.box.Left, h = l.box.Bottom - l.box.Top;
        TRect inBox = Rect(0, 0, w, h);
        EXPECT_TRUE(Inside(l.box, screen)) << l.box.Left << "," << l.box.Top << " " << w << "x" << h;
        EXPECT_LE(w, c.screenW - 16) << "a margin is left on each side";
        EXPECT_GE(l.lines.size(), c.minLines);
        EXPECT_TRUE(Inside(l.text, inBox));
        for (const TextLine& line : l.lines) EXPECT_LE(line.width, l.text.Right - l.text.Left) << line.text;
        EXPECT_EQ(static_cast<int>(l.lines.size()) * l.lineHeight, l.text.Bottom - l.text.Top);
        EXPECT_EQ(l.caption, Rect(0, 0, w, 22));
        EXPECT_EQ(l.icon.Right > l.icon.Left, (c.flags & MB_ICONMASK) != 0);
        if (l.icon.Right > l.icon.Left) {
            EXPECT_LE(l.icon.Right, l.text.Left) << "the icon stands left of the text";
        }
        for (const TMessageBoxButton& b : l.buttons) {
            EXPECT_TRUE(Inside(b.place, inBox));
            EXPECT_GE(b.place.Top, l.text.Bottom) << "the buttons stand below the text";
        }
        // Every character of the text is on a line: nothing is lost to the wrap.
        std::string joined, original;
        for (const TextLine& line : l.lines) joined += line.text;
        for (char ch : c.text)
            if (ch != ' ' && ch != '\r' && ch != '\n') original += ch;
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, original);
    }
}

TEST(MessageBoxLayout, ATextTallerThanTheScreenIsCutWithDotsAndTheBoxStillFits) {
    AnsiString text;
    for (int i = 0; i < 200; ++i) text += "第" + std::to_string(i) + "行的文字。\n";
    TRect screen = Rect(0, 0, 1024, 576);
    TMessageBoxLayout l = LayOutMessageBox(text, "Kestrane Ⅵ", MB_ICONERROR, screen, TRect{});
    EXPECT_TRUE(Inside(l.box, screen));
    EXPECT_LE(l.box.Bottom - l.box.Top, 576 - 16);
    ASSERT_GT(l.lines.size(), 10u);
    EXPECT_LT(l.lines.size(), 200u);
    const AnsiString& last = l.lines.back().text;
    EXPECT_EQ(last.substr(last.size() - 3), "...");
}

TEST(MessageBoxLayout, TheBoxCentresOverItsOwnerAndStaysOnTheScreen) {
    TRect screen = Rect(0, 0, 1024, 768);
    struct Case {
        const char* name;
        TRect owner;
        bool centredOverOwner;
    } cases[] = {
        {"no owner: the screen's middle", TRect{}, false},
        {"an owner in the middle of the screen", Bounds(100, 80, 690, 580), true},
        {"an owner hanging off the bottom right", Bounds(900, 700, 690, 580), false},
        {"an owner hanging off the top left", Bounds(-600, -500, 690, 580), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMessageBoxLayout l = LayOutMessageBox("Cannot write game data to " + LongPath + ".", "Kestrane Ⅵ",
                                               MB_ICONERROR, screen, c.owner);
        EXPECT_TRUE(Inside(l.box, screen));
        TRect over = c.owner.Right > c.owner.Left ? c.owner : screen;
        int dx = (l.box.Left + l.box.Right) - (over.Left + over.Right);
        int dy = (l.box.Top + l.box.Bottom) - (over.Top + over.Bottom);
        if (c.centredOverOwner || c.owner.Right <= c.owner.Left) {
            EXPECT_LE(std::abs(dx), 1);
            EXPECT_LE(std::abs(dy), 1);
        }
    }
}

TEST(MessageBoxLayout, TheButtonsAndEscFollowTheFlags) {
    struct Case {
        unsigned flags;
        std::vector<int> answers;
        int escape;
    } cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDNO},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TMessageBoxLayout l = LayOutMessageBox("?", "Error", c.flags, Rect(0, 0, 800, 600), TRect{});
        std::vector<int> answers;
        for (const TMessageBoxButton& b : l.buttons) answers.push_back(b.answer);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(l.escapeAnswer, c.escape);
        EXPECT_EQ(l.icon.Right > l.icon.Left, (c.flags & MB_ICONMASK) != 0);
    }
}

// Dark pixels inside a rectangle of the picture: drawn text.
int InkIn(const TBitmap& shot, const TRect& r) {
    int ink = 0;
    for (int y = std::max(0, r.Top); y < std::min(shot.Height(), r.Bottom); ++y) {
        const uint8_t* row = shot.ScanLine(y);
        for (int x = std::max(0, r.Left); x < std::min(shot.Width(), r.Right); ++x)
            if (row[4 * x] < 96 && row[4 * x + 1] < 96 && row[4 * x + 2] < 96) ++ink;
    }
    return ink;
}

// The box the game shows for the system's messages is a form of ours: Chinese text drawn in our fonts, a
// size that fits the screen, answered through its buttons and keys.
TEST(SystemMessageBox, IsDrawnInTheGamesFontsAndAnsweredThroughItsButtons) {
    if (!MissingFontMessage().empty()) GTEST_SKIP() << MissingFontMessage();
    TDriver d;
    d.Backend->ScreenW = 1024;
    d.Backend->ScreenH = 576;
    TMessageBoxLayout layout =
        LayOutMessageBox(ResolutionWarning, "Kestrane Ⅵ", MB_ICONWARNING, Rect(0, 0, 1024, 576), TRect{});
    int shown = 0;
    TBitmap shot;
    d.OnModal = [&](TForm* box) {
        ++shown;
        EXPECT_EQ(box->Name, "frmSystemBox");
        EXPECT_EQ(box->Caption, "Kestrane Ⅵ");
        EXPECT_EQ(box->Left, layout.box.Left);
        EXPECT_EQ(box->Width, layout.box.Right - layout.box.Left);
        ASSERT_TRUE(d.Capture(box, shot));
        d.Click(d.Find(box, "btnOk"));
    };
    EXPECT_EQ(Application->MessageBox(ResolutionWarning, "Kestrane Ⅵ", MB_ICONWARNING), IDOK);
    EXPECT_EQ(shown, 1);
    ASSERT_FALSE(shot.Empty());
    EXPECT_LE(shot.Width(), 1024);
    EXPECT_LE(shot.Height(), 576);
    // The text's lines carry ink, a good deal per line (a line of blanks or of boxes would not).
    int ink = InkIn(shot, layout.text);
    EXPECT_GT(ink, 150 * static_cast<int>(layout.lines.size())) << ink;
    ::mkdir("../screenshots", 0777);
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/system-box-resolution-warning.png"));

    // A yes-no question: Esc answers No, the Yes button Yes.
    d.OnModal = [&](TForm*) { d.Key(VK_ESCAPE); };
    EXPECT_EQ(Application->MessageBox("替换它吗？", "Kestrane Ⅵ", MB_YESNO | MB_ICONWARNING), IDNO);
    d.OnModal = [&](TForm* box) { d.Click(d.Find(box, "btnYes")); };
    EXPECT_EQ(Application->MessageBox("替换它吗？", "Kestrane Ⅵ", MB_YESNO | MB_ICONWARNING), IDYES);

    // A long file error keeps to the screen, wrapped.
    d.Backend->ScreenH = 768;
    d.OnModal = [&](TForm* box) {
        ASSERT_TRUE(d.Capture(box, shot));
        EXPECT_GE(box->Left, 0);
        EXPECT_LE(box->Left + box->Width, 1024);
        d.Key(VK_RETURN);
    };
    EXPECT_EQ(Application->MessageBox("Cannot read from " + LongPath + ".", "Kestrane Ⅵ", MB_ICONERROR), IDOK);
    EXPECT_GT(InkIn(shot, TRect{0, 0, shot.Width(), shot.Height()}), 150) << "the wrapped error is drawn";
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/system-box-file-error.png"));
    EXPECT_EQ(Application->AbandonedModals, 0);
}

// The caption strip moves the box with the pointer, step by step to the end of the drag.
TEST(SystemMessageBox, TheCaptionStripDragsTheBoxByThePointersWholeWay) {
    TDriver d;
    TPoint start, end;
    d.OnModal = [&](TForm* box) {
        start = Point(box->Left, box->Top);
        d.Press(box, 40, 10);
        for (int i = 1; i <= 10; ++i) d.MoveTo(box, 40 + 5, 10 + 3); // each step is 5, 3 from where it now is
        d.Release(box, 40, 10); // where the pointer now is: the box followed it, so it is over the pressed point
        end = Point(box->Left, box->Top);
        d.Key(VK_ESCAPE);
    };
    EXPECT_EQ(Application->MessageBox("Unknown error.", "Kestrane Ⅵ", MB_ICONERROR), IDOK);
    EXPECT_EQ(end.x - start.x, 50);
    EXPECT_EQ(end.y - start.y, 30);
}

} // namespace
