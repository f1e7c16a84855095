#include <gtest/gtest.h>
#include <string>

#include "foundation/Richlabel.h"

namespace {

class RichLabel : public testing::Test {
protected:
    RichLabel() : form(nullptr), log(new TfRichLabel(&form)) { log->SetBounds(0, 0, 199, 84); }

    int RowHeight() {
        TBitmap b;
        b.Canvas()->Font.Name = "Arial";
        b.Canvas()->Font.SetHeight(-12);
        return b.Canvas()->TextHeight(" ");
    }
    // Rows the last Draw laid out: the picture is 2 + rows x h + 2 pixels high.
    int Rows() { return (log->imgLabel->Height - 4) / RowHeight(); }

    TForm form;
    TfRichLabel* log;
};

TEST_F(RichLabel, EmptyTextsAddNothingAndTheOldestLineGoes) {
    log->AddLine(clBlack, nullptr);
    log->AddLine(clBlack, "");
    EXPECT_EQ(log->LineCount(), 0);
    for (int i = 0; i < 129; ++i) log->AddLine(clNavy, ("line " + std::to_string(i)).c_str());
    EXPECT_EQ(log->LineCount(), 128);
    EXPECT_STREQ(log->LineText(0), "line 1");
    EXPECT_STREQ(log->LineText(127), "line 128");
}

TEST_F(RichLabel, LongTextsKeepTheirFirst511Bytes) {
    std::string text(600, 'x');
    log->AddLine(clGreen, text.c_str());
    EXPECT_EQ(std::string(log->LineText(0)), std::string(511, 'x'));
    EXPECT_EQ(log->LineColour(0), clGreen);
}

TEST_F(RichLabel, RowsFollowLineBreaks) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        int rows;
    } cases[] = {
        {"empty log", {}, 1},
        {"one line ending in LF", {"abc\n"}, 1},
        {"two lines with LF", {"abc\n", "def\n"}, 2},
        {"no trailing break joins the next line", {"abc", "def\n"}, 1},
        {"CR LF in the middle makes an empty row", {"abc\r\n", "def\n"}, 3},
        {"CR LF at the very end keeps one break", {"abc\r\n"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        for (const char* l : c.lines) log->AddLine(clBlack, l);
        log->Draw();
        EXPECT_EQ(log->imgLabel->Width, 199);
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(RichLabel, LongChineseLineBreaksBetweenCharactersWithoutAnEmptyRow) {
    std::string sentence;
    for (int i = 0; i < 40; ++i) sentence += "警";
    log->AddLine(clMaroon, (sentence + "\n").c_str());
    log->Draw();
    int rows = Rows();
    EXPECT_GE(rows, 3);
    TBitmap* picture = log->imgLabel->Picture->Bitmap();
    // Ink in the first row: nothing was left empty.
    int h = RowHeight();
    bool ink = false;
    for (int y = 2; y < 2 + h && !ink; ++y)
        for (int x = 4; x < 180; ++x)
            if (picture->Canvas()->Pixels(x, y) != 8698330u) {
                ink = true;
                break;
            }
    EXPECT_TRUE(ink);
    // Nothing is drawn in the right margin.
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 199 - 18; x < 199; ++x) ASSERT_EQ(picture->Canvas()->Pixels(x, y), 8698330u) << x << "," << y;
}

TEST_F(RichLabel, LogGrowsInBandsAndScrollsToTheEnd) {
    for (int i = 0; i < 30; ++i) log->AddLine(clBlack, ("[001] 第" + std::to_string(i) + "行\n").c_str());
    log->Draw();
    EXPECT_EQ(Rows(), 30);
    log->ScrollToEnd();
    EXPECT_EQ(log->VertScrollBar->Position(), log->imgLabel->Height - log->Height);
    EXPECT_EQ(log->imgLabel->Top, -log->VertScrollBar->Position());
    log->Draw();
    EXPECT_EQ(log->imgLabel->Top, -log->VertScrollBar->Position());
}

} // namespace
