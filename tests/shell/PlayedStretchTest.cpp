// The game played through the real main window: days of rest with every window they open answered, the
// world checked whole after each of them, and the autosave of the end read back.
#include <gtest/gtest.h>
#include <map>

#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "foundation/Skin.h"
#include "panels/Contacts.h"
#include "support/WorldInvariants.h"
#include "world/Daycycle.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Hiring.h"
#include "world/Objects.h"
#include "world/Persist.h"

namespace {

class PlayedStretch : public MainWindowTest {
protected:
    GPlayAnswers answers;

    void SetUp() override {
        MainWindowTest::SetUp();
        OnOtherModal = [this](TForm* f) { return answers.Answer(driver, f); };
    }

    static void ExpectWhole(const std::string& when, const std::vector<std::string>& problems) {
        for (const std::string& p : problems) ADD_FAILURE() << when << ": " << p;
    }
};

TEST_F(PlayedStretch, ARestOfFiveDaysCallsTheContactsBookOnceForAllFive) {
    Start();
    ASSERT_TRUE(ReceiveContactCallsHook) << "the main window lets the contacts book take the calls";
    auto contactsBook = ReceiveContactCallsHook;
    std::vector<int32_t> calls;
    ReceiveContactCallsHook = [&](int32_t days) {
        calls.push_back(days);
        contactsBook(days);
    };
    std::map<uint32_t, int32_t> daysLeft; // by lender
    for (int32_t i = 0; i < DebtCount; ++i) daysLeft[Debts[i]->LenderId] = Debts[i]->DaysLeft;
    ASSERT_FALSE(daysLeft.empty()) << "a new game starts with the bosses' debts";
    const uint32_t day = GameDay;

    main->NextDay(5);
    EXPECT_EQ(calls, std::vector<int32_t>{5});
    EXPECT_EQ(GameDay, day + 5);
    for (int32_t i = 0; i < DebtCount; ++i)
        if (daysLeft.count(Debts[i]->LenderId)) {
            EXPECT_EQ(Debts[i]->DaysLeft, daysLeft[Debts[i]->LenderId] - 5) << "the world ran on for the five days";
        }

    // What the main window set is the contacts book's own: over a long rest somebody phones in.
    const int32_t known = ContactCount;
    const int32_t lines = EventCount;
    contactsBook(200);
    EXPECT_GT(ContactCount, known);
    EXPECT_GT(EventCount, lines);
}

TEST_F(PlayedStretch, ARestRunsOneAtATimeUnderTheHourglassAndEndsTheGameWhenAQuitWasAsked) {
    Start();
    const uint32_t day = GameDay;
    main->Busy = true; // a trip is under way
    driver.Click(main->btnWait);
    EXPECT_EQ(GameDay, day) << "no rest while another operation runs";
    main->Busy = false;

    // Inside the rest, where the contacts book takes its calls: busy, the button away, the hourglass up.
    bool busy = false, buttonShown = true;
    TCursor cursor = crDefault;
    auto contactsBook = ReceiveContactCallsHook;
    ReceiveContactCallsHook = [&](int32_t days) {
        busy = main->Busy, buttonShown = main->btnWait->Visible, cursor = Screen->Cursor;
        contactsBook(days);
    };
    driver.Advance(1000);
    driver.Click(main->btnWait);
    EXPECT_EQ(GameDay, day + 1);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(buttonShown);
    EXPECT_EQ(cursor, crHourGlass);
    EXPECT_FALSE(main->Busy);
    EXPECT_TRUE(main->btnWait->Visible);
    EXPECT_NE(Screen->Cursor, crHourGlass);
    EXPECT_FALSE(Closed());

    // A quit asked for on the way (the abandon question answered Yes) ends the program after the rest.
    ReceiveContactCallsHook = [&](int32_t days) {
        contactsBook(days);
        QuitRequested = true;
    };
    driver.Advance(1000);
    driver.Click(main->btnWait);
    EXPECT_TRUE(Closed());
    delete main;
    main = nullptr;
    EXPECT_FALSE(FileExists(folder.Autosave()));
}

TEST_F(PlayedStretch, ARestThatOpensNoWindowPaintsTheMainWindowOnceWhenItIsOver) {
    Start();
    driver.Advance(1000);
    Application->Idle();
    const uint32_t day = GameDay;
    const int before = main->PaintCount;
    driver.Click(main->btnWait);
    EXPECT_EQ(GameDay, day + 1);
    EXPECT_TRUE(main->btnWait->Visible);
    EXPECT_EQ(main->PaintCount - before, 1) << "the button hidden for the rest is no picture of its own";
}

TEST_F(PlayedStretch, AfterTheFirstDayARestReadsNoPictureFile) {
    Start();
    ASSERT_FALSE(Closed());
    struct Reads {
        std::map<AnsiString, int> ByPath;
        Reads() {
            SetPictureFileReadHook([this](const AnsiString& path) { ++ByPath[path]; });
        }
        ~Reads() { SetPictureFileReadHook(nullptr); }
    } reads;
    TBitmap shot;
    int rested = 0;
    while (rested < 3 && !Closed()) {
        reads.ByPath.clear();
        driver.Advance(1000);
        driver.Click(main->btnWait);
        ++rested;
        ASSERT_TRUE(driver.Capture(main, shot)); // the window painted as the loop paints it after the rest
        if (rested > 1)
            for (const auto& [path, count] : reads.ByPath) ADD_FAILURE() << "rest " << rested << " read " << path;
    }
    EXPECT_EQ(rested, 3);
}

// As a player short of money would: whoever phones in is hired, and every second hire waits in the hideout,
// which costs a fee a day.
void HireTheCallers(int& hired) {
    GGroup* crew = FindGroup(Cities[CurrentCity - 1].CrewGroupId);
    GGroup* hideout = FindGroup(Cities[CurrentCity - 1].HideoutGroupId);
    for (int32_t i = 0; i < ContactCount; ++i) {
        if (Contacts[i]->Hired || !crew->CanAdd(nullptr, 1)) continue;
        GPerson* p = HireContact(Contacts[i]);
        if (p == nullptr || hired++ % 2 == 0 || !hideout->CanAdd(nullptr, 1)) continue;
        MoveToGroup(hideout, crew, p);
        crew->Update();
        hideout->Update();
    }
}

TEST_F(PlayedStretch, SixtyDaysOfRestKeepTheWorldWholeAndTheAutosaveLoadsBackToTheSameBytes) {
    // The hardest start: little cash, so that wages and fees soon run short.
    OnNewGameChoices = [this](TfrmStartNew* n) { driver.Click(n->lblDiff4); };
    Start();
    ASSERT_EQ(Difficulty, 4);
    int hired = 0;
    ASSERT_FALSE(Closed());
    ExpectWhole("the new game", CheckWorldInvariants());
    int rested = 0;
    while (rested < 60 && !Closed()) {
        HireTheCallers(hired);
        const GWorldSnapshot before = TakeWorldSnapshot();
        const size_t actions = answers.Actions.size();
        // A second apart, as a player clicks: two clicks in quick succession are one double click.
        driver.Advance(1000);
        driver.Click(main->btnWait);
        ++rested;
        if (Closed()) break; // the game ended on the way
        const std::string when = "day " + std::to_string(GameDay);
        const GWorldSnapshot after = TakeWorldSnapshot();
        ExpectWhole(when, CheckWorldInvariants());
        ExpectWhole(when, CheckWorldChange(before, after, 1));
        if (answers.Actions.size() == actions) {
            EXPECT_LE(after.Cash, before.Cash) << when << ": a quiet rest earns nothing";
        }
        EXPECT_FALSE(main->Busy) << when;
        EXPECT_TRUE(main->btnWait->Visible) << when;
        if (HasFailure()) return;
    }
    EXPECT_EQ(rested, 60);
    EXPECT_GT(hired, 0) << "somebody phoned in, so wages fell due";
    ASSERT_FALSE(Closed()) << "the game ended after " << rested << " days";
    CloseAndDelete();
    ASSERT_TRUE(FileExists(folder.Autosave()));
    const std::vector<uint8_t> written = ReadFileBytes(folder.Autosave());
    ASSERT_EQ(LoadGame(folder.Autosave()), GLoadResult::Loaded);
    ExpectWhole("the autosave", CheckWorldInvariants());
    ASSERT_TRUE(SaveGame(folder.Path + "Save/again.sav"));
    EXPECT_EQ(ReadFileBytes(folder.Path + "Save/again.sav"), written);
    FreeWorld();
    ClearWorld();
}

} // namespace
