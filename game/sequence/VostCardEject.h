// cVostCardEject: the card eject screen of the card sequences ("L000_inout_license_m_R8A",
// branch 1): the picture of the card coming out of the slot, with the plays left on the card
// when there are 1 to 9 of them, or the last-play mark when there are none. Its tick picks the
// picture every update: texture 0 of UV control 0 while the count is 0 or more, texture 1
// while it is negative.
//
// The sequence that gives a card back makes the screen (a previous one of the same sequence is
// released first, so at most one is live), calls startEject when the card starts to move and
// ejected when the card job has finished; the card exit waits for the eject deadline.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostCardEject : public cVostEffect {
public:
  static constexpr const char* kResource = "L000_inout_license_m_R8A";
  static constexpr long kBranch = 1;
  static constexpr int32_t kUVControl = 0;
  static constexpr int32_t kCounterControl = 1;
  // The card entry shows no count.
  static constexpr int32_t kNoCountShown = 100;
  static constexpr int32_t kTakenMs = 1000;

  // On the resource of the language in use; not started; deadline and count -1.
  cVostCardEject();
  ~cVostCardEject() override;

  // Releases the screen in `slot` (when there is one) and puts a new, started and hidden one
  // there; returns it.
  static cVostCardEject* replace(cVostCardEject*& slot);
  // Ends and deletes the screen in `slot`; the slot becomes null.
  static void release(cVostCardEject*& slot);

  // Started on branch 1 and hidden; deadline and count -1.
  void create();
  // The card starts to move: shown, the card-out prompt (0, 0, 0), the count and its picture,
  // and by the count the last-play mark (1, 0, 2) or the digit (1, 0, 1) with counter 1.
  void startEject(int32_t count);
  // The card is out: the count's second list ((1, 0, 4) or (1, 0, 3) with the digit again), the
  // card-taken animation (0, 0, 1), and the deadline 1000 ms from nowMs.
  void ejected(int32_t nowMs);
  // The picture for the count.
  void tick(float step) override;
  // True once the deadline is set and the game time has reached it.
  bool isDeadlinePassed(int32_t nowMs) const;

  int32_t slEjectDeadline = -1;  // game time until which the screen stays; -1 none
  int32_t slCount = -1;          // the plays left shown; -1 no count

private:
  void showPicture();
  bool isDigit() const { return slCount >= 1 && slCount <= 9; }
};
