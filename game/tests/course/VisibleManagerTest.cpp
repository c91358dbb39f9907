// The visibility tables without a display: the version word, the file layout and its reader's
// refusals, the load-or-build decision by file ages, the sample point search, the sampling of
// a path, the widening of the sets and the weighted sort.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <utime.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/course/VisibleManager.h"
#include "kormelin/System.h"
#include "game/tests/CorpusSeeds.h"
#include "game/util/PathUtil.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"

namespace {

using _sSerial::_sVector3d;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty image rather than an error, so a missing file looks
// the same to the caller as one of no bytes.
Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on file
// before a caller sets the file's time or reads it back.
void writeAll(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Sets access and modification time alike, in whole seconds. Call it after the last write to the
// file, since a later write would move the time again. The ASSERT leaves only this helper: a
// failure is recorded, but the calling test goes on.
void setTime(const std::string& path, time_t seconds) {
  struct utimbuf t = {seconds, seconds};
  ASSERT_EQ(::utime(path.c_str(), &t), 0) << path;
}

// The lists cover the edge cases of the format: an empty list in the middle, the largest 16-bit
// id, and ids that are not in ascending order, which must come back in the order given.
cVisibleManager::tSortedIndex someLists() { return {{0, {3, 1}}, {1, {}}, {2, {7, 65535, 0}}}; }
std::vector<_sVector3d> somePoints() { return {{1, 2, 3}, {-4.5f, 0, 1e6f}, {0, -1, 0.25f}}; }

// The step enters the word as (step - 4) modulo 256, in bits 16 to 23. Step 2 gives -2, kept as
// 254, and step 260 gives 256, kept as 0, so steps 256 apart share a version and their tables
// cannot be told apart.
TEST(VisibleTable, VersionWordPerStep) {
  EXPECT_EQ(cVisibleManager::versionOf(4), 243u);
  EXPECT_EQ(cVisibleManager::versionOf(6), 243u + 2u * 65536u);
  EXPECT_EQ(cVisibleManager::versionOf(2), 243u + 254u * 65536u);
  EXPECT_EQ(cVisibleManager::versionOf(260), 243u);
  cVisibleManager m;
  EXPECT_EQ(m.ulVersion, 243u);
}

// The expected bytes are spelled out so that a change on the writing side shows here even if the
// reader is changed to match it. A round trip alone would not notice that.
TEST(VisibleTable, LayoutIsLittleEndianFieldByField) {
  const Bytes b = cVisibleManager::encodeTable(243, {{1, 2, 3}}, {{5, {0x0102, 0xA0B0}}});
  const Bytes want = {0xF3, 0, 0, 0, 1, 0, 0, 0,                                       // version, N
                      0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40,              // 1, 2, 3
                      1, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0x02, 0x01, 0xB0, 0xA0};     // M, index, K, ids
  EXPECT_EQ(b, want);
}

TEST(VisibleTable, DecoderRefusesShortAndLyingImagesAndKeepsWhatItHad) {
  const uint32_t v = cVisibleManager::versionOf(4);
  const Bytes good = cVisibleManager::encodeTable(v, somePoints(), someLists());
  // Overwrites one little-endian 32-bit field in a copy of the good image, so each case below lies
  // in a single count and is otherwise well formed.
  auto patched = [&](size_t at, uint32_t value) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  // Offset of the list count M: 8 bytes of version and point count, then three points of 12 bytes,
  // so 44. The first list's index follows at 48 and its id count K at 52, which is the mAt + 4 + 4
  // used below.
  const size_t mAt = 8 + 12 * 3;
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t version;
  };
  // A count that is one too many is the subtler lie. With N = 4 the fourth point swallows M, the
  // first index and the first K, and the next word, made of the ids 3 and 1, is read as a count of
  // 65539 lists that the image cannot hold.
  std::vector<Case> cases = {
      {"empty", {}, v},
      {"another version", good, cVisibleManager::versionOf(6)},
      {"huge point count", patched(4, 0xFFFFFFFFu), v},
      {"point count one too many", patched(4, 4), v},
      {"huge list count", patched(mAt, 0x7FFFFFFFu), v},
      {"list count one too many", patched(mAt, 4), v},
      {"huge id count", patched(mAt + 4 + 4, 0xFFFFFFFFu), v},
  };
  // The good image is 82 bytes long, and each prefix of 1 to 81 bytes must be refused. This
  // includes cuts that fall exactly between fields, such as 48 bytes, where M promises three lists
  // and none follows.
  for (size_t cut = 1; cut < good.size(); ++cut) cases.push_back({"truncated", Bytes(good.begin(), good.begin() + long(cut)), v});
  for (const Case& c : cases) {
    // Both outputs start with recognisable contents. A decoder that filled them while still
    // reading would pass the return value check but fail the comparisons after it.
    std::vector<_sVector3d> points = {{9, 9, 9}};
    cVisibleManager::tSortedIndex lists = {{4, {4}}};
    EXPECT_FALSE(cVisibleManager::decodeTable(c.bytes.data(), c.bytes.size(), c.version, &points, &lists))
        << c.name << " " << c.bytes.size();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 9);
    EXPECT_EQ(lists, (cVisibleManager::tSortedIndex{{4, {4}}}));
  }
  std::vector<_sVector3d> points;
  cVisibleManager::tSortedIndex lists;
  ASSERT_TRUE(cVisibleManager::decodeTable(good.data(), good.size(), v, &points, &lists));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].z, 1e6f);
  EXPECT_EQ(lists, someLists());
}

