// cVostURLQR: the panel that shows the game's web address and its QR code beside a card
// dialog ("A000_urlAndQr_l"). The card sequences make it once, start it on branch 0 and keep it
// hidden; showing and hiding set and clear its updating and visible flags together.
//
// Main thread only.
#pragma once

#include "game/screens2d/VostEffect.h"

class cVostURLQR : public cVostEffect {
public:
  static constexpr const char* kResource = "A000_urlAndQr_l";

  // On the resource of the language in use; not started.
  cVostURLQR();
  ~cVostURLQR() override;

  // Started on branch 0 and hidden at once.
  void create();
  void show();
  void hide();
  bool isShown() const { return bVisible && bUpdating; }
};
