// The main loop's side of the window, without X types: whether events wait, handling one, and
// the window's end.
#pragma once

// True when the window's display has events waiting.
bool sWinProc_PendingEvents();
// Takes the next event and handles it (keys, mouse, wheel, focus, close request).
void sWinProc_ProcessEvent();
// Destroys the window and closes the display; nothing when there is none.
void sWinProc_DestroyWindow();
