/*
 * Shows the event log in one rich-text frame with a single button below it. The constructor
 * creates the frame and the button, then draws the background and skins the button, while the log
 * lines come from FillEventsHistory, a free function that writes to whatever TfRichLabel it is
 * handed. The button and Escape both end in btnOkClick, which sets ModalResult.
 */
#include "shell/Events.h"

#include <cstdio>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Sounds.h"

namespace {

using E = TfrmEventsHistory;
// member, name, left, top, width, height, glyph, hint, handler
const TControlRow<E> EventsControls[] = {
    {&E::btnOk, "btnOk", 588, 308, 100, 26, Sheet1(4), "单击关闭当前窗口", &E::btnOkClick},
};
} // namespace

TfrmEventsHistory::TfrmEventsHistory(TComponent* AOwner) : TSkinnedForm(AOwner, false) {
    Name = "frmEventsHistory";
    // Its face shows no title; the desktop lists the window under the game's name.
    Caption = GameCaption;
    BorderStyle = bsNone;
    SetClientSize(692, 338);
    Color = WindowColour;
    KeyPreview = true;
    ShowHint = true;

    rlEvents = new TfRichLabel(this);
    rlEvents->Name = "rlEvents";
    rlEvents->SetBounds(5, 5, 682, 288);
    MakeControls(this, EventsControls);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeBackground();
    SkinControls(this, EventsControls);
    Cursor = crMain;
    CenterOnMainForm(this);
    FormCreate(this);
}

void TfrmEventsHistory::FormCreate(TObject*) { Brush.Style = bsClear; }

// The border lies one pixel outside the label: bounds of 5, 5, 682 by 288 give a rectangle from 4,
// 4 to 688, 294.
void TfrmEventsHistory::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = FrameColour;
    canvas->FrameRect(Rect(rlEvents->Left - 1, rlEvents->Top - 1, rlEvents->Left + rlEvents->Width + 1,
                           rlEvents->Top + rlEvents->Height + 1));
}

void TfrmEventsHistory::btnOkClick(TObject*) {
    if (SoundManager) SoundManager->Play(SndConfirm, 0);
    ModalResult = mrOk;
}

void TfrmEventsHistory::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    btnOkClick(Sender);
}

void FillEventsHistory(TfRichLabel* log) {
    log->Clear();
    // Stops at MaxEvents even if EventCount is larger, and an empty log just leaves the frame
    // cleared.
    for (int i = 0; i < EventCount && i < MaxEvents; ++i) {
        char day[16];
        // Day 7 gives "[007] ", and a day above 999 keeps all its digits.
        std::snprintf(day, sizeof(day), "[%.3u] ", EventLog[i].Day);
        AnsiString line = AnsiString(day) + EventLog[i].Text;
        log->AddLine(EventLog[i].Colour, line.c_str());
    }
    log->Draw();
    log->ScrollToEnd();
}
