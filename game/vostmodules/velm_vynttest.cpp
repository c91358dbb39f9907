// The test module.
#include "game/vostmodules/velm_vynttest.h"

#include <new>

#include "engine/system/MatrixStack.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"

namespace {

// Truncates after the conversion to angle units, so fractions of a degree still count.
int32_t angle(float frames, float speed) { return QetTruncToInt32(frames * speed * kQetDegreeToAngle); }

// Angles are never reduced: they wrap as 32-bit words do.
void turn(int32_t* angle, int32_t by) {
  *angle = static_cast<int32_t>(static_cast<uint32_t>(*angle) + static_cast<uint32_t>(by));
}

}  // namespace

_velmVynttest::_velmVynttest(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (!isShortBlock()) joinDrawPass();
}

_velmVynttest::~_velmVynttest() { _flags |= kVelkFlagEnded; }

_velkMomBase* _velmVynttest::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmVynttest(trunk, branch, leaf);
}

void _velmVynttest::ExecCalling1st(QetMatrix*, float) {
  if (isInert()) return;
  const cVostBlock b = block();
  const float g = GetGTCounter(static_cast<GT_COUNTER>(b.s32(12)));
  // The start angles come from the chosen counter, not from zero: at speed 2 and counter 30, x
  // starts at 60 degrees.
  rotation.x = angle(g, b.f32(0));
  rotation.y = angle(g, b.f32(4));
  rotation.z = angle(g, b.f32(8));
  setStarted();
}

void _velmVynttest::ExecCallingNow(QetMatrix*, float step) {
  if (isInert()) return;
  // The first call only sets the running mark, so the angles from ExecCalling1st stand for one
  // call before step is added to them.
  if ((_flags & kRunning) != 0) {
    const cVostBlock b = block();
    turn(&rotation.x, angle(step, b.f32(0)));
    turn(&rotation.y, angle(step, b.f32(4)));
    turn(&rotation.z, angle(step, b.f32(8)));
  }
  _flags |= kRunning;
}

void _velmVynttest::Exec(QetMatrix* m, float) {
  if (isInert() || m == nullptr || !isStarted()) return;
  // Changes the caller's matrix in place, and only between the start and the finish that clears
  // the mark.
  QetMatrixRotate(m, &rotation);
}

void _velmVynttest::ExecCallingFinished(QetMatrix*, float) {
  if (_isKeepAffection() == 0) clearStarted();
}

void _velmVynttest::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || m == nullptr) return;
  _sMatrixStack::Matrix* current = _sMatrixStack::pCurrentMtxStack;
  if (current != nullptr) {
    for (int r = 0; r < 3; ++r) {
      // The 2D matrix is flat with 4 values per row: row 1, column 3 comes from element 7.
      for (int c = 0; c < 4; ++c) current->m[r][c] = m->m[r * 4 + c];
    }
  }
  const int pushed = XolEnv::PushMatrix();
  QetMatrix unit;
  QetMatrixInit(&unit);
  // The leaf's transform was written to the engine's matrix stack above, so the kit's current
  // matrix is made the unit matrix while the object draws.
  XolEnv::SetCurrentMatrix(&unit);
  if (_pLeafStatus != nullptr && _pLeafStatus->pObject != nullptr) _pLeafStatus->pObject->Draw();
  // Popped only when the push reported success, so pushes and pops stay paired.
  if (pushed != 0) XolEnv::PopMatrix();
}
