// seqTestmode, "Testmode": the sequence the start-up sequence runs instead of the game flow
// when the program was started with "-t". It builds the whole menu tree at once, first lets the
// card interface initialise the unit (showing "Initializing Card I/F") when the unit is in
// use, then ticks and draws the menus every frame. When the main menu is closed by "EXIT" it
// writes the test-mode marker (the platform's boot program then starts its own test mode) and
// ends itself; leaving deletes the menu tree.
#pragma once

#include "game/app/Sequence.h"

class seqTestmode : public cSequence {
public:
  static constexpr uint32_t kCabinetStatus = 0x03FF0000u;
  static constexpr uint32_t kClearColour = 0xE6000040u;
  static constexpr unsigned long kSceneManager = 10;

  seqTestmode() = default;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  bool isCardInitialising() const { return bCardInitialising; }
  // The marker's creation at the end (false when it could not be made).
  bool isMarkerWritten() const { return bMarkerWritten; }

private:
  bool bCardInitialising = false;
  bool bMarkerWritten = false;
  bool bEnded = false;  // killed: the frames until the exit tick only draw
};
