// Billboard batches. A cQuards draws every quad of one render state in one draw: a vertex
// buffer rewritten each time the batch is used, a fixed index list (one triangle strip whose
// quads are joined by degenerate triangles) and one model. A cQuardsPack holds one batch per
// render state and, per tree shape that can show as a billboard, which state, colour and
// texture rectangle its quad takes. The trees own four packs and use them in turn, so that a
// batch's buffer is rewritten only every fourth draw.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_vertex.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/PathWall.h"

class _sSceneManager;
namespace _sSerial {
class _sShapeHeader;
class _sState;
}  // namespace _sSerial

class cQuards {
public:
  static constexpr uint32_t kMAX_QUADS = 256;
  static constexpr uint32_t kSTRIDE = 24;
  static constexpr float kBOUND_START = 8.507059e37f;

  const _sSerial::_sState* pState = nullptr;
  cStandardModel model;
  cUserResource resource;
  std::vector<_sSerial::_sVertexPCT> vVertex;
  _sSerial::_sVector3d vMin = {0, 0, 0};
  _sSerial::_sVector3d vMax = {0, 0, 0};
  uint32_t ulCapacity = 0;
  float fHalfAxisX = 0.5f;
  float fHalfAxisZ = 0.0f;

  // Room for quadCount quads, at most 256.
  cQuards(const _sSerial::_sState* state, unsigned long quadCount, unsigned short sortGroup);
  cQuards(const cQuards&) = delete;
  cQuards& operator=(const cQuards&) = delete;
  ~cQuards() = default;

  // The index list of n quads: a, a, a+1, a+2, a+3, a+3 for a = 4i.
  static std::vector<uint16_t> indicesOf(uint32_t quads);
  // Empties the quads (storage kept), sets the half axis from row 0 of the view matrix (the
  // camera's side direction, halved; (0.5, 0) without a horizontal part) and resets the bounds.
  void reset(const _sSerial::_sMatrix34& view);
  // One quad (vertices bottom-left, top-left, bottom-right, top-right) whose billboard box
  // spans lo to hi; false, and nothing changed, when the batch is full.
  bool append(const _sSerial::_sVertexPCT (&quad)[4], const _sSerial::_sVector3d& lo, const _sSerial::_sVector3d& hi);
  // Uploads the written vertices, sets the strip's counts and the header's bounds, and queues
  // the model. A batch without state or without quads is not submitted (false).
  bool submit(_sSceneManager* manager);
};

struct ShapeAttr {
  const _sSerial::_sState* pState = nullptr;
  uint32_t ulColor = 0x80808080u;
  float fLeftU = 0.0f;
  float fTopV = 0.0f;
  float fRightU = 1.0f;
  float fBottomV = 1.0f;
  uint32_t ulCount = 0;
};

class cQuardsPack {
public:
  std::map<const _sSerial::_sShapeHeader*, ShapeAttr> mapShapeAttr;
  std::map<const _sSerial::_sState*, cQuards*> mapQuards;

  cQuardsPack() = default;
  cQuardsPack(const cQuardsPack&) = delete;
  cQuardsPack& operator=(const cQuardsPack&) = delete;
  virtual ~cQuardsPack();
};
