// The particle configuration: the built-in defaults, the colour conversion, the repair of files
// written for the test (short lists, null entries and ranges, an element of another class, long
// lists, a missing file and a foreign root), the smoke switches after loading, and round trips
// through every stored form the framework writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/tests/particles/ParticleConfigSupport.h"

namespace {

using LibParticle::cConfig;
using LibParticle::sAuraConfig;
using LibParticle::sRangeF32;
using LibParticle::sSmokeConfig;
using LibParticle::sSparkConfig;
using LibParticle::sWaysideConfig;
using particle_config_test::flatten;
using particle_config_test::keepFirst;
using W = cConfig::WAYSIDE_CONFIG_ID;
using S = cConfig::SMOKE_CONFIG_ID;
using P = cConfig::SPARK_CONFIG_ID;

// Each case runs with the framework freshly started and a folder of its own. Trees from defaults,
// create and load are held by the fixture and unlinked in TearDown, so a case must not unlink them
// itself; a tree taken straight from particlewriter::makeDefaults belongs to the case, which must.
// Trees are compared through flatten, which knows no bool field and would report one as a failure,
// so the smoke switches are checked separately.
class ParticleConfig : public particle_config_test::ConfigWorld {};

// The paths start at the entry, not at the configuration, so entries from two trees, or from
// different slots, compare equal when their stored values do.
std::vector<std::string> ranges(const kormelin::Object* entry) { return flatten(entry); }

// True when every value of the entry is 0 and every range is there.
bool allZero(const sWaysideConfig* e) {
  // A null entry flattens to the single line ":null", so it gives false, not true.
  for (const std::string& v : flatten(e)) {
    // Keeps the text after the first '=' or ':'. A line with neither gives npos + 1, which wraps
    // to 0, so the whole line is tested and fails on its leading '.'.
    const std::string value = v.substr(v.find_first_of("=:") + 1);
    if (v.find(":null") != std::string::npos) return false;
    for (char c : value) {
      // Zero prints as "0", a vector as "0,0,0" and a colour, in hex, as "0", so only these two
      // characters may appear. "0.5" fails at the point and "-0" at the sign.
      if (c != '0' && c != ',') return false;
    }
  }
  return true;
}

// The comparisons are exact on purpose: a stored float must equal the literal to the bit, so any
// change to a table value, however small, has to be made here too.
TEST_F(ParticleConfig, DefaultsHoldTheTablesAndSwitchSmokeOn) {
  cConfig* c = defaults();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->_vpWayside._size, 8);
  EXPECT_EQ(c->_vpAura._size, 8);
  EXPECT_EQ(c->_vpSmoke._size, 6);
  EXPECT_EQ(c->_vpSpark._size, 4);
  for (int32_t id = 0; id < cConfig::SMOKE_CONFIG_MAX; ++id) EXPECT_TRUE(c->isEnableEmitSmoke(static_cast<S>(id)));

  const sWaysideConfig* leaf = c->getWayside(cConfig::WAYSIDE_DEAD_LEAF_DAY);
  EXPECT_EQ(leaf->pHalfSize->v2Ref.x, 0.049447f);
  EXPECT_EQ(leaf->pHalfSize->v2Ref.y, 0.054093f);
  EXPECT_EQ(leaf->pHalfSize->v2Range.x, 0.0043140016f);
  EXPECT_EQ(leaf->pHalfSize->v2Range.y, 0.002987001f);
  EXPECT_EQ(leaf->pVelocity->v3Ref.y, 0.026250001f);
  EXPECT_EQ(leaf->pBrightColor->ulMax, 0xFFA1AC52u);
  const sWaysideConfig* grass = c->getWayside(cConfig::WAYSIDE_GRASS);
  EXPECT_EQ(grass->pFriction->fRef, 0.49115f);
  EXPECT_EQ(grass->pFriction->fRange, 0.0f);
  EXPECT_EQ(grass->pFrictionScaler->fRef, 0.5f);
  EXPECT_EQ(c->getWayside(cConfig::WAYSIDE_GRASS_HIGH)->pFrictionScaler->fRef, 0.995f);
  EXPECT_EQ(c->getWayside(cConfig::WAYSIDE_GRASS_HIGH)->pSideScale->fRef, 0.036f);
  EXPECT_EQ(c->getWayside(cConfig::WAYSIDE_STONE)->pAirAccelerate->fRef, 0.01f);
  EXPECT_EQ(c->getWayside(cConfig::WAYSIDE_TIRE_DUST)->pDarkColor->ulMin, 0xFF2F2F0Fu);

