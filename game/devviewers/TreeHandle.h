// cTreeHandle: the particle test's 3D handle for placing a course's tree model (gizmo kind 6):
// three spheres on a stalk, the base (where the tree stands), the middle (which way its side
// faces) and the top (which way the trunk points). A press on a sphere selects it and shows a
// translate handle on it that drags it; the walk step keeps the stalk as long as the tree's
// height and the middle sphere half a stalk from the stalk's midpoint at right angles to it.
// calcTreeMatrix turns the three spheres into the model's placement.
//
// The four handles are children in the order translate handle, base, middle, top, positioned in
// the tree handle's frame. Main thread only, inside the owner's handle walk.
#pragma once

#include "game/devtools/3DUINode.h"

class cSphere3DUI;
class cTrans3DUI;

class cTreeHandle : public i3DUINode {
public:
  static constexpr float kSphereRadius = 0.1f;
  static constexpr float kTransRadius = 0.125f;
  static constexpr float kMinHeight = 0.01f;

  cTreeHandle();
  ~cTreeHandle() override;

  using i3DUINode::draw;
  void draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) override;
  // Columns X (towards the middle sphere), Y (along the stalk), Z = X x Y; translation the base,
  // all in the world through this handle's world matrix.
  void calcTreeMatrix(_sSerial::_sMatrix34& m) const;
  // Writes nothing.
  void calcRotateAngle(float& x, float& y, float& z) const;

  cSphere3DUI* getBase() const { return pBase; }
  cSphere3DUI* getMiddle() const { return pMiddle; }
  cSphere3DUI* getTop() const { return pTop; }
  cTrans3DUI* getTrans() const { return pTrans; }
  i3DUINode* getSelected() const { return pSelected; }

  // The stalk length; the owner writes it directly.
  float fHeight = 1.0f;

private:
  cSphere3DUI* pBase;
  cSphere3DUI* pMiddle;
  cSphere3DUI* pTop;
  cTrans3DUI* pTrans;
  i3DUINode* pSelected = nullptr;
};
