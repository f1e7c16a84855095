/*
 * Looks at a process's top-level windows from outside, over an X connection of its own. Open has
 * to succeed first, since it fills in the root window and the atoms the other methods send to the
 * server. Ping and Answers are two halves of one exchange: the first sends a numbered request, the
 * second collects the replies that reached the root window. Failed requests go into one shared
 * count, which Ping and Pixel compare before and after their own request.
 */
#include "XWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The game's windows come and go while the soak looks at them: a request on one that has just gone fails, and
// that only means it is gone. The soak's connection never ends the soak over it.
int FailedRequests = 0;
// Xlib's default handler prints the error and exits the process, so this one only counts. Xlib
// ignores the returned value, and the handler holds for the whole process, not for one connection.
int CountError(Display*, XErrorEvent*) {
    ++FailedRequests;
    return 0;
}

Display* Of(void* d) { return static_cast<Display*>(d); }

} // namespace

TXWatch::~TXWatch() {
    if (display) XCloseDisplay(Of(display));
}

bool TXWatch::Open(const std::string& name) {
    display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XSetErrorHandler(CountError);
    Display* d = Of(display);
    root = DefaultRootWindow(d);
    protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    ping = XInternAtom(d, "_NET_WM_PING", False);
    pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
    utf8Atom = XInternAtom(d, "UTF8_STRING", False);
    // A window answers a ping by sending it to the root window for the window manager's substructure
    // redirect; whoever listens to the root's substructure hears it too, and there is no window manager here.
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    return true;
}

std::vector<TXWatch::TWindow> TXWatch::Windows(pid_t pid) {
    std::vector<TWindow> found;
    Display* d = Of(display);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        // Xlib hands back format 32 items as an array of long, even where long has 64 bits, hence
        // the cast through long*. A window without the property yields no item and is passed over.
        bool ours = XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                       &after, &value) == Success &&
                    value && format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(value)) == pid;
        if (value) XFree(value);
        XWindowAttributes a;
        if (!ours || !XGetWindowAttributes(d, children[i], &a)) continue;
        TWindow w;
        w.Place.id = children[i];
        w.Place.x = a.x, w.Place.y = a.y, w.Place.w = a.width, w.Place.h = a.height;
        w.Shown = a.map_state == IsViewable;
        found.push_back(w);
    }
    if (children) XFree(children);
    return found;
}

bool TXWatch::Ping(unsigned long window, unsigned long serial) {
    Display* d = Of(display);
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = static_cast<long>(serial);
    e.xclient.data.l[2] = static_cast<long>(window);
    int before = FailedRequests;
    XSendEvent(d, window, False, NoEventMask, &e);
    // Errors arrive asynchronously, so the count is compared only after the server has dealt with
    // the send: 3 before and 4 after gives false.
    XSync(d, False);
    return FailedRequests == before;
}

std::vector<unsigned long> TXWatch::Answers() {
    std::vector<unsigned long> answered;
    Display* d = Of(display);
    // XNextEvent blocks on an empty queue, so XPending is asked first. Other events the root's
    // mask brings in are read and dropped here.
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == protocols &&
            static_cast<Atom>(e.xclient.data.l[0]) == ping)
            answered.push_back(static_cast<unsigned long>(e.xclient.data.l[1]));
    }
    return answered;
}

bool TXWatch::Pixel(int x, int y, unsigned long& rgb) {
    Display* d = Of(display);
    const int before = FailedRequests;
    XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    rgb = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return FailedRequests == before;
}

std::string TXWatch::Caption(unsigned long window) {
    Display* d = Of(display);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    std::string caption;
    // The length counts units of 32 bits, so at most 256 * 4 = 1024 bytes of the caption are read.
    if (XGetWindowProperty(d, window, nameAtom, 0, 256, False, utf8Atom, &type, &format, &items, &after, &value) ==
            Success &&
        value && format == 8)
        caption.assign(reinterpret_cast<const char*>(value), items);
    if (value) XFree(value);
    return caption;
}
