// Tests of the object system: class registration by records and by hand (parent first, once,
// guarded against re-entry, first name kept), libraries, hooks, the framework's start flags
// and nesting, the order of start and stop, the class dump and the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kormelin/Libkormelin.h"
#include "kormelin/Reflection.h"
#include "kormelin/SelfRegister.h"
#include "kormelin/Serializer.h"
#include "kormelin/SerializerSeam.h"
#include "kormelin/SystemHookInterface.h"
#include "kormelin/tests/FrameworkSupport.h"
#include "kormelin/tests/TestSchema.h"
#include "kormelin/tests/TestSupport.h"

using kormelin::ClassObject;
using kormelin::ClassObjectOf;
using kormelin::LibraryBase;
using kormelin::Libkormelin;
using kormelin::Object;
using kormelin::ObjectSystem;
using kormelin::SelfRegister;
using kormelin::SelfRegisterOf;
using kormelin::SerializerSeam;
using kormelin::System;
using kormelin_test::fieldNames;
using kormelin_test::Framework;
using kormelin_test::nameIs;
using kormelin_test::subclassNames;

// Classes without static records: the tests register them by hand or through records they
// make themselves. Their class objects log their destruction.
namespace TestManual {

std::vector<std::string>& destructionLog() {
  static std::vector<std::string> log;
  return log;
}

// A class object that records, when it goes, its name and whether its fields and its parent
// were still there.
template <class X>
class LoggedClass final : public ClassObjectOf<X> {
public:
  ~LoggedClass() override {
    std::string entry = this->_pName;
    if (this->_pFieldList != nullptr) entry += " (fields left)";
    if (this->_pSuperClass != nullptr) entry += " (still linked)";
    destructionLog().push_back(entry);
  }
};

class cPermA : public Object {
  KORMELIN_CLASS(cPermA, Object)
};
class cPermB : public cPermA {
  KORMELIN_CLASS(cPermB, cPermA)
};
class cPermC : public cPermB {
  KORMELIN_CLASS(cPermC, cPermB)

public:
  int value = 0;
  KORMELIN_FIELDS((VALUE, value, "s32", 0))
};
class cPermD : public cPermA {
  KORMELIN_CLASS(cPermD, cPermA)
};

// Two classes whose members share a name, registered by hand after start.
class cDupA : public Object {
  KORMELIN_CLASS(cDupA, Object)

public:
  float weight = 0;
  KORMELIN_FIELDS((VALUE, weight, "f32", 0))
};
class cDupB : public Object {
  KORMELIN_CLASS(cDupB, Object)

public:
  float weight = 0;
  KORMELIN_FIELDS((VALUE, weight, "f32", 0))
};

// A class that is never registered.
class cNever : public Object {
  KORMELIN_CLASS(cNever, Object)
};

// A class whose library, made while the class registers, asks for the class again.
class cNested;
class LibNested : public kormelin::SchemaLibrary<LibNested> {
public:
  static inline ClassObject* seenByNestedCall = nullptr;
  static inline ClassObject* leftByNestedCall = nullptr;
  LibNested();
  const char* getLibraryName() const override { return "Nested"; }
  int getVersion() const override { return 1; }
  bool testVersion(int version) const override { return version == 1; }
};
class cNested : public Object {
  KORMELIN_CLASS(cNested, Object)
};
LibNested::LibNested() {
  seenByNestedCall = cNested::__pClassObject;
  cNested::registerClass();
  leftByNestedCall = cNested::__pClassObject;
}

template <class X>
void registerLogged(const char* name) {
  ClassObjectOf<X>::template registerClassAs<LoggedClass<X>>(name);
}

void cPermA::registerClass() { registerLogged<cPermA>("TestManual::cPermA"); }
void cPermB::registerClass() { registerLogged<cPermB>("TestManual::cPermB"); }
void cPermC::registerClass() { registerLogged<cPermC>("TestManual::cPermC"); }
void cPermD::registerClass() { registerLogged<cPermD>("TestManual::cPermD"); }
void cDupA::registerClass() { registerLogged<cDupA>("TestManual::cDupA"); }
void cDupB::registerClass() { registerLogged<cDupB>("TestManual::cDupB"); }
void cNever::registerClass() { registerLogged<cNever>("TestManual::cNever"); }
void cNested::registerClass() { registerLogged<cNested>("TestManual::cNested"); }

#define TEST_MANUAL_LIBRARY(X, LIB)                                      \
  LibraryBase* X::kormelinLibrary() { return LIB::getLibrary(); }        \
  const char* X::kormelinNamespace() { return "TestManual"; }
TEST_MANUAL_LIBRARY(cPermA, TestSchema::LibTest)
TEST_MANUAL_LIBRARY(cPermB, TestSchema::LibTest)
TEST_MANUAL_LIBRARY(cPermC, TestSchema::LibTest)
TEST_MANUAL_LIBRARY(cPermD, TestSchema::LibTest)
TEST_MANUAL_LIBRARY(cDupA, TestSchema::LibTest)
TEST_MANUAL_LIBRARY(cDupB, TestSchema::LibTest)
TEST_MANUAL_LIBRARY(cNever, TestSchema::LibTest)
TEST_MANUAL_LIBRARY(cNested, LibNested)

}  // namespace TestManual

