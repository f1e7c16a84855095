/*
 * Tests the message box at two levels. The first tests build the form and call its handlers
 * directly without showing it, which checks the buttons, the raw answer and the dragging. The
 * later ones call ShowMsgBox, which blocks until the driver's OnModal callback has clicked a
 * button or pressed Esc, and check the final answer and the order of the sounds. Sounds are
 * recorded, not heard, by a manager made anew for each case. A drag cursor test and screenshots of
 * the box and of the text log complete it.
 */
#include <gtest/gtest.h>

#include "foundation/Drag.h"
#include "foundation/Msgbox.h"
#include "support/Pictures.h"
#include "support/RecordingSound.h"

namespace {

// The bit 0x04 swaps OK for Yes and No: 0x24 is 0x20 with that bit added. The other three values
// lack it and show OK alone.
TEST(MsgBox, SetupChoosesButtonsAndIconByFlags) {
    struct Case {
        unsigned flags;
        bool ok, yes, no;
    } cases[] = {
        {0x10, true, false, false}, {0x30, true, false, false}, {0x40, true, false, false}, {0x24, false, true, true}};
    for (const Case& c : cases) {
        TfrmMsgBox box(nullptr);
        box.Setup("文字", "Kestrane Ⅵ", c.flags);
        EXPECT_EQ(box.Caption, "Kestrane Ⅵ");
        EXPECT_EQ(box.Text(), "文字");
        EXPECT_EQ(box.btnOk->Visible, c.ok) << c.flags;
        EXPECT_EQ(box.btnYes->Visible, c.yes) << c.flags;
        EXPECT_EQ(box.btnNo->Visible, c.no) << c.flags;
        EXPECT_EQ(box.Width, 421);
        EXPECT_EQ(box.Height, 189);
    }
}

TEST(MsgBox, ButtonsAnswerAndPlayTheirSounds) {
    struct Case {
        const char* button;
        int answer;
        int sound;
    } cases[] = {{"btnOk", IDOK, 23}, {"btnYes", IDYES, 23}, {"btnNo", IDNO, 24}};
    for (const Case& c : cases) {
        RecordingSoundManager sounds;
        TfrmMsgBox box(nullptr);
        box.Setup("?", "Kestrane Ⅵ", 0x24);
        auto* b = dynamic_cast<TSpeedButton*>(box.FindComponent(c.button));
        ASSERT_NE(b, nullptr);
        // The handler is called directly, so even btnOk can be tried here although the flags 0x24
        // hide it.
        b->OnClick(b);
        EXPECT_EQ(box.Answer(), c.answer) << c.button;
        // Each button closes the box with the same modal result, No included; what the player
        // chose is found in Answer alone.
        EXPECT_EQ(box.ModalResult, mrOk);
        EXPECT_EQ(sounds.Played, std::vector<int>{c.sound}) << c.button;
    }
}

TEST(MsgBox, EscClosesWithoutAnswering) {
    RecordingSoundManager sounds;
    TfrmMsgBox box(nullptr);
    box.Setup("?", "Kestrane Ⅵ", 0x24);
    char key = 27;
    box.FormKeyPress(&box, key);
    // The key is passed by reference and set to 0, which marks it as used up so that nothing else
    // handles it.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.ModalResult, mrOk);
    // The form itself leaves the answer at 0 on Esc. ShowMsgBox turns that into No for a question
    // with Yes and No, and into OK otherwise.
    EXPECT_EQ(box.Answer(), 0);
    EXPECT_TRUE(sounds.Played.empty());
    char other = 'a';
    TfrmMsgBox second(nullptr);
    second.FormKeyPress(&second, other);
    EXPECT_EQ(second.ModalResult, mrNone);
}

TEST(MsgBox, OnlyTheCaptionStripDragsTheBox) {
    TfrmMsgBox box(nullptr);
    box.SetBounds(100, 100, 421, 189);
    // A press at y = 30 lies below the caption strip, so the move that follows leaves the box
    // where it is.
    box.FormMouseDown(&box, mbLeft, 0, 50, 30);
    box.FormMouseMove(&box, ssLeft, 80, 60);
    EXPECT_EQ(box.Left, 100);
    box.FormMouseDown(&box, mbLeft, 0, 50, 10);
    box.FormMouseMove(&box, ssLeft, 60, 25);
    // The box moves by the distance from the point pressed: 60 - 50 = 10 across and 25 - 10 = 15
    // down, from (100, 100) to (110, 115).
    EXPECT_EQ(box.Left, 110);
    EXPECT_EQ(box.Top, 115);
    box.FormMouseUp(&box, mbLeft, 0, 60, 25);
    // Once the button is released a move has no effect, even with ssLeft still passed in.
    box.FormMouseMove(&box, ssLeft, 90, 25);
    EXPECT_EQ(box.Left, 110);
}

TEST(DragObject, CursorIsTheTargetsChoiceOnlyWhenAccepted) {
    GDragObject drag;
    EXPECT_EQ(drag.SourceFrame, nullptr);
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), 0);
    drag.Cursor = 4;
    // An accepted target gets the cursor stored in the object; a refused one gets 7, whatever is
    // stored. Finished does not reset the stored cursor.
    EXPECT_EQ(drag.GetDragCursor(true, 5, 5), 4);
    EXPECT_EQ(drag.GetDragCursor(false, 5, 5), 7);
    drag.Finished(nullptr, 0, 0, true);
    EXPECT_EQ(drag.Cursor, 4);
}

} // namespace

