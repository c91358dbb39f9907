// The particle bench without a window: the rain tester's box, the tree handle's walk step and
// placement matrix, the quad and box meeting display, the mouse editing of the collision
// triangles, the frame step's keys and statics against a recording bench, the emit records
// and a golden trace of a scripted run, and the tyre-mark conversion.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/system/Interface.h"
#include "game/util/JobThread.h"
#include "game/devtools/Null3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/devviewers/SeqParticleTest.h"
#include "game/devviewers/TreeHandle.h"
#include "game/particles/ForceField.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/tests/devviewers/DevviewersFixtures.h"
#include "game/util/ui/UISlider.h"
#include "kormelin/System.h"

#ifndef PARTICLE_TEST_GOLDEN_FILE
// Unless the build defines the path, the golden file is looked up relative to the folder the test
// is run from.
#define PARTICLE_TEST_GOLDEN_FILE "ParticleTestGolden.txt"
#endif

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

constexpr float kTol = 1e-4f;

void expectVec(const _sVector3d& got, float x, float y, float z, const char* what) {
  EXPECT_NEAR(got.x, x, kTol) << what;
  EXPECT_NEAR(got.y, y, kTol) << what;
  EXPECT_NEAR(got.z, z, kTol) << what;
}

// This reads the position relative to the node's parent, so the tree handle's expected numbers
// below are offsets within the handle and not world places.
_sVector3d local(const i3DUINode* n) {
  _sVector3d p;
  n->getLocalPosition(p);
  return p;
}

// Keys of port 1 and letters, held until released; execute latches the port words.
class Keys : public ::testing::Test {
protected:
  // The execute after the reset latches an empty state, so no key or button left by an earlier
  // test can read as held or newly released in the first frame.
  void SetUp() override {
    _sInterface::resetForTest();
    _sInterface::execute();
  }
  void TearDown() override { _sInterface::resetForTest(); }
  // The keycode is the keysym's low byte plus 8, the lowest code X allows: XK_u (0x75) becomes
  // 125. The release must use the same formula or the key stays down. Keysyms that share a low
  // byte share a keycode, as XK_Up (0xFF52) and XK_R (0x52) do, so they cannot be held
  // independently.
  static void down(unsigned long keysym) { _sInterface::onKeyPress(static_cast<unsigned int>(keysym & 0xff) + 8, keysym); }
  static void up(unsigned long keysym) { _sInterface::onKeyRelease(static_cast<unsigned int>(keysym & 0xff) + 8, keysym); }
  // Mouse tests need this call between a button event and the draw that should notice it. The rain
  // tests go without it, because letters are seen as held straight after the key event.
  static void frame() { _sInterface::execute(); }
};

// ---- Rain tester ----

using RainTester = Keys;

TEST_F(RainTester, OnlyTheTopFaceIsWetAfterInitialize) {
  seqParticleTest::cRainTester t;
  t.initialize();
  ASSERT_EQ(t.vecPlane.size(), 6u);
  ASSERT_EQ(t.vecLocal.size(), 8u);
  for (size_t i = 0; i < t.vecPlane.size(); ++i) {
    EXPECT_EQ(seqParticleTest::cRainTester::isWet(t.vecPlane[i]), i == 1) << "face " << i;
  }
  expectVec(t.vecPlane[1].vNormal, 0.0f, -1.0f, 0.0f, "top face's normal points into the box");
  // The matrices have three rows and four columns with the translation in column 3, so this is the
  // x of the box's centre.
  EXPECT_FLOAT_EQ(t.mtx.m[0][3], 4.0f);
}

// One update turns the box by one degree, so ninety make a quarter turn. A turn of +90 degrees
// about X maps y to -z, which takes the face at z = -0.5 to y = 0.5, the top.
TEST_F(RainTester, NinetyFramesOfUTurnTheBackFaceOnTopAboutItsCentre) {
  seqParticleTest::cRainTester t;
  t.initialize();
  down(XK_u);
  for (int i = 0; i < 90; ++i) t.update();
  up(XK_u);
  t.draw(nullptr);
  // The face that was z = -0.5 (list index 5) is on top now, the old front at the bottom.
  EXPECT_TRUE(seqParticleTest::cRainTester::isWet(t.vecPlane[5]));
  EXPECT_FALSE(seqParticleTest::cRainTester::isWet(t.vecPlane[0]));
  EXPECT_NEAR(t.vecPlane[1].vNormal.y, 0.0f, kTol) << "the old top face stands upright";
  _sVector3d c{0, 0, 0};
  for (const _sVector3d& w : t.vecWorld) c = {c.x + w.x / 8, c.y + w.y / 8, c.z + w.z / 8};
  expectVec(c, 4.0f, 0.0f, 0.0f, "centre");
}

// Rx(a) holds -sin(a) in row 1, column 2. With J held the angle is -1 degree, so the entry becomes
// +0.01745; a positive sign here is therefore the backward turn.
TEST_F(RainTester, UWithJTurnsBackOneDegreeAFrame) {
  seqParticleTest::cRainTester t;
  t.initialize();
  down(XK_u);
  down(XK_j);
  t.update();
  const float s = std::sin(3.14159265f / 180.0f);
  EXPECT_NEAR(t.mtx.m[1][2], s, 1e-6f) << "Rx(-1 degree) has +sin in row 1, column 2";
  EXPECT_NEAR(t.mtx.m[2][1], -s, 1e-6f);
  up(XK_j);
  up(XK_u);
  // H and K about Y, K winning.
  down(XK_h);
  down(XK_k);
  // A second tester is used because t already carries its turn about X, and a further turn about Y
  // would mix both into the entry checked. Ry(a) has +sin(a) in row 0, column 2, so -s again means
  // minus one degree.
  seqParticleTest::cRainTester y;
  y.initialize();
  y.update();
  EXPECT_NEAR(y.mtx.m[0][2], -s, 1e-6f);
  up(XK_h);
  up(XK_k);
}

