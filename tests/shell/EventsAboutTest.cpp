/*
 * Checks the events history and the About dialog by their contents, their closing and their
 * pictures. FillLog writes made-up records to the global EventLog, FillEventsHistory turns them
 * into lines, and the tests compare those lines with the log. Where a dialog runs modally,
 * driver.OnModal is set before ShowModal, because that call returns only when the handler has
 * closed the dialog. SavedLog is declared ahead of the other locals, so the log is put back after
 * the forms are gone.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "DialogShots.h"
#include "shell/About.h"
#include "shell/Events.h"
#include "support/RecordingSound.h"
#include "world/EventLog.h"

namespace {

// Keeps the events log and puts it back.
struct SavedLog {
    GEventRecord records[MaxEvents];
    int32_t count = EventCount;
    // Copies the whole array and not just the first EventCount records, since FillLog may
    // overwrite any of them.
    SavedLog() { std::copy(EventLog, EventLog + MaxEvents, records); }
    ~SavedLog() {
        std::copy(records, records + MaxEvents, EventLog);
        EventCount = count;
    }
};

// Fills records 0 to count - 1, so count may be at most MaxEvents.
void FillLog(int count) {
    const TColor colours[] = {clBlack, clMaroon, clGreen, clNavy, clGray};
    EventCount = count;
    for (int i = 0; i < count; ++i) {
        EventLog[i] = GEventRecord{};
        // Three records to a day, counted from 1: records 0 to 2 fall on day 1, and record 127 on
        // day 127 / 3 + 1 = 43, which is the [043] expected below.
        EventLog[i].Day = static_cast<uint32_t>(i / 3 + 1);
        // Five colours in turn make neighbouring records differ, so a line that took its
        // neighbour's colour is noticed.
        EventLog[i].Colour = colours[i % 5];
        std::snprintf(EventLog[i].Text, sizeof(EventLog[i].Text), "第%d条记录：警察突袭了城东的藏身处。\n", i + 1);
    }
}

TEST(EventsHistory, ShowsEveryRecordOfEveryDayInItsColourScrolledToTheLast) {
    SavedLog saved;
    FillLog(MaxEvents);
    TDriver driver;
    TfrmEventsHistory form(nullptr);
    FillEventsHistory(form.rlEvents);
    // Fatal on a mismatch, because the checks below read lines by number up to 127.
    ASSERT_EQ(form.rlEvents->LineCount(), 128);
    EXPECT_STREQ(form.rlEvents->LineText(0), "[001] 第1条记录：警察突袭了城东的藏身处。\n");
    EXPECT_STREQ(form.rlEvents->LineText(127), "[043] 第128条记录：警察突袭了城东的藏身处。\n");
    for (int i = 0; i < 128; ++i) EXPECT_EQ(form.rlEvents->LineColour(i), EventLog[i].Colour) << i;
    TControlScrollBar* bar = form.rlEvents->VertScrollBar.get();
    // Without this the next check would also hold for a bar that cannot scroll, with both
    // positions at 0.
    EXPECT_GT(bar->MaxPosition(), 0);
    EXPECT_EQ(bar->Position(), bar->MaxPosition());
}

// Both small dialogs close by their button and by Esc with the closing sound, and cannot be dragged.
TEST(EventsHistoryAndAbout, ButtonAndEscCloseWithTheSoundAndTheWindowStaysPut) {
    for (const char* dialog : {"history", "about"}) {
        for (bool esc : {false, true}) {
            SCOPED_TRACE(std::string(dialog) + (esc ? " esc" : " button"));
            TDriver driver;
            RecordingSoundManager sounds;
            std::unique_ptr<TForm> form;
            // Taken from the concrete form before it is held as a plain TForm, through which btnOk
            // cannot be reached.
            TSpeedButton* ok;
            if (std::string(dialog) == "history") {
                auto* f = new TfrmEventsHistory(nullptr);
                ok = f->btnOk;
                form.reset(f);
            } else {
                auto* f = new TfrmAbout(nullptr);
                f->FillInfo();
                ok = f->btnOk;
                form.reset(f);
            }
            // A known place, against which the drag can be measured.
            form->SetBounds(100, 100, form->Width, form->Height);
            driver.OnModal = [&](TForm* modal) {
                // Pulls from near the top edge by 40 to the right and 32 down; a window that
                // followed would no longer be at 100, 100.
                driver.Drag(modal, 50, 8, modal, 90, 40);
                EXPECT_EQ(modal->Left, 100);
                EXPECT_EQ(modal->Top, 100);
                if (esc)
                    driver.Key(VK_ESCAPE);
                else
                    driver.Click(ok);
            };
            EXPECT_EQ(form->ShowModal(), mrOk);
            // Exactly one sound, so neither opening the dialog nor trying to drag it may play
            // another.
            EXPECT_EQ(sounds.Played, std::vector<int>{24});
        }
    }
}

TEST(About, ShowsTheProductAndOpensItsLinks) {
    TDriver driver;
    TfrmAbout form(nullptr);
    std::vector<AnsiString> opened;
    // Collects the targets in the order they are clicked, for comparison at the end.
    form.OnOpenLink = [&](const AnsiString& target) { opened.push_back(target); };
    form.FillInfo();
    EXPECT_EQ(form.lblProductName->Caption, "Kestrane Ⅵ");
    EXPECT_EQ(form.lblBuild->Caption, "游戏版本6.0.0.7");
    EXPECT_EQ(form.lblBuildType->Caption, "α汉化测试版");
    EXPECT_EQ(form.lblWWW->Caption, HomePageLink);
    EXPECT_EQ(form.lblWWW->Hint, HomePageLink);
    EXPECT_EQ(form.lblSupport->Hint, SupportAddress);
    EXPECT_EQ(form.lblWWW->Cursor, crHandPoint);
    EXPECT_FALSE(form.imgIcon->Picture->Empty());
    driver.OnModal = [&](TForm*) {
        driver.Click(form.lblWWW);
        driver.Advance(600);
        driver.Click(form.lblSupport);
        // The links do not close the dialog, so the handler ends it itself; otherwise ShowModal
        // would not return.
        form.ModalResult = mrOk;
    };
    form.ShowModal();
    EXPECT_EQ(opened, (std::vector<AnsiString>{HomePageLink, AnsiString("mailto:") + SupportAddress}));
}

TEST(EventsHistoryAndAbout, Screenshots) {
    SavedLog saved;
    FillLog(40);
    TDriver driver;
    TfrmEventsHistory history(nullptr);
    FillEventsHistory(history.rlEvents);
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "eventshistory");
        driver.Key(VK_ESCAPE);
    };
    history.ShowModal();
    TfrmAbout about(nullptr);
    about.FillInfo();
    // The handler is replaced before the second dialog opens, so its picture gets its own name.
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "about");
        driver.Key(VK_ESCAPE);
    };
    about.ShowModal();
}

} // namespace
