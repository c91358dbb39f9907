// The X event side of the main loop, without X types: whether events wait, and handling one.
#pragma once

// True when the window's display has events waiting.
bool sWinProc_PendingEvents();
// Takes the next event and handles it (keys, mouse, wheel, focus, close request).
void sWinProc_ProcessEvent();
