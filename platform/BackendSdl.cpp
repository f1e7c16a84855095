// The SDL back end: one real window per shown form, the forms' surfaces copied to the window surfaces, and
// SDL's events turned into the application's.
#include <SDL.h>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <poll.h>
#include <unistd.h>

#include "platform/Backend.h"
#include "platform/DisplayWatch.h"
#include "platform/Scale.h"
#include "platform/core/Charset.h"

namespace {

struct Window {
    SDL_Window* window = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    bool shown = false;
    bool bordered = false;
    std::string title;
    unsigned long xid = 0; // its X window, 0 off X
    // The window surface that was last given a whole picture: a part of one goes only onto that surface.
    SDL_Surface* whole = nullptr;
};

WORD KeyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<WORD>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<WORD>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<WORD>(VK_F1 + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

TShiftState Shift(Uint16 mod) {
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    if (mod & KMOD_ALT) s |= ssAlt;
    return s;
}

TMouseButton Button(Uint8 b) { return b == SDL_BUTTON_RIGHT ? mbRight : b == SDL_BUTTON_MIDDLE ? mbMiddle : mbLeft; }

// A closed terminal or session (SIGHUP) ends the program as SIGTERM does: SDL turns SIGTERM into a quit
// request, which the program acts on as it asked.
void OnHangUp(int) { raise(SIGTERM); }

// A write to a display that has gone fails, as the loss then is heard of, rather than end the process on the
// spot. Caught rather than ignored: a program the game starts gets the default back.
void OnBrokenPipe(int) {}

// A signal no one asked to ignore or catch goes to the handler.
void CatchIfDefault(int signal, void (*handler)(int)) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
    struct sigaction caught {};
    caught.sa_handler = handler;
    sigemptyset(&caught.sa_mask);
    sigaction(signal, &caught, nullptr);
}

class TSdlBackend : public TBackend {
public:
    bool Start() {
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The back end captures the pointer itself where it needs to (see CaptureMouse).
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // The pictures are only copied into the window surface: a surface of plain memory does that, without
        // loading a GL stack (on a machine without a GPU, a software renderer of some 55 MB and its threads).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // Without a display SDL settles for a driver that draws into memory nobody sees; unless someone asked
        // for that one by name, there is no display.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy")) && !(asked && strstr(asked, driver))) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetError("no display found (SDL would only draw off screen)");
            return false;
        }
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = mode.h = 0;
        scale = ChooseWindowScale(SDL_getenv("KESTRANE_SCALE"), SDL_getenv("GDK_SCALE"), DesktopDpi(), mode.w, mode.h);
        SDL_StartTextInput();
        // Each X event comes first as it is: the pointer's events are read from there (see Translate).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        // SDL has taken SIGTERM by now; a hang-up that no one asked to ignore (nohup) goes the same way.
        CatchIfDefault(SIGHUP, OnHangUp);
        // The display's connection is a socket: a write after its end must not end the game unkept.
        CatchIfDefault(SIGPIPE, OnBrokenPipe);
        return true;
    }

    ~TSdlBackend() override {
        // The display may still go as the windows are destroyed, or in a call SDL makes on it after this back
        // end has gone: such a call cannot be let return either.
        RedirectDisplayLoss(display, OnDisplayLostLater, nullptr);
        // Windows on a lost display are left as they are: any call would go to the broken connection.
        if (lost) return;
        for (auto& [form, w] : windows)
            if (w.window) SDL_DestroyWindow(w.window);
        for (auto& [key, c] : cursors) SDL_FreeCursor(c);
        // The video subsystem stays up until the process ends: shutting it down unloads the desktop's
        // libraries while they still hold what they were given, and a later back end reuses it.
    }

    void CreateWindow(TForm* f) override { windows[f]; }

    void DestroyWindow(TForm* f) override {
        auto it = windows.find(f);
        if (it == windows.end()) return;
        if (it->second.window && !lost) SDL_DestroyWindow(it->second.window);
        windows.erase(it);
    }

