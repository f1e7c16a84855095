// What the main window paints where, after a day of rest of a new game: its frames and lines, the status
// texts, the title, the city, the panel titles, the hint line, the police gauge and the flat buttons' glyphs,
// read off its capture (saved for a person to look at).
#include <filesystem>
#include <functional>
#include <vector>

#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "foundation/Richlabel.h"
#include "foundation/Skin.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "panels/Objectinfo.h"
#include "support/PaintedRows.h"
#include "support/Pictures.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"

namespace {

const TColor TitleColour = 138824;

// The window's skin, which every paint starts from.
struct SkinOf : TfrmMain {
    static const TBitmap* Of(const TfrmMain* main) { return (main->*(&SkinOf::Background))(); }
};

class MainPaint : public MainWindowTest {
protected:
    GPlayAnswers answers;

    void SetUp() override {
        MainWindowTest::SetUp();
        OnOtherModal = [this](TForm* f) { return answers.Answer(driver, f); };
    }
};

// The loop paints the window only where it changed; through a run of clicks, hovers, a rest and a drag, what it
// shows after each is what a whole paint of that moment shows, while most of them paint a small part of it.
TEST_F(MainPaint, PaintingWhatChangedShowsWhatAWholePaintShows) {
    Start();
    ASSERT_FALSE(Closed());
    GGroup* crew = main->frameGroup1->Group;
    ASSERT_NE(crew, nullptr);
    AddPerson(crew, 2, 2, false);
    crew->Update();
    main->UpdateStatus();
    Application->Idle();
    auto cell = [&](int n) {
        int32_t x = 0, y = 0;
        EXPECT_TRUE(GetGroupCell(crew, n, x, y));
        return Point(x + 16, y + 16);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        // The most of the window the step may show again, in hundredths: what it changed, not the window.
        int mostShown = 100;
    };
    const std::vector<Step> steps = {
        {"select the second of the crew",
         [&] {
             driver.Advance(1000);
             driver.Click(main->frameGroup1->Img, cell(1).x, cell(1).y);
         },
         50},
        {"select the first again",
         [&] {
             driver.Advance(1000);
             driver.Click(main->frameGroup1->Img, cell(0).x, cell(0).y);
         },
         50},
        {"point at the rest button", [&] { driver.MoveTo(main->btnWait, 3, 3); }},
        {"wait there for its tooltip", [&] { driver.Advance(1500); }},
        {"point at the events log", [&] { driver.MoveTo(main->rlEvents, 20, 20); }},
        {"rest a day",
         [&] {
             driver.Advance(1000);
             driver.Click(main->btnWait);
         }},
        {"drag the second of the crew into the other panel",
         [&] {
             driver.Advance(1000);
             driver.Drag(main->frameGroup1->Img, cell(1).x, cell(1).y, main->frameGroup2->Img, 50, 36);
         }},
        {"scroll the events log", [&] { driver.Wheel(main->rlEvents, -1); }},
    };
    const int64_t whole = int64_t(main->Width) * main->Height;
    int small = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_FALSE(Closed());
        Application->Idle();
        int64_t shown = 0;
        for (const TRect& r : driver.Backend->Presented) shown += int64_t(r.Width()) * r.Height();
        if (shown * 4 < whole) ++small;
        // A selection asks for the object frame, the items and the crew panel many times over in its handlers.
        EXPECT_LE(shown * 100, whole * step.mostShown);
        TBitmap loop;
        loop.Assign(*main->Surface());
        main->PaintSurface();
        TDriver::ExpectSamePixels(loop, *main->Surface(), step.name);
    }
    EXPECT_GE(small, static_cast<int>(steps.size()) / 2);
}