// The encoder takes a map, which cannot hold an index twice, so the image is finished by hand.
// Cutting to 8 bytes drops the encoder's M of 0; then come M = 2 and two lists for index 7,
// holding 11 and 22. The first one wins and the image is still accepted.
TEST(VisibleTable, RepeatedIndexKeepsTheFirstList) {
  Bytes b = cVisibleManager::encodeTable(243, {}, {});
  b.resize(8);
  coursewriter::putU32(b, 2);
  for (uint16_t id : {11, 22}) {
    coursewriter::putU32(b, 7);
    coursewriter::putU32(b, 1);
    b.push_back(static_cast<uint8_t>(id));
    b.push_back(0);
  }
  std::vector<_sVector3d> points;
  cVisibleManager::tSortedIndex lists;
  ASSERT_TRUE(cVisibleManager::decodeTable(b.data(), b.size(), 243, &points, &lists));
  EXPECT_EQ(lists, (cVisibleManager::tSortedIndex{{7, {11}}}));
}

// Gives each test its own folder with the three file names the decision looks at, and a short path
// of three points. The files themselves are not created here; each test writes those it needs.
class VisibleTableFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    base_ = dir_.file("pieces.zfo");
    check_ = dir_.file("check.bin");
    // Must equal the name initialize composes from the base file, the "_day" suffix and the ".tbl"
    // extension, because some tests write the table here before initialize looks for it.
    table_ = base_ + "_day.tbl";
    ASSERT_TRUE(path_.loadFromMemory(pathBytes_.data(), pathBytes_.size()));
  }
  // A manager set up as initialize does before its decision.
  bool decide(cVisibleManager& m, uint32_t step, bool rebuild, const char* check) {
    m.ulVersion = cVisibleManager::versionOf(step);
    m.strTablePath = table_;
    const cVisibleManager::sArgs args(base_.c_str(), check, "_day", &path_, nullptr, fakeDatabase(), nullptr, false);
    // True means a table has to be built. False covers two outcomes, a table loaded or nothing to
    // work from, so tests must look at vPoint as well to tell them apart.
    return m.tableNeedsBuild(args, rebuild);
  }
  // Only its being non-null counts. There is no database at that address, so the tests that use it
  // must end before anything follows the pointer.
  static _sSerial::_sSceneDatabase* fakeDatabase() { return reinterpret_cast<_sSerial::_sSceneDatabase*>(16); }
  void writeTable(uint32_t step) { writeAll(table_, cVisibleManager::encodeTable(cVisibleManager::versionOf(step), somePoints(), someLists())); }

  vantortest::TempDir dir_{"vantor-visible-"};
  std::string base_, check_, table_;
  // Declared before path_, so it is destroyed after it and the bytes outlast the path whether or
  // not the path refers to them.
  Bytes pathBytes_ = coursewriter::pointPath({{0, 0, 0, 0}, {0, 0, 10, 0}, {0, 0, 20, 0}});
  cPathUtil path_;
};