// All four corners lie on the x axis, so their edges are parallel and the cross product has length
// zero. Dividing by that length would give NaN; the zero vector has to come back instead, and it
// must not count as a downward normal.
TEST_F(RainTester, CollinearCornersKeepAZeroNormalAndStayWhite) {
  std::vector<_sVector3d> v = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  seqParticleTest::cRainTester::sPlane p{{0, 1, 2, 3}, {0, 1, 0}};
  expectVec(p.calcNormal(v, _sMatrix34::unit), 0, 0, 0, "zero normal");
  EXPECT_FALSE(seqParticleTest::cRainTester::isWet(p));
}

// ---- Tree handle ----

using TreeHandle = Keys;

// The first draw moves the middle sphere half a stalk up and half a stalk aside, and the second
// update carries the new local places into the world before the matrix is calculated. The upright
// default handle must then stand for no change at all.
TEST_F(TreeHandle, AFreshHandleSetsItsMiddleAsideAndPlacesTheIdentity) {
  cTreeHandle h;
  h.update(_sMatrix34::unit);
  cArith::cLine ray;
  i3DUINode* claim = nullptr;
  h.draw(nullptr, ray, &claim);
  expectVec(local(h.getTop()), 0, 1, 0, "top");
  expectVec(local(h.getMiddle()), 0.5f, 0.5f, 0, "middle");
  h.update(_sMatrix34::unit);
  _sMatrix34 m;
  h.calcTreeMatrix(m);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, kTol) << r << "," << c;
  }
  // The three start values differ from one another and sum to 24, so a write to one of them would
  // almost surely show.
  float a = 7, b = 8, c = 9;
  h.calcRotateAngle(a, b, c);
  EXPECT_EQ(a + b + c, 24.0f) << "writes nothing";
}

// For a height h the top sits at (0, h, 0) and the middle at (h/2, h/2, 0). The draw before the
// change lays the handle out at height 1, so the second one has to rescale the existing side
// distance from 0.5 to 1. A stalk of length zero would have no direction, hence the floor of 0.01.
TEST_F(TreeHandle, HeightTwoDoublesTheStalkAndTheSideDistance) {
  cTreeHandle h;
  cArith::cLine ray;
  i3DUINode* claim = nullptr;
  h.draw(nullptr, ray, &claim);
  h.fHeight = 2.0f;
  h.draw(nullptr, ray, &claim);
  expectVec(local(h.getTop()), 0, 2, 0, "top");
  expectVec(local(h.getMiddle()), 1, 1, 0, "middle");
  h.fHeight = 0.0f;  // treated as 0.01
  h.draw(nullptr, ray, &claim);
  expectVec(local(h.getTop()), 0, 0.01f, 0, "shortest stalk");
}

TEST_F(TreeHandle, TheMiddleStaysInTheMidpointPlane) {
  cTreeHandle h;
  cArith::cLine ray;
  i3DUINode* claim = nullptr;
  h.draw(nullptr, ray, &claim);
  // The plane through the stalk's midpoint is y = 0.5. Taking the 0.4 along the stalk out of (0.5,
  // 0.9, 0) leaves (0.5, 0.5, 0), which is already half a stalk from the axis.
  h.getMiddle()->setLocalPosition({0.5f, 0.9f, 0.0f});  // moved along the stalk
  h.draw(nullptr, ray, &claim);
  expectVec(local(h.getMiddle()), 0.5f, 0.5f, 0.0f, "back in the plane, half a stalk away");
}

TEST_F(TreeHandle, APressOnEmptySpaceHidesTheTranslateHandle) {
  cTreeHandle h;
  h.getTrans()->setEnableVisible(true);
  h.getTrans()->setEnablePick(true);
  cArith::cLine ray;
  i3DUINode* claim = nullptr;
  // With Alt held a press changes nothing.
  down(XK_Alt_L);
  _sInterface::onMouseButton(1, true);
  frame();
  h.draw(nullptr, ray, &claim);
  EXPECT_TRUE(h.getTrans()->isEnableVisible()) << "Alt blocks the press";
  _sInterface::onMouseButton(1, false);
  up(XK_Alt_L);
  // The release has to be latched in a frame of its own. Without it the button would be down in
  // two successive latches, and the second press could not be told from the first one still held.
  frame();
  _sInterface::onMouseButton(1, true);
  frame();
  const _sVector3d base = local(h.getBase());
  h.draw(nullptr, ray, &claim);
  EXPECT_FALSE(h.getTrans()->isEnableVisible());
  EXPECT_FALSE(h.getTrans()->isEnablePick());
  EXPECT_EQ(h.getSelected(), nullptr);
  expectVec(local(h.getBase()), base.x, base.y, base.z, "the spheres stay");
  _sInterface::onMouseButton(1, false);
}

// ---- The bench under the developer fixture ----