    void SyncWindow(TForm* f) override {
        if (lost) return;
        Window& w = windows[f];
        bool bordered = f->BorderStyle != bsNone;
        if (w.window && w.bordered != bordered) {
            SDL_DestroyWindow(w.window);
            w = Window();
        }
        if (!w.window) {
            if (!f->Visible) return;
            Uint32 flags = SDL_WINDOW_HIDDEN | (bordered ? 0 : SDL_WINDOW_BORDERLESS);
            if (f->IsPopup) flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
            w.title = GbkToUtf8(f->Caption);
            w.window = SDL_CreateWindow(w.title.c_str(), f->Left * scale, f->Top * scale, std::max(1, f->Width) * scale,
                                        std::max(1, f->Height) * scale, flags);
            if (!w.window) return;
            if (!display) display = WatchDisplayConnection(w.window, OnDisplayLost, this);
            w.xid = XWindowOf(w.window);
            SetIcon(w.window);
            w.bordered = bordered;
            w.x = f->Left, w.y = f->Top, w.w = f->Width, w.h = f->Height;
        }
        if (w.x != f->Left || w.y != f->Top) {
            SDL_SetWindowPosition(w.window, f->Left * scale, f->Top * scale);
            w.x = f->Left, w.y = f->Top;
        }
        if (w.w != f->Width || w.h != f->Height) {
            SDL_SetWindowSize(w.window, std::max(1, f->Width) * scale, std::max(1, f->Height) * scale);
            w.w = f->Width, w.h = f->Height;
        }
        std::string title = GbkToUtf8(f->Caption);
        if (title != w.title) {
            SDL_SetWindowTitle(w.window, title.c_str());
            w.title = title;
        }
        if (f->Visible != w.shown) {
            if (f->Visible)
                SDL_ShowWindow(w.window);
            else
                SDL_HideWindow(w.window);
            w.shown = f->Visible;
        }
    }

    void RaiseWindow(TForm* f) override {
        auto it = windows.find(f);
        if (lost || it == windows.end() || !it->second.window) return;
        SDL_RaiseWindow(it->second.window);
        // Without a window manager nobody hands the keyboard on: the focus went with a closed box's window, and
        // the keys would reach no window at all.
        if (it->second.shown) SDL_SetWindowInputFocus(it->second.window);
    }

    void SetModalFor(TForm* f, TForm* parent) override {
        if (lost) return;
        SDL_Window* child = Find(f);
        SDL_Window* above = Find(parent);
        if (child && above) SDL_SetWindowModalFor(child, above);
    }

    void MinimizeWindow(TForm* f) override {
        if (lost) return;
        if (SDL_Window* w = Find(f)) SDL_MinimizeWindow(w);
    }

    void Present(TForm* f) override { PresentRects(f, {Rect(0, 0, f->Width, f->Height)}); }

    // No places: nothing, unless the window's surface is new and must be given the whole picture.
    void PresentRects(TForm* f, const std::vector<TRect>& rects) override {
        if (lost) return;
        auto it = windows.find(f);
        TBitmap* bmp = f->Surface();
        if (it == windows.end() || !it->second.window || !bmp || bmp->Empty()) return;
        Window& w = it->second;
        SDL_Surface* target = SDL_GetWindowSurface(w.window);
        if (!target) return;
        const bool part = target == w.whole && target->w == bmp->Width() * scale && target->h == bmp->Height() * scale;
        if (part && rects.empty()) return;
        int pitch = bmp->Height() > 1 ? static_cast<int>(bmp->ScanLine(1) - bmp->ScanLine(0)) : bmp->Width() * 4;
        std::vector<SDL_Rect> places;
        if (!part) {
            places.push_back({0, 0, bmp->Width(), bmp->Height()});
        } else if (SharedPicturesRefused() && !SDL_MUSTLOCK(target) && target->format->BytesPerPixel == 4) {
            // Over a connection every byte counts: only what differs from what the window shows goes.
            for (const TRect& r : rects) {
                const TRect in = OverlapRect(r, Rect(0, 0, bmp->Width(), bmp->Height()));
                if (in.Empty()) continue;
                for (const TRect& c : ChangedParts(bmp->ScanLine(0), pitch, static_cast<const uint8_t*>(target->pixels),
                                                   target->pitch, in, scale))
                    places.push_back({c.Left, c.Top, c.Width(), c.Height()});
            }
            if (places.empty()) return;
        } else {
            for (const TRect& r : rects) places.push_back({r.Left, r.Top, r.Width(), r.Height()});
        }
        if (!CopyToWindow(bmp->ScanLine(0), pitch, bmp->Width(), bmp->Height(), target, places)) return;
        if (!part) {
            SDL_Rect all{0, 0, target->w, target->h};
            Show(w.window, target, &all, 1);
            w.whole = target;
            return;
        }
        Show(w.window, target, places.data(), static_cast<int>(places.size()));
    }

