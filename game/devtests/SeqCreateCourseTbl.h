// seqCreateCourseTbl ("Create Course Table"): loads every course of the course table once for
// each time of day and weather (day dry, day wet, night dry, night wet), one course at a time,
// so that the course model's visibility managers build and write the precomputed visibility
// tables that are missing or out of date while the model is created. The tool writes no file
// itself; it shows only whether work remains. Escape (the game input) ends it at any time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/Sequence.h"

class cCourse;

class seqCreateCourseTbl : public cSequence {
public:
  static constexpr uint32_t kKEY_EXIT = 0x8;
  static constexpr int32_t kKeyChars = 31;

  struct sEntry {
    uint32_t ulCode;    // the course code cCourse::create reads
    std::string label;  // the course key, time of day and weather; kept, not shown
  };

  seqCreateCourseTbl() = default;
  ~seqCreateCourseTbl() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // The code of course index c of variant (course type) v at variant k of the four: night in
  // bit 1 of k, wet in bit 0; always forward.
  static uint32_t courseCode(int32_t course, int32_t variant, int32_t k);

  const std::vector<sEntry>& getQueue() const { return vQueue; }
  const cCourse* getCourse() const { return pCourse; }
  bool isFinished() const { return vQueue.empty(); }

private:
  void deleteCourse();

  std::vector<sEntry> vQueue;
  cCourse* pCourse = nullptr;
};
