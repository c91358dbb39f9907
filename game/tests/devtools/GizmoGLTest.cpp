// The gizmos with the renderer set up whole on the tests' Mesa, the developer switch on: the
// gizmo root made with the debugger and deleted by terminate; the kinds' drawing as it reaches
// the line art's queue and the debug vectors (the sphere's near limit, the highlight colours,
// the camera rig's frustum, a tree larger than the frame's 128 entries); and, read back by
// pixels from whole frames, a translate handle's arrows in red, green and blue with the picked
// one yellow (a press the debugger's controls took picks nothing) and the rig's frustum lines.
#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devtools/Axis3DUI.h"
#include "game/devtools/Camera3DUI.h"
#include "game/devtools/Capsule3DUI.h"
#include "game/devtools/Null3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/seam/GizmoRoot.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/tests/devtools/DebuggerSwitch.h"
#include "game/tests/renderer/RendererFixture.h"
#include "engine/scene/zirn_primitive.h"
#include "game/util/Arith.h"
#include "game/util/Primitive.h"
#include "game/util/ui/UIContainers.h"

namespace {

using _sSerial::_sVector3d;
using _sSerial::_sVector4d;
using devtools_test::DebuggerSwitch;

_sVector3d vec(float x, float y, float z) { return _sVector3d{x, y, z}; }

bool near3(const _sVector3d& a, float x, float y, float z, float tolerance) {
  return std::fabs(a.x - x) <= tolerance && std::fabs(a.y - y) <= tolerance && std::fabs(a.z - z) <= tolerance;
}

bool sameColour(const _sVector4d& a, const _sVector4d& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A grouping node that counts its deletions.
struct CountedNode : cNull3DUI {
  explicit CountedNode(int* deleted) : deleted_(deleted) {}
  ~CountedNode() override { ++*deleted_; }
  int* deleted_;
};

class GizmosOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    _sInterface::resetForTest();
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The immediate primitives the line art and the debug vectors draw with, as the
    // application sets them up.
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    cPrimitive::initialize();
    primitives_ = true;
  }
  void TearDown() override {
    // The root's tree, the tests' nodes with it, goes with the renderer's terminate.
    RendererFixture::TearDown();
    if (primitives_) {
      cPrimitive::terminate();
      _sPrimitive::terminateWorkBuffer();
      _sPrimitive::resetCurrentState();
    }
    _sInterface::resetForTest();
  }
  static i3DUINode* root() { return cRenderer::get3DUIRoot(); }
  _sSceneManager* main() const { return _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN); }
  cLineArt* art() const { return renderer_->getLineArt(); }

  void aim(const _sVector3d& eye, const _sVector3d& interest) {
    camera_.vPosition = eye;
    camera_.vInterest = interest;
    camera_.vUp = {0.0f, 1.0f, 0.0f};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 100.0f);
    const _sVector3d d{interest.x - eye.x, interest.y - eye.y, interest.z - eye.z};
    const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    camera_.vDirection = {d.x / l, d.y / l, d.z / l};
  }
  // The window pixel (from the top) where the camera shows a world point.
  void pixelOf(const _sVector3d& p, int& x, int& y) const {
    float fx = 0.0f, fy = 0.0f;
    cArith::calcScreenCoordinate(p, camera_.mtxView, camera_.mtxProjection, static_cast<float>(windowWidth()),
                                 static_cast<float>(windowHeight()), fx, fy);
    x = static_cast<int>(std::lround(fx));
    y = static_cast<int>(std::lround(fy));
  }
  // One whole renderer frame with this frame's input; the window read back.
  std::vector<uint8_t> frame() {
    _sInterface::execute();
    return mainPassFrame([] {});
  }
  // A pixel within 3 of the point's place whose colour passes the test.
  bool colourNear(const std::vector<uint8_t>& rgba, const _sVector3d& p,
                  const std::function<bool(const uint8_t*)>& test) const {
    int x = 0, y = 0;
    pixelOf(p, x, y);
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= windowWidth() || py >= windowHeight()) continue;
        if (test(&rgba[(static_cast<size_t>(windowHeight() - 1 - py) * windowWidth() + px) * 4])) return true;
      }
    }
    return false;
  }
  static bool red(const uint8_t* p) { return p[0] > 200 && p[1] < 80 && p[2] < 80; }
  static bool green(const uint8_t* p) { return p[1] > 200 && p[0] < 80 && p[2] < 80; }
  static bool blue(const uint8_t* p) { return p[2] > 200 && p[0] < 80 && p[1] < 80; }
  static bool yellow(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; }
  static bool white(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
  // The tree walked outside the frame: the line art queues what it draws.
  void walk(i3DUINode& tree) {
    _sInterface::execute();
    tree.update(_sSerial::_sMatrix34::unit);
    tree.draw(main(), true);
  }
  // The queues emptied by a frame (the root holds nothing of the test's then).
  void flush() { frame(); }
  std::vector<cLineArt::sShape> queued(cLineArt::SHAPE_KIND kind) const {
    std::vector<cLineArt::sShape> out;
    for (uint32_t i = 0; i < art()->getQueueNumber(); ++i) {
      if (art()->getQueue()[i].kind == kind) out.push_back(art()->getQueue()[i]);
    }
    return out;
  }

  DebuggerSwitch on_{"1"};
  bool primitives_ = false;
};

