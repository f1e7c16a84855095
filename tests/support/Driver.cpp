/*
 * Plays a user at the application's forms without a real desktop: input is queued on a headless
 * back end as events and then pumped through the application. Most actions call Idle first, queue
 * their events through Push and end with Pump, while the Queue methods stop after queuing. Modal
 * forms are answered by the OnModal callback, which the back end's wait hook calls. Time moves by
 * Advance, and Capture takes a form's picture while checking its partial painting against a whole
 * paint.
 */
#include "support/Driver.h"

#include <cstring>

TDriver::TDriver() {
    auto b = std::make_unique<THeadlessBackend>();
    // The application takes ownership on the next line, so Backend is a borrowed pointer, taken
    // before the move empties b.
    Backend = b.get();
    Application->SetBackend(std::move(b));
    Application->Terminated = false;
    Application->AbandonedModals = 0;
    Backend->OnWait = [this]() {
        TForm* top = Application->TopModal();
        if (!top || !OnModal) return false;
        // Rounds are counted for the form on top and start again when another takes its place, so
        // the limit catches a form that OnModal keeps failing to close.
        if (top != roundsFor) {
            roundsFor = top;
            rounds = 0;
        }
        if (++rounds > MaxRounds) {
            ADD_FAILURE() << "the modal form " << top->Name << " was never answered";
            return false;
        }
        OnModal(top);
        return true;
    };
}

TDriver::~TDriver() {
    // The hook captures this, and the application outlives the driver, so the hook is cleared and
    // a fresh back end installed before the driver goes.
    Backend->OnWait = nullptr;
    Application->SetBackend(std::make_unique<THeadlessBackend>());
    Application->Terminated = false;
    Application->OnHint = nullptr;
    Screen->Cursor = crDefault;
}

TForm* TDriver::FindForm(const AnsiString& name) {
    for (TForm* f : Screen->Forms)
        if (f->Name == name || f->Caption == name) return f;
    ADD_FAILURE() << "no form " << name;
    return nullptr;
}

// Takes x and y in the control's client coordinates and queues them as screen coordinates,
// addressed to the control's parent form. Nothing is delivered until the queue is pumped.
void TDriver::Push(TBackendEvent::Kind kind, TControl* c, int x, int y, TMouseButton button, int clicks) {
    TBackendEvent ev;
    ev.kind = kind;
    ev.form = c->GetParentForm();
    TPoint p = c->ClientToScreen(Point(x, y));
    ev.x = p.x;
    ev.y = p.y;
    ev.button = button;
    ev.clicks = clicks;
    Backend->Push(ev);
}

void TDriver::Click(TControl* c, int x, int y, TMouseButton button) {
    Application->Idle();
    Push(TBackendEvent::MouseMove, c, x, y);
    Push(TBackendEvent::MouseDown, c, x, y, button);
    Push(TBackendEvent::MouseUp, c, x, y, button);
    Pump();
}

void TDriver::DoubleClick(TControl* c, int x, int y) {
    Application->Idle();
    Push(TBackendEvent::MouseDown, c, x, y, mbLeft, 1);
    Push(TBackendEvent::MouseUp, c, x, y, mbLeft, 1);
    Push(TBackendEvent::MouseDown, c, x, y, mbLeft, 2);
    Push(TBackendEvent::MouseUp, c, x, y, mbLeft, 2);
    Pump();
}

// Leaves the button down; a Release has to follow to end the press.
void TDriver::Press(TControl* c, int x, int y, TMouseButton button) {
    Application->Idle();
    Push(TBackendEvent::MouseDown, c, x, y, button);
    Pump();
}

void TDriver::Release(TControl* c, int x, int y, TMouseButton button) {
    Push(TBackendEvent::MouseUp, c, x, y, button);
    Pump();
}

void TDriver::MoveTo(TControl* c, int x, int y) {
    Application->Idle();
    Push(TBackendEvent::MouseMove, c, x, y);
    Pump();
}

void TDriver::Wheel(TControl* c, int delta) {
    Application->Idle();
    TBackendEvent ev;
    ev.kind = TBackendEvent::Wheel;
    ev.form = c->GetParentForm();
    TPoint p = c->ClientToScreen(Point(c->Width / 2, c->Height / 2));
    ev.x = p.x;
    ev.y = p.y;
    ev.wheel = delta;
    Backend->Push(ev);
    Pump();
}

