// The camera rig gizmo without graphics: its handles and basis as made, the degenerate bases,
// the middle handle kept on the line of sight, and drags through its translate handle driven by
// synthetic pointer and button input: the middle handle carrying the rig, the target alone, an
// arrow moving the active sphere, an empty press, a hidden rig, and a placement overruled by
// the active handle.
#include <gtest/gtest.h>

#include "game/devtools/Camera3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/tests/devtools/GizmoFixture.h"

namespace {

using gizmo_test::GizmoFrames;
using gizmo_test::vec;
using gizmo_test::vecNear;
using _sSerial::_sVector3d;

class CameraRig : public GizmoFrames {
protected:
  void press(const _sVector3d& at) {
    pointAt(at);
    button(true);
    frame(rig_);
  }
  void dragTo(const _sVector3d& at) {
    pointAt(at);
    frame(rig_);
  }
  void release() {
    button(false);
    frame(rig_);
  }
  // The eye at the origin, the target 3 along x, the up handle above the eye.
  void spread() {
    rig_.update(_sSerial::_sMatrix34::unit);
    rig_.setPosition(vec(0.0f, 0.0f, 0.0f));
    rig_.setTarget(vec(3.0f, 0.0f, 0.0f));
    rig_.setUp(vec(0.0f, 1.5f, 0.0f));
    frame(rig_);
  }

