// What SDL does not tell about a window on an X server. Without a window
// manager nobody carries out SDL's full-screen request: the X window keeps its
// first size while SDL reports the screen's, so the window's own size and the
// manager's presence are asked of the server.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "kit/x11_window.h"

namespace kit {
namespace {

bool X11Handles(SDL_Window* window, Display** display, Window* xwindow) {
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return *display != nullptr;
}

// The window a property names, 0 when it is missing or of another type.
Window WindowProperty(Display* display, Window owner, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && items == 1 && data)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

}  // namespace

int X11WindowManager(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Handles(window, &display, &xwindow)) return -1;
  // A running manager names a window of its own that names itself back.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return 0;
  Window wm = WindowProperty(display, DefaultRootWindow(display), check);
  if (!wm) return 0;
  return WindowProperty(display, wm, check) == wm ? 1 : 0;
}

bool X11WindowSize(SDL_Window* window, int* w, int* h) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Handles(window, &display, &xwindow)) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, xwindow, &a)) return false;
  *w = a.width;
  *h = a.height;
  return true;
}

}  // namespace kit
