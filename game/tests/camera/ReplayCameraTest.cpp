// The replay-camera sets: the schema as registered and streamed, the set file's name, the
// hooks, choosing and evaluating a track, loading it into a game camera, and key editing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/camera/Camera.h"
#include "game/camera/LibRepCam.h"
#include "game/playerdata/CourseDB.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/LibraryBase.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace {

using LibRepCam::cCam;
using LibRepCam::cExecutor;
using LibRepCam::sFrame;
using Vec = _sSerial::_sVector3d;
using Bytes = std::vector<uint8_t>;

// Messages caught by recordDiagnosis, which is a free function and so can reach no fixture member.
// SetUp empties the list after the system has started and before the handler goes in, so a test
// counts only warnings from its own body.
std::vector<std::string> gWarnings;
void recordDiagnosis(zuvo::ErrorLevel level, const char* message) {
  if (level == zuvo::WARNING) gWarnings.emplace_back(message);
}

// Fixture for tests that create objects. Each entry of owned_ stands for one reference that
// TearDown gives back, so a test must not unlink a kept object unless it linked it first.
class ReplayCamera : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    gWarnings.clear();
    zuvo::Platform::setDiagnosisHandler(recordDiagnosis);
  }
  // The order matters: objects are unlinked while the object system still runs, and the system is
  // ended only after that, as often as needed until it reports that it is no longer running.
  void TearDown() override {
    // The flag is static and would outlast the test. It is cleared here and not in the test that
    // sets it, because a failed ASSERT leaves that test early.
    kormelin::ChunkProcessorBinary::_verifyClass = false;
    for (kormelin::Object* o : owned_) o->unlink();
    owned_.clear();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // Takes over the caller's reference until TearDown and returns the same pointer, so a creation
  // can be wrapped in place.
  template <class T>
  T* keep(T* o) {
    owned_.push_back(o);
    return o;
  }
  cExecutor* newSet() { return keep(static_cast<cExecutor*>(cExecutor::getClassObject()->_create())); }
  // The track comes back with its creation reference still to be placed. Tests pass it either to
  // keep() or to addCamera(), never both, and do not unlink it afterwards.
  static cCam* newTrack(float begin, float length) {
    auto* c = static_cast<cCam*>(cCam::getClassObject()->_create());
    c->_fBegin = begin;
    c->_fLength = length;
    return c;
  }
  // Spreads one number over the whole pose so that checks can be worked out from x: x = 2 gives
  // position (2, 4, 3), target (3, 0, -5) and up point (2, 10, 3).
  static repcamwriter::KeySpec key(float t, float x, float fov = 0.5f, float trace = 0.0f, float nearClip = 1.0f) {
    return {t, Vec{x, 2.0f * x, 3.0f}, Vec{x + 1.0f, 0.0f, -5.0f}, Vec{x, 10.0f, 3.0f}, fov, trace, nearClip};
  }
  // Returns null when the stream is refused. A root that was read is kept until TearDown, so
  // callers may hold the result without owning it.
  kormelin::Object* read(const Bytes& bytes) {
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                         kormelin::Serializer::kBUFFER_TYPE_IMAGE);
    if (root != nullptr) keep(root);
    return root;
  }
  std::vector<kormelin::Object*> owned_;
};

// Overwrites the first match in place and moves nothing, so both strings must have the same
// length. A missing name fails the test, since an unpatched stream would otherwise pass for a
// patched one.
Bytes patched(Bytes bytes, const std::string& from, const std::string& to) {
  const std::string s(bytes.begin(), bytes.end());
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) std::memcpy(bytes.data() + at, to.data(), to.size());
  return bytes;
}

// Library, classes and fields as the object system holds them.

TEST_F(ReplayCamera, LibraryNameVersionsAndClasses) {
  kormelin::LibraryBase* lib = LibRepCam::LibLibRepCam::getLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->getLibraryName(), "LibRepCam");
  EXPECT_EQ(lib->getVersion(), 1002);
  // Both ends of the accepted range are tried with their neighbours: 1000 and 1002 pass, while
  // 999, 1003 and -1 do not.
  for (int v : {999, 1000, 1001, 1002, 1003, -1}) EXPECT_EQ(lib->testVersion(v), v >= 1000 && v <= 1002) << v;
  kormelin::ObjectSystem* system = kormelin::Object::getObjectSystem();
  EXPECT_EQ(system->getLibraryByName("LibRepCam"), lib);
  for (const char* name : {"LibRepCam::cExecutor", "LibRepCam::cCam", "LibRepCam::sFrame"}) {
    const kormelin::ClassObject* c = system->getClassByName(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->getOwnerLibrary(), lib) << name;
    EXPECT_EQ(c->getClassRequirement(), 1) << name;
    EXPECT_TRUE(c->isConcrete()) << name;
    ASSERT_NE(c->getSuperClass(), nullptr);
    EXPECT_STREQ(c->getSuperClass()->getClassName(), "kormelin::Object") << name;
  }
  EXPECT_EQ(system->getClassByName("LibRepCam::cExecutor"), cExecutor::__pClassObject);
}