// A click on another of the crew, whose items are not the first one's, shows that member's items, and the click
// back the first one's: each time the items frame shows what a frame drawing the same member from nothing shows.
TEST_F(MainPaint, SelectingAnotherOfTheCrewShowsThatMembersItems) {
    Start();
    ASSERT_FALSE(Closed());
    GGroup* crew = main->frameGroup1->Group;
    ASSERT_NE(crew, nullptr);
    AddPerson(crew, 2, 2, false);
    crew->Update();
    std::vector<GGameObject*> members = GetGroupObjects(crew);
    ASSERT_GE(members.size(), 2u);
    members[1]->AddItem(ItemCombatDagger, 1);
    members[1]->AddItem(ItemJewels1, 1);
    main->UpdateStatus();
    Application->Idle();
    TForm holder(Application);
    for (int n : {1, 0, 1}) {
        SCOPED_TRACE(n);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(GetGroupCell(crew, n, x, y));
        driver.Advance(1000);
        driver.Click(main->frameGroup1->Img, x + 16, y + 16);
        Application->Idle();
        ASSERT_EQ(main->frameGroup1->SelectedObject, members[n]);
        ASSERT_EQ(main->fItems->Object, members[n]);
        auto* fresh = new TfItems(&holder);
        fresh->SetObject(members[n]);
        fresh->Draw();
        TDriver::ExpectSamePixels(*main->fItems->Img->Picture->Bitmap(), *fresh->Img->Picture->Bitmap(),
                                  "the items frame");
        delete fresh;
        TBitmap loop;
        loop.Assign(*main->Surface());
        main->PaintSurface();
        TDriver::ExpectSamePixels(loop, *main->Surface(), "the window");
    }
}

