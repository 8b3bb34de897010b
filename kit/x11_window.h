// Questions about a window that only its X server can answer (kept apart:
// Xlib's macros must not reach the rest of the kit).
#pragma once

struct SDL_Window;

namespace kit {

// 1 when a window manager runs, 0 when none does, -1 when the window is not
// on an X server.
int X11WindowManager(SDL_Window* window);
// The X window's own size; false when the window is not on an X server.
bool X11WindowSize(SDL_Window* window, int* w, int* h);

}  // namespace kit