TEST_F(ReplayCamera, FieldsInStreamOrderWithTypesAndRequirements) {
  struct Field {
    const char* name;
    const char* type;
    // 1 marks a field a stream must have and 0 an optional one. Only _fVelocity and _ulFlags are
    // optional, and those are the two that the test of missing fields takes out of a stream.
    int requirement;
    // Bytes held by the value: 4 for a number, 12 and 16 for vectors of three and four floats.
    // String and ObjectVector fields report 0.
    int size;
  };
  struct Class {
    const kormelin::ClassObject* c;
    std::vector<Field> fields;
  };
  // Seven key values, then twelve coefficient vectors: one for each component of position, target
  // and up, and one each for field of view, trace and near clip.
  const std::vector<Field> frame = {
      {"fTime", "f32", 1, 4},           {"v3Pos", "_sVector3d", 1, 12},   {"v3Target", "_sVector3d", 1, 12},
      {"v3Up", "_sVector3d", 1, 12},    {"fFovY", "f32", 1, 4},           {"fTrace", "f32", 1, 4},
      {"fNear", "f32", 1, 4},           {"v4SpPosX", "_sVector4d", 1, 16}, {"v4SpPosY", "_sVector4d", 1, 16},
      {"v4SpPosZ", "_sVector4d", 1, 16}, {"v4SpTargetX", "_sVector4d", 1, 16}, {"v4SpTargetY", "_sVector4d", 1, 16},
      {"v4SpTargetZ", "_sVector4d", 1, 16}, {"v4SpUpX", "_sVector4d", 1, 16}, {"v4SpUpY", "_sVector4d", 1, 16},
      {"v4SpUpZ", "_sVector4d", 1, 16}, {"v4SpFovY", "_sVector4d", 1, 16}, {"v4SpTrace", "_sVector4d", 1, 16},
      {"v4SpNear", "_sVector4d", 1, 16}};
  const std::vector<Class> classes = {
      {cExecutor::getClassObject(), {{"_vpCamera", "ObjectVector", 1, 0}, {"_fVelocity", "f32", 0, 4}}},
      {cCam::getClassObject(),
       {{"_name", "String", 1, 0}, {"_fBegin", "f32", 1, 4}, {"_fLength", "f32", 1, 4},
        {"_vpKey", "ObjectVector", 1, 0}, {"_ulFlags", "u32", 0, 4}}},
      {sFrame::getClassObject(), frame}};
  int total = 0;
  kormelin::ObjectSystem* system = kormelin::Object::getObjectSystem();
  for (const Class& k : classes) {
    // The list is walked in step with the table, so a field that is missing, added or out of order
    // shows up at its place as a wrong name.
    const kormelin::FieldObject* f = k.c->getFieldList();
    for (const Field& want : k.fields) {
      ASSERT_NE(f, nullptr) << want.name;
      EXPECT_STREQ(f->getFieldName(), want.name);
      EXPECT_STREQ(f->getTypeName(), want.type) << want.name;
      EXPECT_EQ(f->getFieldRequirement(), want.requirement) << want.name;
      EXPECT_EQ(f->getStorageSize(), want.size) << want.name;
      // Each field has a class of its own, named after it: _fVelocity is described by
      // LibRepCam::_fVelocityField.
      const std::string className = std::string("LibRepCam::") + want.name + "Field";
      ASSERT_NE(f->getRTTI(), nullptr);
      EXPECT_STREQ(f->getRTTI()->getClassName(), className.c_str());
      EXPECT_EQ(system->getClassByName(className.c_str()), f->getRTTI());
      EXPECT_EQ(f->getRTTI()->getOwnerLibrary(), LibRepCam::LibLibRepCam::getLibrary());
      f = f->getNextField();
      ++total;
    }
    EXPECT_EQ(f, nullptr) << "no field beyond the list";
  }
  // 2 fields of the set, 5 of the track and 19 of the key.
  EXPECT_EQ(total, 26);
  // Kinds: the flags word is an unsigned long field, the vectors object arrays with their
  // element classes.
  EXPECT_STREQ(cCam::getClassObject()->getFieldByName("_ulFlags")->getRTTI()->getSuperClass()->getClassName(),
               "kormelin::PrimitiveField<unsigned long>");
  // The cast is not checked at run time. It relies on the field being an object array, which the
  // ObjectVector type name in the table above stands for.
  const auto* cams = static_cast<const kormelin::ObjectArrayFieldAbstract*>(
      cExecutor::getClassObject()->getFieldByName("_vpCamera"));
  EXPECT_STREQ(cams->getArgTypeName(), "cCam");
  EXPECT_EQ(cams->getArgClass(), cCam::__pClassObject);
  EXPECT_TRUE(cams->isStrongLink());
  const auto* keys =
      static_cast<const kormelin::ObjectArrayFieldAbstract*>(cCam::getClassObject()->getFieldByName("_vpKey"));
  EXPECT_STREQ(keys->getArgTypeName(), "sFrame");
  EXPECT_EQ(keys->getArgClass(), sFrame::__pClassObject);
}

TEST_F(ReplayCamera, NewObjectsHoldTheirDefaults) {
  cExecutor* set = newSet();
  EXPECT_EQ(set->getCameraCount(), 0u);
  EXPECT_FLOAT_EQ(set->_fVelocity, 0.00005f);
  EXPECT_EQ(set->_pCurrentCamera, nullptr);
  cCam* c = keep(newTrack(0.0f, 10.0f));
  // Created without newTrack, which would write the window itself, so the begin and length checked
  // below are the class's own defaults.
  auto* fresh = keep(static_cast<cCam*>(cCam::getClassObject()->_create()));
  EXPECT_STREQ(fresh->_name.getText(), "unknown");
  EXPECT_EQ(fresh->_fBegin, 0.0f);
  EXPECT_EQ(fresh->_fLength, 10.0f);
  EXPECT_EQ(fresh->_ulFlags, 0u);
  EXPECT_EQ(fresh->getKeyCount(), 0);
  EXPECT_TRUE(fresh->_bReset);
  ASSERT_NE(fresh->_pCurrentFrame, nullptr);
  const sFrame& f = *fresh->_pCurrentFrame;
  EXPECT_FLOAT_EQ(f.fFovY, 0.7853982f);
  EXPECT_EQ(f.fNear, 1.0f);
  EXPECT_EQ(f.fTrace, 0.0f);
  EXPECT_EQ(f.v3Target.z, -1.0f);
  EXPECT_EQ(f.v3Up.z, -1.0f);
  EXPECT_EQ(f.v3Pos.z, 0.0f);
  EXPECT_EQ(f.v4SpNear.w, 1.0f);
  EXPECT_EQ(f.v4SpPosX.x, 0.0f);
  // Each track evaluates into a frame of its own; with a shared one, updating one track would
  // change the pose of another.
  EXPECT_NE(c->_pCurrentFrame, fresh->_pCurrentFrame);
}

TEST_F(ReplayCamera, FrameAssignmentCopiesValuesNotIdentity) {
  sFrame* a = keep(repcamwriter::makeKey(key(0.25f, 4.0f, 0.3f, 0.6f, 2.0f)));
  sFrame* b = keep(repcamwriter::makeKey(key(0.0f, 0.0f)));
  a->v4SpUpZ = {1, 2, 3, 4};
  // The extra reference makes the two counts differ, so an assignment that copied the count along
  // with the values would show in the check below. The unlink at the end gives it back.
  a->link();
  const int32_t before = b->getRefCount();
  *b = *a;
  EXPECT_EQ(b->getRefCount(), before);
  EXPECT_EQ(b->fTime, 0.25f);
  EXPECT_EQ(b->v3Pos.y, 8.0f);
  EXPECT_EQ(b->fTrace, 0.6f);
  EXPECT_EQ(b->fNear, 2.0f);
  EXPECT_EQ(b->v4SpUpZ.w, 4.0f);
  EXPECT_EQ(b->getRTTI(), sFrame::__pClassObject);
  *a = *a;
  EXPECT_EQ(a->fTime, 0.25f);
  a->unlink();
}

// File names.

