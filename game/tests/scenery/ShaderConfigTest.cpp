// The shader-configuration sets and their blender: the schema of both scenery libraries in one
// table, the sets' defaults, versions and direction corrections, copies, and the blender's
// choices, blends, tracks and its way into and out of the car, course and character drivers
// and the renderer's lights (real drivers in a renderer without GL).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ZorletaShader.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/tests/scenery/SceneryFixture.h"
#include "kormelin/ArrayField.h"
#include "kormelin/FieldObject.h"
#include "kormelin/LibraryBase.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectSystem.h"

namespace {

using scenerytest::Bytes;
using SerialPathEvent::cPathEvent;
using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;
using Vec = _sSerial::_sVector3d;
using Blender = cShaderConfigBlender;

// Gives the tests sets with known values, a flat float view of a set to compare by index, and
// blenders already filled with sets. Most checks follow one path: filled makes a set, withSets
// hands it to a blender, update copies or blends into the blender's current set, and floats turns
// the result into a vector. The two aliases below the class put the schema tests and the blender
// tests on this same fixture. Drivers are there only after installDrivers, which has to run before
// the blender is made, since a blender looks its drivers up when it is created.
class ShaderConfig : public scenerytest::SceneryFixture {
protected:
  // A set whose every field holds a value derived from seed, unlike any other seed's.
  cShaderConfig* filled(float seed, const char* name = "") {
    // Not passed to keep: the caller must hand the set to addConfig, which takes the reference
    // over, or keep it, or it is never released.
    auto* c = static_cast<cShaderConfig*>(cShaderConfig::getClassObject()->_create());
    c->sName.set(name);
    float v = seed;
    // Steps of 0.125 are exact in a float at these sizes, so copied values can be compared with
    // ==. For seed 0 the first field gets 0.125 and the car's fog scale, the twelfth value drawn,
    // gets 1.5.
    auto next = [&v] { return v += 0.125f; };
    // A braced list is evaluated from left to right, so x, y and z get rising values in that
    // order.
    auto vec = [&] { return Vec{next(), next(), next()}; };
    c->fCourseDistanceScale = next();
    // The two directions stay unit vectors and do not use the seed, because reading a set
    // normalizes the shadow-map direction and a seeded value would not come back as written.
    c->v3CourseShadowMapLightDirection = {0.0f, 1.0f, 0.0f};
    c->v3CourseSunDirection = {1.0f, 0.0f, 0.0f};
    c->v3CourseSunColor = vec();
    c->v3CourseMieColor = vec();
    c->v3CourseRayleighColor = vec();
    c->fCourseWhiteScale = next();
    c->fCarFogScale = next();
    c->v3CarFogColor = vec();
    c->v3CarShadowScale = vec();
    c->v3CarFresnelScale = vec();
    c->v4CarSpecularModulator = {next(), next(), next(), next()};
    c->fCharacterAmbientLightIntensity = next();
    c->fCharacterCameraLightIntensity = next();
    c->v3CharacterFresnelColor = vec();
    c->fCharacterFresnelScale = next();
    c->fCharacterFresnelBias = next();
    c->fCharacterBinarizeDiffuseThreshold = next();
    c->fCharacterBoundaryWidth = next();
    c->v3EffectShadowColor = vec();
    return c;
  }
  // Every float of a set after the name, in stream order.
  static std::vector<float> floats(const cShaderConfig& c) {
    // The tests address the result by index: 0 distance scale, 1 to 3 shadow-map direction, 4 to 6
    // sun direction, 16 white scale, 17 car fog scale, 27 to 30 specular modulator, 40 to 42
    // effect colour, 43 floats in all. Adding or moving a field here shifts the indices used in
    // the tests.
    std::vector<float> out;
    auto add = [&out](const Vec& v) { out.insert(out.end(), {v.x, v.y, v.z}); };
    out.push_back(c.fCourseDistanceScale);
    add(c.v3CourseShadowMapLightDirection);
    add(c.v3CourseSunDirection);
    add(c.v3CourseSunColor);
    add(c.v3CourseMieColor);
    add(c.v3CourseRayleighColor);
    out.push_back(c.fCourseWhiteScale);
    out.push_back(c.fCarFogScale);
    add(c.v3CarFogColor);
    add(c.v3CarShadowScale);
    add(c.v3CarFresnelScale);
    out.insert(out.end(), {c.v4CarSpecularModulator.x, c.v4CarSpecularModulator.y, c.v4CarSpecularModulator.z,
                           c.v4CarSpecularModulator.w});
    out.push_back(c.fCharacterAmbientLightIntensity);
    out.push_back(c.fCharacterCameraLightIntensity);
    add(c.v3CharacterFresnelColor);
    out.push_back(c.fCharacterFresnelScale);
    out.push_back(c.fCharacterFresnelBias);
    out.push_back(c.fCharacterBinarizeDiffuseThreshold);
    out.push_back(c.fCharacterBoundaryWidth);
    add(c.v3EffectShadowColor);
    return out;
  }
  // Indices into floats() of the car's shadow and fresnel scales.
  static bool isStaticScale(size_t i) { return i >= 21 && i < 27; }