// A bench that records what it hands the executor.
class RecordingBench : public seqParticleTest {
public:
  std::vector<cWaysideParticles::sEmitInfo> wayside;
  std::vector<cSmokeParticles::sEmitInfo> smoke;
  std::vector<cInsectParticles::sEmitInfo> insect;

protected:
  // The record is copied and then forwarded, so the executor still receives real particles; the
  // smoke count checked in the E and W test depends on that. The lists grow for as long as the
  // bench lives, so tests compare sizes around a step or clear the lists first.
  void emitWayside(const cWaysideParticles::sEmitInfo& info) override {
    wayside.push_back(info);
    seqParticleTest::emitWayside(info);
  }
  void emitSmoke(const cSmokeParticles::sEmitInfo& info) override {
    smoke.push_back(info);
    seqParticleTest::emitSmoke(info);
  }
  void emitInsect(const cInsectParticles::sEmitInfo& info) override {
    insect.push_back(info);
    seqParticleTest::emitInsect(info);
  }
};

// A sphere whose pick the test sets.
class HeldSphere : public cSphere3DUI {
public:
  // Marks the sphere as held without any mouse ray, so that a test can play a drag by setting the
  // position itself.
  void setPicked(bool on) { bPicked = on; }
};

class Bench : public devtests_test::DevFixture {
protected:
  // The frame state is static and outlives a bench, so it is put back to its defaults before each
  // test; otherwise an emit number or range set by one test would reach the next. The pool is
  // owned here, and the singleton only points to it, so it must be in place before a bench is
  // added.
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    DevFixture::SetUp();
    seqParticleTest::frameState() = seqParticleTest::sFrameState{};
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(0);
    tSingletonSupport<cJobThread>::_pInstance = pool_.get();
  }
  // The base fixture is taken down first, while the pool can still be reached. The singleton's
  // pointer is then cleared before the pool is destroyed, so it never points to freed memory.
  void TearDown() override {
    DevFixture::TearDown();
    tSingletonSupport<cJobThread>::_pInstance = nullptr;
    pool_.reset();
    seqParticleTest::frameState() = seqParticleTest::sFrameState{};
    kormelin::System::terminateSystem();
  }
  // The bench is handed to the fixture as a raw pointer and the tests never delete it. It is
  // usable only after the step here has run its onCreate.
  RecordingBench* start() {
    auto* b = new RecordingBench;
    handle_ = add(b);
    step();  // onCreate
    return b;
  }
  // Ends the bench but leaves the static frame state alone, which lets a test start a second run
  // on the first run's values. A pointer returned by start should not be used after this.
  void stop() {
    manager_.forceTerminate(handle_);
    manager_.killSequence(handle_);
  }
  std::unique_ptr<cJobThread> pool_;
  int32_t handle_ = -1;
};

// The count starts at 1, so sixty taps would reach 61 without the upper stop, and sixty more down
// from 50 would pass zero. It is unsigned, so going below zero would wrap to a huge number of
// particles.
TEST_F(Bench, CtrlUpStopsAtFiftyAndCtrlDownAtOne) {
  start();
  const seqParticleTest::sFrameState& st = seqParticleTest::frameState();
  press(XK_Control_L);
  for (int i = 0; i < 60; ++i) tap(XK_Up);
  EXPECT_EQ(st.s_ulEmitNumber, 50u);
  for (int i = 0; i < 60; ++i) tap(XK_Down);
  EXPECT_EQ(st.s_ulEmitNumber, 1u);
  release(XK_Control_L);
  // Without Ctrl Up and Down hold the angle.
  press(XK_Up);
  for (int i = 0; i < 4; ++i) step();
  release(XK_Up);
  EXPECT_NEAR(st.s_fEmitAngle, 0.2f, 1e-5f);
}

TEST_F(Bench, TheSpreadStopsBelowZeroAndThenLaunchesStraight) {
  RecordingBench* b = start();
  seqParticleTest::sFrameState& st = seqParticleTest::frameState();
  press(XK_Left);
  step();
  EXPECT_EQ(st.s_slEmitRange, 0) << "at 0 Left does nothing";
  release(XK_Left);
  // Each frame takes 2 off while the range is above zero. From 1 the first frame gives -1 and the
  // second changes nothing, so an odd start can leave the range negative. The launch must treat
  // that like zero and add no sideways part.
  st.s_slEmitRange = 1;
  press(XK_Left);
  step();
  step();
  release(XK_Left);
  EXPECT_EQ(st.s_slEmitRange, -1);
  press(XK_f);
  step();
  release(XK_f);
  ASSERT_EQ(b->wayside.size(), 1u);
  EXPECT_FLOAT_EQ(b->wayside[0].vVelocity.x, 0.0f);
  EXPECT_FLOAT_EQ(b->wayside[0].vVelocity.y, 0.1f) << "0.5 x b with b = 0.2";
  EXPECT_FLOAT_EQ(b->wayside[0].vVelocity.z, 0.0f);
}

TEST_F(Bench, FHeldFortyFramesEmitsInFrameOneAndFromThirtyOne) {
  RecordingBench* b = start();
  press(XK_f);
  std::vector<int> frames;
  for (int f = 1; f <= 40; ++f) {
    const size_t before = b->wayside.size();
    step();
    if (b->wayside.size() > before) frames.push_back(f);
  }
  release(XK_f);
  // A held key acts in its first frame, pauses, and then repeats in every frame from the 31st,
  // which makes eleven emitting frames out of forty.
  std::vector<int> want = {1};
  for (int f = 31; f <= 40; ++f) want.push_back(f);
  EXPECT_EQ(frames, want);
  // Keep-emit: D toggles it, and every frame emits.
  tap(XK_d);
  // The size is taken after the tap, so particles emitted during the tap itself do not count
  // towards the two expected here.
  const size_t before = b->wayside.size();
  step();
  step();
  EXPECT_EQ(b->wayside.size(), before + 2);
  EXPECT_TRUE(seqParticleTest::frameState().s_fEnableKeepEmit);
}