    // Copies the places of a form's picture into its window's surface at the windows' scale, and turns the places
    // into the surface's; false when nothing could be copied.
    bool CopyToWindow(uint8_t* pixels, int pitch, int width, int height, SDL_Surface* target,
                      std::vector<SDL_Rect>& places) const {
        const bool sameFormat =
            target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888;
        if (scale > 1 && sameFormat && target->w >= width * scale && target->h >= height * scale) {
            if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
            for (SDL_Rect& r : places) {
                const TRect clipped = OverlapRect(Rect(r.x, r.y, r.x + r.w, r.y + r.h), Rect(0, 0, width, height));
                CopyScaled(pixels, pitch, static_cast<uint8_t*>(target->pixels), target->pitch, clipped, scale);
                r = {clipped.Left * scale, clipped.Top * scale, clipped.Width() * scale, clipped.Height() * scale};
            }
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            return true;
        }
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_BGRA32);
        if (!source) return false;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        for (SDL_Rect& r : places) {
            SDL_Rect to{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
            if (scale == 1)
                SDL_BlitSurface(source, &r, target, &to);
            else
                SDL_BlitScaled(source, &r, target, &to);
            r = to;
        }
        SDL_FreeSurface(source);
        return true;
    }

    // SDL's window surface goes to the display in shared memory where it can; a display that refused that
    // gets the pictures through the connection.
    static void Show(SDL_Window* window, SDL_Surface* target, const SDL_Rect* places, int count) {
        if (SharedPicturesRefused() && PutWindowPicture(window, target, places, count)) return;
        SDL_UpdateWindowSurfaceRects(window, places, count);
    }

    bool WaitEvent(TBackendEvent& ev, int timeoutMs) override {
        // What the display has sent already is read first, however little time is left: a wait with nothing
        // to wait for must still see the release of a held button.
        if (PollEvent(ev)) return true;
        if (captured && !display) {
            // While a button is held the pointer is watched as well: SDL passes on no motion that leaves the
            // pointer where it was in its window, and in a window drag the window has just followed it there.
            const int step = 10;
            SDL_Event e;
            for (int waited = 0;;) {
                if (PointerMovedWhileHeld(ev)) return true;
                if (timeoutMs >= 0 && waited >= timeoutMs) return false;
                int slice = timeoutMs < 0 ? step : std::min(step, timeoutMs - waited);
                waited += slice;
                bool got = WaitInSdl(e, slice);
                if (ReportLoss(ev)) return true;
                if (got && Translate(e, ev)) return true;
            }
        }
        SDL_Event e;
        bool got = timeoutMs != 0 && WaitInSdl(e, timeoutMs < 0 ? LongestWaitMs : timeoutMs);
        if (ReportLoss(ev)) return true;
        return got && Translate(e, ev);
    }

    bool PollEvent(TBackendEvent& ev) override {
        SDL_Event e;
        while (PollInSdl(e))
            if (Translate(e, ev)) return true;
        return ReportLoss(ev);
    }

    uint32_t Now() const override { return SDL_GetTicks(); }

    TPoint CursorPos() const override {
        const TPoint p = ScreenCursorPos();
        return Point(DownScaled(p.x, scale), DownScaled(p.y, scale));
    }