  Blender* blender() { return make<Blender>(); }
  // A blender holding the sets (taken over) and one looping track of the length.
  Blender* withSets(std::vector<cShaderConfig*> sets, float length = 1000.0f) {
    // The blender goes on the fixture's release list; the sets do not, since the blender owns them
    // once they are added.
    Blender* b = blender();
    b->initialize(length);
    // Unnamed sets get names of their own: a second set of one name would not be added.
    int i = 0;
    // The counter also advances for named sets, so a generated name carries the set's position:
    // the third set, if unnamed, becomes set2.
    for (cShaderConfig* s : sets) {
      if (s->sName.isEmpty()) s->sName.format("set%d", i);
      ++i;
      b->addConfig(s);
    }
    return b;
  }
  // A tolerance of 0 asks for equal components; the default allows for the rounding of a
  // normalization.
  static void expectVec(const Vec& got, const Vec& want, float tolerance = 1e-6f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
  }
  // The three drivers in a manager installed in the renderer.
  void installDrivers() {
    // The members are plain pointers for reading the drivers back. Only the manager is deleted by
    // this fixture.
    manager_ = new cShaderDriverManager();
    car_ = new cCarShader();
    course_ = new cCourseShader();
    zorleta_ = new cZorletaShader();
    manager_->addShaderDriver(car_);
    manager_->addShaderDriver(course_);
    manager_->addShaderDriver(zorleta_);
    renderer_->pShaderDriverManager = manager_;
  }
  void TearDown() override {
    // The base releases the objects, takes the manager out of the renderer and deletes the
    // renderer. The manager goes last, so blenders are released while their drivers still exist.
    // Without installDrivers the pointer is null and delete does nothing.
    scenerytest::SceneryFixture::TearDown();
    delete manager_;
  }
  cShaderDriverManager* manager_ = nullptr;
  cCarShader* car_ = nullptr;
  cCourseShader* course_ = nullptr;
  cZorletaShader* zorleta_ = nullptr;
};

using ShaderConfigBlender = ShaderConfig;
using PathEventSchema = ShaderConfig;

// ---- Both libraries' schema ----

TEST_F(PathEventSchema, FieldsOfBothLibrariesInStreamOrder) {
  // One expected field: the name its own class is registered under, its name in the owning class,
  // its type, and the element type and size for arrays.
  struct Field {
    const char* registryName;
    const char* name;
    const char* type;
    const char* element;  // null: no element
    int elementSize;      // record arrays only
  };
  struct Class {
    const char* name;
    const char* library;
    std::vector<Field> fields;
  };
  const std::vector<Class> classes = {
      {"SerialPathEvent::cPathEvent",
       "SerialPathEvent",
       {{"SerialPathEvent::_vEventField", "_vEvent", "Vector", "sEvent", 8},
        {"SerialPathEvent::_fLoopField", "_fLoop", "bool", nullptr, 0},
        {"SerialPathEvent::_fPathIndexMaxField", "_fPathIndexMax", "f32", nullptr, 0}}},
      {"SerialPathEvent::cToneAdjuster",
       "SerialPathEvent",
       {{"SerialPathEvent::_vPathEventField", "_vPathEvent", "ObjectVector", "cPathEvent", 0},
        {"SerialPathEvent::_vToneConfigField", "_vToneConfig", "Vector", "sToneConfig", 16}}},
      {"SerialShaderConfig::cShaderConfigBlender",
       "SerialShaderConfig",
       {{"SerialShaderConfig::_vpConfigField", "_vpConfig", "ObjectVector", "cShaderConfig", 0},
        {"SerialShaderConfig::_vpEventField", "_vpEvent", "ObjectVector", "cPathEvent", 0}}},
  };
  // The set's fields are built from their names, because they share one pattern: the registry name
  // is the library's prefix, the field name and the suffix Field.
  std::vector<Field> set = {{"SerialShaderConfig::sNameField", "sName", "String", nullptr, 0}};
  const char* const names[] = {"fCourseDistanceScale",
                               "v3CourseShadowMapLightDirection",
                               "v3CourseSunDirection",
                               "v3CourseSunColor",
                               "v3CourseMieColor",
                               "v3CourseRayleighColor",
                               "fCourseWhiteScale",
                               "fCarFogScale",
                               "v3CarFogColor",
                               "v3CarShadowScale",
                               "v3CarFresnelScale",
                               "v4CarSpecularModulator",
                               "fCharacterAmbientLightIntensity",
                               "fCharacterCameraLightIntensity",
                               "v3CharacterFresnelColor",
                               "fCharacterFresnelScale",
                               "fCharacterFresnelBias",
                               "fCharacterBinarizeDiffuseThreshold",
                               "fCharacterBoundaryWidth",
                               "v3EffectShadowColor"};
  std::vector<std::string> registry;
  // All strings are stored before a pointer to one is taken below. Growing the vector moves its
  // strings and could leave an earlier c_str() pointer dangling.
  for (const char* n : names) registry.push_back(std::string("SerialShaderConfig::") + n + "Field");
  for (size_t i = 0; i < std::size(names); ++i) {
    const char t = names[i][0];
    // The prefix of the name gives the type: f is an f32, v4 a _sVector4d and the remaining v3 a
    // _sVector3d.
    const char* type = t == 'f' ? "f32" : (names[i][1] == '4' ? "_sVector4d" : "_sVector3d");
    set.push_back({registry[i].c_str(), names[i], type, nullptr, 0});
  }
  std::vector<Class> all = classes;
  all.push_back({"SerialShaderConfig::cShaderConfig", "SerialShaderConfig", set});

  kormelin::ObjectSystem* system = kormelin::Object::getObjectSystem();
  for (const Class& k : all) {
    const kormelin::ClassObject* c = system->getClassByName(k.name);
    ASSERT_NE(c, nullptr) << k.name;
    EXPECT_STREQ(c->getOwnerLibrary()->getLibraryName(), k.library);
    EXPECT_EQ(c->getClassRequirement(), 1) << k.name;
    EXPECT_TRUE(c->isConcrete()) << k.name;
    // The field list is linked in stream order, so walking it beside the table checks order as
    // well as content.
    const kormelin::FieldObject* f = c->getFieldList();
    for (const Field& want : k.fields) {
      ASSERT_NE(f, nullptr) << k.name << " " << want.name;
      EXPECT_STREQ(f->getFieldName(), want.name) << k.name;
      EXPECT_STREQ(f->getTypeName(), want.type) << want.name;
      EXPECT_EQ(f->getFieldRequirement(), 1) << want.name;
      ASSERT_NE(f->_pRTTI, nullptr);
      EXPECT_STREQ(f->_pRTTI->getClassName(), want.registryName) << want.name;
      // The lookup by name has to give the same class object that the field points to, and not
      // merely one of the same name.
      EXPECT_EQ(system->getClassByName(want.registryName), f->_pRTTI) << want.name;
      // The kind of field decides what can be asked: record arrays have an element type and size,
      // object arrays an element type and strong links, and other fields must have no element in
      // the table. An array that lost its kind would fail in the last branch.
      if (const auto* a = dynamic_cast<const kormelin::ArrayFieldAbstract*>(f)) {
        ASSERT_NE(want.element, nullptr) << want.name;
        EXPECT_STREQ(a->getArgTypeName(), want.element) << want.name;
        EXPECT_EQ(a->getPrimitiveSize(), want.elementSize) << want.name;
      } else if (const auto* o = dynamic_cast<const kormelin::ObjectArrayFieldAbstract*>(f)) {
        ASSERT_NE(want.element, nullptr) << want.name;
        EXPECT_STREQ(o->getArgTypeName(), want.element) << want.name;
        EXPECT_TRUE(o->isStrongLink()) << want.name;
      } else {
        EXPECT_EQ(want.element, nullptr) << want.name;
      }
      f = f->getNextField();
    }
    // The table is used up, so a field left over here is one that the table does not know.
    EXPECT_EQ(f, nullptr) << k.name << ": more fields than listed";
  }
}

TEST_F(ShaderConfig, LibraryVersionsAndRegistrationOnce) {
  kormelin::LibraryBase* lib = SerialShaderConfig::LibSerialShaderConfig::getLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->getLibraryName(), "SerialShaderConfig");
  EXPECT_EQ(lib->getVersion(), 1002);
  // Versions 1000 to 1002 are accepted, both ends included; 999 and 1003 lie just outside.
  for (int v : {999, 1000, 1001, 1002, 1003}) EXPECT_EQ(lib->testVersion(v), v >= 1000 && v <= 1002) << v;
  kormelin::ClassObject* c = cShaderConfig::__pClassObject;
  // Registering a second time must change nothing: the class object stays the same and the list
  // still holds 21 fields, the name and the 20 floats and vectors. Fields added again would raise
  // the count.
  cShaderConfig::registerClass();
  cShaderConfigBlender::registerClass();
  EXPECT_EQ(cShaderConfig::__pClassObject, c);
  int count = 0;
  for (const kormelin::FieldObject* f = c->getFieldList(); f != nullptr; f = f->getNextField()) ++count;
  EXPECT_EQ(count, 21);
}