TEST(ReplayCameraFileName, FromKeyCentrePathAndDirection) {
  struct Case {
    const char* key;
    const char* center;
    bool reverse;
    const char* use;
    const char* out;
  };
  // The key and the use are lower-cased, the folder keeps its case. The folder is the centre path
  // up to the first "/path", matched with case and also as the start of a longer name, so
  // "./x/pathdata/c.dat" gives "./x/camera/". Without a match the bare file name remains. Empty
  // strings still leave the separators, hence "__f.kbo".
  const Case cases[] = {
      {"Q7", "./data/COURSE/Q7/path/center.dat", false, "replay_cam", "./data/COURSE/Q7/camera/q7_replay_cam_f.kbo"},
      {"Q7", "./data/COURSE/Q7/path/center.dat", true, "replay_cam", "./data/COURSE/Q7/camera/q7_replay_cam_r.kbo"},
      {"Q7", "./x/pathdata/c.dat", false, "goal_cam", "./x/camera/q7_goal_cam_f.kbo"},
      {"Q7", "./x/center.dat", false, "ss_cam", "q7_ss_cam_f.kbo"},
      {"Q7", "./x/PATH/center.dat", false, "ss_cam", "q7_ss_cam_f.kbo"},
      {"Q7", "./Data/path/p/path/c", false, "Select_CAM", "./Data/camera/q7_select_cam_f.kbo"},
      {"", "", false, "", "__f.kbo"},
  };
  for (const Case& c : cases) {
    char out[cExecutor::kPathSize];
    // Filling the buffer with a non-zero byte means a result written without its terminator cannot
    // pass by luck.
    std::memset(out, 'x', sizeof out);
    cExecutor::createFileName(c.key, c.center, c.reverse, c.use, out);
    EXPECT_STREQ(out, c.out) << c.center << " " << c.use;
  }
}

TEST(ReplayCameraFileName, ResultsThatWouldNotFitGiveNoName) {
  char out[cExecutor::kPathSize];
  // 31 + 1 + 30 + 6 = 68 characters: more than the 64-byte name.
  const std::string key(31, 'K');
  const std::string use(30, 'u');
  // Old text in the buffer shows that a refused name is actively replaced by an empty string and
  // not merely left unwritten.
  std::strcpy(out, "stale");
  cExecutor::createFileName(key.c_str(), "./a/path/b", false, use.c_str(), out);
  EXPECT_STREQ(out, "");
  // The longest use in use fits with the longest key: 48 characters.
  cExecutor::createFileName(key.c_str(), "p", false, "select_cam", out);
  // 31 for the key, 1 for the underscore, 10 for select_cam and 6 for "_f.kbo". The path "p" has
  // no folder to add.
  EXPECT_EQ(std::strlen(out), 48u);
  // A folder that leaves no room in the output.
  const std::string folder = "./" + std::string(240, 'd') + "/path/x";
  // The folder has 242 characters, "/camera/" adds 8 and the file name 19, which makes 269 and
  // does not fit in 256 bytes with the terminator.
  cExecutor::createFileName("q7", folder.c_str(), false, "replay_cam", out);
  EXPECT_STREQ(out, "");
  // The 256 bytes callers pass by default: a path of 255 characters is kept whole, one more
  // gives no name. Written into a wider buffer, so only the limit decides.
  const std::string file = "q7_replay_cam_f.kbo";
  for (const size_t length : {size_t{255}, size_t{256}}) {
    // For 255 the folder part is 255 - 8 - 19 = 228 characters. One character more fills all 256
    // bytes and leaves no room for the terminator.
    const std::string dir(length - std::strlen("/camera/") - file.size(), 'd');
    char wide[300];
    std::strcpy(wide, "stale");
    cExecutor::createFileName("Q7", (dir + "/path/center.dat").c_str(), false, "replay_cam", wide);
    EXPECT_STREQ(wide, length <= 255 ? (dir + "/camera/" + file).c_str() : "") << length;
  }
  char small[20];
  // The limit passed in counts, not the default: "./a/camera/q7_replay_cam_f.kbo" has 30
  // characters and is refused at 20 bytes, while the bare "q7_ss_f.kbo" below needs only 12 with
  // its terminator.
  cExecutor::createFileName("q7", "./a/path/b", false, "replay_cam", small, sizeof small);
  EXPECT_STREQ(small, "");
  cExecutor::createFileName("q7", "p", false, "ss", small, sizeof small);
  EXPECT_STREQ(small, "q7_ss_f.kbo");
}

// Publishes a small course table for the lookup by course id. The table belongs to the fixture and
// must be unpublished before db_ is destroyed.
class ReplayCameraCourseTable : public ::testing::Test {
protected:
  void SetUp() override {
    db_.pCourses.reset(new cCourseData[4]);
    db_.slCourseCount = 4;
    for (int i = 0; i < 4; ++i) {
      std::snprintf(db_.pCourses[i].szIdentifier, sizeof db_.pCourses[i].szIdentifier, "C%d", i);
      std::snprintf(db_.pCourses[i].szCenterPath, sizeof db_.pCourses[i].szCenterPath, "./data/COURSE/C%d/center.path",
                    i);
    }
    // Entry 3 replaces what the loop wrote and is the only one whose centre path has a "/path"
    // folder. Entries 0 to 2 end in "center.path", which does not count as one.
    std::strcpy(db_.pCourses[3].szIdentifier, "Q7");
    std::strcpy(db_.pCourses[3].szCenterPath, "./data/COURSE/Q7/path/center.dat");
    db_.publish();
  }
  // The test below has already unpublished the table when it reaches its end, so a second call has
  // to be harmless.
  void TearDown() override { db_.unpublish(); }
  cCourseDB db_;
};

TEST_F(ReplayCameraCourseTable, CourseIdBitsChooseEntryAndDirection) {
  struct Case {
    uint32_t id;
    const char* out;
  };
  // The low byte is the index into the table, and bit 28 or bit 31 chooses the reverse file. Bits
  // 8 to 27 are ignored: 0x0FFFFF03 is still course 3 forward. An index at or past the four
  // entries, such as 9 or 255, gives an empty name.
  const Case cases[] = {
      {3u, "./data/COURSE/Q7/camera/q7_replay_cam_f.kbo"},
      {3u | (1u << 28), "./data/COURSE/Q7/camera/q7_replay_cam_r.kbo"},
      {3u | 0x80000000u, "./data/COURSE/Q7/camera/q7_replay_cam_r.kbo"},
      {3u | 0x000F0000u, "./data/COURSE/Q7/camera/q7_replay_cam_f.kbo"},
      {3u | 0x0FFFFF00u, "./data/COURSE/Q7/camera/q7_replay_cam_f.kbo"},
      {1u, "c1_replay_cam_f.kbo"},  // a centre path without the folder: the bare name
      {9u, ""},                     // no such course
      {0xFFu, ""},
  };
  for (const Case& c : cases) {
    char out[cExecutor::kPathSize] = "stale";
    cExecutor::createFileName(c.id, "replay_cam", out);
    EXPECT_STREQ(out, c.out) << std::hex << c.id;
  }
  db_.unpublish();
  char out[cExecutor::kPathSize] = "stale";
  cExecutor::createFileName(3u, "replay_cam", out);
  EXPECT_STREQ(out, "") << "no course table";
}

