// cVostEffect: the setters of the motion, UV and billboard modules; each writes fields of the
// module's block, which the module reads every frame.
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "kit2d/velk_mom_base.h"
#include "game/kit2d_modules/velm_material_value.h"
#include "game/kit2d_modules/velm_matrix.h"
#include "game/kit2d_modules/velm_uv_set.h"

namespace {

// The size test comes first, so a block shorter than 12 bytes keeps all its old values instead of
// taking X and Y without Z.
bool setXYZ(const cVostBlock& block, float x, float y, float z) {
  if (!block.holds(12)) return false;
  block.setF32(0, x);
  block.setF32(4, y);
  block.setF32(8, z);
  return true;
}

// _velmTranslateSoft (2037): 12 goal index. _velmTransMatrixSoft (2038): 0 target column, 4
// target row, 32 columns, 36 rows. _velmUVSet (2027): 28 key list, a key's word 0 its
// rectangle index. _velmBillBoardMatrix (2082): 0 enable.
constexpr uint32_t kGoalIndex = 12;
constexpr uint32_t kTargetColumn = 0;
constexpr uint32_t kTargetRow = 4;
constexpr uint32_t kColumns = 32;
constexpr uint32_t kRows = 36;
constexpr uint32_t kUVKeyList = 28;
constexpr uint32_t kUVKeyBytes = 24;

// The target cell: 0 for a value outside 0 to count - 1.
bool setCell(const cVostBlock& block, uint32_t at, uint32_t countAt, int32_t value) {
  // The count is a 32-bit value at countAt, so the block must reach 4 bytes past it: 36 bytes for
  // columns, 40 for rows. Both counts lie behind the target fields, so this test covers the write
  // as well.
  if (!block.holds(countAt + 4)) return false;
  const int32_t count = block.s32(countAt);
  // With a count of 4, values 0 to 3 are stored as they are, while 4 and -1 both become 0. A
  // replaced value is not reported: the result is that of the write alone.
  return block.setS32(at, value >= 0 && value < count ? value : 0);
}

}  // namespace

// The value overwrites the stored one and is not added to it. The found block is not tested here;
// the result of the write is the result of the setter, and the other one-field setters work the
// same way.
bool cVostEffect::setTranslateNormal2_TransX(int32_t id, float v) {
  return findBlock(id, vostmom::kTranslateNormal2).setF32(0, v);
}
bool cVostEffect::setTranslateNormal2_TransY(int32_t id, float v) {
  return findBlock(id, vostmom::kTranslateNormal2).setF32(4, v);
}
bool cVostEffect::setTranslateNormal2_TransZ(int32_t id, float v) {
  return findBlock(id, vostmom::kTranslateNormal2).setF32(8, v);
}
// All or nothing: a block too short for Z keeps its X and Y too, which three calls of the one-axis
// setters would not ensure.
bool cVostEffect::setTranslateNormal2_TransXYZ(int32_t id, float x, float y, float z) {
  return setXYZ(findBlock(id, vostmom::kTranslateNormal2), x, y, z);
}

// The angle is stored as given, with no unit conversion and no wrap to one turn, so the caller
// must use the module's own unit.
bool cVostEffect::setRotateNormal2_RotateX(int32_t id, float v) {
  return findBlock(id, vostmom::kRotateNormal2).setF32(0, v);
}
bool cVostEffect::setRotateNormal2_RotateY(int32_t id, float v) {
  return findBlock(id, vostmom::kRotateNormal2).setF32(4, v);
}
bool cVostEffect::setRotateNormal2_RotateZ(int32_t id, float v) {
  return findBlock(id, vostmom::kRotateNormal2).setF32(8, v);
}
bool cVostEffect::setRotateNormal2_RotateXYZ(int32_t id, float x, float y, float z) {
  return setXYZ(findBlock(id, vostmom::kRotateNormal2), x, y, z);
}

bool cVostEffect::setScaleNormal2_ScaleX(int32_t id, float v) {
  return findBlock(id, vostmom::kScaleNormal2).setF32(0, v);
}
bool cVostEffect::setScaleNormal2_ScaleY(int32_t id, float v) {
  return findBlock(id, vostmom::kScaleNormal2).setF32(4, v);
}
bool cVostEffect::setScaleNormal2_ScaleZ(int32_t id, float v) {
  return findBlock(id, vostmom::kScaleNormal2).setF32(8, v);
}
// Each axis has its own factor; an even scale needs the same number three times.
bool cVostEffect::setScaleNormal2_ScaleXYZ(int32_t id, float x, float y, float z) {
  return setXYZ(findBlock(id, vostmom::kScaleNormal2), x, y, z);
}