TEST_F(MainPaint, AfterARestTheWindowIsPaintedWhereItsPaintingPutsEachPart) {
    Start();
    ASSERT_FALSE(Closed());
    const uint32_t day = GameDay;
    driver.Advance(1000);
    driver.Click(main->btnWait);
    ASSERT_EQ(GameDay, day + 1);
    ASSERT_FALSE(Closed());
    // The pointer rests on the rest button, so the hint line shows its hint.
    driver.MoveTo(main->btnWait, 3, 3);
    ASSERT_FALSE(Application->Hint().empty());

    TBitmap shot;
    ASSERT_TRUE(driver.Capture(main, shot));
    ExpectPictureOf(shot, main, "the main window after a rest");
    std::filesystem::create_directories("../screenshots");
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/main-after-rest.png"));

    const TControl* log = main->rlEvents;
    const int left = log->Left - 1, top = log->Top - 1, right = log->Left + log->Width, bottom = log->Top + log->Height;
    const int line = main->ClientHeight() - 18;
    std::vector<PaintedRow> rows = {
        AsBelowIn("the background between the status frame and the menu button", 568, 52, 2, 18),
        RunAcross("the events log's frame, top", left, top, right - left + 1, FrameColour),
        RunAcross("the events log's frame, bottom", left, bottom, right - left + 1, FrameColour),
        RunDown("the events log's frame, left", left, top, bottom - top + 1, FrameColour),
        RunDown("the events log's frame, right", right, top, bottom - top + 1, FrameColour),
        RunAcross("the status frame, top", 207, 26, 360, FrameColour),
        RunAcross("the status frame, bottom", 207, 71, 360, FrameColour),
        RunDown("the status frame, left", 207, 26, 46, FrameColour),
        RunDown("the status frame, right", 566, 26, 46, FrameColour),
        AsBelow("the status frame ends at x 566", 567, 40),
        RunAcross("the line above the hint line, across the whole width", 0, line, main->Width, FrameColour),
        AsBelow("the line is one pixel high", 300, line + 1),
        SomeIn("the day", main->lblDay->Left, main->lblDay->Top, 80, 14, clBlack),
        SomeIn("the cash", main->lblCash->Left, main->lblCash->Top, 80, 14, clNavy),
        SomeIn("the debt", main->lblDebt->Left, main->lblDebt->Top, 80, 14, main->lblDebt->Font->Color),
        SomeIn("the daily costs", main->lblExpenses->Left, main->lblExpenses->Top, 120, 14,
               main->lblExpenses->Font->Color),
        SomeIn("the title, in white", 6, 5, 160, 14, clWhite),
        SomeIn("the city, ending at x 492", 462, 440, 30, 14, clBlack),
        NoneIn("nothing of the city past x 492", 493, 440, 5, 14, clBlack),
        SomeIn("the hint line", 6, line + 1, 60, 14, TitleColour),
    };
    for (TfGroup* panel : main->GroupPanels)
        if (panel->Visible && panel->Group != nullptr)
            rows.push_back(SomeIn("a group panel's title", panel->Left + 2, panel->Top - 15, 60, 13, TitleColour));
    if (!main->ObjectInfo->GetTitle().empty())
        rows.push_back(SomeIn("the object frame's title", main->ObjectInfo->Left + 2, main->ObjectInfo->Top - 15, 60,
                              13, TitleColour));
    if (!main->fItems->GetCaption().empty())
        rows.push_back(
            SomeIn("the items frame's title", main->fItems->Left + 2, main->fItems->Top - 15, 60, 13, TitleColour));

    // The police gauge: its bar from row y + 11 to y + 16, the minimum readiness in red, the rest of the
    // readiness in orange, the rest of the width in the gauge's rest colour, each part framed and sharing
    // its edge column with the next.
    const GCityInfo& city = Cities[CurrentCity - 1];
    const int gx = 209, gy = main->btnPoliceReadinesses->Top + 1;
    const int w1 = std::clamp(city.MinPoliceReadiness, 0, 100) * 150 / 100;
    const int w2 = std::max(w1, std::clamp(city.PoliceReadiness, 0, 100) * 150 / 100);
    ASSERT_GE(w1, 3) << "the seeded city's minimum readiness shows a red part";
    rows.push_back(RunAcross("the gauge's top edge", gx, gy + 11, 150, FrameColour));
    rows.push_back(RunAcross("the gauge's bottom edge", gx, gy + 15, 150, FrameColour));
    rows.push_back(RunDown("the gauge's left edge", gx, gy + 11, 5, FrameColour));
    rows.push_back(RunDown("the gauge's right edge", gx + 149, gy + 11, 5, FrameColour));
    rows.push_back(RunAcross("the minimum readiness, red", gx + 1, gy + 13, w1 - 2, RGB(214, 0, 0)));
    if (w2 - w1 >= 2) {
        rows.push_back(RunDown("the edge between red and orange", gx + w1 - 1, gy + 11, 5, FrameColour));
        rows.push_back(
            RunAcross("the rest of the readiness, orange", gx + w1, gy + 13, w2 - w1 - 1, RGB(245, 104, 18)));
    }
    rows.push_back(RunDown("the edge before the rest", gx + w2 - 1, gy + 11, 5, FrameColour));
    rows.push_back(RunAcross("the rest of the gauge", gx + w2, gy + 13, 150 - w2 - 1, RGB(218, 185, 132)));
    rows.push_back(SomeIn("the gauge's label", gx + 5, gy - 3, 60, 12, clBlack));
    rows.push_back(SomeIn("the gauge's number, ending at x + 147", gx + 120, gy - 3, 27, 12, clBlack));
    rows.push_back(NoneIn("nothing of the number past x + 147", gx + 148, gy - 3, 2, 12, clBlack));

    // Each flat button's glyph, its first cell, at one pixel in from the button's top left.
    for (TSpeedButton* b : {main->btnWait, main->btnSwitch, main->btnMenu, main->btnContacts, main->btnQuests,
                            main->btnEventsHistory, main->btnBorderClose}) {
        const TBitmap* glyph = b->Glyph();
        const int size = b->NumGlyphs < 2 ? glyph->Width() : glyph->Height();
        const int gxc = size / 2, gyc = glyph->Height() / 2;
        rows.push_back(
            PixelIs("a flat button's glyph", b->Left + 1 + gxc, b->Top + 1 + gyc, glyph->Canvas()->Pixels(gxc, gyc)));
    }
    ExpectPaintedRows("the main window after a rest", shot, rows.data(), rows.size(), SkinOf::Of(main));
}

} // namespace