TEST_F(GizmosOnMesa, TheRootComesWithTheDebuggerAndTerminateDeletesItsTree) {
  ASSERT_TRUE(made_);
  ASSERT_TRUE(g_GizmoRootTable.isComplete()) << "the developer tools install the table";
  ASSERT_NE(cRenderer::getDebugger(), nullptr);
  i3DUINode* made = root();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<cNull3DUI*>(made), nullptr);
  EXPECT_EQ(made->getType(), i3DUINode::kTYPE_ID_NULL);
  EXPECT_TRUE(renderer_->createDebugger());
  EXPECT_EQ(root(), made) << "a second request keeps it";
  int deleted = 0;
  made->addChild(new CountedNode(&deleted));
  frame();
  EXPECT_EQ(deleted, 0);
  terminateRenderer();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(cRenderer::get3DUIRoot(), nullptr);
}

TEST_F(GizmosOnMesa, ASphereIsDrawnFromThreeUnitsOnInItsOwnColourPickedOrNot) {
  aim(vec(0.0f, 0.0f, 10.0f), vec(0.0f, 0.0f, 0.0f));
  cNull3DUI tree;
  auto* tooNear = new cSphere3DUI;
  tooNear->setLocalPosition(vec(-2.0f, 0.0f, 7.01f));
  auto* atLimit = new cSphere3DUI;
  atLimit->setLocalPosition(vec(2.0f, 0.0f, 7.0f));
  atLimit->vColor = {0.25f, 0.5f, 0.75f, 1.0f};
  tree.addChild(tooNear);
  tree.addChild(atLimit);
  flush();
  walk(tree);
  std::vector<cLineArt::sShape> spheres = queued(cLineArt::kSHAPE_SPHERE);
  ASSERT_EQ(spheres.size(), 1u);
  EXPECT_TRUE(near3(spheres[0].vector[0], 2.0f, 0.0f, 7.0f, 0.0f));
  EXPECT_FLOAT_EQ(spheres[0].scalar[0], 1.0f);
  EXPECT_TRUE(sameColour(spheres[0].colour, atLimit->vColor));
  // Picked, it keeps its colour.
  int x = 0, y = 0;
  pixelOf(vec(2.0f, 0.0f, 7.0f), x, y);
  flush();
  _sInterface::onMouseMove(x, y);
  _sInterface::onMouseButton(1, true);
  walk(tree);
  ASSERT_TRUE(atLimit->isPicked());
  spheres = queued(cLineArt::kSHAPE_SPHERE);
  ASSERT_EQ(spheres.size(), 1u);
  EXPECT_TRUE(sameColour(spheres[0].colour, atLimit->vColor));
  _sInterface::onMouseButton(1, false);
  // Hidden, it is still picked but not drawn.
  atLimit->setEnableVisible(false);
  flush();
  walk(tree);
  EXPECT_TRUE(queued(cLineArt::kSHAPE_SPHERE).empty());
  EXPECT_TRUE(atLimit->isPicked());
}