// The six shear floats lie side by side in the order XY, YX, XZ, YZ, ZX, ZY, at bytes 0 to 20. The
// order is not alphabetical, so take the offset from here and not from the name.
bool cVostEffect::setShearNormal_XY(int32_t id, float v) { return findBlock(id, vostmom::kShearNormal).setF32(0, v); }
bool cVostEffect::setShearNormal_YX(int32_t id, float v) { return findBlock(id, vostmom::kShearNormal).setF32(4, v); }
bool cVostEffect::setShearNormal_XZ(int32_t id, float v) { return findBlock(id, vostmom::kShearNormal).setF32(8, v); }
bool cVostEffect::setShearNormal_YZ(int32_t id, float v) { return findBlock(id, vostmom::kShearNormal).setF32(12, v); }
bool cVostEffect::setShearNormal_ZX(int32_t id, float v) { return findBlock(id, vostmom::kShearNormal).setF32(16, v); }
bool cVostEffect::setShearNormal_ZY(int32_t id, float v) { return findBlock(id, vostmom::kShearNormal).setF32(20, v); }

// The goal goes in without a range test, unlike the column and row below, so the caller must pass
// an index the module has.
bool cVostEffect::setTranslateGoalSoft(int32_t id, int32_t goal) {
  return findBlock(id, vostmom::kTranslateSoft).setS32(kGoalIndex, goal);
}

// Columns count from 0. The target row is a separate field and keeps its value.
bool cVostEffect::setTransMatrixSoftCol(int32_t id, int32_t column) {
  return setCell(findBlock(id, vostmom::kTransMatrixSoft), kTargetColumn, kColumns, column);
}

bool cVostEffect::setTransMatrixSoftRow(int32_t id, int32_t row) {
  return setCell(findBlock(id, vostmom::kTransMatrixSoft), kTargetRow, kRows, row);
}

// The call is handed to keepValue before the lookup, so a false result does not mean that nothing
// was kept.
bool cVostEffect::setUvControl(int32_t id, int32_t pattern, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_UV_CONTROL, id, 0, pattern);
  // Only entry 0 of the key list changes; further keys keep their rectangle.
  return findEntry(id, vostmom::kUVSet, kUVKeyList, 0, kUVKeyBytes).setS32(0, pattern);
}

// Stored as a 32-bit 1 or 0, because the getter accepts exactly 1 as on.
bool cVostEffect::setBillBoardMatrix_Enable(int32_t id, bool on) {
  return findBlock(id, vostmom::kBillBoardMatrix).setS32(0, on ? 1 : 0);
}

// False can mean switched off or a block too short to read, so it does not prove that the module
// is there.
bool cVostEffect::getBillBoardMatrix_Enable(int32_t id) const {
  const cVostBlock block = findBlock(id, vostmom::kBillBoardMatrix);
  return block.holds(4) && block.s32(0) == 1;
}

// The module is looked up by id alone, with no class test, so the caller must know that its block
// keeps the scale at bytes 24 to 35. The limit of 36 is the end of the last float, 32 + 4.
bool cVostEffect::setScale(int32_t id, float x, float y, float z) {
  const _velkMomBase* module = getMom(id);
  if (module == nullptr) return false;
  const cVostBlock block(module->_pMomParam);
  if (!block.holds(36)) return false;
  block.setF32(24, x);
  block.setF32(28, y);
  block.setF32(32, z);
  return true;
}

// ---- Module operations ----

bool cVostEffect::setMaterialValueNormal(int32_t id, float brightness) {
  // This goes through the module object and not through its parameter block.
  auto* m = findAs<_velmMaterialValueNormal>(id);
  if (m == nullptr) return false;
  m->setBrightness(brightness);
  return true;
}

// False covers both a missing module and a changeTextureNo that returned 0.
bool cVostEffect::setUvControl_Texture(int32_t id, int32_t entry) {
  auto* m = findAs<_velmUVSet>(id);
  return m != nullptr && m->changeTextureNo(entry) != 0;
}

// ---- Matrix getters ----

namespace {

// The address points into the module's own array, so a write through it changes the module
// directly and the pointer must not outlive the module. A null module gives null, which spares the
// getters below a test of their own.
QetMatrix* phaseMatrix(_velmMatrix* m, _velmMatrix::Phase phase) { return m != nullptr ? &m->aMatrix[phase] : nullptr; }

}  // namespace

// The const covers the effect only: the matrix can be written. Callers must test for null.
QetMatrix* cVostEffect::getMatrix_Exec1st(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kExecCalling1st);
}
QetMatrix* cVostEffect::getMatrix_ExecNow(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kExecCallingNow);
}
QetMatrix* cVostEffect::getMatrix_ExecFinish(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kExecCallingFinished);
}
QetMatrix* cVostEffect::getMatrix_ExecAfter(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kExecCallingAfter);
}
QetMatrix* cVostEffect::getMatrix_Exec(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kExec);
}
// The Draw getters index the same aMatrix array as the Exec getters; only the phase differs.
QetMatrix* cVostEffect::getMatrix_Draw1st(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kDrawCalling1st);
}
QetMatrix* cVostEffect::getMatrix_DrawNow(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kDrawCallingNow);
}
QetMatrix* cVostEffect::getMatrix_DrawFinish(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kDrawCallingFinished);
}
QetMatrix* cVostEffect::getMatrix_DrawAfter(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kDrawCallingAfter);
}
QetMatrix* cVostEffect::getMatrix_Draw(int32_t id) const {
  return phaseMatrix(findAs<_velmMatrix>(id), _velmMatrix::kDraw);
}
