// The application object that runs the forms: the event loop with its timers and modal loops, and the mouse,
// keys, hints, cursors, window closes and drag and drop it hands to the controls; with the Screen and Mouse
// objects and the opener of files and links. Callers include platform/Forms.h, which brings this in.
#pragma once

#include "platform/Forms.h"

class TScreen {
public:
    TScreen();
    int Width() const;
    int Height() const;
    // A screen-wide cursor such as the hourglass; crDefault lets each control show its own.
    TCursor Cursor = crDefault;
    // The cursor list; a number without a picture shows the default arrow.
    std::map<TCursor, HCURSOR> Cursors;
    // The cursor list's entry or null.
    HCURSOR CursorImage(TCursor c) const;
    std::vector<TForm*> Forms;
    TForm* ActiveForm = nullptr;

private:
    std::vector<std::unique_ptr<TCursorImage>> owned;
    friend HCURSOR LoadCursorFromBytes(const std::string& bytes);
};

class TMouse {
public:
    TPoint CursorPos() const;
    int DragThreshold = 5;
};

// The event the back end hands to the application, in screen coordinates.
struct TBackendEvent {
    // Quit: the desktop or a signal asks the program to end. DisplayLost: the connection to the display is gone.
    enum Kind {
        None,
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        CloseRequest,
        Expose,
        Moved,
        Quit,
        DisplayLost
    };
    Kind kind = None;
    TForm* form = nullptr; // the window it came to, null when none of ours
    int x = 0, y = 0;      // screen position of the mouse
    TMouseButton button = mbLeft;
    int clicks = 1;
    WORD key = 0;
    TShiftState shift = 0;
    int wheel = 0;
    AnsiString text; // GBK
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    AnsiString Title;
    // The picture every window of the program shows the desktop (its taskbar, switcher and title bar): 32 bits,
    // each pixel's coverage in its fourth byte. Set before the first window is made; empty: the desktop's own.
    TBitmap Icon;
    TForm* MainForm = nullptr;
    bool Terminated = false;
    bool ShowHint = true;
    int HintPause = 500;
    TNotifyEvent OnHint;

    // Makes the back end before any form: real windows, or windows kept as pictures when KESTRANE_HEADLESS is
    // set. False, with the reason in `why`, when there is no display to open windows on; the program should
    // then say so and end, for nobody would see it run. The main form is the first form made.
    bool Initialize(std::string* why = nullptr);
    // Shows the main form and runs the loop until it closes.
    void Run();
    void Terminate();
    // Asks the program to end as a signal or the desktop does: the modal boxes and dialogs open now, and any
    // that opens later, are closed one by one, each letting its caller go on, and then the main form.
    void RequestQuit();
    // True from a request to end until the program ends.
    bool QuitPending() const { return quitPending; }
    // How the program ends when asked to from outside (a signal, the desktop, the display lost): set, it runs
    // in place of the closing of the forms and must not return. A program that keeps what it must as it goes
    // has nothing left to do then, and ends at once.
    std::function<void()> OnQuitRequest;
    // Runs when the player is back in a loop of a place of play after a step of input (a press, a release, a
    // key, a window moved), once after the start, and before a request to end is acted on: no handler of that
    // place runs, no question is open over it, nothing is half done. What a program keeps on disk as it goes is
    // kept here.
    std::function<void()> OnStepFinished;
    // Which modal forms are places of play of their own, where the player deals and the form stays open (the
    // program says, at one place): back in such a form's loop a step finishes as in the main form's. Every
    // other modal form is a question asked inside a step, and while one is open no step finishes.
    std::function<bool(const TForm*)> IsPlaceOfItsOwn;
    // For the back end that met a loss of the display inside a call into the desktop's libraries (a window
    // hidden, shown or moved), where the call would wait on the dead connection for good: says so and ends
    // the process with status 0, through OnQuitRequest where it is set, without a return into the library.
    [[noreturn]] void EndForDisplayLostInCall();
    // One round of the loop: paints, fires due timers, waits for the next event or timer and handles it.
    void HandleMessage();
    // Handles what is pending once, without waiting: painting, timers and window moves. Mouse and key input
    // that arrived meanwhile is dropped, and a close request is held until the running handler returns.
    void ProcessMessages();
    // The same, leaving the painting to the next wait (Pause) or the loop: for a handler that goes on to change
    // the window at once, so that no picture is composed that would be replaced before anybody saw it.
    void ProcessMessagesPaintingLater();
    void Minimize();
    // The system message box; the text and caption are GBK.
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);

    const AnsiString& Hint() const { return hint; }
    void SetHint(const AnsiString& value);

    // ---- For the back ends, the controls and the test driver ----
    TBackend* Backend() const { return backend.get(); }
    // Replaces the back end; the forms already made get windows from the new one.
    void SetBackend(std::unique_ptr<TBackend> b);
    uint32_t Now() const;
    // Paints the forms that asked for it, then holds the caller that long on the back end's clock; without a
    // back end it sleeps.
    void Pause(uint32_t milliseconds);
    // Handles one event; input is dropped while `dropInput` is set.
    void Dispatch(const TBackendEvent& ev);
    // Handles every event the back end holds now, input included, without waiting.
    void DispatchPending();
    // Fires the due timers and paints the forms that asked for it; true when a timer fired.
    bool Idle();
    bool FireDueTimers();
    // Milliseconds until the next timer (or the hint delay), -1 when nothing is due.
    int NextWakeIn() const;
    TForm* TopModal() const;
    // True when input to this form would be handled now (no modal form above it).
    bool AcceptsInput(TForm* f) const;
    TControl* MouseControl() const { return mouseControl; }
    TControl* CaptureControl() const { return capture; }
    TForm* CaptureForm() const { return captureForm; }
    TCursor CurrentCursor() const { return shownCursor; }
    TForm* TooltipForm() const { return tooltipShown ? tooltipForm : nullptr; }
    const AnsiString& TooltipText() const { return tooltipText; }
    bool DragActive() const { return drag.active; }
    TDragObject* DragObject() const { return drag.object; }
    TControl* DragTarget() const { return drag.target; }
    // Screen position of the mouse, as the last event left it.
    TPoint MousePos() const { return mousePos; }
    int ModalDepth() const { return static_cast<int>(modalStack.size()); }
    // Number of times the modal loop gave up on a form no one would answer (headless back end only).
    int AbandonedModals = 0;

    // Deletes every form, while the application is still there to hear of it.
    void FreeForms();

    // Called by controls and forms.
    void FormCreated(TForm* f);
    void FormDestroyed(TForm* f);
    void ControlDestroyed(TControl* c);
    void TimerCreated(TTimer* t) { timers.push_back(t); }
    void TimerDestroyed(TTimer* t);
    void Release(TForm* f) { released.push_back(f); }
    void ShowForm(TForm* f);
    void HideForm(TForm* f);
    void SyncWindow(TForm* f);
    void BeginDrag(TControl* c, bool immediate, int threshold);
    void EndDrag(bool drop);
    void RunModal(TForm* f);