TEST_F(ShaderConfig, NewSetDefaults) {
  cShaderConfig* c = make<cShaderConfig>();
  EXPECT_STREQ(c->sName.getText(), "");
  // Starts from zeros and sets only the exceptions, so a field with an unexpected default shows up
  // at its index.
  std::vector<float> want(floats(*c).size(), 0.0f);
  want[2] = 1.0f;   // shadow-map direction (0, 1, 0)
  want[5] = 1.0f;   // sun direction (0, 1, 0)
  want[16] = 1.0f;  // white scale
  want[27] = 0.02f;
  want[28] = 3.0f;  // specular modulator (0.02, 3, 0, 0)
  EXPECT_EQ(floats(*c), want);
}

TEST_F(ShaderConfig, VersionsAndDirectionCorrectionsOnReading) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One case: the version written into the stream, the two directions stored, and the directions
  // and white scale expected after reading. The stored white scale is 0.5 in each case.
  struct Row {
    uint32_t version;
    Vec shadow;
    Vec sun;
    Vec wantShadow;
    Vec wantSun;
    float wantWhite;
  };
  // The shadow-map direction is normalized, so (0, 2, 0) becomes (0, 1, 0), while the sun
  // direction stays as stored. A direction without a usable length (infinite, NaN, zero, or with
  // squares beyond the float range) becomes (0, -1, 0). Streams of 1000 and 1001 get a white scale
  // of 1 in place of the stored 0.5.
  const std::vector<Row> rows = {
      {1002, {0, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 2, 0}, 0.5f},
      {1002, {0.6f, 0.8f, 0}, {0, 1, 0}, {0.6f, 0.8f, 0}, {0, 1, 0}, 0.5f},
      {1002, {inf, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 1, 0}, 0.5f},
      {1002, {nan, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 1, 0}, 0.5f},
      {1002, {0, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 1, 0}, 0.5f},  // zero length
      {1002, {3e38f, 3e38f, 0}, {0, 1, 0}, {0, -1, 0}, {0, 1, 0}, 0.5f},  // squares overflow
      {1001, {0, 0, 3}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, 1.0f},
      {1000, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, 1.0f},
  };
  // The reader records a stream's library versions while it verifies them; unverified, every
  // set is corrected as one of today's version.
  kormelin::ChunkProcessorBinary::_verifyClass = true;
  for (const Row& r : rows) {
    Blender* b = blender();
    cShaderConfig* c = filled(1.0f, "s");
    c->v3CourseShadowMapLightDirection = r.shadow;
    c->v3CourseSunDirection = r.sun;
    c->fCourseWhiteScale = 0.5f;
    b->addConfig(c);
    Bytes bytes = write(b, "shader.kbo");
    ASSERT_FALSE(bytes.empty());
    const std::string s(bytes.begin(), bytes.end());
    // The explicit length of 19 takes in the terminating zero after the 18 letters. It keeps the
    // search from stopping at a longer name that begins the same way, such as
    // SerialShaderConfig::cShaderConfig.
    const size_t at = s.find(std::string("SerialShaderConfig\0", 19));
    ASSERT_NE(at, std::string::npos);
    uint32_t stored = 0;
    // The version is the four bytes after the name's zero. memcpy is used because that offset need
    // not be aligned for a uint32_t.
    std::memcpy(&stored, bytes.data() + at + 19, 4);
    // Checks that the offset really points at the version before it is overwritten; a change in
    // the stream's layout stops the test here.
    ASSERT_EQ(stored, 1002u);
    std::memcpy(bytes.data() + at + 19, &r.version, 4);
    Blender* back = Blender::dynamicCast(read(bytes));
    ASSERT_NE(back, nullptr) << r.version;
    const cShaderConfig* got = back->getConfig(0u);
    ASSERT_NE(got, nullptr);
    expectVec(got->v3CourseShadowMapLightDirection, r.wantShadow);
    expectVec(got->v3CourseSunDirection, r.wantSun);
    EXPECT_EQ(got->fCourseWhiteScale, r.wantWhite) << r.version;
    // The vector (0.6, 0.8, 0) already has length 1 within the tolerance and is not divided again,
    // so its components must come back bit for bit.
    if (r.shadow.x == 0.6f) {  // within tolerance: exactly as stored
      EXPECT_EQ(got->v3CourseShadowMapLightDirection.x, 0.6f);
      EXPECT_EQ(got->v3CourseShadowMapLightDirection.y, 0.8f);
    }
  }
}

