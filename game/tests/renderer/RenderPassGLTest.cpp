// The render pass's execution under Xvfb, read back from its targets: an open pass without
// packets leaves its target; the order of clear, begin callback, packets by phase, query
// packets and end callback; the depth-bias base while it runs; the render-target switch on the
// bound buffer; a cube pass over six faces with one colour clear and its camera kept.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/system/System.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/tests/renderer/RenderTargetFixture.h"

namespace {

using render_test::Texel;

// Reads one pixel of the given framebuffer and then binds back the one that was current, so a
// check in the middle of a test does not change what later code draws into. The bytes start at
// zero, so a read that writes nothing gives {0, 0, 0, 0}, which matches none of the opaque colours
// expected here.
Texel pixelOf(uint32_t framebuffer, int x, int y) {
  GLint before = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &before);
  zirn::g_glh_helper.glBindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
  uint8_t p[4] = {0, 0, 0, 0};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  zirn::g_glh_helper.glBindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(before));
  return {p[0], p[1], p[2], p[3]};
}

// Paints the whole colour buffer, so that a later read tells whether the pass cleared it. The
// scissor test and the colour mask both limit glClear, hence they are opened first. Only the
// binding is put back; the scissor, mask and clear colour stay as set here.
void fill(uint32_t framebuffer, float r, float g, float b) {
  GLint before = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &before);
  zirn::g_glh_helper.glBindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  zirn::g_glh_helper.glBindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(before));
}

// What the callbacks leave for a test to check once executePacketList has returned. The order of
// the letters in events is the order of the calls: b begin, e end, q query, + or - a packet.
struct Log {
  std::string events;
  std::vector<Texel> seenAtBegin;
  int32_t depthBiasBase = 0;
  // Filled in by setUp, before a callback can run; onFace reaches the camera through it.
  cRenderPass* pass = nullptr;
  std::vector<GLint> framebuffers;
  std::vector<_sSerial::_sVector3d> directions;
};

// Leaves a q in the log when the pass draws it. The log is borrowed and has to outlive the query.
class RecordingQuery : public iQueryPacket {
public:
  explicit RecordingQuery(Log* log) : log_(log) {}
  void onDraw() override { log_->events += "q"; }

private:
  Log* log_;
};

// Reads from whatever framebuffer is bound at the moment of the call and binds none itself, so the
// pixel shows both that the pass has bound its target and that the clear came before the callback.
void onBegin(void* data) {
  auto* log = static_cast<Log*>(data);
  log->events += "b";
  log->depthBiasBase = _sScene::slDepthBiasBase;
  uint8_t p[4] = {0, 0, 0, 0};
  glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  log->seenAtBegin.push_back({p[0], p[1], p[2], p[3]});
}
void onEnd(void* data) { static_cast<Log*>(data)->events += "e"; }
// A packet's callback: '+' inside the transparent phase, '-' outside.
void onPacket(void* data) {
  auto* log = static_cast<Log*>(data);
  log->events += (_sSystem::ulFlags & _sSystem::kFLAG_TRANSPARENT_PHASE) != 0 ? "+" : "-";
}
// Runs as an ordinary packet callback, once for each face of a cube pass. Taking the position from
// the interest point leaves the view direction alone, which can be compared with the axes wherever
// the camera stands.
void onFace(void* data) {
  auto* log = static_cast<Log*>(data);
  GLint fb = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &fb);
  log->framebuffers.push_back(fb);
  const _sCamera* c = log->pass->getAttachedCamera();
  log->directions.push_back({c->vInterest.x - c->vPosition.x, c->vInterest.y - c->vPosition.y,
                             c->vInterest.z - c->vPosition.z});
}

