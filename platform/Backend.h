// The seam between the forms and the desktop: a back end makes the windows, shows the forms' painted surfaces,
// and hands mouse, key and window events to the application. The SDL back end shows real windows; the headless
// one keeps the forms as bitmaps and takes its events from a queue that the test driver fills.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Forms.h"

class TBackend {
public:
    virtual ~TBackend() = default;

    virtual void CreateWindow(TForm* f) = 0;
    virtual void DestroyWindow(TForm* f) = 0;
    // Brings the window in line with the form: place, size, title, border, shown or hidden.
    virtual void SyncWindow(TForm* f) = 0;
    virtual void RaiseWindow(TForm* f) = 0;
    // Stacks the window above another (a modal form above the form below it); null: no parent.
    virtual void SetModalFor(TForm*, TForm*) {}
    virtual void MinimizeWindow(TForm* f) = 0;
    // Copies the form's painted surface to its window.
    virtual void Present(TForm* f) = 0;
    // Copies the places of the surface just painted (form coordinates) to the window.
    virtual void PresentRects(TForm* f, const std::vector<TRect>&) { Present(f); }

    // Takes the next event, waiting at most timeoutMs (-1: until one comes). False when none came.
    virtual bool WaitEvent(TBackendEvent& ev, int timeoutMs) = 0;
    // Takes the next event already there, without waiting.
    virtual bool PollEvent(TBackendEvent& ev) = 0;
    // True when the back end has nothing to wait for: no event will ever come by itself.
    virtual bool Stalled() const { return false; }

    virtual uint32_t Now() const = 0;
    // Holds the caller that long on the back end's clock (narratives pace their lines with it).
    virtual void Pause(uint32_t milliseconds);
    virtual TPoint CursorPos() const = 0;
    virtual void SetCursor(TCursor c, HCURSOR image) = 0;
    virtual void CaptureMouse(bool on) = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // Whether the form has a window to be seen in (one could be made for it).
    virtual bool HasWindow(TForm*) const { return true; }
    // True when the back end answers the system message box itself, without a window of ours (a test's
    // scripted answers).
    virtual bool AnswersMessageBoxes() const { return false; }
    // The desktop's own message box (texts in UTF-8), for when no window of ours can be made; returns IDOK,
    // IDYES, IDNO or IDCANCEL.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
};

// Null when there is no display to open windows on, with SDL's reason in `why`.
std::unique_ptr<TBackend> CreateSdlBackend(std::string* why = nullptr);
// Reads back what an SDL window shows; false for another back end or a form without a window.
bool CaptureSdlWindow(TBackend* backend, TForm* f, TBitmap& out);
// The SDL id of a form's window, 0 when it has none.
uint32_t SdlWindowId(TBackend* backend, TForm* f);

// The headless back end, reachable by the test driver.
class THeadlessBackend : public TBackend {
public:
    THeadlessBackend();
    void CreateWindow(TForm*) override {}
    void DestroyWindow(TForm* f) override { Titles.erase(f); }
    // The title is all a window without a display keeps: what the desktop's window list would show.
    void SyncWindow(TForm* f) override { Titles[f] = f->Caption; }
    void RaiseWindow(TForm*) override {}
    void MinimizeWindow(TForm* f) override { Minimized = f; }
    void Present(TForm* f) override { PresentRects(f, {Rect(0, 0, f->Width, f->Height)}); }
    void PresentRects(TForm*, const std::vector<TRect>& rects) override {
        ++Presents;
        Presented = rects;
    }
    bool WaitEvent(TBackendEvent& ev, int timeoutMs) override;
    bool PollEvent(TBackendEvent& ev) override;
    bool Stalled() const override { return stalled; }
    uint32_t Now() const override;
    // On the fake clock a pause takes no real time: the clock moves on by it.
    void Pause(uint32_t milliseconds) override;
    TPoint CursorPos() const override { return Mouse; }
    void SetCursor(TCursor c, HCURSOR) override { Cursor = c; }
    void CaptureMouse(bool on) override { Captured = on; }
    int ScreenWidth() const override { return ScreenW; }
    int ScreenHeight() const override { return ScreenH; }
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;

    void Push(const TBackendEvent& ev);
    // With a real clock, waits block for real (the idle check); otherwise time moves only by Advance.
    bool RealClock = false;
    // On the fake clock, a wait that nothing answers moves time on by its timeout, as a real one would sleep
    // through it; otherwise such a wait stalls the loop.
    bool WaitsPassTime = false;
    void Advance(uint32_t ms) { clock += ms; }

    // Runs when a loop would wait and no event is queued: the driver answers modal forms here. It returns
    // false when it did nothing, and the loop then stops waiting for what will never come.
    std::function<bool()> OnWait;
    // When set, answers the system message box in place of showing it; unset, the box is shown as a modal
    // form (named "frmSystemBox") for the driver to answer.
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)> OnMessageBox;
    bool AnswersMessageBoxes() const override { return static_cast<bool>(OnMessageBox); }

    std::deque<TBackendEvent> Queue;
    // Each window's title as last given, as the desktop would show it.
    std::map<const TForm*, AnsiString> Titles;
    TPoint Mouse;
    TCursor Cursor = crDefault;
    bool Captured = false;
    TForm* Minimized = nullptr;
    int Presents = 0;
    // The places of the window the last present showed.
    std::vector<TRect> Presented;
    int ScreenW = 1024, ScreenH = 768;

private:
    uint32_t clock = 1000;
    uint32_t start;
    bool stalled = false;
};