TEST_F(ShaderConfig, StreamVersionsOutsideTheRangeAreRefusedWhenVerified) {
  Blender* b = blender();
  b->addConfig(filled(1.0f, "a"));
  const Bytes bytes = write(b, "shader.kbo");
  const std::string s(bytes.begin(), bytes.end());
  const size_t at = s.find(std::string("SerialShaderConfig\0", 19));
  ASSERT_NE(at, std::string::npos);
  // Works on a copy, so each version is tried on the stream as first written.
  auto withVersion = [&](uint32_t v) {
    Bytes t = bytes;
    std::memcpy(t.data() + at + 19, &v, 4);
    return t;
  };
  // Runs before the flag is set: with verification off even version 999 is read.
  EXPECT_NE(read(withVersion(999)), nullptr) << "unchecked, the game's setting";
  // The flag is static and outlives the test; the fixture's TearDown sets it back to false.
  kormelin::ChunkProcessorBinary::_verifyClass = true;
  for (uint32_t v : {999u, 1003u}) EXPECT_EQ(read(withVersion(v)), nullptr) << v;
  for (uint32_t v : {1000u, 1001u, 1002u}) EXPECT_NE(read(withVersion(v)), nullptr) << v;
}

TEST_F(ShaderConfig, CorrectIsTheSameCorrectionCalledDirectly) {
  cShaderConfig* c = make<cShaderConfig>();
  // Length 4 along -z, so normalizing gives (0, 0, -1). With version 1002 the white scale stays
  // 0.25, and only the call with 1001 puts it to 1.
  c->v3CourseShadowMapLightDirection = {0, 0, -4};
  c->fCourseWhiteScale = 0.25f;
  c->correct(1002);
  expectVec(c->v3CourseShadowMapLightDirection, {0, 0, -1});
  EXPECT_EQ(c->fCourseWhiteScale, 0.25f);
  c->correct(1001);
  EXPECT_EQ(c->fCourseWhiteScale, 1.0f);
}

