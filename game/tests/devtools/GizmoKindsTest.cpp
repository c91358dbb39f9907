// The gizmo kinds without graphics, driven by synthetic pointer and button input: the sphere's
// near limit, its per-frame drag flags and the inert radius 0; the capsule's grab along its
// segment; the axis arrow that slides only along itself; and the translate handle whose arrows
// take presses before its centre and carry it along their axes.
#include <gtest/gtest.h>

#include <memory>

#include "game/devtools/Axis3DUI.h"
#include "game/devtools/Capsule3DUI.h"
#include "game/devtools/Null3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/tests/devtools/GizmoFixture.h"

namespace {

using gizmo_test::GizmoFrames;
using gizmo_test::vec;
using gizmo_test::vecNear;
using _sSerial::_sVector3d;

// Fixture for whole trees under one root. Each helper sets the input first and then runs one
// frame, so a press, a drag step and a release are seen by the nodes in separate frames, in that
// order.
class GizmoKinds : public GizmoFrames {
protected:
  // Hands the node to root_ and returns it in its concrete type, so a test can still call setters
  // such as setRadius or setEndPoint. The tree owns it from here, so a test must not delete it.
  template <class T>
  T* add(T* node) {
    root_.addChild(node);
    return node;
  }
  // The pointer is placed before the button goes down, so the frame that sees the new press also
  // sees where it happened.
  void press(const _sVector3d& at) {
    pointAt(at);
    button(true);
    frame(root_);
  }
  // Leaves the button as it is, so it continues a drag after press; after release it would be a
  // mere hover.
  void dragTo(const _sVector3d& at) {
    pointAt(at);
    frame(root_);
  }
  void release() {
    button(false);
    frame(root_);
  }

