// The race-light configuration: the schema library and class as the object framework holds
// them, the defaults of a fresh object, the binary stream written and read back with its
// field table, and the race lighter's loading: the file's object kept, the defaults for a
// missing, foreign or damaged file. The fuzz target's seeds are rebuilt here (with
// VANTOR_WRITE_GAME_CORPUS=1 written) from the data tree's writer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/effect/LibRaceLighter.h"
#include "game/effect/RaceLighter.h"
#include "game/particles/LibParticle.h"
#include "game/tests/CorpusSeeds.h"
#include "kormelin/FieldObject.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/particlewriter/ParticleConfigWriter.h"
#include "tools/particlewriter/RaceLightWriter.h"

namespace {

using LibRaceLighter::LibLibRaceLighter;
using LibRaceLighter::sConfig;
using Bytes = std::vector<uint8_t>;

// The order matters: entry i here, entry i of kDefaults and entry i of valuesOf() stand for the
// same member. Index 4, for example, is fCamLuminance in all three, with the default 0.5.
constexpr const char* kFields[10] = {"fCamAngleIn",  "fCamLengthIn",  "fCamAngleEx", "fCamLengthEx",
                                     "fCamLuminance", "fCarAngleIn",  "fCarLengthIn", "fCarAngleEx",
                                     "fCarLengthEx", "fCarLuminance"};
// Each of these numbers has an exact float form, so the tests can compare whole vectors with ==
// and need no tolerance.
constexpr float kDefaults[10] = {15, 500, 30, 1000, 0.5f, 15, 500, 30, 1000, 0.5f};

// Flattens the object into the order of kFields, so that one comparison covers all ten members. A
// member left out here would go unchecked in every test that compares values.
std::vector<float> valuesOf(const sConfig& c) {
  return {c.fCamAngleIn, c.fCamLengthIn, c.fCamAngleEx, c.fCamLengthEx, c.fCamLuminance,
          c.fCarAngleIn, c.fCarLengthIn, c.fCarAngleEx, c.fCarLengthEx, c.fCarLuminance};
}

// Brings the object system up and down around each test. Objects a test makes itself must be
// unlinked in its body, since TearDown() lets go of the lighter's configuration only.
class RaceLightConfig : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    // A fatal failure here keeps the test body from running, but TearDown() still runs.
    ASSERT_TRUE(dir_.made());
  }
  void TearDown() override {
    // The lighter's configuration is an object of the system, so it is let go while the system
    // still stands. lighter_ itself lives on until the fixture is destroyed, which is too late for
    // that.
    lighter_.destroy();
    kormelin::System::terminateSystem();
  }
  // Made through the class object, as the framework makes one. The caller gets the single
  // reference and must unlink() it.
  sConfig* fresh() { return static_cast<sConfig*>(sConfig::getClassObject()->_create()); }
  // The lighter's configuration read from a file of these bytes.
  const sConfig* loadFrom(const Bytes& bytes) {
    // One path for all calls: each call overwrites the file before, and the error text a test
    // expects can name this path.
    const std::string path = dir_.file("RaceLight.kbo");
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this function has
    // one to return.
    EXPECT_TRUE(coursewriter::writeFile(path, bytes));
    lighter_.strConfigFile = path;
    lighter_.loadConfig();
    // The reference stays with the lighter; the caller must not unlink the result.
    return lighter_.pConfig;
  }

  vantortest::TempDir dir_{"vantor-racelight-"};
  cRaceLighter lighter_;
};