// Streams.

TEST_F(ReplayCamera, RoundTripKeepsEveryFieldAndCopiesKeyZero) {
  cExecutor* set = newSet();
  set->_fVelocity = 0.25f;
  // Three keys are the fewest that get fitted coefficients; with two the coefficient checks below
  // would only compare placeholders.
  cCam* track = repcamwriter::makeTrack("first", 950.0f, 100.0f, 3u, {key(0.0f, 1.0f), key(0.5f, 2.0f), key(1.0f, 4.0f)});
  set->addCamera(track);
  const Bytes bytes = repcamwriter::setBytes(set);
  ASSERT_FALSE(bytes.empty());
  cExecutor* back = cExecutor::dynamicCast(read(bytes));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->_fVelocity, 0.25f);
  EXPECT_EQ(back->_pCurrentCamera, nullptr);
  ASSERT_EQ(back->getCameraCount(), 1u);
  const cCam* c = back->getCamera(0);
  EXPECT_STREQ(c->_name.getText(), "first");
  EXPECT_EQ(c->_fBegin, 950.0f);
  EXPECT_EQ(c->_fLength, 100.0f);
  EXPECT_EQ(c->_ulFlags, 3u);
  ASSERT_EQ(c->getKeyCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const sFrame* a = track->getKey(i);
    const sFrame* b = c->getKey(i);
    EXPECT_EQ(std::memcmp(&a->fTime, &b->fTime, sizeof(float)), 0);
    EXPECT_EQ(b->v3Pos.x, a->v3Pos.x);
    EXPECT_EQ(b->v4SpPosX.y, a->v4SpPosX.y);
    EXPECT_EQ(b->v4SpTargetZ.w, a->v4SpTargetZ.w);
    EXPECT_EQ(b->v4SpNear.x, a->v4SpNear.x);
  }
  ASSERT_NE(c->_pCurrentFrame, nullptr);
  // The current frame has to be a copy of key 0 and not key 0 itself, because update() writes its
  // result into that frame and would otherwise overwrite the stored key.
  EXPECT_NE(c->_pCurrentFrame, c->getKey(0));
  EXPECT_EQ(c->_pCurrentFrame->v3Pos.y, c->getKey(0)->v3Pos.y);
  EXPECT_EQ(c->_pCurrentFrame->fFovY, c->getKey(0)->fFovY);
  EXPECT_EQ(c->_pCurrentFrame->v4SpPosX.y, c->getKey(0)->v4SpPosX.y);
}

TEST_F(ReplayCamera, StreamsWithoutTheOptionalFieldsReadTheirDefaults) {
  cExecutor* set = newSet();
  // This value and the flags 3 below differ from the defaults, so reading back 0.00005 and 0
  // proves that the streamed values were not used.
  set->_fVelocity = 0.5f;
  set->addCamera(repcamwriter::makeTrack("t", 0.0f, 5.0f, 3u, {key(0.0f, 1.0f)}));
  // Renaming a field in the stream's class table makes it one the program lacks; being
  // optional there, it is passed over and the program's field keeps its default.
  Bytes bytes = patched(repcamwriter::setBytes(set), std::string("_ulFlags\0", 9), std::string("_ulFlagZ\0", 9));
  bytes = patched(bytes, std::string("_fVelocity\0", 11), std::string("_fVelocitZ\0", 11));
  cExecutor* back = cExecutor::dynamicCast(read(bytes));
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->_fVelocity, 0.00005f);
  ASSERT_EQ(back->getCameraCount(), 1u);
  EXPECT_EQ(back->getCamera(0)->_ulFlags, 0u);
  EXPECT_EQ(back->getCamera(0)->_fLength, 5.0f);
}

TEST_F(ReplayCamera, VersionsAreCheckedWhenVerificationIsOn) {
  cExecutor* set = newSet();
  const Bytes bytes = repcamwriter::setBytes(set);
  const std::string s(bytes.begin(), bytes.end());
  const size_t at = s.find(std::string("LibRepCam\0", 10));
  ASSERT_NE(at, std::string::npos);
  // The version word follows the library name and its terminator: nine letters and a zero byte.
  const size_t word = at + 10;
  uint32_t stored = 0;
  std::memcpy(&stored, bytes.data() + word, 4);
  // The stream may hold the word in either byte order. Finding 1002 one way or the other confirms
  // that this is the version and tells withVersion which order to write.
  ASSERT_TRUE(stored == 1002u || __builtin_bswap32(stored) == 1002u);
  const bool swapped = stored != 1002u;
  auto withVersion = [&](uint32_t v) {
    Bytes t = bytes;
    const uint32_t w = swapped ? __builtin_bswap32(v) : v;
    std::memcpy(t.data() + word, &w, 4);
    return t;
  };
  EXPECT_NE(read(withVersion(999)), nullptr) << "unchecked, any version reads";
  // Must come after the unchecked read above. From here the accepted range is the one testVersion
  // gives, 1000 to 1002.
  kormelin::ChunkProcessorBinary::_verifyClass = true;
  EXPECT_EQ(read(withVersion(999)), nullptr);
  EXPECT_EQ(read(withVersion(1003)), nullptr);
  EXPECT_NE(read(withVersion(1000)), nullptr);
  EXPECT_NE(read(withVersion(1002)), nullptr);
}