TEST_F(Bench, EHeldTogglesTheJobOnceAndWFlipsTheStepSwitchOnce) {
  RecordingBench* b = start();
  ASSERT_NE(b->getExecutor(), nullptr);
  EXPECT_FALSE(b->getExecutor()->isStarted());
  press(XK_e);
  // Ten is even on purpose for the check: if the key acted in every held frame, ten toggles would
  // end where they began and the expectation would fail. The same holds for W below.
  for (int i = 0; i < 10; ++i) step();
  release(XK_e);
  // The release needs a frame of its own so that the next tap on E counts as a new press.
  step();
  EXPECT_TRUE(b->getExecutor()->isStarted());
  tap(XK_e);
  EXPECT_FALSE(b->getExecutor()->isStarted());
  press(XK_w);
  for (int i = 0; i < 10; ++i) step();
  release(XK_w);
  EXPECT_FALSE(seqParticleTest::frameState().s_fUpdate);
  // Stopped, the switch off and seeds waiting (the smoke of every frame): the executor still
  // runs its tasks, so the seeds do not pile up beyond one frame's.
  step();
  step();
  EXPECT_LE(b->getExecutor()->getSmokeNumber(), 2u);
}

// Two taps take the emit number from 1 to 3, one frame of Right takes the range from 0 to 2, and D
// switches keep-emit on. Creating a bench must therefore not reset the frame state.
TEST_F(Bench, ASecondRunStartsWithTheFirstRunsValues) {
  start();
  press(XK_Control_L);
  tap(XK_Up);
  tap(XK_Up);
  release(XK_Control_L);
  press(XK_Right);
  step();
  release(XK_Right);
  tap(XK_d);
  stop();
  start();
  const seqParticleTest::sFrameState& st = seqParticleTest::frameState();
  EXPECT_EQ(st.s_ulEmitNumber, 3u);
  EXPECT_EQ(st.s_slEmitRange, 2);
  EXPECT_TRUE(st.s_fEnableKeepEmit);
}

TEST_F(Bench, TheVortexFollowsItsSphereAndTheSliders) {
  RecordingBench* b = start();
  step();
  const cForceField* field = b->getExecutor()->getField();
  ASSERT_EQ(field->getVortexNumber(), 1u);
  // This pointer is read again after the next step without being fetched anew, so the field has to
  // update its vortex in place.
  const cForceField::sVortex* v = field->getVortex(0);
  expectVec(v->vPosition, 0, 10, 0, "vortex sphere");
  expectVec(v->vAxis, 0, 1, 0, "axis");
  EXPECT_FLOAT_EQ(v->fPeakStrength, 0.001f);
  EXPECT_FLOAT_EQ(v->fFallOff, 1.5f);
  EXPECT_FLOAT_EQ(v->fSquaredRange, 1.0f);
  // The field stores the range squared, while the sphere shows it plain: a slider value of 3 gives
  // 9 in the vortex and a radius of 3.
  b->getSlider(seqParticleTest::kVORTEX_RANGE)->setValue(3.0f);
  step();
  EXPECT_FLOAT_EQ(v->fSquaredRange, 9.0f);
  EXPECT_FLOAT_EQ(b->getVortexSphere()->getRadius(), 3.0f);
  // The collision triangles reach the field's first set every frame.
  EXPECT_EQ(field->getPlanes(0)->getPlaneNumber(), 2u);
}

