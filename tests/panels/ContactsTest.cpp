/*
 * Checks the contacts book at two levels: what BuildContactsPage and LayoutPage compute from the
 * world, and what TfrmContacts paints. The first tests fill the world with debts, contacts, quests
 * or high scores, build a page and read its rows, states, prices and intro text. The later ones
 * show the book itself, where a handler on the driver captures the modal form and then presses
 * Escape so that the Show call can return. The high score table, GameId and Difficulty are
 * globals, so tests that write to them put the old values back.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "foundation/Skin.h"
#include "panels/Contacts.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "shell/DialogShots.h"
#include "support/PaintedRows.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Hiring.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

class ContactsBook : public CityWorldTest {
protected:
    // The debt refers to its lender by place type and ObjectId, not by pointer. Both are copied
    // here, so a lender's ObjectId has to be set before this call: changed afterwards, it would
    // leave the debt pointing at nobody.
    GDebt* DebtTo(GServPlace* lender, int32_t amount, int32_t days) {
        GDebt* d = AddDebt();
        d->LenderPlaceType = lender->PlaceType;
        d->LenderId = lender->ObjectId;
        d->Amount = amount;
        d->DaysLeft = days;
        return d;
    }
};

TEST_F(ContactsBook, SixDebtsPageFiveAndOneAndALenderlessDebtIsStillOwed) {
    // With no debts in the world the page has no rows and says that everything is paid off, the
    // same text an uncollectable debt must lead to at the end of this test.
    TContactsPage none = BuildContactsPage(PageDebts, 2);
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_EQ(none.IntroText, "你已付清了所有债务。");

    GGroup* group = MakeGroup(GroupLoanShark, 1);
    GServPlace* lender = AddServPlace(group, ServLender, 1);
    lender->ObjectId = 1;
    // The days are deliberately out of order. Rows come back in the order the debts were added,
    // not by urgency: the 9 stands at index 4 here and Rows[4] reads nine days. A negative value
    // is overdue, 0 is today, 1 is tomorrow, and 9 is printed as a count.
    const int32_t days[] = {-1, 0, 1, 2, 9, 3};
    for (int32_t d : days) DebtTo(lender, 1000, d);
    TContactsPage page = BuildContactsPage(PageDebts, 2);
    ASSERT_EQ(page.Rows.size(), 6u);
    EXPECT_EQ(page.RowsPerPage, 5);
    EXPECT_EQ(page.Rows[0].State, "期限已过");
    EXPECT_EQ(page.Rows[1].State, "今日");
    EXPECT_EQ(page.Rows[1].StateColour, RowMaroon);
    EXPECT_EQ(page.Rows[2].State, "明天");
    EXPECT_EQ(page.Rows[4].State, "9 天");
    EXPECT_EQ(page.Rows[0].Price, FormatMoney(1000));
    EXPECT_EQ(page.IntroText, "要想安安静静退隐江湖，必须先偿清所有债务。");

    // The arguments are row count, rows per page and page index. Six rows at five a page put rows
    // 0 to 4 on page 0 with a way forward, and leave row 5 alone on page 1 with a way back.
    TPageLayout first = LayoutPage(6, 5, 0), second = LayoutPage(6, 5, 1);
    EXPECT_EQ(first.RowsShown, 5);
    EXPECT_TRUE(first.Next);
    EXPECT_FALSE(first.Prev);
    EXPECT_EQ(second.FirstRow, 5);
    EXPECT_EQ(second.RowsShown, 1);
    EXPECT_TRUE(second.Prev);
    EXPECT_FALSE(second.Next);
    // The sixth debt paid while its page is shown: back onto the first page.
    TPageLayout shrunk = LayoutPage(5, 5, 1);
    // Page 1 of five rows would start at row 5, one past the last, so the layout falls back to
    // page 0 and shows all five.
    EXPECT_EQ(shrunk.PageIndex, 0);
    EXPECT_EQ(shrunk.RowsShown, 5);

    ClearTestWorld();
    // DebtTo fills in the lender's real id first and the 77 then overwrites it, so the debt exists
    // but matches no lender in this world. The lender is made anew because the world has just been
    // cleared.
    DebtTo(lender = AddServPlace(MakeGroup(GroupLoanShark, 1), ServLender, 2), 500, 3)->LenderId = 77;
    TContactsPage orphan = BuildContactsPage(PageDebts, 2);
    EXPECT_TRUE(orphan.Rows.empty());
    // Nobody can collect it, so retiring is allowed and the page says as much.
    EXPECT_FALSE(HasDebtToPay());
    EXPECT_EQ(orphan.IntroText, "你已付清了所有债务。");
}

// The table ends at 80 rows; the contacts take their rows before any group the gang is welcome with.
TEST_F(ContactsBook, TheTableStopsAtEightyRowsWithContactsFirst) {
    // The three inputs say how many of each kind to make, the last three how many rows must come
    // out. With 78 contacts and 5 groups the contacts take 78 of the 80 rows and the groups get
    // the remaining 2; with 85 contacts the groups get none.
    struct Case {
        const char* name;
        int32_t contacts, welcomingGroups, quests;
        int32_t contactRows, groupRows, questRows;
    } cases[] = {
        {"both fit", 70, 5, 0, 70, 5, 0},
        {"the groups are cut", 78, 5, 0, 78, 2, 0},
        {"contacts alone fill it", 85, 3, 0, 80, 0, 0},
        {"quests are cut too", 0, 0, 90, 0, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh world the objects of one case would add to the counts of the next.
        ClearTestWorld();
        for (int32_t i = 0; i < c.contacts; ++i) AddContact(static_cast<uint32_t>(i + 1), 1);
        for (int32_t g = 0; g < c.welcomingGroups; ++g) {
            GGroup* group = MakeGroup(GroupLoanShark, 1);
            // Goodwill of 30 is enough for the gang to be welcome, which is what earns a group its
            // row on the contacts page.
            group->Goodwill = 30.0;
            AddServPlace(group, ServLender, 1);
        }
        for (int32_t q = 0; q < c.quests; ++q) AddQuest(QuestCarOrder);
        // Quests have a page of their own, so a case with quests checks that page alone and skips
        // the split into contacts and groups below.
        TContactsPage page = BuildContactsPage(c.quests > 0 ? PageQuests : PageContacts, 2);
        int32_t contactRows = 0, groupRows = 0;
        // A group's row offers no action while a contact's does, and that is how the two are told
        // apart. The conditional yields the counter itself, so the += lands on the chosen one.
        for (const EntryDescr& row : page.Rows) (row.Action.empty() ? groupRows : contactRows) += 1;
        if (c.quests > 0) {
            EXPECT_EQ(static_cast<int32_t>(page.Rows.size()), c.questRows);
            continue;
        }
        EXPECT_EQ(contactRows, c.contactRows);
        EXPECT_EQ(groupRows, c.groupRows);
        // Counting alone would not show the order. If the first contactRows rows all carry the
        // hiring action, no group's row stands among or before them.
        for (int32_t i = 0; i < contactRows; ++i) EXPECT_EQ(page.Rows[static_cast<size_t>(i)].Action, "雇佣") << i;
    }
}

TEST_F(ContactsBook, ContactRowsByStateAndHiringCopiesItemsOnlyWhenTheMemberIsMade) {
    GGroup* crew = MakeGroup(GroupCrew, 1);
    Cities[0].CrewGroupId = crew->Id;
    GContact* seeker = AddContact(5, 2);
    seeker->Name = "小马";
    seeker->Wage = 120;
    // Skills is indexed by the skill constant less one, here and on the hired member below.
    seeker->Skills[SkillShooting - 1] = 44;
    // The sections are set up before the pistol is added, as an item is filed under one of them.
    seeker->SetupItemSections();
    seeker->AddItem(ItemPistolBeretta, 1);
    GContact* dead = AddContact(6, 3);
    // A dead contact stays in the list with his action text, but his price is blank, so a page
    // must not be expected to drop him.
    dead->Dead = 1;
    TContactsPage page = BuildContactsPage(PageContacts, 2);
    ASSERT_EQ(page.Rows.size(), 2u);
    EXPECT_EQ(page.Rows[0].State, "待业");
    EXPECT_EQ(page.Rows[0].Price, FormatMoney(120) + " /日薪");
    EXPECT_EQ(page.Rows[1].State, "死亡");
    EXPECT_EQ(page.Rows[1].Action, "雇佣");
    EXPECT_TRUE(page.Rows[1].Price.empty());

    GPerson* member = HireContact(seeker);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(seeker->Hired, 1);
    EXPECT_EQ(member->Name, "小马");
    EXPECT_EQ(member->Wage, 120);
    EXPECT_EQ(member->Skills[SkillShooting - 1], 44);
    // With an empty bag the loop below would check nothing and still pass.
    ASSERT_GT(seeker->ItemCount, 0);
    const int32_t kept = seeker->ItemCount;
    for (int32_t k = 0; k < seeker->ItemCount; ++k) {
        bool copied = false;
        // Items are compared by ItemId rather than by pointer, since the member gets copies and
        // the contact keeps his own.
        for (int32_t m = 0; m < member->ItemCount; ++m) copied |= member->Items[m]->ItemId == seeker->Items[k]->ItemId;
        EXPECT_TRUE(copied) << k;
    }
    EXPECT_EQ(seeker->ItemCount, kept);
    EXPECT_EQ(BuildContactsPage(PageContacts, 2).Rows[0].State, "受雇");

    while (PersonCount < MaxPersons) MakePerson(MakeGroup(GroupHideout, 2), 9);
    // The person table has just been filled to MaxPersons, so no member can be made. HireContact
    // must then return null and leave Hired at 0; otherwise the contact would read as employed
    // with no member behind him.
    GContact* late = AddContact(7, 1);
    EXPECT_EQ(HireContact(late), nullptr);
    EXPECT_EQ(late->Hired, 0);
}

TEST_F(ContactsBook, HighScorePageNamesTheRunningGameInNavy) {
    // The table is global and this test overwrites part of it. The two-dimensional array is copied
    // as one flat run of tables times records, and copied back the same way at the end.
    GHighScore saved[HighScoreTables][HighScoresPerTable];
    std::copy(&HighScores[0][0], &HighScores[0][0] + HighScoreTables * HighScoresPerTable, &saved[0][0]);
    const uint32_t game = GameId;
    // Tables are indexed by difficulty less one: entry 2 is what the page shows for difficulty 3.
    for (auto& r : HighScores[2]) r = GHighScore{};
    EXPECT_EQ(BuildContactsPage(PageHighScores, 3).IntroText, "该难度下尚无纪录。");
    HighScores[2][0].Used = 1;
    HighScores[2][0].GameId = 42;
    HighScores[2][0].Cash = 90000;
    std::strcpy(HighScores[2][0].Name, "老周");
    // Slots 1 and 2 stay unused on purpose. The page leaves them out, so this record becomes the
    // second row, yet its Index is still 3, the slot in the table.
    HighScores[2][3].Used = 1;
    HighScores[2][3].GameId = 43;
    // Navy goes to the record whose GameId equals the running game's. The first record has 42 and
    // matches; the second has 43 and keeps the plain colour 0.
    GameId = 42;
    TContactsPage page = BuildContactsPage(PageHighScores, 3);
    ASSERT_EQ(page.Rows.size(), 2u);
    EXPECT_EQ(page.Rows[0].TextColour, RowNavy);
    EXPECT_EQ(page.Rows[1].TextColour, 0u);
    EXPECT_EQ(page.Rows[1].Index, 3);
    EXPECT_EQ(page.Rows[0].State, FormatMoney(90000));
    EXPECT_EQ(page.IntroText, "大盗排行榜 - " + GetDifficultyName(3) + "难度：");
    GameId = game;
    std::copy(&saved[0][0], &saved[0][0] + HighScoreTables * HighScoresPerTable, &HighScores[0][0]);
}

// The book with its skin in reach, to tell what its painting put over the skin.
struct BookOverItsSkin : TfrmContacts {
    using TfrmContacts::TfrmContacts;
    using TSkinnedForm::Background;
};

// What the book paints where, read off its captures: the rules above and between the rows and the two column
// lines, each row's framed icon and its texts in their colours, the difficulty tabs of the high scores with the
// chosen one lit.
TEST_F(ContactsBook, PaintsRulesRowsAndTabsWhereTheBookGivesThem) {
    // TColor keeps blue in the high byte and red in the low one, so this is red 0x92, green 0x63,
    // blue 0x3D: a brown.
    const TColor Line = 0x3D6392;
    GGroup* group = MakeGroup(GroupLoanShark, 1);
    GServPlace* lender = AddServPlace(group, ServLender, 1);
    lender->ObjectId = 1;
    lender->Name = "放贷的老黑";
    for (int32_t d : {-1, 0, 1, 2, 9, 3}) DebtTo(lender, 2500, d)->Reason = "赌债";
    TDriver driver;
    BookOverItsSkin book(nullptr);
    TBitmap shot;
    // Runs while the book is shown modally. The capture has to come before Escape, which closes
    // the form and lets the Show call return. The handler stays set, so the high scores further
    // down are captured into the same bitmap.
    driver.OnModal = [&](TForm* modal) {
        ASSERT_TRUE(driver.Capture(modal, shot));
        driver.Key(VK_ESCAPE);
    };
    book.ShowDebts();
    // Each row coordinate below is counted from this top, so the test stops here if the first row
    // has moved.
    ASSERT_EQ(book.LinkLabels[0]->Top, 80);
    // Debts rows are 54 high: the first at y 80, the fifth and last of the page at y 296.
    const PaintedRow debts[] = {
        SomeIn("the caption, white, from (6, 5)", 6, 5, 80, 14, clWhite),
        SomeIn("the intro, black, from (8, 38)", 8, 38, 300, 16, clBlack),
        SomeIn("the first header, bold black, from (8, 59)", 8, 59, 80, 16, clBlack),
        SomeIn("the second header from (458, 59)", 458, 59, 80, 16, clBlack),
        SomeIn("the third header from (550, 59)", 550, 59, 80, 16, clBlack),
        RunAcross("the rule above the table at y0 - 4, from x 4", 4, 76, 632, Line),
        AsBelow("the rule ends 4 pixels from the right", 636, 76),
        AsBelow("the rule starts at x 4", 3, 76),
        RunDown("the first column line from y0 - 10", 452, 70, 12, Line),
        RunDown("the second column line from y0 - 10", 544, 70, 12, Line),
        AsBelow("the column line starts at y0 - 10", 452, 69),
        RunAcross("row 1's icon frame, top", 8, 80, 32, Line),
        RunDown("row 1's icon frame, left", 8, 80, 32, Line),
        RunDown("row 1's icon frame, right", 39, 80, 32, Line),
        RunAcross("row 1's icon frame, bottom", 8, 111, 32, Line),
        SomeIn("row 1's text, black, from (44, 80)", 44, 80, 402, 16, clBlack),
        SomeIn("row 1's overdue state in maroon at (458, 81)", 458, 81, 84, 16, clMaroon),
        SomeIn("row 1's amount, black, at (550, 81)", 550, 81, 84, 16, clBlack),
        RunAcross("row 1's rule at y + 50", 4, 130, 632, Line),
        RunDown("row 1's column line from y + 2 to the next row", 452, 82, 54, Line),
        SomeIn("row 2, due today, in maroon", 458, 135, 84, 16, clMaroon),
        NoneIn("row 3, due tomorrow, is not maroon", 458, 189, 84, 16, clMaroon),
        RunAcross("row 5's rule at y + 50", 4, 346, 632, Line),
        RunDown("row 5's column line reaches y + 56", 544, 298, 54, Line),
        AsBelow("and stops there", 544, 352),
        AsBelowIn("no sixth row on this page", 44, 352, 402, 30),
    };
    // The skin is handed over as the picture that the AsBelow entries are held against.
    ExpectPaintedRows("the debts page", shot, debts, book.Background());

    GHighScore saved[HighScoreTables][HighScoresPerTable];
    std::copy(&HighScores[0][0], &HighScores[0][0] + HighScoreTables * HighScoresPerTable, &saved[0][0]);
    // The chosen tab follows the global Difficulty, which is set to 2 just for the call. It can be
    // restored straight after, because ShowHighScores returns once the form is closed and the
    // capture already taken.
    const int32_t difficulty = Difficulty;
    for (auto& r : HighScores[1]) r = GHighScore{};
    HighScores[1][0].Used = 1;
    HighScores[1][0].Cash = 90000;
    HighScores[1][0].GameId = GameId;
    std::strcpy(HighScores[1][0].Name, "老周");
    Difficulty = 2;
    book.ShowHighScores();
    Difficulty = difficulty;
    std::copy(&saved[0][0], &saved[0][0] + HighScoreTables * HighScoresPerTable, &HighScores[0][0]);
    TBitmap mask;
    LoadImage(&mask, "sellabel_a");
    ASSERT_FALSE(mask.Empty());
    // The chosen tab (the second, at x 139) is lit through the mask at 229 over its field.
    auto lit = [&](int x, int y) {
        // The mask starts one pixel inside the tab's edge at (139, 387), hence the offsets 140 and
        // 388. One channel of its pixel serves as the strength, from 0 to 255.
        const int m = static_cast<int>((mask.Canvas()->Pixels(x - 140, y - 388) >> 16) & 0xFF);
        // Scales the strength to a peak of 229: a mask value of 255 gives 229, 128 gives 114, and
        // 0 leaves the field's colour as it is.
        return BlendedColour(0xC4F6FF, 0x84B9DA, m * 229 / 255);
    };
    // Tabs are 126 wide and start 127 apart, at x 12, 139, 266 and 393, so the fourth ends at 393
    // + 125 = 518. Records are lower than debts: the first starts at y 80 with its rule at 80 + 36
    // = 116.
    const PaintedRow scores[] = {
        RunAcross("the first tab's edge, top", 12, 387, 126, Line),
        RunDown("the first tab's edge, left", 12, 387, 24, Line),
        RunDown("the first tab's edge, right", 137, 387, 24, Line),
        RunAcross("the first tab's edge, bottom", 12, 410, 126, Line),
        PixelIs("the first tab's field", 14, 389, 0x84B9DA),
        SomeIn("the first tab's name in black", 12, 387, 126, 24, clBlack),
        NoneIn("the first tab's name is not maroon", 12, 387, 126, 24, clMaroon),
        RunAcross("the chosen tab's edge, top", 139, 387, 126, Line),
        PixelIs("the chosen tab lit through the mask, left", 141, 398, lit(141, 398)),
        PixelIs("the chosen tab lit through the mask, middle", 160, 390, lit(160, 390)),
        SomeIn("the chosen tab's name in maroon", 139, 387, 126, 24, clMaroon),
        RunDown("the fourth tab's edge, right", 518, 387, 24, Line),
        AsBelow("nothing right of the fourth tab", 519, 398),
        SomeIn("the running game's record in navy from (44, 80)", 44, 80, 402, 16, clNavy),
        RunAcross("the record's rule at y + 36", 4, 116, 632, Line),
    };
    ExpectPaintedRows("the high scores", shot, scores, book.Background());
}

// Saves a picture of three pages of one book for looking at, and compares no pixels here. The
// handler is replaced before each page because the name of the shot is fixed inside it.
TEST_F(ContactsBook, Screenshots) {
    GGroup* group = MakeGroup(GroupLoanShark, 1);
    GServPlace* lender = AddServPlace(group, ServLender, 1);
    lender->ObjectId = 1;
    lender->Name = "放贷的老黑";
    for (int32_t d : {-1, 0, 1, 2, 9, 3}) DebtTo(lender, 2500, d)->Reason = "赌债";
    GContact* c = AddContact(5, 2);
    c->Name = "小马";
    c->Wage = 120;
    TDriver driver;
    TfrmContacts book(nullptr);
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "contacts-debts");
        driver.Key(VK_ESCAPE);
    };
    book.ShowDebts();
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "contacts-contacts");
        driver.Key(VK_ESCAPE);
    };
    book.ShowContacts();
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "contacts-highscores");
        driver.Key(VK_ESCAPE);
    };
    book.ShowHighScores();
}

} // namespace
