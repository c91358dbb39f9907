// The lamps of the effect manager: cLightQuery, an occlusion query on a small billboard at a
// lamp node (its result fades a lamp hidden by scenery), and cHeadLight, a head lamp with a
// query for the main view and one for the rear-view mirror, whose glare sprites grow toward the
// camera it points at (calcAlpha: nothing up to 150 degrees off the reverse view direction).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_vector3d.h"
#include "game/app/seam/RaceEffects.h"
#include "game/effect/EffectManager.h"

class _sSceneManager;
class cBillboardQueryPacket;
class cSpriteArray;
class cUVTable;

class cEffectManager::cLightQuery {
public:
  static constexpr float kDepthBias = -0.5f;
  static constexpr float kSize = 8.0f;

  cLightQuery() = default;
  ~cLightQuery();
  cLightQuery(const cLightQuery&) = delete;
  cLightQuery& operator=(const cLightQuery&) = delete;

  // A fresh packet of 8 x 8 on the display size, depth bias -0.5, at the node's matrix.
  void initialize(const _sSerial::_sMatrix34* matrix, const _sSerial::_sVector2d& displaySize);
  // The world position from the matrix's translation, the packet moved there and, while the
  // manager's packet list is open and it is a render pass, queued in it.
  void update(_sSceneManager* pass);
  float getVisibility() const;
  const _sSerial::_sVector3d& getWorldPosition() const { return v3WorldPosition; }
  // Repeats the packet's forced update until it reports nothing left.
  void forceToQuery(const _sScreenCoord& viewport);
  void destroy();
  cBillboardQueryPacket* getQuery() const { return pQuery; }
  // Replaces the packet by one of the caller's making (taken over; its size and bias kept as
  // the caller set them), for a measurement made elsewhere.
  void setQuery(cBillboardQueryPacket* packet);

private:
  const _sSerial::_sMatrix34* pMatrix = nullptr;  // not owned
  _sSerial::_sVector3d v3WorldPosition = {0.0f, 0.0f, 0.0f};
  cBillboardQueryPacket* pQuery = nullptr;  // owned
};

class cEffectManager::cHeadLight {
public:
  // The head-light node's user parameter "color".
  enum LIGHT_COLOR_ID : uint32_t {
    LIGHT_COLOR_WARM = 1,
    LIGHT_COLOR_COOL = 2,  // also without the parameter
    LIGHT_COLOR_YELLOW = 3,
  };
  static constexpr float kDefaultSizeScale = 1.5f;

  cHeadLight() = default;
  ~cHeadLight() { destroy(); }
  cHeadLight(const cHeadLight&) = delete;
  cHeadLight& operator=(const cHeadLight&) = delete;

  void initialize(const _sSerial::_sMatrix34* matrix, LIGHT_COLOR_ID color);
  // The main-view query into scene manager 10, the mirror query into 4.
  void update();
  uint32_t getColor() const { return ulColor; }
  float getVisibility() const { return cMain.getVisibility(); }
  void forceToQuery(const _sScreenCoord& viewport) { cMain.forceToQuery(viewport); }
  void destroy();
  const cLightQuery& getMainQuery() const { return cMain; }
  const cLightQuery& getMirrorQuery() const { return cMirror; }
  cLightQuery& getMainQuery() { return cMain; }
  cLightQuery& getMirrorQuery() { return cMirror; }

  // The glare of the main view: scene manager 10, the main query, size 1.5, strength 1.
  void draw(cSpriteArray* sprites, const cUVTable* uv, const iRaceLighter::sScene::sCar& car) const;
  void draw(_sSceneManager* manager, cSpriteArray* sprites, const cUVTable* uv, const iRaceLighter::sScene::sCar& car,
            const cLightQuery& query, float sizeScale, float strengthScale) const;
  // The glare in the rear-view mirror.
  void drawBM(cSpriteArray* sprites, const cUVTable* uv, const iRaceLighter::sScene::sCar& car) const;

  // The angle fade between two unit vectors: 0 up to 150 degrees, ((angle - 150) / 30)^1.5
  // above.
  static float calcAlpha(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b);
  // The size a query of the manager fills: the window's, scaled as the viewport is to its
  // reference size.
  static _sSerial::_sVector2d calcDisplaySize(const _sSceneManager* manager);
  // The ARGB colour of a colour id (white for ids not in the table).
  static uint32_t colorOf(uint32_t id);

private:
  cLightQuery cMain;
  cLightQuery cMirror;
  uint32_t ulColor = 0xFFFFFFFFu;
};