void TDriver::DragTo(TControl* from, int fx, int fy, TControl* to, int tx, int ty) {
    Press(from, fx, fy);
    // Past the threshold first, then on to the target in two steps, as a hand would.
    int step = Mouse->DragThreshold + 2;
    // With a drag threshold of 5 this moves 7 pixels on both axes, enough to pass it.
    Push(TBackendEvent::MouseMove, from, fx + step, fy + step);
    TPoint a = from->ClientToScreen(Point(fx + step, fy + step));
    TPoint b = to->ClientToScreen(Point(tx, ty));
    TBackendEvent mid;
    mid.kind = TBackendEvent::MouseMove;
    mid.form = to->GetParentForm();
    // The midpoint is taken in screen coordinates because the two controls may have different
    // origins: from (17, 17) to (117, 57) it is (67, 37). The button is still down when DragTo
    // returns.
    mid.x = (a.x + b.x) / 2;
    mid.y = (a.y + b.y) / 2;
    Backend->Push(mid);
    Push(TBackendEvent::MouseMove, to, tx, ty);
    Pump();
}

void TDriver::Drag(TControl* from, int fx, int fy, TControl* to, int tx, int ty) {
    DragTo(from, fx, fy, to, tx, ty);
    Release(to, tx, ty);
}

void TDriver::Key(WORD key, TShiftState shift) {
    Application->Idle();
    TBackendEvent ev;
    ev.kind = TBackendEvent::KeyDown;
    ev.form = Application->TopModal() ? Application->TopModal() : Screen->ActiveForm;
    ev.key = key;
    ev.shift = shift;
    Backend->Push(ev);
    if (key == VK_SPACE) {
        // The desktop sends the typed space as text as well.
        TBackendEvent text = ev;
        text.kind = TBackendEvent::Text;
        text.text = " ";
        Backend->Push(text);
    }
    // The release reuses the form picked before the key press was handled, so it goes to the same
    // form even if the press opens or closes one.
    ev.kind = TBackendEvent::KeyUp;
    Backend->Push(ev);
    Pump();
}

void TDriver::Type(const AnsiString& text) {
    Application->Idle();
    QueueType(text);
    Pump();
}

void TDriver::QueueType(const AnsiString& text) {
    TBackendEvent ev;
    ev.kind = TBackendEvent::Text;
    ev.form = Application->TopModal() ? Application->TopModal() : Screen->ActiveForm;
    ev.text = text;
    Backend->Push(ev);
}

void TDriver::QueueClick(TControl* c) {
    Push(TBackendEvent::MouseDown, c, c->Width / 2, c->Height / 2);
    Push(TBackendEvent::MouseUp, c, c->Width / 2, c->Height / 2);
}

// Stops at each wake-up on the way instead of jumping over it. With a timer every 30 ms, 100 ms
// run as 30, 30, 30 and a last 10, with Idle called after each step.
void TDriver::Advance(uint32_t ms) {
    while (true) {
        Application->Idle();
        int next = Application->NextWakeIn();
        if (next < 0 || static_cast<uint32_t>(next) > ms) {
            Backend->Advance(ms);
            Application->Idle();
            return;
        }
        // A wake-up due now gives 0; the step of at least 1 keeps the clock moving so the loop can
        // end.
        uint32_t step = std::max(1, next);
        Backend->Advance(step);
        // ms is unsigned: without the min, a step larger than what is left would wrap it to a huge
        // wait.
        ms -= std::min(ms, step);
    }
}

bool TDriver::Capture(TForm* f, TBitmap& out) {
    if (!f) return false;
    // A window painted only where it changed must show what a whole paint shows: its last picture with the
    // changes painted onto it is held against the whole paint that the capture hands back.
    TBitmap changed;
    // The comparison needs a form that paints by areas and an earlier picture to paint the changes
    // onto; a first capture has none.
    const bool compare = f->OnPaintAreas && f->Surface() && !f->Surface()->Empty();
    if (compare) {
        std::vector<TRect> painted;
        f->PaintChanges(painted);
        // Copied now, because PaintSurface below paints over the surface. A mismatch fails the
        // test, but the capture still returns the whole paint.
        changed.Assign(*f->Surface());
    }
    f->PaintSurface();
    if (compare) ExpectSamePixels(changed, *f->Surface(), f->Name + ", painted where it changed");
    TBitmap* s = f->Surface();
    if (!s) return false;
    out.Assign(*s);
    return true;
}

bool TDriver::ExpectSamePixels(const TBitmap& a, const TBitmap& b, const std::string& what) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        ADD_FAILURE() << what << ": " << a.Width() << " x " << a.Height() << " against " << b.Width() << " x "
                      << b.Height();
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        const uint8_t *ra = a.ScanLine(y), *rb = b.ScanLine(y);
        // Pixels are 4 bytes wide and only the first 3 are compared, so a difference in the fourth
        // byte doesn't count. The first mismatch ends the check, giving one failure per picture.
        for (int x = 0; x < a.Width(); ++x)
            if (std::memcmp(ra + 4 * x, rb + 4 * x, 3) != 0) {
                ADD_FAILURE() << what << ": the first pixel that differs is at (" << x << ", " << y << ")";
                return false;
            }
    }
    return true;
}

bool TDriver::SavePng(const TBitmap& picture, const std::string& path) { return picture.SaveToPngFile(path); }
