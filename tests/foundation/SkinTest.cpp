/*
 * Checks how pictures are found, loaded and kept, and how the interface is drawn from them: form
 * backgrounds, button glyphs, window placement, gauges and alpha blending. The tests on the folder
 * fixture write small coded bitmaps, load them by name and read back sizes and pixels; the
 * expectations treat pixel (x, y) of a coded picture as RGB(x, y, tag), so one colour tells both
 * which file was used and which part of it. Loads share state between calls, so those tests depend
 * on the order of write, time stamp, forget and load. The drawing tests work on bitmaps in memory
 * and compare them with hand-computed pixels, with text drawn alone, or with a slow reference
 * blend.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <thread>

#include "foundation/Skin.h"
#include "platform/Controls.h"
#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "support/SkinFolder.h"

namespace {

using SkinFolder = SkinFolderTest;

TEST_F(SkinFolder, LoadedPicturesBecomeThirtyTwoBit) {
    // The three numbers are width, height and the tag that ends up in the blue channel.
    WriteCoded("Images/pic.bmp", 4, 3, 1);
    TBitmap b;
    LoadImage(&b, "pic");
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    // A name without a file is no error: the bitmap keeps the size and pixel format it had before
    // the call, which is why it is given a size first.
    TBitmap missing;
    missing.SetSize(2, 2);
    LoadImage(&missing, "nothing");
    EXPECT_EQ(missing.Width(), 2);
    EXPECT_EQ(missing.PixelFormat(), pfDevice);
}

// Picture k lies in file (k - 1) / 10 + 1 at frame (k - 1) % 10, both counted from the one-based
// k. So k = 10 is frame 9 of persons01, k = 11 is frame 0 of persons02 and k = 20 is its frame 9;
// a small picture comes from the file with an added "s". Each file has its own width, so the width
// loaded names the file.
TEST_F(SkinFolder, StripsHoldTenPicturesAFile) {
    WriteCoded("Images/persons01.bmp", 10, 1, 0);
    WriteCoded("Images/persons02.bmp", 20, 1, 0);
    WriteCoded("Images/persons01s.bmp", 30, 1, 0);
    struct Case {
        bool small;
        int k;
        int width;
        int frame;
    } cases[] = {{false, 1, 10, 0}, {false, 10, 10, 9}, {false, 11, 20, 0}, {false, 20, 20, 9}, {true, 3, 30, 2}};
    for (const Case& c : cases) {
        TBitmap b;
        // Starts at a value no case expects, so a frame left unset by the call shows up as a
        // failure.
        int frame = -1;
        LoadImageStrip(c.small, &b, "persons", frame, c.k);
        EXPECT_EQ(b.Width(), c.width) << c.k;
        EXPECT_EQ(frame, c.frame) << c.k;
    }
    TBitmap b;
    // Here the number is that of the file itself, not of a picture in a strip: 2 gives persons02,
    // 20 pixels wide.
    LoadNumberedImage(&b, "persons", 2);
    EXPECT_EQ(b.Width(), 20);
}

// Id 7 is padded to 0007, with "s" added for the small picture. The two files differ in width, 5
// and 6, so mixing them up would be noticed.
TEST_F(SkinFolder, UserPicturesAreNamedByFourDigitIds) {
    WriteCoded("UserData/0007s.bmp", 5, 5, 0);
    WriteCoded("UserData/0007.bmp", 6, 6, 0);
    TBitmap small, large;
    LoadUserPicture(true, &small, 7);
    LoadUserPicture(false, &large, 7);
    EXPECT_EQ(small.Width(), 5);
    EXPECT_EQ(large.Width(), 6);
}

// Counts the picture files read from disk, by path, while it lives.
class PictureReads {
public:
    PictureReads() {
        // The hook holds this object's address, so it has to be taken back in the destructor
        // before Count is gone; a later load would otherwise write into a dead map.
        SetPictureFileReadHook([this](const AnsiString& path) { ++Count[path]; });
    }
    ~PictureReads() { SetPictureFileReadHook(nullptr); }
    std::map<AnsiString, int> Count;
};

// Follows one path through a series of loads, so every step relies on what the earlier ones left
// kept. The read count tells whether the disk was used, and the blue channel tells which version
// of the file is shown.
TEST_F(SkinFolder, APictureIsReadOnceAndSharedUntilItsFileChanges) {
    namespace fs = std::filesystem;
    const std::string path = folder.Path + "Images/kept.bmp";
    // Time stamps of files written long ago, so that nothing but a change makes them be read again.
    const fs::file_time_type then = fs::file_time_type::clock::now() - std::chrono::hours(10);
    WriteCoded("Images/kept.bmp", 4, 3, 1);
    fs::last_write_time(path, then);
    PictureReads reads;
    TBitmap first, second;
    first.SetTransparent(true);
    LoadImage(&first, "kept");
    LoadImage(&second, "kept");
    EXPECT_EQ(reads.Count[path], 1);
    EXPECT_EQ(second.PixelFormat(), pf32bit);
    EXPECT_TRUE(first.Transparent()) << "a load keeps the bitmap's transparency";
    EXPECT_EQ(second.Canvas()->Pixels(3, 2), RGB(3, 2, 1));

    // Drawing on one loaded bitmap changes neither the others nor the next load.
    first.Canvas()->SetPixels(3, 2, clBlack);
    TBitmap third;
    LoadImage(&third, "kept");
    EXPECT_EQ(second.Canvas()->Pixels(3, 2), RGB(3, 2, 1));
    EXPECT_EQ(third.Canvas()->Pixels(3, 2), RGB(3, 2, 1));
    EXPECT_EQ(reads.Count[path], 1);

    // Each case rewrites the file with a new tag and says whether the next load should notice.
    // Size and time stamp are what the load can tell a change by, so a rewrite that matches in
    // both goes unnoticed unless the program calls ForgetPictureFile. A fresh time stamp is not
    // relied on, since two quick writes can carry the same one: both "just written" cases expect a
    // read.
    struct Case {
        const char* name;
        int width, tag;
        int stampHours; // after `then`; -1 leaves the time stamp as the write set it
        bool forget;    // the program says it wrote the file
        bool read;
    } cases[] = {
        {"another size, the same time stamp", 5, 2, 0, false, true},
        {"the same size, another time stamp", 5, 3, 1, false, true},
        {"the same size and time stamp", 5, 4, 1, false, false},
        {"the same size and time stamp, written by the program", 5, 5, 1, true, true},
        {"just written", 5, 6, -1, false, true},
        {"just written, loaded again", 5, 7, -1, false, true},
    };
    // The count starts at 1 for the read above and ends at 6, as five of the six cases read.
    // shownTag stays behind when a case does not read: in the third the file holds tag 4 while the
    // load still shows 3.
    int expectedReads = 1, shownTag = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WriteCoded("Images/kept.bmp", k.width, 3, k.tag);
        // The time stamp has to be set after the write, which would otherwise replace it with the
        // present time.
        if (k.stampHours >= 0) fs::last_write_time(path, then + std::chrono::hours(k.stampHours));
        if (k.forget) ForgetPictureFile(path);
        TBitmap b;
        LoadImage(&b, "kept");
        if (k.read) {
            ++expectedReads;
            shownTag = k.tag;
        }
        EXPECT_EQ(reads.Count[path], expectedReads);
        EXPECT_EQ(b.Width(), k.width);
        EXPECT_EQ(b.Canvas()->Pixels(1, 1), RGB(1, 1, shownTag));
    }

    // A file gone leaves the bitmap as it was, without a read.
    fs::remove(path);
    TBitmap gone;
    gone.SetSize(2, 2);
    LoadImage(&gone, "kept");
    EXPECT_EQ(gone.Width(), 2);
    EXPECT_EQ(reads.Count[path], expectedReads);
}

// Kept pictures are trusted while nothing is heard of their folder; these are the changes that must not go
// unheard, each of a file with the same old time stamp and another size.
TEST_F(SkinFolder, AKeptPictureIsReadAgainHoweverItsFileWasReplaced) {
    namespace fs = std::filesystem;
    const fs::file_time_type then = fs::file_time_type::clock::now() - std::chrono::hours(10);
    const std::string images = folder.Path + "Images/", away = folder.Path + "away/";
    fs::create_directories(away);
    // WriteCoded takes a path relative to the test folder, so the folder's prefix is cut off.
    // Setting every stamp to the same old time leaves the width as the sign of a change, once the
    // file is looked at.
    auto write = [&](const std::string& path, int width, int tag) {
        WriteCoded(path.substr(folder.Path.size()), width, 3, tag);
        fs::last_write_time(path, then);
    };
    // Each case its own file; the folder replaced comes last, as it leaves every kept file unheard of.
    struct Case {
        const char* name;
        const char* file;
        std::function<void()> setUp;   // the file as first read, four wide
        std::function<void()> replace; // the same file, five wide
    } cases[] = {
        {"written where its link leads", "linked",
         [&] {
             write(away + "real.bmp", 4, 1);
             fs::create_symlink(away + "real.bmp", images + "linked.bmp");
         },
         [&] { write(away + "real.bmp", 5, 2); }},
        {"moved over the old one", "moved", [&] { write(images + "moved.bmp", 4, 1); },
         [&] {
             write(away + "new.bmp", 5, 2);
             fs::rename(away + "new.bmp", images + "moved.bmp");
         }},
        {"its folder replaced", "kept", [&] { write(images + "kept.bmp", 4, 1); },
         [&] {
             fs::rename(images, folder.Path + "old/");
             fs::create_directories(images);
             write(images + "kept.bmp", 5, 2);
         }},
    };
    fs::create_directories(images);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.setUp();
        for (int width : {4, 5}) {
            // The replacement is made once, before the first of the two loads at width 5, so the
            // load outside a span is the first to meet the new file.
            if (width == 5) k.replace();
            // Loaded out of a span of checks and then in one, as a window's redraw loads it.
            for (bool spanned : {false, true}) {
                // The optional lets one loop body run with or without a span; its destructor ends
                // the span at the close of each pass, so none reaches into the next replacement.
                std::optional<PictureFilesCheckedOnce> checks;
                if (spanned) checks.emplace();
                TBitmap b;
                LoadImage(&b, k.file);
                EXPECT_EQ(b.Width(), width) << (spanned ? "in a span" : "out of a span");
            }
        }
    }
}

// The first look at a file in a span holds until the outermost span ends or the program forgets
// the file. The widths loaded go 4, 4, 4, 5, 5 inside the first span, then 6 outside it and 7 in
// the next, with four reads in all.
TEST_F(SkinFolder, WithinASpanOfChecksAPictureFileIsLookedAtOnce) {
    namespace fs = std::filesystem;
    const std::string path = folder.Path + "Images/spanned.bmp";
    const fs::file_time_type then = fs::file_time_type::clock::now() - std::chrono::hours(10);
    WriteCoded("Images/spanned.bmp", 4, 3, 1);
    fs::last_write_time(path, then);
    PictureReads reads;
    // Each rewrite changes both width and time stamp, the tag serving as the number of hours
    // added, so any real look at the file would notice it. An old width therefore proves that no
    // look was taken.
    auto rewrite = [&](int width, int tag) {
        WriteCoded("Images/spanned.bmp", width, 3, tag);
        fs::last_write_time(path, then + std::chrono::hours(tag));
    };
    auto widthLoaded = [] {
        TBitmap b;
        LoadImage(&b, "spanned");
        return b.Width();
    };
    {
        PictureFilesCheckedOnce checks;
        EXPECT_EQ(widthLoaded(), 4);
        rewrite(5, 2);
        {
            PictureFilesCheckedOnce inner;
            EXPECT_EQ(widthLoaded(), 4) << "a span inside another goes on trusting the first look";
        }
        // The end of the inner span must not end the outer one: the file already has width 5, but
        // the first look still holds.
        EXPECT_EQ(widthLoaded(), 4);
        EXPECT_EQ(reads.Count[path], 1);
        ForgetPictureFile(path);
        EXPECT_EQ(widthLoaded(), 5) << "a file the program wrote is read again within the span";
        EXPECT_EQ(reads.Count[path], 2);
        rewrite(6, 3);
        EXPECT_EQ(widthLoaded(), 5);
    }
    EXPECT_EQ(widthLoaded(), 6) << "out of the span the file is looked at again";
    EXPECT_EQ(reads.Count[path], 3);
    {
        PictureFilesCheckedOnce next;
        // The file changes after the span has begun but before anything is loaded in it. What was
        // learned before the span does not count, so the first load here still looks.
        rewrite(7, 4);
        EXPECT_EQ(widthLoaded(), 7) << "a new span looks again";
        EXPECT_EQ(reads.Count[path], 4);
    }
}

// The crop's left is drawn from 100 - 40 = 60 places and its top from 60 - 30 = 30. With 7 and 3
// scripted, target pixel (5, 25) comes from texture pixel (12, 28), and (38, 22) from (45, 25).
TEST_F(SkinFolder, BackgroundIsARandomCropWithCaptionStripAndFrame) {
    WriteCoded("Images/tex.bmp", 100, 60, 10);
    WriteCoded("Images/background_caption.bmp", 50, 20, 20);
    TBitmap b;
    {
        // Each entry names a draw and gives its range and the result to hand out, in the order the
        // draws are made: left before top.
        ScriptedRandom draws({{"the crop's left", 60, 7}, {"the crop's top", 30, 3}});
        MakeFormBackground(&b, "tex", 40, true, 30);
    }
    // The size is asserted rather than expected, so the test stops before reading pixels of a
    // bitmap that came out wrong.
    ASSERT_EQ(b.Width(), 40);
    ASSERT_EQ(b.Height(), 30);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_EQ(b.Canvas()->Pixels(5, 25), RGB(12, 28, 10));
    EXPECT_EQ(b.Canvas()->Pixels(38, 22), RGB(45, 25, 10));
    // Caption rows 0-19 land on rows 1-20; black lines at 1 and 21; black frame.
    EXPECT_EQ(b.Canvas()->Pixels(5, 2), RGB(5, 1, 20));
    EXPECT_EQ(b.Canvas()->Pixels(5, 20), RGB(5, 19, 20));
    for (int x : {1, 20, 38}) {
        EXPECT_EQ(b.Canvas()->Pixels(x, 1), clBlack);
        EXPECT_EQ(b.Canvas()->Pixels(x, 21), clBlack);
    }
    for (int i : {0, 10, 29}) {
        EXPECT_EQ(b.Canvas()->Pixels(0, i), clBlack);
        EXPECT_EQ(b.Canvas()->Pixels(39, i), clBlack);
    }
    EXPECT_EQ(b.Canvas()->Pixels(20, 29), clBlack);
    EXPECT_EQ(b.Canvas()->Pixels(20, 0), clBlack);
}

TEST_F(SkinFolder, BackgroundAsWideAsTheTextureDrawsNothingAndMissingTextureStillFrames) {
    // The texture is exactly as wide as the form, leaving 40 - 40 = 0 places for the left edge and
    // no draw for it. The height leaves 31 - 30 = 1, and a range of one is still drawn, so the
    // script must hold that entry.
    WriteCoded("Images/tex.bmp", 40, 31, 10);
    TBitmap b;
    {
        ScriptedRandom draws({{"the crop's top", 1, 0}}); // only the height is drawn
        MakeFormBackground(&b, "tex", 40, false, 30);
    }
    EXPECT_EQ(b.Canvas()->Pixels(5, 5), RGB(5, 5, 10));
    TBitmap empty;
    {
        // A missing texture takes no random numbers, yet the bitmap still gets the size asked for
        // and its black frame.
        ScriptedRandom none({});
        MakeFormBackground(&empty, "missing", 20, false, 10);
    }
    EXPECT_EQ(empty.Width(), 20);
    EXPECT_EQ(empty.Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(empty.Canvas()->Pixels(19, 9), clBlack);
}

// Index n selects row n - 1 of the sheet. Rows of buttons.bmp are 24 high, so index 3 starts at y
// = 48 and its last row is 48 + 23 = 71; rows of buttons4.bmp are 16 high, so index 2 starts at y
// = 16.
TEST_F(SkinFolder, ButtonsTakeTheirSheetRowAndHideAtIndexZero) {
    WriteCoded("Images/buttons.bmp", 98, 24 * 4, 30);
    WriteCoded("Images/buttons4.bmp", 32, 16 * 2, 40);
    TForm form(nullptr);
    TSpeedButton button(&form);
    SetupButton(&button, 3, "开始新游戏");
    EXPECT_EQ(button.Tag, 3);
    EXPECT_TRUE(button.Visible);
    EXPECT_EQ(button.Hint, "开始新游戏");
    ASSERT_EQ(button.Glyph()->Width(), 98);
    ASSERT_EQ(button.Glyph()->Height(), 24);
    EXPECT_EQ(button.Glyph()->Canvas()->Pixels(0, 0), RGB(0, 48, 30));
    EXPECT_EQ(button.Glyph()->Canvas()->Pixels(97, 23), RGB(97, 71, 30));

    // Set up again with its row it keeps the glyph as it was, so it is not painted again; another row is cut
    // anew, and so is the same row after someone drew on the glyph.
    const uint64_t cut = button.Glyph()->Generation();
    SetupButton(&button, 3, "开始新游戏");
    EXPECT_EQ(button.Glyph()->Generation(), cut);
    SetupButton(&button, 2, "开始新游戏");
    EXPECT_NE(button.Glyph()->Generation(), cut);
    EXPECT_EQ(button.Glyph()->Canvas()->Pixels(0, 0), RGB(0, 24, 30));
    // Drawing on the glyph must undo the shortcut for an unchanged index. The next call, though it
    // has the same index, has to restore pixel (5, 5) to sheet row 24 + 5 = 29.
    button.Glyph()->Canvas()->SetPixels(5, 5, clBlack);
    SetupButton(&button, 2, "开始新游戏");
    EXPECT_EQ(button.Glyph()->Canvas()->Pixels(5, 5), RGB(5, 29, 30));
    SetupButton(&button, 3, "开始新游戏");

    // Index 0 sets the tag and hides the button but leaves hint and glyph alone. Going back to row
    // 3 just before makes this visible: the old hint stays, and the glyph's first pixel still
    // comes from y = 48.
    SetupButton(&button, 0, "别的");
    EXPECT_EQ(button.Tag, 0);
    EXPECT_FALSE(button.Visible);
    EXPECT_EQ(button.Hint, "开始新游戏");
    EXPECT_EQ(button.Glyph()->Canvas()->Pixels(0, 0), RGB(0, 48, 30));

    TSpeedButton small(&form);
    SetupButton4(&small, 2, "");
    EXPECT_EQ(small.NumGlyphs, 2);
    // With two images in a glyph 32 wide, x = 16 is the first column of the second image.
    EXPECT_EQ(small.Glyph()->Canvas()->Pixels(16, 0), RGB(16, 16, 40));

    TSpeedButton noSheet(&form);
    // Hidden first, so that the check for Visible proves the call shows the button. No sheet was
    // written for SetupButton2, and that leaves the glyph empty without stopping tag, hint and
    // visibility from being set.
    noSheet.Hide();
    SetupButton2(&noSheet, 4, "提示");
    EXPECT_EQ(noSheet.Tag, 4);
    EXPECT_TRUE(noSheet.Visible);
    EXPECT_EQ(noSheet.Hint, "提示");
    EXPECT_TRUE(noSheet.Glyph()->Empty());
}

TEST(PaintButtonGlyph, TwoImageGlyphsShowTheDisabledSquare) {
    TForm form(nullptr);
    TSpeedButton button(&form);
    button.SetBounds(10, 5, 18, 18);
    button.NumGlyphs = 2;
    // The two halves of the glyph get different colours, so the colour painted tells which image
    // was picked: red for the enabled state, blue for the disabled one.
    TBitmap* glyph = button.Glyph();
    glyph->SetSize(32, 16);
    glyph->Canvas()->Brush.Color = clRed;
    glyph->Canvas()->FillRect(Rect(0, 0, 16, 16));
    glyph->Canvas()->Brush.Color = clBlue;
    glyph->Canvas()->FillRect(Rect(16, 0, 32, 16));
    TBitmap target;
    target.SetSize(40, 30);
    // One 16 x 16 image is centred in the 18 x 18 button: left is 10 + (18 - 16) / 2 = 11 and top
    // is 5 + 1 = 6. It covers x 11 to 26 and y 6 to 21, so (26, 21) is its last pixel and (27, 6)
    // lies outside.
    PaintButtonGlyph(target.Canvas(), &button);
    EXPECT_EQ(target.Canvas()->Pixels(11, 6), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(26, 21), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(27, 6), clWhite);
    button.Enabled = false;
    PaintButtonGlyph(target.Canvas(), &button);
    EXPECT_EQ(target.Canvas()->Pixels(11, 6), clBlue);
    button.Hide();
    // The target still holds the blue square from the paint before. It is wiped to white so that
    // an unchanged pixel shows that a hidden button paints nothing.
    target.Canvas()->Brush.Color = clWhite;
    target.Canvas()->FillRect(Rect(0, 0, 40, 30));
    PaintButtonGlyph(target.Canvas(), &button);
    EXPECT_EQ(target.Canvas()->Pixels(11, 6), clWhite);
}

// A window that fits the screen is moved onto it no more than needed; a side too long for the screen starts
// at its edge; no screen known, no move.
TEST(PlaceOnScreen, APlaceThatFitsStandsAndAnyOtherMovesOntoTheScreenNoMoreThanNeeded) {
    // Each side is handled by itself. On a screen 576 high a window 555 high can start at 576 -
    // 555 = 21 at most, so top 102 becomes 21 while left 57 stands. A window longer than the
    // screen would get a negative limit, and starts at 0 instead.
    struct Case {
        const char* name;
        int left, top, w, h, screenW, screenH;
        int x, y;
    } cases[] = {
        {"fits where it is", 57, 102, 682, 555, 1024, 768, 57, 102},
        {"the main window on a 1024 x 576 screen", 57, 102, 682, 555, 1024, 576, 57, 21},
        {"exactly the screen", 0, 0, 800, 600, 800, 600, 0, 0},
        {"far off to the right and below", 5000, 4000, 682, 555, 1024, 768, 342, 213},
        {"off to the left and above", -300, -40, 400, 300, 1024, 768, 0, 0},
        {"wider and taller than the screen", 100, 50, 758, 533, 640, 480, 0, 0},
        {"too tall only", 500, 50, 300, 700, 1024, 576, 500, 0},
        {"no screen known", -50, 9000, 400, 300, 0, 0, -50, 9000},
    };
    for (const Case& c : cases) {
        TPoint p = PlaceOnScreen(c.left, c.top, c.w, c.h, c.screenW, c.screenH);
        EXPECT_EQ(p.x, c.x) << c.name;
        EXPECT_EQ(p.y, c.y) << c.name;
    }
}

TEST(CenterOnMainForm, CentresOverTheMainWindowAndKeepsAWiderDialogOnTheScreen) {
    TForm main(nullptr);
    main.SetBounds(100, 50, 400, 300);
    // Application is shared by the whole program, so the main form is put back at the end; it
    // would otherwise point to a local form that no longer exists. The checks in between do not
    // end the test early, so the last line is reached even when one fails.
    TForm* saved = Application->MainForm;
    Application->MainForm = &main;
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, 201, 100);
    CenterOnMainForm(&dialog);
    // Left is 100 + (400 - 201) / 2 = 199, the odd half pixel being dropped, and top is 50 + (300
    // - 100) / 2 = 150. A dialog wider than the main window hangs over on both sides: at 500 wide
    // it starts at 100 - 50 = 50.
    EXPECT_EQ(dialog.Left, 199);
    EXPECT_EQ(dialog.Top, 150);
    dialog.SetBounds(0, 0, 500, 100);
    CenterOnMainForm(&dialog);
    EXPECT_EQ(dialog.Left, 50);
    dialog.SetBounds(0, 0, 700, 100);
    CenterOnMainForm(&dialog);
    EXPECT_EQ(dialog.Left, 0) << "centred it would start at -50, off the screen";
    Application->MainForm = saved;
}

} // namespace

namespace {

// Pen is the colour expected of the outline and of the columns two parts share; Rest is that of
// the bar beyond the value.
const TColor Pen = RGB(146, 99, 61);
const TColor Rest = RGB(218, 185, 132);

// Draws one gauge at (2, 5) on white and checks the text rows against the expected text drawn alone.
struct Gauge {
    TBitmap picture;
    // Mind the order: s comes before v. The value is v, and s is the end of a second part, so s =
    // 60 and v = 40 read as 40+20 in style 1 and as 40～60 in style 2.
    Gauge(int s, int v, int style, const AnsiString& label = "") {
        picture.SetSize(160, 25);
        DrawGauge(picture.Canvas(), 2, 5, s, v, label, style);
    }
    TColor At(int x, int y) { return picture.Canvas()->Pixels(x, y); }
    // The number is right-aligned, ending 3 pixels before the gauge's right end. Only the right
    // half is compared, from x = 2 + 75 = 77, and rows 0 to 15, so neither a label on the left nor
    // the bar, whose outline starts at row 17, takes part. The left end of a very long text is not
    // compared either.
    bool ShowsNumber(const AnsiString& text, int width = 150) {
        TBitmap expected;
        expected.SetSize(160, 25);
        TCanvas* c = expected.Canvas();
        c->Brush.Style = bsClear;
        c->Font.Name = "Arial";
        c->Font.SetSize(8);
        c->Font.Color = clBlack;
        c->TextOut(2 + width - 3 - c->TextWidth(text), 2, text);
        for (int y = 0; y < 16; ++y)
            for (int x = 2 + width / 2; x < 160; ++x)
                if (expected.Canvas()->Pixels(x, y) != picture.Canvas()->Pixels(x, y)) return false;
        return true;
    }
};

} // namespace

TEST(DrawGauge, BarsShareTheirBorderColumns) {
    // The bar is 150 wide for 100 points, so 40 gives 60 pixels, x 2 to 61. The next part begins
    // in column 61 as well, so one line of Pen divides the two.
    Gauge one(0, 40, 1);
    EXPECT_EQ(one.At(2, 17), Pen);               // outline of the value part
    EXPECT_EQ(one.At(30, 18), RGB(255, 199, 0)); // value, w1 = 60
    EXPECT_EQ(one.At(61, 18), Pen);              // shared column x + w1 - 1
    EXPECT_EQ(one.At(100, 18), Rest);
    EXPECT_EQ(one.At(151, 18), Pen);
    EXPECT_EQ(one.At(152, 18), clWhite);
    EXPECT_TRUE(one.ShowsNumber("40"));
    EXPECT_FALSE(one.ShowsNumber("41"));

    Gauge two(60, 40, 1);
    EXPECT_EQ(two.At(75, 18), RGB(255, 229, 136)); // second part from 59 to 90
    EXPECT_EQ(two.At(61, 18), Pen);
    // Both parts together reach 60 of 100, or 90 pixels, so the last column is 2 + 90 - 1 = 91.
    EXPECT_EQ(two.At(91, 18), Pen);
    EXPECT_EQ(two.At(100, 18), Rest);
    EXPECT_TRUE(two.ShowsNumber("40+20"));

    Gauge range(60, 40, 2);
    EXPECT_TRUE(range.ShowsNumber("40～60"));
    // Values outside 0 to 100 are cut to that range in both the bar and the number: 300 shows a
    // full bar and "100", and -20 an empty one and "0".
    Gauge clamped(500, 300, 7);
    EXPECT_EQ(clamped.At(140, 18), RGB(28, 195, 0));
    EXPECT_TRUE(clamped.ShowsNumber("100"));
    Gauge low(0, -20, 3);
    EXPECT_EQ(low.At(50, 18), Rest);
    EXPECT_TRUE(low.ShowsNumber("0"));
}

// Style 10 keeps the sign: it shows in the text, as + or -, and in the bar's colour, black for
// negative and white for positive values.
TEST(DrawGauge, SignedDistancesNameHowFar) {
    struct Case {
        int v;
        const char* text;
        TColor bar;
    } cases[] = {{-100, "-100 (后方远处)", clBlack},
                 {100, "+100 (前方远处)", clWhite},
                 {-50, "-50 (后面)", clBlack},
                 {5, "+5 (近在咫尺)", clWhite},
                 {0, "0 (近在咫尺)", clWhite}};
    for (const Case& c : cases) {
        Gauge g(0, c.v, 10);
        EXPECT_TRUE(g.ShowsNumber(c.text)) << c.text;
        // Zero has no bar length, so there is no bar colour to check.
        if (c.v != 0) {
            EXPECT_EQ(g.At(2 + 1, 18), c.bar) << c.text;
        }
    }
    Gauge full(0, -100, 10);
    EXPECT_EQ(full.At(140, 18), clBlack);
}

TEST(DrawGauge, StyleElevenDrawsOnlyBarsBeyondTen) {
    for (int v : {10, -10, 0}) {
        Gauge g(0, v, 11);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 160; ++x) ASSERT_EQ(g.At(x, y), clWhite) << v;
    }
    Gauge g(0, 11, 11);
    EXPECT_EQ(g.At(7, 18), clWhite); // 106 x 0.11 = 11 pixels of value
    EXPECT_EQ(g.At(12, 18), Pen);    // shared column x + 10
    EXPECT_EQ(g.At(50, 18), Rest);
    EXPECT_EQ(g.At(107, 18), Pen);
    EXPECT_EQ(g.At(108, 18), clWhite);
    for (int x = 0; x < 160; ++x) EXPECT_EQ(g.At(x, 5), clWhite); // no text
}

namespace {

// Returns the address of its argument, so a bitmap can be filled right inside a call that takes a
// pointer.
TBitmap* Filled(TBitmap& b, int w, int h, TColor c, TPixelFormat f = pf32bit) {
    b.SetSize(w, h);
    b.SetPixelFormat(f);
    b.Canvas()->Brush.Color = c;
    b.Canvas()->FillRect(Rect(0, 0, w, h));
    return &b;
}

} // namespace

TEST(AlphaBlend, ClipsToTheDestinationAndShiftsTheSource) {
    TBitmap dest, source;
    Filled(dest, 40, 10, clWhite);
    source.SetSize(40, 10);
    source.SetPixelFormat(pf32bit);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 10; ++y) source.Canvas()->SetPixels(x, y, RGB(x, 0, 0));
    // After the strength and mask the arguments run height, width, source row, source column, so
    // 10, 30 is 10 high and 30 wide. Columns -10 to 19 are asked for; the ten left of the edge are
    // cut and the source start moves along, so column 0 shows source column 10 and column 19 shows
    // 29.
    EXPECT_TRUE(AlphaBlendBitmap(&dest, -10, 0, 255, nullptr, 10, 30, 0, 0, 0, &source));
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), RGB(10, 0, 0));
    EXPECT_EQ(dest.Canvas()->Pixels(19, 5), RGB(29, 0, 0));
    EXPECT_EQ(dest.Canvas()->Pixels(20, 5), clWhite);
}

TEST(AlphaBlend, RefusesWhatItCannotBlendAndLeavesItAlone) {
    TBitmap dest, flat, source;
    Filled(dest, 10, 10, clWhite);
    Filled(source, 4, 4, clRed);
    // False means that nothing was blended. The first rectangle starts just past the right edge,
    // the second ends at -1, just before the top left corner, and the third has a destination that
    // is not 32-bit.
    EXPECT_FALSE(AlphaBlendBitmap(&dest, 10, 0, 255, nullptr, 5, 5, 0, 0, clRed, nullptr));
    EXPECT_FALSE(AlphaBlendBitmap(&dest, -5, -5, 255, nullptr, 5, 5, 0, 0, clRed, nullptr));
    EXPECT_FALSE(
        AlphaBlendBitmap(Filled(flat, 10, 10, clWhite, pf24bit), 0, 0, 255, nullptr, 5, 5, 0, 0, clRed, nullptr));
    EXPECT_EQ(flat.Canvas()->Pixels(1, 1), clWhite);
    // A rectangle reaching past the source is cut to the source.
    EXPECT_TRUE(AlphaBlendBitmap(&dest, 0, 0, 255, nullptr, 10, 10, 2, 2, 0, &source));
    EXPECT_EQ(dest.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clWhite);
    EXPECT_FALSE(AlphaBlendBitmap(&dest, 0, 0, 255, nullptr, 5, 5, 4, 4, 0, &source));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (x >= 2 || y >= 2) {
                EXPECT_EQ(dest.Canvas()->Pixels(x, y), clWhite) << x << "," << y;
            }
}

TEST(AlphaBlend, MaskWeightsTheColour) {
    struct Case {
        int maskByte;
        int alpha;
        int red; // blend of red 255 over white: green and blue become 255 - a
    } cases[] = {{0, 255, 255}, {255, 255, 255}, {255, 127, 255}, {128, 255, 255}, {100, 204, 255}};
    for (const Case& c : cases) {
        TBitmap dest, mask;
        Filled(dest, 2, 2, clWhite);
        Filled(mask, 2, 2, RGB(0, 0, c.maskByte));
        ASSERT_TRUE(AlphaBlendBitmap(&dest, 0, 0, c.alpha, &mask, 2, 2, 0, 0, clRed, nullptr));
        // The mask byte scales the strength, with the remainder dropped: byte 100 at strength 204
        // gives a = 80, and green and blue become 255 * 175 / 255 = 175. Red stays 255 because
        // both colour and background have it full.
        int a = c.alpha == 255 ? c.maskByte : c.maskByte * c.alpha / 255;
        int other = (0 * a + 255 * (255 - a)) / 255;
        EXPECT_EQ(dest.Canvas()->Pixels(1, 1), RGB(c.red, other, other)) << c.maskByte << "/" << c.alpha;
    }
}

namespace {

// Bytes of every value, the fourth too; a mask's blue byte in runs of none, all and between, of every length.
void Scatter(TBitmap& b, int w, int h, uint32_t seed, bool runs) {
    b.SetSize(w, h);
    b.SetPixelFormat(pf32bit);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b.ScanLine(y);
        int left = 0;
        uint8_t value = 0;
        for (int x = 0; x < w * 4; ++x) {
            // A fixed generator instead of a random one, so a failing case comes out the same on
            // each run; unsigned overflow simply wraps.
            seed = seed * 1103515245u + 12345u;
            p[x] = static_cast<uint8_t>(seed >> 16);
            if (!runs || x % 4 != 0) continue;
            // left counts the pixels still to come in the run, so a run is 1 to 11 pixels long.
            // Each row starts with left at 0 and therefore picks a fresh value in its first pixel.
            // The in-between kind yields 1 to 254, keeping it apart from none and all.
            if (left-- == 0) {
                const uint32_t kind = (seed >> 8) % 3;
                value = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(1 + (seed >> 24) % 254);
                left = static_cast<int>((seed >> 4) % 11);
            }
            p[x] = value;
        }
    }
}

// What AlphaBlendBitmap gives, pixel by pixel: the pixels of the rectangle that lie in the destination and in the
// source and mask it reads, each of blue, green and red laid over by the colour or the source pixel at the
// strength (times the mask's blue byte, over 255), truncated; the fourth byte stays.
bool ReferenceAlphaBlend(TBitmap& dest, int x, int y, int alpha, const TBitmap* mask, int h, int w, int sy, int sx,
                         TColor colour, const TBitmap* source) {
    alpha = std::clamp(alpha, 0, 255);
    bool any = false;
    auto inside = [](const TBitmap* b, int px, int py) {
        return px >= 0 && py >= 0 && px < b->Width() && py < b->Height();
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!inside(&dest, x + i, y + j)) continue;
            // Source and mask are read at the same offset, so a pixel outside either one is
            // skipped.
            if ((source && !inside(source, sx + i, sy + j)) || (mask && !inside(mask, sx + i, sy + j))) continue;
            // Set before the strength is looked at: a blend at strength 0 changes no pixel but
            // still counts as done.
            any = true;
            // Truncated here and again in the blend below. The order of the two divisions is part
            // of the expected result, as rounding once at the end could differ by one.
            const int a = mask ? mask->ScanLine(sy + j)[(sx + i) * 4] * alpha / 255 : alpha;
            const uint8_t plain[3] = {static_cast<uint8_t>(GetBValue(colour)), static_cast<uint8_t>(GetGValue(colour)),
                                      static_cast<uint8_t>(GetRValue(colour))};
            const uint8_t* over = source ? source->ScanLine(sy + j) + (sx + i) * 4 : plain;
            uint8_t* d = dest.ScanLine(y + j) + (x + i) * 4;
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((over[k] * a + d[k] * (255 - a)) / 255);
        }
    return any;
}

} // namespace

TEST(AlphaBlend, EveryPathGivesThePixelsOfThePixelByPixelBlend) {
    struct Case {
        const char* name;
        int x, y, alpha;
        bool masked, fromSource;
        int h, w, sy, sx;
    };
    // The mask is 310 x 32 and the source 305 x 34, both smaller than the 320 x 36 destination, so
    // each can be what limits a blend. In "a mask cut by its own size", columns 300 to 309 and
    // rows 20 to 31 of the mask remain, so 10 x 12 pixels of the 40 x 40 asked for are blended.
    const Case cases[] = {
        {"one colour, a few pixels", 3, 2, 38, false, false, 2, 3, 0, 0},
        {"one colour, a cell", 4, 1, 102, false, false, 30, 30, 0, 0},
        {"one colour, wider than a stretch of 256", 0, 0, 178, false, false, 4, 300, 0, 0},
        {"one colour at no strength", 0, 0, 0, false, false, 9, 40, 0, 0},
        {"one colour at full strength", 5, 5, 255, false, false, 9, 13, 0, 0},
        {"strength beyond full", 5, 5, 300, false, false, 9, 13, 0, 0},
        {"strength below none", 5, 5, -4, false, false, 9, 13, 0, 0},
        {"one colour over the left and top edges", -7, -3, 127, false, false, 12, 17, 0, 0},
        {"one colour over the right and bottom edges", 310, 28, 127, false, false, 12, 17, 0, 0},
        {"a mask at full strength", 2, 3, 255, true, false, 30, 30, 0, 0},
        {"a mask at part strength", 2, 3, 229, true, false, 30, 30, 0, 0},
        {"a mask at no strength", 2, 3, 0, true, false, 30, 30, 0, 0},
        {"a mask wider than a stretch of 256", 0, 0, 204, true, false, 3, 301, 1, 2},
        {"a mask read from inside", 6, 4, 127, true, false, 20, 25, 7, 9},
        {"a mask over the left and top edges", -4, -6, 204, true, false, 30, 30, 0, 0},
        {"a mask cut by its own size", 10, 10, 204, true, false, 40, 40, 20, 300},
        {"a mask read from before its start", 10, 10, 229, true, false, 20, 20, -5, -3},
        {"a picture at full strength", 1, 1, 255, false, true, 20, 30, 0, 0},
        {"a picture at part strength", 1, 1, 77, false, true, 20, 30, 3, 5},
        {"a picture through a mask", 1, 1, 255, true, true, 20, 30, 3, 5},
        {"a picture through a mask at part strength, clipped", -3, 25, 140, true, true, 20, 30, 0, 0},
    };
    uint32_t seed = 3;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap dest, expected, mask, source;
        Scatter(dest, 320, 36, seed++, false);
        // The copy has to be taken before the blend, as both versions must start from the same
        // pixels.
        expected.Assign(dest);
        Scatter(mask, 310, 32, seed++, true);
        Scatter(source, 305, 34, seed++, false);
        const TColor colour = RGB(218, 185, 132);
        const TBitmap* m = k.masked ? &mask : nullptr;
        const TBitmap* s = k.fromSource ? &source : nullptr;
        const bool blended = AlphaBlendBitmap(&dest, k.x, k.y, k.alpha, m, k.h, k.w, k.sy, k.sx, colour, s);
        EXPECT_EQ(blended, ReferenceAlphaBlend(expected, k.x, k.y, k.alpha, m, k.h, k.w, k.sy, k.sx, colour, s));
        for (int y = 0; y < dest.Height(); ++y)
            ASSERT_EQ(std::memcmp(dest.ScanLine(y), expected.ScanLine(y), dest.Width() * 4), 0) << "row " << y;
    }
}
