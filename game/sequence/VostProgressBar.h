// cVostProgressBar: the progress bar of the sequences that wait for a long job (card prints,
// model caching, photo uploads): "DIA000_progress_bar_m_R8", branch 0. open runs its opening
// list (0, 0, 0) and enables its layer module 1 (the bar); setRate writes the completed rate
// into its scale module 1; close runs the closing list (0, 0, 9).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostProgressBar : public cVostEffect {
public:
  static constexpr const char* kResource = "DIA000_progress_bar_m_R8";
  static constexpr int32_t kBarControl = 1;

  // On the resource of the language in use; not started.
  cVostProgressBar();
  ~cVostProgressBar() override;

  // Started on branch 0, the opening list run, the bar's layer enabled.
  void open();
  void close();
  // The bar value of a completed rate (0 to 1): the whole percent, at least 1, times 0.01; 1
  // above 100 percent.
  static float barValue(float rate);
  // Writes barValue(rate) into the bar's scale (its horizontal and vertical fields: the bar
  // grows along x, its height factor follows the authored one). False when not found.
  bool setRate(float rate);
  float getValue() const { return fValue; }

private:
  float fValue = 0.0f;
};
