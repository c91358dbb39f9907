// The camera-facing turns of the game's modules, shared by the billboard modules and the
// particle modules' camera turns: the render layer's current camera (the engine camera of the
// current drawing environment's camera: its eye, its target and its up axis, row 1 of its
// view matrix), a turn of a matrix to face it, and a turn about one of the matrix's own axes
// toward it.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_matrix.h"

struct sVelmCamera {
  KfVector position{0.0f, 0.0f, 0.0f, 0.0f};
  KfVector target{0.0f, 0.0f, 0.0f, 0.0f};
  KfVector up{0.0f, 1.0f, 0.0f, 0.0f};
};

// The current camera; false (out untouched) when the drawing environment has none.
bool velmCurrentCamera(sVelmCamera* out);

// The current camera read once for a run of particles that all face it: the camera and its
// up axis already made unit (what every turn toward it would compute again).
struct sVelmCameraView {
  bool present = false;
  sVelmCamera camera;
  KfVector up{0.0f, 1.0f, 0.0f, 0.0f};
};
sVelmCameraView velmCurrentCameraView();

// unit(camera eye - the matrix's translation).
KfVector velmToCamera(const QetMatrix* m, const sVelmCamera& camera);
// Whether the matrix's origin lies behind the camera: (target - eye) . unit(eye - origin)
// above 1.5707964.
bool velmIsBehindCamera(const QetMatrix* m, const sVelmCamera& camera);
// The rotation columns become x = unit(up x z), up = unit(camera up) and z = unit(eye -
// origin); with keepScale each of the first three rows is then multiplied by the length its
// first three elements had before. The translation stays. Returns z.
KfVector velmTurnToCamera(QetMatrix* m, const sVelmCamera& camera, bool keepScale);
// The same turn toward a view's camera (view.present), with its unit up axis.
KfVector velmTurnToCamera(QetMatrix* m, const sVelmCameraView& view, bool keepScale);
// Turns the matrix about its own axis 0 (X), 1 (Y) or 2 (Z) so that it faces the camera as
// far as that axis allows (the eye taken into the matrix's frame as a direction; integer kit
// angles); any other axis turns nothing.
void velmTurnAboutAxis(QetMatrix* m, const sVelmCamera& camera, int32_t axis);
// The translation moved by distance along the direction.
void velmMoveAlong(QetMatrix* m, const KfVector& direction, float distance);
