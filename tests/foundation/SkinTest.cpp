#include <gtest/gtest.h>

#include "foundation/Skin.h"
#include "foundation/Utilities.h"
#include "platform/Controls.h"
#include "support/ScriptedRandom.h"
#include "support/TempFolder.h"

namespace {

// A program folder of its own with an Images and a UserData folder.
class SkinFolder : public testing::Test {
protected:
    void SetUp() override {
        saved = AppFolder;
        AppFolder = folder.Path;
        std::system(("mkdir -p '" + folder.Path + "Images' '" + folder.Path + "UserData'").c_str());
    }
    void TearDown() override { AppFolder = saved; }

    // Writes a 24-bit picture whose every pixel tells where it lies: red x, green y, blue `tag`.
    void WriteCoded(const std::string& file, int w, int h, int tag) {
        TBitmap b;
        b.SetSize(w, h);
        b.SetPixelFormat(pf24bit);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.Canvas()->SetPixels(x, y, RGB(x, y, tag));
        ASSERT_TRUE(b.SaveToFile(folder.Path + file));
    }

    TempFolder folder;
    AnsiString saved;
};

TEST_F(SkinFolder, LoadedPicturesBecomeThirtyTwoBit) {
    WriteCoded("Images/pic.bmp", 4, 3, 1);
    TBitmap b;
    LoadImage(&b, "pic");
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    TBitmap missing;
    missing.SetSize(2, 2);
    LoadImage(&missing, "nothing");
    EXPECT_EQ(missing.Width(), 2);
    EXPECT_EQ(missing.PixelFormat(), pfDevice);
}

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
        int frame = -1;
        LoadImageStrip(c.small, &b, "persons", frame, c.k);
        EXPECT_EQ(b.Width(), c.width) << c.k;
        EXPECT_EQ(frame, c.frame) << c.k;
    }
    TBitmap b;
    LoadNumberedImage(&b, "persons", 2);
    EXPECT_EQ(b.Width(), 20);
}

TEST_F(SkinFolder, UserPicturesAreNamedByFourDigitIds) {
    WriteCoded("UserData/0007s.bmp", 5, 5, 0);
    WriteCoded("UserData/0007.bmp", 6, 6, 0);
    TBitmap small, large;
    LoadUserPicture(true, &small, 7);
    LoadUserPicture(false, &large, 7);
    EXPECT_EQ(small.Width(), 5);
    EXPECT_EQ(large.Width(), 6);
}

TEST_F(SkinFolder, BackgroundIsARandomCropWithCaptionStripAndFrame) {
    WriteCoded("Images/tex.bmp", 100, 60, 10);
    WriteCoded("Images/background_caption.bmp", 50, 20, 20);
    TBitmap b;
    {
        ScriptedRandom draws({7, 3});  // width first: dx 7 of 60, dy 3 of 30
        MakeFormBackground(&b, "tex", 40, true, 30);
    }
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
    WriteCoded("Images/tex.bmp", 40, 31, 10);
    TBitmap b;
    {
        ScriptedRandom draws({0});  // only the height is drawn: random(1)
        MakeFormBackground(&b, "tex", 40, false, 30);
    }
    EXPECT_EQ(b.Canvas()->Pixels(5, 5), RGB(5, 5, 10));
    TBitmap empty;
    {
        ScriptedRandom none({});
        MakeFormBackground(&empty, "missing", 20, false, 10);
    }
    EXPECT_EQ(empty.Width(), 20);
    EXPECT_EQ(empty.Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(empty.Canvas()->Pixels(19, 9), clBlack);
}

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

    SetupButton(&button, 0, "别的");
    EXPECT_EQ(button.Tag, 0);
    EXPECT_FALSE(button.Visible);
    EXPECT_EQ(button.Hint, "开始新游戏");
    EXPECT_EQ(button.Glyph()->Canvas()->Pixels(0, 0), RGB(0, 48, 30));

    TSpeedButton small(&form);
    SetupButton4(&small, 2, "");
    EXPECT_EQ(small.NumGlyphs, 2);
    EXPECT_EQ(small.Glyph()->Canvas()->Pixels(16, 0), RGB(16, 16, 40));

    TSpeedButton noSheet(&form);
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
    TBitmap* glyph = button.Glyph();
    glyph->SetSize(32, 16);
    glyph->Canvas()->Brush.Color = clRed;
    glyph->Canvas()->FillRect(Rect(0, 0, 16, 16));
    glyph->Canvas()->Brush.Color = clBlue;
    glyph->Canvas()->FillRect(Rect(16, 0, 32, 16));
    TBitmap target;
    target.SetSize(40, 30);
    PaintButtonGlyph(target.Canvas(), &button);
    EXPECT_EQ(target.Canvas()->Pixels(11, 6), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(26, 21), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(27, 6), clWhite);
    button.Enabled = false;
    PaintButtonGlyph(target.Canvas(), &button);
    EXPECT_EQ(target.Canvas()->Pixels(11, 6), clBlue);
    button.Hide();
    target.Canvas()->Brush.Color = clWhite;
    target.Canvas()->FillRect(Rect(0, 0, 40, 30));
    PaintButtonGlyph(target.Canvas(), &button);
    EXPECT_EQ(target.Canvas()->Pixels(11, 6), clWhite);
}

TEST(CenterOnMainForm, CentresAndGoesNegativeForWiderDialogs) {
    TForm main(nullptr);
    main.SetBounds(100, 50, 400, 300);
    TForm* saved = Application->MainForm;
    Application->MainForm = &main;
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, 201, 100);
    CenterOnMainForm(&dialog);
    EXPECT_EQ(dialog.Left, 199);
    EXPECT_EQ(dialog.Top, 150);
    dialog.SetBounds(0, 0, 500, 100);
    CenterOnMainForm(&dialog);
    EXPECT_EQ(dialog.Left, 50);
    dialog.SetBounds(0, 0, 700, 100);
    CenterOnMainForm(&dialog);
    EXPECT_EQ(dialog.Left, -50);
    Application->MainForm = saved;
}

} // namespace
