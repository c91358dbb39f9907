// The occlusion queries, query packets, GPU timer and line art on the tests' Mesa: the ring's
// order and its refusals, its text, a packet's test quad drawn from a render pass's callback
// and the visible share it reads back frames later (behind the far plane, half off the
// screen, moved by its depth bias, the sun's quad at the top edge), the timer's alternating
// queries, and line art seen in the frame.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/GPUTimer.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/OcclusionQuery.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/Renderer.h"
#include "game/tests/renderer/RenderTargetFixture.h"
#include "game/util/Primitive.h"

namespace {

using render_test::download;
using render_test::Image;

#ifndef GL_TIME_ELAPSED_EXT
// Defined here just for GL headers that lack the name, so the timer tests build with either.
#define GL_TIME_ELAPSED_EXT 0x88BF
#endif

// Two empty fixtures over one base, so the query tests and the timer tests report as separate
// suites with the same set-up.
class OcclusionQueryOnMesa : public render_test::RenderTargetTest {};
class GpuTimerOnMesa : public render_test::RenderTargetTest {};

// A w x h pixel square at the lower left of the window, by the fixed-function path.
void drawSquare(int w, int h) {
  // Puts the render state at its defaults first; the direct GL calls after it then override what
  // this draw needs.
  _sRender::initializeRenderStatus();
  glViewport(0, 0, 64, 64);
  // With depth test and culling off no fragment is rejected, so the sample count equals the
  // square's area.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel of the 64 x 64 viewport, so a 10 x 10 square passes exactly 100 samples.
  glOrtho(0, 64, 0, 64, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(w, 0);
  glVertex2i(w, h);
  glVertex2i(0, h);
  glEnd();
  // Leaves the projection as identity again, so the pixel projection does not leak into later
  // draws. The modelview is identity already.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
}

// The head's result once GL has it.
bool awaitValue(cOcclusionQuery& ring, uint32_t* samples) {
  // Tries up to 100 times, finishing GL before each one. A success consumes the result: the head
  // is freed and moves on. A head that is free or still counting never yields a value, so the
  // helper then returns false.
  for (int i = 0; i < 100; ++i) {
    glFinish();
    if (ring.getValue(samples)) return true;
  }
  return false;
}

GLint currentQuery(GLenum target) {
  // GL reports 0 when no query is active on the target; -1 remains if the call wrote nothing.
  GLint name = -1;
  zirn::g_glh_helper.glGetQueryiv(target, GL_CURRENT_QUERY_ARB, &name);
  return name;
}

TEST_F(OcclusionQueryOnMesa, QueriesRunInRingOrderAndAFullRingRefuses) {
  cOcclusionQuery ring;
  ring.initialize(4);
  // Squares of 10 x 10 and 6 x 6 alternate with empty queries, so a result delivered out of order
  // shows up as a wrong count.
  const uint32_t drawn[4] = {100, 0, 36, 0};
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(ring.beginQuery()) << i;
    EXPECT_EQ(currentQuery(GL_SAMPLES_PASSED_ARB), static_cast<GLint>(ring.getQuery(i)->ulName)) << i;
    if (drawn[i] != 0) drawSquare(drawn[i] == 100 ? 10 : 6, drawn[i] == 100 ? 10 : 6);
    ASSERT_TRUE(ring.endQuery()) << i;
    EXPECT_EQ(ring.getQuery(i)->state, cOcclusionQuery::sQuery::kSTATE_ID_END) << i;
  }
  EXPECT_EQ(ring.getActiveQueryNumber(), 4u);
  // All four queries are ended but unread, and an unread query is not reused, so a begin is
  // refused instead of overwriting a result.
  EXPECT_FALSE(ring.beginQuery()) << "no query free: the frame is skipped";
  EXPECT_FALSE(ring.endQuery()) << "none counting";
  // The results in the order the queries were begun.
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t samples = 12345;
    ASSERT_TRUE(awaitValue(ring, &samples)) << i;
    EXPECT_EQ(samples, drawn[i]) << i;
    // The head steps on by one for each result taken and wraps: after the fourth, (3 + 1) % 4 = 0.
    EXPECT_EQ(ring.getHead(), (i + 1) % 4);
    EXPECT_EQ(ring.getQuery(i)->state, cOcclusionQuery::sQuery::kSTATE_ID_FREE);
  }
  EXPECT_EQ(ring.getActiveQueryNumber(), 0u);
  // With nothing pending the call returns before it needs the output pointer, so null is accepted
  // here.
  EXPECT_FALSE(ring.getValue(nullptr)) << "nothing pending";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OcclusionQueryOnMesa, TheHeadStillCountingGivesNoValue) {
  cOcclusionQuery ring;
  ring.initialize(2);
  uint32_t samples = 7;
  // Free head ...
  ASSERT_TRUE(ring.beginQuery());
  drawSquare(4, 4);
  glFinish();
  // ... counting head: no value however long one waits.
  EXPECT_FALSE(ring.getValue(&samples));
  EXPECT_EQ(samples, 7u);
  EXPECT_EQ(ring.getHead(), 0u);
  ASSERT_TRUE(ring.endQuery());
  ASSERT_TRUE(awaitValue(ring, &samples));
  // The 4 x 4 square drawn before the refused read is counted in full.
  EXPECT_EQ(samples, 16u);
  // The next query goes to the new head.
  ASSERT_TRUE(ring.beginQuery());
  // The first result moved the head from 0 to 1, and with nothing pending the new query is taken
  // at the head.
  EXPECT_EQ(ring.getQuery(1)->state, cOcclusionQuery::sQuery::kSTATE_ID_BEGIN);
  EXPECT_FALSE(ring.getValue(&samples));
  ring.endQuery();
}

