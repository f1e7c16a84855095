// Real windows on a virtual display: CTest runs these through xvfb-run (platform.SdlWindowUnderXvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Charset.h"
#include "support/CountingBackend.h"
#include "support/Driver.h"

namespace {

void PushButton(Uint32 window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

TEST(SdlWindow, SkinnedBorderlessFormTakesAClickAndIsCaptured) {
    if (!getenv("KESTRANE_XVFB")) GTEST_SKIP() << "runs on a virtual display through CTest's xvfb-run test";
    std::unique_ptr<TBackend> sdl = CreateSdlBackend();
    ASSERT_TRUE(sdl) << "no display: " << SDL_GetError();
    TBackend* backend = sdl.get();
    auto counting = std::make_unique<TCountingBackend>(std::move(sdl));
    TCountingBackend* waits = counting.get();
    Application->SetBackend(std::move(counting));
    {
        TForm form(nullptr);
        form.Name = "frmSkinned";
        form.Caption = "Kestrane Ⅵ";
        form.SetBounds(120, 90, 300, 200);
        form.Color = RGB(218, 185, 132);
        form.Brush.Style = bsClear;
        form.OnPaint = [&](TObject*) {
            TCanvas* c = form.Canvas();
            c->Brush.Style = bsSolid;
            c->Brush.Color = RGB(218, 185, 132);
            c->FillRect(Rect(0, 0, 300, 200));
            c->Brush.Color = 4023186;
            c->FillRect(Rect(0, 1, 300, 21));
            c->Brush.Style = bsClear;
            c->Font.Color = clWhite;
            c->TextOut(6, 5, form.Caption);
        };
        auto* btn = new TSpeedButton(&form);
        btn->SetBounds(100, 150, 100, 26);
        btn->Caption = "确定";
        int clicks = 0;
        btn->OnClick = [&](TObject*) { ++clicks; };
        form.Show();
        // The window settles: the display has said nothing for a tenth of a second.
        for (int round = 0, quiet = 0; quiet < 10 && round < 500; ++round) {
            int before = waits->Events;
            Application->DispatchPending();
            quiet = waits->Events == before ? quiet + 1 : 0;
            SDL_Delay(10);
        }
        Uint32 id = SdlWindowId(backend, &form);
        ASSERT_NE(id, 0u);
        SDL_Window* w = SDL_GetWindowFromID(id);
        EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS);
        EXPECT_STREQ(SDL_GetWindowTitle(w), GbkToUtf8(form.Caption).c_str()) << "the window is found by its title";

        PushButton(id, SDL_MOUSEBUTTONDOWN, 150, 163);
        PushButton(id, SDL_MOUSEBUTTONUP, 150, 163);
        Application->DispatchPending();
        EXPECT_EQ(clicks, 1);

        // A release already there while the button is held is read even by a wait of no time at all (one with
        // a wake-up due now).
        PushButton(id, SDL_MOUSEBUTTONDOWN, 150, 163);
        Application->DispatchPending();
        ASSERT_EQ(Application->CaptureForm(), &form);
        PushButton(id, SDL_MOUSEBUTTONUP, 150, 163);
        bool released = false;
        for (int round = 0; round < 100 && !released; ++round) {
            TBackendEvent ev;
            if (!backend->WaitEvent(ev, 0)) continue;
            released = ev.kind == TBackendEvent::MouseUp;
            Application->Dispatch(ev);
        }
        EXPECT_TRUE(released);
        EXPECT_EQ(Application->CaptureForm(), nullptr) << "the release ends the press";

        form.SetBounds(200, 150, 300, 200);
        Application->Idle();
        int x = 0, y = 0;
        SDL_GetWindowPosition(w, &x, &y);
        EXPECT_EQ(x, 200);
        EXPECT_EQ(y, 150);

        TBitmap shot;
        ASSERT_TRUE(CaptureSdlWindow(backend, &form, shot));
        EXPECT_EQ(shot.Width(), 300);
        EXPECT_EQ(shot.Canvas()->Pixels(20, 100), RGB(218, 185, 132));
        EXPECT_EQ(shot.Canvas()->Pixels(200, 3), static_cast<TColor>(4023186));
        EXPECT_TRUE(TDriver::SavePng(shot, "sdl-window.png"));

        // Nothing happening: once the window has settled the loop sleeps in SDL until the timer is due, in one
        // wait asking for the whole time left to it (a late event from the display may split it once or twice).
        // The time left is read off the back end's clock, so a busy machine that starts the wait late still
        // sees it ask for exactly what remains.
        const int interval = 2000;
        int fired = 0;
        size_t first = 0;
        uint32_t setAt = 0;
        TTimer timer(&form);
        timer.SetInterval(300);
        timer.OnTimer = [&](TObject*) {
            if (++fired == 1) {
                setAt = waits->Now();
                timer.SetInterval(interval);
                first = waits->Waits.size();
            }
        };
        while (fired < 2) Application->HandleMessage();
        std::vector<TCountingBackend::Wait> idle(waits->Waits.begin() + static_cast<long>(first), waits->Waits.end());
        ASSERT_GE(idle.size(), 1u);
        EXPECT_LE(idle.size(), 3u) << "the loop woke up without a cause";
        const int left = interval - static_cast<int>(idle[0].start - setAt);
        EXPECT_GE(idle[0].timeoutMs, left - 2) << "the first wait asks for the whole time left to the timer";
        // A joystick, game controller, sensor or haptic subsystem would make SDL poll its devices every few
        // milliseconds instead of sleeping in the display's own wait; the windows need none of them.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR | SDL_INIT_HAPTIC), 0u);
    }
    Application->SetBackend(std::make_unique<THeadlessBackend>());
}

} // namespace
