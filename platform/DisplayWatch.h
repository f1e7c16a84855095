// Notice of a lost display connection (the X server ended, a remote session dropped). Xlib's own answer to a
// broken connection is to end the process on the spot, so the running game would be lost unsaved; here the
// loss is reported instead, and the program ends through its own close, or, when the loss is met inside a call
// that would wait on the dead connection, keeps its game there and ends. A refused request (one on a window
// already gone) is reported on the standard error and survived. And the few facts of an X event SDL leaves out.
#pragma once

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_SysWMmsg;
struct _XDisplay; // Xlib's Display

// Called with the watcher's data on the thread that used the connection, from inside the call into Xlib
// that met the break. When it returns, that call returns too, and every later call on the broken connection
// returns at once; but a call that waits for a given event (SDL's hiding or showing of a window) then waits
// for good, so a loss met inside one must not return.
using TDisplayLost = void (*)(_XDisplay* display, void* data);

// Watches the connection of the window's X display and returns that display; null when the window is not on
// an X display (nothing to watch).
_XDisplay* WatchDisplayConnection(SDL_Window* window, TDisplayLost lost, void* data);
// Hands the display's loss to another notice, before the watcher's data goes; nothing is sent to the display.
void RedirectDisplayLoss(_XDisplay* display, TDisplayLost lost, void* data);

// Whether the display refused the shared-memory pictures SDL gives it (a display reached through ssh does): the
// window surfaces' pictures must then go over the connection, through PutWindowPicture.
bool SharedPicturesRefused();
// Sends the places of an SDL window's surface to its X window over the connection; false when the window is
// not on an X display.
bool PutWindowPicture(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count);

// An X event of the pointer, from SDL's copy of it: its screen position is the one the display gave it, whatever
// window has moved since.
struct TXPointerEvent {
    enum Kind { Press, Release, Motion } kind = Motion; // Motion: a move, or the pointer going into or out of a window
    int button = 0;                                     // X's number, for a press or a release
    unsigned long window = 0;                           // the X window it came to
    int x = 0, y = 0;                                   // on the screen
};
// False for any other message, and for a window's entering or leaving that only a grab caused (the pointer did
// not move).
bool PointerEventOf(const SDL_SysWMmsg* msg, TXPointerEvent& event);
// The X window of an SDL window; 0 when it is not on an X display.
unsigned long XWindowOf(SDL_Window* window);

// The file descriptor of the display's connection, to wait on; -1 for none.
int DisplayConnectionNumber(_XDisplay* display);

// The desktop's X resource Xft.dpi, read from the display the program would open; 0 when it has none.
int DesktopDpi();