    void SetCursor(TCursor c, HCURSOR image) override {
        if (lost) return;
        if (c == crNone) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_ShowCursor(SDL_ENABLE);
        SDL_Cursor* cursor = nullptr;
        if (image && image->Width > 0) {
            auto key = reinterpret_cast<uintptr_t>(image);
            auto it = cursors.find(key);
            if (it == cursors.end()) {
                // At the windows' scale, as the windows under it.
                std::vector<uint8_t> pixels(static_cast<size_t>(image->Width) * image->Height * 4 * scale * scale);
                CopyScaled(reinterpret_cast<const uint8_t*>(image->Pixels.data()), image->Width * 4, pixels.data(),
                           image->Width * 4 * scale, Rect(0, 0, image->Width, image->Height), scale);
                SDL_Surface* s =
                    SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image->Width * scale, image->Height * scale, 32,
                                                       image->Width * 4 * scale, SDL_PIXELFORMAT_ARGB8888);
                SDL_Cursor* made = s ? SDL_CreateColorCursor(s, image->HotX * scale, image->HotY * scale) : nullptr;
                if (s) SDL_FreeSurface(s);
                it = cursors.emplace(key, made).first;
            }
            cursor = it->second;
        }
        if (!cursor) cursor = System(c);
        if (cursor) SDL_SetCursor(cursor);
    }

    void CaptureMouse(bool on) override {
        if (lost) return;
        // On X a held button holds the pointer to its window by itself, and the motions are read from the X
        // events: a grab of SDL's would only cost round trips to the display (over a slow link, the most of a
        // click's time) and reach it after the release that came with the press.
        if (!display) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
        if (on && !captured && !display) pointer = ScreenCursorPos();
        captured = on;
    }

    int ScreenWidth() const override {
        SDL_DisplayMode m;
        return SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.w / scale : 0;
    }

    int ScreenHeight() const override {
        SDL_DisplayMode m;
        return SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.h / scale : 0;
    }

    bool HasWindow(TForm* f) const override { return Find(f) != nullptr; }

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        unsigned kind = flags & 0x0F;
        if (lost) {
            // SDL's box would open a connection of its own to the display that is gone.
            fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
            return kind == MB_YESNO ? IDNO : kind == MB_OK ? IDOK : IDCANCEL;
        }
        const Uint32 onReturn = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT,
                     onEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        std::vector<SDL_MessageBoxButtonData> buttons;
        if (kind == MB_YESNO || kind == MB_YESNOCANCEL) {
            buttons.push_back({onReturn, IDYES, "Yes"});
            buttons.push_back({kind == MB_YESNO ? onEscape : 0u, IDNO, "No"});
            if (kind == MB_YESNOCANCEL) buttons.push_back({onEscape, IDCANCEL, "Cancel"});
        } else {
            buttons.push_back({onReturn | (kind == MB_OKCANCEL ? 0u : onEscape), IDOK, "OK"});
            if (kind == MB_OKCANCEL) buttons.push_back({onEscape, IDCANCEL, "Cancel"});
        }
        unsigned icon = flags & 0xF0;
        Uint32 sdlFlags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                          : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
        TForm* owner = Application->TopModal() ? Application->TopModal() : Application->MainForm;
        SDL_MessageBoxData data{
            sdlFlags,       Find(owner), caption.c_str(), text.c_str(), static_cast<int>(buttons.size()),
            buttons.data(), nullptr};
        int answer = -1;
        if (SDL_ShowMessageBox(&data, &answer) != 0)
            // Without a box to show, the text still reaches the person running the program.
            fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        if (answer == -1) return kind == MB_YESNO ? IDNO : kind == MB_OK ? IDOK : IDCANCEL;
        return answer;
    }

    SDL_Window* Find(TForm* f) const {
        auto it = windows.find(f);
        return it == windows.end() ? nullptr : it->second.window;
    }

