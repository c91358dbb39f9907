// The mask module (_velmPrimitiveDrawMask, id 2060) and the mask service that the masked draw
// modules use.
//
// The mask module builds a quad as a primitive draw module does but never draws it: it
// publishes it (geometry, texture coordinates, texture and wrap modes) as the current mask in
// _velmPrimitiveDrawMask::_sMaskInfo. A quad-drawing module whose mask flag is set and that
// draws after it in the same update draws only inside the mask quad, with the mask texture's
// alpha applied: its packet's callback draws the mask's four corners with the drawn texture
// laid over the plane as the drawing quad lays it (calc_uv_primitive_draw_mask), through the
// renderer's "alpha_mask_C_T2" shader with the drawn texture on unit 0 and the mask on unit 1.
// The 2D layer clears the mask's enabled flag at the start of each screen object's update.
//
// Packet callbacks get a 32-bit number, not a pointer: the records a module hands over go into
// this frame's callback table (PrimitiveDrawCallbackTable), which keeps them, with a copy of the
// render attribute as queued, until the engine has executed the frame's packets at the start
// of the next frame; the callback finds its record by number. So a record outlives its module
// (a leaf may end in the frame it drew). The table holds as many records as the engine has
// packets; a draw that finds it full is skipped. It restarts on its first use in a new engine
// frame, when the previous frame's packets have run.
//
// Everything runs on the main thread.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_attribute.h"
#include "game/vostmodules/VostModule.h"

class _sPrimitive;
class cMomPrimitive;
namespace _sSerial {
class _sTexture;
}

// The current mask.
struct PrimitiveDrawMaskInfo {
  bool bEnable = false;
  _sSerial::_sTexture* pTexture = nullptr;
  // The mask quad after its transform, white; (u0, v0) and (u1, v1) both the mask's
  // coordinates.
  _sPolyVertexPCT2 aVertex[4] = {};
  uint8_t ucWrapU = 0;
  uint8_t ucWrapV = 0;
};

// What the normal packet callback draws: the quad with its own wrap modes.
struct PrimitiveDrawCallbackDataTex1 {
  uint32_t ulPrimitiveType = 0;
  _sPolyVertexPCT aVertex[4] = {};
  _sSerial::_sTexture* pTexture = nullptr;
  _sAttribute* pAttribute = nullptr;
  uint8_t ucWrapU = 0;
  uint8_t ucWrapV = 0;
};

// What the mask callback draws: the mask quad's corners with the drawing quad's colours,
// (u0, v0) the drawn texture's coordinates there and (u1, v1) the mask's.
struct PrimitiveDrawCallbackDataTex2 {
  uint32_t ulPrimitiveType = 0;
  _sPolyVertexPCT2 aVertex[4] = {};
  _sSerial::_sTexture* pTexture = nullptr;
  _sSerial::_sTexture* pMaskTexture = nullptr;
  _sAttribute* pAttribute = nullptr;
  uint8_t ucWrapU = 0;
  uint8_t ucWrapV = 0;
  uint8_t ucMaskWrapU = 0;
  uint8_t ucMaskWrapV = 0;
};

// Completes a mask record for the quad just written at vertex 0 of the batch with transform
// m: the caller has filled the type, the textures, the attribute and the wrap bytes.
void calc_uv_primitive_draw_mask(const cMomPrimitive& batch, const _sSerial::_sMatrix34& m,
                                 const PrimitiveDrawMaskInfo& mask, PrimitiveDrawCallbackDataTex2* record);
// The packet callbacks, given a record (PrimitiveDrawCallbackDataTex1, PrimitiveDrawCallbackDataTex2):
// material colour from the attribute's filter colour, the attribute applied, the textures'
// sampling settings set for the draw and put back afterwards. The masked one draws nothing
// without the "alpha_mask_C_T2" shader or either texture.
void primitive_draw_momentum_callback_normal(void* record);
void primitive_draw_momentum_callback_mask(void* record);

// The renderer's mask shader is there (the masked draw falls back to the normal one without it).
bool vostMaskShaderAvailable();

class PrimitiveDrawCallbackTable {
public:
  // As many records as the engine's packet pool has packets.
  static constexpr uint32_t kCapacity = 4096;

  // Files a copy of the record with a copy of the primitive's attribute (the record's
  // attribute pointer then names the copy) and sets the primitive's callback to draw it: false,
  // changing nothing, when the table is full.
  static bool fileNormal(_sPrimitive* primitive, const PrimitiveDrawCallbackDataTex1& record);
  static bool fileMask(_sPrimitive* primitive, const PrimitiveDrawCallbackDataTex2& record);
  // The records the table holds (filed in the frame of its last use).
  static uint32_t getUsed();
  // The record under a number, or null (past the records, or of the other kind).
  static const PrimitiveDrawCallbackDataTex1* getNormal(uint32_t index);
  static const PrimitiveDrawCallbackDataTex2* getMask(uint32_t index);
  // Empties the table at once.
  static void reset();

  // The engine's side: the record of the number drawn by its callback (nothing for a number
  // the table does not hold).
  static void runNormal(uint32_t index);
  static void runMask(uint32_t index);
};

class _velmPrimitiveDrawMask : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2060;
  static constexpr uint32_t kLayoutBytes = 24;

  _velmPrimitiveDrawMask(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // The batch destroyed, the module's global-space entries removed, its branch's shader entry
  // erased.
  ~_velmPrimitiveDrawMask() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void _swapCallback(unsigned long swapped) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  // Builds the mask quad and publishes it (nothing without a texture).
  void DrawCallingNow(QetMatrix* m, float step) override;

  void setEnableAlphaBlend(bool on);
  // The replacement texture (not owned; null: the leaf's again).
  void setUserTexture(_sSerial::_sTexture* texture) { pUserTexture = texture; }

  cMomPrimitive* pBatch = nullptr;
  float fWidth = 0.0f;
  float fHeight = 0.0f;
  int32_t slPivotType = 4;
  _sSerial::_sTexture* pUserTexture = nullptr;

  // The current mask, shared by every masked module.
  static PrimitiveDrawMaskInfo _sMaskInfo;
};
