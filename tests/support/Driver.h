// Drives forms without a display: puts the application on the headless back end, finds forms and controls by
// name, clicks, types, presses keys, drags, answers modal forms through a callback, moves time on to fire
// timers, and captures a form as a picture (saved as PNG for a person to look at).
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/Backend.h"
#include "platform/Controls.h"

class TDriver {
public:
    TDriver();
    ~TDriver();
    TDriver(const TDriver&) = delete;
    TDriver& operator=(const TDriver&) = delete;

    THeadlessBackend* Backend;

    // A shown or hidden form by its Name or its Caption; null (and a failure) when there is none.
    TForm* FindForm(const AnsiString& name);
    // A component of the root (searched through its frames) by Name; null and a failure when missing.
    template <class T = TControl> T* Find(TComponent* root, const AnsiString& name) {
        TComponent* c = root ? root->FindComponent(name) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (!t) ADD_FAILURE() << "no " << name << " of the asked kind";
        return t;
    }

    // Mouse, at a point of the control (its centre when none is given), handled at once.
    void Click(TControl* c) { Click(c, c->Width / 2, c->Height / 2); }
    void Click(TControl* c, int x, int y, TMouseButton button = mbLeft);
    void RightClick(TControl* c) { Click(c, c->Width / 2, c->Height / 2, mbRight); }
    void DoubleClick(TControl* c, int x, int y);
    void Press(TControl* c, int x, int y, TMouseButton button = mbLeft);
    void Release(TControl* c, int x, int y, TMouseButton button = mbLeft);
    void MoveTo(TControl* c, int x, int y);
    void Wheel(TControl* c, int delta);
    // Presses at one point, moves past the drag threshold and on to the other point, and releases there.
    void Drag(TControl* from, int fx, int fy, TControl* to, int tx, int ty);
    // As Drag, but stops before the release.
    void DragTo(TControl* from, int fx, int fy, TControl* to, int tx, int ty);

    // Keys to the active form (a key down and up), and typed text (GBK) as an input method hands it over.
    void Key(WORD key, TShiftState shift = 0);
    void Type(const AnsiString& text);

    // Only queue a click or typed text, for a handler that pumps messages to see.
    void QueueClick(TControl* c);
    void QueueType(const AnsiString& text);
    // Handles what is queued.
    void Pump() { Application->DispatchPending(); }

    // Runs whenever a modal loop would wait for input, with the modal form on top; it acts on that form
    // (clicks, keys). A modal form that the callback leaves open is given up after many rounds.
    std::function<void(TForm* modal)> OnModal;
    // How many rounds a modal form may take before it is given up; a long action screen needs more.
    int MaxRounds = 50;

    // Moves the clock on, firing each timer as it falls due.
    void Advance(uint32_t ms);

    // The form's painted surface as it stands after painting what was asked for, painted whole; for a form
    // painted only where it changed, that paint of its changes is first checked against the whole one.
    bool Capture(TForm* f, TBitmap& out);
    // Fails the test, naming the first pixel that differs, unless the two pictures are the same.
    static bool ExpectSamePixels(const TBitmap& a, const TBitmap& b, const std::string& what);
    // Writes a picture as PNG; false when it cannot.
    static bool SavePng(const TBitmap& picture, const std::string& path);

private:
    int rounds = 0;
    TForm* roundsFor = nullptr;
    void Push(TBackendEvent::Kind kind, TControl* c, int x, int y, TMouseButton button = mbLeft, int clicks = 1);
};