namespace {

using namespace TestManual;

int32_t idOf(const ClassObject* c) { return c != nullptr ? c->_nClassId : -1; }

// ---------------------------------------------------------------------------------------------
// Registration

TEST_F(Framework, StaticRecordsEnterParentsFirst) {
  // The records of the chain were made C, A, B; they run B, A, C.
  const ClassObject* a = TestSchema::cChainA::__pClassObject;
  const ClassObject* b = TestSchema::cChainB::__pClassObject;
  const ClassObject* c = TestSchema::cChainC::__pClassObject;
  ASSERT_TRUE(ClassObject::isUsable(a) && ClassObject::isUsable(b) && ClassObject::isUsable(c));
  EXPECT_LT(idOf(Object::__pClassObject), idOf(a));
  EXPECT_LT(idOf(a), idOf(b));
  EXPECT_LT(idOf(b), idOf(c));
  EXPECT_EQ(c->_pSuperClass, b);
  EXPECT_EQ(b->_pSuperClass, a);
  EXPECT_EQ(a->_pSuperClass, Object::__pClassObject);
  EXPECT_EQ(byName("TestSchema::cChainB"), b);
  EXPECT_EQ(b->_pOwnerLibrary, TestSchema::LibTest::getLibrary());
  // The framework's own kinds are there too, in its own library.
  EXPECT_TRUE(nameIs(kormelin::FieldObject::__pClassObject->_pSuperClass, "kormelin::Object"));
  EXPECT_EQ(kormelin::FieldObject::__pClassObject->_pOwnerLibrary, Libkormelin::getLibrary());
}

TEST(Registration, RecordsInEveryOrderEnterParentsFirst) {
  ASSERT_FALSE(System::isRunning());
  std::array<int, 4> order = {0, 1, 2, 3};  // records of A, B, C and D
  do {
    std::vector<SelfRegister*> records;
    for (int which : order) {
      switch (which) {
        case 0: records.push_back(new SelfRegisterOf<cPermA>); break;
        case 1: records.push_back(new SelfRegisterOf<cPermB>); break;
        case 2: records.push_back(new SelfRegisterOf<cPermC>); break;
        default: records.push_back(new SelfRegisterOf<cPermD>); break;
      }
      EXPECT_TRUE(records.back()->isQueued());
    }
    System::initializeSystem(0, nullptr);
    const ClassObject* a = cPermA::__pClassObject;
    const ClassObject* b = cPermB::__pClassObject;
    const ClassObject* c = cPermC::__pClassObject;
    const ClassObject* d = cPermD::__pClassObject;
    ASSERT_TRUE(ClassObject::isUsable(a) && ClassObject::isUsable(b) && ClassObject::isUsable(c) &&
                ClassObject::isUsable(d));
    EXPECT_LT(idOf(a), idOf(b));
    EXPECT_LT(idOf(b), idOf(c));
    EXPECT_LT(idOf(a), idOf(d));
    EXPECT_EQ(c->_pSuperClass, b);
    EXPECT_EQ(d->_pSuperClass, a);
    EXPECT_EQ(fieldNames(c), std::vector<std::string>{"value"});
    System::terminateSystem();
    EXPECT_EQ(cPermA::__pClassObject, nullptr);
    for (SelfRegister* r : records) delete r;
  } while (std::next_permutation(order.begin(), order.end()));
  destructionLog().clear();
}

TEST_F(Framework, RecordsMadeWhileRunningRegisterAtOnce) {
  ASSERT_EQ(cPermA::__pClassObject, nullptr);
  SelfRegisterOf<cPermB> record;
  EXPECT_FALSE(record.isQueued());
  EXPECT_TRUE(ClassObject::isUsable(cPermB::__pClassObject));
  EXPECT_TRUE(ClassObject::isUsable(cPermA::__pClassObject));
  EXPECT_EQ(cPermB::__pClassObject->_pSuperClass, cPermA::__pClassObject);
}

TEST(Registration, RegisterAllRunsNewestFirstAndKeepsTheQueue) {
  ASSERT_FALSE(System::isRunning());
  struct Record final : SelfRegister {
    explicit Record(std::vector<int>* log, int id) : log(log), id(id) {}
    void doRegister() override { log->push_back(id); }
    std::vector<int>* log;
    int id;
  };
  std::vector<int> log;
  {
    Record first(&log, 1);
    Record second(&log, 2);
    Record third(&log, 3);
    SelfRegister::registerAll();
    SelfRegister::registerAll();
    // The tail of the log belongs to these three: the static records run too but do nothing
    // while the framework is down.
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1, 3, 2, 1}));
    EXPECT_TRUE(first.isQueued());
  }
  // Gone records have left the queue.
  log.clear();
  SelfRegister::registerAll();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Object::getObjectSystem(), nullptr);
}