#include "foundation/Richlabel.h"
#include "rules/Utilities.h"
#include "support/Driver.h"

namespace {

// The real box, shown modally and answered through the driver.
TEST(ShowMsgBox, AnswersSoundsAndPicturesByFlags) {
    struct Case {
        const char* name;
        unsigned flags;
        const char* press; // button to click, or "esc"
        int answer;
        // The sounds in order: first the one for the icon, 27 for the warning and 26 for the
        // question, then the button's, 23 or 24. The error and information icons have none, and
        // Esc adds none.
        std::vector<int> sounds;
        bool iconShown;
    } cases[] = {
        {"error icon plays nothing", 0x10, "btnOk", IDOK, {23}, true},
        {"warning", 0x30, "btnOk", IDOK, {27, 23}, true},
        {"information", 0x40, "btnOk", IDOK, {23}, true},
        {"question alone", 0x20, "btnOk", IDOK, {26, 23}, true},
        {"yes", 0x24, "btnYes", IDYES, {26, 23}, true},
        {"no", 0x24, "btnNo", IDNO, {26, 24}, true},
        {"esc answers no without a button sound", 0x24, "esc", IDNO, {26}, true},
        {"esc in an OK box answers OK", 0x40, "esc", IDOK, {23}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDriver driver;
        RecordingSoundManager sounds;
        bool seen = false;
        // Runs while ShowMsgBox is still waiting, so it has to close the box or the call below
        // would not return.
        driver.OnModal = [&](TForm* modal) {
            ASSERT_EQ(modal, frmMsgBox);
            seen = true;
            EXPECT_EQ(frmMsgBox->imgIcon->Picture->Empty(), !c.iconShown);
            if (std::string(c.press) == "esc")
                driver.Key(VK_ESCAPE);
            else
                driver.Click(driver.Find<TSpeedButton>(modal, c.press));
        };
        EXPECT_EQ(ShowMsgBox("消息", "Kestrane Ⅵ", c.flags), c.answer);
        // The checks inside the callback count for nothing if it never ran; this makes sure it
        // did.
        EXPECT_TRUE(seen);
        // The global points to the box just while it is open, so code that uses it belongs inside
        // the callback.
        EXPECT_EQ(frmMsgBox, nullptr);
        EXPECT_EQ(sounds.Played, c.sounds);
    }
}

TEST(ShowMsgBox, ScreenshotsOfTheBoxAndTheLog) {
    TDriver driver;
    RecordingSoundManager sounds;
    driver.OnModal = [&](TForm* modal) {
        TBitmap shot;
        ASSERT_TRUE(driver.Capture(modal, shot));
        ExpectPictureOf(shot, modal, "the box");
        EXPECT_EQ(shot.Width(), 421);
        EXPECT_TRUE(TDriver::SavePng(shot, AppFolder + "../msgbox.png"));
        driver.Click(driver.Find<TSpeedButton>(modal, "btnYes"));
    };
    ShowMsgBox("您的现金不足以支付这笔费用。是否向放贷人借款？借款将按日计息，逾期不还后果自负。", "Kestrane Ⅵ", 0x24);

    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* log = new TfRichLabel(&form);
    log->SetBounds(10, 10, 280, 180);
    log->AddLine(clBlack, "[001] 游戏开始。欢迎来到拉斯维加斯。\n");
    log->AddLine(clMaroon, "[001] 警察突袭了你的藏身处，两名手下被捕，损失现金 $1,250。\n");
    log->AddLine(clGreen, "[001] 你卖掉了一辆偷来的轿车，获得 $3,400。\n");
    log->AddLine(clNavy, "[001] 城市的警戒程度降低了。\n");
    // The sentence has no spaces, so it fits the 280 pixels of the log only if lines may break
    // between Chinese characters.
    log->AddLine(clGray,
                 "[001] 一个很长很长的句子没有任何空格所以必须在汉字之间断开才能完整地显示在窗口里面而不被截掉。\n");
    log->Draw();
    log->ScrollToEnd();
    form.Show();
    TBitmap shot;
    ASSERT_TRUE(driver.Capture(&form, shot));
    ExpectPictureOf(shot, &form, "the log");
    EXPECT_TRUE(TDriver::SavePng(shot, AppFolder + "../richlabel.png"));
}

} // namespace
