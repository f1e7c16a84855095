#include <gtest/gtest.h>

#include "panels/Contacts.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "shell/DialogShots.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Hiring.h"
#include "world/Items.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

class ContactsBook : public CityWorldTest {
protected:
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
    TContactsPage none = BuildContactsPage(PageDebts, 2);
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_EQ(none.IntroText, "你已付清了所有债务。");

    GGroup* group = MakeGroup(GroupLoanShark, 1);
    GServPlace* lender = AddServPlace(group, ServLender, 1);
    lender->ObjectId = 1;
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
    EXPECT_EQ(shrunk.PageIndex, 0);
    EXPECT_EQ(shrunk.RowsShown, 5);

    ClearTestWorld();
    DebtTo(lender = AddServPlace(MakeGroup(GroupLoanShark, 1), ServLender, 2), 500, 3)->LenderId = 77;
    TContactsPage orphan = BuildContactsPage(PageDebts, 2);
    EXPECT_TRUE(orphan.Rows.empty());
    EXPECT_EQ(orphan.IntroText, "要想安安静静退隐江湖，必须先偿清所有债务。");
}

// The table ends at 80 rows; the contacts take their rows before any group the gang is welcome with.
TEST_F(ContactsBook, TheTableStopsAtEightyRowsWithContactsFirst) {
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
        ClearTestWorld();
        for (int32_t i = 0; i < c.contacts; ++i) AddContact(static_cast<uint32_t>(i + 1), 1);
        for (int32_t g = 0; g < c.welcomingGroups; ++g) {
            GGroup* group = MakeGroup(GroupLoanShark, 1);
            group->Goodwill = 30.0;
            AddServPlace(group, ServLender, 1);
        }
        for (int32_t q = 0; q < c.quests; ++q) AddQuest(QuestCarOrder);
        TContactsPage page = BuildContactsPage(c.quests > 0 ? PageQuests : PageContacts, 2);
        int32_t contactRows = 0, groupRows = 0;
        for (const EntryDescr& row : page.Rows) (row.Action.empty() ? groupRows : contactRows) += 1;
        if (c.quests > 0) {
            EXPECT_EQ(static_cast<int32_t>(page.Rows.size()), c.questRows);
            continue;
        }
        EXPECT_EQ(contactRows, c.contactRows);
        EXPECT_EQ(groupRows, c.groupRows);
        for (int32_t i = 0; i < contactRows; ++i) EXPECT_EQ(page.Rows[static_cast<size_t>(i)].Action, "雇佣") << i;
    }
}

TEST_F(ContactsBook, ContactRowsByStateAndHiringCopiesItemsOnlyWhenTheMemberIsMade) {
    GGroup* crew = MakeGroup(GroupCrew, 1);
    Cities[0].CrewGroupId = crew->Id;
    GContact* seeker = AddContact(5, 2);
    seeker->Name = "小马";
    seeker->Wage = 120;
    seeker->Skills[SkillShooting - 1] = 44;
    seeker->SetupItemSections();
    seeker->AddItem(ItemPistolBeretta, 1);
    GContact* dead = AddContact(6, 3);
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
    ASSERT_GT(seeker->ItemCount, 0);
    const int32_t kept = seeker->ItemCount;
    for (int32_t k = 0; k < seeker->ItemCount; ++k) {
        bool copied = false;
        for (int32_t m = 0; m < member->ItemCount; ++m) copied |= member->Items[m]->ItemId == seeker->Items[k]->ItemId;
        EXPECT_TRUE(copied) << k;
    }
    EXPECT_EQ(seeker->ItemCount, kept);
    EXPECT_EQ(BuildContactsPage(PageContacts, 2).Rows[0].State, "受雇");

    while (PersonCount < MaxPersons) MakePerson(MakeGroup(GroupHideout, 2), 9);
    GContact* late = AddContact(7, 1);
    EXPECT_EQ(HireContact(late), nullptr);
    EXPECT_EQ(late->Hired, 0);
}

TEST_F(ContactsBook, HighScorePageNamesTheRunningGameInNavy) {
    GHighScore saved[HighScoreTables][HighScoresPerTable];
    std::copy(&HighScores[0][0], &HighScores[0][0] + HighScoreTables * HighScoresPerTable, &saved[0][0]);
    const uint32_t game = GameId;
    for (auto& r : HighScores[2]) r = GHighScore{};
    EXPECT_EQ(BuildContactsPage(PageHighScores, 3).IntroText, "该难度下尚无纪录。");
    HighScores[2][0].Used = 1;
    HighScores[2][0].GameId = 42;
    HighScores[2][0].Cash = 90000;
    std::strcpy(HighScores[2][0].Name, "老周");
    HighScores[2][3].Used = 1;
    HighScores[2][3].GameId = 43;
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