TEST_F(OcclusionQueryOnMesa, AnEmptyRingRefusesEverything) {
  cOcclusionQuery ring;
  // A ring of zero queries is valid: each call has to refuse before it takes an index modulo the
  // size.
  ring.initialize(0);
  uint32_t samples = 3;
  EXPECT_FALSE(ring.beginQuery());
  EXPECT_FALSE(ring.endQuery());
  EXPECT_FALSE(ring.getValue(&samples));
  EXPECT_EQ(ring.getActiveQueryNumber(), 0u);
  // The first line of the dump is an address that differs from run to run, so the header line is
  // looked for right after the first line break.
  EXPECT_EQ(ring.getDumpText().find("\theader: 0\n"), ring.getDumpText().find('\n') + 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OcclusionQueryOnMesa, DestroyEndsACountingQueryBeforeDeletingIt) {
  cOcclusionQuery ring;
  ring.initialize(3);
  // The names are copied first because destroy empties the ring, and they are needed afterwards to
  // ask GL about them.
  const GLuint names[3] = {ring.getQuery(0)->ulName, ring.getQuery(1)->ulName, ring.getQuery(2)->ulName};
  ASSERT_TRUE(ring.beginQuery());
  ASSERT_NE(currentQuery(GL_SAMPLES_PASSED_ARB), 0);
  ring.destroy();
  // GL must have no active query once the ring is gone; otherwise the next begin on this target,
  // from whatever ring, would be an error.
  EXPECT_EQ(currentQuery(GL_SAMPLES_PASSED_ARB), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  for (GLuint name : names) EXPECT_FALSE(zirn::g_glh_helper.glIsQuery(name)) << name;
  EXPECT_EQ(ring.getQueryNumber(), 0u);
  // Initialising again starts a fresh ring; initialising over a counting one ends it too.
  ring.initialize(2);
  ASSERT_TRUE(ring.beginQuery());
  // Initialising drops the old queries first, so the one left counting is ended and the size
  // becomes 1, not 3.
  ring.initialize(1);
  EXPECT_EQ(currentQuery(GL_SAMPLES_PASSED_ARB), 0);
  EXPECT_EQ(ring.getQueryNumber(), 1u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OcclusionQueryOnMesa, TheDumpNamesTheAddressHeadAndStates) {
  cOcclusionQuery ring;
  ring.initialize(3);
  ASSERT_TRUE(ring.beginQuery());
  ASSERT_TRUE(ring.endQuery());
  // Begins a second query and leaves it open, so the three entries show one ended, one counting
  // and one free state.
  ASSERT_TRUE(ring.beginQuery());
  const std::string text = ring.getDumpText();
  const size_t eol = text.find('\n');
  ASSERT_NE(eol, std::string::npos);
  const std::string address = text.substr(0, eol);
  EXPECT_GE(address.size(), 8u);
  EXPECT_EQ(address.find_first_not_of("0123456789abcdef"), std::string::npos) << address;
  // The first line is the ring's own address in lower-case hex without a prefix, so parsing it
  // gives back the pointer.
  EXPECT_EQ(std::strtoull(address.c_str(), nullptr, 16), reinterpret_cast<uintptr_t>(&ring));
  EXPECT_EQ(text.substr(eol + 1), "\theader: 0\n\t0 kSTATE_ID_END\n\t1 kSTATE_ID_BEGIN\n\t2 kSTATE_ID_FREE\n");
  // Ends the open query before the name checks, which need no ring.
  ring.endQuery();
  const struct {
    // The last two rows lie outside the three states; the lookup must answer with a fixed text
    // rather than index past its names.
    uint32_t state;
    const char* name;
  } names[] = {
      {0, "kSTATE_ID_FREE"}, {1, "kSTATE_ID_BEGIN"}, {2, "kSTATE_ID_END"}, {3, "UNKNOWN"}, {0xFFFFFFFFu, "UNKNOWN"}};
  for (const auto& n : names) EXPECT_STREQ(cOcclusionQuery::getStateName(n.state), n.name) << n.state;
}

// ---- Query packets -------------------------------------------------------------------------

// The visible share's arithmetic, through a packet that exposes it.
class ShareProbe : public cBillboardQueryPacket {
public:
  using iQueryPacket::takeVisibility;
};

TEST(QueryPacket, VisibilityIsTheSampleShareOfTheQuadCappedAtOne) {
  // The share is samples / (sx * sy * w * h). The default quad covers 16 * 16 = 256 pixels, so 128
  // samples give 0.5; 0.1 of 100 on both axes is 100 pixels, so 50 samples give 0.5. A zero width
  // makes the area zero, and the result is 0 instead of a division by it.
  const struct {
    uint32_t samples;
    float sx, sy, w, h;
    float visibility;
  } cases[] = {
      {256, 16.0f / 1360, 16.0f / 768, 1360, 768, 1.0f},
      {128, 16.0f / 1360, 16.0f / 768, 1360, 768, 0.5f},
      {1024, 16.0f / 1360, 16.0f / 768, 1360, 768, 1.0f},  // multisampled: more samples than pixels
      {0, 16.0f / 1360, 16.0f / 768, 1360, 768, 0.0f},
      {50, 0.1f, 0.1f, 100, 100, 0.5f},
      {50, 16.0f / 1360, 16.0f / 768, 0, 768, 0.0f},  // no viewport
  };
  for (const auto& c : cases) {
    ShareProbe probe;
    probe.takeVisibility(c.samples, c.sx, c.sy, c.w, c.h);
    EXPECT_FLOAT_EQ(probe.getVisibility(), c.visibility) << c.samples << " of " << c.sx * c.sy * c.w * c.h;
  }
}

class QueryPacketOnMesa : public render_test::RenderTargetTest {
protected:
  QueryPacketOnMesa() : RenderTargetTest(true) {}
  void SetUp() override {
    RenderTargetTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // checked here before GL objects are made.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(post_.initialize());
    // Packets find their test shader through this singleton and its post effect, so both are in
    // place before a packet is initialised.
    tSingletonSupport<cRenderer>::_pInstance = &renderer_;
    renderer_.setPostEffect(&post_);
    // With a unit matrix a billboard's position is already in clip space: x of -1 is the left edge
    // and z of 1 the far plane.
    cRenderer::s_m4ViewProj = _sSerial::_sMatrix44::unit;
    // At 1360 x 768 the default quad size comes to exactly 16 x 16 pixels, which the counts and
    // pixel checks below rely on.
    target_ = buffer(1360, 768, 24, 8);
    manager_.initialize(5);
    manager_.attachFrameBuffer(target_);
    _sScreenCoord viewport;
    viewport.slWidth = 1360;
    viewport.slHeight = 768;
    viewport.slFrameWidth = 1360;
    viewport.slFrameHeight = 768;
    manager_.setViewport(&viewport);
    manager_.setBackgroundColor(_sSerial::_sColor8{0xFF000000u});
    camera_.vPosition = {0, 0, -10};
    camera_.vInterest = {0, 0, 0};
    camera_.setLookAt();
    manager_.attachCamera(&camera_);
  }
  void release() override {
    // The manager goes before the post effect and the singleton. The static pointer and matrix
    // outlive the fixture, so they are reset here; the pointer would otherwise refer to a
    // destroyed member.
    manager_.terminate();
    renderer_.setPostEffect(nullptr);
    tSingletonSupport<cRenderer>::_pInstance = nullptr;
    cRenderer::s_m4ViewProj = _sSerial::_sMatrix44::unit;
    post_.destroy();
  }

  // The cast back from void* is valid because frames() passes the address of an iQueryPacket
  // reference. Passing a derived pointer directly would not guarantee the same address.
  static void drawPacket(void* data) { static_cast<iQueryPacket*>(data)->onDraw(); }
  // Frames whose pass executes the packet after its (empty) scene.
  void frames(iQueryPacket& packet, int n) {
    for (int i = 0; i < n; ++i) {
      // The callback has to be added between opening the packet list and executing the scene,
      // since it is run from the pass built out of that list.
      manager_.beginPacketList();
      manager_.addCallBack(0, drawPacket, &packet);
      _sScene::execute();
      // Finishing GL after each frame makes this frame's count available to the packet's next
      // onDraw, so the number of frames needed does not depend on the machine's speed.
      glFinish();
    }
  }

  cPostEffect post_;
  cRenderer renderer_;
  cFrameBuffer* target_ = nullptr;
  _sSceneManager manager_;
  _sCamera camera_;
};

TEST_F(QueryPacketOnMesa, ABillboardReadsItsShareFramesLater) {
  cBillboardQueryPacket packet;
  packet.initialize();
  // The packet uses the sun shader owned by the post effect rather than one of its own.
  EXPECT_EQ(packet.getShader(), post_.getShader(cPostEffect::kSHADER_ID_SUN));
  ASSERT_NE(packet.getOcclusionQuery(), nullptr);
  EXPECT_EQ(packet.getOcclusionQuery()->getQueryNumber(), iQueryPacket::kQueryNumber);
  struct Step {
    const char* what;
    _sSerial::_sVector3d position;
    float depthBias;
    float visibility;
  };
  // Each step differs from the one before in its expected share, apart from the first frames of
  // delay, so a stale result fails the check. A quad centred on x = -1 has 8 of its 16 columns on
  // screen, hence 0.5; depth 0.95 is still inside the far limit of 1 until the bias moves it past.
  const Step steps[] = {
      {"in view: 16 x 16 pixels of 256", {0, 0, 0.5f}, 0, 1.0f},
      {"behind the far plane: an empty query", {0, 0, 2}, 0, 0.0f},
      {"half off the left edge", {-1, 0, 0.5f}, 0, 0.5f},
      {"just before the far plane", {0, 0, 0.95f}, 0, 1.0f},
      {"pushed beyond it by the depth bias", {0, 0, 0.95f}, 1.0f, 0.0f},
  };
  for (const Step& s : steps) {
    packet.setPosition(s.position);
    packet.setDepthBias(s.depthBias);
    // Eight frames let the results of the previous step drain before the share is read.
    frames(packet, 8);
    EXPECT_NEAR(packet.getVisibility(), s.visibility, 1e-3f) << s.what;
  }
  EXPECT_LE(packet.getOcclusionQuery()->getActiveQueryNumber(), iQueryPacket::kQueryNumber);
  packet.destroy();
  EXPECT_EQ(packet.getOcclusionQuery(), nullptr);
  EXPECT_EQ(packet.getShader(), nullptr);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The test quad's own draw, into the packet's ring, from a pass's callback.
class DrawProbe : public cBillboardQueryPacket {
public:
  void onDraw() override {
    // Draws the quad but does not read results, so the count stays in the ring for the test to
    // take itself. When no query is free the frame draws nothing.
    if (!pOcclusionQuery->beginQuery()) return;
    setupTestDraw();
    drawRectangle({0, 0, 0.5f}, {getSizeX(), getSizeY()});
    pOcclusionQuery->endQuery();
  }
};

TEST_F(QueryPacketOnMesa, TheDefaultQuadCounts256SamplesOnTheScreen) {
  DrawProbe probe;
  probe.initialize();
  frames(probe, 1);
  uint32_t samples = 0;
  // Reads the raw sample count from the ring, bypassing the share, whose cap at one would hide an
  // excess.
  ASSERT_TRUE(awaitValue(*probe.getOcclusionQuery(), &samples));
  EXPECT_EQ(samples, 256u) << "16 x 16 pixels of a 1360 x 768 viewport";
  probe.destroy();
}

TEST_F(QueryPacketOnMesa, TheTestQuadIsSeenOnlyWhenMadeVisible) {
  cBillboardQueryPacket packet;
  packet.initialize();
  packet.setPosition({0, 0, 0.5f});
  frames(packet, 1);
  Image out = download(target_->getColorTexture());
  // This is the centre pixel of the target. The query still counts the quad's samples, but the
  // colour stays that of the black background.
  EXPECT_EQ(out.at(680, 384).r, 0) << "counted, not drawn";
  packet.setEnableVisible(true);
  EXPECT_TRUE(packet.isEnableVisible());
  frames(packet, 1);
  out = download(target_->getColorTexture());
  EXPECT_EQ(out.at(680, 384).r, 255);
  // The quad spans 8 pixels to each side of 680, so column 672 is its first and 688 is the first
  // one outside.
  EXPECT_EQ(out.at(680 + 8, 384).r, 0) << "the quad is 16 pixels wide";
  EXPECT_EQ(out.at(680 - 8, 384).r, 255);
  packet.destroy();
}

TEST_F(QueryPacketOnMesa, TheSunSitsAtTheTopEdgeWhenInFront) {
  cSunQueryPacket sun;
  // The first pair is the size in pixels and the second the screen it refers to; the packet stores
  // the ratio, 32 / 1360 by 16 / 768.
  sun.setSize({32, 16}, {1360, 768});
  sun.initialize();
  EXPECT_FLOAT_EQ(sun.getSizeX(), 32.0f / 1360) << "the sun keeps a size set before";
  EXPECT_EQ(sun.getDirection().y, -1.0f);
  sun.setEnableVisible(true);
  camera_.vPosition = {0, 0, 0};
  sun.setDirection({0, 0, -1});
  frames(sun, 8);
  // A full share means the top edge cuts nothing off: the quad lies below it in rows 752 to 767,
  // which is why row 751 is black further down.
  EXPECT_NEAR(sun.getVisibility(), 1.0f, 1e-3f);
  const Image out = download(target_->getColorTexture());
  EXPECT_EQ(out.at(680, 767).r, 255) << "the top row";
  EXPECT_EQ(out.at(680, 767 - 16).r, 0) << "16 rows high";
  EXPECT_EQ(out.at(680 + 40, 767).r, 0) << "32 pixels wide";
  sun.setDirection({0, 0, 1});
  // Runs enough frames for the counts from the visible position to be replaced by those of empty
  // queries.
  frames(sun, 8);
  EXPECT_NEAR(sun.getVisibility(), 0.0f, 1e-3f) << "behind: nothing drawn";

  cBillboardQueryPacket billboard;
  billboard.setSize({32, 16}, {1360, 768});
  // Initialising a billboard overwrites its size, unlike the sun's, so a custom size has to be set
  // after this call.
  billboard.initialize();
  EXPECT_FLOAT_EQ(billboard.getSizeX(), cBillboardQueryPacket::kDefaultSizeX) << "the billboard restores the default";
  EXPECT_FLOAT_EQ(billboard.getSizeY(), cBillboardQueryPacket::kDefaultSizeY);
  sun.destroy();
  billboard.destroy();
}

TEST_F(QueryPacketOnMesa, ForceToUpdateTakesAPendingResultOutsideAPass) {
  cBillboardQueryPacket packet;
  packet.initialize();
  _sScreenCoord viewport;
  viewport.slWidth = 1360;
  viewport.slHeight = 768;
  EXPECT_FALSE(packet.forceToUpdate(viewport)) << "nothing pending";
  packet.setPosition({0, 0, 0.5f});
  frames(packet, 4);
  ASSERT_NEAR(packet.getVisibility(), 1.0f, 1e-3f);
  // What the frames left pending, read outside any pass.
  cOcclusionQuery* ring = packet.getOcclusionQuery();
  // Takes the leftover results one after another until the ring is empty. The bound keeps a result
  // that never arrives from hanging the test; the assertion after the loop then reports it.
  for (int i = 0; i < 100 && ring->getActiveQueryNumber() != 0; ++i) {
    glFinish();
    packet.forceToUpdate(viewport);
  }
  ASSERT_EQ(ring->getActiveQueryNumber(), 0u);
  EXPECT_NEAR(packet.getVisibility(), 1.0f, 1e-3f);
  // An empty query of the packet's own: its result replaces the share.
  ASSERT_TRUE(ring->beginQuery());
  ring->endQuery();
  bool taken = false;
  for (int i = 0; i < 100 && !taken; ++i) {
    glFinish();
    taken = packet.forceToUpdate(viewport);
  }
  ASSERT_TRUE(taken);
  EXPECT_FLOAT_EQ(packet.getVisibility(), 0.0f) << "an empty query counts nothing";
  packet.destroy();
  EXPECT_FALSE(packet.forceToUpdate(viewport)) << "destroyed";
}

TEST_F(QueryPacketOnMesa, DestroyWhileCountingEndsTheQuery) {
  cSunQueryPacket sun;
  sun.initialize();
  // Started straight on the ring and left open, the state a packet would be in if it were
  // destroyed between begin and end.
  ASSERT_TRUE(sun.getOcclusionQuery()->beginQuery());
  ASSERT_NE(currentQuery(GL_SAMPLES_PASSED_ARB), 0);
  sun.destroy();
  EXPECT_EQ(currentQuery(GL_SAMPLES_PASSED_ARB), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Without a renderer there is no test shader.
  tSingletonSupport<cRenderer>::_pInstance = nullptr;
  // Initialising a destroyed packet again is allowed, and a missing renderer leaves the shader
  // null instead of failing.
  sun.initialize();
  EXPECT_EQ(sun.getShader(), nullptr);
  // Puts the singleton back before the sun leaves scope and the fixture is released.
  tSingletonSupport<cRenderer>::_pInstance = &renderer_;
}

// ---- GPU timer ---------------------------------------------------------------------------

TEST_F(GpuTimerOnMesa, TicksAlternateTheTwoQueries) {
  cGPUTimer timer;
  timer.initialize();
  ASSERT_NE(timer.getTimerQuery(), nullptr);
  ASSERT_EQ(timer.getTimerQuery()->getQueryNumber(), 2u);
  // Kept aside because destroy deletes the query array, and the names are checked against GL after
  // that.
  const GLuint names[2] = {timer.getTimerQuery()->getQueryName(0), timer.getTimerQuery()->getQueryName(1)};
  EXPECT_FALSE(timer.isRunning());
  EXPECT_EQ(currentQuery(GL_TIME_ELAPSED_EXT), 0);
  const struct {
    uint32_t index;
    // The index starts at 0 and flips before a query is begun, so the first tick opens query 1. No
    // frame has been completed by then, so there is a previous one from the second tick on.
    bool previous;
  } ticks[] = {{1, false}, {0, true}, {1, true}, {0, true}};
  for (const auto& t : ticks) {
    // One tick ends the running query, if there is one, and begins the other, since GL allows a
    // single active query per target.
    timer.tick();
    EXPECT_EQ(timer.getIndex(), t.index);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.hasPrevious(), t.previous);
    EXPECT_EQ(currentQuery(GL_TIME_ELAPSED_EXT), static_cast<GLint>(names[t.index]));
    drawSquare(8, 8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << t.index;
  }
  EXPECT_EQ(timer.getPastTimePrev(), 0u);
  timer.stop();
  EXPECT_FALSE(timer.isRunning());
  EXPECT_FALSE(timer.hasPrevious());
  EXPECT_EQ(currentQuery(GL_TIME_ELAPSED_EXT), 0);
  timer.stop();  // not running: nothing to end
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // After a stop the next tick opens the other query again, with no previous frame.
  timer.tick();
  // The last tick before the stop used query 0, and stopping does not reset the index, so the flip
  // leads to 1.
  EXPECT_EQ(timer.getIndex(), 1u);
  EXPECT_FALSE(timer.hasPrevious());
  timer.destroy();
  EXPECT_EQ(timer.getTimerQuery(), nullptr);
  for (GLuint name : names) EXPECT_FALSE(zirn::g_glh_helper.glIsQuery(name));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GpuTimerOnMesa, TheQueryArrayMakesAndDeletesItsNames) {
  cTimerQuery queries;
  queries.initialize(3);
  ASSERT_EQ(queries.getQueryNumber(), 3u);
  const GLuint first = queries.getQueryName(0);
  EXPECT_NE(first, 0u);
  // An index past the end answers 0, which GL never hands out as a query name.
  EXPECT_EQ(queries.getQueryName(3), 0u);
  queries.beginQuery(2);
  EXPECT_EQ(currentQuery(GL_TIME_ELAPSED_EXT), static_cast<GLint>(queries.getQueryName(2)));
  // Ending takes no index because GL ends whichever query is active on the target.
  queries.endQuery();
  EXPECT_EQ(queries.getTimer(2), 0u);
  // A second initialise deletes the three old names before it makes the new one.
  queries.initialize(1);
  EXPECT_FALSE(zirn::g_glh_helper.glIsQuery(first));
  EXPECT_EQ(queries.getQueryNumber(), 1u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- Line art in the frame ---------------------------------------------------------------

class LineArtOnMesa : public render_test::RenderTargetTest {
protected:
  void SetUp() override {
    RenderTargetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The shared work buffer is made before cPrimitive is initialised, and release() takes the two
    // down in the opposite order.
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    cPrimitive::initialize();
    manager_.initialize(6);
    manager_.setBackgroundColor(_sSerial::_sColor8{0xFF000000u});
    camera_.vPosition = {0, 0, 10};
    camera_.vInterest = {0, 0, 0};
    // The view looks from z = 10 at the origin, so a line along x through the origin crosses the
    // middle of the window.
    camera_.setLookAt();
    camera_.setPerspective(1.0f, 1.0f, 1.0f, 100.0f);
    manager_.attachCamera(&camera_);
  }
  void release() override {
    manager_.terminate();
    cPrimitive::terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
  }
  // The reddest pixel of the column through the middle of the window.
  int reddestInTheMiddle() {
    int best = 0;
    // Searches 16 rows around the centre instead of one, so the exact row the line is rasterised
    // to does not matter. Pixels with much green are left out, so white or yellow does not pass
    // for red; with no match the result is 0.
    for (int y = 24; y < 40; ++y) {
      const mesa_test::Rgba p = mesa_test::readPixel(32, y);
      if (p.g < 64 && p.r > best) best = p.r;
    }
    return best;
  }
  _sSceneManager manager_;
  _sCamera camera_;
};

TEST_F(LineArtOnMesa, LinesReachTheFrameNowOrAtTheFlush) {
  cLineArt art;
  art.initialize(&manager_, 128);
  const _sSerial::_sVector4d red = {1, 0, 0, 1};
  // Drawn while the manager collects.
  manager_.beginPacketList();
  // The manager is collecting, so the line goes into this frame without a call to draw().
  art.drawLine({-5, 0, 0}, {5, 0, 0}, &red);
  _sScene::execute();
  EXPECT_GT(reddestInTheMiddle(), 200);
  // Queued before collection, flushed while collecting.
  art.drawLine({-5, 0, 0}, {5, 0, 0}, &red);
  manager_.beginPacketList();
  _sScene::execute();
  EXPECT_LT(reddestInTheMiddle(), 64) << "still queued";
  manager_.beginPacketList();
  art.draw();
  _sScene::execute();
  EXPECT_GT(reddestInTheMiddle(), 200);
  // A flush outside collection throws the queue away.
  art.drawLine({-5, 0, 0}, {5, 0, 0}, &red);
  // With no list open there is nowhere to send the line, and it is dropped rather than kept. The
  // second draw() below, made while collecting, therefore finds an empty queue and the frame stays
  // dark.
  art.draw();
  manager_.beginPacketList();
  art.draw();
  _sScene::execute();
  EXPECT_LT(reddestInTheMiddle(), 64);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
