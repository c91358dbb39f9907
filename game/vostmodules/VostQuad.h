// What the list, copy and layer draw modules share when they fill an engine primitive
// themselves: a database's texture by a number that comes from data, a transform moved in its
// own frame, and the last step of every quad: queued as it is, or through the published mask.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class _sPrimitive;
class cMomPrimitive;
struct PrimitiveDrawCallbackDataTex2;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

// Texture `index` of the database; null without one or for an index outside its textures.
_sSerial::_sTexture* vostDatabaseTexture(const _sSerial::_sSceneDatabase* db, int64_t index);

// m x translation(x, y, 0): m moved in its own frame.
_sSerial::_sMatrix34 vostMovedLocal(const _sSerial::_sMatrix34& m, float x, float y);

// The published mask applies to a quad whose mask word is set: one is enabled, with a texture,
// and the renderer has the shader that draws it.
bool vostMaskApplies(bool maskWord);

// Queues the batch's primitive (its vertices written, its attribute set) on the current
// environment's scene manager, then hands the vertices over. With `masked` the record is
// filled for the published mask (type, textures, attribute, the drawn texture clamped to its
// edges, the mask's wrap modes), its mask coordinates computed from the quad and m, and the
// quad drawn through the mask callback; a full callback table skips the quad. Unmasked quads
// go without a callback. False when nothing was queued.
bool vostQueueQuad(cMomPrimitive& batch, const _sSerial::_sMatrix34& m, bool masked,
                   PrimitiveDrawCallbackDataTex2* record);