  cCamera3DUI rig_;
};

TEST_F(CameraRig, MadeWithItsTranslateHandleHiddenAndFourSpheresOnTheZAxis) {
  EXPECT_EQ(rig_.getType(), i3DUINode::kTYPE_ID_CAMERA);
  ASSERT_EQ(rig_.getChildNumber(), 5u);
  EXPECT_EQ(rig_.getChild(0), rig_.getTransHandle());
  EXPECT_EQ(rig_.getChild(1), rig_.getPositionHandle());
  EXPECT_EQ(rig_.getChild(2), rig_.getTargetHandle());
  EXPECT_EQ(rig_.getChild(3), rig_.getUpHandle());
  EXPECT_EQ(rig_.getChild(4), rig_.getMiddleHandle());
  EXPECT_FALSE(rig_.getTransHandle()->isEnableVisible());
  EXPECT_FALSE(rig_.getTransHandle()->isEnablePick());
  EXPECT_FLOAT_EQ(rig_.getTransHandle()->getRadius(), 0.075f);
  EXPECT_EQ(rig_.getActiveHandle(), nullptr);
  EXPECT_FLOAT_EQ(rig_.fNear, 0.2f);
  EXPECT_FLOAT_EQ(rig_.fFar, 1.0f);
  EXPECT_FLOAT_EQ(rig_.fAspect, 1.7708334f);
  EXPECT_FLOAT_EQ(rig_.fFov, 0.7853982f);
  const struct {
    const cSphere3DUI* handle;
    _sVector3d at;
  } spheres[] = {{rig_.getPositionHandle(), vec(0, 0, 0)},
                 {rig_.getTargetHandle(), vec(0, 0, 1)},
                 {rig_.getUpHandle(), vec(0, 1, 0)},
                 {rig_.getMiddleHandle(), vec(0, 0, 0.6f)}};
  for (const auto& s : spheres) {
    EXPECT_FLOAT_EQ(s.handle->getRadius(), 0.05f);
    EXPECT_TRUE(s.handle->isEnableMove());
    EXPECT_EQ(s.handle->getParent(), &rig_);
    EXPECT_TRUE(vecNear(localOf(s.handle), s.at.x, s.at.y, s.at.z, 0.0f));
  }
  rig_.update(_sSerial::_sMatrix34::unit);
  _sVector3d f, s, u;
  rig_.calcBase(f, s, u);
  EXPECT_TRUE(vecNear(f, 0, 0, 1, 0.0f));
  EXPECT_TRUE(vecNear(s, -1, 0, 0, 0.0f));
  EXPECT_TRUE(vecNear(u, 0, 1, 0, 0.0f));
  frame(rig_);
  EXPECT_TRUE(vecNear(worldOf(rig_.getMiddleHandle()), 0.0f, 0.0f, 0.6f, 1e-6f));
}

TEST_F(CameraRig, DegenerateBasesFallBackAndTheMiddleGoesAlongZ) {
  rig_.update(_sSerial::_sMatrix34::unit);
  // The target on the eye.
  rig_.setTarget(vec(0.0f, 0.0f, 0.0f));
  _sVector3d f, s, u;
  rig_.calcBase(f, s, u);
  EXPECT_TRUE(vecNear(f, 0, 0, -1, 0.0f));
  rig_.updateSubTrans();
  EXPECT_TRUE(vecNear(worldOf(rig_.getMiddleHandle()), 0, 0, 0.6f, 1e-6f)) << "+z, not the basis' -z";
  // Nearly on the eye: the middle's own threshold (0.001 on the squared distance).
  rig_.setTarget(vec(0.03f, 0.0f, 0.0f));
  rig_.updateSubTrans();
  EXPECT_TRUE(vecNear(worldOf(rig_.getMiddleHandle()), 0, 0, 0.6f, 1e-6f));
  rig_.calcBase(f, s, u);
  EXPECT_TRUE(vecNear(f, 1, 0, 0, 1e-6f)) << "the basis has none";
  // The up handle on the line of sight.
  rig_.setTarget(vec(0.0f, 0.0f, 2.0f));
  rig_.setUp(vec(0.0f, 0.0f, 5.0f));
  rig_.calcBase(f, s, u);
  EXPECT_TRUE(vecNear(s, 1, 0, 0, 0.0f));
  EXPECT_TRUE(vecNear(u, 0, -1, 0, 1e-6f)) << "side x front";
  rig_.updateSubTrans();
  EXPECT_TRUE(vecNear(worldOf(rig_.getMiddleHandle()), 0, 0, 0.6f, 1e-6f));
}

TEST_F(CameraRig, DraggingTheMiddleHandleCarriesTheRig) {
  spread();
  EXPECT_TRUE(vecNear(worldOf(rig_.getMiddleHandle()), 0.6f, 0.0f, 0.0f, 1e-5f));
  press(vec(0.6f, 0.0f, 0.0f));
  EXPECT_EQ(rig_.getActiveHandle(), rig_.getMiddleHandle());
  EXPECT_TRUE(rig_.getTransHandle()->isEnableVisible());
  EXPECT_TRUE(rig_.getTransHandle()->isPicked()) << "grabbed under the same press";
  EXPECT_TRUE(vecNear(localOf(rig_.getTransHandle()), 0.6f, 0.0f, 0.0f, 1e-5f));
  dragTo(vec(1.6f, -2.0f, 0.0f));
  dragTo(vec(1.6f, -2.0f, 0.0f));
  release();
  const float tolerance = 0.03f;
  EXPECT_TRUE(vecNear(worldOf(rig_.getPositionHandle()), 1.0f, -2.0f, 0.0f, tolerance));
  EXPECT_TRUE(vecNear(worldOf(rig_.getTargetHandle()), 4.0f, -2.0f, 0.0f, tolerance));
  EXPECT_TRUE(vecNear(worldOf(rig_.getUpHandle()), 1.0f, -0.5f, 0.0f, tolerance));
  EXPECT_TRUE(vecNear(worldOf(rig_.getMiddleHandle()), 1.6f, -2.0f, 0.0f, tolerance));
  EXPECT_TRUE(rig_.getTransHandle()->isPicked()) << "it stays on the sphere, picked";
  EXPECT_FALSE(rig_.getMiddleHandle()->isPicked());
  EXPECT_FALSE(rig_.isPicked()) << "the rig itself never is";
}

TEST_F(CameraRig, DraggingTheTargetMovesItAndTheMiddleOnly) {
  spread();
  press(vec(3.0f, 0.0f, 0.0f));
  ASSERT_EQ(rig_.getActiveHandle(), rig_.getTargetHandle());
  dragTo(vec(3.0f, 4.0f, 0.0f));
  dragTo(vec(3.0f, 4.0f, 0.0f));
  release();
  EXPECT_TRUE(vecNear(worldOf(rig_.getTargetHandle()), 3.0f, 4.0f, 0.0f, 0.03f));
  EXPECT_TRUE(vecNear(worldOf(rig_.getPositionHandle()), 0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(vecNear(worldOf(rig_.getUpHandle()), 0.0f, 1.5f, 0.0f, 0.0f));
  EXPECT_TRUE(vecNear(worldOf(rig_.getMiddleHandle()), 0.36f, 0.48f, 0.0f, 0.01f)) << "0.6 towards the target";

  // A press on an arrow of the shown translate handle keeps the target active and moves it
  // along that arrow only.
  press(vec(3.0f, 4.6f, 0.0f));
  EXPECT_TRUE(rig_.getTransHandle()->getChild(1)->isPicked()) << "the Y arrow";
  EXPECT_EQ(rig_.getActiveHandle(), rig_.getTargetHandle());
  dragTo(vec(3.7f, 5.6f, 0.0f));
  dragTo(vec(3.7f, 5.6f, 0.0f));
  release();
  EXPECT_EQ(rig_.getActiveHandle(), rig_.getTargetHandle());
  EXPECT_TRUE(vecNear(worldOf(rig_.getTargetHandle()), 3.0f, 5.0f, 0.0f, 0.03f));

  // A press on empty space lets it go and hides the translate handle.
  press(vec(-3.0f, -3.0f, 0.0f));
  release();
  EXPECT_EQ(rig_.getActiveHandle(), nullptr);
  EXPECT_FALSE(rig_.getTransHandle()->isEnableVisible());
  EXPECT_FALSE(rig_.getTransHandle()->isEnablePick());
}

TEST_F(CameraRig, APlacedActiveHandleGoesBackOnTheTranslateHandleAtTheNextStep) {
  spread();
  press(vec(0.0f, 1.5f, 0.0f));
  release();
  ASSERT_EQ(rig_.getActiveHandle(), rig_.getUpHandle());
  rig_.setUp(vec(0.0f, 3.0f, 0.0f));
  EXPECT_TRUE(vecNear(worldOf(rig_.getUpHandle()), 0.0f, 3.0f, 0.0f, 1e-6f)) << "placed at once";
  frame(rig_);
  EXPECT_TRUE(vecNear(localOf(rig_.getUpHandle()), 0.0f, 1.5f, 0.0f, 0.03f)) << "back on the translate handle";
  // A sphere that is not active keeps its placement.
  rig_.setPosition(vec(-1.0f, 0.0f, 0.0f));
  frame(rig_);
  EXPECT_TRUE(vecNear(worldOf(rig_.getPositionHandle()), -1.0f, 0.0f, 0.0f, 1e-6f));
}

TEST_F(CameraRig, AHiddenRigTakesNoPress) {
  spread();
  rig_.setEnableVisible(false);
  press(vec(3.0f, 0.0f, 0.0f));
  release();
  EXPECT_EQ(rig_.getActiveHandle(), nullptr);
  EXPECT_FALSE(rig_.getTargetHandle()->isPicked());
  EXPECT_FALSE(rig_.hasPicked());
  // Shown again, the same press takes the target.
  rig_.setEnableVisible(true);
  press(vec(3.0f, 0.0f, 0.0f));
  release();
  EXPECT_EQ(rig_.getActiveHandle(), rig_.getTargetHandle());
}

TEST_F(CameraRig, AltKeepsTheActiveHandle) {
  spread();
  press(vec(3.0f, 0.0f, 0.0f));
  release();
  ASSERT_EQ(rig_.getActiveHandle(), rig_.getTargetHandle());
  alt(true);
  press(vec(0.0f, 1.5f, 0.0f));
  release();
  alt(false);
  EXPECT_EQ(rig_.getActiveHandle(), rig_.getTargetHandle());
  EXPECT_TRUE(rig_.getTransHandle()->isEnableVisible());
}

}  // namespace
