/*
 * Serves queued events and a clock that can be faked, so forms run without a display. A wait tries
 * the queue, then OnWait, then the queue again, before it passes time or stalls.
 */
#include <thread>

#include "platform/Backend.h"

THeadlessBackend::THeadlessBackend() : start(GetTickCount()) {}

// Both clocks start at 1000; the unsigned subtraction stays right when the tick count wraps.
uint32_t THeadlessBackend::Now() const { return RealClock ? 1000 + (GetTickCount() - start) : clock; }

void THeadlessBackend::Pause(uint32_t milliseconds) {
    if (RealClock)
        TBackend::Pause(milliseconds);
    else
        clock += milliseconds;
}

void THeadlessBackend::Push(const TBackendEvent& ev) {
    Queue.push_back(ev);
    stalled = false;
}

bool THeadlessBackend::PollEvent(TBackendEvent& ev) {
    if (Queue.empty()) return false;
    ev = Queue.front();
    Queue.pop_front();
    // CursorPos thus follows events as they are taken, not as they are pushed.
    if (ev.kind == TBackendEvent::MouseMove || ev.kind == TBackendEvent::MouseDown || ev.kind == TBackendEvent::MouseUp)
        Mouse = Point(ev.x, ev.y);
    return true;
}

bool THeadlessBackend::WaitEvent(TBackendEvent& ev, int timeoutMs) {
    stalled = false;
    if (PollEvent(ev)) return true;
    if (RealClock) {
        // Nothing can arrive from outside: sleeping until the next timer is all a real wait would do.
        if (timeoutMs < 0) {
            stalled = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    bool acted = OnWait && OnWait();
    // OnWait may have pushed an event, which must go out in this same call.
    if (PollEvent(ev)) return true;
    // With the clock at 1000, a timeout of 50 leaves it at 1050; -1 has no length to add, so it
    // stalls.
    if (!acted && WaitsPassTime && timeoutMs >= 0) {
        clock += static_cast<uint32_t>(timeoutMs);
        return false;
    }
    stalled = !acted;
    return false;
}

int THeadlessBackend::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (OnMessageBox) return OnMessageBox(text, caption, flags);
    // The mask drops the icon bits, leaving the button set.
    return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
}