private:
    struct DragState {
        TControl* pending = nullptr; // BeginDrag called, threshold not yet passed
        TControl* source = nullptr;
        TPoint start;
        int threshold = 5;
        bool active = false;
        TDragObject* object = nullptr;
        TControl* target = nullptr;
        bool accepted = false;
    };

    std::unique_ptr<TBackend> backend;
    std::vector<TTimer*> timers;
    std::vector<TForm*> modalStack;
    std::vector<TBackendEvent> heldCloses;
    std::vector<TForm*> released;
    AnsiString hint;
    TControl* mouseControl = nullptr;
    TControl* hintControl = nullptr;
    TControl* capture = nullptr;
    TForm* captureForm = nullptr;
    TForm* mouseForm = nullptr;
    TPoint mousePos;
    bool pointerKnown = false; // a mouse event has put the pointer somewhere
    // Something may have changed under a pointer that stays still (a press, a release, a window shown, hidden
    // or moved): the control under it is told of the pointer again before the hint is worked out.
    bool pointerStale = false;
    TPoint lastMove; // where the last press or motion handed to a control put the pointer
    TShiftState buttons = 0;
    uint32_t lastClickTime = 0;
    TPoint lastClickPos;
    TControl* lastClickControl = nullptr;
    bool clickArmed = false;
    TCursor shownCursor = crDefault;
    uint32_t hintSince = 0;
    bool tooltipShown = false;
    TForm* tooltipForm = nullptr;
    AnsiString tooltipText;
    DragState drag;
    int processDepth = 0;
    // Handlers running now (an event's or a timer's), and whether input came since the last finished step.
    int handlerDepth = 0;
    bool stepPending = true;
    // The step is kept: when `ending`, also for the quit being acted on now.
    void FinishStep(bool ending = false);
    // Every modal form open is a place of its own (none is open, or each is a place).
    bool OnlyPlacesOpen() const;
    bool quitPending = false;
    // The forms asked to close for the pending quit that have not closed since. A modal form's close may open
    // a question of its own, which the quit closes in turn; the form below, which refused, must stay known as
    // asked, or it would be asked again, open the question again, and so on for ever.
    std::vector<TForm*> quitAsked;
    bool AskedToQuit(TForm* f) const;
    void ForgetAskedToQuit(TForm* f);

    // Idle's two halves: the released forms, the timers, the windows' places, the hint and the cursor (true
    // when a timer fired); then the painting of every shown form that asked for it.
    bool Housekeep();
    void PaintAskedForms();
    // What a pump does with the events the back end holds: input dropped, closes held, the rest handled.
    void HandlePendingDroppingInput();
    // Mouse events, each to its own handler; a press says whether it reached a control.
    void HandleMouse(const TBackendEvent& ev);
    bool HandleMouseDown(const TBackendEvent& ev);
    void HandleMouseMove(const TBackendEvent& ev);
    void HandleMouseUp(const TBackendEvent& ev);
    void HandleWheel(const TBackendEvent& ev);
    void DispatchEvent(const TBackendEvent& ev);
    void HandleKey(const TBackendEvent& ev);
    void HandleText(const TBackendEvent& ev);
    void HandleClose(TForm* f);
    void DeliverHeldCloses();
    // For a pending quit: closes the top modal form, or the main form when none is open, once each.
    void CloseNextForQuit();
    // The display is gone: its back end is put aside unused and the program ends as on a quit request.
    void LoseDisplay();

    void UpdateMouseControl();
    void UpdateCursor();
    void UpdateHint();
    void RecheckPointer();
    TForm* FormUnderPointer() const;
    void DragMove(TPoint screen);
    void StartDrag();
    void FinishDrag(bool drop, TPoint screen);
    TControl* ControlAt(TForm* f, TPoint client, bool enabledOnly) const;
};

extern TApplication* Application;
extern TScreen* Screen;
extern TMouse* Mouse;

// Opens a file or a web or mail link with the desktop's default program, without a shell and without waiting.
// False when the opener could not be started. One that starts and then ends with a failure (it found no
// program for the target, or the program failed) is heard of on a later turn of the loop, outside any
// handler's pump, where `failed` runs: nothing waits for the opener.
bool ShellOpen(const AnsiString& target, std::function<void()> failed = {});
