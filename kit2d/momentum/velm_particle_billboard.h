// _velmParticleBillboard (module 100): a cloud of camera-facing particles at one leaf, run by
// the kit's particle-billboard system (kit2d/render/kf_particle_billboard.h). The module builds
// the system from its block at every start, steps it at the module's time each frame through
// the leaf matrix, optionally pushes the live particles with a keyed wind, and draws the same
// system once under each authored emitter matrix.
//
// The wind is set up once, at construction (a restart leaves it where it stands): a list of
// wind keys, each a target drawn from ranges by its random source, reached over a drawn
// duration along a curve, either as the wind itself or as a rate summed into it. The time a
// frame consumes is the step of the frame before it. Units: velm_particle_billboard.cpp (the
// module), velm_particle_billboard_wind.cpp (the wind keys).
#pragma once

#include <cstdint>

#include "kit2d/velk_mom_base.h"

struct KfParticleBillboard;

class _velmParticleBillboard : public _velkMomBase {
public:
  // The parameter block's length; an emitter record's and a wind key's.
  static constexpr uint32_t kParamSize = 284;
  static constexpr uint32_t kEmitterSize = 36;
  static constexpr uint32_t kWindKeySize = 56;
  // The wind's marks in the low bits of the flags word.
  static constexpr uint32_t kWindStarted = 0x1;
  static constexpr uint32_t kWindFinished = 0x2;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  // The module base, the draw flag, and for wind mode 1 the first wind key entered (an empty
  // key list sets the error flag).
  _velmParticleBillboard(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Frees what the module holds.
  ~_velmParticleBillboard() override;

  // Builds the system and the emitter matrices; a block without emitters or memory that cannot
  // be had sets the error and deleted flags.
  void ExecCalling1st(QetMatrix* m, float step) override;
  // The system stepped to the module's time, with the wind of the mode.
  void ExecCallingNow(QetMatrix* m, float step) override;
  // Frees the system and the matrices once (the deleted flag).
  void ExecCallingAfter(QetMatrix* m, float step) override;
  // The system drawn under every emitter matrix with the leaf's texture and the module's blend.
  void DrawCallingNow(QetMatrix* m, float step) override;

  // Frees the system and the matrices and sets the deleted flag.
  void _release();
  // One value in [min, max) by the current wind key's random source (0 for a source outside
  // 0 to 3); the seed is used by the kit-table sources.
  float _GetValueRandom(float min, float max, unsigned long seed);
  // The current key's target and exponent drawn anew (and its duration when redraw is not 0):
  // 1 while time remains, else V := T and 0.
  int _SetWindParam(unsigned long redraw);
  // The frame's wind step.
  void _SetWindInnerSet(float step);

  KfParticleBillboard* _pSystem = nullptr;
  uint32_t _textureIndex = 0;
  uint32_t _blendMode = 4;
  QetMatrix* _pEmitterMatrix = nullptr;
  uint32_t _emitterNum = 0;
  // The wind: W, the key's current value V, its start S and target T.
  _velqMomParam _pWindKey;
  KfVector _wind = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _value = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _start = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _target = {0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t _keyIndex = 0;
  float _duration = 0.0f;
  float _remaining = 0.0f;
  float _pending = 0.0f;
  float _exponent = 0.0f;

private:
  // Enters wind key `index` after the current one (previous: the start value follows the two
  // keys' rate flags) with its duration drawn.
  void _enterWindKey(uint32_t index, bool previous);
  void _interpolateWind(float step);
  bool _rate(const _velqMomParam& key) const { return key.word(0x04) != 0; }
};
