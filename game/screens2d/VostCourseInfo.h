// cVostCourseInfo: a battle's course conditions shown at once from a selection word (an event
// battle's, a rival challenge's).
#pragma once

#include <cstdint>

class cVostEffect;

class cVostCourseInfo {
public:
  cVostCourseInfo() = default;
  virtual ~cVostCourseInfo();
  cVostCourseInfo(const cVostCourseInfo&) = delete;
  cVostCourseInfo& operator=(const cVostCourseInfo&) = delete;

  void start(uint32_t word);
  void end();

  cVostEffect* pEffect = nullptr;
  uint32_t ulWord = 0xFFFFFFFFu;
};
