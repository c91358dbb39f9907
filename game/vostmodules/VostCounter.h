// What the three counter draw modules share: the digit table they read, the quad batches they
// own (one digit batch and one shadow batch per position), the row anchor, the magnitude of a
// 32-bit value and the quads they write and queue themselves.
//
// Digit table (the reference at a module's table field): a record list of positions, entry i
// the digit record of position i (0 the leftmost). Digit record, 44 bytes of little-endian
// words: 0 gap (f32, added to the pen before the position), 4 drop (f32, the quad lies this
// much lower), 8 width scale, 12 height scale (f32), 16..31 colour R, G, B, A (f32, times the
// leaf colour), 32 cell offset (s32: digit d shows cell offset + d), 36 fixed cell (s32: 0 or
// more, the position always shows it and takes no digit), 40 keep (s32: nonzero, nothing from
// here on counts as a leading zero). A record that lies outside the image reads as zeros.
//
// The cell tables hold 20 positions: a longer digit table shows its first 20. The table's
// count and the places of its records are taken at construction (the data is authored so);
// the records' fields are read afresh every frame.
//
// A quad is one engine primitive of four vertices (a triangle strip, format 0x29) with its
// corners (0, h), (0, 0), (w, h), (w, 0) in the position's frame, alpha blended in blend mode
// 0; it goes into the batch's primitive and is queued on the drawing environment's scene
// manager. A quad the engine's work buffer has no room for is skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_color.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_vertex.h"
#include "game/vostmodules/VostModule.h"

class cMomPrimitive;
namespace _sSerial {
class _sTexture;
}

inline constexpr uint32_t kVostCounterPositions = 20;
inline constexpr uint32_t kVostDigitRecordBytes = 44;
// The digit value of a position that shows no digit (a fixed cell or the sign).
inline constexpr int8_t kVostNoDigit = 127;

struct sVostDigitRecord {
  float fGap = 0.0f;
  float fDrop = 0.0f;
  float fScaleW = 0.0f;
  float fScaleH = 0.0f;
  float fRed = 0.0f;
  float fGreen = 0.0f;
  float fBlue = 0.0f;
  float fAlpha = 0.0f;
  int32_t slCellOffset = 0;
  int32_t slFixedCell = 0;
  int32_t slKeep = 0;
};
sVostDigitRecord vostReadDigitRecord(const cVostBlock& record);

// |value| as an unsigned word (2,147,483,648 for the smallest value).
inline uint32_t vostMagnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// The row's offset for anchor type a (h = a / 3 picks x 0, -W / 2, -W; v = a % 3 picks y 0,
// cellHeight / 2, cellHeight); (0, 0) for a type outside 0 to 8.
void vostCounterAnchor(int32_t type, float rowWidth, float cellHeight, float* x, float* y);

// One vertex of a counter's quad: the first three rows of m applied to (x, y, z, 1), the colour
// word and (u, v).
void vostCounterVertex(float x, float y, float z, float u, float v, const _sSerial::_sColor8& colour,
                       const QetMatrix* m, _sSerial::_sVertexPCT& out);

// The 4 x 4 kit matrix moved in its own frame by (x, y, 0).
void vostTranslateLocal(QetMatrix* m, float x, float y);

class _velmCounterBase : public _velmVostModule {
public:
  // The vertex layout of a quad.
  static constexpr uint32_t kQuadType = 4;
  static constexpr uint32_t kQuadFormat = 0x29;

  ~_velmCounterBase() override;

  // Nothing: the counters do all their work in the draw.
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;

  // The positions: the digit table's count at construction, at most 20.
  uint32_t positions() const { return static_cast<uint32_t>(_digitRecords.size()); }
  // The digit record of position i as it reads now (zeros past the table).
  sVostDigitRecord digit(uint32_t i) const {
    return i < _digitRecords.size() ? vostReadDigitRecord(_digitRecords[i]) : sVostDigitRecord{};
  }

  // One batch per position made at construction (owned, destroyed by deferred deletion).
  std::vector<cMomPrimitive*> vecDigitPrimitive;
  std::vector<cMomPrimitive*> vecShadowPrimitive;

protected:
  // Files the module in the global space, makes a digit and a shadow batch per position of
  // the table at tableAt (at most 20) with the branch's shader preset and joins the draw pass.
  _velmCounterBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t layoutBytes,
                   uint32_t tableAt);

  // Opens the batch's primitive for one quad over the texture in the sort group (alpha
  // blended, blend mode 0, no packet callback): its four vertices, or null when the engine
  // refuses the room (the quad is skipped).
  static _sPolyVertexPCT* openQuad(cMomPrimitive* batch, _sSerial::_sTexture* texture, uint16_t sortGroup);
  // The quad's four corners of w x h under the rows of m, with its texture rectangle and
  // colour word; shadowX and shadowY move it by that much after m.
  static void writeQuad(_sPolyVertexPCT* out, const QetMatrix& m, float w, float h, float u0, float u1, float v0,
                        float v1, uint32_t colour, float shadowX = 0.0f, float shadowY = 0.0f);
  // Queues an opened batch on the environment's scene manager and forgets its vertices.
  static void queueQuad(cMomPrimitive* batch);

  uint32_t _tableAt;
  // Where the digit records lie (their fields are read at each use: the game writes them).
  std::vector<cVostBlock> _digitRecords;
  // The records as a frame reads them (kept here so that a frame fills only what it reads).
  sVostDigitRecord _aDigit[kVostCounterPositions];
};
