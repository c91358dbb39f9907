// cVostCourseModel: the placement of the 3D course model of the course choice (trunk 5 of
// "CRS000_course_m_R8"): one list per course, whose key-0 module's execution matrix places it.
#pragma once

#include "kit2d/math/qet_matrix.h"

class cVostEffect;

class cVostCourseModel {
public:
  cVostCourseModel();
  ~cVostCourseModel();
  cVostCourseModel(const cVostCourseModel&) = delete;
  cVostCourseModel& operator=(const cVostCourseModel&) = delete;

  // The course key's list (9 for a null key); a key outside the eight courses changes nothing.
  void changeCourseModel(const char* courseKey);
  void decide();
  // The execution matrix of key 0; the identity without an effect or module.
  QetMatrix getDispCourseModelMatrix() const;

  cVostEffect* pEffect = nullptr;
};