private:
    std::map<TForm*, Window> windows;
    int scale = 1; // each of the forms' pixels is a square of scale x scale on the screen
    std::map<uintptr_t, SDL_Cursor*> cursors;
    _XDisplay* display = nullptr; // the X display watched for a broken connection
    bool lost = false;            // the display connection broke
    bool polling = false;         // SDL reads the display's events for the loop
    jmp_buf pollAbandoned;        // where that read is given up when the display is lost
    bool lossReported = false;
    bool captured = false;          // a button is held on one of the windows
    TPoint pointer;                 // where the last mouse event put the pointer, on the screen
    bool polledSinceMotion = false; // the pointer was found moved with no motion from SDL
    struct {
        bool known = false; // an X button event came and its SDL event is still to come
        bool pressed = false;
        int button = 0;           // X's number
        unsigned long window = 0; // the X window it came to
        TPoint at;                // on the screen
    } xButton;
    struct {
        bool known = false; // an X event of the pointer has come
        TPoint at;          // where the last one put the pointer, on the screen
    } xPointer;

    // X's number of an SDL button: the same, but for the side buttons after the wheel's four.
    static int X11Button(Uint8 b) { return b == SDL_BUTTON_X1 ? 8 : b == SDL_BUTTON_X2 ? 9 : b; }

    // Where the desktop says the pointer is now, in the screen's pixels.
    TPoint ScreenCursorPos() const {
        if (lost) return pointer;
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return Point(x, y);
    }

    // A held button's pointer found somewhere else than the last event put it: a move of the captured form.
    bool PointerMovedWhileHeld(TBackendEvent& ev) {
        TPoint p = ScreenCursorPos();
        if (p.x == pointer.x && p.y == pointer.y) return false;
        pointer = p;
        polledSinceMotion = true;
        ev = TBackendEvent();
        ev.kind = TBackendEvent::MouseMove;
        ev.form = Application->CaptureForm();
        const TPoint at = FormPoint(ev.form, p);
        ev.x = at.x, ev.y = at.y;
        ev.shift = Shift(SDL_GetModState());
        return true;
    }

    // Never returns into the library: once the connection is dead SDL cannot be let go on with what it was
    // doing. A call that waits for a given event (hiding or showing a window waits for the display to confirm
    // it) would wait for good; reading events, SDL goes on to handle those read before the break, and asks the
    // dead display about them, which answers nothing (a property's name comes back null, and SDL reads it).
    [[noreturn]] static void OnDisplayLost(_XDisplay*, void* data) {
        auto* self = static_cast<TSdlBackend*>(data);
        self->lost = true;
        // In the loop's reading of events the read is given up and the loss reported to the loop, which ends
        // the program through its close. Met anywhere else, inside a call the program made in the middle of
        // something, the program keeps what it can and ends here.
        if (self->polling) longjmp(self->pollAbandoned, 1);
        EndInCall();
    }

    static void OnDisplayLostLater(_XDisplay*, void*) { EndInCall(); }

    [[noreturn]] static void EndInCall() {
        if (Application) Application->EndForDisplayLostInCall();
        _exit(0);
    }

    // One read of the events SDL holds or the display has sent: the one place where a lost display is only
    // noticed, and the program then ends through its close. False for none, or once the display is lost.
    bool PollInSdl(SDL_Event& e) {
        if (lost) return false;
        // Only SDL's and Xlib's own frames lie between here and the notice of the loss, which jumps back.
        if (setjmp(pollAbandoned) != 0) {
            polling = false;
            return false;
        }
        polling = true;
        const bool got = SDL_PollEvent(&e) != 0;
        polling = false;
        return got;
    }

    // The longest SDL is left waiting on the display: with nothing due the loop asks for no limit, and a lost
    // display is then noticed within this.
    static constexpr int LongestWaitMs = 1000;

    bool WaitInSdl(SDL_Event& e, int timeoutMs) {
        // SDL's own wait is ended from another thread (its audio's, say) by an event sent to the newest window
        // over a second connection; a window destroyed meanwhile makes the display refuse it. On X the loop
        // waits on the display's connection itself, and SDL only reads what has come.
        const int fd = DisplayConnectionNumber(display);
        if (fd < 0) return SDL_WaitEventTimeout(&e, timeoutMs) != 0;
        const Uint32 start = SDL_GetTicks();
        for (;;) {
            if (PollInSdl(e)) return true;
            if (lost) return false;
            const int left = timeoutMs - static_cast<int>(SDL_GetTicks() - start);
            if (left <= 0) return false;
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, left);
        }
    }

    bool ReportLoss(TBackendEvent& ev) {
        if (!lost || lossReported) return false;
        lossReported = true;
        ev = TBackendEvent();
        ev.kind = TBackendEvent::DisplayLost;
        return true;
    }

    SDL_Cursor* System(TCursor c) {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (c) {
        case crIBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
        case crHourGlass: id = SDL_SYSTEM_CURSOR_WAIT; break;
        case crCross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case crHandPoint: id = SDL_SYSTEM_CURSOR_HAND; break;
        case crNoDrop:
        case crNo: id = SDL_SYSTEM_CURSOR_NO; break;
        case crSizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
        case crSizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
        default: break;
        }
        auto key = static_cast<uintptr_t>(id) + 1; // system cursors share the map below any picture address
        auto it = cursors.find(key);
        if (it == cursors.end()) it = cursors.emplace(key, SDL_CreateSystemCursor(id)).first;
        return it->second;
    }

    TForm* FormOf(Uint32 windowId) const {
        SDL_Window* w = SDL_GetWindowFromID(windowId);
        for (auto& [form, win] : windows)
            if (win.window == w && w) return form;
        return nullptr;
    }

    TForm* FormOfX(unsigned long xid) const {
        for (auto& [form, win] : windows)
            if (win.xid == xid && xid) return form;
        return nullptr;
    }

    // The program's icon on a new window, for the desktop to show it by.
    static void SetIcon(SDL_Window* window) {
        const TBitmap& icon = Application->Icon;
        if (icon.Empty() || icon.PixelFormat() != pf32bit) return;
        // Blue, green, red and coverage a pixel: SDL's ARGB8888 on a little-endian machine.
        std::vector<uint8_t> pixels(static_cast<size_t>(icon.Width()) * icon.Height() * 4);
        for (int y = 0; y < icon.Height(); ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * icon.Width() * 4], icon.ScanLine(y),
                        static_cast<size_t>(icon.Width()) * 4);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.Width(), icon.Height(), 32,
                                                            icon.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        SDL_SetWindowIcon(window, s);
        SDL_FreeSurface(s);
    }

    // Screen position of a window-relative point.
    TPoint ScreenPoint(TForm* f, int x, int y) const {
        int wx = 0, wy = 0;
        if (SDL_Window* w = Find(f)) SDL_GetWindowPosition(w, &wx, &wy);
        return Point(wx + x, wy + y);
    }

    // An SDL event as the application's, in the forms' pixels.
    bool Translate(const SDL_Event& e, TBackendEvent& ev) {
        if (!TranslateOnScreen(e, ev)) return false;
        switch (ev.kind) {
        case TBackendEvent::MouseMove:
        case TBackendEvent::MouseDown:
        case TBackendEvent::MouseUp:
        case TBackendEvent::Wheel: {
            const TPoint p = FormPoint(ev.form, Point(ev.x, ev.y));
            ev.x = p.x, ev.y = p.y;
            break;
        }
        case TBackendEvent::Moved: ev.x = DownScaled(ev.x, scale), ev.y = DownScaled(ev.y, scale); break;
        default: break;
        }
        return true;
    }

    // A point on the screen in the forms' pixels, through the window of the form it came to: the window's place
    // on the screen is taken from the point before the rest is scaled, so that a window at an odd screen pixel
    // still gets each click on the pixel drawn under it.
    TPoint FormPoint(TForm* f, TPoint screen) const {
        SDL_Window* w = f ? Find(f) : nullptr;
        if (!w) return Point(DownScaled(screen.x, scale), DownScaled(screen.y, scale));
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(w, &wx, &wy);
        return Point(FormPixel(screen.x, wx, f->Left, scale), FormPixel(screen.y, wy, f->Top, scale));
    }

    // An SDL event as the application's, its places in the screen's pixels.
    bool TranslateOnScreen(const SDL_Event& e, TBackendEvent& ev) {
        ev = TBackendEvent();
        switch (e.type) {
        case SDL_MOUSEMOTION: {
            // On X the motions come from the X events themselves (see SDL_SYSWMEVENT).
            if (display) return false;
            ev.kind = TBackendEvent::MouseMove;
            ev.form = FormOf(e.motion.windowID);
            TPoint p = ScreenPoint(ev.form, e.motion.x, e.motion.y);
            if (Application->CaptureForm()) p = ScreenCursorPos(); // held outside the window: only the desktop knows
            ev.x = p.x, ev.y = p.y;
            pointer = p;
            polledSinceMotion = false;
            ev.shift = Shift(SDL_GetModState());
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? TBackendEvent::MouseDown : TBackendEvent::MouseUp;
            ev.form = FormOf(e.button.windowID);
            TPoint p = ScreenPoint(ev.form, e.button.x, e.button.y);
            bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            if (xButton.known && xButton.pressed == pressed && xButton.button == X11Button(e.button.button)) {
                // The press or release where the X events put it, in the window the display gave it to (SDL
                // gives it to the window it last saw the pointer go into, none after a move out that came with
                // the release).
                p = xButton.at;
                if (TForm* f = FormOfX(xButton.window)) ev.form = f;
            } else if (polledSinceMotion)
                // SDL places a button where its last motion left the pointer; after motions it swallowed (see
                // WaitEvent) only the desktop knows where the pointer is.
                p = ScreenCursorPos();
            xButton.known = false;
            polledSinceMotion = false;
            ev.x = p.x, ev.y = p.y;
            pointer = p;
            ev.button = Button(e.button.button);
            ev.clicks = e.button.clicks;
            ev.shift = Shift(SDL_GetModState());
            return true;
        }
        case SDL_MOUSEWHEEL: {
            ev.kind = TBackendEvent::Wheel;
            ev.form = FormOf(e.wheel.windowID);
            // On X a turn of the wheel is a press that said where it was.
            TPoint p = xPointer.known ? xPointer.at : ScreenCursorPos();
            ev.x = p.x, ev.y = p.y;
            ev.wheel = e.wheel.y;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.kind = e.type == SDL_KEYDOWN ? TBackendEvent::KeyDown : TBackendEvent::KeyUp;
            ev.form = FormOf(e.key.windowID);
            ev.key = KeyCode(e.key.keysym.sym);
            ev.shift = Shift(e.key.keysym.mod);
            return ev.key != 0;
        case SDL_TEXTINPUT:
            ev.kind = TBackendEvent::Text;
            ev.form = FormOf(e.text.windowID);
            ev.text = Utf8ToGbk(e.text.text);
            return !ev.text.empty();
        case SDL_WINDOWEVENT:
            ev.form = FormOf(e.window.windowID);
            if (!ev.form) return false;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: ev.kind = TBackendEvent::CloseRequest; return true;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The display has lost what the window showed: its surface no longer tells what is on screen.
                windows[ev.form].whole = nullptr;
                ev.kind = TBackendEvent::Expose;
                return true;
            case SDL_WINDOWEVENT_MOVED: {
                Window& w = windows[ev.form];
                w.x = DownScaled(e.window.data1, scale), w.y = DownScaled(e.window.data2, scale);
                ev.kind = TBackendEvent::Moved;
                ev.x = e.window.data1, ev.y = e.window.data2;
                return true;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A pop-up closes when the desktop takes the focus away, as a click outside would.
                if (ev.form->IsPopup && ev.form->Modal()) ev.form->ModalResult = mrCancel;
                return false;
            default: return false;
            }
        case SDL_SYSWMEVENT: {
            // The pointer is where its X events put it, as the display gave them in order: SDL places a button
            // and a motion in the window as it was then, which in a window drag is a place the window has since
            // left, and passes on no motion that leaves the pointer where it was in its window (in a window drag,
            // every one). A release is where the events before it left the pointer: a display whose window
            // manager holds a press until it has seen it (to focus the window it came to) plays the release
            // through afterwards, with the place the pointer has reached by then, even though the move came
            // after it.
            TXPointerEvent x;
            if (!PointerEventOf(e.syswm.msg, x)) return false;
            const TPoint at = Point(x.x, x.y);
            if (x.kind == TXPointerEvent::Motion) {
                xPointer.known = true;
                xPointer.at = at;
                ev.form = FormOfX(x.window);
                if (!ev.form) return false;
                ev.kind = TBackendEvent::MouseMove;
                ev.x = at.x, ev.y = at.y;
                pointer = at;
                ev.shift = Shift(SDL_GetModState());
                return true;
            }
            xButton.known = true;
            xButton.pressed = x.kind == TXPointerEvent::Press;
            xButton.button = x.button;
            xButton.window = x.window;
            if (xButton.pressed || !xPointer.known) {
                xPointer.known = true;
                xPointer.at = at;
            }
            xButton.at = xPointer.at;
            return false;
        }
        case SDL_QUIT: ev.kind = TBackendEvent::Quit; return true;
        default: return false;
        }
    }
};

} // namespace

std::unique_ptr<TBackend> CreateSdlBackend(std::string* why) {
    auto b = std::make_unique<TSdlBackend>();
    if (!b->Start()) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    return b;
}

// The window's own pixels as the desktop shows them; false when the form has no window.
bool CaptureSdlWindow(TBackend* backend, TForm* f, TBitmap& out) {
    auto* sdl = dynamic_cast<TSdlBackend*>(backend);
    SDL_Window* w = sdl ? sdl->Find(f) : nullptr;
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s) return false;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_BGRA32, 0);
    if (!copy) return false;
    out.SetSize(copy->w, copy->h);
    for (int y = 0; y < copy->h; ++y)
        memcpy(out.ScanLine(y), static_cast<uint8_t*>(copy->pixels) + y * copy->pitch,
               static_cast<size_t>(copy->w) * 4);
    SDL_FreeSurface(copy);
    return true;
}

uint32_t SdlWindowId(TBackend* backend, TForm* f) {
    auto* sdl = dynamic_cast<TSdlBackend*>(backend);
    SDL_Window* w = sdl ? sdl->Find(f) : nullptr;
    return w ? SDL_GetWindowID(w) : 0;
}
