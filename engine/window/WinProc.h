// The engine's X11 window: the display, the window and its GLX context, the visual for GL,
// full-screen video modes, and the handling of the window's events.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "engine/window/EventLoop.h"  // sWinProc_DestroyWindow

extern Display* g_pDisplay;
extern Window g_hWin;
extern GLXContext g_hGLContext;  // null until the window's context is created

// The drawing threads of Mesa's software renderer (llvmpipe), chosen before the display and GL
// are opened: with threads of its own, llvmpipe's flush in the GL thread can free a frame's
// fence while a drawing thread still unlocks the fence's mutex, a late write into the freed
// block that breaks the heap's free lists now and then ("malloc(): unsorted double linked list
// corrupted", "free(): corrupted unsorted chunks"). Unset or empty, LP_NUM_THREADS becomes "0":
// llvmpipe then draws in the GL thread, where the fence is signalled before the flush returns.
// A value the operator set is kept; one other than "0" is named in a warning on stderr, once.
// True when the variable was set here.
bool sWinProc_ChooseDriverThreads();

// Opens the display (in the thread-safe mode when flag 0x200000 is set) and creates the
// window at _sSystem::ulWindowSizeX x ulWindowSizeY with the title strTitleName. With flag
// 0x40 it switches to the video mode of that size through XF86VidMode and covers the screen;
// where the server has no such mode or no XF86VidMode the window stays an ordinary one of that
// size. False when the display or a GL visual is missing.
bool sWinProc_MakeWindow();
// Back to the video mode that was set before the switch; nothing when none was made.
void sWinProc_ChangeNormalScreen();
// True when the video mode was switched for full screen.
bool sWinProc_IsVideoModeSwitched();

// A visual for the GL window: RGBA8, double-buffered, depth 24, stencil 8 (none with flag
// 0x10000). The caller frees it with XFree; null without a display or a matching visual.
XVisualInfo* fgChooseVisual();

// Handles one event of the window (the function the event loop calls, also for tests).
void sWinProc_HandleEvent(XEvent& event);
