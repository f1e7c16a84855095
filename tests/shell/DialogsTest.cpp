// The welcome and new-game dialogs on their own: the choices they record, the defaults and the settings of
// the new game, the portrait list, the refusals, and how they look.
#include <filesystem>
#include <limits>

#include "ShellFixture.h"
#include "rules/GameFolders.h"
#include "support/Pictures.h"
#include "world/Game.h"
#include "world/Objects.h"

namespace {

// Runs against a game folder of its own, which SetUp makes the current one before the user data is
// loaded. The dialogs under test are opened with Show and not ShowModal, so the test itself clicks
// in them, and the OnModal handler gets just the windows they open in turn.
class DialogTest : public ::testing::Test {
protected:
    GameFolder folder;
    TDriver driver;
    // The texts of the message boxes in the order they opened, so a test can tell which refusal
    // was given after the box is gone.
    std::vector<AnsiString> boxes;

    void SetUp() override {
        UseGameFolders(folder.Path);
        LoadUserData(GetUserDataFileName());
        // Answers a nested window at once, since the code that opened it waits until it closes. A
        // message box has its text noted before OK is clicked, the file box is cancelled, and
        // anything else is closed.
        driver.OnModal = [this](TForm* f) {
            if (auto* box = dynamic_cast<TfrmMsgBox*>(f)) {
                boxes.push_back(box->Text());
                driver.Click(box->btnOk);
            } else if (f->Name == "frmFileBox") {
                driver.Click(driver.Find<TControl>(f, "btnCancel"));
            } else {
                f->Close();
            }
        };
    }
    void TearDown() override { RestoreGlobals(); }

    void Screenshot(TForm* f, const char* name) {
        Application->Idle();
        TBitmap shot;
        // A fatal assertion in a helper leaves just the helper: after a failed capture no picture
        // is written, but the calling test goes on.
        ASSERT_TRUE(driver.Capture(f, shot));
        ExpectPictureOf(shot, f, name);
        std::filesystem::create_directories("../screenshots");
        EXPECT_TRUE(TDriver::SavePng(shot, std::string("../screenshots/") + name));
    }
};

GPersonTemplate Template(uint8_t type, bool male) {
    // The braces zero the whole record, so fields not set below are 0 and not leftovers from the
    // stack.
    GPersonTemplate t{};
    std::snprintf(t.Name, sizeof(t.Name), "p");
    t.PersonType = type;
    t.Male = male ? 1 : 0;
    return t;
}

// Replaces the person templates for one test.
struct Templates {
    // Writes from row 0 and counts up as it goes, so an empty list leaves no templates at all. The
    // struct does not put the former table back when it goes out of scope.
    Templates(std::initializer_list<GPersonTemplate> rows) {
        PersonTemplateCount = 0;
        for (const GPersonTemplate& t : rows) PersonTemplates[PersonTemplateCount++] = t;
    }
};

// Works out the expected portrait independently of the dialog. The result is a position among the
// rows of type 0, not a row of the table: with a type 0 woman, a type 3 man and a type 0 man in
// rows 0 to 2 it returns 1 and sets count to 2. Without a male of type 0 it returns -1.
int32_t FirstMalePortrait(int32_t& count) {
    int32_t first = -1;
    count = 0;
    for (int32_t i = 0; i < PersonTemplateCount; ++i) {
        if (PersonTemplates[i].PersonType != 0) continue;
        // Taken before count goes up, which makes the position zero-based.
        if (first < 0 && PersonTemplates[i].Male) first = count;
        ++count;
    }
    return first;
}

} // namespace

