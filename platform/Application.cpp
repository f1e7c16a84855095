#include "platform/Application.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Backend.h"
#include "platform/MessageBox.h"
#include "platform/core/Charset.h"

extern char** environ;

namespace {

TScreen ScreenObject;
TMouse MouseObject;

// Controls whose handlers are running; a handler that deletes its own control clears the entry.
std::vector<TControl**> Watches;

struct Watch {
    TControl* p;
    explicit Watch(TControl* c) : p(c) { Watches.push_back(&p); }
    ~Watch() { Watches.erase(std::find(Watches.begin(), Watches.end(), &p)); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
};

// A handler counted while it runs, also when it throws.
struct HandlerRunning {
    int& depth;
    explicit HandlerRunning(int& d) : depth(d) { ++depth; }
    ~HandlerRunning() { --depth; }
    HandlerRunning(const HandlerRunning&) = delete;
    HandlerRunning& operator=(const HandlerRunning&) = delete;
};

// Launched openers, reaped from the loop so none lingers, each with what to do should it fail.
struct Opener {
    pid_t pid;
    std::function<void()> failed;
};
std::vector<Opener> Openers;
// The failures of openers that ended, to be told where a handler may show a box.
std::vector<std::function<void()>> FailedOpeners;

void ReapOpeners() {
    for (size_t i = 0; i < Openers.size();) {
        int status = 0;
        const pid_t ended = waitpid(Openers[i].pid, &status, WNOHANG);
        if (ended == 0) {
            ++i;
            continue;
        }
        // The desktop's opener ends by itself, with a status that says whether it found a program for the
        // target; a status lost (the child reaped elsewhere) is not taken for a failure.
        if (ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0 && Openers[i].failed)
            FailedOpeners.push_back(std::move(Openers[i].failed));
        Openers.erase(Openers.begin() + static_cast<long>(i));
    }
}

TShiftState ButtonBit(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }

bool Inside(const TControl* c, int x, int y) { return x >= 0 && y >= 0 && x < c->Width && y < c->Height; }

} // namespace

TApplication* Application = nullptr;
TScreen* Screen = &ScreenObject;
TMouse* Mouse = &MouseObject;

namespace {
// The application object lives for the whole run; made before any form.
struct ApplicationHolder {
    TApplication app;
    ApplicationHolder() { Application = &app; }
    // A form still open when the program ends (through exit(), say) is told to the application as it goes, so
    // the forms go first.
    ~ApplicationHolder() {
        app.FreeForms();
        Application = nullptr;
    }
} ApplicationObject;
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Screen and mouse

TScreen::TScreen() = default;

int TScreen::Width() const { return Application && Application->Backend() ? Application->Backend()->ScreenWidth() : 0; }

int TScreen::Height() const {
    return Application && Application->Backend() ? Application->Backend()->ScreenHeight() : 0;
}

HCURSOR TScreen::CursorImage(TCursor c) const {
    auto it = Cursors.find(c);
    return it == Cursors.end() ? nullptr : it->second;
}

TPoint TMouse::CursorPos() const {
    return Application && Application->Backend() ? Application->Backend()->CursorPos() : TPoint{};
}

// ---------------------------------------------------------------------------------------------------------------
// Application

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // Forms first, while the back end that made their windows is still there.
    FreeForms();
    backend.reset();
}

void TApplication::FreeForms() {
    while (!Components().empty()) delete Components().back();
    while (!Screen->Forms.empty()) delete Screen->Forms.back();
}

namespace {
std::unique_ptr<TBackend> MakeBackend(std::string* why) {
    if (getenv("KESTRANE_HEADLESS")) {
        auto headless = std::make_unique<THeadlessBackend>();
        headless->RealClock = true;
        return headless;
    }
    return CreateSdlBackend(why);
}
} // namespace

bool TApplication::Initialize(std::string* why) {
    if (!backend) SetBackend(MakeBackend(why));
    return backend != nullptr;
}

void TApplication::SetBackend(std::unique_ptr<TBackend> b) {
    if (backend)
        for (TForm* f : Screen->Forms) backend->DestroyWindow(f);
    backend = std::move(b);
    mouseControl = hintControl = capture = nullptr;
    captureForm = mouseForm = nullptr;
    pointerKnown = pointerStale = false;
    buttons = 0;
    drag = DragState();
    heldCloses.clear();
    // A new back end starts a new run as far as quitting goes (tests make one for each case).
    quitPending = false;
    quitAsked.clear();
    hint.clear();
    shownCursor = crDefault;
    tooltipShown = false;
    if (backend)
        for (TForm* f : Screen->Forms) {
            backend->CreateWindow(f);
            f->InvalidateWhole();
        }
}

uint32_t TApplication::Now() const { return backend ? backend->Now() : GetTickCount(); }

void TBackend::Pause(uint32_t milliseconds) { Sleep(milliseconds); }

void TApplication::Pause(uint32_t milliseconds) {
    // What a pump left to be painted is shown for the wait.
    PaintAskedForms();
    if (backend)
        backend->Pause(milliseconds);
    else
        Sleep(milliseconds);
}

void TApplication::FormCreated(TForm* f) {
    if (!backend) {
        // A program that made no back end first gets real windows unless asked otherwise; the game itself
        // ends instead when there is no display (Initialize).
        std::unique_ptr<TBackend> b = MakeBackend(nullptr);
        if (!b) {
            fprintf(stderr, "No display: the windows are not shown.\n");
            auto headless = std::make_unique<THeadlessBackend>();
            headless->RealClock = true;
            b = std::move(headless);
        }
        SetBackend(std::move(b));
    }
    Screen->Forms.push_back(f);
    if (!MainForm) MainForm = f;
    if (backend) backend->CreateWindow(f);
}

void TApplication::FormDestroyed(TForm* f) {
    auto& forms = Screen->Forms;
    forms.erase(std::remove(forms.begin(), forms.end(), f), forms.end());
    modalStack.erase(std::remove(modalStack.begin(), modalStack.end(), f), modalStack.end());
    heldCloses.erase(
        std::remove_if(heldCloses.begin(), heldCloses.end(), [f](const TBackendEvent& e) { return e.form == f; }),
        heldCloses.end());
    released.erase(std::remove(released.begin(), released.end(), f), released.end());
    if (MainForm == f) MainForm = nullptr;
    if (Screen->ActiveForm == f) Screen->ActiveForm = nullptr;
    if (captureForm == f) {
        captureForm = nullptr;
        capture = nullptr;
        if (backend) backend->CaptureMouse(false);
    }
    if (mouseForm == f) mouseForm = nullptr;
    pointerStale = true;
    if (tooltipForm == f) tooltipForm = nullptr, tooltipShown = false;
    ForgetAskedToQuit(f);
    if (backend) backend->DestroyWindow(f);
}

void TApplication::ControlDestroyed(TControl* c) {
    if (mouseControl == c) mouseControl = nullptr;
    if (hintControl == c) hintControl = nullptr;
    if (lastClickControl == c) lastClickControl = nullptr;
    if (capture == c) capture = nullptr;
    if (drag.pending == c) drag.pending = nullptr;
    if (drag.target == c) drag.target = nullptr;
    if (drag.source == c) {
        // The source is gone: the drag ends without a drop and nothing is told.
        delete drag.object;
        drag = DragState();
    }
    for (TForm* f : Screen->Forms)
        if (f->active == c) f->active = nullptr;
    // A handler that deleted its own control finds it gone.
    for (TControl** w : Watches)
        if (*w == c) *w = nullptr;
}

void TApplication::TimerDestroyed(TTimer* t) {
    timers.erase(std::remove(timers.begin(), timers.end(), t), timers.end());
}

void TApplication::SetHint(const AnsiString& value) {
    if (hint == value) return;
    hint = value;
    if (OnHint) OnHint(this);
}

TForm* TApplication::TopModal() const { return modalStack.empty() ? nullptr : modalStack.back(); }

bool TApplication::AcceptsInput(TForm* f) const {
    if (!f || !f->Visible) return false;
    TForm* top = TopModal();
    return !top || top == f;
}

void TApplication::ShowForm(TForm* f) {
    f->DoShow();
    bool wasVisible = f->windowShown;
    f->Visible = true;
    f->windowShown = true;
    f->InvalidateWhole();
    if (backend) {
        backend->SyncWindow(f);
        backend->RaiseWindow(f);
    }
    Screen->ActiveForm = f;
    pointerStale = true;
    if (!wasVisible && f->OnShow) f->OnShow(f);
}

void TApplication::HideForm(TForm* f) {
    bool wasVisible = f->windowShown;
    f->Visible = false;
    f->windowShown = false;
    if (backend) backend->SyncWindow(f);
    pointerStale = true;
    if (tooltipForm == f) tooltipShown = false;
    if (captureForm == f) {
        captureForm = nullptr;
        capture = nullptr;
        buttons = 0;
        if (backend) backend->CaptureMouse(false);
    }
    if (Screen->ActiveForm == f) {
        Screen->ActiveForm = TopModal() ? TopModal() : MainForm;
        // The window that had the keys has gone from the screen: its owner takes them back.
        TForm* owner = Screen->ActiveForm;
        if (wasVisible && backend && owner && owner != f && owner->windowShown) backend->RaiseWindow(owner);
    }
    if (wasVisible && f->OnHide) f->OnHide(f);
}

void TApplication::SyncWindow(TForm* f) {
    // A form shown or hidden through its Visible field catches up here.
    if (f->Visible && !f->windowShown)
        ShowForm(f);
    else if (!f->Visible && f->windowShown)
        HideForm(f);
    else if (backend)
        backend->SyncWindow(f);
}

void TApplication::Run() {
    if (MainForm && !MainForm->Visible) MainForm->Show();
    while (!Terminated && MainForm) {
        HandleMessage();
        if (!backend || !backend->Stalled()) continue;
        // A quit that closed a box on a lost display still has the main form to close; a refusal ends the run.
        if (quitPending && !AskedToQuit(MainForm) && AcceptsInput(MainForm)) continue;
        break;
    }
}

void TApplication::Terminate() { Terminated = true; }

void TApplication::RequestQuit() {
    // A step that finished while the request waited for its handler to return is kept before the end; from
    // here on the program is ending, and nothing it does waits for a player.
    quitPending = true;
    FinishStep(true);
    if (OnQuitRequest) OnQuitRequest();
    CloseNextForQuit();
}

void TApplication::CloseNextForQuit() {
    if (!quitPending || processDepth > 0 || Terminated) return;
    // Closing a modal form lets the code that showed it finish what it was doing, so the world is whole when
    // the main form's close saves it. A form that refuses is not asked again.
    TForm* f = TopModal() ? TopModal() : MainForm;
    if (!f || AskedToQuit(f) || !AcceptsInput(f)) return;
    quitAsked.push_back(f);
    HandleClose(f);
}

bool TApplication::AskedToQuit(TForm* f) const {
    return std::find(quitAsked.begin(), quitAsked.end(), f) != quitAsked.end();
}

void TApplication::ForgetAskedToQuit(TForm* f) {
    quitAsked.erase(std::remove(quitAsked.begin(), quitAsked.end(), f), quitAsked.end());
}

void TApplication::LoseDisplay() {
    // The forms live on as pictures until the program has ended through its close; the dead back end knows
    // to leave its windows alone as it goes.
    auto headless = std::make_unique<THeadlessBackend>();
    headless->RealClock = true;
    SetBackend(std::move(headless));
    fprintf(stderr, "The display was lost: the game ends.\n");
    RequestQuit();
}

void TApplication::EndForDisplayLostInCall() {
    fprintf(stderr, "The display was lost: the game ends.\n");
    // No return into the library, no destructors or exit handlers: each of them might speak to the display.
    // The program's own end (which waits for its files, never for the display) ends the process if it is set.
    if (OnQuitRequest) OnQuitRequest();
    _exit(0);
}

void TApplication::Minimize() {
    if (MainForm) MainForm->Minimize();
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    if (!backend) return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
    if (backend->AnswersMessageBoxes()) return backend->MessageBox(GbkToUtf8(text), GbkToUtf8(caption), flags);
    // Drawn by us, in our fonts: the desktop's own box cannot be trusted with a Chinese text.
    return ShowSystemMessageBox(text, caption, flags);
}

void TApplication::RunModal(TForm* f) {
    f->ModalResult = mrNone;
    // A modal form ends any drag and takes the mouse from the form that was pressed.
    if (drag.active || drag.pending) FinishDrag(false, mousePos);
    if (capture || captureForm) {
        capture = nullptr;
        captureForm = nullptr;
        buttons = 0;
        if (backend) backend->CaptureMouse(false);
    }
    TForm* below = TopModal() ? TopModal() : MainForm;
    modalStack.push_back(f);
    f->modal = true;
    ShowForm(f);
    if (backend) backend->SetModalFor(f, below != f ? below : nullptr);
    f->BringToFront();
    int savedDepth = processDepth;
    processDepth = 0;
    // In a place of its own the handler that opened it waits with nothing half done: the handlers that count
    // are the place's own.
    const int savedHandlers = handlerDepth;
    if (IsPlaceOfItsOwn && IsPlaceOfItsOwn(f)) handlerDepth = 0;
    Watch alive(f);
    while (alive.p) {
        if (Terminated) {
            f->ModalResult = mrCancel;
            break;
        }
        if (f->ModalResult != mrNone) {
            if (!f->CloseQuery()) {
                f->ModalResult = mrNone;
                continue;
            }
            TCloseAction action = caHide;
            if (f->OnClose) f->OnClose(f, action);
            if (action == caNone) {
                f->ModalResult = mrNone;
                continue;
            }
            break;
        }
        if (!f->Visible) {
            f->ModalResult = mrCancel;
            break;
        }
        HandleMessage();
        if (alive.p && f->ModalResult == mrNone && backend && backend->Stalled()) {
            // No one is left to answer this form (a test driver without an answer): give up on it.
            ++AbandonedModals;
            f->ModalResult = mrCancel;
            break;
        }
    }
    processDepth = savedDepth;
    handlerDepth = savedHandlers;
    // What the form was shown for is done with: a step of the loop below finishes once its caller returns.
    stepPending = true;
    if (!alive.p) return;
    // Closed: shown again, it is asked again.
    ForgetAskedToQuit(f);
    f->modal = false;
    modalStack.erase(std::remove(modalStack.begin(), modalStack.end(), f), modalStack.end());
    HideForm(f);
    if (TForm* next = TopModal() ? TopModal() : MainForm)
        if (next->Visible) next->BringToFront();
}

int TApplication::NextWakeIn() const {
    uint32_t now = Now();
    long best = -1;
    for (const TTimer* t : timers) {
        if (!t->enabled || t->interval == 0 || !t->OnTimer) continue;
        long in = static_cast<int32_t>(t->due - now);
        if (in < 0) in = 0;
        if (best < 0 || in < best) best = in;
    }
    // A hint waits for the buttons to be let go (UpdateHint): while one is held it is nothing to wake up for,
    // and reporting it due would make every wait return at once.
    if (hintControl && !tooltipShown && tooltipForm && !buttons) {
        long in = static_cast<int32_t>(hintSince + HintPause - now);
        if (in < 0) in = 0;
        if (best < 0 || in < best) best = in;
    }
    return static_cast<int>(best);
}

bool TApplication::FireDueTimers() {
    uint32_t now = Now();
    std::vector<TTimer*> due;
    for (TTimer* t : timers)
        if (t->enabled && t->interval > 0 && t->OnTimer && static_cast<int32_t>(now - t->due) >= 0) due.push_back(t);
    for (TTimer* t : due) {
        if (std::find(timers.begin(), timers.end(), t) == timers.end()) continue; // deleted by an earlier one
        if (!t->enabled || static_cast<int32_t>(now - t->due) < 0) continue;
        // The next tick counts from now, and a timer whose handler is still running is not fired again.
        t->due = now + t->interval + 0x40000000u;
        TNotifyEvent handler = t->OnTimer;
        // The handler asks for the windows it changes to be painted, as any handler does: a tick that changes
        // nothing paints nothing.
        HandlerRunning running(handlerDepth);
        handler(t);
        if (std::find(timers.begin(), timers.end(), t) != timers.end()) t->due = now + t->interval;
    }
    return !due.empty();
}

bool TApplication::Idle() {
    bool fired = Housekeep();
    PaintAskedForms();
    return fired;
}

bool TApplication::Housekeep() {
    ReapOpeners();
    // Outside any handler's pump, as a timer's handler runs, so what a failure shows may be a modal box.
    while (!FailedOpeners.empty() && processDepth == 0) {
        std::function<void()> told = std::move(FailedOpeners.front());
        FailedOpeners.erase(FailedOpeners.begin());
        HandlerRunning running(handlerDepth);
        told();
    }
    // Forms closed with caFree go now that no handler of theirs runs.
    while (!released.empty() && processDepth == 0) {
        TForm* f = released.back();
        released.pop_back();
        if (std::find(Screen->Forms.begin(), Screen->Forms.end(), f) != Screen->Forms.end()) delete f;
    }
    bool fired = FireDueTimers();
    for (size_t i = 0; i < Screen->Forms.size(); ++i) SyncWindow(Screen->Forms[i]);
    if (pointerStale && processDepth == 0) RecheckPointer();
    UpdateHint();
    UpdateCursor();
    FinishStep();
    return fired;
}

bool TApplication::OnlyPlacesOpen() const {
    for (const TForm* f : modalStack)
        if (!IsPlaceOfItsOwn || !IsPlaceOfItsOwn(f)) return false;
    return true;
}

void TApplication::FinishStep(bool ending) {
    if (!stepPending || !OnStepFinished || handlerDepth > 0 || processDepth > 0 || !OnlyPlacesOpen() || Terminated ||
        (quitPending && !ending))
        return;
    stepPending = false;
    HandlerRunning running(handlerDepth);
    OnStepFinished();
}

void TApplication::PaintAskedForms() {
    for (TForm* f : std::vector<TForm*>(Screen->Forms)) {
        if (std::find(Screen->Forms.begin(), Screen->Forms.end(), f) == Screen->Forms.end()) continue;
        if (f->Visible && f->dirty) {
            ++f->surfacePaints;
            std::vector<TRect> painted;
            f->PaintChanges(painted);
            if (f->showWhole) painted.assign(1, Rect(0, 0, f->Width, f->Height));
            f->showWhole = false;
            // Input marks a form to be looked at, and most of it changes nothing there: nothing to show then.
            if (backend && !painted.empty()) backend->PresentRects(f, painted);
        }
    }
}

void TApplication::DeliverHeldCloses() {
    if (heldCloses.empty() || processDepth > 0) return;
    std::vector<TBackendEvent> held;
    held.swap(heldCloses);
    for (const TBackendEvent& e : held) {
        if (e.kind == TBackendEvent::Quit) {
            RequestQuit();
            continue;
        }
        TForm* f = e.form;
        if (AcceptsInput(f))
            HandleClose(f);
        else if (f && f->Visible)
            heldCloses.push_back(e);
    }
}

void TApplication::HandleMessage() {
    DeliverHeldCloses();
    CloseNextForQuit();
    // A timer's handler may have ended the loop that called: it looks again before anything waits.
    if (Idle() || Terminated) return;
    if (!backend) return;
    TBackendEvent ev;
    if (backend->WaitEvent(ev, NextWakeIn())) Dispatch(ev);
}

void TApplication::DispatchPending() {
    if (!backend) return;
    TBackendEvent ev;
    while (backend->PollEvent(ev)) Dispatch(ev);
    DeliverHeldCloses();
    CloseNextForQuit();
    Idle();
}

void TApplication::ProcessMessages() {
    ++processDepth;
    Idle();
    HandlePendingDroppingInput();
    Idle();
    --processDepth;
}

void TApplication::ProcessMessagesPaintingLater() {
    ++processDepth;
    Housekeep();
    HandlePendingDroppingInput();
    Housekeep();
    --processDepth;
}

void TApplication::HandlePendingDroppingInput() {
    if (backend) {
        TBackendEvent ev;
        while (backend->PollEvent(ev)) {
            switch (ev.kind) {
            case TBackendEvent::MouseUp:
                // The release still ends a press, so nothing stays captured.
                buttons &= ~ButtonBit(ev.button);
                if (!buttons) {
                    capture = nullptr;
                    captureForm = nullptr;
                    backend->CaptureMouse(false);
                }
                mousePos = Point(ev.x, ev.y);
                break;
            case TBackendEvent::MouseMove: mousePos = Point(ev.x, ev.y); break;
            case TBackendEvent::MouseDown:
            case TBackendEvent::Wheel:
            case TBackendEvent::KeyDown:
            case TBackendEvent::KeyUp:
            case TBackendEvent::Text: break;
            case TBackendEvent::CloseRequest:
            case TBackendEvent::Quit: heldCloses.push_back(ev); break;
            case TBackendEvent::DisplayLost:
                // Nothing more can be shown: the running handler goes on, and the loop ends the program.
                LoseDisplay();
                break;
            default: Dispatch(ev);
            }
        }
    }
}

void TApplication::Dispatch(const TBackendEvent& ev) {
    // Input and a window moved may each change what the program keeps: the main form's loop, back from the
    // handler, finishes a step.
    if (ev.kind != TBackendEvent::MouseMove && ev.kind != TBackendEvent::Expose && ev.kind != TBackendEvent::None)
        stepPending = true;
    HandlerRunning running(handlerDepth);
    DispatchEvent(ev);
}

void TApplication::DispatchEvent(const TBackendEvent& ev) {
    // What a press or a release sets off (a drop, a click, a box) and a window moved may change what lies under
    // the pointer. Keys, the wheel and timers do not count: a list that follows the pointer would take back the
    // item a key moved to.
    if (ev.kind == TBackendEvent::MouseDown || ev.kind == TBackendEvent::MouseUp || ev.kind == TBackendEvent::Moved)
        pointerStale = true;
    switch (ev.kind) {
    case TBackendEvent::MouseDown:
    case TBackendEvent::MouseUp:
    case TBackendEvent::MouseMove:
    case TBackendEvent::Wheel: HandleMouse(ev); break;
    case TBackendEvent::KeyDown:
    case TBackendEvent::KeyUp: HandleKey(ev); break;
    case TBackendEvent::Text: HandleText(ev); break;
    case TBackendEvent::CloseRequest:
        if (processDepth > 0)
            heldCloses.push_back(ev);
        else
            HandleClose(ev.form);
        break;
    case TBackendEvent::Quit:
        if (processDepth > 0)
            heldCloses.push_back(ev);
        else
            RequestQuit();
        break;
    case TBackendEvent::DisplayLost: LoseDisplay(); break;
    case TBackendEvent::Expose:
        if (ev.form) ev.form->ShowWholeAgain();
        break;
    case TBackendEvent::Moved:
        if (ev.form) {
            ev.form->Left = ev.x;
            ev.form->Top = ev.y;
        }
        break;
    default: break;
    }
}

void TApplication::HandleClose(TForm* f) {
    if (!f || !AcceptsInput(f)) return;
    f->Close();
}

TControl* TApplication::ControlAt(TForm* f, TPoint client, bool enabledOnly) const {
    if (!f || !Inside(f, client.x, client.y)) return nullptr;
    TControl* c = f->ChildAt(client.x, client.y, enabledOnly);
    return c ? c : f;
}

void TApplication::HandleMouse(const TBackendEvent& ev) {
    mousePos = Point(ev.x, ev.y);
    mouseForm = ev.form;
    pointerKnown = true;
    switch (ev.kind) {
    case TBackendEvent::MouseDown:
        // A press that reaches no control leaves the cursor as it was.
        if (!HandleMouseDown(ev)) return;
        break;
    case TBackendEvent::MouseMove: HandleMouseMove(ev); break;
    case TBackendEvent::MouseUp: HandleMouseUp(ev); break;
    case TBackendEvent::Wheel: HandleWheel(ev); break;
    default: break;
    }
    UpdateCursor();
}

bool TApplication::HandleMouseDown(const TBackendEvent& ev) {
    TForm* top = TopModal();
    if (top && top->IsPopup && ev.form != top) {
        // A press outside a pop-up closes it and goes no further.
        top->ModalResult = mrCancel;
        return false;
    }
    TForm* f = ev.form;
    if (!AcceptsInput(f)) {
        if (top) top->BringToFront();
        return false;
    }
    tooltipShown = false;
    hintSince = Now();
    TPoint client = Point(ev.x - f->Left, ev.y - f->Top);
    TControl* c = ControlAt(f, client, true);
    if (!c) return false;
    if (c->CanFocus()) c->SetFocus();
    Screen->ActiveForm = f;
    buttons |= ButtonBit(ev.button);
    capture = c;
    captureForm = f;
    if (backend) backend->CaptureMouse(true);
    TShiftState shift = ev.shift | buttons;
    uint32_t now = Now();
    bool dbl = ev.button == mbLeft &&
               (ev.clicks >= 2 || (lastClickControl == c && now - lastClickTime < 500 &&
                                   std::abs(lastClickPos.x - ev.x) < 4 && std::abs(lastClickPos.y - ev.y) < 4));
    if (ev.button == mbLeft) {
        lastClickTime = dbl ? 0 : now;
        lastClickPos = mousePos;
        lastClickControl = dbl ? nullptr : c;
        clickArmed = !dbl;
    }
    f->dirty = true;
    lastMove = mousePos;
    TPoint local = c->ScreenToClient(mousePos);
    Watch alive(c);
    if (dbl) {
        shift |= ssDouble;
        c->DblClick();
        if (!alive.p) return false;
    }
    c->MouseDown(ev.button, shift, local.x, local.y);
    return true;
}

void TApplication::HandleMouseMove(const TBackendEvent& ev) {
    if (drag.pending && buttons) {
        int dx = ev.x - drag.start.x, dy = ev.y - drag.start.y;
        if (std::abs(dx) > drag.threshold || std::abs(dy) > drag.threshold) StartDrag();
    }
    if (drag.active) {
        DragMove(mousePos);
        return;
    }
    if (drag.pending) return;
    TControl* c = capture;
    TForm* f = captureForm;
    if (!c) {
        f = ev.form;
        if (!AcceptsInput(f)) {
            UpdateMouseControl();
            return;
        }
        c = ControlAt(f, Point(ev.x - f->Left, ev.y - f->Top), true);
    }
    UpdateMouseControl();
    if (!c) return;
    lastMove = mousePos;
    TPoint local = c->ScreenToClient(mousePos);
    c->MouseMove(ev.shift | buttons, local.x, local.y);
}

void TApplication::HandleMouseUp(const TBackendEvent& ev) {
    TShiftState shift = ev.shift | buttons;
    buttons &= ~ButtonBit(ev.button);
    if (drag.active) {
        FinishDrag(true, mousePos);
    } else {
        drag.pending = nullptr;
        TControl* c = capture;
        if (!c && AcceptsInput(ev.form)) c = ControlAt(ev.form, Point(ev.x - ev.form->Left, ev.y - ev.form->Top), true);
        if (c) {
            if (TForm* f = c->GetParentForm()) f->dirty = true;
            TPoint local = c->ScreenToClient(mousePos);
            Watch alive(c);
            if (c == capture && (mousePos.x != lastMove.x || mousePos.y != lastMove.y)) {
                // The release came from where no motion said the pointer was: the held control hears of the
                // move first, so a window drag ends under the pointer.
                lastMove = mousePos;
                c->MouseMove(shift, local.x, local.y);
                if (alive.p) local = c->ScreenToClient(mousePos);
            }
            bool armed = clickArmed && ev.button == mbLeft;
            if (ev.button == mbLeft) clickArmed = false;
            if (armed && capture == c && Inside(c, local.x, local.y) && c->IsEnabled()) c->Click();
            if (alive.p) c->MouseUp(ev.button, shift & ~ButtonBit(ev.button), local.x, local.y);
        }
    }
    if (!buttons) {
        capture = nullptr;
        captureForm = nullptr;
        if (backend) backend->CaptureMouse(false);
    }
    UpdateMouseControl();
}

void TApplication::HandleWheel(const TBackendEvent& ev) {
    TForm* f = ev.form;
    if (!AcceptsInput(f)) return;
    for (TControl* c = ControlAt(f, Point(ev.x - f->Left, ev.y - f->Top), true); c; c = c->Parent()) {
        TPoint local = c->ScreenToClient(mousePos);
        if (c->MouseWheel(ev.wheel, local.x, local.y)) break;
    }
}

void TApplication::UpdateMouseControl() {
    TControl* now = nullptr;
    if (mouseForm && AcceptsInput(mouseForm))
        now = ControlAt(mouseForm, Point(mousePos.x - mouseForm->Left, mousePos.y - mouseForm->Top), false);
    if (now == mouseControl) return;
    TControl* old = mouseControl;
    mouseControl = now;
    if (old) {
        old->MouseLeave();
        old->Invalidate();
    }
    if (now) {
        now->MouseEnter();
        now->Invalidate();
    }
}

// What lies under a pointer that has not moved may have changed since the last motion: a drop or a click
// redrew a panel, a closed box uncovered the window below. The control under the pointer hears of the pointer
// again, as though it had moved there (as the desktop tells a window that turns up under a still pointer), so
// that what it works out from the pointer's place (a cell's hint, a hover) is of what it shows now. Once for
// each such change, never for the motion it sends, so an idle program stays idle.
void TApplication::RecheckPointer() {
    pointerStale = false;
    if (!pointerKnown || buttons || capture || drag.active || drag.pending) return;
    TForm* f = mouseForm && mouseForm->Visible ? mouseForm : FormUnderPointer();
    // A menu or a drop-down list picks the item under the pointer as it moves: one that opens under a still
    // pointer waits for a real motion, and the keys that step through it keep their item.
    if (!AcceptsInput(f) || f->IsPopup) return;
    mouseForm = f;
    UpdateMouseControl();
    TControl* c = ControlAt(f, Point(mousePos.x - f->Left, mousePos.y - f->Top), true);
    if (!c) return;
    lastMove = mousePos;
    TPoint local = c->ScreenToClient(mousePos);
    c->MouseMove(0, local.x, local.y);
}

// The window the pointer is over once the one it was over has gone: the desktop says so with its next motion;
// until then the top window of the program that holds the point.
TForm* TApplication::FormUnderPointer() const {
    auto holds = [this](const TForm* f) {
        return f && f->Visible && Inside(f, mousePos.x - f->Left, mousePos.y - f->Top);
    };
    for (TForm* f : {TopModal(), Screen->ActiveForm, MainForm})
        if (holds(f)) return f;
    for (auto f = Screen->Forms.rbegin(); f != Screen->Forms.rend(); ++f)
        if (holds(*f)) return *f;
    return nullptr;
}

void TApplication::UpdateHint() {
    UpdateMouseControl();
    TControl* c = mouseControl;
    while (c && c->Hint.empty()) c = c->Parent();
    if (c != hintControl) {
        hintControl = c;
        hintSince = Now();
        if (tooltipShown && tooltipForm) tooltipForm->dirty = true;
        tooltipShown = false;
        tooltipForm = nullptr;
        if (c) {
            TForm* f = c->GetParentForm();
            if (f && f->ShowHint && ShowHint && c->ShowHint) tooltipForm = f;
        }
    }
    SetHint(c ? c->Hint : AnsiString());
    if (tooltipForm && hintControl && tooltipText != hintControl->Hint) {
        tooltipText = hintControl->Hint;
        if (tooltipShown) tooltipForm->dirty = true;
    }
    if (tooltipForm && !tooltipShown && !buttons && static_cast<int32_t>(Now() - hintSince) >= HintPause) {
        tooltipShown = true;
        tooltipForm->dirty = true;
    }
}

void TApplication::UpdateCursor() {
    TCursor c = crDefault;
    if (drag.active && drag.object) {
        TPoint local = drag.target ? drag.target->ScreenToClient(mousePos) : mousePos;
        c = drag.object->GetDragCursor(drag.accepted, local.x, local.y);
    } else if (Screen->Cursor != crDefault) {
        c = Screen->Cursor;
    } else {
        for (TControl* k = capture ? capture : mouseControl; k; k = k->Parent())
            if (k->Cursor != crDefault) {
                c = k->Cursor;
                break;
            }
    }
    if (c == shownCursor) return;
    shownCursor = c;
    if (backend) backend->SetCursor(c, Screen->CursorImage(c));
}

void TApplication::HandleKey(const TBackendEvent& ev) {
    TForm* f = TopModal();
    if (!f) f = ev.form && ev.form->Visible ? ev.form : Screen->ActiveForm;
    if (!f || !AcceptsInput(f)) return;
    if (drag.active || drag.pending) {
        if (ev.kind == TBackendEvent::KeyDown && ev.key == VK_ESCAPE) FinishDrag(false, mousePos);
        return;
    }
    tooltipShown = false;
    f->dirty = true;
    WORD key = ev.key;
    TControl* target = f->active && f->active->IsShowing() && f->active->IsEnabled() ? f->active : nullptr;
    Watch alive(target);
    if (ev.kind == TBackendEvent::KeyUp) {
        if ((f->KeyPreview || !target) && f->OnKeyUp) f->OnKeyUp(f, key, ev.shift);
        if (key && alive.p) target->KeyUp(key, ev.shift);
        return;
    }
    if ((f->KeyPreview || !target) && f->OnKeyDown) f->OnKeyDown(f, key, ev.shift);
    if (key && alive.p && target) target->KeyDown(key, ev.shift);
    if (!key) return;
    if (key == VK_TAB) {
        // Focus moves through the focusable controls in the order they were put in.
        std::vector<TControl*> order;
        std::function<void(TControl*)> walk = [&](TControl* c) {
            for (TControl* k : c->Controls()) {
                if (k->CanFocus() && k->IsShowing() && k->IsEnabled()) order.push_back(k);
                walk(k);
            }
        };
        walk(f);
        if (!order.empty()) {
            auto it = std::find(order.begin(), order.end(), f->active);
            size_t i = it == order.end() ? 0 : static_cast<size_t>(it - order.begin());
            bool back = ev.shift & ssShift;
            size_t next = it == order.end() ? 0 : (back ? (i + order.size() - 1) : (i + 1)) % order.size();
            order[next]->SetFocus();
        }
        return;
    }
    char ch = key == VK_ESCAPE ? 27 : key == VK_RETURN ? 13 : key == VK_BACK ? 8 : 0;
    if (!ch) return;
    if ((f->KeyPreview || !alive.p) && f->OnKeyPress) f->OnKeyPress(f, ch);
    if (ch && alive.p && target) target->KeyPress(ch);
}

void TApplication::HandleText(const TBackendEvent& ev) {
    TForm* f = TopModal();
    if (!f) f = ev.form && ev.form->Visible ? ev.form : Screen->ActiveForm;
    if (!f || !AcceptsInput(f) || drag.active) return;
    f->dirty = true;
    const AnsiString& s = ev.text;
    for (size_t i = 0; i < s.size();) {
        TControl* target = f->active && f->active->IsShowing() && f->active->IsEnabled() ? f->active : nullptr;
        Watch alive(target);
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsGbkLeadByte(c) && i + 1 < s.size()) {
            // A double-byte character goes whole to the focused control.
            if (target) target->TypeText(s.substr(i, 2));
            i += 2;
            continue;
        }
        char ch = static_cast<char>(c);
        ++i;
        if ((f->KeyPreview || !target) && f->OnKeyPress) f->OnKeyPress(f, ch);
        if (ch && alive.p && target) target->KeyPress(ch);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Drag and drop

void TApplication::BeginDrag(TControl* c, bool immediate, int threshold) {
    if (drag.active || !c) return;
    drag = DragState();
    drag.source = c;
    drag.start = mousePos;
    drag.threshold = threshold < 0 ? Mouse->DragThreshold : threshold;
    drag.pending = c;
    if (immediate) StartDrag();
}

void TApplication::StartDrag() {
    TControl* src = drag.pending;
    drag.pending = nullptr;
    if (!src) return;
    TDragObject* obj = nullptr;
    Watch alive(src);
    if (src->OnStartDrag) src->OnStartDrag(src, obj);
    if (!alive.p) {
        delete obj;
        return;
    }
    if (!obj) obj = new TDragControlObject(src);
    drag.source = src;
    drag.object = obj;
    drag.active = true;
    drag.target = nullptr;
    drag.accepted = false;
    tooltipShown = false;
    DragMove(mousePos);
}

void TApplication::DragMove(TPoint screen) {
    if (!drag.active) return;
    // The form under the mouse: the pressed one first, then any other that takes input.
    TForm* f = nullptr;
    auto over = [&](TForm* k) {
        return k && k->Visible && AcceptsInput(k) && screen.x >= k->Left && screen.y >= k->Top &&
               screen.x < k->Left + k->Width && screen.y < k->Top + k->Height;
    };
    if (over(captureForm)) f = captureForm;
    for (auto it = Screen->Forms.rbegin(); !f && it != Screen->Forms.rend(); ++it)
        if (over(*it)) f = *it;
    TControl* target = f ? ControlAt(f, Point(screen.x - f->Left, screen.y - f->Top), true) : nullptr;
    TObject* source = drag.object;
    if (auto* plain = dynamic_cast<TDragControlObject*>(drag.object)) source = plain->Control;
    if (target != drag.target && drag.target) {
        TControl* old = drag.target;
        bool ignored = false;
        TPoint p = old->ScreenToClient(screen);
        if (old->OnDragOver) old->OnDragOver(old, source, p.x, p.y, dsDragLeave, ignored);
    }
    TDragState state = target == drag.target ? dsDragMove : dsDragEnter;
    drag.target = target;
    bool accept = false;
    if (target && target->OnDragOver) {
        accept = true;
        TPoint p = target->ScreenToClient(screen);
        target->OnDragOver(target, source, p.x, p.y, state, accept);
    }
    drag.accepted = target && accept;
    UpdateCursor();
}

void TApplication::FinishDrag(bool drop, TPoint screen) {
    if (!drag.active) {
        drag = DragState();
        return;
    }
    DragState d = drag;
    drag = DragState();
    drag.active = false;
    TObject* source = d.object;
    if (auto* plain = dynamic_cast<TDragControlObject*>(d.object)) source = plain->Control;
    bool dropped = drop && d.target && d.accepted;
    Watch target(d.target);
    Watch src(d.source);
    if (dropped && d.target->OnDragDrop) {
        TPoint p = d.target->ScreenToClient(screen);
        d.target->OnDragDrop(d.target, source, p.x, p.y);
    } else if (d.target && d.target->OnDragOver) {
        bool ignored = false;
        TPoint p = d.target->ScreenToClient(screen);
        d.target->OnDragOver(d.target, source, p.x, p.y, dsDragLeave, ignored);
    }
    TControl* endTarget = dropped ? target.p : nullptr;
    TPoint p = endTarget ? endTarget->ScreenToClient(screen) : screen;
    d.object->Finished(endTarget, p.x, p.y, dropped);
    if (src.p && src.p->OnEndDrag) src.p->OnEndDrag(src.p, endTarget, p.x, p.y);
    delete d.object;
    UpdateCursor();
}

void TApplication::EndDrag(bool drop) {
    if (drag.active)
        FinishDrag(drop, mousePos);
    else
        drag = DragState();
}

// ---------------------------------------------------------------------------------------------------------------
// Opening files and links

bool ShellOpen(const AnsiString& target, std::function<void()> failed) {
    ReapOpeners();
    std::string utf8 = GbkToUtf8(target);
    char program[] = "xdg-open";
    char* argv[] = {program, utf8.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    Openers.push_back(Opener{pid, std::move(failed)});
    return true;
}