TEST_F(Bench, TheEmitRecordsCarryTheBenchsValues) {
  RecordingBench* b = start();
  cWaysideParticles::sEmitInfo w{};
  std::srand(7);
  // Both records start zeroed and are filled from the same seed, so the byte comparison covers
  // untouched fields as well. An extra random draw inside the filling is harmless to this check
  // but shifts the golden trace below.
  b->fillWaysideInfo(w, 1.0f, 0.0f, 100);
  cWaysideParticles::sEmitInfo again{};
  std::srand(7);
  b->fillWaysideInfo(again, 1.0f, 0.0f, 100);
  EXPECT_EQ(std::memcmp(&w, &again, sizeof w), 0) << "the same seed gives the same record";
  EXPECT_EQ(w.ulPlaneSet, 0u);
  EXPECT_FLOAT_EQ(w.mPose.m[1][3], 1.5f);
  EXPECT_FLOAT_EQ(w.vAcceleration.y, -0.001f);
  EXPECT_LE(std::fabs(w.vAcceleration.x), 25e-5f);
  EXPECT_GE(w.vVelocity.y, 0.1f);
  // The random part added to 0.2 runs from 0 to 79/2000 = 0.0395, so the upward speed lies between
  // 0.1 and 0.11975. The small extra term allows for float rounding.
  EXPECT_LE(w.vVelocity.y, 0.5f * (0.2f + 79.0f / 2000.0f) + 1e-6f);
  EXPECT_LE(std::fabs(w.vVelocity.x), 0.5f * 0.05f + 1e-6f);
  // The two lists are matched by position, and the number in a failure message is that position:
  // constant 3 is fU0. The loop runs over the first list's length, so the second must not be
  // shorter.
  const float want[] = {0.65f, 0.995f, 1.0f, 0.0f, 0.0f, 1.0f, 0.2f, 0.05f, 0.05f, 0.04f};
  const float got[] = {w.fFriction, w.fContactShrink, w.fBrightness, w.fU0, w.fV0, w.fU1, w.fV1, w.fHalfWidth, w.fHalfHeight, w.fThickness};
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "constant " << i;
  EXPECT_GE(w.fAirResistance, 0.03f);
  EXPECT_LE(w.fAirResistance, 0.03f + 29 * 0.0001f + 1e-6f);
  EXPECT_EQ(w.ulBrightColor, 0xFFFFFFFFu);
  EXPECT_EQ(w.ulDarkColor, 0xFF2F3F1Fu);

  cSmokeParticles::sEmitInfo s{};
  b->fillSmokeInfo(s);
  EXPECT_LE(std::fabs(s.vPosition.x), 0.5f);
  EXPECT_FLOAT_EQ(s.vVelocity.y, 0.01f) << "both y sliders start at 0.01";
  EXPECT_FLOAT_EQ(s.fSize, 30.0f);
  EXPECT_FLOAT_EQ(s.fDensity, 1.0f);
  EXPECT_FLOAT_EQ(s.fDensityFactor, 0.99f);
  // The bound lies a hair above 0.05, at about 0.050003.
  EXPECT_LE(std::fabs(s.fAngleRate), 0.05f * 16384.0f / 16383.0f);
  EXPECT_EQ(s.ulDarkColor, 0x80808080u);
  EXPECT_FALSE(s.bSingleFrame);
  EXPECT_FLOAT_EQ(s.fU0, 0.75f);
  EXPECT_FLOAT_EQ(s.fV0, 0.5f);

  cInsectParticles::sEmitInfo i{};
  seqParticleTest::fillInsectInfo(i);
  expectVec(i.vLampPoint, 10, 1, 0, "base");
  EXPECT_NEAR(i.vCenter.x - 10.0f, i.vCenter.y - 1.0f, 1e-5f) << "on the diagonal from the base";
  EXPECT_FLOAT_EQ(i.fSize, 0.03f);
  EXPECT_LE(i.ulLife, 0x5FFu);
  // The cone's half angle is 18 degrees, stored as its cosine, about 0.951.
  EXPECT_NEAR(i.fConeCosine, std::cos(3.14159265f / 10.0f), 1e-6f);

  // calcRand and calcRandRange reach their ends.
  EXPECT_GE(seqParticleTest::calcRand(2.0f), 0.0f);
  EXPECT_LE(seqParticleTest::calcRand(2.0f), 2.0f);
}

TEST_F(Bench, ScriptedRunMatchesTheGoldenTrace) {
  RecordingBench* b = start();
  // Seeding comes after start, so random draws made while the bench is created do not shift the
  // trace. The trace depends on the number and order of later draws and on the C library's rand,
  // so adding or moving one draw changes the lines that follow.
  std::srand(136);
  b->wayside.clear();
  b->smoke.clear();
  b->insect.clear();
  std::vector<devviewers_test::GoldenLine> got;
  for (int f = 0; f < 48; ++f) {
    // F goes down before frame 2 is stepped and up before frame 36. With the repeat delay it emits
    // in frame 2, its first held frame, and again in 32 to 35, the 31st to 34th.
    if (f == 2) press(XK_f);
    if (f == 5) press(XK_Right);
    if (f == 12) release(XK_Right);
    if (f == 20) press(XK_i);
    if (f == 24) release(XK_i);
    if (f == 36) release(XK_f);
    const size_t w0 = b->wayside.size(), i0 = b->insect.size();
    step();
    double wx = 0, wy = 0, ix = 0;
    for (size_t k = w0; k < b->wayside.size(); ++k) {
      // Several fields are folded into one sum, so a change in spin or air resistance shows up
      // without a column of its own.
      wx += b->wayside[k].vVelocity.x + b->wayside[k].mSpin.m[0][1];
      wy += b->wayside[k].vVelocity.y + b->wayside[k].fAirResistance;
    }
    for (size_t k = i0; k < b->insect.size(); ++k) ix += b->insect[k].vStart.x + b->insect[k].ulLife;
    // This needs at least one smoke record. The bench emits smoke in every frame, so the list is
    // not empty here even though it was cleared before the loop.
    const cSmokeParticles::sEmitInfo& s = b->smoke.back();
    // The ten values must keep the order of the header line written with the golden file.
    got.push_back({static_cast<double>(f), static_cast<double>(b->wayside.size() - w0), wx, wy,
                   static_cast<double>(b->insect.size() - i0), ix, s.vPosition.x, s.fAngle, s.fAngleRate,
                   static_cast<double>(seqParticleTest::frameState().s_slEmitRange)});
  }
  if (devviewers_test::rewritingGolden()) {
    ASSERT_TRUE(devviewers_test::writeGolden(PARTICLE_TEST_GOLDEN_FILE,
                                             "# frame wayside wayside_x wayside_y insects insect_sum smoke_x smoke_angle smoke_spin range",
                                             got));
    // A run that rewrites the file ends as skipped, so it cannot pass for a successful comparison.
    GTEST_SKIP() << "golden file written";
  }
  devviewers_test::expectGolden(got, PARTICLE_TEST_GOLDEN_FILE, 1e-5);
}

// ---- Quad and box ----

class QuadBox : public Bench {
protected:
  RecordingBench* bench() {
    RecordingBench* b = start();
    // The root's update carries the local positions into world positions; the quad and box are
    // laid out for the meeting test only after it.
    b->getGizmoRoot()->update(_sMatrix34::unit);
    return b;
  }
  static void moveBox(seqParticleTest* b, const _sVector3d& centre) {
    // Moving the box centre changes only its local place, so the root must be updated again before
    // updateQuadAndBox is called.
    b->getBoxCenter()->setLocalPosition(centre);
    b->getGizmoRoot()->update(_sMatrix34::unit);
  }
};