// One row of files, ages and requests with the expected outcome. build and loaded are never both
// true, and both are false when there is neither a base file nor a table.
struct AgeCase {
  const char* name;
  bool base, table, check;
  long tableAge, checkAge;  // seconds the table is older than the base file and the check file
  uint32_t tableStep, managerStep;
  bool rebuild;
  bool truncate;
  const char* checkName;  // null: none
  bool build, loaded;
};

// The rows pin the tolerance of 180 seconds from both sides, for the base file and for the check
// file. Where the base file is missing, even a rebuild request does not lead to a build: an
// existing table is loaded, and without one the manager stays empty.
TEST_F(VisibleTableFiles, LoadOrBuildByAgesVersionsAndRequests) {
  const std::vector<AgeCase> cases = {
      {"a fresh table is used", true, true, false, 0, 0, 4, 4, false, false, nullptr, false, true},
      {"180 seconds older is still used", true, true, false, 180, 0, 4, 4, false, false, nullptr, false, true},
      {"181 seconds older is built again", true, true, false, 181, 0, 4, 4, false, false, nullptr, true, false},
      {"no table is built", true, false, false, 0, 0, 4, 4, false, false, nullptr, true, false},
      {"a step 4 table does not serve step 6", true, true, false, 0, 0, 4, 6, false, false, nullptr, true, false},
      {"the rebuild request", true, true, false, 0, 0, 4, 4, true, false, nullptr, true, false},
      {"a truncated table is built again", true, true, false, 0, 0, 4, 4, false, true, nullptr, true, false},
      {"an empty check name forces nothing", true, true, false, 0, 0, 4, 4, false, false, "", false, true},
      {"a newer check file forces a build", true, true, true, 0, 181, 4, 4, false, false, "check", true, false},
      {"a check file 180 seconds newer does not", true, true, true, 0, 180, 4, 4, false, false, "check", false, true},
      {"a missing check file forces nothing", true, true, false, 0, 0, 4, 4, false, false, "check", false, true},
      {"no base file: the table is loaded", false, true, false, 0, 0, 4, 4, true, false, nullptr, false, true},
      {"no base file and no table: empty", false, false, false, 0, 0, 4, 4, true, false, nullptr, false, false},
  };
  // A fixed moment instead of the clock, so the ages are exact to the second and the 180 and 181
  // second rows cannot drift into each other.
  const time_t now = 1700000000;
  for (const AgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is shared by all rows, so the files of the row before must go first. Removing a
    // file that is not there fails harmlessly.
    std::remove(base_.c_str());
    std::remove(table_.c_str());
    std::remove(check_.c_str());
    if (c.base) {
      writeAll(base_, {1});
      setTime(base_, now);
    }
    if (c.table) {
      writeTable(c.tableStep);
      if (c.truncate) {
        Bytes b = readAll(table_);
        b.resize(b.size() - 1);
        writeAll(table_, b);
      }
      // Set after the optional truncation, whose rewrite would otherwise leave the table with the
      // current time and make it newer than the base file.
      setTime(table_, now - c.tableAge);
    }
    if (c.check) {
      writeAll(check_, {2});
      // Counted from the table's time, not from now: checkAge is how many seconds the check file
      // is newer than the table.
      setTime(check_, now - c.tableAge + c.checkAge);
    }
    cVisibleManager m;
    // Three different inputs come out of this: a null name, an empty name, and the full path of
    // the check file, which may or may not exist.
    const std::string checkPath = c.checkName == nullptr ? "" : (*c.checkName != 0 ? check_ : "");
    EXPECT_EQ(decide(m, c.managerStep, c.rebuild, c.checkName == nullptr ? nullptr : checkPath.c_str()), c.build);
    EXPECT_EQ(m.vPoint.size(), c.loaded ? 3u : 0u);
    EXPECT_EQ(m.ulCreatedNum, c.loaded ? 3u : 0u);
    if (c.loaded) {
      EXPECT_EQ(m.mapSortedIndex, someLists());
    }
    // The queue is shared by all managers, so an entry left here would reach later tests. Deciding
    // that a build is needed must not queue one by itself.
    EXPECT_TRUE(cVisibleManager::createReq.empty());
  }
}