TEST_F(ShaderConfig, RoundTripKeepsEverySetAndTrackAndReadsAFreshCurrentSet) {
  // Has to come before both blenders, the written one and the one read back, because each looks
  // its drivers up when it is made.
  installDrivers();
  Blender* b = withSets({filled(1.0f, "a"), filled(2.0f, "b")});
  b->getPathEvent(0)->addEvent(5.0f, 1);
  // Moves the static index and the current set away from their starting values. The blender read
  // back has index 0 and a default current set, which shows that neither comes through the stream.
  b->setStaticConfigIndex(1);
  b->update(1u);
  Blender* back = Blender::dynamicCast(read(write(b, "course.kbo")));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->getConfigNumber(), 2u);
  EXPECT_EQ(floats(*back->getConfig(1u)), floats(*b->getConfig(1u)));
  EXPECT_STREQ(back->getConfig(1u)->sName.getText(), "b");
  ASSERT_EQ(back->getPathEventNumber(), 2u);
  EXPECT_EQ(back->getPathEvent(0)->getEvent(0)->ulValue, 1u);
  EXPECT_EQ(back->getStaticConfigIndex(), 0u);
  // Compared with a newly made set and not with the writer's current set, which holds set 1 at
  // this point.
  EXPECT_EQ(floats(*back->getConfig()), floats(*make<cShaderConfig>()));
  EXPECT_EQ(back->getCarShader(), car_);
  EXPECT_EQ(back->getCourseShader(), course_);
  EXPECT_EQ(back->getZorletaShader(), zorleta_);
}

TEST_F(ShaderConfig, DeepCopyOwnsShallowCopyShares) {
  Blender* b = withSets({filled(1.0f, "a"), filled(2.0f, "b")});
  cShaderConfig* a = b->getConfig(0u);
  // With false the copy points at the same sets and tracks and adds a reference to each set, hence
  // the count of 2.
  Blender* shallow = Blender::dynamicCast(keep(kormelin::ClassObject::clone(b, false)));
  ASSERT_NE(shallow, nullptr);
  EXPECT_EQ(shallow->getConfig(0u), a);
  EXPECT_EQ(a->getRefCount(), 2);
  EXPECT_EQ(shallow->getPathEvent(0), b->getPathEvent(0));
  // With true the sets and tracks are cloned too, so the copy's set has a count of 1 and equal
  // values at another address.
  Blender* deep = Blender::dynamicCast(keep(kormelin::ClassObject::clone(b, true)));
  ASSERT_NE(deep, nullptr);
  ASSERT_NE(deep->getConfig(0u), nullptr);
  EXPECT_NE(deep->getConfig(0u), a);
  EXPECT_NE(deep->getPathEvent(1), b->getPathEvent(1));
  EXPECT_EQ(deep->getConfig(0u)->getRefCount(), 1);
  EXPECT_EQ(floats(*deep->getConfig(1u)), floats(*b->getConfig(1u)));
  // Releasing the shallow copy leaves the source's sets alive.
  owned_.erase(std::find(owned_.begin(), owned_.end(), shallow));
  // The copy was taken off the release list first; TearDown unlinks whatever is listed there and
  // would otherwise unlink a released object.
  shallow->unlink();
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_STREQ(b->getConfig(0u)->sName.getText(), "a");
}

// ---- The blender ----

TEST_F(ShaderConfigBlender, DefaultsNamesAndAdding) {
  // A blender that was not initialized has no sets but does have a current one, and a name lookup
  // on it returns kNoConfig, for the empty name too.
  Blender* empty = blender();
  EXPECT_EQ(empty->getConfigIndexByName("config03"), Blender::kNoConfig);
  EXPECT_EQ(empty->getConfigIndexByName(""), Blender::kNoConfig);
  EXPECT_NE(empty->getConfig(), nullptr);

  Blender* b = blender();
  b->initialize(500.0f);
  // Makes config00 to config07 with equal values and puts one event at position 0 on each track,
  // with the value 4 times the track's index: 0 for track 0 and 4 for track 1.
  b->createDefaultConfigs();
  ASSERT_EQ(b->getConfigNumber(), 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "config%02u", i);
    EXPECT_EQ(b->getConfigIndexByName(name), i);
    EXPECT_EQ(floats(*b->getConfig(i)), floats(*b->getConfig(0u))) << i;
  }
  const cShaderConfig* d = b->getConfig(0u);
  expectVec(d->v3CourseShadowMapLightDirection, {-0.70710677f, -0.70710677f, 0.0f}, 0.0f);
  EXPECT_EQ(d->fCharacterFresnelBias, -0.578125f);
  EXPECT_EQ(d->v3CarShadowScale.x, 0.429124f);
  expectVec(d->v3EffectShadowColor, {0, 0, 0}, 0.0f);
  ASSERT_EQ(b->getPathEventNumber(), 2u);
  for (uint32_t t = 0; t < 2; ++t) {
    const cPathEvent* track = b->getPathEvent(t);
    ASSERT_EQ(track->getEventNumber(), 1u);
    EXPECT_EQ(track->getEvent(0)->fPathIndex, 0.0f);
    EXPECT_EQ(track->getEvent(0)->ulValue, 4u * t);
    EXPECT_TRUE(track->isEnableLoop());
    EXPECT_EQ(track->getPathIndexMax(), 500.0f);
  }
  // Set 0 current, name untouched.
  std::vector<float> current = floats(*b->getConfig());
  // The values of set 0 are copied into the current set but its name is not, so the current set is
  // still unnamed.
  EXPECT_EQ(current, floats(*d));
  EXPECT_STREQ(b->getConfig()->sName.getText(), "");

  // The name is already in use, so the set is refused and the caller remains its owner; keep makes
  // sure it is released.
  cShaderConfig* dup = keep(filled(9.0f, "config02"));
  b->addConfig(dup);
  EXPECT_EQ(b->getConfigNumber(), 8u);
  EXPECT_EQ(dup->getRefCount(), 1);  // still the caller's
  // Not kept, because a set that is added passes to the blender without an extra reference: the
  // count stays 1.
  cShaderConfig* rival = filled(9.0f, "rivalscene");
  b->addConfig(rival);
  EXPECT_EQ(b->getConfigNumber(), 9u);
  EXPECT_EQ(b->getConfig(8u), rival);
  EXPECT_EQ(rival->getRefCount(), 1);  // taken over
  EXPECT_EQ(b->getConfigIndexByName("rivalscene"), 8u);
  b->_vpConfig.set(0, nullptr);  // a null element is skipped
  EXPECT_EQ(b->getConfigIndexByName("config01"), 1u);
  EXPECT_EQ(b->getConfigIndexByName("config00"), Blender::kNoConfig);
  // Nine sets have the indices 0 to 8, so 9 is just past the end and gives null.
  EXPECT_EQ(b->getConfig(9u), nullptr);
}