TEST_F(QuadBox, TheStartingLayoutMeetsNowhere) {
  RecordingBench* b = bench();
  b->updateQuadAndBox();
  const seqParticleTest::sMeeting& m = b->getMeeting(0);
  // False here only says that the box has corners on both sides of the quad's infinite plane. The
  // quad itself may still be clear of the box, as the two zero counts show.
  EXPECT_FALSE(m.bBeside) << "the quad's plane cuts the box";
  EXPECT_EQ(m.ulRedCrosses, 0u);
  EXPECT_EQ(m.ulYellowCrosses, 0u);
  // White and red differ in their green part, 1 against 0, so that component alone tells a corner
  // outside from one inside.
  for (cSphere3DUI* c : b->getQuads()[0].apCorner) EXPECT_FLOAT_EQ(c->vColor.y, 1.0f) << "white";
}

TEST_F(QuadBox, OneBoxEdgeThroughTheQuadGivesOneRedCross) {
  RecordingBench* b = bench();
  moveBox(b, {0.8f, 0.8f, 5.0f});
  b->updateQuadAndBox();
  EXPECT_EQ(b->getMeeting(0).ulRedCrosses, 1u);
  EXPECT_EQ(b->getMeeting(0).ulYellowCrosses, 0u);
}

TEST_F(QuadBox, AQuadPartlyInsideGivesYellowCrossesAndRedCorners) {
  RecordingBench* b = bench();
  moveBox(b, {0.9f, 0.0f, 5.0f});
  b->updateQuadAndBox();
  const seqParticleTest::sMeeting& m = b->getMeeting(0);
  EXPECT_EQ(m.ulRedCrosses, 0u);
  EXPECT_EQ(m.ulYellowCrosses, 2u);
  // With two neighbouring corners inside and two outside, two of the quad's edges have exactly one
  // end in the box. Each of them passes the surface once, which gives the two yellow crosses.
  EXPECT_EQ(m.ulInsideCorners, 2u);
  const auto& q = b->getQuads()[0];
  EXPECT_FLOAT_EQ(q.apCorner[0]->vColor.y, 0.0f) << "corner 0 inside: red";
  EXPECT_FLOAT_EQ(q.apCorner[1]->vColor.y, 1.0f) << "corner 1 outside: white";
}

TEST_F(QuadBox, DraggingCornerZeroMovesOnlyCornerTwoAndACornerOnAFaceIsOutside) {
  RecordingBench* b = bench();
  // A quad of the test's own spheres: the unit square at z = 5.
  auto* centre = new HeldSphere;
  // With the centre at the origin, the corners' local positions are also their world positions at
  // the start.
  centre->setLocalPosition({0, 0, 0});
  b->getGizmoRoot()->addChild(centre);
  seqParticleTest::sQuad q{};
  q.pCenter = centre;
  const _sVector3d corners[4] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
  HeldSphere* held[4];
  for (int i = 0; i < 4; ++i) {
    held[i] = new HeldSphere;
    held[i]->setLocalPosition(corners[i]);
    centre->addChild(held[i]);
    q.apCorner[i] = held[i];
  }
  // The bench's own quads are dropped so that this one takes index 0.
  b->getQuads().clear();
  b->getQuads().push_back(q);
  // Corner 0 lifted off the plane and held: corner 2 follows so the four stay flat.
  held[0]->setLocalPosition({0, 0, 6});
  held[0]->setPicked(true);
  b->getGizmoRoot()->update(_sMatrix34::unit);
  b->updateQuadAndBox();
  held[0]->setPicked(false);
  _sVector3d w[4];
  for (int i = 0; i < 4; ++i) held[i]->getWorldPosition(w[i]);
  expectVec(w[1], 1, 0, 5, "corner 1 stays");
  expectVec(w[3], 0, 1, 5, "corner 3 stays");
  // Corner 2 dropped straight onto the plane of corners 0, 1 and 3 (x + y + z = 6).
  expectVec(w[2], 2.0f / 3, 2.0f / 3, 14.0f / 3, "corner 2 moved into the plane of 0, 1, 3");
  for (const _sVector3d& p : w) EXPECT_NEAR(p.x + p.y + p.z, 6.0f, kTol) << "flat";
  _sVector3d c;
  centre->getWorldPosition(c);
  // The corners are children of the centre, so moving the centre to their mean must not drag them
  // along. The checks on corners 1 and 3 above cover that.
  expectVec(c, (w[0].x + w[1].x + w[2].x + w[3].x) / 4, (w[0].y + w[1].y + w[2].y + w[3].y) / 4,
            (w[0].z + w[1].z + w[2].z + w[3].z) / 4, "the centre at the corners' mean");
  // A box whose face x = 0 passes through corners 0 and 3 of a flat square.
  held[0]->setWorldPosition({0, 0, 5});
  held[2]->setWorldPosition({1, 1, 5});
  moveBox(b, {1.0f, 0.5f, 5.0f});
  b->updateQuadAndBox();
  EXPECT_FLOAT_EQ(held[0]->vColor.y, 1.0f) << "on the face: outside";
  EXPECT_FLOAT_EQ(held[1]->vColor.y, 0.0f) << "inside: red";
}

// ---- Collision-plane editing ----