TEST_F(GizmosOnMesa, HighlightsCapsuleRedHandleCentreYellowArrowYellow) {
  // Seen slanted, so that no arrow covers the handle's centre.
  aim(vec(8.0f, 5.0f, 6.0f), vec(0.0f, 0.5f, 0.0f));
  cNull3DUI tree;
  auto* capsule = new cCapsule3DUI;
  capsule->setEndPoint(0, vec(-3.0f, 2.0f, 0.0f));
  capsule->setEndPoint(1, vec(-1.0f, 2.0f, 0.0f));
  capsule->setRadius(0.3f);
  auto* handle = new cTrans3DUI;
  handle->setLocalPosition(vec(2.0f, -1.0f, 0.0f));
  tree.addChild(capsule);
  tree.addChild(handle);
  const _sVector4d white{1, 1, 1, 1}, redF{1, 0, 0, 1}, yellowF{1, 1, 0, 1};
  const auto pressAt = [&](const _sVector3d& p) {
    int x = 0, y = 0;
    pixelOf(p, x, y);
    flush();
    _sInterface::onMouseMove(x, y);
    _sInterface::onMouseButton(1, true);
    walk(tree);
    _sInterface::onMouseButton(1, false);
  };
  flush();
  walk(tree);
  // Two end circles, the line between them, and the handle's centre.
  std::vector<cLineArt::sShape> spheres = queued(cLineArt::kSHAPE_SPHERE);
  std::vector<cLineArt::sShape> lines = queued(cLineArt::kSHAPE_LINE);
  ASSERT_EQ(spheres.size(), 3u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(near3(spheres[0].vector[0], -3.0f, 2.0f, 0.0f, 0.0f));
  EXPECT_TRUE(near3(spheres[1].vector[0], -1.0f, 2.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(spheres[0].scalar[0], 0.3f);
  for (const auto& s : spheres) EXPECT_TRUE(sameColour(s.colour, white));
  EXPECT_TRUE(sameColour(lines[0].colour, white));
  EXPECT_FLOAT_EQ(spheres[2].scalar[0], 0.075f);
  ASSERT_EQ(renderer_->getDebugVectorNumber(), 3u);
  const uint32_t arrows[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  const float centre[3] = {2.0f, -1.0f, 0.0f};
  for (uint32_t i = 0; i < 3; ++i) {
    const cRenderer::sDebugVector& v = renderer_->getDebugVectors()[i];
    EXPECT_EQ(v.color.ulColor, arrows[i]);
    EXPECT_EQ(v.ucFlag, 1) << "with its head";
    const float start[3] = {v.vStart.x, v.vStart.y, v.vStart.z};
    const float end[3] = {v.vEnd.x, v.vEnd.y, v.vEnd.z};
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(start[k] - centre[k], k == i ? 0.075f : 0.0f, 1e-5f) << i << k;
      EXPECT_NEAR(end[k] - centre[k], k == i ? 1.075f : 0.0f, 1e-5f) << i << k;
    }
  }
  // The capsule picked: red, all three parts.
  pressAt(vec(-2.0f, 2.1f, 0.0f));
  ASSERT_TRUE(capsule->isPicked());
  spheres = queued(cLineArt::kSHAPE_SPHERE);
  ASSERT_EQ(spheres.size(), 3u);
  EXPECT_TRUE(sameColour(spheres[0].colour, redF));
  EXPECT_TRUE(sameColour(spheres[1].colour, redF));
  EXPECT_TRUE(sameColour(queued(cLineArt::kSHAPE_LINE)[0].colour, redF));
  // The handle's centre picked: yellow; the capsule white again.
  pressAt(vec(2.0f, -1.0f, 0.0f));
  ASSERT_TRUE(handle->isPicked());
  spheres = queued(cLineArt::kSHAPE_SPHERE);
  EXPECT_TRUE(sameColour(spheres[0].colour, white));
  EXPECT_TRUE(sameColour(spheres[2].colour, yellowF));
  // The Y arrow picked: its vector yellow, the centre back in its colour.
  pressAt(vec(2.0f, -0.4f, 0.0f));
  ASSERT_TRUE(handle->getChild(1)->isPicked());
  EXPECT_TRUE(sameColour(queued(cLineArt::kSHAPE_SPHERE)[2].colour, white));
  ASSERT_EQ(renderer_->getDebugVectorNumber(), 3u);
  EXPECT_EQ(renderer_->getDebugVectors()[0].color.ulColor, 0xFFFF0000u);
  EXPECT_EQ(renderer_->getDebugVectors()[1].color.ulColor, 0xFFFFFF00u);
  EXPECT_EQ(renderer_->getDebugVectors()[2].color.ulColor, 0xFF0000FFu);
}

TEST_F(GizmosOnMesa, TheRigDrawsItsFrustumAndUpMarkerInWhite) {
  aim(vec(0.0f, 3.0f, 10.0f), vec(0.0f, 0.0f, 0.0f));
  cCamera3DUI rig;
  flush();
  walk(rig);
  const std::vector<cLineArt::sShape> lines = queued(cLineArt::kSHAPE_LINE);
  ASSERT_EQ(lines.size(), 17u);
  for (const auto& l : lines) EXPECT_TRUE(sameColour(l.colour, cLineArt::kWhite));
  EXPECT_EQ(queued(cLineArt::kSHAPE_SPHERE).size(), 4u) << "the four spheres; the translate handle is hidden";
  EXPECT_TRUE(near3(lines[0].vector[1], 0, 0, 1, 1e-6f)) << "eye to target";
  EXPECT_TRUE(near3(lines[1].vector[1], 0, 1, 0, 1e-6f)) << "eye to up";
  // The near rectangle at z 0.2 and the far one at z 1, corners from the top left round
  // (side is -x here, so "left" lies at +x).
  const float hn = 0.0828427f, wn = 0.1467006f, hf = 0.4142136f, wf = 0.7335032f;
  const float nearCorners[4][2] = {{wn, hn}, {wn, -hn}, {-wn, -hn}, {-wn, hn}};
  const float farCorners[4][2] = {{wf, hf}, {wf, -hf}, {-wf, -hf}, {-wf, hf}};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    EXPECT_TRUE(near3(lines[2 + i].vector[0], nearCorners[i][0], nearCorners[i][1], 0.2f, 1e-6f)) << i;
    EXPECT_TRUE(near3(lines[2 + i].vector[1], nearCorners[j][0], nearCorners[j][1], 0.2f, 1e-6f)) << i;
    EXPECT_TRUE(near3(lines[6 + i].vector[0], farCorners[i][0], farCorners[i][1], 1.0f, 1e-6f)) << i;
    EXPECT_TRUE(near3(lines[6 + i].vector[1], farCorners[j][0], farCorners[j][1], 1.0f, 1e-6f)) << i;
    EXPECT_TRUE(near3(lines[10 + i].vector[0], nearCorners[i][0], nearCorners[i][1], 0.2f, 1e-6f)) << i;
    EXPECT_TRUE(near3(lines[10 + i].vector[1], farCorners[i][0], farCorners[i][1], 1.0f, 1e-6f)) << i;
  }
  // The up marker over the middle of the far rectangle's top edge.
  EXPECT_TRUE(near3(lines[14].vector[0], 0.0f, hf * 1.5f, 1.0f, 1e-5f)) << "apex";
  EXPECT_TRUE(near3(lines[14].vector[1], 4.0f * hf * 0.1f, hf * 1.1f, 1.0f, 1e-5f)) << "first base corner";
  EXPECT_TRUE(near3(lines[15].vector[1], -4.0f * hf * 0.1f, hf * 1.1f, 1.0f, 1e-5f)) << "second base corner";
  EXPECT_TRUE(near3(lines[16].vector[1], 0.0f, hf * 1.5f, 1.0f, 1e-5f));
  // A hidden rig draws nothing.
  flush();
  rig.setEnableVisible(false);
  walk(rig);
  EXPECT_EQ(art()->getQueueNumber(), 0u);
}

TEST_F(GizmosOnMesa, ATreeLargerThanTheFramesQueuesDrawsPartly) {
  aim(vec(0.0f, 0.0f, 30.0f), vec(0.0f, 0.0f, 0.0f));
  cNull3DUI tree;
  for (int i = 0; i < 200; ++i) {
    auto* sphere = new cSphere3DUI;
    sphere->setRadius(0.1f);
    sphere->setLocalPosition(vec(static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 0.0f));
    tree.addChild(sphere);
    auto* axis = new cAxis3DUI;
    axis->setEndPoint(1, vec(0.5f, 0.0f, 0.0f));
    sphere->addChild(axis);
  }
  flush();
  walk(tree);
  EXPECT_EQ(art()->getQueueNumber(), cRenderer::kLineArtCapacity);
  EXPECT_EQ(renderer_->getDebugVectorNumber(), cRenderer::kDebugVectorCapacity);
  flush();
  EXPECT_EQ(art()->getQueueNumber(), 0u);
}

TEST_F(GizmosOnMesa, TheHandlesArrowsShowRedGreenBlueAndThePickedOneYellow) {
  aim(vec(3.0f, 2.5f, 4.0f), vec(0.0f, 0.0f, 0.0f));
  auto* handle = new cTrans3DUI;
  root()->addChild(handle);
  const _sVector3d middles[3] = {vec(0.575f, 0, 0), vec(0, 0.575f, 0), vec(0, 0, 0.575f)};
  std::vector<uint8_t> rgba = frame();
  EXPECT_TRUE(colourNear(rgba, middles[0], red)) << "x";
  EXPECT_TRUE(colourNear(rgba, middles[1], green)) << "y";
  EXPECT_TRUE(colourNear(rgba, middles[2], blue)) << "z";
  EXPECT_FALSE(colourNear(rgba, vec(-0.575f, 0, 0), red)) << "nothing on the other side";

  // A press that the debugger's tab takes (it lies under the pointer) picks nothing.
  cTabUI* tab = static_cast<cTabUI*>(cRenderer::getDebugger()->getTabUI());
  int x = 0, y = 0;
  pixelOf(middles[0], x, y);
  tab->minimize(false);
  tab->setPosition({static_cast<float>(x - 100), static_cast<float>(y - 100)});
  _sInterface::onMouseMove(x, y);
  _sInterface::onMouseButton(1, true);
  frame();
  _sInterface::onMouseButton(1, false);
  frame();
  EXPECT_NE(cRenderer::getDebugger()->getTopUI()->getFocused(), nullptr);
  EXPECT_FALSE(handle->hasPicked());
  // The tab out of the way and the focus given up on empty space, the press picks the arrow.
  tab->minimize(true);
  tab->setPosition({1240.0f, 32.0f});
  _sInterface::onMouseMove(20, windowHeight() - 20);
  _sInterface::onMouseButton(1, true);
  frame();
  _sInterface::onMouseButton(1, false);
  frame();
  EXPECT_EQ(cRenderer::getDebugger()->getTopUI()->getFocused(), nullptr);
  _sInterface::onMouseMove(x, y);
  _sInterface::onMouseButton(1, true);
  frame();
  _sInterface::onMouseButton(1, false);
  rgba = frame();
  ASSERT_TRUE(handle->getChild(0)->isPicked());
  EXPECT_TRUE(colourNear(rgba, middles[0], yellow)) << "the picked arrow";
  EXPECT_FALSE(colourNear(rgba, middles[0], red));
  EXPECT_TRUE(colourNear(rgba, middles[1], green));
  EXPECT_TRUE(colourNear(rgba, middles[2], blue));
}

TEST_F(GizmosOnMesa, TheRigsFrustumLinesReachTheFrame) {
  aim(vec(2.5f, 1.5f, -1.5f), vec(0.0f, 0.0f, 0.5f));
  auto* rig = new cCamera3DUI;
  root()->addChild(rig);
  const std::vector<uint8_t> rgba = frame();
  const float hf = 0.4142136f, wf = 0.7335032f, hn = 0.0828427f, wn = 0.1467006f;
  // The middles of the far rectangle's edges and of the four edges from near to far.
  const _sVector3d points[] = {vec(0.0f, hf, 1.0f),  vec(0.0f, -hf, 1.0f),
                               vec(wf, 0.0f, 1.0f),  vec(-wf, 0.0f, 1.0f),
                               vec((wn + wf) / 2, (hn + hf) / 2, 0.6f), vec((wn + wf) / 2, -(hn + hf) / 2, 0.6f),
                               vec(-(wn + wf) / 2, (hn + hf) / 2, 0.6f), vec(-(wn + wf) / 2, -(hn + hf) / 2, 0.6f)};
  for (const _sVector3d& p : points) EXPECT_TRUE(colourNear(rgba, p, white)) << p.x << " " << p.y << " " << p.z;
  EXPECT_FALSE(colourNear(rgba, vec(1.5f, -1.0f, 0.5f), white)) << "off the rig";
}

}  // namespace