TEST_F(Framework, NestedRegisterClassReturnsAtOnce) {
  const int32_t before = system().getClassCount();
  cNested::registerClass();
  // The library was made inside the registration: the class's pointer held the marker then,
  // and the nested call left it so.
  EXPECT_EQ(LibNested::seenByNestedCall, ClassObject::buildingMarker());
  EXPECT_EQ(LibNested::leftByNestedCall, ClassObject::buildingMarker());
  ASSERT_TRUE(ClassObject::isUsable(cNested::__pClassObject));
  EXPECT_EQ(system().getClassCount(), before + 1);
  EXPECT_EQ(byName("TestManual::cNested"), cNested::__pClassObject);
  EXPECT_EQ(cNested::__pClassObject->_pOwnerLibrary, LibNested::getLibrary());

  // A class that refers to itself meets its own registration while adding its fields.
  const ClassObject* node = TestSchema::cNode::__pClassObject;
  ASSERT_EQ(fieldNames(node), (std::vector<std::string>{"pNext", "children"}));
  const auto* next = static_cast<const kormelin::ObjectFieldAbstract*>(node->_pFieldList);
  EXPECT_EQ(next->_pFieldClass, node);
}

TEST_F(Framework, RegisteringAgainChangesNothing) {
  const int32_t count = system().getClassCount();
  const ClassObject* holder = TestSchema::cHolder::__pClassObject;
  const ClassObject* kind = kormelin::PrimitiveField<float>::getClassObject();
  TestSchema::cHolder::registerClass();
  kormelin::PrimitiveField<float>::registerClass();
  kormelin::PrimitiveField<float>::registerClass();
  Object::registerClass();
  EXPECT_EQ(system().getClassCount(), count);
  EXPECT_EQ(TestSchema::cHolder::__pClassObject, holder);
  EXPECT_EQ(kormelin::PrimitiveField<float>::getClassObject(), kind);
  EXPECT_EQ(fieldNames(holder).size(), 4u);
}

void countingHandler(zuvo::ErrorLevel, const char*);
int gReports = 0;
void countingHandler(zuvo::ErrorLevel, const char*) { ++gReports; }

TEST_F(Framework, DuplicateNamesKeepTheFirstWithoutReport) {
  // The static schema has two members named "label": one field class holds the name.
  ClassObject* kept = byName("TestSchema::labelField");
  ClassObject* fromA = TestSchema::cLabelA::labelFieldClass::getInstance();
  ClassObject* fromB = TestSchema::cLabelB::labelFieldClass::getInstance();
  ASSERT_NE(fromA, fromB);
  EXPECT_TRUE(kept == fromA || kept == fromB);
  ClassObject* other = kept == fromA ? fromB : fromA;
  EXPECT_EQ(other->_nClassId, 0);
  EXPECT_GT(kept->_nClassId, 0);
  EXPECT_TRUE(other->isSubClassOf(kormelin::PrimitiveField<kormelin::String>::getClassObject()));

  // The same by hand, with reports counted.
  gReports = 0;
  zuvo::Platform::setDiagnosisHandler(countingHandler);
  cDupA::registerClass();
  cDupB::registerClass();
  zuvo::Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
  EXPECT_EQ(gReports, 0);
  EXPECT_EQ(byName("TestManual::weightField"), cDupA::weightFieldClass::getInstance());
  EXPECT_EQ(cDupB::weightFieldClass::getInstance()->_nClassId, 0);
  EXPECT_EQ(cDupB::weightFieldClass::getInstance()->_pSuperClass, kormelin::PrimitiveField<float>::getClassObject());
  // Both classes still have their own field, each stamped with its own field class.
  EXPECT_EQ(cDupA::__pClassObject->_pFieldList->_pRTTI, cDupA::weightFieldClass::getInstance());
  EXPECT_EQ(cDupB::__pClassObject->_pFieldList->_pRTTI, cDupB::weightFieldClass::getInstance());

  // A class object of a name already entered is linked under its parent, not entered.
  const int32_t count = system().getClassCount();
  auto* twin = new ClassObject;
  twin->setClassName("TestSchema::cItem");
  system().registerClass(twin, Object::__pClassObject);
  EXPECT_EQ(system().getClassCount(), count);
  EXPECT_EQ(twin->_nClassId, 0);
  EXPECT_EQ(byName("TestSchema::cItem"), TestSchema::cItem::__pClassObject);
  EXPECT_EQ(Object::__pClassObject->_pSubClass, twin);
  // The teardown deletes it with the rest.
}

