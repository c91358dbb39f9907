// What the demo-clip engine's tests share: the value of any animator as a list of numbers
// (a float; x, y, z; x, y; red, green, blue, alpha), the factories called on a line of words,
// and a course whose centre and record paths hold the given points.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/course/Course.h"
#include "game/devviewers/AdvEntity.h"
#include "game/util/ActionParam.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"

namespace devviewers_test {

using Vec = _sSerial::_sVector3d;
using Values = std::vector<float>;

inline Values valueOf(const cActionParam* a) {
  if (auto* f = dynamic_cast<const cActFloat*>(a)) return {f->fValue};
  if (auto* v = dynamic_cast<const cActVector*>(a)) return {v->vecValue.x, v->vecValue.y, v->vecValue.z};
  if (auto* p = dynamic_cast<const cActVector2d*>(a)) return {p->vecValue.x, p->vecValue.y};
  if (auto* c = dynamic_cast<const cActColor8*>(a)) {
    const _sSerial::_sColor8& k = c->colValue;
    return {static_cast<float>(k.getRed()), static_cast<float>(k.getGreen()), static_cast<float>(k.getBlue()),
            static_cast<float>(k.getAlpha())};
  }
  return {};
}

inline ::testing::AssertionResult near(const Values& got, const Values& want, float tolerance) {
  bool same = got.size() == want.size();
  for (size_t i = 0; same && i < got.size(); ++i) same = std::fabs(got[i] - want[i]) <= tolerance;
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream s;
  s << "(";
  for (float v : got) s << " " << v;
  s << " ) vs (";
  for (float v : want) s << " " << v;
  s << " )";
  return ::testing::AssertionFailure() << s.str();
}

// The words of a line split at blanks.
inline std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

enum class Kind { kVector, kVector2d, kFloat, kColour };

// The factory of the kind over the line's words; used receives the words used (untouched when
// the factory leaves it).
inline cActionParam* build(Kind kind, const std::string& line, cAdvEntity::FLOATCONVMODE mode, int32_t* used) {
  const std::vector<std::string> words = split(line);
  std::vector<const char*> pointers;
  for (const std::string& w : words) pointers.push_back(w.c_str());
  const int32_t n = static_cast<int32_t>(pointers.size());
  switch (kind) {
    case Kind::kVector:
      return cAdvEntity::createVectorOperator(pointers.data(), n, used);
    case Kind::kVector2d:
      return cAdvEntity::createVector2dOperator(pointers.data(), n, used);
    case Kind::kFloat:
      return cAdvEntity::createFloatOperator(pointers.data(), n, mode, used);
    case Kind::kColour:
      return cAdvEntity::createColorOperator(pointers.data(), n, used);
  }
  return nullptr;
}

// A course of the points on both its centre and its record path, the record path raised by 1.
inline std::unique_ptr<cCourse> pathCourse(const std::vector<coursewriter::PathPoint>& points) {
  auto c = std::make_unique<cCourse>();
  c->pCenterPath = new cPathUtil;
  c->pRecordPath = new cPathUtil;
  std::vector<coursewriter::PathPoint> raised = points;
  for (coursewriter::PathPoint& p : raised) p.y += 1.0f;
  const coursewriter::Bytes center = coursewriter::pointPath(points);
  const coursewriter::Bytes record = coursewriter::pointPath(raised);
  EXPECT_TRUE(c->pCenterPath->loadFromMemory(center.data(), center.size()));
  EXPECT_TRUE(c->pRecordPath->loadFromMemory(record.data(), record.size()));
  return c;
}

// Points 0, 1, 2, ... along +x.
inline std::vector<coursewriter::PathPoint> straightPoints(int n) {
  std::vector<coursewriter::PathPoint> points;
  for (int i = 0; i < n; ++i) points.push_back({static_cast<float>(i), 0.0f, 0.0f, 0.0f});
  return points;
}

// Sets the engine's shared context for a case and clears it again.
class ContextScope {
public:
  ContextScope(cCourse* course, cCarState* const* cars) {
    cAdvEntity::_pCourse = course;
    for (int i = 0; i < cAdvEntity::kCarSlots; ++i) cAdvEntity::_pCarStateTbl[i] = cars != nullptr ? cars[i] : nullptr;
  }
  ~ContextScope() {
    cAdvEntity::_pCourse = nullptr;
    for (cCarState*& c : cAdvEntity::_pCarStateTbl) c = nullptr;
  }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;
};

// Golden traces: lines of numbers, "#" lines are comments. rewritingGolden says whether
// VANTOR_REWRITE_GOLDEN=1 asks for the files to be written anew.
using GoldenLine = std::vector<double>;
inline bool rewritingGolden() {
  const char* v = std::getenv("VANTOR_REWRITE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}
inline std::vector<GoldenLine> readGolden(const char* path) {
  std::vector<GoldenLine> out;
  std::ifstream in(path);
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    GoldenLine line;
    for (double v; fields >> v;) line.push_back(v);
    out.push_back(line);
  }
  return out;
}
// The first value as an integer, the rest with six decimals.
inline bool writeGolden(const char* path, const char* header, const std::vector<GoldenLine>& lines) {
  FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  std::fprintf(out, "%s\n", header);
  for (const GoldenLine& l : lines) {
    for (size_t i = 0; i < l.size(); ++i) std::fprintf(out, i == 0 ? "%.0f" : " %.6f", l[i]);
    std::fprintf(out, "\n");
  }
  return std::fclose(out) == 0;
}
// Every value within tolerance of the file's.
inline void expectGolden(const std::vector<GoldenLine>& got, const char* path, double tolerance) {
  const std::vector<GoldenLine> want = readGolden(path);
  ASSERT_EQ(got.size(), want.size()) << "lines of the trace";
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size()) << "line " << i;
    for (size_t j = 0; j < got[i].size(); ++j) EXPECT_NEAR(got[i][j], want[i][j], tolerance) << "line " << i << " value " << j;
  }
}

}  // namespace devviewers_test