TEST_F(DialogTest, WelcomeRecordsEachChoiceAndOffersContinueOnlyWithAnAutosave) {
    enum Button { New, Continue, Exit, Esc, LoadCancelled };
    struct Case {
        const char* name;
        Button button;
        // What the flags must be afterwards. Exit and Esc end with mrOk just as New and Continue
        // do, so ModalResult tells that the dialog closed and the flags tell why. NoGameChosen is
        // true from the start and stays true here just for the cancelled load.
        bool newChosen, loadChosen, noGame, exit, closes;
    } cases[] = {
        {"new", New, true, false, false, false, true},
        {"continue", Continue, false, true, false, false, true},
        {"exit", Exit, false, false, false, true, true},
        {"Esc", Esc, false, false, false, true, true},
        {"load, the file box cancelled", LoadCancelled, false, false, true, false, false},
    };
    // Sixteen bytes of 1 are no real saved game, but they are enough for Continue to be offered,
    // and the test checks the file's name without loading it.
    std::vector<uint8_t> someBytes(16, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(folder.Autosave(), someBytes);
        auto* w = new TfrmWelcome(Application);
        w->Prepare();
        w->Show();
        EXPECT_TRUE(w->btnContinue->Visible);
        EXPECT_TRUE(w->NoGameChosen);
        switch (c.button) {
        case New: driver.Click(w->btnNew); break;
        case Continue: driver.Click(w->btnContinue); break;
        case Exit: driver.Click(w->btnExit); break;
        case Esc: driver.Key(VK_ESCAPE); break;
        // Opens the file box, which the OnModal handler cancels, so the welcome dialog must still
        // be open afterwards.
        case LoadCancelled: driver.Click(w->btnLoad); break;
        }
        EXPECT_EQ(w->NewChosen, c.newChosen);
        EXPECT_EQ(w->LoadChosen, c.loadChosen);
        EXPECT_EQ(w->NoGameChosen, c.noGame);
        EXPECT_EQ(w->ExitChosen, c.exit);
        EXPECT_EQ(w->ModalResult == mrOk, c.closes);
        if (c.button == Continue) {
            EXPECT_EQ(w->FileName, folder.Autosave());
        }
        delete w;
    }
    EXPECT_TRUE(FileExists(folder.Autosave())) << "no choice touches the autosave";

    std::filesystem::remove(folder.Autosave());
    auto* w = new TfrmWelcome(Application);
    w->Prepare();
    w->Show();
    EXPECT_FALSE(w->btnContinue->Visible) << "no autosave: Continue is hidden";
    EXPECT_EQ(w->Caption, "Quarno Games Kestrane Ⅵ [6.0.0.7]");
    Screenshot(w, "welcome.png");
    delete w;
}

TEST_F(DialogTest, NewGameStartsWithTheDefaultsWhenNothingIsStored) {
    auto* n = new TfrmStartNew(Application);
    n->LoadPreviousChoices();
    n->Show();
    int32_t count = 0;
    // The expectation is reckoned from the loaded templates, so other template data does not need
    // other numbers here.
    int32_t first = FirstMalePortrait(count);
    ASSERT_GT(count, 0);
    EXPECT_EQ(n->PortraitCount, count);
    EXPECT_EQ(n->PortraitIndex, first < 0 ? 0 : first);
    // The hero's id is the template row plus one, so row 0 gives id 1.
    EXPECT_EQ(n->Hero->ObjectId, n->PortraitRows[n->PortraitIndex] + 1);
    EXPECT_EQ(n->ChosenDifficulty, 2);
    EXPECT_EQ(n->Hero->Profession, 5);
    EXPECT_EQ(n->ChosenMode, 1);
    EXPECT_EQ(n->Hero->Name, "Ostrel");
    EXPECT_EQ(n->edName->Text, "Ostrel");
    EXPECT_EQ(n->edName->MaxLength, 64);
    EXPECT_EQ(n->Caption, "重新开始游戏");
    EXPECT_TRUE(n->NoGameChosen);
    Screenshot(n, "new-game.png");

    // Cancelling writes nothing and leaves no game chosen.
    driver.Key(VK_ESCAPE);
    // Cancelling also gives mrOk; a caller has to read NoGameChosen to know that no game is
    // wanted.
    EXPECT_EQ(n->ModalResult, mrOk);
    EXPECT_TRUE(n->NoGameChosen);
    EXPECT_EQ(ReadRegString("PrevNickName"), "");
    // A number that was not stored reads as 0. The dialog's own default is 2, so a default written
    // on cancelling would show up here.
    EXPECT_EQ(ReadRegInteger("PrevDifficulty"), 0);
    delete n;
}