class RenderPassOnMesa : public render_test::RenderTargetTest {
protected:
  static constexpr unsigned long kSlot = 40;
  void SetUp() override {
    RenderTargetTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function only, so it has to be
    // asked for here before anything else is set up.
    if (IsSkipped() || HasFatalFailure()) return;
    camera_.setPerspective(1.0f, 1.0f, 0.5f, 100.0f);
    // The camera stands off the origin and looks along -Z from a distance of 3, so a face
    // direction taken from the interest point alone would not match.
    camera_.vPosition = {1, 2, 3};
    camera_.vInterest = {1, 2, 0};
    camera_.setLookAt();
  }
  // Called by the base TearDown before the graphics go down, while the pass and the cube can still
  // free what they hold on GL. The pass goes first, as cube_ may be its target.
  void release() override {
    pass_.terminate();
    cube_.destroy();
    // The pass leaves its view-projection behind; the next test starts from none.
    cRenderer::s_m4ViewProj = _sSerial::_sMatrix44::unit;
    cRenderer::s_m4WorldViewProj = _sSerial::_sMatrix44::unit;
    cRenderer::s_pm3World = nullptr;
  }
  // A pass on target with the given clears, viewport the target's size.
  void setUp(_sSceneFrameBuffer* target, bool clearColour, uint32_t size) {
    _sScene::initializePacket();
    pass_.initialize(kSlot);
    pass_.attachFrameBuffer(target);
    pass_.attachCamera(&camera_);
    // This colour reads back as {0, 255, 0, 255}, which stands apart from the red that fill puts
    // in beforehand.
    pass_.setViewportClearMode(clearColour, true, _sSerial::_sColor8{0xFF00FF00u});
    const auto n = static_cast<int32_t>(size);
    const _sScreenCoord viewport = {0, 0, n, n, n, n};  // on the target, not the window
    pass_.setViewport(&viewport);
    pass_.setExecutePacketListBeginCallback(&onBegin, &log_);
    pass_.setExecutePacketListEndCallback(&onEnd, &log_);
    pass_.beginPacketList();
    log_.pass = &pass_;
  }
  // A callback packet with the key given.
  void addKeyed(uint64_t key, void (*proc)(void*)) {
    pass_.addCallBack(0, proc, &log_);
    // The packet just added is the last of the list, so its key is replaced there. The key decides
    // its phase and its place in the sort, whatever order the tests add in.
    pass_.getPacketList()[pass_.getPacketNumber() - 1]->ullKey = key;
  }

  _sCamera camera_;
  cRenderPass pass_;
  cFrameBuffer cube_;
  Log log_;
};

TEST_F(RenderPassOnMesa, AnOpenPassWithoutPacketsLeavesItsTarget) {
  cFrameBuffer* fb = buffer(8, 8, 24);
  fill(fb->getFrameBufferObject(), 1, 0, 0);
  setUp(fb, true, 8);
  pass_.executePacketList();
  // Without packets not even the begin and end callbacks are called.
  EXPECT_EQ(log_.events, "");
  EXPECT_TRUE(render_test::near(pixelOf(fb->getFrameBufferObject(), 3, 3), {255, 0, 0, 255}));
}

TEST_F(RenderPassOnMesa, ClearBeginPhasesQueriesEndInOrder) {
  cFrameBuffer* fb = buffer(8, 8, 24);
  fill(fb->getFrameBufferObject(), 1, 0, 0);
  setUp(fb, true, 8);
  // The value 0 differs from the 128 expected after the run, so the two checks tell the base in
  // force during the execution from the one put back at its end.
  pass_.setDepthBiasBase(0);
  pass_.setMaxQueryPacketNumber(4);
  RecordingQuery query(&log_);
  pass_.addQueryPacket(&query);
  // Added out of order: the sort runs them by key.
  addKeyed(0x3000000000000001ull, &onPacket);  // after the transparent phase
  addKeyed(0x2000000000000001ull, &onPacket);  // inside it
  addKeyed(0x0000000000000001ull, &onPacket);  // opaque
  addKeyed(0x1000000000000001ull, &onPacket);  // punch-through
  pass_.executePacketList();
  // Sorted by the top digit of the key, 0, 1, 2, 3, the packets give '-', '-', '+', '-'. The query
  // was added first and still comes after them, just before the end callback.
  EXPECT_EQ(log_.events, "b--+-qe");
  ASSERT_EQ(log_.seenAtBegin.size(), 1u);
  EXPECT_TRUE(render_test::near(log_.seenAtBegin[0], {0, 255, 0, 255})) << "bound and cleared before the callback";
  EXPECT_EQ(log_.depthBiasBase, 0);
  EXPECT_EQ(_sScene::slDepthBiasBase, 128);
  EXPECT_EQ(pass_.getQueryPacketNumber(), 0u) << "queries live for one execution";
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_TRANSPARENT_PHASE, 0u);

  // Without the raster flag the phase markers stay out: the bit never rises.
  log_.events.clear();
  pass_.beginPacketList();
  // The key still starts with 2, the transparent phase, yet the packet now logs '-'. No q appears,
  // as the query went with the first execution.
  pass_.setEnableRasterFlag(false);
  addKeyed(0x2000000000000001ull, &onPacket);
  pass_.executePacketList();
  EXPECT_EQ(log_.events, "b-e");
}