TEST_F(RaceLightConfig, TheLibraryAndClassAreRegisteredOnce) {
  kormelin::LibraryBase* library = LibLibRaceLighter::getLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->getLibraryName(), "LibRaceLighter");
  EXPECT_EQ(library->getVersion(), 1000);
  // The version must match exactly: one below and one above 1000 are both refused.
  EXPECT_TRUE(library->testVersion(1000));
  EXPECT_FALSE(library->testVersion(999));
  EXPECT_FALSE(library->testVersion(1001));
  sConfig::registerClass();
  kormelin::ClassObject* k = sConfig::getClassObject();
  ASSERT_TRUE(kormelin::ClassObject::isUsable(k));
  EXPECT_STREQ(k->getClassName(), "LibRaceLighter::sConfig");
  EXPECT_EQ(kormelin::Object::getObjectSystem()->getClassByName("LibRaceLighter::sConfig"), k);
  EXPECT_EQ(k->getSuperClass(), kormelin::Object::getClassObject());
  EXPECT_EQ(k->getOwnerLibrary(), LibLibRaceLighter::_pLibrary);
  EXPECT_TRUE(k->isConcrete());
  EXPECT_EQ(k->getClassRequirement(), 1);
  // The id is kept before everything is registered a second time. A repeat that built a new class
  // or library would show as another id here or another library pointer below.
  const int32_t id = k->getClassId();
  LibLibRaceLighter::registerLibrary();
  sConfig::registerClass();
  EXPECT_EQ(sConfig::getClassObject()->getClassId(), id);
  EXPECT_EQ(LibLibRaceLighter::getLibrary(), library);
  // The field table as streams record it: ten required floats in member order.
  std::vector<std::string> got;
  // Walks the linked field list and makes one string per field, such as "fCamAngleIn f32 4".
  // Comparing the vectors then checks names, types, sizes, number and order at once.
  for (const kormelin::FieldObject* f = k->getFieldList(); f != nullptr; f = f->getNextField()) {
    got.push_back(std::string(f->getFieldName()) + " " + f->getTypeName() + " " + std::to_string(f->getStorageSize()));
    EXPECT_EQ(f->getFieldRequirement(), 1) << f->getFieldName();
  }
  std::vector<std::string> want;
  for (const char* name : kFields) want.push_back(std::string(name) + " f32 4");
  EXPECT_EQ(got, want);
}

TEST_F(RaceLightConfig, AFreshObjectHoldsTheDefaults) {
  sConfig* c = fresh();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getRefCount(), 1);
  EXPECT_EQ(valuesOf(*c), std::vector<float>(kDefaults, kDefaults + 10));
  // The second way to get a default object has to agree with creation through the class.
  sConfig* d = LibRaceLighter::createDefault();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(valuesOf(*d), valuesOf(*c));
  d->unlink();
  c->unlink();
}

TEST_F(RaceLightConfig, DynamicCastTakesTheClassAndNothingElse) {
  sConfig* c = fresh();
  // The fixture's set-up names no particle class, so the test registers the foreign one before it
  // creates an object of it.
  LibParticle::cConfig::registerClass();
  kormelin::Object* other = LibParticle::cConfig::getClassObject()->_create();
  // The cast gives the null a type. Null in gives null out, so the result of a read can be passed
  // on and checked once, after the cast.
  EXPECT_EQ(sConfig::dynamicCast(static_cast<kormelin::Object*>(nullptr)), nullptr);
  EXPECT_EQ(sConfig::dynamicCast(other), nullptr);
  EXPECT_EQ(sConfig::dynamicCast(c), c);
  other->unlink();
  c->unlink();
}

// Written with the binary writer and read back: the class and every value, changed ones too.
TEST_F(RaceLightConfig, ABinaryStreamReadsBackItsValues) {
  sConfig* c = fresh();
  // The first and the last field leave their defaults (15 to 20, 0.5 to 0.75), so a reader that
  // merely made a fresh object would fail the comparison.
  c->fCamAngleIn = 20.0f;
  c->fCarLuminance = 0.75f;
  const Bytes bytes = particlewriter::raceLightBytes(c);
  ASSERT_FALSE(bytes.empty());
  kormelin::Serializer reader;
  kormelin::Object* root = reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                        kormelin::Serializer::kBUFFER_TYPE_AUTO);
  // The cast takes no reference of its own to give back: back is root seen as its class, and the
  // one unlink of root below ends both.
  const sConfig* back = sConfig::dynamicCast(root);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(valuesOf(*back), valuesOf(*c));
  // The stream names the class and its fields.
  const std::string text(bytes.begin(), bytes.end());
  // The string is built from the whole byte range, so the search goes on past zero bytes in the
  // binary data.
  EXPECT_NE(text.find("LibRaceLighter"), std::string::npos);
  for (const char* f : kFields) EXPECT_NE(text.find(f), std::string::npos) << f;
  root->unlink();
  c->unlink();
}

