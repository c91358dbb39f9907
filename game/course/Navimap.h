// cNavimap: the race's mini-map, drawn into the renderer's navi-map scene manager: a top view
// of the course's map model around the player's car, turned so that the car's heading points
// up, over a translucent dark square, with an icon for the player's car and one for the
// opponent (the upper half of the icon texture for the player, the lower half for the
// opponent). The course model owns it, initialises it with the course's map file, sets the
// viewed length from the course record and draws it every frame. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_screen_coord.h"

class _sPrimitive;
class _sStandardModel;
class cCarState;
class cResourceStorage;
namespace _sSerial {
class _sSceneDatabase;
}

class cNavimap {
public:
  // Vertex format flags of the two strips: position and colour, position and one uv pair.
  static constexpr uint32_t kFormatPC = 0x9;
  static constexpr uint32_t kFormatPT = 0x21;
  static constexpr float kDefaultLength = 266.0f;
  static constexpr float kIconHalfSize = 7.5f;
  static constexpr float kIconDepth = 0.001f;
  static constexpr uint32_t kBackColour = 0x19000000u;  // black, alpha 25
  static constexpr const char* kIconFile = "/NaviIcon.zfo";

  struct _sVertexPT {
    float x, y, z;
    float u, v;
  };
  struct _sVertexPC {
    float x, y, z;
    uint32_t color;
  };
  // A racer as the map shows it.
  struct sRacer {
    const cCarState* pCarState;
    float fRaceRate;
  };

  cNavimap() = default;
  ~cNavimap() { destroy(); }
  cNavimap(const cNavimap&) = delete;
  cNavimap& operator=(const cNavimap&) = delete;

  // The map model from the file (shape header 0), the icons from the car data's "NaviIcon.zfo",
  // and the navi-map camera's orthographic projection of +-133 with the main camera's near and
  // far distances. A map file that gives no database leaves the map without a model.
  void initialize(const char* mapFile);
  void setLength(float length) { fLength = length; }
  float getLength() const { return fLength; }
  void update() {}
  // With a game session whose race has a current racer, the camera above that racer and the
  // background and icons; the map model alone otherwise. Nothing unless the navi-map manager
  // is collecting packets.
  void draw();
  // The same with the racers given: racers[me] is the current racer; n 0 adds the map only.
  void draw(const sRacer* racers, int32_t n, int32_t me, uint32_t courseId);
  void drawBack(const cCarState& car);
  void drawIcon(const sRacer* racers, int32_t n, int32_t me, uint32_t courseId);
  // clip = m (position, 1); x = (w + clip.x / clip.w w) / 2, y = (h - clip.y / clip.w h) / 2,
  // z = clip.z / clip.w.
  void getScreenPosition(const _sSerial::_sMatrix44& matrix, const _sSerial::_sVector3d& position,
                         const _sScreenCoord& viewport, _sSerial::_sVector3d& out) const;
  // The four strip vertices of a square of half size h around the centre; the fourth's address.
  _sVertexPT* addRectangle(const _sSerial::_sVector3d& centre, float h, const _sSerial::_sVector2d& uv0,
                           const _sSerial::_sVector2d& uv1, _sVertexPT* vertices) const;
  // How many racers the icons show: at night a lone opponent behind the player with bit 0 of
  // its car-state flags clear is hidden.
  static int32_t shownRacers(const sRacer* racers, int32_t n, int32_t me, uint32_t courseId);
  // The icon strip of racers (the opponent first, joined to the player's by two repeated
  // vertices) at their screen positions; the vertex count written (n x 6 - 2, 0 for none).
  uint32_t makeIconStrip(const _sSerial::_sVector3d* screen, int32_t n, _sVertexPT* out) const;
  void destroy();

  _sStandardModel* getModel() const { return pModel; }
  _sSerial::_sSceneDatabase* getSceneDatabase() const { return pSceneDatabase; }
  _sPrimitive* getBackPrimitive() const { return pBackPrimitive; }
  _sPrimitive* getIconPrimitive() const { return pIconPrimitive; }
  cResourceStorage* getIconResources() const { return pIconResources; }

private:
  _sPrimitive* pBackPrimitive = nullptr;
  cResourceStorage* pIconResources = nullptr;
  _sPrimitive* pIconPrimitive = nullptr;
  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;
  _sStandardModel* pModel = nullptr;

public:
  float fLength = kDefaultLength;
};
