// A back end that hands every call to another one and records each wait of the event loop (how long it asked
// to sleep and whether an event ended it), so a test of an idle loop counts its waits instead of timing it.
#pragma once

#include <memory>
#include <vector>

#include "platform/Backend.h"

class TCountingBackend : public TBackend {
public:
    struct Wait {
        int timeoutMs;  // -1: until an event comes
        uint32_t start; // the back end's clock when the wait began
        bool gotEvent;
    };

    explicit TCountingBackend(std::unique_ptr<TBackend> inner) : inner(std::move(inner)) {}

    TBackend* Inner() const { return inner.get(); }
    // Every wait so far, oldest first; a test clears it where its count begins.
    std::vector<Wait> Waits;
    // Events handed on, from waits and polls together.
    int Events = 0;

    bool WaitEvent(TBackendEvent& ev, int timeoutMs) override {
        Wait w{timeoutMs, inner->Now(), false};
        w.gotEvent = inner->WaitEvent(ev, timeoutMs);
        Waits.push_back(w);
        Events += w.gotEvent;
        return w.gotEvent;
    }
    bool PollEvent(TBackendEvent& ev) override {
        bool got = inner->PollEvent(ev);
        Events += got;
        return got;
    }

    void CreateWindow(TForm* f) override { inner->CreateWindow(f); }
    void DestroyWindow(TForm* f) override { inner->DestroyWindow(f); }
    void SyncWindow(TForm* f) override { inner->SyncWindow(f); }
    void RaiseWindow(TForm* f) override { inner->RaiseWindow(f); }
    void SetModalFor(TForm* f, TForm* parent) override { inner->SetModalFor(f, parent); }
    void MinimizeWindow(TForm* f) override { inner->MinimizeWindow(f); }
    void Present(TForm* f) override { inner->Present(f); }
    bool Stalled() const override { return inner->Stalled(); }
    uint32_t Now() const override { return inner->Now(); }
    TPoint CursorPos() const override { return inner->CursorPos(); }
    void SetCursor(TCursor c, HCURSOR image) override { inner->SetCursor(c, image); }
    void CaptureMouse(bool on) override { inner->CaptureMouse(on); }
    int ScreenWidth() const override { return inner->ScreenWidth(); }
    int ScreenHeight() const override { return inner->ScreenHeight(); }
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        return inner->MessageBox(text, caption, flags);
    }

private:
    std::unique_ptr<TBackend> inner;
};