TEST_F(ReplayCamera, NullTracksAndKeysOfAStreamAreDropped) {
  cExecutor* set = newSet();
  cCam* track = repcamwriter::makeTrack("holes", 0.0f, 10.0f, 0u, {key(0.0f, 1.0f), key(1.0f, 2.0f)});
  set->addCamera(track);
  set->addCamera(repcamwriter::makeTrack("second", 5.0f, 10.0f, 0u, {key(0.0f, 7.0f)}));
  // Grow both lists by a null slot in the middle.
  auto* k1 = track->getKey(1);
  // Clearing the slot drops the list's reference, so this one keeps the key alive until the new
  // list holds it. The second track gets the same treatment, and both extra references are given
  // back once the stream is written.
  k1->link();
  track->_vpKey.set(1, nullptr);
  cCam* second = set->getCamera(1);
  second->link();
  set->_vpCamera.set(1, nullptr);
  const Bytes bytes = [&] {
    kormelin::ObjectVector<cCam, true> cams;
    // Three slots with only 0 and 2 filled leave slot 1 null. The new vector then replaces the
    // set's list whole, since addCamera only offers a way to add a real track.
    cams.setArraySize(3);
    cams.set(0, track);
    cams.set(2, second);
    set->_vpCamera = cams;
    kormelin::ObjectVector<sFrame, true> keys;
    keys.setArraySize(3);
    keys.set(0, track->getKey(0));
    keys.set(2, k1);
    track->_vpKey = keys;
    return repcamwriter::setBytes(set);
  }();
  k1->unlink();
  second->unlink();
  ASSERT_FALSE(bytes.empty());
  cExecutor* back = cExecutor::dynamicCast(read(bytes));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->getCameraCount(), 2u);
  EXPECT_STREQ(back->getCamera(0)->_name.getText(), "holes");
  EXPECT_STREQ(back->getCamera(1)->_name.getText(), "second");
  ASSERT_EQ(back->getCamera(0)->getKeyCount(), 2);
  EXPECT_EQ(back->getCamera(0)->getKey(1)->v3Pos.x, 2.0f);
  // One null slot in the track list and one in the key list make two warnings. Dropping them
  // closes the gaps, so what was slot 2 is now found at index 1.
  EXPECT_EQ(gWarnings.size(), 2u);
  // Every operation runs over the cleaned lists.
  EXPECT_NE(back->update(1000u, Vec{0, 0, 0}, 3.0f, false, cExecutor::kAUTO), nullptr);
  EXPECT_EQ(back->getCamera(0)->updateKey(1), 1u);
}

TEST_F(ReplayCamera, DestroyEmptiesASetThatStaysUsable) {
  cExecutor* set = newSet();
  set->addCamera(newTrack(0.0f, 10.0f));
  set->addCamera(newTrack(5.0f, 10.0f));
  // Makes a track current first, so that destroy() has a pointer to clear; left set, it would
  // refer to a track the set no longer holds.
  ASSERT_NE(set->update(100u, Vec{}, 2.0f, false, cExecutor::kAUTO), nullptr);
  set->destroy();
  EXPECT_EQ(set->getCameraCount(), 0u);
  EXPECT_EQ(set->_vpCamera._pData, nullptr);
  EXPECT_EQ(set->_pCurrentCamera, nullptr);
  set->destroy();
  EXPECT_EQ(set->getCameraCount(), 0u);
  EXPECT_EQ(set->addCamera(newTrack(0.0f, 10.0f)), 0u);
  EXPECT_NE(set->update(100u, Vec{}, 2.0f, false, cExecutor::kAUTO), nullptr);
}

// Choosing a track.

TEST_F(ReplayCamera, WindowTestAndParameterOnAWrappingWindow) {
  cExecutor* set = newSet();
  cCam* c = newTrack(950.0f, 100.0f);
  set->addCamera(c);
  c->addKey(repcamwriter::makeKey(key(0.0f, 0.0f)));
  c->addKey(repcamwriter::makeKey(key(1.0f, 100.0f)));
  struct Case {
    float pos;
    bool inside;
    float e;
  };
  // The window runs from 950 over the end of the 1000 long path to 50, both ends included.
  // Position 30 lies before the begin, so the path length is added: (30 + 1000 - 950) / 100 = 0.8.
  // The keys run from x 0 to x 100, which makes x a hundred times the parameter.
  for (const Case& k : {Case{980.0f, true, 0.3f}, Case{30.0f, true, 0.8f}, Case{60.0f, false, 0.0f},
                        Case{950.0f, true, 0.0f}, Case{50.0f, true, 1.0f}, Case{949.0f, false, 0.0f}}) {
    EXPECT_EQ(c->isInside(k.pos, 1000u), k.inside) << k.pos;
    // Forgetting the current track makes each position go through the search, not through the
    // shortcut that keeps a track already chosen.
    set->_pCurrentCamera = nullptr;
    cCam* got = set->update(1000u, Vec{}, k.pos, false, cExecutor::kAUTO);
    EXPECT_EQ(got != nullptr, k.inside) << k.pos;
    if (got != nullptr) {
      EXPECT_NEAR(c->_pCurrentFrame->v3Pos.x, 100.0f * k.e, 1e-3f) << k.pos;
    }
  }
}

TEST_F(ReplayCamera, TheTestPositionIsTruncatedAndTheParameterClamped) {
  cExecutor* set = newSet();
  cCam* c = newTrack(100.0f, 10.0f);
  set->addCamera(c);
  c->addKey(repcamwriter::makeKey(key(0.0f, 0.0f)));
  c->addKey(repcamwriter::makeKey(key(1.0f, 10.0f)));
  // The window test sees 99, which is before 100. The parameter uses the untruncated position:
  // 102.5 below gives exactly 0.25, where 102 would give 0.2.
  EXPECT_EQ(set->update(1000u, Vec{}, 99.7f, false, cExecutor::kAUTO), nullptr);
  EXPECT_EQ(set->update(1000u, Vec{}, 110.5f, false, cExecutor::kAUTO), c);
  EXPECT_FLOAT_EQ(c->_pCurrentFrame->v3Pos.x, 10.0f) << "1.05 clamped to 1";
  EXPECT_EQ(set->update(1000u, Vec{}, 105.0f, true, cExecutor::kAUTO), c);
  EXPECT_FLOAT_EQ(c->_pCurrentFrame->v3Pos.x, 5.0f);
  EXPECT_EQ(set->update(1000u, Vec{}, 102.5f, true, cExecutor::kAUTO), c);
  EXPECT_FLOAT_EQ(c->_pCurrentFrame->v3Pos.x, 7.5f) << "reverse: 0.25 becomes 0.75";
  // A window ending exactly at the path's end does not wrap.
  cCam* end = keep(newTrack(990.0f, 10.0f));
  // 990 + 10 equals the path length without exceeding it, so the window counts as not wrapping:
  // 1000 is its included end, and position 0 is outside although a closed path meets itself there.
  EXPECT_TRUE(end->isInside(1000.0f, 1000u));
  EXPECT_FALSE(end->isInside(0.0f, 1000u));
  EXPECT_FALSE(end->isInside(5.0f, 1000u));
}

