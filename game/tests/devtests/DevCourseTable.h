// The course tools' scratch course table: courses whose centre paths (also their record paths)
// run along -z, two metres a point, written to a scratch folder; course types 0, 1, 2, ...;
// the first checkpoint at 2.7; and a car table of one car whose files are absent.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/TableValue.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"

namespace devtests_test {

// Courses with centre paths of these lengths (0: no file), published; false when a file cannot
// be written.
inline bool writeCourseTable(const vantortest::TempDir& temp, const std::vector<int>& lengths, cCourseDB& courses) {
  courses.pCourses = std::make_unique<cCourseData[]>(lengths.size());
  for (size_t c = 0; c < lengths.size(); ++c) {
    cCourseData& record = courses.pCourses[c];
    std::snprintf(record.szIdentifier, sizeof record.szIdentifier, "Course%zu", c);
    record.slCourseType = static_cast<int32_t>(c);
    record.fCheckpoint[0] = 2.7f;
    record.fCheckpoint[1] = 5.0f;
    record.slCheckpointCount = 2;
    if (lengths[c] <= 0) continue;
    std::vector<coursewriter::PathPoint> points;
    for (int i = 0; i < lengths[c]; ++i) points.push_back({0.0f, 0.0f, -2.0f * static_cast<float>(i), 0.0f});
    const std::string file = temp.file("center" + std::to_string(c) + ".path");
    const coursewriter::Bytes bytes = coursewriter::pointPath(points);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    std::fclose(out);
    if (!written) return false;
    std::snprintf(record.szCenterPath, sizeof record.szCenterPath, "%s", file.c_str());
    std::snprintf(record.szRecordPath, sizeof record.szRecordPath, "%s", file.c_str());
  }
  courses.slCourseCount = static_cast<int32_t>(lengths.size());
  courses.publish();
  return true;
}

// A car table of one car, maker 0 model 0, whose files are absent; published for the object's
// life.
class OneCarDB : public cCarDB {
public:
  OneCarDB() {
    nMakerCount = 1;
    carCounts = {1};
    carLists.emplace_back(new cCarData[1]);
    carLists[0][0].pszCode = tablevalue::copyText("NO_FILES");
    carLists[0][0].pDefaultSpec->nCarID = 0x0000;
    publish();
  }
  ~OneCarDB() override { unpublish(); }
  OneCarDB(const OneCarDB&) = delete;
  OneCarDB& operator=(const OneCarDB&) = delete;
  int32_t prepare() override { return 0; }
};

}  // namespace devtests_test
