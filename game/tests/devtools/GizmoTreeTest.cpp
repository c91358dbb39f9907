// The gizmo node tree without graphics: the ray under the pointer and the control plane for
// cameras of known matrices, the tree's links and placement (a parent rotated and scaled, a
// degenerate one), and the frame walk's claim of a press, as a table of overlapping handles,
// empty clicks, walks without picking and Alt, driven by synthetic pointer and button input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/devtools/Null3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/tests/devtools/GizmoFixture.h"

namespace {

using gizmo_test::GizmoFrames;
using gizmo_test::vec;
using gizmo_test::vecNear;
using _sSerial::_sVector3d;

// ---- Ray and plane ----

class GizmoRay : public GizmoFrames {};

TEST_F(GizmoRay, TheWindowCentreLooksForwardAndTheTopLeftCornerStartsAtTheNearRectanglesCorner) {
  // A camera off the axes, so that every basis vector counts.
  gizmo_test::aim(camera, vec(3.0f, 2.0f, 5.0f), vec(-1.0f, 0.5f, -2.0f), 0.8f, 0.25f);
  // The first two rows of the view matrix are the camera's right and up vectors in world space.
  const auto& v = camera.mtxView.m;
  const _sVector3d right{v[0][0], v[0][1], v[0][2]};
  const _sVector3d up{v[1][0], v[1][1], v[1][2]};
  const _sVector3d f = camera.vDirection;
  const _sVector3d eye = camera.vPosition;

  cArith::cLine ray;
  i3DUINode::getCursorRay(ray, &camera, {400.0f, 300.0f});
  EXPECT_TRUE(vecNear(ray.vDirection, f.x, f.y, f.z, 1e-6f));
  // The ray starts on the near plane, 0.25 in front of the eye, and not at the eye itself.
  EXPECT_TRUE(vecNear(ray.vOrigin, eye.x + 0.25f * f.x, eye.y + 0.25f * f.y, eye.z + 0.25f * f.z, 1e-5f));

  i3DUINode::getCursorRay(ray, &camera, {0.0f, 0.0f});
  // Half the height of the near rectangle: the near distance times the tangent of half the 0.8
  // opening angle. The aspect then gives half the width.
  const float h = 0.25f * std::tan(0.4f);
  const float w = h * camera.fAspect;
  // Pixel (0, 0) is the top left, so the corner lies to the left of the near plane's centre and
  // above it: minus right, plus up. Pixel y grows downwards while up grows upwards.
  const _sVector3d p{eye.x + 0.25f * f.x - w * right.x + h * up.x, eye.y + 0.25f * f.y - w * right.y + h * up.y,
                     eye.z + 0.25f * f.z - w * right.z + h * up.z};
  EXPECT_TRUE(vecNear(ray.vOrigin, p.x, p.y, p.z, 1e-5f));
  // The direction comes from the eye through the corner and must have length one, since depths and
  // distances are measured along it.
  const _sVector3d d{p.x - eye.x, p.y - eye.y, p.z - eye.z};
  const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  EXPECT_TRUE(vecNear(ray.vDirection, d.x / l, d.y / l, d.z / l, 1e-5f));

  // The pointer form reads the mouse and the manager's camera.
  pointAtPixel(0, 0);
  cArith::cLine fromMouse;
  // A frame has to run so that the manager takes in the mouse position set above. The empty node
  // is a temporary and lives until the end of this statement, long enough for the walk.
  frame(*std::make_unique<cNull3DUI>());
  i3DUINode::getCursorRay(fromMouse, &manager);
  EXPECT_TRUE(vecNear(fromMouse.vOrigin, p.x, p.y, p.z, 1e-5f));
}

TEST_F(GizmoRay, AProjectedPointLiesUnderItsOwnPixel) {
  // The ray through the pixel a point projects to passes through the point (the ray's maths
  // against the projection matrix).
  for (const _sVector3d& p : {vec(1.0f, 2.0f, 0.0f), vec(-3.0f, -1.0f, -4.0f), vec(2.5f, -2.0f, 3.0f)}) {
    // The points lie off the centre in both x and y and at three different depths, so a flipped
    // axis, a swapped aspect or a wrong opening angle would make the ray miss at least one of
    // them.
    cArith::cLine ray;
    i3DUINode::getCursorRay(ray, &camera, pixelOf(p));
    EXPECT_LT(ray.calcDistance(p), 1e-4f) << p.x << " " << p.y << " " << p.z;
  }
}

TEST_F(GizmoRay, TheDepthSubtractsTheRadius) {
  cSphere3DUI sphere;
  sphere.setLocalPosition(vec(0.0f, 0.0f, 0.0f));
  sphere.update(_sSerial::_sMatrix34::unit);
  EXPECT_FLOAT_EQ(sphere.getDepth(&camera), 9.0f) << "10 ahead, radius 1";
  // The second depth is read without another update: the radius is taken as it is at the call, and
  // only the position depends on the placement.
  sphere.setRadius(0.25f);
  EXPECT_FLOAT_EQ(sphere.getDepth(&camera), 9.75f);
}

TEST_F(GizmoRay, TheControlPlaneIsMetOnlyLookingIntoTheView) {
  const _sVector3d point = vec(1.0f, 2.0f, -3.0f);
  cArith::cLine ray;
  // Along the forward direction: the plane through the point facing the camera, z = -3.
  ray.vOrigin = vec(100.0f, 100.0f, 100.0f);  // not used
  // From the eye at z 10 down to z -3 is 13, covered at 0.8 per unit of length, so the plane is
  // met 16.25 along the ray, at y 0.6 * 16.25 = 9.75.
  ray.vDirection = vec(0.0f, 0.6f, -0.8f);
  // Marker values. A refused call must leave them alone, because a caller keeps using its last
  // good position.
  _sVector3d out = vec(7.0f, 7.0f, 7.0f);
  ASSERT_TRUE(i3DUINode::getPosOnCotrol(out, &camera, &ray, point));
  EXPECT_TRUE(vecNear(out, 0.0f, 0.6f * 13.0f / 0.8f, -3.0f, 1e-4f));
  // Across the view and backwards: refused, out left as it was.
  const struct {
    _sVector3d direction;
    const char* what;
  } refused[] = {{vec(1.0f, 0.0f, 0.0f), "parallel to the plane"},
                 {vec(0.0f, 0.0f, 1.0f), "towards the eye's back"},
                 {vec(0.0f, 0.0f, 0.0f), "no direction"},
                 {vec(NAN, 0.0f, -1.0f), "not a number"}};
  // The NaN row matters for how the check is written: comparisons with NaN are false, so refusing
  // when the slope is zero or less would let it through, while accepting only a positive slope
  // stops it.
  for (const auto& r : refused) {
    ray.vDirection = r.direction;
    out = vec(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(i3DUINode::getPosOnCotrol(out, &camera, &ray, point)) << r.what;
    EXPECT_TRUE(vecNear(out, 7.0f, 7.0f, 7.0f, 0.0f));
  }
}

// ---- Tree and placement ----

class GizmoTree : public GizmoFrames {};

TEST_F(GizmoTree, ChildrenAreOwnedInOrderAndRemovalLeavesTheNode) {
  // The root is on the stack and deletes the nodes still in its tree, so nodes given to addChild
  // come from new and are not deleted by the test.
  cNull3DUI root;
  EXPECT_EQ(root.getType(), i3DUINode::kTYPE_ID_NULL);
  EXPECT_TRUE(root.isEnableVisible());
  EXPECT_TRUE(root.isEnablePick());
  EXPECT_FALSE(root.isPicked());
  EXPECT_EQ(root.getName(), "");
  auto* a = new cSphere3DUI;
  auto* b = new cNull3DUI;
  auto* c = new cSphere3DUI;
  root.addChild(a);
  root.addChild(b);
  b->addChild(c);
  ASSERT_EQ(root.getChildNumber(), 2u);
  EXPECT_EQ(root.getChild(0), a);
  EXPECT_EQ(root.getChild(1), b);
  EXPECT_EQ(c->getParent(), b);
  EXPECT_EQ(root.getParent(), nullptr);

  cSphere3DUI stranger;
  // The stranger is a local object. A removeChild that deleted or unlinked something without
  // finding it first would do damage here.
  root.removeChild(&stranger);  // not a child: nothing
  EXPECT_EQ(root.getChildNumber(), 2u);
  // Removal unlinks the node and passes ownership back to the caller, who must delete it or put it
  // into a tree again; it moves the later children up by one.
  root.removeChild(a);
  ASSERT_EQ(root.getChildNumber(), 1u);
  EXPECT_EQ(root.getChild(0), b);
  // The parent pointer is therefore no proof of membership: a removed node still names its old
  // parent, and must not outlive it if that pointer is to be followed.
  EXPECT_EQ(a->getParent(), &root) << "the parent reference stays";
  delete a;  // the owner's now

  root.setName("group");
  root.destroy();
  EXPECT_EQ(root.getName(), "");
  EXPECT_EQ(root.getChildNumber(), 0u);
  root.addChild(new cSphere3DUI);  // still usable; the destructor deletes it
}

TEST_F(GizmoTree, WorldMatricesFollowAtUpdateAndSetWorldPositionPlacesAtOnce) {
  cNull3DUI root;
  auto* parent = new cNull3DUI;
  auto* child = new cSphere3DUI;
  root.addChild(parent);
  parent->addChild(child);
  // The parent turned 90 degrees about z, scaled by 2, moved to (1, 2, 3).
  _sSerial::_sMatrix34& m = parent->getLocalMatrix();
  m = _sSerial::_sMatrix34::unit;
  m.m[0][0] = 0.0f;
  // The columns are the images of the axes: local x goes to (0, 2, 0), local y to (-2, 0, 0) and
  // local z to (0, 0, 2). The child at local (1, 0, 0) thus lands at (1, 2 + 2, 3).
  m.m[0][1] = -2.0f;
  m.m[1][0] = 2.0f;
  m.m[1][1] = 0.0f;
  m.m[2][2] = 2.0f;
  m.m[0][3] = 1.0f;
  m.m[1][3] = 2.0f;
  m.m[2][3] = 3.0f;
  child->setLocalPosition(vec(1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(vecNear(worldOf(child), 0.0f, 0.0f, 0.0f, 0.0f)) << "not placed before update";
  root.update(_sSerial::_sMatrix34::unit);
  EXPECT_TRUE(vecNear(worldOf(child), 1.0f, 4.0f, 3.0f, 1e-6f));

  // The offset from the parent is (-4, -2, 2). Undoing the turn and the scale gives local x -2 / 2
  // = -1, y -4 / -2 = 2 and z 2 / 2 = 1. The parent's world matrix must be current for this, hence
  // the update before it.
  child->setWorldPosition(vec(-3.0f, 0.0f, 5.0f));
  EXPECT_TRUE(vecNear(worldOf(child), -3.0f, 0.0f, 5.0f, 1e-5f)) << "placed at once";
  EXPECT_TRUE(vecNear(localOf(child), -1.0f, 2.0f, 1.0f, 1e-5f));

  // A degenerate parent: the identity stands for its 3 x 3 part in the inverse.
  m = _sSerial::_sMatrix34::zero;
  m.m[0][3] = 1.0f;
  m.m[1][3] = 2.0f;
  m.m[2][3] = 3.0f;
  root.update(_sSerial::_sMatrix34::unit);
  // With the identity standing in, the local position is just (5, 5, 5) - (1, 2, 3). The forward
  // direction still uses the real zero matrix, so the world position read afterwards is the
  // parent's origin and not the point asked for.
  child->setWorldPosition(vec(5.0f, 5.0f, 5.0f));
  EXPECT_TRUE(vecNear(localOf(child), 4.0f, 3.0f, 2.0f, 0.0f));
  EXPECT_TRUE(vecNear(worldOf(child), 1.0f, 2.0f, 3.0f, 0.0f)) << "the flat parent folds every point onto its origin";
}

TEST_F(GizmoTree, PicksAreFoundBelowAndClearedForTheWholeSubtree) {
  cNull3DUI root;
  auto* group = new cNull3DUI;
  auto* leaf = new cSphere3DUI;
  auto* other = new cSphere3DUI;
  root.addChild(group);
  group->addChild(leaf);
  group->addChild(other);
  leaf->setLocalPosition(vec(-2.0f, 0.0f, 0.0f));
  other->setLocalPosition(vec(2.0f, 0.0f, 0.0f));
  other->setRadius(0.5f);
  // The picked sphere is two levels below the root, which separates the two questions: hasPicked
  // searches the whole subtree, while getPickedChild looks one level down.
  click(root, vec(2.0f, 0.0f, 0.0f));
  ASSERT_TRUE(other->isPicked());
  EXPECT_FALSE(other->hasPicked()) << "a leaf has nothing below";
  EXPECT_TRUE(group->hasPicked());
  EXPECT_TRUE(root.hasPicked());
  EXPECT_FALSE(group->isPicked());
  EXPECT_EQ(group->getPickedChild(), other);
  EXPECT_EQ(root.getPickedChild(), nullptr) << "direct children only";
  // Called on the root, yet the flag it clears belongs to a grandchild.
  root.unpick();
  EXPECT_FALSE(other->isPicked());
  EXPECT_FALSE(root.hasPicked());
}

// ---- Claiming a press ----

// A scene of spheres, each named, at x with a radius, in a tree given by the parent's name.
struct Ball {
  const char* name;
  // The parent must stand earlier in the list. The lookup runs while the tree is being built, and
  // a name that is not there yet would give a null parent that is then used.
  const char* parent;  // "" for the root
  float x;
  float radius;
  bool pickable;
  bool visible;
};

// One scene, the input played on it and the picks expected at the end. A new rule of the walk is
// tested by adding a row, without touching the test body.
struct ClaimCase {
  const char* what;
  std::vector<Ball> balls;
  // The script of frames.
  std::function<void(GizmoFrames& f, i3DUINode& root)> script;
  // The names picked after it.
  std::vector<std::string> picked;
};

// The helpers are public, unlike those of a usual fixture, because the scripts in the table are
// lambdas outside any test body and have no fixture of their own to inherit from.
class GizmoClaims : public GizmoFrames {
public:
  // The returned root owns every sphere, so a row's whole scene goes away with the pointer. The
  // spheres take their flags and placement before they are linked.
  static std::unique_ptr<cNull3DUI> build(const std::vector<Ball>& balls) {
    auto root = std::make_unique<cNull3DUI>();
    for (const Ball& b : balls) {
      auto* s = new cSphere3DUI;
      s->setName(b.name);
      s->setLocalPosition(vec(b.x, 0.0f, 0.0f));
      s->setRadius(b.radius);
      s->setEnablePick(b.pickable);
      s->setEnableVisible(b.visible);
      // Names must be unique within a scene: the search returns the first match going down from
      // the root.
      i3DUINode* parent = std::string(b.parent).empty() ? root.get() : find(root.get(), b.parent);
      parent->addChild(s);
    }
    return root;
  }
  // Depth first with the node itself tested before its children; null when the name is nowhere in
  // the subtree.
  static i3DUINode* find(i3DUINode* node, const std::string& name) {
    if (node->getName() == name) return node;
    for (uint32_t i = 0; i < node->getChildNumber(); ++i) {
      if (i3DUINode* n = find(node->getChild(i), name)) return n;
    }
    return nullptr;
  }
  // Walks hidden and unpickable nodes too, unlike the frame walk, so a stale pick on a node the
  // walk skips would still show up in the result.
  static void collect(const i3DUINode* node, std::vector<std::string>& out) {
    if (node->isPicked()) out.push_back(node->getName());
    for (uint32_t i = 0; i < node->getChildNumber(); ++i) collect(node->getChild(i), out);
  }
  // The script's operations.
  void press(i3DUINode& root, float x) {
    pointAt(vec(x, 0.0f, 0.0f));
    button(true);
    frame(root);
  }
  void release(i3DUINode& root) {
    button(false);
    frame(root);
  }
  // A frame with the input left as it is; false for picking runs the walk in the mode that takes
  // no presses.
  void walk(i3DUINode& root, bool picking) { frame(root, picking); }
  using GizmoFrames::alt;
  using GizmoFrames::click;
};

// The cast holds because the table is run by a single test, and that test passes its own
// GizmoClaims object. Using the table from another fixture would break it.
void press(GizmoFrames& f, i3DUINode& root, float x) { static_cast<GizmoClaims&>(f).press(root, x); }
void release(GizmoFrames& f, i3DUINode& root) { static_cast<GizmoClaims&>(f).release(root); }
// A click takes two frames, one that sees the press and one that sees the release.
void clickAt(GizmoFrames& f, i3DUINode& root, float x) {
  press(f, root, x);
  release(f, root);
}

// In the overlap rows the pointer is equally far from both centres, for example 0.15 from spheres
// at 0 and 0.3. Only the order of the walk can then decide, not which one is nearer.
const ClaimCase kClaimCases[] = {
    {"the child before its parent",
     {{"parent", "", 0.0f, 1.0f, true, true}, {"child", "parent", 0.2f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) { clickAt(f, r, 0.1f); },
     {"child"}},
    {"the earlier sibling before the later one",
     {{"first", "", 0.0f, 1.0f, true, true}, {"second", "", 0.3f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) { clickAt(f, r, 0.15f); },
     {"first"}},
    {"the one under the pointer when they do not overlap there",
     {{"first", "", 0.0f, 1.0f, true, true}, {"second", "", 3.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) { clickAt(f, r, 3.2f); },
     {"second"}},
    {"the pick survives its release and the frames after",
     {{"ball", "", 0.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) {
       // The two frames that follow run with the button up, where a walk that cleared picks
       // without a new press would lose this one.
       clickAt(f, r, 0.0f);
       static_cast<GizmoClaims&>(f).walk(r, true);
       static_cast<GizmoClaims&>(f).walk(r, true);
     },
     {"ball"}},
    {"a click on empty space unpicks",
     {{"a", "", 0.0f, 1.0f, true, true}, {"b", "", 3.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) {
       clickAt(f, r, 0.0f);
       // The nearest sphere ends at x 4, so a press at 8 meets nothing.
       clickAt(f, r, 8.0f);
     },
     {}},
    {"a press on another handle moves the pick there",
     {{"a", "", 0.0f, 1.0f, true, true}, {"b", "", 3.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) {
       clickAt(f, r, 0.0f);
       clickAt(f, r, 3.0f);
     },
     {"b"}},
    {"an unpickable handle keeps no pick and lets the press through",
     {{"locked", "", 0.0f, 1.0f, false, true}, {"behind", "", 0.5f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) { clickAt(f, r, 0.2f); },
     {"behind"}},
    {"a hidden handle is still taken",
     {{"hidden", "", 0.0f, 1.0f, true, false}, {"inside", "hidden", 3.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) { clickAt(f, r, 0.0f); },
     {"hidden"}},
    {"the children of a hidden handle are not walked",
     {{"hidden", "", 0.0f, 1.0f, true, false}, {"inside", "hidden", 3.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) { clickAt(f, r, 3.0f); },
     {}},
    {"a walk without picking takes no press",
     {{"ball", "", 0.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) {
       // The button is left down here. One walk without picking is enough to drop the pick, even
       // in the middle of a press.
       press(f, r, 0.0f);  // picked
       static_cast<GizmoClaims&>(f).walk(r, false);
     },
     {}},
    {"a press during a walk without picking picks nothing",
     {{"ball", "", 0.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) {
       // The centre pixel looks straight at the ball, so the press would be a hit in a walk with
       // picking.
       f.pointAtPixel(400, 300);
       GizmoFrames::button(true);
       static_cast<GizmoClaims&>(f).walk(r, false);
       GizmoFrames::button(false);
       static_cast<GizmoClaims&>(f).walk(r, false);
     },
     {}},
    {"Alt keeps the pick over a press elsewhere",
     {{"a", "", 0.0f, 1.0f, true, true}, {"b", "", 3.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) {
       clickAt(f, r, 0.0f);
       GizmoFrames::alt(true);
       // The first click would move the pick to b and the second, on empty space, would clear it.
       // Alt has to hold off both.
       clickAt(f, r, 3.0f);
       clickAt(f, r, 8.0f);
       // The key state belongs to the fixture and not to the scene, so a script that sets Alt must
       // let it go or the later rows would run with it held.
       GizmoFrames::alt(false);
     },
     {"a"}},
    {"Alt lets no press pick",
     {{"a", "", 0.0f, 1.0f, true, true}},
     [](GizmoFrames& f, i3DUINode& r) {
       GizmoFrames::alt(true);
       clickAt(f, r, 0.0f);
       GizmoFrames::alt(false);
     },
     {}},
};

TEST_F(GizmoClaims, TheFirstNodeOfTheWalkThatIsHitTakesThePress) {
  for (const ClaimCase& c : kClaimCases) {
    std::unique_ptr<cNull3DUI> root = build(c.balls);
    // The same fixture plays every row, so input carries over from one to the next while the scene
    // is built anew.
    c.script(*this, *root);
    std::vector<std::string> picked;
    collect(root.get(), picked);
    EXPECT_EQ(picked, c.picked) << c.what;
    // Brings the button up for scripts that end with it down, such as the walk without picking.
    // The extra frame lets that be seen before the next row presses; it does not pick, and the
    // result has been collected already.
    button(false);
    frame(*root, false);
  }
}

TEST_F(GizmoClaims, AltHeldWhileDraggingMovesNothing) {
  std::unique_ptr<cNull3DUI> root = build({{"ball", "", 0.0f, 1.0f, true, true}});
  i3DUINode* ball = find(root.get(), "ball");
  press(*root, 0.0f);
  ASSERT_TRUE(ball->isPicked());
  alt(true);
  // The pointer moves 2 to the right while Alt is down. The grab is suspended and not ended, so
  // the pick and its offset survive.
  pointAt(vec(2.0f, 0.0f, 0.0f));
  frame(*root);
  EXPECT_TRUE(vecNear(localOf(ball), 0.0f, 0.0f, 0.0f, 1e-5f));
  EXPECT_TRUE(ball->isPicked());
  alt(false);
  // The pointer has not moved since, yet the ball goes to 2 at once: a drag sets the position from
  // the pointer and the grab offset and does not add up motions, so nothing made during Alt is
  // lost.
  frame(*root);
  EXPECT_TRUE(vecNear(localOf(ball), 2.0f, 0.0f, 0.0f, 0.02f)) << "the drag goes on once Alt is up";
}

TEST_F(GizmoClaims, ADragShowsInTheLocalPositionAtOnceAndInTheWorldAfterTheNextUpdate) {
  std::unique_ptr<cNull3DUI> root = build({{"ball", "", 0.0f, 1.0f, true, true}});
  i3DUINode* ball = find(root.get(), "ball");
  // The grab keeps the offset from the pointer: a press off the centre does not make it jump.
  press(*root, 0.5f);
  EXPECT_TRUE(vecNear(localOf(ball), 0.0f, 0.0f, 0.0f, 1e-5f));
  pointAt(vec(2.5f, 1.0f, 0.0f));
  // Walks without updating first, which makes visible the gap between the two positions that a
  // full frame would hide.
  walkOnly(*root);
  // Pressed at 0.5 and now at 2.5, so the centre follows to 2.5 - 0.5 = 2. Code that draws from
  // the world matrix in the same frame still sees the old place.
  EXPECT_TRUE(vecNear(localOf(ball), 2.0f, 1.0f, 0.0f, 0.02f));
  EXPECT_TRUE(vecNear(worldOf(ball), 0.0f, 0.0f, 0.0f, 1e-5f)) << "until the next update";
  root->update(_sSerial::_sMatrix34::unit);
  EXPECT_TRUE(vecNear(worldOf(ball), 2.0f, 1.0f, 0.0f, 0.02f));
}

}  // namespace