class PlaneEdit : public Bench {
protected:
  void SetUp() override {
    Bench::SetUp();
    camera_.vPosition = {0, 0, 10};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, 640.0f / 480.0f, 0.1f, 100.0f);
    viewProj_.setMul(camera_.mtxProjection, camera_.mtxView);
    viewport_.slWidth = 640;
    viewport_.slHeight = 480;
    b_ = new RecordingBench;
    handle_ = add(b_);
    step();
  }
  // One frame of editing with the mouse at the screen place of a world point.
  void editAt(const _sVector3d& p) {
    // A failed assertion in this helper leaves only the helper, not the calling test, so the test
    // goes on with the edit not made.
    float sx = 0, sy = 0, depth = 0;
    ASSERT_TRUE(seqParticleTest::project(viewProj_, viewport_, p, sx, sy, depth));
    edit(sx, sy);
  }
  void edit(float x, float y) {
    // Button events take effect for editPlanes only once latched, so a test sends them before
    // calling this. The bench itself is not stepped here.
    _sInterface::execute();
    b_->editPlanes(viewport_, camera_, viewProj_, x, y);
  }
  cPlanes& planes() { return *b_->getPlanes(); }
  _sCamera camera_;
  _sSerial::_sMatrix44 viewProj_;
  _sScreenCoord viewport_;
  RecordingBench* b_ = nullptr;
};

TEST_F(PlaneEdit, TheNearerOfTwoCornersWinsAndFollowsTheMouse) {
  planes().setPlane(0, {0, 0, 0}, {3, 0, 0}, {0, 3, 0});
  // Seen from the eye at z = 10, both first corners fall on the middle of the screen, at distances
  // 5 and 10, so only depth can decide between them.
  planes().setPlane(1, {0, 0, 5}, {-3, 0, 5}, {0, -3, 5});  // corner 0 straight in front of plane 0's
  _sInterface::onMouseButton(1, true);
  editAt({0, 0, 0});
  ASSERT_TRUE(b_->isDragging());
  EXPECT_EQ(b_->getDragPlane(), 1u) << "nearer to the eye";
  EXPECT_EQ(b_->getDragPoint(), 0u);
  // Dragged at its own depth: the view-space z stays, the point lands under the mouse.
  editAt({1, 0, 5});
  expectVec(planes().getPoint(1, 0), 1, 0, 5, "dragged corner");
  expectVec(planes().getPoint(0, 0), 0, 0, 0, "the other stays");
  _sInterface::onMouseButton(1, false);
  edit(0, 0);
  EXPECT_FALSE(b_->isDragging());
}

TEST_F(PlaneEdit, TheCentroidMovesAllThreeCorners) {
  planes().setPlane(0, {-1, -1, 0}, {2, -1, 0}, {-1, 2, 0});  // centroid (0, 0, 0)
  planes().setPlane(1, {5, 5, -50}, {6, 5, -50}, {5, 6, -50});
  _sInterface::onMouseButton(1, true);
  editAt({0, 0, 0});
  ASSERT_TRUE(b_->isDragging());
  // Points 0 to 2 are the corners and 3 stands for the centroid. Dragging it from (0, 0, 0) to (1,
  // 2, 0) adds that offset to each corner, so (2, -1, 0) becomes (3, 1, 0).
  EXPECT_EQ(b_->getDragPoint(), 3u);
  editAt({1, 2, 0});
  expectVec(planes().getPoint(0, 0), 0, 1, 0, "corner 0");
  expectVec(planes().getPoint(0, 1), 3, 1, 0, "corner 1");
  expectVec(planes().getPoint(0, 2), 0, 4, 0, "corner 2");
  _sInterface::onMouseButton(1, false);
}

TEST_F(PlaneEdit, CtrlBlocksPickingAndEndsADrag) {
  planes().setPlane(0, {0, 0, 0}, {3, 0, 0}, {0, 3, 0});
  press(XK_Control_L);
  _sInterface::onMouseButton(1, true);
  editAt({0, 0, 0});
  EXPECT_FALSE(b_->isDragging());
  release(XK_Control_L);
  // The button has been down since before Ctrl was released, so a pick can begin in any frame with
  // the button held and not just in the frame of the press.
  editAt({0, 0, 0});
  ASSERT_TRUE(b_->isDragging());
  press(XK_Control_L);
  editAt({2, 2, 0});
  EXPECT_FALSE(b_->isDragging());
  expectVec(planes().getPoint(0, 0), 0, 0, 0, "nothing moved");
  release(XK_Control_L);
  _sInterface::onMouseButton(1, false);
}

TEST_F(PlaneEdit, ShiftRightClickAddsATriangleTenUnitsAhead) {
  planes().destroy();
  planes().initialize(3);
  for (uint32_t i = 0; i < 3; ++i) {
    const float f = static_cast<float>(i);
    planes().setPlane(i, {f, 0, 0}, {f + 1, 0, 0}, {f, 1, 0});
  }
  // A right click alone adds nothing.
  _sInterface::onMouseButton(3, true);
  // The mouse lies outside the window, away from every corner, so the clicks cannot pick a point.
  edit(-100, -100);
  _sInterface::onMouseButton(3, false);
  edit(-100, -100);
  EXPECT_EQ(planes().getPlaneNumber(), 3u);
  press(XK_Shift_L);
  _sInterface::onMouseButton(3, true);
  edit(-100, -100);
  _sInterface::onMouseButton(3, false);
  release(XK_Shift_L);
  ASSERT_EQ(planes().getPlaneNumber(), 4u);
  for (uint32_t i = 0; i < 3; ++i) expectVec(planes().getPoint(i, 0), static_cast<float>(i), 0, 0, "kept");
  // Q = eye - 10 x backward = the origin here; up (0, 1, 0), right (1, 0, 0).
  expectVec(planes().getPoint(3, 0), 0, std::sqrt(2.0f), 0, "top");
  expectVec(planes().getPoint(3, 1), -2, -1, 0, "left");
  expectVec(planes().getPoint(3, 2), 2, -1, 0, "right");
}

