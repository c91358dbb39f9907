// What the UV modules (300 to 303) share: moving the texture coordinates of what a leaf
// shows. A textured quad leaf (kind 8) has its UV rectangle, which the leaf resets every
// frame; a leaf with a 3D object has the UV offset of each texture layer, read and written
// back plus the shift (layer 0 is reset by the leaf every frame, layer 1 is not and so
// accumulates). Any other leaf is left alone.
#pragma once

#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_std_def.h"

// Moves the whole rectangle of a quad leaf by (u, v), or the object's layer offset by (u, v).
inline void VelmUvShift(_velkMomBase& m, int32_t layer, float u, float v) {
  _velkLeafStatus* s = m._pLeafStatus;
  if (s == nullptr) return;
  if (s->resourceKind == kVelkLeafQuad) {
    s->uvLeft += u;
    s->uvRight += u;
    s->uvTop += v;
    s->uvBottom += v;
  } else if (s->pObject != nullptr) {
    float ou = 0.0f;
    float ov = 0.0f;
    s->pObject->GetUvOffset(layer, &ou, &ov);
    s->pObject->SetUvOffset(layer, ou + u, ov + v);
  }
}
