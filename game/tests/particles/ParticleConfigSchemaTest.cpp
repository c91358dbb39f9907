// The particle configuration's reflection: the library, the nine classes registered by the
// root's registration alone, the field lists as streams record them, fresh objects of the class
// objects, type tests, deep and shallow copies, the reference and list descriptors' stores and
// resizes, and the field classes that share a name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tests/particles/ParticleConfigSupport.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/SystemHookInterface.h"

namespace {

using kormelin::ClassObject;
using kormelin::FieldObject;
using kormelin::Object;
using LibParticle::cConfig;
using LibParticle::LibLibParticle;
using LibParticle::sAuraConfig;
using LibParticle::sRangeF32;
using LibParticle::sRangeU32;
using LibParticle::sRangeVec2;
using LibParticle::sRangeVec3;
using LibParticle::sSmokeConfig;
using LibParticle::sSparkConfig;
using LibParticle::sWaysideConfig;
using particle_config_test::flatten;

// Checks the reflection data against the objects it describes: class objects are looked up and
// their fields walked, then objects are created, cloned and changed through the same descriptors.
// Reference counts are the main evidence, as they show who holds an object after each step. The
// fixture adds nothing to ConfigWorld. Objects from create, hold and defaults are not unlinked by
// the cases, while raw clones and the result of makeDefaults are.
class ParticleConfigSchema : public particle_config_test::ConfigWorld {};

struct NamedClass {
  const char* name;
  // A function and not the class object itself, since the table below is filled at program start
  // and the class objects are to be asked for only once a case runs.
  ClassObject* (*classObject)();
};

// Ordered so that a class comes after the classes its fields refer to, with the root last.
const NamedClass kClasses[] = {
    {"LibParticle::sRangeF32", &sRangeF32::getClassObject},
    {"LibParticle::sRangeU32", &sRangeU32::getClassObject},
    {"LibParticle::sRangeVec2", &sRangeVec2::getClassObject},
    {"LibParticle::sRangeVec3", &sRangeVec3::getClassObject},
    {"LibParticle::sWaysideConfig", &sWaysideConfig::getClassObject},
    {"LibParticle::sAuraConfig", &sAuraConfig::getClassObject},
    {"LibParticle::sSmokeConfig", &sSmokeConfig::getClassObject},
    {"LibParticle::sSparkConfig", &sSparkConfig::getClassObject},
    {"LibParticle::cConfig", &cConfig::getClassObject},
};

TEST_F(ParticleConfigSchema, TheLibraryReadsOnlyVersion1000) {
  kormelin::LibraryBase* library = LibLibParticle::getLibrary();
  ASSERT_NE(library, nullptr);
  // The getter hands out the static pointer, the same one the classes name as their owner library.
  EXPECT_EQ(library, LibLibParticle::_pLibrary);
  EXPECT_STREQ(library->getLibraryName(), "LibParticle");
  EXPECT_EQ(library->getVersion(), 1000);
  // The match is exact: the neighbours 999 and 1001 are refused, and 0 is no wildcard.
  EXPECT_TRUE(library->testVersion(1000));
  EXPECT_FALSE(library->testVersion(999));
  EXPECT_FALSE(library->testVersion(1001));
  EXPECT_FALSE(library->testVersion(0));
}

// The framework starts the queued records newest first, so the root's runs before the others:
// each class enters the object system after the element classes its fields register, the root
// last, and the other records find everything done.
TEST_F(ParticleConfigSchema, TheRootsRegistrationRegistersEveryClassElementsFirst) {
  kormelin::ObjectSystem* system = Object::getObjectSystem();
  for (const NamedClass& c : kClasses) {
    SCOPED_TRACE(c.name);
    ClassObject* k = c.classObject();
    // Stops the case on an unusable class, as the checks below go through the pointer.
    ASSERT_TRUE(ClassObject::isUsable(k));
    EXPECT_STREQ(k->getClassName(), c.name);
    // The lookup by name has to give the very same object, not just one with an equal name.
    EXPECT_EQ(system->getClassByName(c.name), k);
    EXPECT_EQ(k->getSuperClass(), Object::getClassObject());
    EXPECT_EQ(k->getOwnerLibrary(), LibLibParticle::_pLibrary);
    EXPECT_TRUE(k->isConcrete());
    EXPECT_EQ(k->getClassRequirement(), 1);
  }
  // The order of a walk down the root's fields. The wayside entry comes first, and its own fields
  // bring in the classes in the order they are first used: sRangeVec3 for the velocity, sRangeF32
  // for the movement scale, sRangeVec2 for the half size and sRangeU32 for the colours. Then the
  // entry itself can be entered. Aura, smoke and spark find the ranges already there.
  const std::vector<ClassObject*> entered = {
      sRangeVec3::getClassObject(),   sRangeF32::getClassObject(),      sRangeVec2::getClassObject(),
      sRangeU32::getClassObject(),    sWaysideConfig::getClassObject(), sAuraConfig::getClassObject(),
      sSmokeConfig::getClassObject(), sSparkConfig::getClassObject(),   cConfig::getClassObject()};
  for (size_t i = 1; i < entered.size(); ++i) {
    // Class ids grow in the order of entry, so comparing neighbours checks the whole sequence
    // without fixing any id, which would depend on what else is registered.
    EXPECT_LT(entered[i - 1]->getClassId(), entered[i]->getClassId()) << entered[i]->getClassName();
  }
  // Registering again changes nothing.
  const int32_t root = cConfig::getClassObject()->getClassId();
  // Noted before the repeated calls, so that a class object built anew would be noticed.
  const ClassObject* spark = sSparkConfig::getClassObject();
  cConfig::registerClass();
  sRangeF32::registerClass();
  EXPECT_EQ(cConfig::getClassObject()->getClassId(), root);
  EXPECT_EQ(sSparkConfig::getClassObject(), spark);
  // Counted by walking the list: a second registration that linked the fields again would make it
  // longer than the root's four lists.
  int fields = 0;
  for (const FieldObject* f = cConfig::getClassObject()->getFieldList(); f != nullptr; f = f->getNextField()) ++fields;
  EXPECT_EQ(fields, 4);
}

// What a stream records of each field: its name, type name (and element class), requirement
// and storage size, in stored order.
TEST_F(ParticleConfigSchema, FieldListsAsStreamsRecordThem) {
  // The expected text is name, type and size. A reference is recorded as an ObjectId of 2 bytes
  // whatever class it points to, and a list has size 0. The strings are in the order of the field
  // list, so a moved field fails as well as a missing one.
  const struct {
    ClassObject* (*classObject)();
    std::vector<std::string> fields;
  } cases[] = {
      {&sRangeF32::getClassObject, {"fRef f32 4", "fRange f32 4"}},
      {&sRangeU32::getClassObject, {"ulMin u32 4", "ulMax u32 4"}},
      {&sRangeVec2::getClassObject, {"v2Ref _sVector2d 8", "v2Range _sVector2d 8"}},
      {&sRangeVec3::getClassObject, {"v3Ref _sVector3d 12", "v3Range _sVector3d 12"}},
      {&sAuraConfig::getClassObject, {"v4ColorMin _sVector4d 16", "v4ColorMax _sVector4d 16", "fSize f32 4"}},
      {&sWaysideConfig::getClassObject,
       {"pVelocity ObjectId 2", "pAccelerate ObjectId 2", "pMovementScale ObjectId 2", "pSideScale ObjectId 2",
        "pAirAccelerate ObjectId 2", "pHalfSize ObjectId 2", "pThickness ObjectId 2", "pFriction ObjectId 2",
        "pFrictionScaler ObjectId 2", "pBrightColor ObjectId 2", "pDarkColor ObjectId 2"}},
      {&sSmokeConfig::getClassObject,
       {"pInitDensityScale ObjectId 2", "pInitSizeScale ObjectId 2", "pInitSizeBias ObjectId 2",
        "pInitMovementScale ObjectId 2", "pInitAngleVariation ObjectId 2", "pBrightColor ObjectId 2",
        "pDarkColor ObjectId 2", "pExpVelocity ObjectId 2", "pDensityScale ObjectId 2", "pAngleRate ObjectId 2"}},
      {&sSparkConfig::getClassObject,
       {"pInitThickness ObjectId 2", "pInitMovementScale ObjectId 2", "pInitVelocity ObjectId 2",
        "pBrightColor ObjectId 2", "pDarkColor ObjectId 2", "pFrictionCoefficient ObjectId 2",
        "pFrictionScaler ObjectId 2", "pFrictionDensityScaler ObjectId 2", "pConstantScaler ObjectId 2",
        "pConstantDensityScaler ObjectId 2"}},
      {&cConfig::getClassObject,
       {"_vpWayside ObjectVector<sWaysideConfig> 0", "_vpAura ObjectVector<sAuraConfig> 0",
        "_vpSmoke ObjectVector<sSmokeConfig> 0", "_vpSpark ObjectVector<sSparkConfig> 0"}},
  };
  for (const auto& c : cases) {
    const ClassObject* k = c.classObject();
    SCOPED_TRACE(k->getClassName());
    std::vector<std::string> got;
    for (const FieldObject* f = k->getFieldList(); f != nullptr; f = f->getNextField()) {
      std::string type = f->getTypeName();
      // The cast gives null for a field of another kind, so this branch runs for the root's lists
      // only. It adds the element class to the type name, as in "ObjectVector<sAuraConfig>".
      if (const auto* a = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) {
        type += std::string("<") + a->getArgTypeName() + ">";
        EXPECT_TRUE(ClassObject::isUsable(a->getArgClass()));
        EXPECT_TRUE(a->isStrongLink());
      }
      // The same for references. Their class does not show in the text, which says ObjectId for
      // all of them, so it is at least checked to be usable here.
      if (const auto* r = kormelin::ObjectFieldAbstract::dynamicCast(f)) {
        EXPECT_TRUE(r->isStrongLink());
        EXPECT_TRUE(ClassObject::isUsable(r->getFieldClass()));
      }
      // For the half size this gives "pHalfSize ObjectId 2".
      got.push_back(std::string(f->getFieldName()) + " " + type + " " + std::to_string(f->getStorageSize()));
      EXPECT_EQ(f->getFieldRequirement(), 1) << f->getFieldName();
      EXPECT_EQ(f->getOwnerClass(), k);
    }
    EXPECT_EQ(got, c.fields);
  }
  const auto* ref =
      kormelin::ObjectFieldAbstract::dynamicCast(sWaysideConfig::getClassObject()->getFieldByName("pHalfSize"));
  ASSERT_NE(ref, nullptr);
  // The text could not tell a reference to sRangeVec2 from one to another range, so the class
  // itself is compared for one reference, and below for one list.
  EXPECT_EQ(ref->getFieldClass(), sRangeVec2::getClassObject());
  const auto* list =
      kormelin::ObjectArrayFieldAbstract::dynamicCast(cConfig::getClassObject()->getFieldByName("_vpAura"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getArgClass(), sAuraConfig::getClassObject());
}

TEST_F(ParticleConfigSchema, ClassObjectsCreateFreshObjects) {
  const sAuraConfig* aura = create<sAuraConfig>();
  // A new object starts with one reference, the creator's.
  EXPECT_EQ(aura->getRefCount(), 1);
  EXPECT_EQ(aura->getRTTI(), sAuraConfig::getClassObject());
  // An aura starts as a full span, from 0 to 1 in each component, and a size of 1. A colour range,
  // checked further down, starts with both ends at 0.
  for (float v : {aura->v4ColorMin.x, aura->v4ColorMin.y, aura->v4ColorMin.z, aura->v4ColorMin.w}) EXPECT_EQ(v, 0.0f);
  for (float v : {aura->v4ColorMax.x, aura->v4ColorMax.y, aura->v4ColorMax.z, aura->v4ColorMax.w}) EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(aura->fSize, 1.0f);
  const sSparkConfig* spark = create<sSparkConfig>();
  int refs = 0;
  // Counts the references by the ":null" that flatten prints for them. The ten are exactly the
  // fields of a spark entry: creating an entry does not create its ranges.
  for (const std::string& v : flatten(spark)) refs += v.find(":null") != std::string::npos ? 1 : 0;
  EXPECT_EQ(refs, 10) << "ten null references";
  const cConfig* root = create<cConfig>();
  for (const auto* list :
       {&root->_vpSpark._size, &root->_vpSmoke._size, &root->_vpAura._size, &root->_vpWayside._size}) {
    EXPECT_EQ(*list, 0);
  }
  // An empty list has no block at all, so code that reads the data pointer has to look at the size
  // first.
  EXPECT_EQ(root->_vpWayside._pData, nullptr);
  EXPECT_EQ(root->_vpSpark._pData, nullptr);
  const sRangeU32* colour = create<sRangeU32>();
  EXPECT_EQ(colour->ulMin, 0u);
  EXPECT_EQ(colour->ulMax, 0u);
  const sRangeVec3* vector = create<sRangeVec3>();
  EXPECT_EQ(vector->v3Range.z, 0.0f);
}

TEST_F(ParticleConfigSchema, DynamicCastAcceptsTheClassAndNothingElse) {
  Object* f32 = create<sRangeF32>();
  Object* u32 = create<sRangeU32>();
  Object* spark = create<sSparkConfig>();
  Object* root = create<cConfig>();
  // The pairs cover a sibling class, null, the class itself and its base. Being accepted by the
  // base Object shows that the test follows the chain of super classes.
  const struct {
    const char* what;
    ClassObject* by;
    Object* object;
    bool accepted;
  } cases[] = {
      {"u32 of f32", sRangeU32::getClassObject(), f32, false},
      {"u32 of null", sRangeU32::getClassObject(), nullptr, false},
      {"u32 of u32", sRangeU32::getClassObject(), u32, true},
      {"smoke of spark", sSmokeConfig::getClassObject(), spark, false},
      {"spark of spark", sSparkConfig::getClassObject(), spark, true},
      {"root of root", cConfig::getClassObject(), root, true},
      {"root of spark", cConfig::getClassObject(), spark, false},
      {"object of root", Object::getClassObject(), root, true},
  };
  for (const auto& c : cases) {
    // Accepted means that the same pointer comes back; refused and null input both give null. The
    // next line asks the overload for const objects the same question.
    EXPECT_EQ(c.by->dynamicCast(c.object), c.accepted ? c.object : nullptr) << c.what;
    EXPECT_EQ(c.by->dynamicCast(static_cast<const Object*>(c.object)), c.accepted ? c.object : nullptr) << c.what;
  }
  // The static functions of the classes have to agree with their class objects.
  EXPECT_EQ(cConfig::dynamicCast(root), root);
  EXPECT_EQ(cConfig::dynamicCast(spark), nullptr);
  EXPECT_EQ(sRangeU32::dynamicCast(f32), nullptr);
}

TEST_F(ParticleConfigSchema, DeepCopiesMakeNewElementsShallowOnesShareThem) {
  cConfig* c = defaults();
  // An empty slot in the middle of a list, so that both kinds of copy have to pass over a null
  // element.
  c->_vpSmoke.set(2, nullptr);
  const std::vector<std::string> want = flatten(c);
  {
    auto* deep = static_cast<cConfig*>(ClassObject::clone(c, true));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(flatten(deep), want);
    EXPECT_EQ(deep->_vpSmoke._pData[2], nullptr) << "null stays null";
    // Runs over the wayside and aura lists together, both of which have 8 elements.
    for (int32_t i = 0; i < 8; ++i) {
      EXPECT_NE(deep->_vpWayside._pData[i], c->_vpWayside._pData[i]);
      EXPECT_NE(deep->_vpWayside._pData[i]->pHalfSize, c->_vpWayside._pData[i]->pHalfSize) << "new ranges";
      // One reference means that the copy alone holds its range; a higher count would mean a leak
      // once the copy is gone.
      EXPECT_EQ(deep->_vpWayside._pData[i]->pHalfSize->getRefCount(), 1);
      EXPECT_NE(deep->_vpAura._pData[i], c->_vpAura._pData[i]);
    }
    EXPECT_NE(deep->getSpark(cConfig::SPARK_CAR_VS_CAR)->pInitVelocity,
              c->getSpark(cConfig::SPARK_CAR_VS_CAR)->pInitVelocity);
    // Checked while the deep copy is still alive: a deep copy takes no reference to the source's
    // entries.
    EXPECT_EQ(c->getWayside(cConfig::WAYSIDE_STONE)->getRefCount(), 1) << "the source untouched";
    deep->unlink();
  }
  {
    auto* shallow = static_cast<cConfig*>(ClassObject::clone(c, false));
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(flatten(shallow), want);
    EXPECT_EQ(shallow->_vpSmoke._pData[2], nullptr);
    for (int32_t i = 0; i < 6; ++i) {
      // Slot 2 is compared too, since null equals null, but it is left out of the count below,
      // where it would be dereferenced.
      EXPECT_EQ(shallow->_vpSmoke._pData[i], c->_vpSmoke._pData[i]);
      if (i != 2) {
        EXPECT_EQ(c->_vpSmoke._pData[i]->getRefCount(), 2) << "one more reference";
      }
    }
    // The source's list and the copy's list hold one reference each. Unlinking the copy takes the
    // count back to 1 and not to 0, so the source stays whole.
    EXPECT_EQ(c->getAura(CAR_AURA_ID_3)->getRefCount(), 2);
    shallow->unlink();
    EXPECT_EQ(c->getAura(CAR_AURA_ID_3)->getRefCount(), 1) << "given back with the copy";
  }
  // An entry's copies: the deep one copies its ranges, the shallow one shares them.
  sSparkConfig* spark = c->getSpark(cConfig::SPARK_CAR_VS_WALL);
  // hold passes the copies to the fixture, so they need no unlink here.
  auto* deepSpark = hold(static_cast<sSparkConfig*>(ClassObject::clone(spark, true)));
  auto* shallowSpark = hold(static_cast<sSparkConfig*>(ClassObject::clone(spark, false)));
  EXPECT_NE(deepSpark->pDarkColor, spark->pDarkColor);
  EXPECT_EQ(shallowSpark->pDarkColor, spark->pDarkColor);
  // The source entry and its shallow copy make 2. The deep copy has a range of its own and does
  // not count here.
  EXPECT_EQ(spark->pDarkColor->getRefCount(), 2);
  EXPECT_EQ(flatten(deepSpark), flatten(spark));
}

TEST_F(ParticleConfigSchema, StoringTheHeldObjectKeepsItAndNullReleases) {
  cConfig* c = defaults();
  const auto* smokes =
      kormelin::ObjectArrayFieldAbstract::dynamicCast(cConfig::getClassObject()->getFieldByName("_vpSmoke"));
  ASSERT_NE(smokes, nullptr);
  sSmokeConfig* held = c->getSmoke(cConfig::SMOKE_DIRT_TIRE);
  // The case depends on this count. If the store released the old value before it linked the new
  // one, the count would go from 1 to 0 and the object would be destroyed while being put back.
  ASSERT_EQ(held->getRefCount(), 1) << "only the list holds it";
  smokes->setByIndex(c, cConfig::SMOKE_DIRT_TIRE, held);
  ASSERT_EQ(c->getSmoke(cConfig::SMOKE_DIRT_TIRE), held);
  EXPECT_EQ(held->getRefCount(), 1);
  // Reads through the entry into one of its ranges, which would be gone if the entry had been
  // destroyed on the way.
  EXPECT_EQ(held->pExpVelocity->fRef, 2.298673f) << "alive";
  EXPECT_EQ(smokes->getByIndex(static_cast<const Object*>(c), cConfig::SMOKE_DIRT_TIRE), held);
  EXPECT_EQ(smokes->getArraySize(c), 6);

  const auto* thickness =
      kormelin::ObjectFieldAbstract::dynamicCast(sSparkConfig::getClassObject()->getFieldByName("pInitThickness"));
  ASSERT_NE(thickness, nullptr);
  sSparkConfig* spark = c->getSpark(cConfig::SPARK_CAR_VS_ROAD);
  sRangeF32* range = spark->pInitThickness;
  // The same trap for a single reference: the entry is the only holder of its range.
  ASSERT_EQ(range->getRefCount(), 1);
  thickness->set(spark, range);
  EXPECT_EQ(spark->pInitThickness, range);
  EXPECT_EQ(range->getRefCount(), 1);
  EXPECT_EQ(range->fRef, 5.026549f);
  // The field pointer is the address of the member inside the entry, so reading it shows what set
  // has stored.
  EXPECT_EQ(*thickness->getFieldPointer(spark), range);
  // The extra reference keeps the range alive past the store of null, so that its count can still
  // be read: 2 before, 1 after. The unlink below gives it back.
  range->link();
  thickness->set(spark, nullptr);
  EXPECT_EQ(spark->pInitThickness, nullptr);
  EXPECT_EQ(range->getRefCount(), 1) << "the entry let go";
  range->unlink();
  // Another class is refused.
  sRangeU32* colour = create<sRangeU32>();
  // A range of the wrong class is not stored and not linked: the member stays null and the count
  // stays at 1.
  thickness->set(spark, colour);
  EXPECT_EQ(spark->pInitThickness, nullptr);
  EXPECT_EQ(colour->getRefCount(), 1);
}

TEST_F(ParticleConfigSchema, SetArraySizeReleasesEveryElementAndKeepsNone) {
  cConfig* c = create<cConfig>();
  const auto* auras =
      kormelin::ObjectArrayFieldAbstract::dynamicCast(cConfig::getClassObject()->getFieldByName("_vpAura"));
  ASSERT_NE(auras, nullptr);
  // The list has to have its size first, as setByIndex fills slots that exist.
  auras->setArraySize(c, 5);
  std::vector<sAuraConfig*> watched;
  for (int i = 0; i < 5; ++i) {
    sAuraConfig* a = create<sAuraConfig>();  // the case holds one reference
    auras->setByIndex(c, i, a);
    // One reference for the case and one for the list.
    EXPECT_EQ(a->getRefCount(), 2);
    watched.push_back(a);
  }
  // A resize does not keep the elements that would still fit: from 5 to 3 the slots 0 to 2 are
  // null as well, and all five objects are back to one reference. Whoever wants to keep elements
  // must store them again.
  auras->setArraySize(c, 3);
  EXPECT_EQ(c->_vpAura._size, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c->_vpAura._pData[i], nullptr);
  for (const sAuraConfig* a : watched) EXPECT_EQ(a->getRefCount(), 1) << "released by the list";
  // Puts one object back, so that the resize to 0 also has something to release.
  auras->setByIndex(c, 1, watched[0]);
  auras->setArraySize(c, 0);
  EXPECT_EQ(c->_vpAura._size, 0);
  EXPECT_EQ(c->_vpAura._pData, nullptr) << "no block";
  EXPECT_EQ(watched[0]->getRefCount(), 1);
}

// The classes of the objects let go, in order.
class ReleaseLog : public kormelin::SystemHookInterface {
public:
  // Called for each operation of the object system, so it keeps only unlinks, and only those of
  // objects that have a class. The name is noted at once, without the library prefix, as the
  // object may be gone afterwards.
  void onSystemHook(const Object* obj, kormelin::ObjectSystem::OpeType op) override {
    if (op == kormelin::ObjectSystem::kOPE_UNLINK && obj->getRTTI() != nullptr) {
      released.push_back(FieldObject::shortName(obj->getRTTI()->getClassName()));
    }
  }
  std::vector<std::string> released;
};

TEST_F(ParticleConfigSchema, ARootReleasesItsListsLastFirstAndAnEntryItsRangesInFieldOrder) {
  // Taken from the writer and not from defaults(), because the case itself drops the last
  // reference.
  cConfig* c = particlewriter::makeDefaults();
  ReleaseLog log;
  // Added after the configuration is built, so the log holds nothing but its release. It must be
  // removed again before log goes out of scope, since the object system would otherwise call a
  // dead object.
  ASSERT_TRUE(Object::getObjectSystem()->addSystemHook(&log));
  c->unlink();
  Object::getObjectSystem()->removeSystemHook(&log);
  std::vector<std::string> entries;
  // Drops the ranges by their common prefix, which leaves the root and the entries in the order
  // they were let go.
  for (const std::string& name : log.released) {
    if (name.rfind("sRange", 0) != 0) entries.push_back(name);
  }
  // The root is logged before its contents, then the lists follow against their field order:
  // spark, smoke, aura, wayside.
  std::vector<std::string> want = {"cConfig"};
  for (const auto& [name, count] : {std::pair{"sSparkConfig", 4}, std::pair{"sSmokeConfig", 6},
                                    std::pair{"sAuraConfig", 8}, std::pair{"sWaysideConfig", 8}}) {
    want.insert(want.end(), count, name);
  }
  EXPECT_EQ(entries, want);
  // Guards the iterator arithmetic below, which reads up to the twelfth name.
  ASSERT_GE(log.released.size(), 12u);
  // Names 1 to 11 are the first spark entry and its ten ranges. Within an entry the order is that
  // of the fields: thickness, movement scale, velocity, the two colours, then the five friction
  // and constant scalers.
  EXPECT_EQ(std::vector<std::string>(log.released.begin() + 1, log.released.begin() + 12),
            (std::vector<std::string>{"sSparkConfig", "sRangeF32", "sRangeF32", "sRangeVec3", "sRangeU32", "sRangeU32",
                                      "sRangeF32", "sRangeF32", "sRangeF32", "sRangeF32", "sRangeF32"}));
  // An entry counts itself and its ranges: 11 for spark and smoke, 12 for the wayside and 1 for an
  // aura, which has none. With the root that makes 1 + 44 + 66 + 8 + 96 = 215, so nothing is
  // released twice or left behind.
  EXPECT_EQ(log.released.size(), 1u + 4 * 11 + 6 * 11 + 8 + 8 * 12);
}

// "pBrightColor" and the other member names that several entry classes use give one class
// name to several field classes: each is a class of its own, and the object system enters the
// first one registered (the wayside's, registered before smoke and spark) under the name.
TEST_F(ParticleConfigSchema, FieldClassesSharingANameStayApart) {
  kormelin::ObjectSystem* system = Object::getObjectSystem();
  const struct {
    const char* name;
    std::vector<ClassObject*> owners;  // the first is the one entered
    // The field descriptors, in the same order as the owners, so that equal indices belong
    // together.
    std::vector<const Object*> descriptors;
  } cases[] = {
      {"LibParticle::pBrightColorField",
       {sWaysideConfig::pBrightColorField::getClassObject(), sSmokeConfig::pBrightColorField::getClassObject(),
        sSparkConfig::pBrightColorField::getClassObject()},
       {sWaysideConfig::getClassObject()->getFieldByName("pBrightColor"),
        sSmokeConfig::getClassObject()->getFieldByName("pBrightColor"),
        sSparkConfig::getClassObject()->getFieldByName("pBrightColor")}},
      {"LibParticle::pDarkColorField",
       {sWaysideConfig::pDarkColorField::getClassObject(), sSmokeConfig::pDarkColorField::getClassObject(),
        sSparkConfig::pDarkColorField::getClassObject()},
       {sWaysideConfig::getClassObject()->getFieldByName("pDarkColor"),
        sSmokeConfig::getClassObject()->getFieldByName("pDarkColor"),
        sSparkConfig::getClassObject()->getFieldByName("pDarkColor")}},
      {"LibParticle::pFrictionScalerField",
       {sWaysideConfig::pFrictionScalerField::getClassObject(), sSparkConfig::pFrictionScalerField::getClassObject()},
       {sWaysideConfig::getClassObject()->getFieldByName("pFrictionScaler"),
        sSparkConfig::getClassObject()->getFieldByName("pFrictionScaler")}},
      {"LibParticle::pInitMovementScaleField",
       {sSmokeConfig::pInitMovementScaleField::getClassObject(),
        sSparkConfig::pInitMovementScaleField::getClassObject()},
       {sSmokeConfig::getClassObject()->getFieldByName("pInitMovementScale"),
        sSparkConfig::getClassObject()->getFieldByName("pInitMovementScale")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only one class can be found by a shared name. For pInitMovementScale, which the wayside does
    // not have, it is the smoke's. Code that needs the field class of a given entry has to ask
    // that entry and not look it up by name.
    EXPECT_EQ(system->getClassByName(c.name), c.owners[0]);
    for (size_t i = 0; i < c.owners.size(); ++i) {
      ASSERT_NE(c.descriptors[i], nullptr);
      EXPECT_STREQ(c.owners[i]->getClassName(), c.name);
      // The descriptor's own class is the one nested in its entry class, even where the lookup by
      // name leads to another.
      EXPECT_EQ(c.descriptors[i]->getRTTI(), c.owners[i]);
      EXPECT_EQ(c.owners[i]->getSuperClass(), kormelin::ObjectFieldAbstract::getClassObject())
          << "linked under its kind";
      EXPECT_EQ(c.owners[i]->getOwnerLibrary(), LibLibParticle::_pLibrary);
      // Tries each class on each descriptor of the same name. Only equal indices are accepted,
      // which shows that the type test goes by the class object and not by the name.
      for (size_t k = 0; k < c.owners.size(); ++k) {
        EXPECT_EQ(c.owners[i]->dynamicCast(c.descriptors[k]), i == k ? c.descriptors[k] : nullptr) << i << " " << k;
      }
    }
  }
  // One cached instance per field class.
  EXPECT_EQ(sRangeF32::fRefField::getClassObject(), sRangeF32::fRefField::getClassObject());
  EXPECT_STREQ(sRangeF32::fRefField::getClassObject()->getClassName(), "LibParticle::fRefField");
  EXPECT_STREQ(cConfig::_vpWaysideField::getClassObject()->getClassName(), "LibParticle::_vpWaysideField");
  // The alias and the nested field class lead to the same instance.
  EXPECT_EQ(cConfig::_vpWaysideField::getClassObject(), cConfig::_vpWaysideFieldClass::getInstance());
}

}  // namespace