TEST_F(PlaneEdit, APointBehindTheEyeIsNeverUnderTheMouse) {
  float sx = 0, sy = 0, depth = 0;
  // At the eye w is zero and the division has no result. Behind it w is negative, and dividing
  // would mirror the point back onto the screen, where it could be picked by mistake.
  EXPECT_FALSE(seqParticleTest::project(viewProj_, viewport_, {0, 0, 10}, sx, sy, depth)) << "w = 0";
  EXPECT_FALSE(seqParticleTest::project(viewProj_, viewport_, {0, 0, 20}, sx, sy, depth));
  EXPECT_TRUE(seqParticleTest::project(viewProj_, viewport_, {0, 0, 0}, sx, sy, depth));
  EXPECT_NEAR(sx, 320.0f, 1e-3f);
  EXPECT_NEAR(sy, 240.0f, 1e-3f);
}

// ---- Tyre marks ----

std::vector<uint8_t> ddsFile(uint32_t height, uint32_t width, uint32_t levels, uint32_t bits, uint32_t alpha) {
  // The head is 128 bytes, the four-byte magic and the 124-byte DDS header, with its numbers
  // stored low byte first. Only the fields set here differ from zero.
  std::vector<uint8_t> f(128, 0);
  auto put = [&f](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(f.data(), "DDS ", 4);
  put(12, height);
  put(16, width);
  put(28, levels);
  put(88, bits);
  for (uint32_t i = 0; i < levels; ++i) {
    // Each level halves both sides but never goes below 1, so 4 by 2 gives 8, 2 and 1 pixels. The
    // shift is defined only for fewer than 32 levels.
    const uint32_t n = std::max(1u, height >> i) * std::max(1u, width >> i);
    for (uint32_t k = 0; k < n; ++k) {
      const uint32_t p = alpha << 24 | 0x123456u;
      for (int b = 0; b < 4; ++b) f.push_back(static_cast<uint8_t>(p >> (8 * b)));
    }
  }
  return f;
}

// Reads four bytes, low byte first, without a bounds check; i + 3 must lie inside the vector.
uint32_t wordAt(const std::vector<uint8_t>& v, size_t i) {
  return static_cast<uint32_t>(v[i]) | static_cast<uint32_t>(v[i + 1]) << 8 | static_cast<uint32_t>(v[i + 2]) << 16 |
         static_cast<uint32_t>(v[i + 3]) << 24;
}

TEST(TireMark, FourByTwoWithThreeLevelsFadesAndColoursEachLevel) {
  const std::vector<uint8_t> in = ddsFile(4, 2, 3, 32, 255);
  std::vector<uint8_t> out;
  ASSERT_TRUE(seqParticleTest::convertTireMark(in.data(), in.size(), out));
  ASSERT_EQ(out.size(), 128u + 4u * (8 + 2 + 1));
  EXPECT_EQ(std::memcmp(out.data(), in.data(), 128), 0) << "the head is copied";
  EXPECT_EQ(wordAt(out, 128), 0xFF000000u) << "level 0: black, alpha 255";
  EXPECT_EQ(wordAt(out, 128 + 4 * 7), 0xFF000000u);
  // Alpha falls by a third of 255 per level, which would be 170 and 85 exactly. The expected 169
  // and 84 pin the conversion's rounding down, so changing the arithmetic can break this test.
  EXPECT_EQ(wordAt(out, 128 + 4 * 8), 0xA90000FFu) << "level 1: blue, alpha 169";
  EXPECT_EQ(wordAt(out, 128 + 4 * 10), 0x5400FF00u) << "level 2: green, alpha 84";
}

TEST(TireMark, BadInputWritesNothingOrStopsAtTheLastWholeLevel) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> sixteen = ddsFile(4, 2, 3, 16, 255);
  EXPECT_FALSE(seqParticleTest::convertTireMark(sixteen.data(), sixteen.size(), out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(seqParticleTest::convertTireMark(sixteen.data(), 100, out)) << "a short head";
  std::vector<uint8_t> cut = ddsFile(4, 2, 3, 32, 255);
  // Level 1 needs 8 bytes and only 5 are left, so the output ends after level 0 at 160 bytes, and
  // the call still succeeds.
  cut.resize(128 + 4 * 8 + 5);  // level 1 cut short
  ASSERT_TRUE(seqParticleTest::convertTireMark(cut.data(), cut.size(), out));
  EXPECT_EQ(out.size(), 128u + 4u * 8);
  // A head announcing huge levels reads nothing past the end.
  std::vector<uint8_t> huge = ddsFile(4, 2, 0, 32, 255);
  // Multiplied in 32 bits, these two sides wrap to a single pixel of 4 bytes, which would fit in
  // the 64 bytes of filler. The level's size must be worked out in wider numbers for the head
  // alone to come out.
  std::memset(huge.data() + 12, 0xFF, 8);  // height and width
  std::memset(huge.data() + 28, 0xFF, 4);  // levels
  huge.resize(huge.size() + 64, 0xAB);
  ASSERT_TRUE(seqParticleTest::convertTireMark(huge.data(), huge.size(), out));
  EXPECT_EQ(out.size(), 128u);
  const std::vector<uint8_t> none = ddsFile(4, 2, 0, 32, 255);
  ASSERT_TRUE(seqParticleTest::convertTireMark(none.data(), none.size(), out));
  EXPECT_EQ(out.size(), 128u) << "no levels: the head alone";
}

}  // namespace