TEST_F(ReplayCamera, TheCurrentTrackIsKeptAndANewOneReset) {
  cExecutor* set = newSet();
  // The windows are 0 to 50 and 20 to 70, so position 30 lies in both. Which track answers there
  // depends on the current one, and without a current one on list order.
  cCam* a = newTrack(0.0f, 50.0f);
  cCam* b = newTrack(20.0f, 50.0f);
  set->addCamera(a);
  set->addCamera(b);
  // New tracks start with the flag set, so it is cleared by hand to make a later reset visible.
  a->_bReset = false;
  b->_bReset = false;
  EXPECT_EQ(set->update(100u, Vec{}, 60.0f, false, cExecutor::kAUTO), b);
  EXPECT_TRUE(b->_bReset);
  b->_bReset = false;
  EXPECT_EQ(set->update(100u, Vec{}, 30.0f, false, cExecutor::kAUTO), b) << "b stays although a covers 30";
  EXPECT_FALSE(b->_bReset);
  EXPECT_EQ(set->update(100u, Vec{}, 80.0f, false, cExecutor::kAUTO), nullptr);
  // Leaving every window clears the current track. That is why position 30, which kept b a moment
  // ago, now goes to a.
  EXPECT_EQ(set->_pCurrentCamera, nullptr);
  EXPECT_EQ(set->update(100u, Vec{}, 30.0f, false, cExecutor::kAUTO), a) << "first in list order";
  EXPECT_TRUE(a->_bReset);
  a->reset();
  EXPECT_TRUE(a->_bReset);
}

