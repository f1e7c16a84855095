/*
 * Checks how an object's picture is found and drawn, on small bitmaps made in a temporary game
 * folder. SetUp points the program at that folder and fills it with strips and user pictures in
 * plain colours, so a single pixel tells which file and which frame was used. The tests then call
 * DrawPicture for persons, cars and a place. A frame of 0 comes with a finished picture, while
 * another number tells the caller which cell of the loaded strip to cut. The last test compares
 * DrawStripCell with the longer way of copying a cell and drawing the copy transparently.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "platform/Graphics.h"
#include "rules/GameFolders.h"
#include "rules/Utilities.h"
#include "support/TempFolder.h"
#include "world/Objects.h"

namespace {

// The fields the pictures are drawn on: Tan surrounds the large person and Dark the small car.
// They have to equal the colours the drawing code fills with, since the tests compare pixels
// exactly.
const TColor Tan = 8698330;
const TColor Dark = 4023186;
const TColor Figure = clRed;
const TColor Face = clBlue;
const TColor Key = clLime; // the strip's bottom-left pixel: left out when the figure is drawn

// A fatal assertion returns from the function it stands in, which must therefore return void; here
// it ends Save and not the SetUp that called it.
void Save(const std::string& path, int w, int h, TColor colour) {
    TBitmap b;
    b.SetSize(w, h);
    b.Canvas()->Brush.Color = colour;
    b.Canvas()->FillRect(Rect(0, 0, w, h));
    ASSERT_TRUE(b.SaveToFile(path));
}

class ObjectPictures : public ::testing::Test {
protected:
    TempFolder folder;
    AnsiString savedFolder;
    void SetUp() override {
        // Kept before UseGameFolders changes it. TearDown puts it back, or later tests in the same
        // program would look into a deleted folder.
        savedFolder = AppFolder;
        UseGameFolders(folder.Path);
        std::filesystem::create_directories(folder.Path + "Images");
        std::filesystem::create_directories(folder.Path + "UserData");
        // Person strip: frame 2 (picture 3) holds a red figure with a blue face pixel and a keyed corner.
        TBitmap strip;
        // Ten frames of 52 pixels. Object 3 uses frame 2, which covers x from 2 * 52 = 104 up to
        // but not including 156.
        strip.SetSize(520, 100);
        strip.Canvas()->Brush.Color = clWhite;
        strip.Canvas()->FillRect(Rect(0, 0, 520, 100));
        strip.Canvas()->Brush.Color = Figure;
        strip.Canvas()->FillRect(Rect(104, 0, 156, 100));
        strip.Canvas()->SetPixels(104 + 10, 4, Face);
        strip.Canvas()->SetPixels(104, 99, Key);
        ASSERT_TRUE(strip.SaveToFile(folder.Path + "Images/people01.bmp"));
        Save(folder.Path + "Images/people01s.bmp", 320, 32, clPurple); // must never be used
        // Small car strip: frame 1 (picture 2) is yellow, 20 pixels high.
        TBitmap cars;
        cars.SetSize(320, 20);
        // Ten frames of 32 pixels, so frame 1 runs from x = 32 up to 64.
        cars.Canvas()->Brush.Color = clWhite;
        cars.Canvas()->FillRect(Rect(0, 0, 320, 20));
        cars.Canvas()->Brush.Color = clYellow;
        cars.Canvas()->FillRect(Rect(32, 0, 64, 20));
        ASSERT_TRUE(cars.SaveToFile(folder.Path + "Images/autos01s.bmp"));
        Save(folder.Path + "Images/banks02.bmp", 300, 60, clTeal);
        // User pictures are named by the picture number padded to four digits, with an s added for
        // the small size: number 7 gives 0007.bmp and 0007s.bmp.
        Save(folder.Path + "UserData/0007.bmp", 100, 100, clOlive);
        Save(folder.Path + "UserData/0007s.bmp", 32, 32, clOlive);
    }
    void TearDown() override { UseGameFolders(savedFolder); }
};

TEST_F(ObjectPictures, PersonWithoutUserPictureIsCutFromTheLargeStripInBothSizes) {
    GPerson p;
    p.PictureStrip = "people";
    p.ObjectId = 3;
    TBitmap small;
    // Starts at a value no drawing sets here, so the 0 checked below must come from the call.
    int32_t frame = -1;
    DrawPicture(&p, true, &small, frame);
    EXPECT_EQ(frame, 0);
    ASSERT_EQ(small.Width(), 32);
    ASSERT_EQ(small.Height(), 32);
    // The small picture is the 32 by 32 square cut out of the large frame, not the frame shrunk,
    // so the single blue pixel lands exactly in the corner.
    EXPECT_EQ(small.Canvas()->Pixels(0, 0), Face) << "the face square starts at (10, 4) of the frame";
    EXPECT_EQ(small.Canvas()->Pixels(5, 5), Figure);

    TBitmap large;
    DrawPicture(&p, false, &large, frame);
    EXPECT_EQ(frame, 0);
    ASSERT_EQ(large.Width(), 100);
    ASSERT_EQ(large.Height(), 100);
    EXPECT_EQ(large.Canvas()->Pixels(0, 0), Tan);
    EXPECT_EQ(large.Canvas()->Pixels(25, 50), Tan);
    // The 52 pixels of the frame start at x = 26 and end at 77, since 26 + 52 = 78 is the first
    // tan column again.
    EXPECT_EQ(large.Canvas()->Pixels(26, 50), Figure);
    EXPECT_EQ(large.Canvas()->Pixels(77, 50), Figure);
    EXPECT_EQ(large.Canvas()->Pixels(78, 50), Tan);
    // The keyed pixel at (104, 99) of the strip falls on (26, 99) here, and the field shows
    // through it.
    EXPECT_EQ(large.Canvas()->Pixels(26, 99), Tan) << "the key colour is left out";
}

TEST_F(ObjectPictures, UserPicturesAndLinksAreDrawnWhole) {
    GCar car;
    car.Model.PictureId = 7;
    GPerson stand;
    // The person has no picture number of its own; the linked car's number 7 decides what is
    // drawn.
    stand.Link = &car;
    for (bool small : {true, false}) {
        TBitmap b;
        int32_t frame = -1;
        DrawPicture(&stand, small, &b, frame);
        EXPECT_EQ(frame, 0);
        EXPECT_EQ(b.Width(), small ? 32 : 100);
        EXPECT_EQ(b.Canvas()->Pixels(3, 3), clOlive);
    }
    GPerson p;
    // Without a link, the person's own picture number leads to the same files.
    p.Template.PictureId = 7;
    TBitmap b;
    int32_t frame = -1;
    DrawPicture(&p, true, &b, frame);
    EXPECT_EQ(b.Width(), 32);
    EXPECT_EQ(b.Canvas()->Pixels(3, 3), clOlive);
}

TEST_F(ObjectPictures, SmallCarSitsOnePixelLowOnTheDarkField) {
    GCar car;
    car.PictureStrip = "autos";
    car.ObjectId = 2;
    TBitmap b;
    int32_t frame = -1;
    DrawPicture(&car, true, &b, frame);
    EXPECT_EQ(frame, 0);
    ASSERT_EQ(b.Width(), 32);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), Dark);
    // The car strip is 20 pixels high and is drawn from row 1, so it fills rows 1 to 20 and leaves
    // rows 0 and 21 dark.
    EXPECT_EQ(b.Canvas()->Pixels(0, 1), clYellow);
    EXPECT_EQ(b.Canvas()->Pixels(31, 20), clYellow);
    EXPECT_EQ(b.Canvas()->Pixels(0, 21), Dark);
}

TEST_F(ObjectPictures, OtherObjectsLoadTheirStripForTheCallerToCut) {
    GMiscPlace bank;
    bank.PictureStrip = "banks";
    // With ten pictures to a strip, object 12 is the second picture of the second strip: file
    // banks02 and frame 1, counted from 0.
    bank.ObjectId = 12;
    TBitmap b;
    int32_t frame = -1;
    DrawPicture(&bank, true, &b, frame); // no small strip: the bitmap stays as it was
    EXPECT_EQ(frame, 1);
    DrawPicture(&bank, false, &b, frame);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(b.Width(), 300);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clTeal);

    // No object, no item, no group: the bitmap and the frame stay as they were.
    frame = 5;
    DrawPicture(nullptr, false, &b, frame);
    LoadPicture(nullptr, false, &b, frame);
    LoadMapIcon(nullptr, false, &b, frame);
    EXPECT_EQ(frame, 5);
    EXPECT_EQ(b.Width(), 300);
}

} // namespace

namespace {

// A strip's cell drawn keyed, straight from the strip, is the cell's transparent copy drawn, wherever the
// cell lies against the strip.
TEST(StripCell, DrawnStraightFromTheStripItIsTheTransparentCopyDrawn) {
    TBitmap strip;
    strip.SetSize(30, 20);
    // Every third pixel along a row has the key colour, and the others differ by position, so a
    // cell shifted by one pixel cannot pass. The largest colour part is 29 * 8 = 232, which still
    // fits a byte.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) strip.Canvas()->SetPixels(x, y, (x + y) % 3 == 0 ? Key : RGB(x * 8, y * 8, 77));
    // The bottom-left pixel of the cell named "inside". The pattern would not key it, as (10 + 19)
    // % 3 is 2, yet this is the pixel a transparent bitmap takes its key colour from.
    strip.Canvas()->SetPixels(10, 19, Key);
    // Three of the cells reach outside the 30 by 20 strip, by five columns, five rows and four
    // columns, to compare how both ways treat the part that has no source pixels.
    const struct {
        const char* name;
        TRect cell;
    } cases[] = {
        {"inside", Rect(10, 0, 20, 20)},         {"the whole strip", Rect(0, 0, 30, 20)},
        {"past the right", Rect(25, 0, 35, 20)}, {"past the bottom", Rect(10, 5, 20, 25)},
        {"before the left", Rect(-4, 0, 6, 20)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap drawn, expected;
        // Both bitmaps start with the same field, so pixels left out by the key must show the same
        // tan in each.
        for (TBitmap* b : {&drawn, &expected}) {
            b->SetSize(40, 30);
            b->Canvas()->Brush.Color = Tan;
            b->Canvas()->FillRect(Rect(0, 0, 40, 30));
        }
        // Drawn away from the corner, at (3, 4), so that a mix-up of source and target positions
        // shows.
        DrawStripCell(drawn.Canvas(), 3, 4, &strip, k.cell);
        TBitmap copy;
        copy.SetSize(k.cell.Width(), k.cell.Height());
        copy.Canvas()->CopyRect(Rect(0, 0, k.cell.Width(), k.cell.Height()), strip.Canvas(), k.cell);
        copy.SetTransparent(true);
        expected.Canvas()->Draw(3, 4, &copy);
        // The whole target is compared, not just the cell, so drawing outside the cell's place
        // fails as well.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(drawn.Canvas()->Pixels(x, y), expected.Canvas()->Pixels(x, y)) << x << "," << y;
    }
}

} // namespace