// A base file and a matching step 4 table are present, so a load would succeed. The empty manager
// therefore comes from the null path or the null database, and the empty table path shows that
// initialize returns before composing the name.
TEST_F(VisibleTableFiles, MissingPathOrDatabaseLeavesTheManagerEmpty) {
  writeAll(base_, {1});
  writeTable(4);
  for (int which = 0; which < 2; ++which) {
    cVisibleManager m;
    const cVisibleManager::sArgs args(base_.c_str(), nullptr, "_day", which == 0 ? nullptr : &path_, nullptr,
                                      which == 0 ? fakeDatabase() : nullptr, nullptr, false);
    m.initialize(args, {}, ".tbl", 4, 0.001f, 3000.0f, false, false);
    EXPECT_TRUE(m.vPoint.empty());
    EXPECT_TRUE(m.mapSortedIndex.empty());
    EXPECT_TRUE(m.strTablePath.empty());
    EXPECT_TRUE(cVisibleManager::createReq.empty());
  }
}

// A base file without a table normally calls for a build, so it is the count of 65536 that stops
// it. The table path is already set by then, unlike with a missing path or database.
TEST_F(VisibleTableFiles, TooManyGeometriesAreNeverTabled) {
  writeAll(base_, {1});
  cVisibleManager m;
  const cVisibleManager::sArgs args(base_.c_str(), nullptr, "_day", &path_, nullptr, fakeDatabase(), nullptr, false);
  m.initialize(args, std::vector<cOcclusionRender::Geometry>(65536), ".tbl", 4, 0.001f, 3000.0f, false, false);
  EXPECT_TRUE(m.vPoint.empty());
  EXPECT_TRUE(cVisibleManager::createReq.empty());
  EXPECT_EQ(m.strTablePath, table_);
}

TEST_F(VisibleTableFiles, WrittenTableLoadsBackAndAFailedLoadKeepsTheTable) {
  cVisibleManager m;
  m.strTablePath = table_;
  m.ulVersion = cVisibleManager::versionOf(6);
  m.vPoint = somePoints();
  m.mapSortedIndex = someLists();
  ASSERT_TRUE(m.writeFile());
  cVisibleManager other;
  ASSERT_TRUE(other.loadFile(table_.c_str(), m.ulVersion));
  EXPECT_EQ(other.mapSortedIndex, m.mapSortedIndex);
  ASSERT_EQ(other.vPoint.size(), 3u);
  // A wrong version and an absent file both fail, and the lists of the earlier load must survive
  // both.
  EXPECT_FALSE(other.loadFile(table_.c_str(), cVisibleManager::versionOf(4)));
  EXPECT_FALSE(other.loadFile(dir_.file("absent.tbl").c_str(), m.ulVersion));
  EXPECT_EQ(other.mapSortedIndex, m.mapSortedIndex);
  // A table that cannot be written reports it.
  m.strTablePath = dir_.file("no/such/folder.tbl");
  EXPECT_FALSE(m.writeFile());
}

