/*
 * Checks the popup dialog in its two roles, the debt collector's visit and the arrest, with a
 * small world built by the fixture. The setup calls fill the dialog from that world. Some tests
 * then call the click handlers directly, while others run the dialog modally and act from the
 * driver's OnModal callback, which also answers the message boxes the dialog opens. Cash and
 * QuitRequested are globals that the dialog changes, so the fixture saves or resets them around
 * each test. Scripted random draws fix the texts and outcomes that would otherwise vary.
 */
#include <gtest/gtest.h>

#include "DialogShots.h"
#include "foundation/Msgbox.h"
#include "rules/Utilities.h"
#include "shell/Popup.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Objects.h"

namespace {

class PopupTest : public WorldTest {
protected:
    TDriver driver;
    // Read when the fixture is constructed, so it holds the value from before SetUp and the test
    // body.
    int32_t savedCash = Cash;
    GServPlace* lender = nullptr;
    GDebt* debt = nullptr;
    std::vector<AnsiString> boxes;
    // Used for boxes that show no OK button; IDYES clicks Yes and other values click No.
    int32_t boxAnswer = IDNO;

    void SetUp() override {
        WorldTest::SetUp();
        QuitRequested = false;
        GGroup* home = MakeGroup(GroupMafiaBoss);
        lender = new GServPlace;
        lender->PlaceType = ServBoss;
        lender->ObjectId = 3;
        lender->Name = "Vasko";
        lender->PictureStrip = "bosses";
        lender->GroupId = home->Id;
        lender->SetupItemSections();
        // The place must stand in the global table as well, since the debt names its lender by
        // type and id and holds no pointer to it.
        ServPlaces[ServPlaceCount++] = lender;
        debt = AddDebt();
        // The pair 3 and ServBoss matches the lender's ObjectId and PlaceType; with another pair
        // the collector would find no debt here.
        debt->LenderId = 3, debt->LenderPlaceType = ServBoss, debt->Amount = 5000;
        GPerson* hero = MakePerson(MakeGroup(GroupCrew), 1);
        hero->Hero = 1;
        hero->Name = "Ostrel";
    }
    void TearDown() override {
        Cash = savedCash;
        QuitRequested = false;
        WorldTest::TearDown();
    }
    // Answers the game's message boxes and records their texts.
    bool AnswerBox(TForm* f) {
        auto* box = dynamic_cast<TfrmMsgBox*>(f);
        // False tells the calling OnModal callback that the window is not a message box, so it can
        // go on and handle the popup itself.
        if (box == nullptr) return false;
        boxes.push_back(box->Text());
        // A visible OK marks a plain notice. Without it the box is a question and boxAnswer
        // decides.
        if (box->btnOk->Visible)
            driver.Click(box->btnOk);
        else
            driver.Click(boxAnswer == IDYES ? box->btnYes : box->btnNo);
        return true;
    }
};

// Tries both sides of the limit against a debt of 5000. With 4999 the click only brings a message
// box and leaves debt, cash and buttons as they were. With 5000 the cash falls to 0, the debt
// record goes, Attack is cleared, and OK takes the place of the two choice buttons.
TEST_F(PopupTest, CashEqualToTheDebtPaysItOffAndOneShortGetsTheRetort) {
    TfrmPopup popup(nullptr);
    driver.OnModal = [this](TForm* f) { AnswerBox(f); };
    popup.SetupDebtCollection(lender);
    EXPECT_TRUE(popup.Attack);
    EXPECT_FALSE(popup.btnOk->Visible);
    EXPECT_TRUE(popup.btnPay->Visible && popup.btnDontPay->Visible);
    EXPECT_EQ(popup.Caption, "Vasko想要回他借你的钱");

    Cash = 4999;
    popup.btnPayClick(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("说道：\n\n$4,999，"), AnsiString::npos);
    EXPECT_EQ(DebtCount, 1);
    EXPECT_EQ(Cash, 4999);
    EXPECT_TRUE(popup.btnPay->Visible);

    Cash = 5000;
    popup.btnPayClick(nullptr);
    EXPECT_EQ(Cash, 0);
    EXPECT_EQ(DebtCount, 0);
    EXPECT_FALSE(popup.Attack);
    EXPECT_TRUE(popup.btnOk->Visible);
    EXPECT_FALSE(popup.btnPay->Visible || popup.btnDontPay->Visible);
    EXPECT_EQ(popup.header, "现金: $0");
}

TEST_F(PopupTest, ANegativeCashNeverPays) {
    TfrmPopup popup(nullptr);
    driver.OnModal = [this](TForm* f) { AnswerBox(f); };
    popup.SetupDebtCollection(lender);
    // Even the smallest debt, 0, is more than -10, so the click must change neither the debt nor
    // the cash.
    debt->Amount = 0;
    Cash = -10;
    popup.btnPayClick(nullptr);
    EXPECT_EQ(DebtCount, 1);
    EXPECT_EQ(Cash, -10);
}

TEST_F(PopupTest, NoDebtShowsNothingToCollect) {
    // Removes the only debt, so the setup meets a lender to whom nothing is owed and must leave
    // the dialog without a mode.
    DeleteDebt(0);
    TfrmPopup popup(nullptr);
    popup.SetupDebtCollection(lender);
    EXPECT_EQ(popup.mode, 0);
    EXPECT_FALSE(popup.Attack);
}

TEST_F(PopupTest, ARefusalTurnsViolentByChance) {
    struct Case {
        const char* name;
        int32_t chanceDraw;
        bool attack;
        const char* message;
    } cases[] = {
        {"violent", 0, true, "够了，我已经不能再忍了！"},
        {"one more day", 10000, false, "好……好吧。我再给你一天，只有一天时间！"},
    };
    for (const Case& c : cases) {
        TfrmPopup popup(nullptr);
        {
            // The opening takes one draw of its own. The inner scope ends this script before the
            // one for the refusal begins.
            ScriptedRandom draws({{"the collector's opening", 8, 0}});
            popup.SetupDebtCollection(lender);
        }
        // A refusal draws twice: first whether the collector turns violent, where 0 means yes and
        // 10000 no, then which answer he gives. The debt stays in both cases.
        ScriptedRandom draws({{"the collector turns violent", ChanceRange, c.chanceDraw},
                              {"the collector's answer", 6, c.attack ? 1 : 0}});
        popup.btnDontPayClick(nullptr);
        EXPECT_EQ(popup.Attack, c.attack) << c.name;
        EXPECT_EQ(popup.message, c.message) << c.name;
        EXPECT_TRUE(popup.btnOk->Visible) << c.name;
        EXPECT_EQ(DebtCount, 1) << c.name;
    }
}

TEST_F(PopupTest, TheArrestRunsThreeTicksBeforeOkAndEscWaitsForIt) {
    GPerson* hero = Persons[0];
    hero->Arrests = 1;
    hero->CrimeCounters[1] = 2;
    auto popup = std::make_unique<TfrmPopup>(nullptr);
    popup->SetupArrest(hero);
    EXPECT_EQ(popup->header, "被捕数: 1");
    std::vector<AnsiString> messages;
    int round = 0;
    bool okSeenEarly = false;
    driver.OnModal = [&](TForm* f) {
        if (AnswerBox(f)) return;
        if (f != popup.get()) return;
        // Rounds 1 to 4 look for OK before their tick, that is after 0, 1, 2 and 3 ticks, and must
        // not find it. The fourth tick brings it, so round 5 can close the dialog with Esc. The
        // early Esc presses must not raise the abandon question either, which the empty box list
        // confirms at the end.
        ++round;
        if (round <= 4) {
            driver.Key(VK_ESCAPE); // not yet: no OK button to answer
            okSeenEarly = okSeenEarly || popup->btnOk->Visible;
            driver.Advance(PopupTickInterval);
            messages.push_back(popup->message);
            return;
        }
        EXPECT_TRUE(popup->btnOk->Visible);
        driver.Key(VK_ESCAPE);
    };
    popup->ShowModal();
    EXPECT_FALSE(okSeenEarly);
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], "经过法庭审讯之后...");
    // The eight characters fill 16 positions of the string; what follows them in the message is
    // left unchecked.
    EXPECT_EQ(messages[1].substr(0, 16), AnsiString("你被当庭宣判入狱"));
    EXPECT_EQ(messages[2], "不过别太担心，这仅仅是一场游戏而已。趁这些日子修身养性，期待将来东山再起！");
    EXPECT_TRUE(popup->OkPressed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(QuitRequested);
    SaveDialogShot(driver, popup.get(), "popup_arrest");
}

