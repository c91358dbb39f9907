// The course lights: the nearest light on closed and open courses in unsigned path points,
// appending, replacing and removing, the lights file's round trip, any magic and version, and
// files that end early keeping the old list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/course/CourseLight.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

// The tag goes into v3Direction.x, fDirectionRange and v3Offset.z, so two lights at the same path
// point can be told apart: tag 9 gives a range of 12 + 9 = 21. The tags used are whole numbers and
// the constants are exact in a float, which lets the tests compare with EXPECT_EQ.
cCourseLight::sLight light(uint32_t point, float tag = 0.0f) {
  cCourseLight::sLight l{};
  l.ulPathPoint = point;
  l.v3Direction = {tag, -1.0f, 0.5f};
  l.fDirectionRange = 12.0f + tag;
  l.fIntensityRange = 8.0f;
  l.v3Offset = {1.0f, 7.0f, tag};
  l.fDirectionBlend = 0.25f;
  return l;
}

// Keeps the list's own order, so one comparison checks the sorting and the count together.
std::vector<uint32_t> points(const cCourseLight& lights) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < lights.getLightNumber(); ++i) out.push_back(lights.getLightByIndex(i)->ulPathPoint);
  return out;
}

struct NearCase {
  const char* what;
  // Must be wider than 32 bits for the last case. Cut to 32 bits, that point is 200 and light 100
  // is nearest; taken whole, it would lie past the last light and give 960.
  unsigned long p;
  bool closed;
  uint32_t nearest;
};

TEST(CourseLight, TheNearestLight) {
  cCourseLight lights;
  EXPECT_EQ(lights.getNearestLight(5, true, 1000), nullptr);
  lights.appendLight(light(900));
  EXPECT_EQ(lights.getNearestLight(5, true, 1000)->ulPathPoint, 900u) << "the only light";
  lights.appendLight(light(100));
  // A loop of 1000 points with lights at 100 and 900: 50 + 1000 - 900 is not below 100 - 50.
  EXPECT_EQ(lights.getNearestLight(50, true, 1000)->ulPathPoint, 100u);
  // 980 is 80 past light 900, and 100 + 1000 - 980 = 120 short of light 100 across the seam.
  EXPECT_EQ(lights.getNearestLight(980, true, 1000)->ulPathPoint, 900u);

  // Leaves lights at 100, 400 and 960. On the loop of 1000 the gap over the seam is 140 points, so
  // its middle is point 30, also written 1030. At 10, light 960 is 50 behind and light 100 is 90
  // ahead; at 1040 the distances are 80 and 60. On a tie the light ahead wins.
  lights.removeLightByPathPoint(900);
  lights.appendLight(light(960));
  lights.appendLight(light(400));
  const NearCase cases[] = {
      {"before the first on a loop, the first nearer", 50, true, 100},
      {"before the first on a loop, the last nearer", 10, true, 960},
      {"before the first on a loop, a tie", 30, true, 100},
      {"after the last on a loop, the last nearer", 980, true, 960},
      {"after the last on a loop, the first nearer", 1040, true, 100},
      {"after the last on a loop, a tie", 1030, true, 100},
      {"before the first on an open course", 10, false, 100},
      {"after the last on an open course", 999, false, 960},
      {"between, nearer the lower", 200, false, 100},
      {"between, nearer the higher", 300, false, 400},
      {"half-way between: the light ahead", 250, false, 400},
      {"half-way between on a loop", 680, true, 960},
      {"on a light", 400, true, 400},
      {"a point beyond 32 bits wraps", 0x100000000ul + 200, false, 100},
  };
  for (const NearCase& c : cases) {
    const cCourseLight::sLight* l = lights.getNearestLight(c.p, c.closed, 1000);
    // Stops the test before the next line reads through a null pointer.
    ASSERT_NE(l, nullptr) << c.what;
    EXPECT_EQ(l->ulPathPoint, c.nearest) << c.what;
  }
}

TEST(CourseLight, AppendingKeepsTheListSortedAndReplacesAtTheSamePoint) {
  cCourseLight lights;
  for (uint32_t p : {300u, 100u, 500u, 200u, 0u}) lights.appendLight(light(p));
  EXPECT_EQ(points(lights), (std::vector<uint32_t>{0, 100, 200, 300, 500}));
  lights.appendLight(light(200, 9.0f));
  EXPECT_EQ(lights.getLightNumber(), 5u);
  EXPECT_EQ(lights.getLightByPathPoint(200)->fDirectionRange, 21.0f);
  ASSERT_NE(lights.getLightInfoByPathPoint(200), nullptr);
  // The 9 is the tag in v3Direction.x; v3Offset.x would give 1.
  EXPECT_EQ(lights.getLightInfoByPathPoint(200)->x, 9.0f) << "the data after the path point";
  EXPECT_EQ(lights.getLightInfoByPathPoint(250), nullptr);
  EXPECT_TRUE(lights.isExistPathPoint(500));
  EXPECT_FALSE(lights.isExistPathPoint(501));

  lights.removeLightByPathPoint(250);
  EXPECT_EQ(lights.getLightNumber(), 5u) << "no light there";
  lights.removeLightByPathPoint(100);
  // Index 0 is the light at point 0 here, as 100 has just gone. Index 7 is then past the end and
  // must change nothing.
  lights.removeLightByIndex(0);
  lights.removeLightByIndex(7);
  EXPECT_EQ(points(lights), (std::vector<uint32_t>{200, 300, 500}));
  EXPECT_EQ(lights.getLightByIndex(3), nullptr) << "outside the list";
  // Each removal moves the rest up, so index 0 is valid all three times.
  for (int i = 0; i < 3; ++i) lights.removeLightByIndex(0);
  EXPECT_EQ(lights.getLightNumber(), 0u);
  EXPECT_EQ(lights.getNearestLight(0, false, 10), nullptr);
}