TEST(VisibleSearch, SamplePointOfAPosition) {
  cVisibleManager m;
  // Index 0 is also the answer when there are no points at all, so a caller cannot take the result
  // as proof that point 0 exists.
  EXPECT_EQ(m.searchPointNew({5, 5, 5}), 0u);
  m.vPoint = {{100, 0, 100}};
  EXPECT_EQ(m.searchPointNew({0, 3, 0}), 0u);
  // A straight line of points 10 apart along x, at height 0 (the search looks 3 below).
  m.vPoint.clear();
  for (int i = 0; i < 12; ++i) m.vPoint.push_back({10.0f * i, 0, 0});
  struct Case {
    const char* name;
    _sVector3d position;
    uint32_t want;
  };
  // The result is the start of the segment the position lies on. At 78 the nearest point is 8, but
  // point 9 is 12 away and point 7 only 8, so the position lies before 8 and 7 is returned. At 2
  // the neighbours of point 0 are 1 and, round the loop, 11 at x = 110; 1 is nearer, so 0 stays.
  const Case cases[] = {
      {"between 7 and 8, nearer 8, point 9 farther than 7: the segment of 7", {78, 3, 0}, 7},
      {"on point 8, point 9 not farther than 7: 8", {80, 3, 0}, 8},
      {"just past 8 towards 9", {82, 3, 0}, 8},
      {"between 0 and 1 nearer 0: 0 unless the loop's last point is nearer", {2, 3, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(m.searchPointNew(c.position), c.want) << c.name;
  // A point above the position is never taken while a lower one exists.
  // Unraised, 81 would give 8; raised, the nearest lower point is 9.
  EXPECT_EQ(m.searchPointNew({81, 3, 0}), 8u);
  // Point 8 is now above the position and drops out. Of the lower points, 9 is 9 away along x and
  // 7 is 11 away, so 9 is the nearest.
  m.vPoint[8].y = 50.0f;
  EXPECT_EQ(m.searchPointNew({81, 3, 0}), 9u);
  // With every point above, index 0 is the start.
  cVisibleManager high;
  high.vPoint = {{0, 100, 0}, {10, 100, 0}, {20, 100, 0}, {30, 100, 0}};
  EXPECT_EQ(high.searchPointNew({20, 3, 0}), 0u);
}

// Sampling starts at path point 1, not 0, and takes every step-th point: step 6 gives 1 and 7, as
// 13 is past the end. A path of two points gives no sample, although it has a point 1.
TEST(VisibleBuild, SamplePointsOfAPath) {
  std::vector<coursewriter::PathPoint> points;
  for (int i = 0; i < 11; ++i) points.push_back({float(i), 0, 0, 0});
  const Bytes bytes = coursewriter::pointPath(points);
  cPathUtil path;
  ASSERT_TRUE(path.loadFromMemory(bytes.data(), bytes.size()));
  struct Case {
    uint32_t step;
    std::vector<float> xs;
  };
  const Case cases[] = {{4, {1, 5, 9}}, {6, {1, 7}}, {2, {1, 3, 5, 7, 9}}, {20, {1}}};
  for (const Case& c : cases) {
    std::vector<float> got;
    for (const _sVector3d& p : cVisibleManager::samplePath(&path, c.step)) got.push_back(p.x);
    EXPECT_EQ(got, c.xs) << c.step;
  }
  const Bytes two = coursewriter::pointPath({{0, 0, 0, 0}, {1, 0, 0, 0}});
  cPathUtil shortPath;
  ASSERT_TRUE(shortPath.loadFromMemory(two.data(), two.size()));
  EXPECT_TRUE(cVisibleManager::samplePath(&shortPath, 4).empty());
}

TEST(VisibleBuild, WideningAndTheWeightedSort) {
  cVisibleManager m;
  m.vPoint = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  m.mapVisible = {{0, {1}}, {1, {2}}, {2, {3}}};
  // Each point gains the set its successor had before widening, the last one taking from the
  // first. Working in place would go wrong at the wrap: set 0 is already {1, 2} by then, and point
  // 2 would end with {1, 2, 3} instead of {1, 3}.
  m.widenVisibleSets();
  EXPECT_EQ(m.mapVisible[0], (std::set<uint16_t>{1, 2}));
  EXPECT_EQ(m.mapVisible[1], (std::set<uint16_t>{2, 3}));
  EXPECT_EQ(m.mapVisible[2], (std::set<uint16_t>{1, 3}));

  std::vector<cOcclusionRender::Geometry> g(6);
  auto place = [&](int id, float x, float y, float z, float w) {
    g[id].vCenter = {x, y, z};
    g[id].ulId = static_cast<uint32_t>(id);
    g[id].fWeight = w;
  };
  place(0, 5, 0, 0, 1);     // distance² 25
  place(1, 0, 0, 5, 1);     // 25: equal keys in ascending id order
  place(2, 4, 900, 0, 1);   // 16: heights do not count
  place(3, 4, 0, 0, 2);     // 32 with weight 2
  place(4, 6, 0, 0, 0);     // 36: weight 0 counts as 1
  place(5, 1, 0, 0, -1);    // 1
  m.mapVisible[0] = {5, 4, 3, 2, 1, 0};
  // Old contents that must be replaced, not appended to.
  m.mapSortedIndex[0] = {9, 9};
  m.createSortedIndexArray(g, 0);
  // The key is the squared horizontal distance times the weight. Id 3 has 16 times 2, so 32, and
  // lands between the 25s and the 36 of id 4.
  EXPECT_EQ(m.mapSortedIndex[0], (std::vector<uint16_t>{5, 2, 0, 1, 3, 4}));
  // A point without a set gets an empty list.
  m.mapVisible.erase(1);
  m.createSortedIndexArray(g, 1);
  EXPECT_TRUE(m.mapSortedIndex.at(1).empty());
}

// True does not mean that a table was built: a manager with two points and no queue entry reports
// it without measuring either.
TEST(VisibleBuild, UpdatedWithoutAQueueEntryMeasuresNothing) {
  cVisibleManager m;
  m.vPoint = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_TRUE(m.updated());
  EXPECT_EQ(m.ulCreatedNum, 0u);
  EXPECT_TRUE(m.mapVisible.empty());
  cVisibleManager empty;
  EXPECT_TRUE(empty.updated());
}

}  // namespace

namespace {

// The seeds of course_visibility_table_fuzz: a table written by the manager after a widening
// and sort, a truncated copy, copies with huge counts, a repeated index and another version.
// The committed seeds must match; VANTOR_WRITE_GAME_CORPUS=1 writes them instead.
TEST(VisibleTableCorpus, SeedsMatchTheWriter) {
  vantortest::TempDir dir("vantor-visible-corpus-");
  ASSERT_TRUE(dir.made());
  cVisibleManager m;
  m.strTablePath = dir.file("written.tbl");
  m.ulVersion = cVisibleManager::versionOf(4);
  m.vPoint = {{0, 0, 0}, {10, 0, 0}, {20, 1, 5}, {30, 2, 5}};
  m.mapVisible = {{0, {0, 2}}, {1, {1}}, {2, {}}, {3, {3, 0}}};
  std::vector<cOcclusionRender::Geometry> g(4);
  for (uint32_t i = 0; i < 4; ++i) {
    g[i].ulId = i;
    g[i].vCenter = {7.0f * float(i), 0, 0};
  }
  m.widenVisibleSets();
  for (uint32_t i = 0; i < 4; ++i) m.createSortedIndexArray(g, i);
  ASSERT_TRUE(m.writeFile());
  const Bytes written = readAll(m.strTablePath);
  // An odd cut, so the image ends in the middle of a 16-bit id.
  Bytes truncated(written.begin(), written.end() - 3);
  Bytes huge = written;
  huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;
  Bytes hugeIds = written;
  // Offset 64: the header, four points, M, then the first list's index. Setting the third byte of
  // this K turns 3 into 16711683, far more ids than the image holds.
  const size_t firstK = 8 + 12 * 4 + 4 + 4;
  hugeIds[firstK + 2] = 0xFF;
  Bytes repeated = cVisibleManager::encodeTable(243, {{1, 2, 3}}, {});
  repeated.resize(8 + 12);
  coursewriter::putU32(repeated, 2);
  for (int r = 0; r < 2; ++r) {
    coursewriter::putU32(repeated, 0);
    coursewriter::putU32(repeated, 1);
    repeated.push_back(uint8_t(r));
    repeated.push_back(0);
  }
  // The layout is the same as in the written table, so the version word is the only ground for
  // refusing it.
  const Bytes other = cVisibleManager::encodeTable(cVisibleManager::versionOf(6), m.vPoint, m.mapSortedIndex);
  const std::vector<std::pair<std::string, Bytes>> seeds = {
      {"written.tbl", written},   {"truncated.tbl", truncated}, {"huge_counts.tbl", huge},
      {"huge_ids.tbl", hugeIds},  {"repeated_index.tbl", repeated}, {"other_version.tbl", other},
      {"empty.tbl", {}}};
  corpus_seeds::checkOrWrite("course_visibility_table_fuzz", seeds);
  // What the seeds are meant to show.
  std::vector<_sVector3d> points;
  cVisibleManager::tSortedIndex lists;
  EXPECT_TRUE(cVisibleManager::decodeTable(written.data(), written.size(), 243, &points, &lists));
  // Point 0 saw {0, 2} and takes 1 from its successor. The centres lie 7 apart along x, so the
  // keys 0, 49 and 196 give this order.
  EXPECT_EQ(lists.at(0), (std::vector<uint16_t>{0, 1, 2}));
  // The last point takes the first point's ids, nearest first.
  EXPECT_EQ(lists.at(3), (std::vector<uint16_t>{3, 2, 0}));
  for (const Bytes* bad : {&truncated, &huge, &hugeIds}) EXPECT_FALSE(cVisibleManager::decodeTable(bad->data(), bad->size(), 243, &points, &lists));
}

}  // namespace

// A course still alive when the program ends keeps the shared occlusion map until the statics
// go, after the object system has stopped: the map then forgets its handles without following
// them (the textures and the frame buffer went with the system and the window).
TEST(OcclusionMapAtExit, AfterTheObjectSystemHasStoppedOnlyItsHandlesAreForgotten) {
  // With the system running, release would be free to follow the made-up handles below, so the
  // test stops here instead of going on.
  ASSERT_FALSE(kormelin::System::isRunning()) << "this case needs the object system stopped";
  cOcclusionRender::cSceneFrameBuffer map;
  map.bCreated = true;
  // Handles that must not be followed: what they named is gone.
  map.pColorTexture = reinterpret_cast<_sSerial::_sTexture*>(alignof(std::max_align_t));
  map.pDepthTexture = reinterpret_cast<_sSerial::_sTexture*>(2 * alignof(std::max_align_t));
  // Any name but 0 would do; it lets the last check tell a reset from a value that was never set.
  map.setFrameBufferObject(7);
  map.release();
  EXPECT_FALSE(map.bCreated);
  EXPECT_EQ(map.pColorTexture, nullptr);
  EXPECT_EQ(map.pDepthTexture, nullptr);
  EXPECT_EQ(map.getFrameBufferObject(), 0u) << "the name is not deleted on a context that has gone";
}
