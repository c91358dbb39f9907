// seqPredictSample: a developer sample of the cubic B-spline fit of cWavelet on a 3D curve: a
// noisy random space curve of 64 points, each coordinate refitted with knot spacing 16 every
// tick, drawn as red points and a yellow fit with an axis cross at the camera's interest point.
// Space makes a new random curve; the escape button ends it. Only the developer entry starts
// it, by name.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/app/Sequence.h"
#include "game/util/Wavelet.h"

class seqPredictSample : public cSequence {
public:
  static constexpr int32_t kSampleCount = 64;
  static constexpr int32_t kScale = 16;
  static constexpr unsigned long kKeyNewCurve = 0x40;  // Space
  static constexpr unsigned long kKeyMode = 0x200;     // Tab
  static constexpr float kNoise = 0.2f;

  // One row of functions per mode (one mode).
  struct sModeDef {
    void (seqPredictSample::*init)();
    void (seqPredictSample::*term)();
    void (seqPredictSample::*tick)();
    void (seqPredictSample::*draw)();
  };
  static const sModeDef modeDefTbl[1];
  // The current mode's entry (the first for a mode outside the table).
  const sModeDef& mode() const;

  seqPredictSample();
  ~seqPredictSample() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;

  void initWavelet();
  void initWavelet_createSample();
  void tickWavelet();
  void drawWavelet();
  void termWavelet();

  // A random word reduced to a coefficient: its signed value's remainder of 8 (toward zero).
  static int32_t coefficient(uint32_t word) { return static_cast<int32_t>(word) % 8; }

  int32_t getCameraSlot() const { return slCamera; }
  const _sSerial::_sVector3d* getSamples() const { return pSamples; }
  const cWavelet& getFit(int axis) const { return fit[axis]; }

private:
  int32_t slCamera = -1;
  int32_t slMode = 0;
  _sSerial::_sVector3d* pSamples = nullptr;  // kSampleCount points, owned
  cWavelet fit[3];
};