TEST_F(ReplayCamera, AnExplicitIndexChoosesAndAnOutOfRangeOneChangesNothing) {
  cExecutor* set = newSet();
  cCam* a = newTrack(0.0f, 10.0f);
  cCam* b = newTrack(500.0f, 10.0f);
  set->addCamera(a);
  set->addCamera(b);
  b->addKey(repcamwriter::makeKey(key(0.0f, 0.0f)));
  b->addKey(repcamwriter::makeKey(key(1.0f, 8.0f)));
  EXPECT_EQ(set->update(1000u, Vec{}, 2.0f, false, 1u), b) << "whatever the position";
  // With a given index the window is not tested but the parameter still is clamped: (2 - 500) / 10
  // = -49.8 becomes 0, the first key.
  EXPECT_EQ(b->_pCurrentFrame->v3Pos.x, 0.0f);
  EXPECT_EQ(set->_pCurrentCamera, b);
  b->_bReset = false;
  const float beforeX = b->_pCurrentFrame->v3Pos.x;
  // 2 is the first index past the two tracks, and 0xFFFFFFFE would be negative as a signed number.
  // Position 505 lies in b's window, so falling back to the automatic choice would return b and
  // move its x to 4.
  for (uint32_t index : {2u, 3u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
    EXPECT_EQ(set->update(1000u, Vec{}, 505.0f, false, index), nullptr) << index;
    EXPECT_EQ(set->getCamera(index), nullptr) << index;
  }
  EXPECT_EQ(set->_pCurrentCamera, b);
  EXPECT_FALSE(b->_bReset);
  EXPECT_EQ(b->_pCurrentFrame->v3Pos.x, beforeX);
  EXPECT_EQ(set->getCamera(0), a);
}

// Evaluating keys.

TEST_F(ReplayCamera, OneKeyIsCopiedAndTraceDrawsTheInterestToTheCar) {
  cCam* c = keep(newTrack(0.0f, 10.0f));
  // With a single key neither its time nor the parameter matters. Trace 1 puts the target fully on
  // the car, and trace 0 further down leaves the key's own target (3, 0, -5).
  c->addKey(repcamwriter::makeKey(key(0.3f, 2.0f, 0.6f, 1.0f, 3.0f)));
  const Vec car{100.0f, 50.0f, 25.0f};
  c->update(car, 0.9f);
  const sFrame& f = *c->_pCurrentFrame;
  EXPECT_EQ(f.v3Pos.y, 4.0f);
  EXPECT_EQ(f.fFovY, 0.6f);
  EXPECT_EQ(f.fNear, 3.0f);
  EXPECT_EQ(f.v3Target.x, car.x);
  EXPECT_EQ(f.v3Target.z, car.z);
  c->getKey(0)->fTrace = 0.0f;
  c->update(car, 0.9f);
  EXPECT_EQ(c->_pCurrentFrame->v3Target.x, 3.0f);
  EXPECT_EQ(c->_pCurrentFrame->v3Target.z, -5.0f);
  // No keys: the frame keeps its values.
  cCam* empty = keep(newTrack(0.0f, 10.0f));
  empty->update(car, 0.5f);
  EXPECT_FLOAT_EQ(empty->_pCurrentFrame->fFovY, 0.7853982f);
}

TEST_F(ReplayCamera, TwoKeysBlendEveryValue) {
  cCam* c = keep(newTrack(0.0f, 10.0f));
  // Added in reverse time order on purpose: addKey sorts, so the key at time 0 becomes key 0.
  c->addKey(repcamwriter::makeKey(key(1.0f, 4.0f, 1.0f, 0.0f, 5.0f)));
  c->addKey(repcamwriter::makeKey(key(0.0f, 0.0f, 0.2f, 0.0f, 1.0f)));
  // A quarter of the way from key 0 to key 1: x = 0 + 0.25 * 4 = 1, field of view = 0.2 + 0.25 *
  // 0.8 = 0.4, near clip = 1 + 0.25 * 4 = 2.
  c->update(Vec{}, 0.25f);
  const sFrame& f = *c->_pCurrentFrame;
  EXPECT_FLOAT_EQ(f.v3Pos.x, 1.0f);
  EXPECT_FLOAT_EQ(f.v3Pos.y, 2.0f);
  EXPECT_FLOAT_EQ(f.v3Target.x, 2.0f);
  EXPECT_FLOAT_EQ(f.fFovY, 0.4f);
  EXPECT_FLOAT_EQ(f.fNear, 2.0f);
  c->update(Vec{}, -3.0f);
  EXPECT_FLOAT_EQ(c->_pCurrentFrame->v3Pos.x, 0.0f);
  c->update(Vec{}, 7.0f);
  EXPECT_FLOAT_EQ(c->_pCurrentFrame->v3Pos.x, 4.0f);
  // Key 0 has position x 0, so a fitted constant would be 0 here. Two keys are blended straight
  // from their values and need no coefficients.
  EXPECT_EQ(c->getKey(0)->v4SpPosX.x, 1.0f) << "placeholder coefficients";
  EXPECT_EQ(c->getKey(1)->v4SpNear.y, 0.0f);
}

TEST_F(ReplayCamera, ThreeOrMoreKeysFollowTheSpline) {
  cCam* c = keep(newTrack(0.0f, 10.0f));
  // Positions on a straight line with time: the natural spline is that line.
  for (float t : {0.2f, 0.4f, 0.6f, 0.8f}) {
    c->addKey(repcamwriter::makeKey(key(t, 10.0f * t, 1.0f + t, 0.0f, 2.0f * t)));
  }
  const sFrame* last = c->getKey(3);
  // The coefficients of key i describe the stretch from key i to key i + 1. The last key starts no
  // stretch and keeps the 0 it was created with.
  EXPECT_EQ(last->v4SpPosX.x, 0.0f) << "the last key's coefficients are not written";
  struct Case {
    float t;
    float x;
    float fov;
  };
  // Parameters outside the keys hold the nearest one: 0.0 gives the key at 0.2 with x 2, and 0.9
  // gives the key at 0.8 with x 8.
  for (const Case& k : {Case{0.3f, 3.0f, 1.3f}, Case{0.5f, 5.0f, 1.5f}, Case{0.0f, 2.0f, 1.2f}, Case{0.9f, 8.0f, 1.8f},
                        Case{0.4f, 4.0f, 1.4f}}) {
    c->update(Vec{}, k.t);
    EXPECT_NEAR(c->_pCurrentFrame->v3Pos.x, k.x, 1e-4f) << k.t;
    EXPECT_NEAR(c->_pCurrentFrame->v3Pos.y, 2.0f * k.x, 1e-4f) << k.t;
    EXPECT_NEAR(c->_pCurrentFrame->fFovY, k.fov, 1e-5f) << k.t;
  }
  // The stored coefficients are what evaluation reads.
  c->getKey(1)->v4SpPosX = {100.0f, 0.0f, 0.0f, 0.0f};
  // 0.5 lies between key 1 at 0.4 and key 2 at 0.6, so key 1's polynomial is used. Only its
  // constant is left, which makes the result exactly 100 wherever in the stretch the parameter
  // falls.
  c->update(Vec{}, 0.5f);
  EXPECT_EQ(c->_pCurrentFrame->v3Pos.x, 100.0f);
}

TEST_F(ReplayCamera, KeysAtOneTimeNeverGiveNonFiniteValues) {
  // Two keys take the blend and three or four the spline; both divide by the time between keys,
  // which is zero here.
  for (int n : {2, 3, 4}) {
    cCam* c = keep(newTrack(0.0f, 10.0f));
    for (int i = 0; i < n; ++i) c->addKey(repcamwriter::makeKey(key(0.5f, static_cast<float>(i + 1), 0.3f)));
    for (float t : {0.0f, 0.5f, 0.75f, std::nanf(""), INFINITY}) {
      c->update(Vec{1, 2, 3}, t);
      const sFrame& f = *c->_pCurrentFrame;
      for (float v : {f.v3Pos.x, f.v3Pos.y, f.v3Pos.z, f.v3Target.x, f.v3Target.y, f.v3Target.z, f.v3Up.x, f.v3Up.y,
                      f.v3Up.z, f.fFovY, f.fTrace, f.fNear}) {
        EXPECT_TRUE(std::isfinite(v)) << n << " keys at " << t;
      }
      // All keys share this field of view, so the exact value is known whichever key is picked.
      // The positions differ from key to key and are only required to be finite.
      EXPECT_EQ(f.fFovY, 0.3f);
    }
  }
  // A non-finite parameter with well-spread keys takes key i's stored values.
  cCam* c = keep(newTrack(0.0f, 10.0f));
  for (float t : {0.0f, 0.5f, 1.0f}) c->addKey(repcamwriter::makeKey(key(t, 10.0f * t)));
  c->update(Vec{}, std::nanf(""));
  // Key 1, at 0.5, starts the last stretch. Keys 0 and 2 would give 0 and 10.
  EXPECT_EQ(c->_pCurrentFrame->v3Pos.x, 5.0f);
}

// Loading into a game camera.

TEST_F(ReplayCamera, LoadSetsLensPoseAndUp) {
  cExecutor* set = newSet();
  cCamera camera;
  // Values that no key in this test uses, so that any write by load() is noticed.
  camera.fFovY = 0.1f;
  camera.bUpdateProjection = false;
  camera.v3Position = Vec{7, 8, 9};
  set->load(&camera);  // no current track: nothing
  EXPECT_EQ(camera.fFovY, 0.1f);
  EXPECT_FALSE(camera.bUpdateProjection);
  EXPECT_EQ(camera.v3Position.y, 8.0f);
  cCam* c = newTrack(0.0f, 10.0f);
  set->addCamera(c);
  c->addKey(repcamwriter::makeKey({0.0f, Vec{0, 0, 0}, Vec{0, 0, -10}, Vec{0, 5, 0}, 0.9f, 0.0f, 4.0f}));
  camera.fNear = 0.1f;
  camera.bUpdateProjection = false;
  ASSERT_NE(set->update(100u, Vec{}, 1.0f, false, cExecutor::kAUTO), nullptr);
  set->load(&camera);
  EXPECT_EQ(camera.fFovY, 0.9f);
  EXPECT_TRUE(camera.bUpdateProjection);
  EXPECT_EQ(camera.fNear, 0.1f) << "without the fix-near flag the near clip is the owner's";
  // The interest is the target point itself, at its full distance of 10, while the up vector below
  // is a unit direction although the up point lies 5 above the eye.
  EXPECT_EQ(camera.v3Interest.z, -10.0f);
  EXPECT_NEAR(camera.v3Up.x, 0.0f, 1e-6f);
  EXPECT_NEAR(camera.v3Up.y, 1.0f, 1e-6f);
  EXPECT_NEAR(camera.v3Up.z, 0.0f, 1e-6f);
  _sSerial::_sMatrix34 want;
  // The target here is only 1 away, because the view matrix depends on the direction and not on
  // the distance. The same matrix serves again for the fallback case with the target on the eye.
  cCamera::buildLookAt(want, Vec{0, 0, 0}, Vec{0, 0, -1}, Vec{0, 1, 0});
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(camera.mtxView.m[r][k], want.m[r][k], 1e-6f);
  c->_ulFlags = cCam::kFLAG_FIX_NEAR;
  // No update() in between: load() looks at the track's flags each time and takes the near clip 4
  // from the frame already evaluated.
  set->load(&camera);
  EXPECT_EQ(camera.fNear, 4.0f);
  // An up point along the view: the side falls back to +X, so up is +Y again.
  c->getKey(0)->v3Up = Vec{0, 0, -3};
  // load() reads the evaluated frame and not the keys, so a changed key shows only after an
  // update.
  c->update(Vec{}, 0.0f);
  set->load(&camera);
  EXPECT_NEAR(camera.v3Up.x, 0.0f, 1e-6f);
  EXPECT_NEAR(camera.v3Up.y, 1.0f, 1e-6f);
  // A target on the eye: forward -Z; an up point along +Z gives the same fallbacks.
  c->getKey(0)->v3Target = Vec{0, 0, 0};
  c->getKey(0)->v3Up = Vec{0, 0, 2};
  c->update(Vec{}, 0.0f);
  set->load(&camera);
  EXPECT_NEAR(camera.v3Up.y, 1.0f, 1e-6f);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(camera.mtxView.m[r][k], want.m[r][k], 1e-6f);
  // A sideways up point rolls the camera: up becomes +X.
  c->getKey(0)->v3Target = Vec{0, 0, -10};
  c->getKey(0)->v3Up = Vec{4, 0, 0};
  c->update(Vec{}, 0.0f);
  set->load(&camera);
  EXPECT_NEAR(camera.v3Up.x, 1.0f, 1e-6f);
  EXPECT_NEAR(camera.v3Up.y, 0.0f, 1e-6f);
}

// Editing.

TEST_F(ReplayCamera, UpdateKeySortsAndFollowsTheKey) {
  cCam* c = keep(newTrack(0.0f, 10.0f));
  for (float t : {0.5f, 0.1f, 0.9f}) {
    sFrame* k = repcamwriter::makeKey(key(t, t));
    // Put them in the list unsorted, as a stream may hold them.
    kormelin::ObjectVector<sFrame, true> grown;
    // The list is rebuilt by hand because addKey would sort it. Each new vector takes over the old
    // entries plus the new key.
    grown.setArraySize(c->_vpKey._size + 1);
    for (int32_t i = 0; i < c->_vpKey._size; ++i) grown.set(i, c->_vpKey._pData[i]);
    grown.set(c->_vpKey._size, k);
    // The vector holds its own reference to the key, so the creation reference is given up here.
    k->unlink();
    c->_vpKey = grown;
  }
  // The key at index 0 had time 0.5. After sorting it stands behind the one at 0.1, and the new
  // index 1 is returned so that a caller can follow the key it edited.
  EXPECT_EQ(c->updateKey(0), 1u);
  EXPECT_EQ(c->getKey(0)->fTime, 0.1f);
  EXPECT_EQ(c->getKey(1)->fTime, 0.5f);
  EXPECT_EQ(c->getKey(2)->fTime, 0.9f);
  EXPECT_EQ(c->updateKey(7), 7u);
  EXPECT_EQ(c->updateKey(2), 2u);
  EXPECT_NEAR(c->getKey(0)->v4SpPosX.x, 0.1f, 1e-6f) << "a = the key's own value";
  // The times are now 0.1, 0.3, 0.5 and 0.9, so the new key lands at index 1.
  EXPECT_EQ(c->addKey(repcamwriter::makeKey(key(0.3f, 0.3f))), 1u);
  EXPECT_EQ(c->getKeyCount(), 4);
  EXPECT_EQ(c->removeKey(4), 4u) << "an index at the count changes nothing";
  EXPECT_EQ(c->getKeyCount(), 4);
  EXPECT_EQ(c->removeKey(0), 0u);
  EXPECT_EQ(c->getKeyCount(), 3);
  EXPECT_EQ(c->getKey(0)->fTime, 0.3f);
  for (int i = 0; i < 3; ++i) c->removeKey(0);
  EXPECT_EQ(c->getKeyCount(), 0);
  // Removing the last key also gives up the list's storage; updateKey on the empty list then just
  // hands its index back.
  EXPECT_EQ(c->_vpKey._pData, nullptr);
  EXPECT_EQ(c->updateKey(5), 5u);
}

TEST_F(ReplayCamera, KeyTimesThatAreNotNumbersSortLast) {
  cCam* c = keep(newTrack(0.0f, 10.0f));
  const float nan = std::nanf("");
  // Enough keys for the sort's partitioning to run; a comparator that is not a strict weak
  // order would let it run off the list.
  for (int i = 0; i < 64; ++i) {
    // Indices 0, 3, up to 63 give 22 keys without a usable time. The rest are shuffled: 37 is odd,
    // so multiplying by it modulo 64 gives no time twice, for example 37/64 for i = 1 and 10/64
    // for i = 2.
    const float t = i % 3 == 0 ? nan : static_cast<float>((i * 37) % 64) / 64.0f;
    c->addKey(repcamwriter::makeKey(key(t, static_cast<float>(i))));
  }
  ASSERT_EQ(c->getKeyCount(), 64);
  int32_t firstNan = 64;
  for (int32_t i = 0; i < 64; ++i) {
    if (std::isnan(c->getKey(i)->fTime)) {
      firstNan = std::min(firstNan, i);
    } else {
      EXPECT_LT(i, firstNan) << "a number after a non-number at " << i;
      if (i > 0) {
        EXPECT_LE(c->getKey(i - 1)->fTime, c->getKey(i)->fTime);
      }
    }
  }
  EXPECT_EQ(firstNan, 64 - 22);
  const cCam::sSortFunctor less;
  sFrame* a = c->getKey(0);
  sFrame* b = c->getKey(63);
  // Key 0 has a number and key 63 has none. A plain less-than would answer false both ways and
  // treat the two as equal, which breaks the sort's ordering rule once several different numbers
  // are compared with the same NaN.
  EXPECT_TRUE(less(a, b));
  EXPECT_FALSE(less(b, a));
  EXPECT_FALSE(less(b, b));
}

TEST_F(ReplayCamera, RemovingTracksClosesTheGapAndClearsTheCurrentOne) {
  cExecutor* set = newSet();
  cCam* a = newTrack(0.0f, 10.0f);
  cCam* b = newTrack(20.0f, 10.0f);
  cCam* c = newTrack(40.0f, 10.0f);
  EXPECT_EQ(set->addCamera(a), 0u);
  EXPECT_EQ(set->addCamera(b), 1u);
  EXPECT_EQ(set->addCamera(c), 2u);
  ASSERT_EQ(set->update(100u, Vec{}, 25.0f, false, cExecutor::kAUTO), b);
  // An index equal to the count is out of range and changes nothing.
  set->removeCamera(3);
  EXPECT_EQ(set->getCameraCount(), 3u);
  set->removeCamera(0);
  // The current track is held as a pointer and not as an index, so it survives the shift of b from
  // slot 1 to slot 0.
  EXPECT_EQ(set->_pCurrentCamera, b);
  EXPECT_EQ(set->getCamera(0), b);
  EXPECT_EQ(set->getCamera(1), c);
  set->removeCamera(0);
  // b was the current track and has just left the set, so the pointer must go with it. The set may
  // have held the last reference, so b is not touched from here on.
  EXPECT_EQ(set->_pCurrentCamera, nullptr);
  set->removeCamera(0);
  EXPECT_EQ(set->getCameraCount(), 0u);
  EXPECT_EQ(set->_vpCamera._pData, nullptr);
}

}  // namespace