class CourseLightFile : public ::testing::Test {
protected:
  std::string write(const coursewriter::Bytes& bytes) {
    return dir_.write("light.bin", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  vantortest::TempDir dir_{"vantor-lights-"};
};

TEST_F(CourseLightFile, ARoundTripKeepsEveryField) {
  cCourseLight out;
  // Appended out of order with tags 5, 1 and 3; the file must hold them sorted by path point.
  for (uint32_t p : {40u, 8u, 24u}) out.appendLight(light(p, static_cast<float>(p) / 8.0f));
  const std::string file = dir_.file("out.bin");
  ASSERT_TRUE(out.serialize(file.c_str()));
  cCourseLight in;
  ASSERT_TRUE(in.deserialize(file.c_str()));
  ASSERT_EQ(points(in), (std::vector<uint32_t>{8, 24, 40}));
  for (uint32_t i = 0; i < 3; ++i) {
    const cCourseLight::sLight& a = *out.getLightByIndex(i);
    const cCourseLight::sLight& b = *in.getLightByIndex(i);
    // Components that are the same in every light, such as v3Direction.y and v3Offset.x, are left
    // to the byte comparison below.
    EXPECT_EQ(a.v3Direction.x, b.v3Direction.x);
    EXPECT_EQ(a.v3Direction.z, b.v3Direction.z);
    EXPECT_EQ(a.fDirectionRange, b.fDirectionRange);
    EXPECT_EQ(a.fIntensityRange, b.fIntensityRange);
    EXPECT_EQ(a.v3Offset.y, b.v3Offset.y);
    EXPECT_EQ(a.v3Offset.z, b.v3Offset.z);
    EXPECT_EQ(a.fDirectionBlend, b.fDirectionBlend);
  }
  // The writer of the tools writes the same bytes.
  std::vector<coursewriter::Light> same;
  for (uint32_t p : {8u, 24u, 40u}) {
    const float t = static_cast<float>(p) / 8.0f;
    same.push_back({p, {t, -1.0f, 0.5f}, 12.0f + t, 8.0f, {1.0f, 7.0f, t}, 0.25f});
  }
  const coursewriter::Bytes expected = coursewriter::lightsFile(same);
  FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The 8 spare bytes let a file longer than expected show up. With a buffer of the exact size,
  // the extra bytes would go unread and the comparison would still pass.
  std::vector<uint8_t> got(expected.size() + 8);
  // Shrinks to the count really read, so a short file differs in size.
  got.resize(std::fread(got.data(), 1, got.size(), f));
  std::fclose(f);
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(out.serialize((dir_.path() + "/no/such/folder.bin").c_str()));
}

TEST_F(CourseLightFile, AnyMagicAndVersionAreRead) {
  const std::string file = write(coursewriter::lightsFile({{7, {}, 1, 1, {}, 1}}, "XXXX", 99));
  cCourseLight in;
  ASSERT_TRUE(in.deserialize(file.c_str()));
  EXPECT_EQ(points(in), (std::vector<uint32_t>{7}));
}

TEST_F(CourseLightFile, AShortOrMissingFileKeepsTheOldList) {
  cCourseLight in;
  in.appendLight(light(5));
  in.appendLight(light(6));
  const std::vector<coursewriter::Light> two = {{1, {}, 1, 1, {}, 1}, {2, {}, 1, 1, {}, 1}};
  coursewriter::Bytes truncated = coursewriter::lightsFile(two);
  // The last light is one byte short, so the first one alone could still be read whole.
  truncated.pop_back();
  // Announces 0x40000000 lights but holds two. Multiplied by a record size divisible by 4, that
  // count becomes 0 in 32-bit arithmetic, so a length check done in 32 bits would let it through.
  coursewriter::Bytes lying = coursewriter::lightsFile(two, "CLSF", 1, 0x40000000u);
  coursewriter::Bytes header = coursewriter::lightsFile({});
  // With no lights in the file, the missing byte leaves the header itself incomplete.
  header.pop_back();
  for (const coursewriter::Bytes* bytes : {&truncated, &lying, &header}) {
    const std::string file = write(*bytes);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(in.deserialize(file.c_str()));
    // Fetching the text also ends the capture, which must happen before the next round starts
    // another.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos);
    // Lights 1 and 2 must not appear even in part: the list may change only after the whole file
    // has been read.
    EXPECT_EQ(points(in), (std::vector<uint32_t>{5, 6}));
  }
  EXPECT_FALSE(in.deserialize(dir_.file("missing.bin").c_str()));
  EXPECT_EQ(points(in), (std::vector<uint32_t>{5, 6}));
  // An empty list in a whole file is read.
  ASSERT_TRUE(in.deserialize(write(coursewriter::lightsFile({})).c_str()));
  // Lights 5 and 6 are gone, which sets a valid empty file apart from a failed read.
  EXPECT_EQ(in.getLightNumber(), 0u);
}

}  // namespace
