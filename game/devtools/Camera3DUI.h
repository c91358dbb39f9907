// cCamera3DUI: a camera shown as a gizmo (kind 5): a white wire frustum from the eye along the
// line of sight with an up marker on its far rectangle, and four grabbable spheres: the eye
// (position), the point of interest (target), a point above the eye (up) and a middle sphere
// halfway between the near and far planes that moves the whole rig. The sphere a press picks
// becomes the active handle: the rig's translate handle jumps onto it and takes over the drag
// under the same press, and the sphere follows the translate handle from then on, so every
// handle moves freely in the plane facing the camera or along one of the three arrows. A press
// that picks no sphere and no part of the translate handle hides it again.
//
// The owner places the rig with setPosition, setTarget and setUp (world points), writes the
// near and far distances, aspect ratio and field of view directly, and reads the handles' world
// positions back. While a sphere is active, placing that sphere lasts only until the next walk
// step, which puts it back on the translate handle.
#pragma once

#include "game/devtools/3DUINode.h"

class cSphere3DUI;
class cTrans3DUI;

class cCamera3DUI : public i3DUINode {
public:
  cCamera3DUI();
  ~cCamera3DUI() override;

  using i3DUINode::draw;
  void draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) override;

  // The handle placed at the world point as setWorldPosition places it; the middle handle
  // follows at the next walk step.
  void setPosition(const _sSerial::_sVector3d& position);
  void setTarget(const _sSerial::_sVector3d& position);
  void setUp(const _sSerial::_sVector3d& position);
  // The orthonormal camera basis of the handles' world positions: front towards the target
  // ((0, 0, -1) when it sits on the eye), side = front x up handle (normalised; (1, 0, 0) when
  // the up handle lies on the line of sight), up = side x front.
  void calcBase(_sSerial::_sVector3d& front, _sSerial::_sVector3d& side, _sSerial::_sVector3d& up) const;
  // The middle handle put on the line of sight (along +z when the target sits on the eye),
  // (near + far) / 2 from the eye.
  void updateSubTrans();

  cSphere3DUI* getPositionHandle() const { return pPosition; }
  cSphere3DUI* getTargetHandle() const { return pTarget; }
  cSphere3DUI* getUpHandle() const { return pUp; }
  cSphere3DUI* getMiddleHandle() const { return pMiddle; }
  cTrans3DUI* getTransHandle() const { return pTrans; }
  // The sphere the translate handle is on, or null (the translate handle hidden).
  cSphere3DUI* getActiveHandle() const { return pActive; }

  // Owners write these directly.
  float fNear = 0.2f;
  float fFar = 1.0f;
  float fAspect = 1.7708334f;  // 1360 / 768
  float fFov = 0.7853982f;     // vertical, radians

  static constexpr float kHandleRadius = 0.05f;

private:
  // The frustum and the up marker from the handles' world positions.
  void drawFrustum() const;

  cSphere3DUI* pPosition = nullptr;  // children
  cSphere3DUI* pTarget = nullptr;
  cSphere3DUI* pUp = nullptr;
  cSphere3DUI* pMiddle = nullptr;
  cTrans3DUI* pTrans = nullptr;
  cSphere3DUI* pActive = nullptr;
};
