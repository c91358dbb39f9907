// cCubeDevelopment: a cube-map texture drawn flattened into a 3 x 2 grid of its six faces, so
// that the developer GUI's texture controls can show cube maps. Each face is a quad whose
// corners carry the cube directions of that face's corners as three-component texture
// coordinates; the six quads go out as one triangle strip (joined by degenerate triangles)
// through a clone of the "cubeDev" shader preset, which samples the cube along them.
//
//   +X  +Y  +Z      faces 0, 1, 2 on the upper row
//   -X  -Y  -Z      faces 3, 4, 5 on the lower row
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_vertex.h"

class cStrip;
namespace _sSerial {
class _sState;
class _sTexture;
}

class cCubeDevelopment {
public:
  static constexpr uint32_t kFaceNumber = 6;
  // Four corners per face and two repeated vertices between neighbours.
  static constexpr uint32_t kVertexNumber = 6 * 4 + 5 * 2;
  // The strip's immediate vertex format: a position and a normal, the normal slot carrying
  // the cube direction.
  static constexpr unsigned long kStripFormat = 3;
  // The grid place of a face (column, row) and its top-left, bottom-left, top-right and
  // bottom-right corners (indices into the corner table).
  struct sFace {
    uint32_t column, row;
    uint32_t corner[4];
  };
  static const _sSerial::_sVector3d s_avCorner[8];
  static const sFace s_aFace[kFaceNumber];

  cCubeDevelopment() = default;
  ~cCubeDevelopment();
  cCubeDevelopment(const cCubeDevelopment&) = delete;
  cCubeDevelopment& operator=(const cCubeDevelopment&) = delete;

  // Releases what it held, then clones the preset and makes the strip (neither without the
  // renderer's presets: the clone then stays null and the strip draws nothing).
  void initialize();
  void destroy();
  // The unfolded cube at position (top-left, screen pixels) in size; the alpha view draws it
  // the same way.
  void draw(const _sSerial::_sVector3d& position, const _sSerial::_sVector2d& size, _sSerial::_sTexture* texture,
            bool alphaView);

  // The strip's 34 vertices for a grid at position in size: cells of size / (3, 2).
  static void writeVertices(_sSerial::_sVertexPN* out, const _sSerial::_sVector3d& position,
                            const _sSerial::_sVector2d& size);

  _sSerial::_sState* getState() const { return pState; }
  cStrip* getStrip() const { return pStrip; }

private:
  _sSerial::_sState* pState = nullptr;  // a clone of the "cubeDev" preset, given back on destroy
  cStrip* pStrip = nullptr;
};