TEST_F(ShaderConfigBlender, DefaultsOnThreeTracksNameASetBeyondTheDefaults) {
  Blender* b = blender();
  b->initialize(100.0f);
  // initialize made two tracks; the array is grown to three and refilled, so that the event value
  // 4 times the index goes beyond the eight default sets.
  b->_vpEvent.setArraySize(3);
  for (int32_t i = 0; i < 3; ++i) {
    b->_vpEvent.set(i, make<cPathEvent>());
  }
  // The default event for track 2 falls on the same position, 0. It replaces the value 1 with 8
  // and does not add a second event.
  b->getPathEvent(2)->addEvent(0.0f, 1);  // an event at 0 takes the new value
  b->createDefaultConfigs();
  EXPECT_EQ(b->getPathEvent(2)->getEventNumber(), 1u);
  EXPECT_EQ(b->getPathEvent(2)->getEvent(0)->ulValue, 8u);
  const std::vector<float> before = floats(*b->getConfig());
  b->update(2u, 50.0f);  // set 8 does not exist: nothing changes
  EXPECT_EQ(floats(*b->getConfig()), before);
}

TEST_F(ShaderConfigBlender, UpdateTakesTheSetAndTheStaticSetsCarScales) {
  Blender* b = withSets({filled(0), filled(10), filled(20), filled(30), filled(40), filled(50)});
  // The static set supplies floats 21 to 26, and the set given to update supplies the others.
  // Float 21 is seed plus 2, so it becomes 52 from set 5 and not 22 from set 2, while the fog
  // scale is 21.5 from set 2.
  b->setStaticConfigIndex(5);
  EXPECT_EQ(b->getStaticConfigIndex(), 5u);
  b->update(2u);
  const std::vector<float> two = floats(*b->getConfig(2u));
  const std::vector<float> five = floats(*b->getConfig(5u));
  const std::vector<float> got = floats(*b->getConfig());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], isStaticScale(i) ? five[i] : two[i]) << i;

  // Bad indices change nothing for their part.
  b->update(6u);
  EXPECT_EQ(floats(*b->getConfig()), got);
  // With a static index out of range, update still takes set 1 for the other fields and leaves the
  // car scales as they were, here those of set 5.
  b->setStaticConfigIndex(77);
  b->update(1u);
  const std::vector<float> one = floats(*b->getConfig(1u));
  const std::vector<float> now = floats(*b->getConfig());
  for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], isStaticScale(i) ? five[i] : one[i]) << i;
  b->_vpConfig.set(3, nullptr);
  b->update(3u);
  EXPECT_EQ(floats(*b->getConfig()), now);
  // A blend needs both sets: a null one in either place, or an index out of range, leaves the
  // whole current set as it was.
  b->update(3u, 1u, 0.5f);
  b->update(1u, 3u, 0.5f);
  b->update(1u, 99u, 0.5f);
  EXPECT_EQ(floats(*b->getConfig()), now);
}

TEST_F(ShaderConfigBlender, TwoSetBlendWeights) {
  // The weight belongs to the first set and is not clamped. For the fog scales 2.5 and 6.5, a
  // weight of 0.25 gives 5.5, 1.5 gives 0.5 and -0.5 gives 8.5.
  for (float w : {1.0f, 0.0f, 0.25f, 0.5f, 1.5f, -0.5f}) {
    Blender* b = withSets({filled(1.0f), filled(5.0f)});
    const cShaderConfig* A = b->getConfig(0u);
    const cShaderConfig* B = b->getConfig(1u);
    b->update(0u, 1u, w);
    const std::vector<float> a = floats(*A);
    const std::vector<float> bb = floats(*B);
    const std::vector<float> got = floats(*b->getConfig());
    for (size_t i = 0; i < got.size(); ++i) {
      // Floats 1 to 6 are the two directions, to which the linear formula below is not applied.
      if (i >= 1 && i < 7) continue;  // the directions: below
      // The static index is still 0, so the car scales come from the first set whole, whatever the
      // weight.
      const float want = isStaticScale(i) ? a[i] : bb[i] + (a[i] - bb[i]) * w;
      EXPECT_NEAR(got[i], want, 1e-5f) << "w " << w << " field " << i;
    }
    if (w == 1.0f) {
      expectVec(b->getConfig()->v3CourseSunDirection, A->v3CourseSunDirection);
      expectVec(b->getConfig()->v3CourseShadowMapLightDirection, A->v3CourseShadowMapLightDirection);
    }
    if (w == 0.0f) {
      expectVec(b->getConfig()->v3CourseSunDirection, B->v3CourseSunDirection);
    }
  }
  cShaderConfig* four = filled(0);
  cShaderConfig* zero = filled(0);
  // With 4 against 0 the result shows the weight directly: 0 + 4 * 0.25 = 1, exact in a float.
  four->fCarFogScale = 4.0f;
  zero->fCarFogScale = 0.0f;
  Blender* b = withSets({four, zero});
  b->update(0u, 1u, 0.25f);
  EXPECT_EQ(b->getConfig()->fCarFogScale, 1.0f);
}

