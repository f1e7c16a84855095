// The built game itself on a real X display: a virtual display of the test's own (Xvfb), the executable
// started from a program folder and a working folder of the test's own, a real pointer and keyboard
// (xdotool through the XTEST extension), and the screen read back through Xlib.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "support/TempFolder.h"

// The pixels of a rectangle of an X display's screen as 0xRRGGBB, row by row; empty when it cannot be read.
// Apart from the game's headers, whose names Xlib's would clash with.
std::vector<unsigned> GrabScreen(const std::string& display, int x, int y, int w, int h);

// Destroys a window as any other client of the display may; false when the display cannot be opened.
bool DestroyWindowOnDisplay(const std::string& display, unsigned long window);

// The size of the first picture of a window's icon (_NET_WM_ICON), as the desktop reads it; false when it has none.
bool WindowIconSize(const std::string& display, unsigned long window, int& w, int& h);

// Whether a window manager has said on the display's root window that it runs.
bool WindowManagerRunning(const std::string& display);

// One step of pointer input sent through XTEST: a move to a screen point, a press or a release of a button.
struct TFakeInput {
    enum Kind { Move, Press, Release } kind = Move;
    int x = 0, y = 0;
    int button = 1;
};
// Sends the steps to the display in one flush, as input arrives bunched over a remote link or from a quick tap on
// a touch pad; false when the display cannot be opened or has no XTEST.
bool SendInOneFlush(const std::string& display, const std::vector<TFakeInput>& steps);

// True when the program can be found on the PATH.
bool HaveProgram(const char* name);

// A virtual X display of 1024 x 768 pixels for as long as it lives, or until Stop.
class TVirtualDisplay {
public:
    TVirtualDisplay(int width = 1024, int height = 768);
    ~TVirtualDisplay();
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    bool Running() const { return pid > 0 && !Name.empty(); }
    // Ends the X server, as the end of a session does.
    void Stop();
    // Tells the X server to end and goes on while it ends; Stop then waits for it.
    void BeginStop();
    // ":N"
    std::string Name;

private:
    pid_t pid = -1;
};

// A display reached as through ssh: a display of its own whose connections a stand-in for ssh's forwarding, a
// program named ssh, relays to the real one's. The X server then counts the game as a remote client and refuses
// it shared memory, as it does for a display forwarded by ssh.
class TSshForwardedDisplay {
public:
    explicit TSshForwardedDisplay(const std::string& real);
    ~TSshForwardedDisplay();
    TSshForwardedDisplay(const TSshForwardedDisplay&) = delete;
    TSshForwardedDisplay& operator=(const TSshForwardedDisplay&) = delete;

    bool Running() const { return pid > 0 && !Name.empty(); }
    // ":N"
    std::string Name;

private:
    pid_t pid = -1;
    std::string socket, lock;
};

// A window manager (openbox) on a display for as long as it lives, as a desktop has one.
class TWindowManager {
public:
    explicit TWindowManager(const std::string& display);
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    bool Running() const { return pid > 0; }

private:
    pid_t pid = -1;
};

struct TWindowPlace {
    unsigned long id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// One run of the game, from a program folder of its own (the executable linked beside the game's pictures,
// sounds, music and help, a copy of its user data and a Save folder of its own) in a working folder that holds
// nothing. Started again, it runs from the same folders, with what the last run saved.
class TGameRun {
public:
    // `executable` empty: the game built beside the test program. `installed`: the executable is run where it
    // is, from the folders its install gave it, and no program folder is made.
    explicit TGameRun(const std::string& executable = "", bool installed = false);
    ~TGameRun();
    TGameRun(const TGameRun&) = delete;
    TGameRun& operator=(const TGameRun&) = delete;

    // Starts the game on the display; false when it could not be started. `silentSound`: a silent sound
    // device, so no machine's lack of one changes what the game shows.
    bool Start(const std::string& display, bool silentSound = true);
    // One more copy of the game, from the same program folder and with the same settings, on the display the
    // last Start gave, its standard error into `errorFile`; its pid (the caller waits for it), or -1.
    pid_t StartAnotherCopy(const std::string& errorFile) const;
    const std::string& Display() const { return display; }
    // True once the game has ended (Status then holds how), without waiting.
    bool Ended();
    // Waits for the game to end; false when it had not ended in time (it is killed then).
    bool WaitForExit(int timeoutMs);
    // The status waitpid gave.
    int Status = 0;
    pid_t Pid() const { return pid; }
    std::string Autosave() const { return Program.Path + "Save/autosave.sav"; }
    std::string StandardError() const;

    // xdotool on the game's display; returns what it printed.
    std::string Xdo(const std::string& arguments) const;
    // The shown window of the game of that size (in the game's pixels); false when none came in time.
    bool WaitForWindow(int w, int h, TWindowPlace& place, int timeoutMs = 60000) const;
    // Waits until the game shows no window of that size; false when one was still there in time.
    bool WaitForNoWindow(int w, int h, int timeoutMs = 60000) const;
    // Where the window is now, as the X server has it.
    bool PlaceOf(unsigned long id, TWindowPlace& place) const;
    // A left click at a screen point, the pointer moved there first.
    void Click(int x, int y) const;
    // The pixels of a screen rectangle as 0xRRGGBB, row by row.
    std::vector<unsigned> Grab(int x, int y, int w, int h) const;
    // Saves a screen rectangle as a PNG picture.
    bool SavePng(const std::string& path, int x, int y, int w, int h) const;

    // Starts a new game through the welcome window and the new-game dialog; the main window's place.
    bool StartNewGame(TWindowPlace& main);

    TempFolder Program, Work, Settings;
    // More of the game's environment ("NAME=value"), in place of the test's own of those names; a scale of the
    // desktop's own never reaches the game.
    std::vector<std::string> Environment;
    // The program and arguments the game is started through (setpriv, to run it as another user), the
    // executable's path after them; empty: the game is started itself.
    std::vector<std::string> Launcher;
    // The scale the game is expected to show its windows at: WaitForWindow and StartNewGame count in the game's
    // own pixels times it.
    int Scale = 1;

private:
    std::string executable;
    std::string display;
    bool silentSound = true;
    pid_t pid = -1;
    pid_t Spawn(const std::string& errorFile) const;
};