// The lighter keeps the file's object: without a file, with a foreign root or damaged bytes it
// works with the defaults, and always holds a configuration.
TEST_F(RaceLightConfig, TheLighterLoadsTheFileOrFallsBackToTheDefaults) {
  // No test writes a file of this name, so the load fails at opening and the message carries the
  // system's reason.
  lighter_.strConfigFile = dir_.file("none.kbo");
  testing::internal::CaptureStderr();
  lighter_.loadConfig();
  // The whole captured text is compared, so a second message would fail as well as a wrong one.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: race light configuration " + dir_.file("none.kbo") +
                " cannot be used: it cannot be opened (No such file or directory); the race lights take their defaults\n");
  ASSERT_NE(lighter_.pConfig, nullptr);
  EXPECT_EQ(valuesOf(*lighter_.pConfig), std::vector<float>(kDefaults, kDefaults + 10));
  EXPECT_STREQ(cRaceLighter::kConfigFile, "./data/EFFECT/RaceLight.kbo");

  sConfig* c = fresh();
  // 640 in place of the default 1000 tells the file's object from a fallback.
  c->fCamLengthEx = 640.0f;
  const Bytes changed = particlewriter::raceLightBytes(c);
  c->unlink();
  testing::internal::CaptureStderr();
  const sConfig* read = loadFrom(changed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a good file is not named";
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->fCamLengthEx, 640.0f) << "the file's object";
  EXPECT_EQ(read->getRefCount(), 1) << "one reference, the lighter's";

  // A sound stream with a root of another class: it can be read, and is refused for its kind. That
  // is why its reason differs from the one the damaged files share.
  LibParticle::cConfig* foreign = particlewriter::makeDefaults();
  const Bytes other = particlewriter::configBytes(foreign, "kbo", "RaceLight");
  foreign->unlink();
  // Each named once, with why.
  const struct {
    const char* name;
    // Filled with parentheses for the 64 equal bytes below: braces would make a vector of two
    // elements, 64 and 0x5A.
    Bytes bytes;
    const char* why;
  } fallbacks[] = {
      {"a foreign root", other, "it holds another kind of object than a race light configuration"},
      {"cut short", Bytes(changed.begin(), changed.begin() + static_cast<long>(changed.size() / 2)),
       "it holds no race light configuration the game can read"},
      {"empty", Bytes{}, "it holds no race light configuration the game can read"},
      {"not a stream", Bytes(64, 0x5A), "it holds no race light configuration the game can read"},
  };
  // The lighter still holds the object with 640 when the first case loads. Finding the defaults
  // afterwards shows that a failed load does not leave the earlier configuration in place.
  for (const auto& f : fallbacks) {
    SCOPED_TRACE(f.name);
    testing::internal::CaptureStderr();
    const sConfig* got = loadFrom(f.bytes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: race light configuration " + dir_.file("RaceLight.kbo") +
                                                          " cannot be used: " + f.why +
                                                          "; the race lights take their defaults\n");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(valuesOf(*got), std::vector<float>(kDefaults, kDefaults + 10));
  }
  // TearDown() calls destroy() again after this, so it has to bear being called with nothing held.
  lighter_.destroy();
  EXPECT_EQ(lighter_.pConfig, nullptr);
}

// The stream form reads the same bytes as the file.
TEST_F(RaceLightConfig, TheLighterReadsAStreamAsItsFile) {
  sConfig* c = fresh();
  c->fCarAngleEx = 44.0f;
  const Bytes bytes = particlewriter::raceLightBytes(c);
  // The source object is gone before the load, so the 44 found below can come from the bytes
  // alone.
  c->unlink();
  kormelin::MemoryStream stream;
  stream.initializeReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()));
  // strConfigFile is not set in this test; the values come from the stream passed in.
  lighter_.loadConfig(&stream);
  ASSERT_NE(lighter_.pConfig, nullptr);
  EXPECT_EQ(lighter_.pConfig->fCarAngleEx, 44.0f);
}

// The fuzz target's seeds: the data tree's file, changed values, a foreign root and a file cut
// short.
TEST_F(RaceLightConfig, FuzzSeedsAreTheWritersFiles) {
  sConfig* defaults = particlewriter::makeRaceLightDefaults();
  sConfig* changed = fresh();
  changed->fCamAngleIn = 5.0f;
  changed->fCarLengthIn = 2000.0f;
  changed->fCarLuminance = 1.0f;
  LibParticle::cConfig* foreign = particlewriter::makeDefaults();
  // Kept apart because two seeds use it: whole, and cut to its first two thirds in whole-number
  // division, so 100 bytes would leave 66.
  const Bytes tree = particlewriter::raceLightBytes(defaults);
  const std::vector<std::pair<std::string, Bytes>> seeds = {
      {"RaceLight.kbo", tree},
      {"changed.kbo", particlewriter::raceLightBytes(changed)},
      {"foreign_root.kbo", particlewriter::configBytes(foreign, "kbo", "RaceLight")},
      {"cut_short.kbo", Bytes(tree.begin(), tree.begin() + static_cast<long>(tree.size() * 2 / 3))},
  };
  corpus_seeds::checkOrWrite("game_race_light_config_fuzz", seeds);
  // The seeds hold their own bytes, so the three objects are needed only until the list is built.
  defaults->unlink();
  changed->unlink();
  foreign->unlink();
}

}  // namespace
