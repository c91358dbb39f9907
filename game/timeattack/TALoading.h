// What the two race builders of the time attack (the condition select and the event
// preparation) share: the switch from the menus to the loading screen, the player's car and
// actor put into the race, and the poll that ends the loading.
//
// Main thread only.
#pragma once

#include <cstdint>

class cRace;

namespace taloading {

// Font caches cleared, the current 2D pack ended and reset, the loading screen of that type
// (0 normal, 2 with the event panels) started, the guide stopped, the top bar and the menu and
// result backgrounds ended, the steering servo off.
void startLoadingScreen(int32_t type);
// The course of courseKey created; own actor index 0; the player's car and actor in slot 0;
// the car program set up.
void buildPlayer(cRace& race, uint32_t courseKey);
// One loading step: the course model built a little, then the player's car model. True once
// the car model is complete without waiting build commands.
bool pollLoaded(cRace& race);
// The loading screen stopped, the font caches cleared, the servo on, the race's textures and
// objects combined and its effects set up.
void finishLoading(cRace& race);
// The loading screen stopped, the font caches cleared and the servo on.
void stopLoadingScreen();

}  // namespace taloading