TEST_F(DialogTest, NewGameRefusesABlankNameAndWritesItsFiveSettingsOnStart) {
    auto* n = new TfrmStartNew(Application);
    n->LoadPreviousChoices();
    n->Show();
    // Spaces and a tab count as blank, so the test would fail if the name were merely compared
    // with an empty text.
    n->edName->SetText(" \t  ");
    driver.Click(n->btnStart);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "必须输入角色姓名。");
    EXPECT_EQ(n->ModalResult, mrNone) << "the dialog stays open";
    EXPECT_TRUE(n->NoGameChosen);
    EXPECT_EQ(ReadRegString("PrevNickName"), "");

    // The blanks and the carriage return at both ends must go, while the space inside the name
    // stays.
    n->edName->SetText("  Varo Lint\r ");
    driver.Click(n->lblDiff3);
    driver.Click(n->lblProf2);
    driver.Click(n->lblMode2);
    // With a single portrait there is nothing to move to and the button is disabled; otherwise the
    // choice moves off the default, so that restoring it later proves something.
    if (n->btnRight->Enabled) driver.Click(n->btnRight);
    // Kept in a local because the dialog is deleted before the next one is compared with it.
    uint32_t row = n->PortraitRows[n->PortraitIndex];
    driver.Click(n->btnStart);
    EXPECT_EQ(n->ModalResult, mrOk);
    EXPECT_FALSE(n->NoGameChosen);
    EXPECT_EQ(n->Hero->Name, "Varo Lint");
    EXPECT_EQ(ReadRegString("PrevNickName"), "Varo Lint");
    // Stored as the row plus one, like the hero's id, so row 0 is written as 1 and cannot be
    // mistaken for the 0 of a value that is not stored.
    EXPECT_EQ(ReadRegInteger("PrevPersonID"), static_cast<int32_t>(row) + 1);
    EXPECT_EQ(ReadRegInteger("PrevDifficulty"), 3);
    EXPECT_EQ(ReadRegInteger("PrevProfession"), 2);
    EXPECT_EQ(ReadRegInteger("PrevMode"), 2);
    delete n;

    // The next dialog offers the same choices again.
    n = new TfrmStartNew(Application);
    // The choices must be back after this call alone; the second dialog is not shown.
    n->LoadPreviousChoices();
    EXPECT_EQ(n->PortraitRows[n->PortraitIndex], row);
    EXPECT_EQ(n->ChosenDifficulty, 3);
    EXPECT_EQ(n->Hero->Profession, 2);
    EXPECT_EQ(n->ChosenMode, 2);
    EXPECT_EQ(n->Hero->Name, "Varo Lint");
    delete n;
}

TEST_F(DialogTest, NewGameOffersItsDefaultsForStoredChoicesOutOfRange) {
    // A stored id is a row plus one, and subtracting one from the smallest int32 would overflow,
    // so this value has to be turned down before any such arithmetic.
    WriteRegInteger("PrevPersonID", std::numeric_limits<int32_t>::min());
    WriteRegInteger("PrevDifficulty", 9);
    WriteRegInteger("PrevProfession", -1);
    WriteRegInteger("PrevMode", std::numeric_limits<int32_t>::max());
    auto* n = new TfrmStartNew(Application);
    n->LoadPreviousChoices();
    ASSERT_GT(n->PortraitCount, 0);
    EXPECT_TRUE(PersonTemplates[n->PortraitRows[n->PortraitIndex]].Male) << "the first male, as with no choice";
    EXPECT_EQ(n->ChosenDifficulty, 2);
    EXPECT_EQ(n->Hero->Profession, 5);
    EXPECT_EQ(n->ChosenMode, 1);
    delete n;
}