// Each step of the trial paints the dialog, and so does the tick that shows OK; the ticks after it change
// nothing and paint nothing, and the window below is never painted for any of them.
TEST_F(PopupTest, TheArrestPaintsItsStepsAndItsOkAndNothingAfter) {
    TForm below(nullptr);
    below.SetBounds(0, 0, 400, 400);
    below.Show();
    auto popup = std::make_unique<TfrmPopup>(nullptr);
    popup->SetupArrest(Persons[0]);
    popup->Show();
    // Lets the first paints finish before counting starts, so they are not charged to the first
    // tick.
    Application->Idle();
    const int belowBefore = below.PaintSurfaceCount();
    std::vector<int> paints;
    for (int tick = 1; tick <= 7; ++tick) {
        const int before = popup->PaintSurfaceCount();
        driver.Advance(PopupTickInterval);
        paints.push_back(popup->PaintSurfaceCount() - before);
    }
    // Three trial steps and the tick that shows OK paint once each; ticks 5 to 7 find nothing left
    // to change.
    EXPECT_EQ(paints, (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(popup->btnOk->Visible);
    EXPECT_EQ(below.PaintSurfaceCount() - belowBefore, 0);
}

TEST_F(PopupTest, ClosingWithoutOkAsksToAbandon) {
    // No has to come first: the Yes pass leaves QuitRequested set and nothing in the loop clears
    // it, so the check for false would fail in the other order.
    for (int32_t answer : {IDNO, IDYES}) {
        boxes.clear();
        boxAnswer = answer;
        TfrmPopup popup(nullptr);
        popup.SetupDebtCollection(lender);
        int closes = 0;
        driver.OnModal = [&](TForm* f) {
            if (AnswerBox(f)) return;
            // With No, both closes are asked about and the dialog stays open for a third call.
            // With Yes, the first close already ends ShowModal, so only one question is recorded.
            if (closes < 2) {
                ++closes;
                f->Close();
                return;
            }
            // OK is hidden while the collector waits for a decision, so the refusal must be
            // clicked first.
            driver.Click(popup.btnDontPay);
            driver.Click(popup.btnOk);
        };
        popup.ShowModal();
        if (answer == IDNO) {
            EXPECT_EQ(boxes.size(), 2u) << "each close asks, and No keeps the dialog";
            EXPECT_TRUE(popup.OkPressed);
            EXPECT_FALSE(QuitRequested);
        } else {
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_FALSE(popup.OkPressed);
            EXPECT_TRUE(QuitRequested);
        }
        EXPECT_EQ(boxes[0], "放弃当前的进度，退出游戏么？");
    }
}

TEST_F(PopupTest, CollectorScreenshot) {
    TfrmPopup popup(nullptr);
    {
        // Fixes the opening line, so the picture shows the same text on each run.
        ScriptedRandom draws({{"the collector's opening", 8, 4}});
        popup.SetupDebtCollection(lender);
    }
    popup.Show();
    SaveDialogShot(driver, &popup, "popup_collector");
    popup.Hide();
}

} // namespace
