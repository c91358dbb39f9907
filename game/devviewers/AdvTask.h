// The small tasks of a demo clip: fades and 2D overlays in the mixer's task list, updated and
// drawn every frame. A task counts game milliseconds from its construction and takes the
// list's finished mark once its duration has passed; the mixer never runs the list's tick,
// which is what would remove it, so a finished fade keeps its end colour and an overlay stays
// on screen until the clip ends.
//
// cAdvTaskFader: a full-screen 2D polygon whose colour runs from one colour to another.
// cAdvTaskPoly2d: a rectangle placed by a position, width, height and origin, of an operator's
// colour; drawn only with all four operators. cAdvTaskPoly2dTex: the same, textured with the
// first texture of a scene database file, its corners' texture coordinates given in texels.
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "game/util/PetitTask.h"

class cActColor8;
class cActFloat;
class cActVector2d;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cAdvTask : public cPetitTask {
public:
  cAdvTask();
  void onUpdate() override;

  int32_t slDuration = 1000;
  int32_t slStartTime = 0;
  int32_t slElapsed = 0;
};

class cAdvTaskFader : public cAdvTask {
public:
  void initialize(_sSerial::_sColor8 from, _sSerial::_sColor8 to, int32_t duration);
  // a + (b - a) x t / duration in integers, held to 0..255 (a when the duration is 0).
  int32_t fade(int32_t a, int32_t b, int32_t t) const;
  void onUpdate() override;
  void onDraw() override;
  // The colour drawn now.
  _sSerial::_sColor8 currentColor() const;

  _sSerial::_sColor8 colFrom{0u};
  _sSerial::_sColor8 colTo{0u};
  float fWidth = 0.0f;
  float fHeight = 0.0f;
};

class cAdvTaskPoly2d : public cAdvTask {
public:
  // The origin table: the rectangle spans x + w * xmin .. x + w * xmax, likewise in y.
  static const float _xMinCef[9];
  static const float _xMaxCef[9];
  static const float _yMinCef[9];
  static const float _yMaxCef[9];

  ~cAdvTaskPoly2d() override;
  void onUpdate() override;
  void onDraw() override;
  virtual void clearOperators();

  // Each replaces one operator; with destroyOld the previous one is destroyed (null returned),
  // otherwise it is returned to the caller.
  cActColor8* attachColorOperator(cActColor8* op, bool destroyOld);
  cActVector2d* attachPositionOperator(cActVector2d* op, bool destroyOld);
  cActFloat* attachWidthOperator(cActFloat* op, bool destroyOld);
  cActFloat* attachHeightOperator(cActFloat* op, bool destroyOld);
  // The rectangle from the current values; all 0 when an operator is missing.
  void calcCoordinate(float& x0, float& x1, float& y0, float& y1) const;
  bool hasAllOperators() const;

  cActColor8* pColor = nullptr;
  cActVector2d* pPosition = nullptr;
  cActFloat* pWidth = nullptr;
  cActFloat* pHeight = nullptr;
  uint16_t usSortGroup = 0;
  int32_t slBlendMode = 0;  // 0 blend, 1 add
  int32_t slOrigin = 0;
};

class cAdvTaskPoly2dTex : public cAdvTaskPoly2d {
public:
  ~cAdvTaskPoly2dTex() override;
  void onUpdate() override;
  void onDraw() override;
  void onDelete() override {}
  void clearOperators() override;

  // Replaces the scene database and takes its first texture (none when loading fails).
  bool loadTexture(const char* path);
  void attachTexCoordOperator(cActVector2d* ul, cActVector2d* ur, cActVector2d* ll, cActVector2d* lr,
                              bool destroyOld);
  // The texture coordinates of corner k (0 upper left, 1 upper right, 2 lower left, 3 lower
  // right) for a texture of that size in texels; a missing operator gives the corner's unit
  // value in texels; a side of 0 texels gives 0 instead of dividing.
  void texCoord(int32_t k, float width, float height, float& u, float& v) const;

  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  _sSerial::_sTexture* pTexture = nullptr;
  cActVector2d* apTexCoord[4] = {};
};