TEST_F(Framework, RegistryLookUps) {
  EXPECT_EQ(byName("no::suchClass"), nullptr);
  EXPECT_EQ(byName(nullptr), nullptr);
  EXPECT_EQ(byName("kormelin::Object"), Object::__pClassObject);
  // A root class: registered with no parent.
  auto* root = new ClassObject;
  root->setClassName("TestManual::OtherRoot");
  system().registerClass(root, nullptr);
  EXPECT_EQ(byName("TestManual::OtherRoot"), root);
  EXPECT_EQ(root->_pSuperClass, nullptr);
  EXPECT_EQ(root->_nClassId, system().getClassCount());
  system().unregisterClass(root);  // not reached by the teardown: no parent
  EXPECT_EQ(byName("TestManual::OtherRoot"), nullptr);
}

// The direct subclasses of c, walked with a bound so that a ringed list fails instead of hanging.
std::vector<const ClassObject*> subclassesOf(const ClassObject* c) {
  std::vector<const ClassObject*> list;
  for (const ClassObject* s = c->_pSubClass; s != nullptr && list.size() < 1000; s = s->_pSibling) list.push_back(s);
  return list;
}

TEST_F(Framework, RegisteringOneClassObjectTwiceKeepsTheTreeATree) {
  ClassObject* root = Object::__pClassObject;
  ClassObject* a = TestSchema::cChainA::__pClassObject;
  auto* twice = new ClassObject;
  twice->setClassName("TestManual::Twice");
  system().registerClass(twice, root);
  const int32_t id = twice->_nClassId;
  const size_t rootSubclasses = subclassesOf(root).size();
  system().registerClass(twice, root);  // the same object, the same parent
  EXPECT_EQ(subclassesOf(root).size(), rootSubclasses);
  const auto afterSecond = subclassesOf(root);
  EXPECT_EQ(std::count(afterSecond.begin(), afterSecond.end(), twice), 1);
  EXPECT_EQ(twice->_nClassId, id);
  EXPECT_EQ(byName("TestManual::Twice"), twice);

  // Entered again under another parent, it moves there and leaves the first.
  system().registerClass(twice, a);
  EXPECT_EQ(twice->_pSuperClass, a);
  EXPECT_EQ(subclassesOf(root).size(), rootSubclasses - 1);
  const auto afterMove = subclassesOf(root);
  EXPECT_EQ(std::count(afterMove.begin(), afterMove.end(), twice), 0);
  EXPECT_EQ(subclassesOf(a).front(), twice);
  EXPECT_TRUE(twice->isSubClassOf(a));
  // The teardown deletes it with the rest (a ring would make it loop for ever).
}

TEST_F(Framework, ClassObjectsDeletedDirectlyLeaveTheRegistry) {
  ClassObject* root = Object::__pClassObject;
  auto* parent = new ClassObject;
  parent->setClassName("TestManual::DirectParent");
  system().registerClass(parent, root);
  auto* doomed = new ClassObject;
  doomed->setClassName("TestManual::Direct");
  system().registerClass(doomed, parent);
  auto* sub = new ClassObject;
  sub->setClassName("TestManual::DirectSub");
  system().registerClass(sub, doomed);
  // A field of the class, made by a member's field class.
  auto* field = static_cast<kormelin::FieldObject*>(TestSchema::cItem::uTagFieldClass::getInstance()->_create());
  ASSERT_NE(field, nullptr);
  doomed->registerField(field);

  delete doomed;
  // Nothing names the deleted class any more (the sanitizer build sees any use of it).
  EXPECT_EQ(byName("TestManual::Direct"), nullptr);
  EXPECT_EQ(parent->_pSubClass, nullptr);
  EXPECT_EQ(sub->_pSuperClass, nullptr);
  EXPECT_EQ(field->_pOwnerClass, nullptr);
  EXPECT_EQ(byName("TestManual::DirectSub"), sub);
  field->unlink();  // released without an owner

  // The name is free for a new class object.
  auto* again = new ClassObject;
  again->setClassName("TestManual::Direct");
  EXPECT_TRUE(system().registerClass(again, parent));
  EXPECT_EQ(byName("TestManual::Direct"), again);
  // The orphan is no longer below the root: the teardown would not reach it.
  system().unregisterClass(sub);
  EXPECT_EQ(byName("TestManual::DirectSub"), nullptr);
}