TEST_F(ShaderConfigBlender, SlerpTable) {
  Blender* b = blender();
  struct Row {
    Vec a;
    Vec b;
    float t;
    Vec want;
  };
  // Half the square root of 2, the components of the direction midway between two perpendicular
  // axes.
  const float h = 0.70710677f;
  // As in the blends, t is the weight of the first direction: 1 gives a and 0 gives b. Opposite
  // directions have no single plane to turn in, so the nearer end is taken, with a winning the tie
  // at 0.5.
  const std::vector<Row> rows = {
      {{1, 0, 0}, {0, 1, 0}, 0.5f, {h, h, 0}},
      {{1, 0, 0}, {0, 1, 0}, 1.0f, {1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}, 0.0f, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, 0.5f, {h, h, 0}},  // swapped with t -> 1 - t
      {{1, 0, 0}, {1, 1e-8f, 0}, 0.3f, {1, 0, 0}},  // equal within FLT_EPSILON: the first
      {{1, 0, 0}, {-1, 0, 0}, 0.5f, {1, 0, 0}},     // opposite: a for t >= 0.5
      {{1, 0, 0}, {-1, 0, 0}, 0.4f, {-1, 0, 0}},    // else b
      {{0, 0, 0}, {0, 1, 0}, 0.5f, {0, 1, 0}},      // a zero direction: no plane, still finite
  };
  for (const Row& r : rows) {
    // Starts from values that no row expects, so a slerp that left the output alone would fail.
    Vec out{9, 9, 9};
    b->slerp(out, r.a, r.b, r.t);
    expectVec(out, r.want, 1e-5f);
  }
  Vec out{};
  const Vec a{0.6f, 0.8f, 0.0f};
  // The y components differ by less than FLT_EPSILON, about 1.19e-7, so the first direction is
  // returned as it is. The exact comparison shows that no arithmetic touched it.
  b->slerp(out, a, {0.6f, 0.8f + 5e-8f, 0.0f}, 0.9f);
  EXPECT_EQ(out.x, a.x);
  EXPECT_EQ(out.y, a.y);
}

TEST_F(ShaderConfigBlender, TrackBlendsBetweenTheBracketingEvents) {
  cShaderConfig* s0 = filled(0);
  cShaderConfig* s1 = filled(0);
  cShaderConfig* s2 = filled(0);
  // Set 0 is named by neither event; its 100 would stand out at once if the blend picked it.
  s0->fCarFogScale = 100.0f;
  s1->fCarFogScale = 1.0f;  // the fog scale shows the weight of set 1 against set 2 (0)
  s2->fCarFogScale = 0.0f;
  Blender* b = withSets({s0, s1, s2}, 1000.0f);
  b->getPathEvent(0)->addEvent(100.0f, 1);
  b->getPathEvent(0)->addEvent(300.0f, 2);
  struct Row {
    float x;
    float weightOfSet1;
  };
  // The weight is the distance left to the next event over the gap. At 150 that is 150 of 200, or
  // 0.75. Past 300 the gap runs over the loop's end to 1100 and is 800 long: 900 leaves 200 from
  // set 1 and has weight 600 / 800 = 0.75, and position 50 counts as 1050 and gives 750 / 800 =
  // 0.9375.
  for (const Row& r : {Row{150, 0.75f}, Row{300, 0.0f}, Row{100, 1.0f}, Row{900, 0.75f}, Row{50, 0.9375f},
                       Row{200, 0.5f}, Row{0, 0.875f}, Row{1000, 0.875f}}) {
    b->update(0u, r.x);
    EXPECT_NEAR(b->getConfig()->fCarFogScale, r.weightOfSet1, 1e-5f) << r.x;
  }
  // One event: its set everywhere; none: nothing changes; bad track: nothing.
  Blender* one = withSets({filled(0), filled(3)});
  one->getPathEvent(1)->addEvent(40.0f, 1);
  for (float x : {0.0f, 40.0f, 999.0f}) {
    // Puts the fog scale back to 1.5, so the 4.5 of set 1 must come from the track update in each
    // round.
    one->update(0u);  // back to set 0
    one->update(1u, x);
    EXPECT_EQ(one->getConfig()->fCarFogScale, one->getConfig(1u)->fCarFogScale) << x;
  }
  const std::vector<float> before = floats(*one->getConfig());
  // Only track 1 was given an event; initialize leaves the tracks empty.
  one->update(0u, 10.0f);  // empty track
  one->update(5u, 10.0f);  // no such track
  EXPECT_EQ(floats(*one->getConfig()), before);
}