  const sSmokeConfig* spray = c->getSmoke(cConfig::SMOKE_SPRAY_TIRE);
  EXPECT_EQ(spray->pInitDensityScale->fRef, 0.225664f);
  EXPECT_EQ(spray->pInitDensityScale->fRange, 0.0f);
  EXPECT_EQ(spray->pDensityScale->fRef, 0.862969f);
  EXPECT_EQ(spray->pAngleRate->fRef, 0.000155f);
  EXPECT_EQ(spray->pAngleRate->fRange, 0.000155f) << "the angle rate holds one value in both";
  EXPECT_EQ(spray->pBrightColor->ulMin, 0xFFEDF4ECu);
  EXPECT_EQ(spray->pBrightColor->ulMax, 0xFFEDF4ECu);

  const sSparkConfig* base = c->getSpark(cConfig::SPARK_CAR_BASE_VS_ROAD);
  // The y range here is a quarter of x and z (0.0597 / 4 = 0.014925), while SPARK_CAR_VS_CAR below
  // has the full 0.0597 in y.
  EXPECT_EQ(base->pInitVelocity->v3Range.x, 0.0597f);
  EXPECT_EQ(base->pInitVelocity->v3Range.y, 0.014925f);
  EXPECT_EQ(base->pInitVelocity->v3Range.z, 0.0597f);
  EXPECT_EQ(c->getSpark(cConfig::SPARK_CAR_VS_CAR)->pInitVelocity->v3Range.y, 0.0597f);
  EXPECT_EQ(base->pInitVelocity->v3Ref.y, 0.06f);
  EXPECT_EQ(base->pDarkColor->ulMax, 0xFFDB0000u);

  const sAuraConfig* aura = c->getAura(CAR_AURA_ID_7);
  EXPECT_EQ(aura->v4ColorMin.x, 0.98f);
  EXPECT_EQ(aura->v4ColorMin.y, 0.93f);
  EXPECT_EQ(aura->v4ColorMin.z, 0.33f);
  EXPECT_EQ(aura->v4ColorMin.w, 0.0f);
  EXPECT_EQ(aura->v4ColorMax.y, 0.95f);
  EXPECT_EQ(aura->fSize, 0.75f);
  EXPECT_EQ(c->getAura(CAR_AURA_ID_NONE)->v4ColorMax.w, 0.0f) << "no aura: black both ends";
  EXPECT_EQ(c->getAura(CAR_AURA_ID_1)->fSize, 1.0f);
}

TEST_F(ParticleConfig, InitializeReplacesEveryEntryAndSwitchesSmokeOnAgain) {
  // The snapshot is taken before anything is changed, and is what the second initialize must
  // reproduce.
  cConfig* c = defaults();
  const std::vector<std::string> fresh = flatten(c);
  sSmokeConfig* old = c->getSmoke(cConfig::SMOKE_DIRT_CAR);
  // The extra reference keeps the old entry alive after the list drops it. Without it the count
  // below would be read from a freed object, and a new entry could reuse the address and defeat
  // the pointer comparison.
  old->link();
  old->pExpVelocity->fRef = 99.0f;
  // Shortens one list as well, so that equality with the snapshot also proves that initialize
  // restores the list sizes and not just the values.
  c->_vpSpark.setArraySize(1);
  for (bool& on : c->_bEnableEmitSmoke) on = false;
  EXPECT_EQ(c->initialize(), c);
  EXPECT_EQ(flatten(c), fresh);
  EXPECT_NE(c->getSmoke(cConfig::SMOKE_DIRT_CAR), old) << "new entries";
  // The one reference left is the link taken above, which the next line gives back.
  EXPECT_EQ(old->getRefCount(), 1) << "the old entry let go";
  old->unlink();
  for (int32_t id = 0; id < cConfig::SMOKE_CONFIG_MAX; ++id) EXPECT_TRUE(c->isEnableEmitSmoke(static_cast<S>(id)));
}