TEST(Registration, GetClassObjectBeforeRegistrationStops) {
  ASSERT_FALSE(System::isRunning());
  EXPECT_EQ(Object::getObjectSystem(), nullptr);
  EXPECT_FATAL("class not registrated \\?", cNever::getClassObject());
  EXPECT_FATAL("kormelin/FieldObject.h.*class not registrated \\?", kormelin::FieldObject::getClassObject());
  EXPECT_FATAL("class not registrated \\?", Object::getClassObject());
  // Without an object system nothing registers and nothing is left half made.
  TestSchema::cItem::registerClass();
  EXPECT_EQ(TestSchema::cItem::__pClassObject, nullptr);
  EXPECT_EQ(Object::__pClassObject, nullptr);
  EXPECT_EQ(Libkormelin::getLibrary(), nullptr);
  EXPECT_EQ(kormelin::PrimitiveField<float>::registerClass(), nullptr);
  // A member's field class object is not made either: it would outlive the next teardown.
  EXPECT_EQ(TestSchema::cHolder::pStrongField::getClassObject(), nullptr);
  EXPECT_EQ(TestSchema::cHolder::pStrongFieldClass::getExisting(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Start and stop

struct SeamLog {
  static inline std::vector<std::string> steps;
  static inline bool verifyClass = false;
  static inline bool verifyCRC = false;
  static inline int extensionsRegistered = 0;

  // The serializer's own hooks, put back by remove so that later tests keep a working serializer.
  static inline void (*savedInitialize)() = nullptr;
  static inline void (*savedTerminate)() = nullptr;
  static inline void (*savedChecks)(bool, bool) = nullptr;
  static inline void (*savedExtensions)(bool) = nullptr;

  static void install() {
    savedInitialize = SerializerSeam::initializeSerializer;
    savedTerminate = SerializerSeam::terminateSerializer;
    savedChecks = SerializerSeam::setStreamChecks;
    savedExtensions = SerializerSeam::registerFrameworkExtensions;
    steps.clear();
    extensionsRegistered = 0;
    SerializerSeam::initializeSerializer = [] {
      steps.push_back(std::string("init serializer") + (Object::getObjectSystem() ? " after objects" : "") +
                      (TestSchema::cItem::__pClassObject ? " after records" : ""));
    };
    SerializerSeam::terminateSerializer = [] {
      steps.push_back(std::string("stop serializer") + (Object::getObjectSystem() ? " before objects" : ""));
    };
    SerializerSeam::setStreamChecks = [](bool cls, bool crc) {
      verifyClass = cls;
      verifyCRC = crc;
      steps.push_back("checks");
    };
    SerializerSeam::registerFrameworkExtensions = [](bool unregister) {
      extensionsRegistered += unregister ? -1 : 1;
      steps.push_back(unregister ? "extensions off" : "extensions on");
    };
  }
  static void remove() {
    SerializerSeam::initializeSerializer = savedInitialize;
    SerializerSeam::terminateSerializer = savedTerminate;
    SerializerSeam::setStreamChecks = savedChecks;
    SerializerSeam::registerFrameworkExtensions = savedExtensions;
  }
};

TEST(StartUp, StepsRunInOrderAndStopInReverse) {
  ASSERT_FALSE(System::isRunning());
  SeamLog::install();
  System::initializeSystem(0, nullptr);
  EXPECT_EQ(SeamLog::steps, (std::vector<std::string>{"checks", "init serializer after objects", "extensions on"}));
  EXPECT_TRUE(ClassObject::isUsable(TestSchema::cItem::__pClassObject));
  EXPECT_EQ(SeamLog::extensionsRegistered, 1);
  SeamLog::steps.clear();
  System::terminateSystem();
  // The framework library goes with the object system and withdraws its handlers first.
  EXPECT_EQ(SeamLog::steps, (std::vector<std::string>{"extensions off", "stop serializer"}));
  EXPECT_EQ(SeamLog::extensionsRegistered, 0);
  SeamLog::remove();
}

TEST(StartUp, FlagsChooseTheStreamChecks) {
  struct Case {
    unsigned flags;
    uint32_t effective;
    bool verifyClass;
    bool verifyCRC;
  };
  const Case cases[] = {
      {0x0, 0x0, false, false},           {0x0006, 0x6, true, true},     {0x00060006, 0x0, false, false},
      {0x0002, 0x2, true, false},         {0x0004, 0x4, false, true},    {0x00020006, 0x4, false, true},
      {0xFFFF0000u, 0x0, false, false},   {0x0001, 0x1, false, false},
  };
  SeamLog::install();
  for (const Case& c : cases) {
    System::initializeSystem(c.flags, nullptr);
    EXPECT_EQ(System::getEffectiveFlags(), c.effective) << std::hex << c.flags;
    EXPECT_EQ(SeamLog::verifyClass, c.verifyClass) << std::hex << c.flags;
    EXPECT_EQ(SeamLog::verifyCRC, c.verifyCRC) << std::hex << c.flags;
    // A nested start changes nothing but the count.
    System::initializeSystem(0x0006, nullptr);
    EXPECT_EQ(System::getEffectiveFlags(), c.effective);
    EXPECT_EQ(SeamLog::verifyClass, c.verifyClass);
    System::terminateSystem();
    System::terminateSystem();
  }
  SeamLog::remove();
}

TEST(StartUp, NestedStartsNeedAsManyStops) {
  ASSERT_FALSE(System::isRunning());
  System::initializeSystem(0, nullptr);
  ObjectSystem* first = Object::getObjectSystem();
  System::initializeSystem(0, nullptr);
  EXPECT_EQ(Object::getObjectSystem(), first);
  EXPECT_EQ(System::_nInstance, 2);
  System::terminateSystem();
  EXPECT_EQ(Object::getObjectSystem(), first);
  EXPECT_TRUE(ClassObject::isUsable(TestSchema::cItem::__pClassObject));
  System::terminateSystem();
  EXPECT_EQ(Object::getObjectSystem(), nullptr);
  System::terminateSystem();  // one too many: nothing happens
  EXPECT_EQ(System::_nInstance, 0);
  EXPECT_EQ(Object::getObjectSystem(), nullptr);
}

TEST(StartUp, InstallsTheDefaultDiagnosisHandler) {
  zuvo::Platform::setDiagnosisHandler(countingHandler);
  System::initializeSystem(0, nullptr);
  EXPECT_EQ(zuvo::Platform::_pDiagnosisHandler, &zuvo::defaultDiagnosisHandler);
  System::terminateSystem();
}

TEST(Teardown, LeavesNothingRegistered) {
  ASSERT_FALSE(System::isRunning());
  destructionLog().clear();
  const int librariesGone = TestSchema::LibTest::destroyed;
  System::initializeSystem(0, nullptr);
  // A small tree of logged classes: D and B under A, C under B, C with a field.
  cPermC::registerClass();
  cPermD::registerClass();
  ASSERT_EQ(subclassNames(cPermA::__pClassObject), (std::vector<std::string>{"TestManual::cPermD", "TestManual::cPermB"}));
  kormelin::FieldObject* field = cPermC::__pClassObject->_pFieldList;
  ASSERT_NE(field, nullptr);
  System::terminateSystem();

  // Fields went before any class; each class went after its subclasses, siblings newest
  // first, and every one was detached from its parent first.
  EXPECT_EQ(destructionLog(), (std::vector<std::string>{"TestManual::cPermD", "TestManual::cPermC",
                                                         "TestManual::cPermB", "TestManual::cPermA"}));
  EXPECT_EQ(Object::getObjectSystem(), nullptr);
  EXPECT_EQ(Object::__pClassObject, nullptr);
  EXPECT_EQ(kormelin::FieldObject::__pClassObject, nullptr);
  EXPECT_EQ(kormelin::PrimitiveFieldAbstract::__pClassObject, nullptr);
  EXPECT_EQ(kormelin::ArrayFieldAbstract::__pClassObject, nullptr);
  EXPECT_EQ(kormelin::ObjectFieldAbstract::__pClassObject, nullptr);
  EXPECT_EQ(kormelin::ObjectArrayFieldAbstract::__pClassObject, nullptr);
  EXPECT_EQ(kormelin::PrimitiveField<float>::getClassObject(), nullptr);
  EXPECT_EQ(kormelin::ArrayField<kormelin::u16>::getClassObject(), nullptr);
  EXPECT_EQ(TestSchema::cHolder::__pClassObject, nullptr);
  EXPECT_EQ(TestSchema::cHolder::pStrongFieldClass::getExisting(), nullptr);
  EXPECT_EQ(cPermA::__pClassObject, nullptr);
  EXPECT_EQ(Libkormelin::_pLibrary, nullptr);
  EXPECT_EQ(TestSchema::LibTest::_pLibrary, nullptr);
  EXPECT_EQ(TestSchema::LibTest::destroyed, librariesGone + 1);
  EXPECT_FALSE(TestSchema::LibTest::handlersIn);

  // A second run builds it all afresh.
  System::initializeSystem(0, nullptr);
  EXPECT_TRUE(ClassObject::isUsable(TestSchema::cHolder::__pClassObject));
  EXPECT_EQ(fieldNames(TestSchema::cHolder::__pClassObject).size(), 4u);
  EXPECT_NE(Libkormelin::getLibrary(), nullptr);
  System::terminateSystem();
  destructionLog().clear();
}

// ---------------------------------------------------------------------------------------------
// Libraries

struct ProbeLibrary final : LibraryBase {
  static inline int destroyed = 0;
  const char* getLibraryName() const override { return "Probe"; }
  int getVersion() const override { return 42; }
  bool testVersion(int version) const override { return version == 42; }
  ~ProbeLibrary() override { ++destroyed; }
};

TEST_F(Framework, LibraryRegistry) {
  ObjectSystem& os = system();
  const int32_t count = os.getLibraryCount();
  ASSERT_GE(count, 2);  // the framework's and the test schema's
  EXPECT_EQ(Libkormelin::getLibrary()->getLibraryIndex(), 0);
  EXPECT_EQ(os.getLibraryByName("kormelin"), Libkormelin::getLibrary());
  EXPECT_EQ(os.getLibraryByName("TestSchema"), TestSchema::LibTest::getLibrary());
  EXPECT_EQ(os.getLibraryVersion(TestSchema::LibTest::getLibrary()), 7);
  EXPECT_EQ(os.getLibraryByName("nothing"), nullptr);
  EXPECT_EQ(os.getLibraryByName(nullptr), nullptr);

  ProbeLibrary::destroyed = 0;
  auto* probe = new ProbeLibrary;
  os.registerLibrary(nullptr);
  os.registerLibrary(probe);
  os.registerLibrary(probe);
  EXPECT_EQ(os.getLibraryCount(), count + 1);
  EXPECT_EQ(probe->getLibraryIndex(), count);
  EXPECT_EQ(os.getLibraryVersion(probe), 42);
  EXPECT_EQ(os.getLibraryByName("Probe"), probe);
  os.unregisterLibrary(probe);
  EXPECT_EQ(ProbeLibrary::destroyed, 1);
  EXPECT_EQ(os.getLibraryVersion(probe), ObjectSystem::kUnregistered);
  EXPECT_EQ(os.getLibraryByName("Probe"), nullptr);
  os.unregisterLibrary(probe);  // already gone: nothing happens
  os.unregisterLibrary(nullptr);
  EXPECT_EQ(ProbeLibrary::destroyed, 1);
  EXPECT_EQ(os.getLibraryCount(), count + 1);  // the entry stays

  // A library that was never registered is left alone.
  ProbeLibrary stranger;
  os.unregisterLibrary(&stranger);
  EXPECT_EQ(ProbeLibrary::destroyed, 1);
}

TEST_F(Framework, FrameworkLibrary) {
  const LibraryBase* lib = Libkormelin::getLibrary();
  EXPECT_STREQ(lib->getLibraryName(), "kormelin");
  EXPECT_EQ(lib->getVersion(), 1005);
  EXPECT_EQ(LibraryBase::getSystemVersion(), 0x10000u);
  const std::pair<int, bool> versions[] = {{999, false}, {1000, true}, {1003, true}, {1005, true},
                                           {1006, false}, {-1, false}, {0, false}, {INT32_MIN, false}};
  for (const auto& [version, ok] : versions) EXPECT_EQ(lib->testVersion(version), ok) << version;

  SeamLog::install();
  Libkormelin::unregisterLibrary();
  EXPECT_EQ(SeamLog::steps, std::vector<std::string>{"extensions off"});
  EXPECT_EQ(system().getLibraryByName("kormelin"), nullptr);
  EXPECT_EQ(Libkormelin::_pLibrary, nullptr);
  Libkormelin::unregisterLibrary();  // twice: nothing more
  EXPECT_EQ(SeamLog::steps.size(), 1u);
  // Asked again, it comes back (with its extensions) under a new entry.
  EXPECT_NE(Libkormelin::getLibrary(), nullptr);
  EXPECT_EQ(SeamLog::extensionsRegistered, 0);  // one off, one on
  EXPECT_EQ(system().getLibraryByName("kormelin"), Libkormelin::getLibrary());
  SeamLog::remove();
}

TEST_F(Framework, FrameworkLibraryOwnsTheSerializersFourExtensions) {
  using kormelin::Serializer;
  const struct {
    const char* extension;
    kormelin::SerializeHandler** slot;
  } extensions[] = {{"kbo", &Libkormelin::_pHandlerBinary},
                    {"kbl", &Libkormelin::_pHandlerBinaryLE},
                    {"kbb", &Libkormelin::_pHandlerBinaryBE},
                    {"kbz", &Libkormelin::_pHandlerBinaryLZW}};
  for (const auto& e : extensions) {
    ASSERT_NE(*e.slot, nullptr) << e.extension;
    EXPECT_EQ(Serializer::getHandlerByExtension(e.extension), *e.slot) << e.extension;
  }
  Libkormelin::unregisterLibrary();
  EXPECT_EQ(system().getLibraryByName("kormelin"), nullptr);
  for (const auto& e : extensions) {
    EXPECT_EQ(*e.slot, nullptr) << e.extension;
    EXPECT_EQ(Serializer::getHandlerByExtension(e.extension), nullptr) << e.extension;
  }
  // Asked for again, the library comes back with a fresh handler per extension.
  ASSERT_NE(Libkormelin::getLibrary(), nullptr);
  for (const auto& e : extensions) {
    ASSERT_NE(*e.slot, nullptr) << e.extension;
    EXPECT_EQ(Serializer::getHandlerByExtension(e.extension), *e.slot) << e.extension;
  }
}

TEST_F(Framework, SchemaLibraryRegistersOnceWithItsExtensions) {
  using TestSchema::LibTest;
  EXPECT_TRUE(LibTest::handlersIn);
  const int registrations = LibTest::handlerRegistrations;
  LibraryBase* first = LibTest::getLibrary();
  EXPECT_EQ(LibTest::getLibrary(), first);
  LibTest::registerLibrary();
  EXPECT_EQ(LibTest::handlerRegistrations, registrations);
  EXPECT_EQ(first->testVersion(7), true);
  EXPECT_EQ(first->testVersion(4), false);

  EXPECT_EQ(LibTest::unregisterLibrary(), 1);
  EXPECT_FALSE(LibTest::handlersIn);
  EXPECT_EQ(LibTest::_pLibrary, nullptr);
  EXPECT_EQ(system().getLibraryByName("TestSchema"), nullptr);
  EXPECT_EQ(LibTest::unregisterLibrary(), 0);
  // A later use makes a new one, entered again (the heap may give it the old address).
  LibraryBase* again = LibTest::getLibrary();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(LibTest::handlersIn);
  EXPECT_EQ(LibTest::handlerRegistrations, registrations + 1);
  EXPECT_EQ(system().getLibraryByName("TestSchema"), again);
  EXPECT_EQ(system().getLibraryVersion(again), 7);
}

TEST_F(Framework, LibraryRecordsRegisterAtOnceWhenRunning) {
  struct LibLate : kormelin::SchemaLibrary<LibLate> {
    const char* getLibraryName() const override { return "Late"; }
    int getVersion() const override { return 3; }
    bool testVersion(int version) const override { return version == 3; }
  };
  {
    kormelin::LibraryRegister<LibLate> record;
    EXPECT_FALSE(record.isQueued());
    EXPECT_NE(system().getLibraryByName("Late"), nullptr);
  }
  // A library without file extensions still answers registerExtensions, doing nothing.
  const int32_t libraries = system().getLibraryCount();
  LibLate::registerExtensions(false);
  LibLate::registerExtensions(true);
  EXPECT_EQ(system().getLibraryCount(), libraries);
  EXPECT_EQ(LibLate::_pLibrary, nullptr);
  // Its end, with the framework still running, withdrew the library.
  EXPECT_EQ(system().getLibraryByName("Late"), nullptr);
  EXPECT_EQ(LibLate::_pLibrary, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Hooks

struct RecordingHook final : kormelin::SystemHookInterface {
  RecordingHook(std::vector<std::string>* log, const char* name) : log(log), name(name) {}
  void onSystemHook(const Object* obj, ObjectSystem::OpeType op) override {
    log->push_back(std::string(name) + (op == ObjectSystem::kOPE_LINK ? " link " : " unlink ") +
                   std::to_string(obj->_nRefCount));
  }
  std::vector<std::string>* log;
  const char* name;
};

TEST_F(Framework, HooksSeeEveryLinkAndUnlinkBeforeTheCount) {
  std::vector<std::string> log;
  RecordingHook first(&log, "first");
  RecordingHook second(&log, "second");
  EXPECT_TRUE(system().addSystemHook(&first));
  EXPECT_TRUE(system().addSystemHook(&second));
  Object* obj = TestSchema::cItem::__pClassObject->_create();
  obj->link();
  obj->unlink();
  EXPECT_EQ(log, (std::vector<std::string>{"second link 1", "first link 1", "second unlink 2", "first unlink 2"}));
  EXPECT_TRUE(system().removeSystemHook(&second));
  EXPECT_FALSE(system().removeSystemHook(&second));
  EXPECT_EQ(second.getNextChain(), nullptr);
  log.clear();
  obj->unlink();
  EXPECT_EQ(log, std::vector<std::string>{"first unlink 1"});
  EXPECT_TRUE(system().removeSystemHook(&first));
  EXPECT_EQ(system()._pHookChain, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Dump

TEST_F(Framework, DumpListsSubclassesNewestFirst) {
  cPermB::registerClass();  // A, then B under it
  cPermD::registerClass();  // D under A, after B
  cPermC::registerClass();
  EXPECT_LT(idOf(cPermB::__pClassObject), idOf(cPermD::__pClassObject));
  testing::internal::CaptureStdout();
  system().dump();
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text.rfind("+ [ kormelin::Object ] : <kormelin : ver.1005> :\n", 0), 0u) << text;
  const std::string expected =
      "  + [ TestManual::cPermA ] : <TestSchema : ver.7> :\n"
      "    + [ TestManual::cPermD ] : <TestSchema : ver.7> :\n"
      "    + [ TestManual::cPermB ] : <TestSchema : ver.7> :\n"
      "      + [ TestManual::cPermC ] : <TestSchema : ver.7> : (value s32)\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_NE(text.find("  + [ TestSchema::cItem ] : <TestSchema : ver.7> : (fWeight f32) (name String) (uTag u32)\n"),
            std::string::npos);
  // A class without a library.
  cPermA::__pClassObject->_pOwnerLibrary = nullptr;
  testing::internal::CaptureStdout();
  system().dump();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("  + [ TestManual::cPermA ] : ??? :\n"), std::string::npos);
  destructionLog().clear();
}

}  // namespace