TEST(PortraitList, TheWantedRowOrTheFirstMaleCrewMemberIsShownWithinTheList) {
    // Rows 0, 2, 3 and 4 have type 0 and make up a list of four, with the males of rows 2 and 3 at
    // positions 1 and 2.
    Templates t{Template(0, false), Template(3, true), Template(0, true), Template(0, true), Template(0, false)};
    struct Case {
        const char* name;
        // wanted is a row of the template table, while both indexes are positions in the list.
        // Wanting row 3 therefore gives index 2, wanting row 1, which is not in the list, gives 0,
        // and an index of 9 comes back to 3, the last position.
        int32_t wanted, indexBefore;
        int32_t index;
    } cases[] = {
        {"nothing wanted: the first male", -1, -1, 1},
        {"a wanted crew-member row", 3, -1, 2},
        {"a wanted row of another type: the first", 1, -1, 0},
        {"nothing wanted keeps the index shown before", -1, 3, 3},
        {"an index past a shorter list is brought back", -1, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t rows[MaxPersonTemplates];
        // The function reads the index shown before and writes the new one to the same variable,
        // so it gets a copy of the case's value.
        int32_t index = c.indexBefore;
        EXPECT_EQ(BuildPortraitRows(c.wanted, rows, index), 4);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(rows[0], 0u);
        EXPECT_EQ(rows[1], 2u);
        EXPECT_EQ(rows[3], 4u);
    }
    // This test has no fixture whose TearDown would do it.
    RestoreGlobals();
}

TEST_F(DialogTest, PortraitButtonsPageWithinTheListAndNoCrewTemplateDisablesStart) {
    {
        Templates t{};
        // Twenty-five males of type 0, so table rows and list positions agree and the last index
        // is 24.
        for (int i = 0; i < 25; ++i) PersonTemplates[PersonTemplateCount++] = Template(0, true);
        auto* n = new TfrmStartNew(Application);
        n->LoadPreviousChoices();
        n->Show();
        EXPECT_EQ(n->PortraitIndex, 0);
        EXPECT_FALSE(n->btnLeft->Enabled);
        EXPECT_FALSE(n->btnLeftPage->Enabled);
        EXPECT_TRUE(n->btnRightPage->Enabled);
        // Each click on its own, not taken for a double click.
        auto click = [&](TControl* c) {
            driver.Advance(1000);
            driver.Click(c);
        };
        // Two pages lead from 0 to 20, ten portraits at a time; a third full page would reach 30
        // and stops at 24.
        click(n->btnRightPage);
        click(n->btnRightPage);
        EXPECT_EQ(n->PortraitIndex, 20);
        click(n->btnRightPage);
        EXPECT_EQ(n->PortraitIndex, 24) << "from the ninth-last the page lands on the last";
        EXPECT_FALSE(n->btnRight->Enabled);
        click(n->btnLeft);
        EXPECT_EQ(n->PortraitIndex, 23);
        EXPECT_EQ(n->Hero->ObjectId, 24u);
        delete n;
    }
    // Neither row has type 0, so the list is empty even though one of them is male.
    Templates none{Template(2, true), Template(5, false)};
    auto* n = new TfrmStartNew(Application);
    n->LoadPreviousChoices();
    n->Show();
    EXPECT_EQ(n->PortraitCount, 0);
    EXPECT_FALSE(n->btnStart->Enabled);
    EXPECT_FALSE(n->btnLeft->Enabled);
    EXPECT_FALSE(n->btnRight->Enabled);
    EXPECT_FALSE(n->btnLeftPage->Enabled);
    EXPECT_FALSE(n->btnRightPage->Enabled);
    // Calls the handler past the disabled button, so the refusal inside it is tested too and not
    // just the button's state.
    n->btnStartClick(n);
    EXPECT_TRUE(n->NoGameChosen) << "no game starts without a portrait";
    delete n;
    PersonTemplateCount = 0;
}
