#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// What the log shows: its picture as the image paints it.
std::vector<uint8_t> Shown(TfRichLabel* log) {
    TBitmap out;
    out.SetSize(log->imgLabel->Width, log->imgLabel->Height);
    log->imgLabel->Paint(out.Canvas(), 0, 0);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < out.Height(); ++y)
        pixels.insert(pixels.end(), out.ScanLine(y), out.ScanLine(y) + out.Width() * 4);
    return pixels;
}

// The colour that every pixel of one row of what the log shows has; clInvalid when they differ.
TColor RowColour(TfRichLabel* log, int y) {
    TBitmap out;
    out.SetSize(log->imgLabel->Width, log->imgLabel->Height);
    log->imgLabel->Paint(out.Canvas(), 0, 0);
    TColor first = out.Canvas()->Pixels(0, y);
    for (int x = 1; x < out.Width(); ++x)
        if (out.Canvas()->Pixels(x, y) != first) return clInvalid;
    return first;
}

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

// However many rows a log has, the two pixel rows below its last row show the log's background, also where
// the picture's band of rows ends right at the text.
TEST_F(RichLabel, TheMarginBelowTheLastRowIsTheBackground) {
    for (int rows = 1; rows <= 45; ++rows) {
        SCOPED_TRACE(rows);
        log->Clear();
        for (int i = 1; i <= rows; ++i) log->AddLine(clBlack, ("row " + std::to_string(i) + "\n").c_str());
        log->Draw();
        ASSERT_EQ(Rows(), rows);
        const int height = log->imgLabel->Height;
        EXPECT_EQ(RowColour(log, height - 2), 8698330u);
        EXPECT_EQ(RowColour(log, height - 1), 8698330u);
    }
}

// A dated line whose Chinese text fits a row of its own but not the rest of the prefix's row: the prefix
// stays on its row and the whole text moves to the next, drawn there as it is drawn alone.
TEST_F(RichLabel, AChineseTextThatFitsARowMovesWholeToTheNextRow) {
    TBitmap measure;
    measure.Canvas()->Font.Name = "Arial";
    measure.Canvas()->Font.SetHeight(-12);
    const std::string prefix = "[012] ";
    const int limit = 199 - 20, after = 4 + measure.Canvas()->TextWidth(prefix);
    std::string text;
    while (4 + measure.Canvas()->TextWidth(text + "警") <= limit) text += "警";
    ASSERT_GT(after + measure.Canvas()->TextWidth(text), limit) << "the text must not fit after the prefix";

    log->AddLine(clNavy, (prefix + text + "\n").c_str());
    log->Draw();
    EXPECT_EQ(Rows(), 2);
    TForm otherForm(nullptr);
    TfRichLabel* alone = new TfRichLabel(&otherForm);
    alone->SetBounds(0, 0, 199, 84);
    alone->AddLine(clNavy, (text + "\n").c_str());
    alone->Draw();
    const int h = RowHeight();
    TBitmap dated, plain;
    dated.SetSize(199, log->imgLabel->Height);
    log->imgLabel->Paint(dated.Canvas(), 0, 0);
    plain.SetSize(199, alone->imgLabel->Height);
    alone->imgLabel->Paint(plain.Canvas(), 0, 0);
    for (int y = 2; y < 2 + h; ++y)
        for (int x = 0; x < 199; ++x)
            ASSERT_EQ(dated.Canvas()->Pixels(x, y + h), plain.Canvas()->Pixels(x, y)) << x << "," << y;
    // The first row holds the prefix alone.
    for (int y = 2; y < 2 + h; ++y)
        for (int x = after; x < 199; ++x) ASSERT_EQ(dated.Canvas()->Pixels(x, y), 8698330u) << x << "," << y;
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

// A log drawn after every line, through the oldest lines dropping, shows what a log given its lines at once
// shows: the same size and the same pixels, whether the lines end in breaks, run on into the next line, wrap
// long Chinese sentences or end at a picture's doubling.
TEST_F(RichLabel, ALogDrawnLineByLineShowsWhatOneDrawnAtOnceShows) {
    std::string sentence;
    for (int i = 0; i < 60; ++i) sentence += i % 7 == 6 ? "，" : "警";
    struct Case {
        const char* name;
        int width;
        int lines;
        int batch; // lines added between draws
        std::vector<int> checks;
        std::string (*text)(int n, const std::string& sentence);
    } cases[] = {
        {"lines ending in LF",
         435,
         140,
         1,
         {1, 20, 129, 130, 140},
         [](int n, const std::string&) { return "[" + std::to_string(n) + "] 第" + std::to_string(n) + "行的消息\n"; }},
        {"long Chinese lines wrap",
         435,
         140,
         1,
         {3, 129, 140},
         [](int n, const std::string& s) { return s.substr(0, static_cast<size_t>(n % 3 + 2) * 24) + "\n"; }},
        {"lines that run on and CR LF",
         199,
         140,
         3,
         {40, 130, 131, 140},
         [](int n, const std::string&) {
             return n % 3 == 0 ? "run on " + std::to_string(n) + " "
                               : (n % 3 == 1 ? "ends with CR LF\r\n" : "plain line " + std::to_string(n) + "\n");
         }},
        {"twenty rows end at the picture's end",
         199,
         21,
         1,
         {19, 20, 21},
         [](int n, const std::string&) { return "row " + std::to_string(n) + "\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        log->SetBounds(0, 0, c.width, 84);
        std::vector<std::string> texts;
        std::vector<TColor> colours;
        for (int n = 1; n <= c.lines; ++n) {
            texts.push_back(c.text(n, sentence));
            colours.push_back(n % 2 ? clNavy : clMaroon);
            log->AddLine(colours.back(), texts.back().c_str());
            if (n % c.batch == 0 || n == c.lines) log->Draw();
            if (std::find(c.checks.begin(), c.checks.end(), n) == c.checks.end()) continue;
            SCOPED_TRACE(n);
            if (n % c.batch != 0) log->Draw();
            TForm otherForm(nullptr);
            TfRichLabel* fresh = new TfRichLabel(&otherForm);
            fresh->SetBounds(0, 0, c.width, 84);
            size_t from = texts.size() > TfRichLabel::MaxLines ? texts.size() - TfRichLabel::MaxLines : 0;
            for (size_t i = from; i < texts.size(); ++i) fresh->AddLine(colours[i], texts[i].c_str());
            fresh->Draw();
            ASSERT_EQ(log->imgLabel->Width, fresh->imgLabel->Width);
            ASSERT_EQ(log->imgLabel->Height, fresh->imgLabel->Height);
            EXPECT_TRUE(Shown(log) == Shown(fresh));
        }
    }
}

} // namespace