TEST_F(ShaderConfigBlender, LoadAndSaveThroughTheDriversAndLights) {
  installDrivers();
  Blender* b = withSets({filled(1.0f, "a")});
  ASSERT_EQ(b->getCarShader(), car_);
  // Edited before update, which copies the set; the new value differs from the (0, 1, 0) of
  // filled, so light 1 can be recognized.
  b->getConfig(0u)->v3CourseShadowMapLightDirection = {0, 0, 1};
  b->update(0u);
  const cShaderConfig* cur = b->getConfig();
  const Vec sunBefore = renderer_->getLightDirection(cRenderer::kLIGHT_0);
  // With false the light directions stay as they are, while the drivers and the sun-visibility
  // scale are still written.
  b->load(false);
  expectVec(renderer_->getLightDirection(cRenderer::kLIGHT_0), sunBefore, 0.0f);
  EXPECT_EQ(car_->getFogScale(), cur->fCarFogScale);
  expectVec(car_->getShadowScale(), cur->v3CarShadowScale, 0.0f);
  expectVec(car_->getFresnelScale(), cur->v3CarFresnelScale, 0.0f);
  EXPECT_EQ(car_->getSpecularModulator().y, cur->v4CarSpecularModulator.y);
  EXPECT_EQ(course_->getDistanceScale(), cur->fCourseDistanceScale);
  expectVec(course_->getMieColor(), cur->v3CourseMieColor, 0.0f);
  expectVec(course_->getSunColor(), cur->v3CourseSunColor, 0.0f);
  EXPECT_EQ(renderer_->fSunVisibilityScale, cur->fCourseWhiteScale);
  EXPECT_EQ(zorleta_->getBoundaryWidth(), cur->fCharacterBoundaryWidth);
  EXPECT_EQ(zorleta_->getFresnelBias(), cur->fCharacterFresnelBias);
  expectVec(zorleta_->getFresnelColor(), cur->v3CharacterFresnelColor, 0.0f);
  b->load(true);
  expectVec(renderer_->getLightDirection(cRenderer::kLIGHT_0), cur->v3CourseSunDirection, 0.0f);
  expectVec(renderer_->getLightDirection(cRenderer::kLIGHT_1), {0, 0, 1}, 0.0f);

  // save reads them back into a set equal in every field it reads.
  cShaderConfig* back = make<cShaderConfig>();
  // Marks fields that save does not fill, so that an overwrite would show.
  back->v4CarSpecularModulator.z = 7.0f;
  back->v3EffectShadowColor = {5, 5, 5};
  back->save(car_, course_, zorleta_, true);
  std::vector<float> want = floats(*cur);
  std::vector<float> got = floats(*back);
  want[29] = 7.0f;  // specular z and w and the effect colour keep the reader's values
  want[30] = 0.0f;
  // Drops the effect colour, the last three floats, which is checked by itself below.
  want.resize(want.size() - 3);
  got.resize(got.size() - 3);
  EXPECT_EQ(got, want);
  expectVec(back->v3EffectShadowColor, {5, 5, 5}, 0.0f);
  cShaderConfig* noLights = make<cShaderConfig>();
  // With false the lights are not read: the new set keeps its default (0, 1, 0) although light 0
  // now holds (1, 0, 0).
  noLights->save(car_, course_, zorleta_, false);
  expectVec(noLights->v3CourseSunDirection, {0, 1, 0}, 0.0f);
}

TEST_F(ShaderConfigBlender, WithoutDriversLoadAndSaveSkipThem) {
  Blender* b = withSets({filled(1.0f, "a")});  // no drivers in the renderer
  EXPECT_EQ(b->getCarShader(), nullptr);
  b->update(0u);
  // Each driver is skipped when its pointer is null, but the lights and the sun-visibility scale
  // belong to the renderer and are still written.
  b->load(true);
  EXPECT_EQ(renderer_->fSunVisibilityScale, b->getConfig()->fCourseWhiteScale);
  cShaderConfig* s = make<cShaderConfig>();
  s->save(nullptr, nullptr, nullptr, true);
  expectVec(s->v3CourseSunDirection, b->getConfig()->v3CourseSunDirection, 0.0f);
  // Cleared before the next blender is made, so that its creation, load and save all run without a
  // renderer.
  cRenderer::_pInstance = nullptr;
  Blender* alone = withSets({filled(2.0f, "a")});
  alone->update(0u);
  alone->load(true);
  s->save(nullptr, nullptr, nullptr, true);
  // Put back so that TearDown releases the objects with the renderer installed, as in the other
  // tests.
  cRenderer::_pInstance = renderer_;
}

TEST_F(ShaderConfigBlender, DestroyAndInitializeReleaseEverything) {
  Blender* b = withSets({filled(1.0f, "a"), filled(2.0f, "b")});
  cShaderConfig* a = b->getConfig(0u);
  // A reference of the test's own keeps the set alive through initialize, so that its count can be
  // read: it goes from 2 to 1 when the blender lets go.
  a->link();
  b->initialize(10.0f);
  EXPECT_EQ(a->getRefCount(), 1);
  a->unlink();
  EXPECT_EQ(b->getConfigNumber(), 0u);
  // initialize replaces the contents and leaves a usable blender: no sets, two new tracks and a
  // current set.
  EXPECT_EQ(b->getPathEventNumber(), 2u);
  EXPECT_NE(b->getConfig(), nullptr);
  b->destroy();
  EXPECT_EQ(b->getConfig(), nullptr);
  EXPECT_EQ(b->getPathEventNumber(), 0u);
  // After destroy there is no current set and no track, and both forms of update and load must
  // return without touching them.
  b->update(0u);
  b->update(0u, 1.0f);
  b->load(true);
}

}  // namespace
