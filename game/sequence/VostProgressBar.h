// cVostProgressBar: the progress bar of the sequences that wait for a long job (card prints,
// model caching, photo uploads): "DIA000_progress_bar_m_R8", branch 0. open runs its opening
// list (0, 0, 0), enables its layer module 1 (the bar) and writes the line over the bar that
// says what the job is (its text module 2; blank for a job whose dialog says it); setRate
// writes the completed rate into its scale module 1; close runs the closing list (0, 0, 9).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

struct sMsgOne;

class cVostProgressBar : public cVostEffect {
public:
  static constexpr const char* kResource = "DIA000_progress_bar_m_R8";
  static constexpr int32_t kBarControl = 1;
  static constexpr int32_t kLineControl = 2;
  // The lines of the jobs the bar stands for: the card's print, the start-up's model cache.
  static const sMsgOne kPrintLine;
  static const sMsgOne kModelLine;

  // On the resource of the language in use; not started.
  cVostProgressBar();
  ~cVostProgressBar() override;

  // Started on branch 0, the opening list run, the bar's layer enabled, the line over it the
  // pair given in the cabinet's language (none: blank).
  void open(const sMsgOne* line = nullptr);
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
