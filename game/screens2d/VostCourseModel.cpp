/*
 * Plays one placement list per course on trunk 5 and hands the resulting matrix to whoever draws
 * the 3D model. The effect lives exactly as long as this object.
 */
#include "game/screens2d/VostCourseModel.h"

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"

cVostCourseModel::cVostCourseModel() {
  pEffect = new cVostEffect(VOST_GAMEPATH("CRS000_course_m_R8"));
  pEffect->initialize(5L);
}

cVostCourseModel::~cVostCourseModel() {
  pEffect->destroy();
  delete pEffect;
}

void cVostCourseModel::changeCourseModel(const char* courseKey) {
  const int32_t n = courseKey == nullptr ? vostword::kRandomPicture : cVostObject::CourseNameToVelostraID(courseKey);
  // Negative numbers must stop here, since the cast below would turn them into huge list numbers.
  if (n < 0) return;
  pEffect->swapMomlist(0, 0, static_cast<unsigned long>(n), 1);
}

void cVostCourseModel::decide() { pEffect->swapMomlist(0, 0, 10, 1); }

QetMatrix cVostCourseModel::getDispCourseModelMatrix() const {
  QetMatrix identity{};
  // Steps of 5 hit elements 0, 5, 10 and 15, the diagonal of the 4x4 matrix.
  for (int i = 0; i < 4; ++i) identity.m[i * 5] = 1.0f;
  const QetMatrix* m = pEffect != nullptr ? pEffect->getMatrix_Exec(0) : nullptr;
  return m != nullptr ? *m : identity;
}