TEST_F(RenderPassOnMesa, SwitchingToTheBoundTargetResetsNothing) {
  cFrameBuffer* fb = buffer(8, 8);
  // Makes the switch to the window that follows a real change of target, so that it does reset the
  // state.
  cRender::setRenderTarget(fb, true);
  cRender::setRenderTarget(nullptr, true);  // the window: the state reset
  EXPECT_EQ(_sRender::bk_pFrameBuffer, nullptr);
  // Blending serves as the marker: a reset on the second switch to the window would turn it off.
  _sRender::setEnableAlphaBlend(true);
  cRender::setRenderTarget(nullptr, true);
  EXPECT_TRUE(_sRender::bk_isAlphaBlend) << "a second switch to the bound target keeps the state";
  cRender::setRenderTarget(fb, true);
  EXPECT_EQ(render_test::boundFramebuffer(), static_cast<GLint>(fb->getFrameBufferObject()));
  // Turned off again so that blending does not stay on for the next test.
  _sRender::setEnableAlphaBlend(false);
}

TEST_F(RenderPassOnMesa, ACubePassFillsSixFacesClearsColourOnceAndKeepsTheCamera) {
  ASSERT_TRUE(cube_.initialize(8, 8, _sScene::kTEXTUREFORMAT_RGBA8, 24, 0, nullptr, nullptr, false, true));
  setUp(&cube_, true, 8);
  pass_.enableRenderCube();
  cCubeSceneFrameBuffer* faces = pass_.getCubeFrameBuffer();
  ASSERT_NE(faces, nullptr);
  for (int f = 0; f < 6; ++f) {
    ASSERT_NE(faces->getSceneFrameBuffer(f), nullptr) << f;
    ASSERT_TRUE(faces->getSceneFrameBuffer(f)->isFrameBufferObject()) << f;
    // Red on every face beforehand, so a green one later can only come from the clear of the pass.
    fill(faces->getSceneFrameBuffer(f)->getFrameBufferObject(), 1, 0, 0);
  }
  // The faces are numbered 0 to 5; the index just past them gives null.
  EXPECT_EQ(faces->getSceneFrameBuffer(6), nullptr);
  // The pass turns the attached camera from face to face, so a copy is kept to compare with
  // afterwards.
  const _sCamera before = camera_;
  pass_.addCallBack(0, &onFace, &log_);
  pass_.executePacketList();
  // One packet was added; six records mean that the list ran once for each face.
  ASSERT_EQ(log_.framebuffers.size(), 6u);
  const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int i = 0; i < 6; ++i) {
    const int f = 5 - i;  // faces from -Z down to +X
    EXPECT_EQ(log_.framebuffers[i], static_cast<GLint>(faces->getSceneFrameBuffer(f)->getFrameBufferObject())) << f;
    EXPECT_NEAR(log_.directions[i].x, directions[f][0], 1e-5f) << f;
    EXPECT_NEAR(log_.directions[i].y, directions[f][1], 1e-5f) << f;
    EXPECT_NEAR(log_.directions[i].z, directions[f][2], 1e-5f) << f;
    // Face 5 is drawn first, at i = 0, and takes the single colour clear; the other five keep
    // their red.
    const Texel want = f == 5 ? Texel{0, 255, 0, 255} : Texel{255, 0, 0, 255};
    EXPECT_TRUE(render_test::near(pixelOf(faces->getSceneFrameBuffer(f)->getFrameBufferObject(), 4, 4), want)) << f;
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(camera_.mtxView.m[r][c], before.mtxView.m[r][c]);
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(camera_.mtxProjection.m[r][c], before.mtxProjection.m[r][c]);
  }
  // While the faces are drawn the interest point moves: for -Z it lies at z = 3 - 1 = 2. Finding 0
  // again shows that the value from SetUp is back.
  EXPECT_FLOAT_EQ(camera_.vInterest.z, 0.0f);
}

}  // namespace
