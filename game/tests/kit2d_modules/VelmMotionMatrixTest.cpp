// The whole-matrix modules (records of each phase, slots saved and loaded across trunks), the
// billboards under the render layer's camera and the field-of-view module.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/velm_billboard.h"
#include "game/kit2d_modules/velm_matrix.h"
#include "game/kit2d_modules/velm_screen_perspective2.h"
#include "game/kit2d_modules/velm_shear.h"
#include "game/tests/kit2d_modules/VelmMotionSupport.h"

namespace {

using namespace velmmotion_test;

// Puts a leaf under the matrix modules and the current camera and compares the elements of its
// matrix afterwards. Matrices are stored by rows: m[3], m[7] and m[11] hold the translation, and a
// column of the 3 x 3 part is a turned axis. look aims defaultCamera_, which the environment's
// current camera refers to, so a call before the frame decides what the billboards see. Saved
// slots are static and shared between trunks, which makes the order in which trunks execute part
// of the result.
class VelmMotionMatrix : public VelmMotionFramework {
protected:
  void SetUp() override {
    VelmMotionFramework::SetUp();
    ASSERT_NE(g_pEnv, nullptr);
    ASSERT_NE(g_pEnv->_pCurrentCamera, nullptr);
    // look writes to defaultCamera_ alone, so the modules notice it only if the environment's
    // camera refers to that very object.
    ASSERT_EQ(g_pEnv->_pCurrentCamera->_pCamera, &defaultCamera_);
    look({0.0f, 0.0f, 100.0f});
  }
  void look(_sSerial::_sVector3d eye) {
    defaultCamera_.vPosition = eye;
    defaultCamera_.vInterest = {0.0f, 0.0f, 0.0f};
    defaultCamera_.vUp = {0.0f, 1.0f, 0.0f};
    defaultCamera_.setLookAt();
  }
  static void expectMatrix(const QetMatrix& got, const QetMatrix& want, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << what << ", element " << i;
  }
  static QetMatrix identity() {
    QetMatrix m;
    QetMatrixInit(&m);
    return m;
  }
  // Column c of the 3 x 3 part.
  static KfVector column(const QetMatrix& m, int c) { return KfVector{m.m[c], m.m[4 + c], m.m[8 + c], 0.0f}; }
  static float length(const KfVector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
};

TEST_F(VelmMotionMatrix, TheMatrixModuleRecordsEachPhaseAndItsDrawRecordsStayTheIdentity) {
  Shear6 rates;
  rates.xy = 0.5f;
  VelkTrunk* t = chain({vostMom(2069, shearAddBlock(0, rates)), vostMom(2075, matrixBlock(), 30)});
  frame(t);
  // A copy, since the leaf's matrix changes in the frames that follow.
  const QetMatrix first = matrixOf(t);
  frames(t, 4);
  const _velmMatrix* m = mom<_velmMatrix>(t, 1);
  ASSERT_NE(m, nullptr);
  // The rate of 0.5 is added from the second frame on: 0, 0.5, 1, 1.5, 2.
  EXPECT_FLOAT_EQ(matrixOf(t).m[1], 2.0f) << "the fifth frame's shear";
  expectMatrix(m->getMatrix(_velmMatrix::kExec), matrixOf(t), "Exec: this frame's");
  expectMatrix(m->getMatrix(_velmMatrix::kExecCallingNow), matrixOf(t), "ExecCallingNow: this frame's");
  expectMatrix(m->getMatrix(_velmMatrix::kExecCalling1st), first, "ExecCalling1st: the first frame's");
  // The window has not ended after five frames, and the module takes no draw calls, as its missing
  // draw flag shows below.
  for (auto phase : {_velmMatrix::kExecCallingFinished, _velmMatrix::kDrawCalling1st, _velmMatrix::kDrawCallingNow,
                     _velmMatrix::kDraw}) {
    expectMatrix(m->getMatrix(phase), identity(), "not run");
  }
  EXPECT_EQ(m->_callState & kVelkMomDraws, 0u);
  EXPECT_EQ(space_.find(&t->_status, 30), m);
}

TEST_F(VelmMotionMatrix, ANeverSavedSlotLoadsZerosAndSlotTenDoesNothing) {
  VelkTrunk* t = chain({mover(3, 4), vostMom(2081, loadMatrixBlock(1, 2, 0), 1)});
  frame(t);
  expectMatrix(matrixOf(t), QetMatrix{}, "all zeros");
  reset();
  // Save and load both ignore slot 10, so the leaf keeps the mover's x of 3 and its unit diagonal;
  // a load of zeros would show at once.
  VelkTrunk* u = chain({mover(3, 4), vostMom(2080, saveMatrixBlock(1, 10)), vostMom(2081, loadMatrixBlock(1, 10, 0))});
  frame(u);
  EXPECT_FLOAT_EQ(matrixOf(u).m[3], 3.0f);
  EXPECT_FLOAT_EQ(matrixOf(u).m[0], 1.0f);
  for (const QetMatrix& slot : _velmSaveMatrix::_aMatrixExec) expectMatrix(slot, QetMatrix{}, "no slot written");
  reset();
  VelkTrunk* off = chain({mover(3, 4), vostMom(2080, saveMatrixBlock(0, 1))});
  frame(off);
  expectMatrix(_velmSaveMatrix::_aMatrixExec[1], QetMatrix{}, "disabled");
}

TEST_F(VelmMotionMatrix, SlotsCarryAMatrixFromOneTrunkToAnother) {
  // The saving screen: a leaf turned 90 degrees and moved to (5, 6, 7).
  Mom move = mover(5, 6);
  move.param.words[3] = floatWord(7.0f);
  VelkTrunk* saver = chain({vostMom(2079, rotateNormal2Block({0, 0, 90.0f})), move, vostMom(2080, saveMatrixBlock(1, 4))});
  // The saver's matrix has sin 90 = 1 in m[4]. Mode 0 takes over translation and turn, 1 only the
  // translation, 2 only the turn, and 3 leaves both as the loader had them, (1, 2, 0) and 0.
  struct Case {
    int32_t mode;
    float x, y, z;  // the loading leaf's translation (it stands at (1, 2, 0), unturned)
    float m4;       // its element (1, 0): sin of its turn
  } cases[] = {{0, 5, 6, 7, 1.0f}, {1, 5, 6, 7, 0.0f}, {2, 1, 2, 0, 1.0f}, {3, 1, 2, 0, 0.0f}};
  for (const Case& c : cases) {
    VelkTrunk* loader = start(trunkOf({quadLeaf({mover(1, 2), vostMom(2081, loadMatrixBlock(1, 4, c.mode))})}));
    beginFrame();
    // The saver runs first within the frame; the other way round, the loader would get what the
    // slot held before, which is zeros in the first case.
    saver->ServerExec(1.0f);
    loader->ServerExec(1.0f);
    saver->ServerPostExec();
    loader->ServerPostExec();
    endFrame();
    const QetMatrix& m = matrixOf(loader);
    EXPECT_NEAR(m.m[3], c.x, 1e-5f) << "mode " << c.mode;
    EXPECT_NEAR(m.m[7], c.y, 1e-5f) << "mode " << c.mode;
    EXPECT_NEAR(m.m[11], c.z, 1e-5f) << "mode " << c.mode;
    EXPECT_NEAR(m.m[4], c.m4, 1e-5f) << "mode " << c.mode;
    // Drops the loader only; the saver has to live on for the next mode, which is why this loop
    // has no reset. m refers to the loader's matrix, so it must be read before this.
    trunks_.pop_back();
  }
}

TEST_F(VelmMotionMatrix, TheBillboardSwitchDropsRotationAndScaleWhileOn) {
  VelkTrunk* t = chain({vostMom(2079, rotateNormal2Block({0, 0, 30.0f})), vostMom(2077, scaleNormal2Block({2, 2, 2})),
                        mover(4, 5), vostMom(2082, billBoardMatrixBlock(0), 50)});
  frame(t);
  const QetMatrix before = matrixOf(t);
  EXPECT_NEAR(before.m[0], 2.0f * std::cos(30.0f * 0.017453292f), 1e-4f) << "off: passes unchanged";
  auto* b = dynamic_cast<_velmBillBoardMatrix*>(space_.find(&t->_status, 50));
  ASSERT_NE(b, nullptr);
  b->block().setU32(0, 1);  // the game's setter
  frame(t);
  QetMatrix want = identity();
  want.m[3] = before.m[3];
  want.m[7] = before.m[7];
  expectMatrix(matrixOf(t), want, "on: identity rotation, the same translation");
  reset();
  VelkTrunk* u = chain({vostMom(2079, rotateNormal2Block({0, 0, 30.0f})),
                        windowed(2082, billBoardMatrixBlock(1), kVelkMomRecordKeepRunning, 0.0f, 1.0f)});
  frames(u, 2);
  EXPECT_FLOAT_EQ(matrixOf(u).m[0], 1.0f);
  frame(u);
  // The window [0, 1] covers two frames; in the third the module keeps running but no longer acts,
  // and m[0] is cos 30 = 0.866 again.
  EXPECT_LT(matrixOf(u).m[0], 0.9f) << "after the window the rotation is back";
}

TEST_F(VelmMotionMatrix, TurningToTheCameraKeepsTheScaleInModeZeroAndNotInModeOne) {
  look({0.0f, 30.0f, 100.0f});
  for (int32_t mode : {0, 1}) {
    reset();
    VelkTrunk* t = chain({vostMom(2077, scaleNormal2Block({2, 2, 2})), vostMom(2048, rotateBillboardBlock({mode, 0.0f, 0}), 1)});
    frame(t);
    const QetMatrix& m = matrixOf(t);
    const KfVector z = column(m, 2);
    // The scale of 2 shows as the length of the axes. The eye direction is (0, 30, 100) / 104.4 =
    // (0, 0.287, 0.958), so z is divided by its expected length before the comparison.
    const float want = mode == 0 ? 2.0f : 1.0f;
    EXPECT_NEAR(length(z), want, 1e-4f) << "mode " << mode;
    // z faces the eye: (0, 30, 100) normalised.
    const float n = std::sqrt(30.0f * 30.0f + 100.0f * 100.0f);
    EXPECT_NEAR(z.y / want, 30.0f / n, 1e-4f) << "mode " << mode;
    EXPECT_NEAR(z.z / want, 100.0f / n, 1e-4f) << "mode " << mode;
    EXPECT_NEAR(length(column(m, 0)), want, 1e-4f);
    EXPECT_NEAR(m.m[3], 0.0f, 1e-6f) << "the translation is put back";
  }
}

TEST_F(VelmMotionMatrix, ALeafBehindTheCameraIsLeftAsItIs) {
  Mom behind = mover(0, 0);
  // The eye is at z 100 and looks toward the origin, so z 200 lies behind it. In front of the
  // camera, the distance of 5 would shift the leaf.
  behind.param.words[3] = floatWord(200.0f);
  VelkTrunk* t = chain({behind, vostMom(2079, rotateNormal2Block({0, 0, 30.0f})), vostMom(2048, rotateBillboardBlock({0, 5.0f, 0}), 1)});
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[11], 200.0f) << "not moved toward the camera either";
  EXPECT_NEAR(matrixOf(t).m[0], std::cos(30.0f * 0.017453292f), 1e-4f) << "not turned";
  // Confirms that a camera was there and that the leaf counts as behind it, so a missing camera is
  // not what left it unturned.
  sVelmCamera camera;
  ASSERT_TRUE(velmCurrentCamera(&camera));
  EXPECT_TRUE(velmIsBehindCamera(&matrixOf(t), camera));
}

TEST_F(VelmMotionMatrix, TurningAboutOneAxisAndMovingTowardTheCamera) {
  // With the eye at (100, 0, 100) the way to it is 45 degrees off z, so the turned z axis is
  // (0.7071, 0, 0.7071). A distance of 5 toward (0, 0, 100) gives z 5. An unknown axis gives no
  // turn; an unknown mode gives neither turn nor move.
  struct Case {
    _sSerial::_sVector3d eye;
    int32_t mode, axis;
    float distance;
    float col2x, col2z;  // the turned z axis
    float tx, tz;        // the translation
  } cases[] = {
      {{0, 0, 100}, 2, 1, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},    // straight on: no turn
      {{100, 0, 100}, 2, 1, 0.0f, 0.70710677f, 0.70710677f, 0.0f, 0.0f},
      {{0, 0, 100}, 2, 1, 5.0f, 0.0f, 1.0f, 0.0f, 5.0f},    // moved 5 toward the eye
      {{0, 0, 100}, 0, 1, 5.0f, 0.0f, 1.0f, 0.0f, 5.0f},
      {{100, 0, 100}, 2, 7, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},  // no such axis
      {{0, 0, 100}, 5, 1, 5.0f, 0.0f, 1.0f, 0.0f, 0.0f},    // no such mode
  };
  for (const Case& c : cases) {
    reset();
    look(c.eye);
    VelkTrunk* t = chain({vostMom(2048, rotateBillboardBlock({c.mode, c.distance, c.axis}), 1)});
    frame(t);
    const QetMatrix& m = matrixOf(t);
    EXPECT_NEAR(m.m[2], c.col2x, 1e-4f) << c.mode << "/" << c.axis;
    EXPECT_NEAR(m.m[10], c.col2z, 1e-4f) << c.mode << "/" << c.axis;
    EXPECT_NEAR(m.m[3], c.tx, 1e-4f) << c.mode << "/" << c.axis;
    EXPECT_NEAR(m.m[11], c.tz, 1e-4f) << c.mode << "/" << c.axis;
  }
}

TEST_F(VelmMotionMatrix, WithoutACameraTheBillboardAndThePerspectiveDoNothing) {
  XolCamera* kept = g_pEnv->_pCurrentCamera;
  g_pEnv->_pCurrentCamera = nullptr;
  defaultCamera_.fFovY = 0.5f;
  VelkTrunk* t = chain({vostMom(2079, rotateNormal2Block({0, 0, 30.0f})), vostMom(2048, rotateBillboardBlock({1, 5.0f, 0}), 1),
                        vostMom(2074, matrixBlock())});
  frames(t, 2);
  EXPECT_NEAR(matrixOf(t).m[0], std::cos(30.0f * 0.017453292f), 1e-4f);
  EXPECT_FLOAT_EQ(matrixOf(t).m[11], 0.0f);
  EXPECT_FLOAT_EQ(defaultCamera_.fFovY, 0.5f);
  // A failed EXPECT does not return, so the camera is put back before tear-down in that case too;
  // an ASSERT above would skip this line.
  g_pEnv->_pCurrentCamera = kept;
}

TEST_F(VelmMotionMatrix, TheFieldOfViewKeepsTheLastValueSent) {
  defaultCamera_.setPerspective(1.0f, 1.5f, 2.0f, 300.0f);
  // A sender that sends 1 in the window's first frame only.
  Mom sender;
  sender.momId = velmdraw_test::kMoverId;
  sender.controlId = -1;
  // An end time of 0 closes the window after the first frame, so the later frames get no new
  // value.
  sender.endTime = 0.0f;
  sender.param.words = {kit2dtest::RecordingMomentum::kSender};
  VelkTrunk* t = chain({sender, vostMom(2074, matrixBlock())});
  frames(t, 4);
  // Values are sent in degrees and stored in radians. Aspect, near and far must come through the
  // rewrite unchanged.
  EXPECT_NEAR(defaultCamera_.fFovY, 1.0f * 0.017453292f, 1e-7f) << "the value sent in the first frame, kept";
  EXPECT_FLOAT_EQ(defaultCamera_.fAspect, 1.5f);
  EXPECT_FLOAT_EQ(defaultCamera_.fNear, 2.0f);
  EXPECT_FLOAT_EQ(defaultCamera_.fFar, 300.0f);
  _velmScreenPerspective2* p = mom<_velmScreenPerspective2>(t, 1);
  ASSERT_NE(p, nullptr);
  p->SetExternControlParam(0, 45.0f);
  frames(t, 3);
  EXPECT_NEAR(defaultCamera_.fFovY, 45.0f * 0.017453292f, 1e-6f);
  p->SetExternControlParam(0, 30.0f);
  p->SetExternControlParam(0, 60.0f);
  p->SetExternControlParam(1, 10.0f);
  frame(t);
  EXPECT_NEAR(defaultCamera_.fFovY, 60.0f * 0.017453292f, 1e-6f) << "the second value wins; id 1 is ignored";
  EXPECT_TRUE(space_.entries.empty()) << "never filed";
}

}  // namespace