  cNull3DUI root_;
};

// ---- Sphere ----

TEST_F(GizmoKinds, ASphereReachingWithinOneAndAHalfBeyondTheNearPlaneCannotBePressed) {
  // Radius 1, near 0.5: the centre must lie at least 3 in front of the eye at z = 10.
  const struct {
    // The sphere's nearest point must be 0.5 + 1.5 = 2 in front of the eye. At z 7.01 the centre
    // is 2.99 away and the surface 1.99, which is refused; at 7.0 it is exactly 2, which still
    // counts. At 12 the sphere is behind the eye.
    float z;
    bool pressable;
  } cases[] = {{7.01f, false}, {7.0f, true}, {0.0f, true}, {12.0f, false}};
  for (const auto& c : cases) {
    // A new sphere for every row, walked as its own root, so no pick flag carries over from the
    // row before.
    cSphere3DUI sphere;
    sphere.setLocalPosition(vec(0.0f, 0.0f, c.z));
    // The window's centre pixel looks straight down the z axis through the centre in each row, so
    // the distance alone decides the outcome.
    pointAtPixel(400, 300);
    button(true);
    frame(sphere);
    EXPECT_EQ(sphere.isPicked(), c.pressable) << "centre at z " << c.z;
    // The button belongs to the fixture and outlives the sphere. Without this release the next row
    // would begin with the button already held and see no new press.
    button(false);
    frame(sphere);
  }
}

TEST_F(GizmoKinds, ASphereTooNearKeepsItsFlagButNoLongerClaimsThePress) {
  auto* near = add(new cSphere3DUI);
  auto* far = add(new cSphere3DUI);
  far->setLocalPosition(vec(3.0f, 0.0f, 0.0f));
  click(root_, vec(0.0f, 0.0f, 0.0f));
  ASSERT_TRUE(near->isPicked());
  // Now 2 in front of the eye, with its surface only 1 away. The ray to (3, 0, 0) passes about
  // 0.57 from this centre, inside the radius, and this sphere comes first in the walk, so the near
  // limit is what keeps it from taking the next press.
  near->setLocalPosition(vec(0.0f, 0.0f, 8.0f));
  click(root_, vec(3.0f, 0.0f, 0.0f));
  // Both flags are set at this point. A step that ends at the near limit neither takes a press nor
  // clears an older pick, so code that reads picks must not count on there being one at most.
  EXPECT_TRUE(far->isPicked()) << "the slot was left to the later sphere";
  EXPECT_TRUE(near->isPicked()) << "its step ended before the press";
}

TEST_F(GizmoKinds, ADraggedSphereMovesEveryFrameAndStartsOnlyInThePressFrame) {
  auto* sphere = add(new cSphere3DUI);
  // Pressed 0.2 to the right of the centre. That offset is held for the whole drag, which is why
  // the positions below are x - 0.2: a pointer at 1.2 puts the centre at 1.0.
  press(vec(0.2f, 0.0f, 0.0f));
  EXPECT_TRUE(sphere->isPicked());
  EXPECT_TRUE(sphere->isMoving()) << "the press frame drags already";
  EXPECT_TRUE(sphere->isMoveStarted());
  EXPECT_TRUE(vecNear(localOf(sphere), 0.0f, 0.0f, 0.0f, 1e-5f)) << "and moves nothing";
  // The repeated 2.2 is a frame in which the pointer rests. The sphere must still report moving
  // and must not drift.
  for (float x : {1.2f, 2.2f, 2.2f}) {
    dragTo(vec(x, -1.0f, 0.0f));
    EXPECT_TRUE(sphere->isMoving()) << x;
    EXPECT_FALSE(sphere->isMoveStarted()) << x;
    EXPECT_TRUE(vecNear(localOf(sphere), x - 0.2f, -1.0f, 0.0f, 0.02f)) << x;
  }
  release();
  EXPECT_FALSE(sphere->isMoving());
  EXPECT_FALSE(sphere->isMoveStarted());
  EXPECT_TRUE(sphere->isPicked()) << "picked after the release";
  // Without moving enabled it is picked and stays put.
  sphere->setEnableMove(false);
  // Pressed right on the centre, which the drag above left at 2.2 - 0.2 = 2 in x and -1 in y, so
  // the pick is certain and only the disabled move can hold the sphere still.
  press(vec(2.0f, -1.0f, 0.0f));
  dragTo(vec(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(sphere->isPicked());
  EXPECT_FALSE(sphere->isMoving());
  EXPECT_TRUE(vecNear(localOf(sphere), 2.0f, -1.0f, 0.0f, 0.02f));
}

TEST_F(GizmoKinds, ASphereDragsInTheFrameItsOwnerPlacedTheRootIn) {
  // A root sphere placed by its owner with a matrix of its own (scaled by 2, moved by 1 in x).
  cSphere3DUI sphere;
  sphere.setRadius(0.5f);
  _sSerial::_sMatrix34 placement = _sSerial::_sMatrix34::unit;
  // The scale sits on the diagonal and the translation in the fourth column, so a local point p
  // lands at 2p + 1 in x and at 2p in y and z.
  placement.m[0][0] = placement.m[1][1] = placement.m[2][2] = 2.0f;
  placement.m[0][3] = 1.0f;
  // Stands in for frame because the owner's matrix has to go through update. The update comes
  // first so that the walk tests the sphere where it is placed now.
  const auto step = [&]() {
    sphere.update(placement);
    walkOnly(sphere);
  };
  pointAt(vec(1.0f, 0.0f, 0.0f));
  button(true);
  step();
  ASSERT_TRUE(sphere.isPicked());
  // The pointer moves by (2, 2) in the world. Divided by the scale of 2 this is (1, 1) in the
  // local position; a drag that wrote world units there would move the sphere twice as far.
  pointAt(vec(3.0f, 2.0f, 0.0f));
  step();
  // The drag changed the local position, and the world matrix follows only at an update, so one
  // more is needed before the world position is read.
  sphere.update(placement);
  EXPECT_TRUE(vecNear(worldOf(&sphere), 3.0f, 2.0f, 0.0f, 0.03f));
  EXPECT_TRUE(vecNear(localOf(&sphere), 1.0f, 1.0f, 0.0f, 0.02f));
  button(false);
  step();
}

TEST_F(GizmoKinds, ASphereOfRadiusZeroIsInertButItsChildrenAreNot) {
  auto* zero = add(new cSphere3DUI);
  // The click below goes through the exact centre, where a plain test of distance against radius
  // would accept 0 <= 0. Zero therefore has to be treated as no shape at all.
  zero->setRadius(0.0f);
  auto* child = new cSphere3DUI;
  child->setRadius(0.5f);
  child->setLocalPosition(vec(2.0f, 0.0f, 0.0f));
  zero->addChild(child);
  click(root_, vec(0.0f, 0.0f, 0.0f));
  EXPECT_FALSE(zero->isPicked());
  click(root_, vec(2.0f, 0.0f, 0.0f));
  EXPECT_TRUE(child->isPicked());
  EXPECT_FALSE(zero->isPicked());
}

// ---- Capsule ----

TEST_F(GizmoKinds, ACapsuleIsTakenWithinItsRadiusOfTheSegmentAndDragsItsNode) {
  // The segment runs from x -1 to 2 with radius 0.25. A press 0.2 beside it or 0.15 past its end
  // is taken; one 0.3 beside it or 0.3 past its end is not.
  auto* capsule = add(new cCapsule3DUI);
  EXPECT_EQ(capsule->getType(), i3DUINode::kTYPE_ID_CAPSULE);
  capsule->setEndPoint(0, vec(-1.0f, 0.0f, 0.0f));
  capsule->setEndPoint(1, vec(2.0f, 0.0f, 0.0f));
  capsule->setRadius(0.25f);
  EXPECT_EQ(capsule->getRadius(), 0.25f);
  const struct {
    _sVector3d at;
    bool taken;
  } presses[] = {{vec(1.5f, 0.2f, 0.0f), true},
                 {vec(1.5f, 0.3f, 0.0f), false},
                 {vec(2.15f, 0.0f, 0.0f), true},  // the end's rounding counts
                 {vec(-1.3f, 0.0f, 0.0f), false}};
  // Hits and misses alternate, so each miss also checks that the press on empty space cleared the
  // pick left by the row before.
  for (const auto& p : presses) {
    click(root_, p.at);
    EXPECT_EQ(capsule->isPicked(), p.taken) << p.at.x << " " << p.at.y;
  }
  // The pointer moves by (1, -1) and the node's local position takes that motion. The end points
  // are local to the node and stay as they were set, so the shape now spans x 0 to 3 at y -1.
  press(vec(1.5f, 0.1f, 0.0f));
  dragTo(vec(2.5f, -0.9f, 0.0f));
  EXPECT_TRUE(vecNear(localOf(capsule), 1.0f, -1.0f, 0.0f, 0.02f));
  release();
  // The click that follows lies on the moved segment, so it would be a hit but for this flag. The
  // pick left over from the drag has to go as well.
  capsule->setEnablePick(false);
  click(root_, vec(1.0f, -1.0f, 0.0f));
  EXPECT_FALSE(capsule->isPicked()) << "unpickable";
}

TEST_F(GizmoKinds, ACapsuleWithBothEndsEqualMeasuresToOnePoint) {
  auto* capsule = add(new cCapsule3DUI);
  // Equal ends give a segment of length zero, where projecting onto it would divide zero by zero.
  // The distance must fall back to the point: 0.4 beside it is inside the radius of 0.5, 0.6 above
  // it is outside.
  capsule->setEndPoint(0, vec(1.0f, 1.0f, 0.0f));
  capsule->setEndPoint(1, vec(1.0f, 1.0f, 0.0f));
  capsule->setRadius(0.5f);
  click(root_, vec(1.4f, 1.0f, 0.0f));
  EXPECT_TRUE(capsule->isPicked());
  click(root_, vec(1.0f, 1.6f, 0.0f));
  EXPECT_FALSE(capsule->isPicked());
}

// ---- Axis arrow ----

TEST_F(GizmoKinds, AnArrowSlidesOnlyAlongItselfAndIsTakenOnItsShaft) {
  const struct {
    const char* what;
    _sVector3d a, b;
    _sVector3d grip;
    _sVector3d pull;  // the pointer's motion on the plane
    // The pull projected on the arrow's direction. For the slanted row, (1, 0) along (1, 1) /
    // sqrt(2) gives a length of 0.707, which is (0.5, 0.5) again in x and y.
    _sVector3d moved;
  } cases[] = {
      {"along x", vec(0, 0, 0), vec(2, 0, 0), vec(1, 0, 0), vec(0.7f, 0.9f, 0), vec(0.7f, 0, 0)},
      {"slanted", vec(0, 0, 0), vec(1, 1, 0), vec(0.5f, 0.5f, 0), vec(1, 0, 0), vec(0.5f, 0.5f, 0)},
      {"coincident ends point up", vec(1, 1, 0), vec(1, 1, 0), vec(1, 1, 0), vec(0.8f, -0.6f, 0), vec(0, -0.6f, 0)},
  };
  for (const auto& c : cases) {
    cNull3DUI root;
    auto* axis = new cAxis3DUI;
    root.addChild(axis);
    axis->setEndPoint(0, c.a);
    axis->setEndPoint(1, c.b);
    // The radius also shortens the shaft at both ends: the first row can be gripped from x 0.2 to
    // 1.8, and the last from y 0.8 to 1.2 around its grip at 1.
    axis->setRadius(0.2f);
    // Coincident ends: the shaft runs from a + r up to b - r, through the point itself.
    pointAt(c.grip);
    button(true);
    frame(root);
    ASSERT_TRUE(axis->isPicked()) << c.what;
    pointAt(vec(c.grip.x + c.pull.x, c.grip.y + c.pull.y, 0.0f));
    frame(root);
    EXPECT_TRUE(vecNear(localOf(axis), c.moved.x, c.moved.y, c.moved.z, 0.02f)) << c.what;
    button(false);
    frame(root);
  }
}

TEST_F(GizmoKinds, AnArrowIsNotTakenBeyondItsShaftWhereACapsuleWouldBe) {
  auto* axis = add(new cAxis3DUI);
  EXPECT_EQ(axis->getType(), i3DUINode::kTYPE_ID_AXIS);
  EXPECT_EQ(axis->cColor.ulColor, 0xFFFFFFFFu);
  axis->setEndPoint(0, vec(0.0f, 0.0f, 0.0f));
  axis->setEndPoint(1, vec(2.0f, 0.0f, 0.0f));
  axis->setRadius(0.2f);
  // This is 0.1 past the end, within the radius of 0.2, so a capsule's rounded end would take it.
  // The second click at 1.7 is still inside the shaft, which ends at 2 - 0.2 = 1.8.
  click(root_, vec(2.1f, 0.0f, 0.0f));
  EXPECT_FALSE(axis->isPicked()) << "past the head";
  click(root_, vec(1.7f, 0.1f, 0.0f));
  EXPECT_TRUE(axis->isPicked());
}

// ---- Translate handle ----

TEST_F(GizmoKinds, TheTranslateHandleHasThreeArrowsAndItsCentre) {
  cTrans3DUI handle;
  EXPECT_EQ(handle.getType(), i3DUINode::kTYPE_ID_TRANS);
  EXPECT_FLOAT_EQ(handle.getRadius(), 0.075f);
  EXPECT_TRUE(handle.isEnableMove());
  ASSERT_EQ(handle.getChildNumber(), 3u);
  const char* names[3] = {"_axisX", "_axisY", "_axisZ"};
  const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (uint32_t i = 0; i < 3; ++i) {
    auto* axis = dynamic_cast<cAxis3DUI*>(handle.getChild(i));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->getName(), names[i]);
    EXPECT_EQ(axis->getParent(), &handle);
    EXPECT_EQ(axis->cColor.ulColor, colours[i]);
    EXPECT_FLOAT_EQ(axis->getRadius(), 0.0375f);
    const _sVector3d a = axis->getEndPoint(0), b = axis->getEndPoint(1);
    // Reads x, y and z as an array of three floats, which relies on the vector keeping them next
    // to each other in that order. Arrow i starts at the centre's surface, 0.075 out, and is 1
    // long.
    EXPECT_FLOAT_EQ((&a.x)[i], 0.075f);
    EXPECT_FLOAT_EQ((&b.x)[i], 1.075f);
    EXPECT_FLOAT_EQ(a.x + a.y + a.z, 0.075f) << "on its own axis only";
  }
}

TEST_F(GizmoKinds, TheXArrowOverTheCentreTakesThePress) {
  // Seen along the x axis, the X arrow covers the centre.
  gizmo_test::aim(camera, vec(10.0f, 0.0f, 0.0f), vec(0.0f, 0.0f, 0.0f));
  auto* handle = add(new cTrans3DUI);
  // The ray runs down the x axis through both the arrow and the centre. The arrow wins because a
  // node's children are walked before the node itself.
  pointAtPixel(400, 300);
  button(true);
  frame(root_);
  EXPECT_TRUE(handle->getChild(0)->isPicked());
  EXPECT_FALSE(handle->isPicked());
  EXPECT_EQ(handle->getPickedChild(), handle->getChild(0));
  // Released before the camera moves. With the button still down, the picked arrow would be
  // dragged by the jump of the view.
  button(false);
  frame(root_);
  // Seen from the side of all three arrows the centre alone is under the pointer (from the
  // front the Z arrow would cover it).
  gizmo_test::aim(camera, vec(4.0f, 3.0f, 10.0f), vec(0.0f, 0.0f, 0.0f));
  click(root_, vec(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(handle->isPicked());
  EXPECT_FALSE(handle->hasPicked());
}

TEST_F(GizmoKinds, DraggingTheYArrowMovesTheHandleOnlyInYAndTheArrowStaysOnIt) {
  auto* handle = add(new cTrans3DUI);
  i3DUINode* y = handle->getChild(1);
  press(vec(0.0f, 0.6f, 0.0f));
  ASSERT_TRUE(y->isPicked());
  // From the grip at y 0.6 the handle goes to 0.5 and then 1.0, while the pointer's x is ignored.
  // The last target is repeated because the arrow's motion is passed to the handle each frame: if
  // it were not reset, a resting pointer would add it again.
  for (const _sVector3d& to : {vec(0.5f, 1.1f, 0.0f), vec(-0.3f, 1.6f, 0.0f), vec(-0.3f, 1.6f, 0.0f)}) {
    dragTo(to);
    EXPECT_TRUE(vecNear(localOf(handle), 0.0f, to.y - 0.6f, 0.0f, 0.02f)) << to.y;
    EXPECT_TRUE(vecNear(localOf(y), 0.0f, 0.0f, 0.0f, 0.0f)) << "the arrow back on the handle";
  }
  release();
  EXPECT_TRUE(y->isPicked()) << "stays picked after the release";
  EXPECT_FALSE(handle->isPicked());
  // The centre drags the handle freely (the Z arrow, which covers it from the front, left out).
  click(root_, vec(5.0f, 5.0f, 0.0f));
  EXPECT_FALSE(y->isPicked());
  handle->getChild(2)->setEnablePick(false);
  // The handle's centre is at y 1 after the drag above (1.6 - 0.6), so this press lands on it.
  press(vec(0.0f, 1.0f, 0.0f));
  ASSERT_TRUE(handle->isPicked());
  dragTo(vec(0.5f, 0.5f, 0.0f));
  EXPECT_TRUE(vecNear(localOf(handle), 0.5f, 0.5f, 0.0f, 0.02f));
  release();
}

TEST_F(GizmoKinds, TheHandlesOwnGrabNeedsARayIntoTheView) {
  cTrans3DUI handle;
  handle.update(_sSerial::_sMatrix34::unit);
  cArith::cLine away;
  away.vDirection = vec(0.0f, 0.0f, 1.0f);
  // pick is called directly, without the walk. The camera looks towards negative z, so this ray
  // runs away from the view, never meets the plane on which a drag is measured, and must leave the
  // handle unpicked.
  handle.pick(&camera, away);
  EXPECT_FALSE(handle.isPicked());
  cArith::cLine ray;
  i3DUINode::getCursorRay(ray, &camera, {500.0f, 300.0f});  // off the centre: no hit test
  handle.pick(&camera, ray);
  EXPECT_TRUE(handle.isPicked());
}

}  // namespace
