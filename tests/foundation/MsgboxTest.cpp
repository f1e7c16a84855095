#include <gtest/gtest.h>

#include "foundation/Drag.h"
#include "foundation/Msgbox.h"
#include "support/RecordingSound.h"

namespace {

TEST(MsgBox, SetupChoosesButtonsAndIconByFlags) {
    struct Case {
        unsigned flags;
        bool ok, yes, no;
    } cases[] = {{0x10, true, false, false}, {0x30, true, false, false}, {0x40, true, false, false},
                 {0x24, false, true, true}};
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
        b->OnClick(b);
        EXPECT_EQ(box.Answer(), c.answer) << c.button;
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
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.ModalResult, mrOk);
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
    box.FormMouseDown(&box, mbLeft, 0, 50, 30);
    box.FormMouseMove(&box, ssLeft, 80, 60);
    EXPECT_EQ(box.Left, 100);
    box.FormMouseDown(&box, mbLeft, 0, 50, 10);
    box.FormMouseMove(&box, ssLeft, 60, 25);
    EXPECT_EQ(box.Left, 110);
    EXPECT_EQ(box.Top, 115);
    box.FormMouseUp(&box, mbLeft, 0, 60, 25);
    box.FormMouseMove(&box, ssLeft, 90, 25);
    EXPECT_EQ(box.Left, 110);
}

TEST(DragObject, CursorIsTheTargetsChoiceOnlyWhenAccepted) {
    GDragObject drag;
    EXPECT_EQ(drag.SourceFrame, nullptr);
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), 0);
    drag.Cursor = 4;
    EXPECT_EQ(drag.GetDragCursor(true, 5, 5), 4);
    EXPECT_EQ(drag.GetDragCursor(false, 5, 5), 7);
    drag.Finished(nullptr, 0, 0, true);
    EXPECT_EQ(drag.Cursor, 4);
}

} // namespace
