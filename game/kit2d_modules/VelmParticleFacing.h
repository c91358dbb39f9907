// The facing and placing steps of the custom particle module (2001) and the particle system
// module (2041), on the render layer's current camera (the engine camera of the current
// drawing environment's camera): the turn toward the camera keeping the rows' lengths, the
// move toward the camera, the turn about a fixed axis, the screen position of a point, the
// rotation between two directions and the rotation about an axis; and their primitive batches
// reserved for one frame and handed over.
//
// Every camera step does nothing without a camera: the matrix stays as it is.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "kit2d/math/qet_matrix.h"

class _sCamera;
class cMomModelArray;
class cMomPrimitive;
class _sPrimitive;
class XolTexture;

// The engine camera of the current drawing environment; null without one.
const _sCamera* velmParticleCamera();

// _TurnCameraRotateOnly: the rotation columns x = unit(up x z), up = unit(row 1 of the view
// matrix), z = unit(eye - translation), each row then scaled by the length it had; the
// translation kept.
void velmParticleTurnToCamera(QetMatrix* m);
inline void velmParticleTurnToCamera(QetMatrix* m, const sVelmCameraView& view) {
  if (view.present) velmTurnToCamera(m, view, true);
}
// _TransCameraOffset: the translation moved by unit(eye - translation) x distance (0: none).
void velmParticleMoveToCamera(QetMatrix* m, float distance);
inline void velmParticleMoveToCamera(QetMatrix* m, float distance, const sVelmCameraView& view) {
  if (distance == 0.0f || !view.present) return;
  velmMoveAlong(m, velmToCamera(m, view.camera), distance);
}
// _TurnFixAxis: the turn about the matrix's own X (0), Y (1) or Z (2) axis toward the eye.
void velmParticleTurnFixAxis(QetMatrix* m, int32_t axis);
// ViewTransform: the point's screen position (x 100 wide, 100 / aspect high) through the
// camera's view and projection; a view depth within 2^-23 of 0 counts as 1. (0, 0) without a
// camera.
_sSerial::_sVector3d velmParticleViewTransform(const _sSerial::_sVector3d& p);
// _calcVectorSnapMatrix: the rotation that turns the direction of b onto the direction of a
// (about unit(b x a), (0, 1, 0) when b x a is too short), no translation.
QetMatrix velmVectorSnapMatrix(const KfVector& a, const KfVector& b);
// The rotation part of the unit quaternion (axis x sin h, cos h), normalised; no translation.
QetMatrix velmQuaternionMatrix(float x, float y, float z, float w);
// The first two columns turned by the snap angle: (c m0 + s m1, -s m0 + c m1) per row.
void velmTurnColumns(QetMatrix* m, float angle);

// A batch's engine primitive reserved for `quads` quads: with a texture, kind 3 and format
// 41 with texture `textureIndex` of its scene database; without, kind 1 and format 9. The flag
// byte 1 and the blend word. With `clear` every vertex at the origin with colour 0xFFFF0000.
// False (nothing reserved) without a primitive, with a texture that has no such texture
// number, for no quads or when the engine refuses the reservation.
bool velmBeginParticleBatch(_sPrimitive* p, const XolTexture* texture, bool textured, int32_t textureIndex,
                            int32_t quads, uint32_t blend, bool clear);
// Vertices first .. first + count - 1 of a reserved batch (as far as it has them) at the origin
// with colour 0xFFFF0000, in the batch's form: textured (format 41) or not (format 9).
void velmClearParticleVertices(_sPrimitive* p, bool textured, uint32_t first, uint32_t count);
// The primitive handed to the environment's scene manager in sort group offset + the
// environment's group (16 bits), and terminated.
void velmEndParticleBatch(_sPrimitive* p, int32_t sortGroupOffset);
// Six vertices at `vertex` of an untextured batch (format 9), positions as
// velmWriteParticleQuad writes them.
void velmWriteParticleQuadPC(_sPrimitive* primitive, int32_t vertex, float width, float height,
                             const _sSerial::_sVector3d& centre, uint32_t colour, const _sSerial::_sMatrix34& m);
// A model particle: model array `index` (of arrayCount) at its current model `current`,
// blended by the blend code's kit code, in the sort group, placed by m moved by the pivot
// offset, coloured, and queued on the environment's scene manager: shape `frame` alone with
// oneFrame, else every shape whose opacity is above 0. False, drawing nothing, for an index
// past the arrays, a current model past the array's models or no scene manager.
bool velmDrawParticleModel(cMomModelArray* arrays, uint32_t arrayCount, int32_t index, uint32_t current,
                           int32_t blendCode, uint16_t sortGroup, const QetMatrix& m, const KfVector& offset,
                           uint32_t colour, bool oneFrame, int32_t frame);