TEST_F(ParticleConfig, AnEntrysInitializeGivesFreshZeroRanges) {
  sSparkConfig* spark = create<sSparkConfig>();
  // Creating an entry through its class object leaves its ranges null; they exist only after
  // initialize.
  EXPECT_EQ(spark->pInitThickness, nullptr);
  spark->initialize();
  ASSERT_NE(spark->pConstantDensityScaler, nullptr);
  sRangeF32* first = spark->pInitThickness;
  first->fRef = 3.0f;
  // Held across the second initialize, so that the comparison is between two live objects and the
  // count can still be read. The value 3 set above must not show up in the new range.
  first->link();
  spark->initialize();
  EXPECT_NE(spark->pInitThickness, first);
  EXPECT_EQ(first->getRefCount(), 1) << "released by the entry";
  first->unlink();
  EXPECT_EQ(spark->pInitThickness->fRef, 0.0f);
  EXPECT_EQ(spark->pInitVelocity->v3Range.y, 0.0f);
  EXPECT_EQ(spark->pBrightColor->ulMax, 0u);
}

// A component is scaled by 255 and truncated: 0.5 gives 127.5 and so 7F, 0.25 gives 63.75 and so
// 3F. The sign is judged after truncation: -0.1 gives -25 and becomes FF, while -0.001 becomes 0.
// Large values are limited, not masked: 2.0 gives 510, whose low byte would be FE, yet FF is
// expected.
TEST_F(ParticleConfig, ToARGBTruncatesAndMapsNegativeComponentsTo255) {
  const struct {
    _sSerial::_sVector4d colour;
    // The w component lands in the top byte, then x, y and z downwards, so {0.5, 0.25, 0, 1} reads
    // FF 7F 3F 00.
    uint32_t word;
  } cases[] = {
      {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu},    {{0.5f, 0.25f, 0.0f, 1.0f}, 0xFF7F3F00u},
      {{-0.1f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u},   {{2.0f, 0.0f, 0.0f, 0.0f}, 0x00FF0000u},
      {{-0.001f, 0.0f, 0.0f, 0.0f}, 0x00000000u},  // -0.255 truncates to 0
      {{NAN, 0.0f, 1e30f, 0.0f}, 0x00FF00FFu},     // no integer at all: as the instruction gives it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cConfig::toARGB(c.colour), c.word) << c.colour.x << " " << c.colour.y << " " << c.colour.z;
  }
}

// Each case changes the defaults before they are written; the file then loads through the
// repair.
struct RepairCase {
  const char* name;
  // Runs on a fresh set of defaults that no other case sees, so a change need not be undone.
  std::function<void(cConfig&)> change;
  // Gets the repaired tree and an untouched set of defaults to compare it with. It runs after the
  // common checks, so it may follow entries and ranges without testing each for null.
  std::function<void(const cConfig& loaded, const cConfig& defaults)> check;
};

// What fills a hole depends on the list: a missing wayside entry or range comes back zero, whereas
// missing aura, smoke and spark entries, and null smoke and spark ranges, come back with the
// default values. Whatever the file did hold must be kept.
TEST_F(ParticleConfig, ShortListsNullEntriesAndNullRangesAreRepairedOnLoad) {
  const std::vector<RepairCase> cases = {
      {"two wayside entries",
       [](cConfig& c) {
         keepFirst(c._vpWayside, 2);
         // Marks one of the two entries that stay, to show that the repair fills the missing ids
         // without overwriting those that were read.
         c.getWayside(cConfig::WAYSIDE_STONE)->pFriction->fRef = 0.125f;
       },
       [](const cConfig& c, const cConfig& d) {
         ASSERT_EQ(c._vpWayside._size, 8);
         EXPECT_EQ(ranges(c.getWayside(cConfig::WAYSIDE_TIRE_DUST)), ranges(d.getWayside(cConfig::WAYSIDE_TIRE_DUST)));
         EXPECT_EQ(c.getWayside(cConfig::WAYSIDE_STONE)->pFriction->fRef, 0.125f) << "kept";
         // Ids 0 and 1 were stored; 2 to 7 were cut off and must be zero, not the defaults.
         for (int32_t id = 2; id < 8; ++id) {
           EXPECT_TRUE(allZero(c.getWayside(static_cast<W>(id)))) << id;
           EXPECT_EQ(c.getWayside(static_cast<W>(id))->pBrightColor->ulMin, 0u);
         }
       }},
      {"three smoke entries",
       [](cConfig& c) {
         keepFirst(c._vpSmoke, 3);
         c.getSmoke(cConfig::SMOKE_ASPHALT_TIRE)->pExpVelocity->fRef = 7.0f;
       },
       [](const cConfig& c, const cConfig& d) {
         ASSERT_EQ(c._vpSmoke._size, 6);
         EXPECT_EQ(c.getSmoke(cConfig::SMOKE_ASPHALT_TIRE)->pExpVelocity->fRef, 7.0f);
         // Ids 0 to 2 came from the file, and 3 to 5 from the defaults.
         for (int32_t id = 3; id < 6; ++id) {
           EXPECT_EQ(ranges(c.getSmoke(static_cast<S>(id))), ranges(d.getSmoke(static_cast<S>(id)))) << id;
           EXPECT_NE(c.getSmoke(static_cast<S>(id))->pAngleRate, nullptr);
         }
       }},
      {"five aura entries", [](cConfig& c) { keepFirst(c._vpAura, 5); },
       [](const cConfig& c, const cConfig&) {
         ASSERT_EQ(c._vpAura._size, 8);
         // Five entries were kept, so this one lies past the stored end and its values can only
         // come from the repair.
         const sAuraConfig* seven = c.getAura(CAR_AURA_ID_7);
         EXPECT_EQ(seven->v4ColorMin.x, 0.98f);
         EXPECT_EQ(seven->v4ColorMin.y, 0.93f);
         EXPECT_EQ(seven->v4ColorMin.z, 0.33f);
         EXPECT_EQ(seven->v4ColorMin.w, 0.0f);
         EXPECT_EQ(seven->fSize, 0.75f);
         EXPECT_EQ(c.getAura(CAR_AURA_ID_5)->v4ColorMax.y, 1.0f);
       }},
      {"one spark entry", [](cConfig& c) { keepFirst(c._vpSpark, 1); },
       [](const cConfig& c, const cConfig& d) {
         ASSERT_EQ(c._vpSpark._size, 4);
         EXPECT_EQ(ranges(c.getSpark(cConfig::SPARK_CAR_BASE_VS_ROAD)),
                   ranges(d.getSpark(cConfig::SPARK_CAR_BASE_VS_ROAD)));
       }},
      {"empty lists",
       [](cConfig& c) {
         c._vpWayside.setArraySize(0);
         c._vpAura.setArraySize(0);
         c._vpSmoke.setArraySize(0);
         c._vpSpark.setArraySize(0);
       },
       [](const cConfig& c, const cConfig& d) {
         EXPECT_EQ(ranges(c.getAura(CAR_AURA_ID_3)), ranges(d.getAura(CAR_AURA_ID_3)));
         EXPECT_EQ(ranges(c.getSmoke(cConfig::SMOKE_ASPHALT_TIRE)), ranges(d.getSmoke(cConfig::SMOKE_ASPHALT_TIRE)));
         EXPECT_EQ(ranges(c.getSpark(cConfig::SPARK_CAR_VS_WALL)), ranges(d.getSpark(cConfig::SPARK_CAR_VS_WALL)));
         // Even with nothing stored at all, the wayside list is filled with zeros while the other
         // three take their defaults.
         EXPECT_TRUE(allZero(c.getWayside(cConfig::WAYSIDE_TIRE_DUST)));
       }},
      {"null entries",
       [](cConfig& c) {
         // The lists keep their full length here, so a repair that looked only at the sizes would
         // miss these holes.
         c._vpWayside.set(3, nullptr);
         c._vpAura.set(2, nullptr);
         c._vpSmoke.set(1, nullptr);
         c._vpSpark.set(0, nullptr);
       },
       [](const cConfig& c, const cConfig& d) {
         ASSERT_NE(c.getWayside(cConfig::WAYSIDE_DEAD_LEAF_DAY_HIGH), nullptr);
         EXPECT_TRUE(allZero(c.getWayside(cConfig::WAYSIDE_DEAD_LEAF_DAY_HIGH)));
         EXPECT_EQ(ranges(c.getAura(CAR_AURA_ID_2)), ranges(d.getAura(CAR_AURA_ID_2)));
         EXPECT_EQ(ranges(c.getSmoke(cConfig::SMOKE_ASPHALT_CAR)), ranges(d.getSmoke(cConfig::SMOKE_ASPHALT_CAR)));
         EXPECT_EQ(ranges(c.getSpark(cConfig::SPARK_CAR_VS_WALL)), ranges(d.getSpark(cConfig::SPARK_CAR_VS_WALL)));
       }},
      {"null ranges",
       [](cConfig& c) {
         sWaysideConfig* w = c.getWayside(cConfig::WAYSIDE_TIRE_DUST);
         // The field is a plain pointer that owns a reference, so the range is released by hand
         // before the field is cleared; clearing alone would leak it.
         w->pVelocity->unlink();
         w->pVelocity = nullptr;
         // Set beside the null range in the same entry, to show that the repair works range by
         // range and does not replace the whole entry.
         w->pThickness->fRef = 0.5f;
         sSmokeConfig* s = c.getSmoke(cConfig::SMOKE_DIRT_TIRE);
         s->pDarkColor->unlink();
         s->pDarkColor = nullptr;
         s->pBrightColor->ulMin = 0x12345678u;
         sSparkConfig* p = c.getSpark(cConfig::SPARK_CAR_BASE_VS_ROAD);
         p->pInitVelocity->unlink();
         p->pInitVelocity = nullptr;
       },
       [](const cConfig& c, const cConfig& d) {
         const sWaysideConfig* w = c.getWayside(cConfig::WAYSIDE_TIRE_DUST);
         ASSERT_NE(w->pVelocity, nullptr);
         EXPECT_EQ(w->pVelocity->v3Ref.y, 0.0f) << "a wayside range comes back zero";
         EXPECT_EQ(w->pThickness->fRef, 0.5f) << "the stored ranges stay";
         const sSmokeConfig* s = c.getSmoke(cConfig::SMOKE_DIRT_TIRE);
         ASSERT_NE(s->pDarkColor, nullptr);
         EXPECT_EQ(s->pDarkColor->ulMin, 0xFF15140Bu) << "the default's range";
         // The loaded tree must have a range object of its own; sharing one would let a change to
         // either tree show in the other.
         EXPECT_NE(s->pDarkColor, d.getSmoke(cConfig::SMOKE_DIRT_TIRE)->pDarkColor);
         EXPECT_EQ(s->pBrightColor->ulMin, 0x12345678u);
         const sSparkConfig* p = c.getSpark(cConfig::SPARK_CAR_BASE_VS_ROAD);
         ASSERT_NE(p->pInitVelocity, nullptr);
         EXPECT_EQ(p->pInitVelocity->v3Range.y, 0.014925f);
       }},
      {"an element of another class",
       [](cConfig& c) {
         // Put past the list's type test, as a damaged file would hold it: the reader refuses
         // it and the repair fills the hole.
         sSmokeConfig* smoke = c.getSmoke(cConfig::SMOKE_SPRAY_CAR);
         // Writing to _pData directly moves no reference counts. The smoke entry therefore gains
         // the reference its new slot will give up when the list is released, and the spark entry
         // loses the one its old slot held.
         smoke->link();
         sSparkConfig* spark = c._vpSpark._pData[2];
         c._vpSpark._pData[2] = reinterpret_cast<sSparkConfig*>(smoke);
         spark->unlink();
       },
       [](const cConfig& c, const cConfig& d) {
         ASSERT_NE(c.getSpark(cConfig::SPARK_CAR_VS_CAR), nullptr);
         // The slot's static type proves nothing after such a cast, so the class is asked of the
         // object itself.
         EXPECT_TRUE(c.getSpark(cConfig::SPARK_CAR_VS_CAR)->_pRTTI->isSubClassOf(sSparkConfig::getClassObject()));
         EXPECT_EQ(ranges(c.getSpark(cConfig::SPARK_CAR_VS_CAR)), ranges(d.getSpark(cConfig::SPARK_CAR_VS_CAR)));
       }},
      {"long lists",
       [](cConfig& c) {
         kormelin::ObjectVector<sWaysideConfig, true> more;
         // Ten slots for eight ids: 0 to 7 keep their entries, 8 refers to entry 1 a second time,
         // and 9 is never set and stays null.
         more.setArraySize(10);
         for (int32_t i = 0; i < 8; ++i) more.set(i, c._vpWayside[i]);
         more.set(8, c._vpWayside[1]);
         c._vpWayside = more;
       },
       [](const cConfig& c, const cConfig& d) {
         ASSERT_EQ(c._vpWayside._size, 10) << "kept whole";
         EXPECT_EQ(c._vpWayside._pData[8], c.getWayside(cConfig::WAYSIDE_STONE)) << "one object, referenced twice";
         EXPECT_EQ(c._vpWayside._pData[9], nullptr) << "beyond the ids nothing is filled";
         EXPECT_EQ(ranges(c.getWayside(cConfig::WAYSIDE_GRASS)), ranges(d.getWayside(cConfig::WAYSIDE_GRASS)));
       }},
  };
  // One set of defaults serves all the cases; the checks receive it as const and only read it.
  const cConfig* d = defaults();
  for (const RepairCase& r : cases) {
    SCOPED_TRACE(r.name);
    cConfig* c = particlewriter::makeDefaults();
    r.change(*c);
    // Switched off in the tree that is written, so the switches found on after loading cannot have
    // been carried over from it.
    for (bool& on : c->_bEnableEmitSmoke) on = false;
    const std::string path = write(c, "repair.kbo");
    // This tree was never held by the fixture, so it is released here; holding it as well would
    // release it twice.
    c->unlink();
    const cConfig* loaded = load(path);
    // A failed ASSERT here leaves the test function and skips the remaining cases, while one
    // inside a check leaves only that lambda.
    ASSERT_NE(loaded, nullptr);
    // At least, not exactly, because the long list keeps its ten entries.
    EXPECT_GE(loaded->_vpWayside._size, 8);
    EXPECT_GE(loaded->_vpAura._size, 8);
    EXPECT_GE(loaded->_vpSmoke._size, 6);
    EXPECT_GE(loaded->_vpSpark._size, 4);
    // Every entry an emitter reads, and each of its ranges, is there.
    std::vector<const kormelin::Object*> read;
    // Goes by id and not by list size, so the null in slot 9 of the long list is rightly not
    // visited.
    for (int32_t id = 0; id < 8; ++id) read.push_back(loaded->getWayside(static_cast<W>(id)));
    for (int32_t id = 0; id < 8; ++id) read.push_back(loaded->getAura(static_cast<CAR_AURA_ID>(id)));
    for (int32_t id = 0; id < 6; ++id) read.push_back(loaded->getSmoke(static_cast<S>(id)));
    for (int32_t id = 0; id < 4; ++id) read.push_back(loaded->getSpark(static_cast<P>(id)));
    for (const kormelin::Object* e : read) {
      ASSERT_NE(e, nullptr);
      for (const std::string& v : flatten(e)) ASSERT_EQ(v.find(":null"), std::string::npos) << v;
    }
    for (int32_t id = 0; id < cConfig::SMOKE_CONFIG_MAX; ++id)
      EXPECT_TRUE(loaded->isEnableEmitSmoke(static_cast<S>(id)));
    r.check(*loaded, *d);
  }
}

// A file that gives no configuration gives the defaults, and is named once with why.
TEST_F(ParticleConfig, AMissingFileAndAForeignRootGiveTheDefaultsAndAreNamed) {
  const std::vector<std::string> want = flatten(defaults());
  // A well-formed file whose root is a smoke entry: it can be read, but is not a configuration,
  // which gives it a message different from the junk file's.
  sSmokeConfig* foreign = create<sSmokeConfig>();
  foreign->initialize();
  write(foreign, "foreign.kbo");
  {
    FILE* f = std::fopen(file("junk.kbo").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("KORX this is no stream", f);
    std::fclose(f);
  }
  // The framework has no text form: a file of that extension is not read, whatever it holds.
  cConfig* changed = particlewriter::makeDefaults();
  // Makes this tree differ from the defaults (the size was 1), so the comparison below would fail
  // if the file were read after all.
  changed->getAura(CAR_AURA_ID_1)->fSize = 2.0f;
  // Written under a binary extension and then renamed, so the content is a good stream and only
  // the extension can be the reason for refusing it.
  std::filesystem::rename(write(changed, "changed.kbo"), file("changed.kbx"));
  changed->unlink();
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"missing.kbo", "it cannot be opened (No such file or directory)"},
      {"foreign.kbo", "it holds another kind of object than a particle configuration"},
      {"junk.kbo", "it holds no particle configuration the game can read"},
      {"changed.kbx", "it holds no particle configuration the game can read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Capturing has to start before the load and is ended by the matching GetCapturedStderr, so
    // each file's output is seen alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(flatten(load(file(c.name))), want);
    // The whole captured text is compared, so a second message, or any other output during the
    // load, fails the case too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: particle configuration " + file(c.name) +
                                                          " cannot be used: " + c.why +
                                                          "; the particles take their defaults\n");
  }
  // A good file says nothing.
  testing::internal::CaptureStderr();
  load(write(defaults(), "good.kbo"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ParticleConfig, PostDeserializeSwitchesSmokeOnAndKeepsAWholeConfiguration) {
  cConfig* c = defaults();
  const std::vector<std::string> before = flatten(c);
  c->_bEnableEmitSmoke[cConfig::SMOKE_DIRT_CAR] = false;
  c->_bEnableEmitSmoke[cConfig::SMOKE_SPRAY_CAR] = false;
  // Called directly on a tree in memory, without a file, so what is seen is the work of this step
  // alone.
  EXPECT_TRUE(c->postDeserialize(999)) << "the stream's version is not looked at";
  EXPECT_EQ(flatten(c), before);
  EXPECT_TRUE(c->isEnableEmitSmoke(cConfig::SMOKE_DIRT_CAR));
  EXPECT_TRUE(c->isEnableEmitSmoke(cConfig::SMOKE_SPRAY_CAR));
  // A fresh root, all lists empty, comes out whole.
  cConfig* empty = create<cConfig>();
  // The created root has had no initialize, so the entries it ends up with all come from this
  // call.
  EXPECT_TRUE(empty->postDeserialize(1000));
  EXPECT_EQ(empty->_vpSpark._size, 4);
  EXPECT_EQ(ranges(empty->getSpark(cConfig::SPARK_CAR_VS_ROAD)), ranges(c->getSpark(cConfig::SPARK_CAR_VS_ROAD)));
}

TEST_F(ParticleConfig, EveryStoredFormReadsBackTheSameTree) {
  cConfig* c = defaults();
  // One value in each of the four lists is moved off its default, so a load that quietly fell back
  // to the defaults could not pass. The values are awkward ones as well: a negative, a colour with
  // its top bit set and a very small float.
  c->getWayside(cConfig::WAYSIDE_GRASS)->pHalfSize->v2Range.y = -0.25f;
  c->getAura(CAR_AURA_ID_4)->fSize = 3.5f;
  c->getSmoke(cConfig::SMOKE_DIRT_TIRE)->pBrightColor->ulMax = 0x80FFFFFFu;
  // Such a small change still shows in the comparison, because flatten prints nine significant
  // digits, enough to tell any two floats apart.
  c->getSpark(cConfig::SPARK_CAR_VS_WALL)->pInitVelocity->v3Ref.z = 1e-9f;
  const std::vector<std::string> want = flatten(c);
  // Binary in the machine's order, little-endian, big-endian and LZW-compressed.
  for (const char* name : {"round.kbo", "round.kbl", "round.kbb", "round.kbz"}) {
    SCOPED_TRACE(name);
    // The extension picks the form both when writing and when loading, so the same tree takes each
    // path in turn.
    const cConfig* back = load(write(c, name));
    EXPECT_EQ(flatten(back), want);
    // The first tree is still alive, so a different address shows that the values were compared
    // between two separate trees.
    EXPECT_NE(back, c);
  }
}

}  // namespace
