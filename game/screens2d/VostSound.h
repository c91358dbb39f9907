// The interface cues of the screens: a cue of the application's sound-effect cue sheet on a
// voice of its pool, at the volume of the menu sound class for the current mode. Without an
// application or a sound service nothing plays. An observer (the sound log of the developer
// tools, the tests) may watch the cues asked for.
#pragma once

// Plays the cue (by name) once.
void vostPlayCue(const char* cue);

// The observer told of every cue asked for (null: none); the one before is returned.
using VostCueObserver = void (*)(const char* cue);
VostCueObserver vostSetCueObserver(VostCueObserver observer);
