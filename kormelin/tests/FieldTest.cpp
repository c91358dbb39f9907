// Tests of field descriptions: the abstract kinds and their registration, names, the fields a
// class declares, the table of primitive kinds (class names, sizes, casts), creation values,
// copies of each kind, and writing and reading every kind through both byte orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/PrimitiveOperatorBE.h"
#include "kormelin/PrimitiveOperatorLE.h"
#include "kormelin/Reflection.h"
#include "kormelin/tests/FrameworkSupport.h"
#include "kormelin/tests/OperatorSupport.h"
#include "kormelin/tests/TestSchema.h"

using kormelin::ArrayField;
using kormelin::ArrayFieldAbstract;
using kormelin::ClassObject;
using kormelin::FieldObject;
using kormelin::Image;
using kormelin::Libkormelin;
using kormelin::MemoryStream;
using kormelin::Object;
using kormelin::ObjectArrayFieldAbstract;
using kormelin::ObjectFieldAbstract;
using kormelin::PrimitiveField;
using kormelin::PrimitiveFieldAbstract;
using kormelin::PrimitiveOperator;
using kormelin::PrimitiveOperatorBE;
using kormelin::PrimitiveOperatorBinary;
using kormelin::PrimitiveOperatorLE;
using kormelin::String;
using kormelin_test::fieldNames;
using kormelin_test::Framework;
using kormelin_test::make;
using kormelin_test::nameIs;
using TestSchema::cAllKinds;
using TestSchema::cHolder;
using TestSchema::cItem;
using Bytes = std::vector<unsigned char>;
using kormelin_test::newBinaryOperator;
using kormelin_test::output;
using kormelin_test::Reader;

// A value type of another subsystem: its kinds belong to that subsystem's library.
namespace TestValues {
// The defaulted equality compares x and y as floats, so a Pair holding a NaN never equals itself;
// the tests use ordinary values.
struct Pair {
  float x = 0;
  float y = 0;
  bool operator==(const Pair&) const = default;
};
// Writes x, then y, four bytes each. The reader below must keep the same order, or a round trip
// would swap the two floats.
inline PrimitiveOperator& operator<<(PrimitiveOperator& op, const Pair& p) { return op << p.x << p.y; }
inline PrimitiveOperator& operator>>(PrimitiveOperator& op, Pair& p) { return op >> p.x >> p.y; }
}  // namespace TestValues
// The name given here appears between the angle brackets of both kinds' class names, such as
// "kormelin::PrimitiveField<TestValues::Pair>", and the library given last becomes the owner of
// both kinds.
KORMELIN_FIELD_TYPE(TestValues::Pair, "TestValues::Pair", 8, 8, TestSchema::LibTest)

// A class whose streamed member has storage of its own (a count and a platform-heap block),
// described by a field class written by hand, as the vertex arrays are.
namespace TestCustom {

using TestValues::Pair;

// Keeps one rule between its members: block has room for exactly count elements, and it is null
// when count is 0. resize is the method that keeps the two in step, so change neither member by
// hand.
class cStrip : public Object {
  KORMELIN_CLASS(cStrip, Object)

public:
  int32_t count = 0;
  Pair* block = nullptr;

  // The strip owns its block alone. The memory came from raw_malloc, so it goes back through
  // raw_free rather than delete[]; a Pair has nothing to destroy.
  ~cStrip() override { zuvo::Platform::raw_free(block); }

  // Drops the old contents instead of moving them over, and treats a negative n as 0. For n = 2 it
  // asks for 2 * 8 = 16 bytes. Pair's zero initialisers don't run on the new block, so callers
  // write each element before reading it.
  void resize(int n) {
    zuvo::Platform::raw_free(block);
    // Cleared before the size test because a resize to 0 allocates nothing. Without this line the
    // pointer would still name the freed block, and the destructor would free it a second time.
    block = nullptr;
    count = n > 0 ? n : 0;
    if (count > 0) block = static_cast<Pair*>(zuvo::Platform::raw_malloc(count * static_cast<unsigned>(sizeof(Pair))));
  }

  // Gives the general array interface access to count and block. The field object keeps nothing
  // about any one strip: each call is handed the object to work on, so a single field object
  // serves all strips.
  struct arrayField final : kormelin::MemberFieldBase<arrayField, ArrayField<Pair>> {
    using Owner = cStrip;
    static constexpr const char* kMemberName = "array";
    static constexpr int kRequirement = 0;

    // An unchecked downcast: the object handed to any of these methods must really be a cStrip.
    static cStrip* strip(Object* o) { return static_cast<cStrip*>(o); }
    static const cStrip* strip(const Object* o) { return static_cast<const cStrip*>(o); }

    // The base runs first, so the names set afterwards are the ones that stay. They are given in
    // full here, but an array field stores only the part after the last "::", so the argument type
    // reads back as "Pair".
    void postCreate() override {
      ArrayField<Pair>::postCreate();
      setFieldName("array");
      setTypeName("kormelin::Vector");
      setArgTypeName("TestValues::Pair");
    }
    // Nothing to set up or tear down through the field: the member initialisers already make an
    // empty strip, and the destructor frees the block.
    void cultivate(Object*) const override {}
    void uncultivate(Object*) const override {}
    void shallowCopy(Object* dst, const Object* src) const override {
      // Without this test a copy onto itself would lose the data: resize frees the destination's
      // block, which would also be the source's, before the loop reads it.
      if (dst == src) return;
      // Sizing first gives the destination a block of its own, so the two strips never share
      // memory and each can free its block.
      strip(dst)->resize(strip(src)->count);
      for (int i = 0; i < strip(dst)->count; ++i) strip(dst)->block[i] = strip(src)->block[i];
    }
    // A Pair holds no pointers, so copying the elements is already a full copy and both kinds of
    // copy can share the code.
    void deepCopy(Object* dst, const Object* src) const override { shallowCopy(dst, src); }
    int getArraySize(const Object* o) const override { return strip(o)->count; }
    // Like the array fields of generated classes, this discards what the strip held. Code that
    // restores a strip has to set the size before it reads the elements.
    void setArraySize(Object* o, int n) const override { strip(o)->resize(n); }
    // The three element accessors don't check the index: the caller keeps i from 0 to count - 1.
    const Pair& getByIndex(const Object* o, int i) const override { return strip(o)->block[i]; }
    Pair& getByIndex(Object* o, int i) const override { return strip(o)->block[i]; }
    void setByIndex(Object* o, int i, const Pair& value) const override { strip(o)->block[i] = value; }
  };

  KORMELIN_FIELDS((FIELD, array))
};

}  // namespace TestCustom

KORMELIN_DEFINE_CLASS(TestCustom, cStrip, TestSchema::LibTest)

namespace {

// The expectation only records the failure and the null still comes back, so a caller that goes on
// to dereference the result needs an ASSERT of its own.
const FieldObject* field(const ClassObject* c, const char* name) {
  const FieldObject* f = c->getFieldByName(name);
  EXPECT_NE(f, nullptr) << name;
  return f;
}

// Answers "(none)" both for a null class and for one without a superclass, so a string comparison
// prints a readable failure instead of dereferencing null.
const char* parentName(const ClassObject* c) {
  return c != nullptr && c->_pSuperClass != nullptr ? c->_pSuperClass->_pName : "(none)";
}

// ---------------------------------------------------------------------------------------------
// The abstract kinds

TEST_F(Framework, AbstractKindsAreRegisteredAbstractClasses) {
  struct Case {
    const ClassObject* c;
    const char* name;
    const char* parent;
  };
  // FieldObject hangs directly under Object and the four other kinds directly under FieldObject;
  // they are siblings, which is why a cast from one of them to another gives null.
  const Case cases[] = {
      {kormelin::FieldObject::__pClassObject, "kormelin::FieldObject", "kormelin::Object"},
      {PrimitiveFieldAbstract::__pClassObject, "kormelin::PrimitiveFieldAbstract", "kormelin::FieldObject"},
      {ArrayFieldAbstract::__pClassObject, "kormelin::ArrayFieldAbstract", "kormelin::FieldObject"},
      {ObjectFieldAbstract::__pClassObject, "kormelin::ObjectFieldAbstract", "kormelin::FieldObject"},
      {ObjectArrayFieldAbstract::__pClassObject, "kormelin::ObjectArrayFieldAbstract", "kormelin::FieldObject"},
  };
  for (const Case& c : cases) {
    // An ASSERT, since every later check in the loop dereferences the class object.
    ASSERT_TRUE(ClassObject::isUsable(c.c)) << c.name;
    EXPECT_STREQ(c.c->_pName, c.name);
    EXPECT_STREQ(parentName(c.c), c.parent) << c.name;
    EXPECT_EQ(byName(c.name), c.c);
    EXPECT_FALSE(c.c->isConcrete()) << c.name;
    // An abstract class still answers both forms of creation, but with null, so a caller must test
    // the result.
    EXPECT_EQ(c.c->_create(), nullptr) << c.name;
    EXPECT_EQ(c.c->_create("x", 0), nullptr) << c.name;
    EXPECT_EQ(c.c->getClassRequirement(), 1);
    EXPECT_EQ(c.c->_pFieldList, nullptr);
    EXPECT_EQ(c.c->_pOwnerLibrary, Libkormelin::getLibrary());
  }
  // The accessor and the static pointer must name the same object, because code uses either of
  // them.
  EXPECT_EQ(PrimitiveFieldAbstract::getClassObject(), PrimitiveFieldAbstract::__pClassObject);
  EXPECT_EQ(ObjectArrayFieldAbstract::getClassObject(), ObjectArrayFieldAbstract::__pClassObject);
}

TEST_F(Framework, NamesAreStoredShortOrWhole) {
  // A fresh field object of a member's field class, owned by no class.
  auto* f = static_cast<kormelin::ArrayField<kormelin::u16>*>(cHolder::indicesFieldClass::getInstance()->_create());
  ASSERT_NE(f, nullptr);
  // The names are already there although no class owns the field: creating it is enough to set
  // them.
  EXPECT_STREQ(f->_pFieldName, "indices");
  EXPECT_STREQ(f->_pTypeName, "Vector");
  EXPECT_STREQ(f->_pArgTypeName, "u16");
  EXPECT_EQ(f->_pOwnerClass, nullptr);
  // What is kept is the text after the last "::". In "a:b::c" the single colon doesn't separate,
  // so "c" remains; "trailing::" leaves an empty string, which is not the same as null; "f32" has
  // no separator and stays whole.
  const std::pair<const char*, const char*> typeNames[] = {
      {"kormelin::Vector", "Vector"}, {"f32", "f32"}, {"a:b::c", "c"}, {"trailing::", ""}, {"::lead", "lead"}};
  for (const auto& [given, stored] : typeNames) {
    // All five names go into the same object, so each call after the first also replaces a name
    // the field already holds.
    f->setTypeName(given);
    EXPECT_STREQ(f->_pTypeName, stored) << given;
  }
  // Null clears the name, and the stored pointer becomes null rather than an empty string.
  f->setTypeName(nullptr);
  EXPECT_EQ(f->_pTypeName, nullptr);
  f->setFieldName(nullptr);
  EXPECT_EQ(f->_pFieldName, nullptr);
  f->setArgTypeName("kormelin::s16");
  EXPECT_STREQ(f->_pArgTypeName, "s16");
  f->setArgTypeName(nullptr);
  EXPECT_EQ(f->_pArgTypeName, nullptr);
  // Leaves the field with one name set and two null, so the release that follows meets both cases.
  f->setFieldName("again");
  f->unlink();  // no owner: the release skips that step and frees the names

  auto* r = static_cast<ObjectArrayFieldAbstract*>(cHolder::itemsFieldClass::getInstance()->_create());
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->_pArgTypeName, "cItem");
  r->setArgTypeName("sAuraConfig");
  EXPECT_STREQ(r->_pArgTypeName, "sAuraConfig");
  // An object array keeps its argument name whole, namespace included, whereas the array field
  // above cut "kormelin::s16" to "s16". Code that compares these names must know which kind it is
  // looking at.
  r->setArgTypeName("ns::sAuraConfig");
  EXPECT_STREQ(r->_pArgTypeName, "ns::sAuraConfig");
  r->setArgTypeName(nullptr);
  EXPECT_EQ(r->_pArgTypeName, nullptr);
  r->unlink();
}

TEST_F(Framework, DeclaredFieldsDescribeTheirMembers) {
  const ClassObject* holder = cHolder::__pClassObject;
  // Compares the order as well as the names. The order matters because code that walks the field
  // list, such as dumpAll and restoreAll below, takes its stream layout from it.
  ASSERT_EQ(fieldNames(holder), (std::vector<std::string>{"pStrong", "pWeak", "items", "indices"}));
  struct Case {
    const char* member;
    const char* kind;       // the class the field class hangs under
    const char* typeName;   // as stored
    const char* argName;    // element type or class, or null
    int requirement;
    int storageSize;
  };
  // The object references report a stored size of 2, and the arrays report 0, as their length
  // depends on their contents. The strong and the weak reference share kind and type name here;
  // what separates them is the requirement and the link strength checked below.
  const Case cases[] = {
      {"pStrong", "kormelin::ObjectFieldAbstract", "ObjectId", nullptr, 1, 2},
      {"pWeak", "kormelin::ObjectFieldAbstract", "ObjectId", nullptr, 0, 2},
      {"items", "kormelin::ObjectArrayFieldAbstract", "ObjectVector", "cItem", 0, 0},
      {"indices", "kormelin::ArrayField<u16>", "Vector", "u16", 0, 0},
  };
  for (const Case& c : cases) {
    const FieldObject* f = field(holder, c.member);
    ASSERT_NE(f, nullptr);
    // Each field has a class of its own, named after the member: "items" gives
    // "TestSchema::itemsField".
    const std::string fieldClass = std::string("TestSchema::") + c.member + "Field";
    EXPECT_STREQ(f->_pRTTI->_pName, fieldClass.c_str());
    // The parent of that class is the kind. Object fields hang directly under their abstract kind,
    // while "indices" has the element type's class, ArrayField<u16>, in between.
    EXPECT_STREQ(parentName(f->_pRTTI), c.kind) << c.member;
    EXPECT_EQ(f->_pRTTI->_pOwnerLibrary, TestSchema::LibTest::getLibrary());
    EXPECT_TRUE(f->_pRTTI->isConcrete());
    EXPECT_EQ(f->_pRTTI->_pFieldList, nullptr);
    EXPECT_EQ(f->_pOwnerClass, holder);
    // One reference: the declaring class holds the field, and looking it up by name adds none.
    EXPECT_EQ(f->_nRefCount, 1);
    EXPECT_STREQ(f->_pFieldName, c.member);
    EXPECT_STREQ(f->_pTypeName, c.typeName) << c.member;
    EXPECT_EQ(f->getFieldRequirement(), c.requirement) << c.member;
    EXPECT_EQ(f->getStorageSize(), c.storageSize) << c.member;
    EXPECT_TRUE(f->_pRTTI->dynamicCast(static_cast<const Object*>(f)) == f);
    // The abstract kinds are siblings, so at most one of these casts succeeds and their order
    // doesn't matter. The last branch asserts, so a field of some other kind fails the test
    // instead of slipping through.
    if (const auto* a = ArrayFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      EXPECT_STREQ(a->_pArgTypeName, c.argName);
    } else if (const auto* r = ObjectArrayFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      EXPECT_STREQ(r->_pArgTypeName, c.argName);
      // The element class is resolved to the class object itself, not only kept as the name
      // "cItem".
      EXPECT_EQ(r->_pArgClass, cItem::__pClassObject);
      EXPECT_TRUE(r->isStrongLink());
    } else {
      const auto* o = ObjectFieldAbstract::dynamicCast(static_cast<const Object*>(f));
      ASSERT_NE(o, nullptr) << c.member;
      EXPECT_EQ(o->_pFieldClass, cItem::__pClassObject);
      // The comparison is true for "pStrong" and false for "pWeak", so one line checks both
      // answers.
      EXPECT_EQ(o->isStrongLink(), std::strcmp(c.member, "pStrong") == 0);
    }
  }
  // The field class objects are the registry's: found by name, and each one's accessor gives
  // the same object.
  EXPECT_EQ(byName("TestSchema::pStrongField"), cHolder::pStrongFieldClass::getInstance());
  EXPECT_EQ(cHolder::pStrongField::getClassObject(), cHolder::pStrongFieldClass::getInstance());
}

// ---------------------------------------------------------------------------------------------
// The primitive kinds

TEST_F(Framework, PrimitiveKindsTable) {
  struct Row {
    const char* value;     // the single-value member
    const char* array;     // the array member
    const char* kind;
    const char* arrayKind;
    const char* typeName;  // as the class gave it (stored short)
    int stored;
    int element;
  };
  // stored is the size on the stream and element the size in memory. They differ for strings and
  // images, whose stored length varies and is given as 0. The two long kinds keep their own class
  // names but call themselves u32 and s32 with size 4, because a long travels as 32 bits.
  const Row rows[] = {
      {"b", "ab", "kormelin::PrimitiveField<bool>", "kormelin::ArrayField<bool>", "bool", 1, 1},
      {"f", "af", "kormelin::PrimitiveField<float>", "kormelin::ArrayField<float>", "f32", 4, 4},
      {"u8v", "au8", "kormelin::PrimitiveField<u8>", "kormelin::ArrayField<u8>", "u8", 1, 1},
      {"s8v", "as8", "kormelin::PrimitiveField<s8>", "kormelin::ArrayField<s8>", "s8", 1, 1},
      {"u16v", "au16", "kormelin::PrimitiveField<u16>", "kormelin::ArrayField<u16>", "u16", 2, 2},
      {"s16v", "as16", "kormelin::PrimitiveField<s16>", "kormelin::ArrayField<s16>", "s16", 2, 2},
      {"u32v", "au32", "kormelin::PrimitiveField<u32>", "kormelin::ArrayField<u32>", "u32", 4, 4},
      {"s32v", "as32", "kormelin::PrimitiveField<s32>", "kormelin::ArrayField<s32>", "s32", 4, 4},
      {"ul", "aul", "kormelin::PrimitiveField<unsigned long>", "kormelin::ArrayField<unsigned long>", "u32", 4, 4},
      {"sl", "asl", "kormelin::PrimitiveField<signed long>", "kormelin::ArrayField<signed long>", "s32", 4, 4},
      {"str", "astr", "kormelin::PrimitiveField<kormelin::String>", "kormelin::ArrayField<kormelin::String>", "String",
       0, static_cast<int>(sizeof(String))},
      {"img", "aimg", "kormelin::PrimitiveField<kormelin::Image>", "kormelin::ArrayField<kormelin::Image>", "Image", 0,
       static_cast<int>(sizeof(Image))},
  };
  const ClassObject* all = cAllKinds::__pClassObject;
  // Twelve rows, each naming one value member and one array member, make 24 fields. A member added
  // to cAllKinds without a row here fails at this point.
  ASSERT_EQ(fieldNames(all).size(), 2 * std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const auto* value = static_cast<const PrimitiveFieldAbstract*>(field(all, row.value));
    const auto* array = static_cast<const ArrayFieldAbstract*>(field(all, row.array));
    // Both casts above are unchecked and the loop below dereferences their results, so a missing
    // member has to stop the test.
    ASSERT_TRUE(value != nullptr && array != nullptr);
    for (const auto& [f, kindName, abstractName] :
         {std::tuple{static_cast<const FieldObject*>(value), row.kind, "kormelin::PrimitiveFieldAbstract"},
          std::tuple{static_cast<const FieldObject*>(array), row.arrayKind, "kormelin::ArrayFieldAbstract"}}) {
      // The class of the field itself belongs to the single member; the shared kind, such as
      // PrimitiveField<bool>, is one step up.
      const ClassObject* kind = f->_pRTTI->_pSuperClass;
      ASSERT_NE(kind, nullptr);
      EXPECT_STREQ(kind->_pName, kindName);
      EXPECT_STREQ(parentName(kind), abstractName);
      EXPECT_EQ(byName(kindName), kind);
      EXPECT_FALSE(kind->isConcrete());
      EXPECT_EQ(kind->_create(), nullptr);
      EXPECT_EQ(kind->_create("x", 2), nullptr);
      EXPECT_EQ(kind->_pOwnerLibrary, Libkormelin::getLibrary());
      // Casting through the kind's class object accepts an instance of any class below it and
      // gives back the same address.
      EXPECT_EQ(kind->dynamicCast(static_cast<const Object*>(f)), f);
      EXPECT_EQ(kind->dynamicCast(static_cast<const Object*>(nullptr)), nullptr);
    }
    EXPECT_EQ(value->getStorageSize(), row.stored);
    // An array answers 0 here even when its elements have a fixed size; the size of one element
    // comes from getPrimitiveSize.
    EXPECT_EQ(array->getStorageSize(), 0);
    EXPECT_EQ(array->getPrimitiveSize(), row.element);
    EXPECT_STREQ(value->_pTypeName, row.typeName);
    EXPECT_STREQ(array->_pTypeName, "Vector");
    EXPECT_STREQ(array->_pArgTypeName, row.typeName);
    EXPECT_TRUE(PrimitiveFieldAbstract::dynamicCast(static_cast<const Object*>(value)) == value);
    // Value fields and array fields lie on separate branches below FieldObject, so this cast gives
    // null though the element type is the same.
    EXPECT_EQ(PrimitiveFieldAbstract::dynamicCast(static_cast<const Object*>(array)), nullptr);
  }
  // A u16 field is no u8 field, and not an array field.
  const Object* u16 = field(all, "u16v");
  EXPECT_EQ(PrimitiveField<kormelin::u8>::dynamicCast(u16), nullptr);
  EXPECT_EQ(PrimitiveField<kormelin::u16>::dynamicCast(u16), u16);
  EXPECT_EQ(ArrayField<kormelin::u16>::dynamicCast(u16), nullptr);
  EXPECT_EQ(PrimitiveField<kormelin::u16>::dynamicCast(static_cast<const Object*>(nullptr)), nullptr);
  EXPECT_EQ(ArrayFieldAbstract::dynamicCast(static_cast<const Object*>(field(all, "au16"))), field(all, "au16"));
  // The kind objects destroy nothing.
  cItem* item = make<cItem>();
  // Had destroy released the item, the count read two lines below would come from freed memory.
  // The item is really let go by the unlink at the end.
  PrimitiveField<float>::getClassObject()->destroy(item);
  ArrayField<float>::getClassObject()->destroy(item);
  EXPECT_EQ(item->_nRefCount, 1);
  item->unlink();
}

TEST_F(Framework, KindsOfOtherSubsystemsRegisterOnceInTheirLibrary) {
  using PairField = PrimitiveField<TestValues::Pair>;
  using PairArray = ArrayField<TestValues::Pair>;
  cItem* item = make<cItem>();
  // Has to come before the registration below: no class has declared a single Pair value, so that
  // kind has no class object yet.
  EXPECT_EQ(PairField::getClassObject(), nullptr);
  // A cast to a kind that isn't registered answers null instead of following its missing class
  // object.
  EXPECT_EQ(PairField::dynamicCast(static_cast<Object*>(item)), nullptr);
  // The array kind came with the class that declares one (TestCustom::cStrip).
  const ClassObject* arrayKind = PairArray::getClassObject();
  ASSERT_NE(arrayKind, nullptr);
  // Taken before the first registration. The four calls of registerClass around here may add just
  // one class, the value kind, since the array kind is already there and a repeat adds nothing.
  const int32_t count = system().getClassCount();
  const ClassObject* kind = PairField::registerClass();
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(PairField::registerClass(), kind);  // once: the second call gives the same object
  EXPECT_EQ(PairArray::registerClass(), arrayKind);
  EXPECT_EQ(system().getClassCount(), count + 1);
  EXPECT_EQ(PairArray::getClassObject(), arrayKind);
  EXPECT_EQ(PairField::getClassObject(), kind);
  EXPECT_STREQ(kind->_pName, "kormelin::PrimitiveField<TestValues::Pair>");
  EXPECT_STREQ(PairArray::getClassObject()->_pName, "kormelin::ArrayField<TestValues::Pair>");
  EXPECT_EQ(kind->_pSuperClass, PrimitiveFieldAbstract::__pClassObject);
  // The kind belongs to the library of the value type, although its superclass belongs to the
  // framework's own library.
  EXPECT_EQ(kind->_pOwnerLibrary, TestSchema::LibTest::getLibrary());
  EXPECT_EQ(PairField::dynamicCast(static_cast<Object*>(item)), nullptr);

  // Forgetting the kind keeps its class object registered (the teardown deletes it).
  PairField::unregisterClass();
  // Only the kind's own pointer is cleared. A lookup by name still finds the class object, so the
  // two ways of reaching a kind can disagree after this call.
  EXPECT_EQ(PairField::getClassObject(), nullptr);
  EXPECT_EQ(byName("kormelin::PrimitiveField<TestValues::Pair>"), kind);
  item->unlink();
}

// ---------------------------------------------------------------------------------------------
// Values: creation, copies, accessors

TEST_F(Framework, ValueKindsCopyAndAccess) {
  cAllKinds* a = make<cAllKinds>();
  cAllKinds* b = make<cAllKinds>();
  const ClassObject* all = cAllKinds::__pClassObject;
  // Creation values: zero for numbers, empty strings and images, empty arrays.
  EXPECT_EQ(a->f, 0.0f);
  EXPECT_TRUE(a->str.isEmpty());
  EXPECT_EQ(a->img.data, nullptr);
  EXPECT_EQ(a->af.getSize(), 0);

  // The abstract kinds offer no typed access, so the fields are cast to their exact kind. The cast
  // is unchecked: the type argument must match the member's declared type.
  const auto* fs = static_cast<const PrimitiveField<float>*>(field(all, "f"));
  const auto* ss = static_cast<const PrimitiveField<String>*>(field(all, "str"));
  const auto* is = static_cast<const PrimitiveField<Image>*>(field(all, "img"));
  const auto* af = static_cast<const ArrayField<float>*>(field(all, "af"));
  const auto* astr = static_cast<const ArrayField<String>*>(field(all, "astr"));
  fs->set(a, 1.5f);
  EXPECT_EQ(a->f, 1.5f);
  // The non-const get returns a reference into the object, so the addition changes the member
  // itself: 1.5 + 1.0 = 2.5, read back through the const form.
  fs->get(static_cast<Object*>(a)) += 1.0f;
  EXPECT_EQ(fs->get(static_cast<const Object*>(a)), 2.5f);
  ss->set(a, String("text"));
  const unsigned char bytes[] = {1, 2, 3};
  Image image;
  image.assign(bytes, 3);
  is->set(a, image);
  EXPECT_NE(a->img.data, image.data);  // an Image owns its own copy
  // With size 2 the valid indexes are 0 and 1, which makes the write to index 2 below the first
  // one out of range.
  af->setArraySize(a, 2);
  af->setByIndex(a, 1, 9.0f);
  af->setByIndex(a, 2, 1.0f);  // past the end: ignored
  EXPECT_EQ(af->getByIndex(static_cast<const Object*>(a), 1), 9.0f);
  astr->setArraySize(a, 1);
  astr->setByIndex(a, 0, String("element"));

  // Both copies of a value kind assign; a copy onto itself changes nothing.
  for (const FieldObject* f = all->_pFieldList; f != nullptr; f = f->_pNextField) f->shallowCopy(b, a);
  EXPECT_EQ(b->f, 2.5f);
  EXPECT_EQ(b->str, String("text"));
  // Equal text at different addresses: the copy has characters of its own, so releasing one object
  // can't take the text from the other.
  EXPECT_NE(b->str._pData, a->str._pData);
  EXPECT_EQ(b->img, image);
  EXPECT_NE(b->img.data, a->img.data);
  ASSERT_EQ(b->af.getSize(), 2);
  EXPECT_EQ(b->af[1], 9.0f);
  ASSERT_EQ(b->astr.getSize(), 1);
  EXPECT_EQ(b->astr[0], String("element"));
  // The first round of copies left 2.5 here. Without this reset the check after the deep copies
  // would pass even if they did nothing.
  b->f = 0;
  for (const FieldObject* f = all->_pFieldList; f != nullptr; f = f->_pNextField) f->deepCopy(b, a);
  EXPECT_EQ(b->f, 2.5f);
  // A copy that freed the destination before reading the source would lose the string and the
  // array here, as the two are the same object.
  for (const FieldObject* f = all->_pFieldList; f != nullptr; f = f->_pNextField) f->deepCopy(a, a);
  EXPECT_EQ(a->str, String("text"));
  EXPECT_EQ(a->af.getSize(), 2);

  // Setting the array size discards the contents; uncultivate leaves values alone.
  af->setArraySize(a, 3);
  // Element 1 held 9.0 before the call, so a 0 here shows that the array was rebuilt and not
  // merely made longer.
  EXPECT_EQ(a->af[1], 0.0f);
  for (const FieldObject* f = all->_pFieldList; f != nullptr; f = f->_pNextField) f->uncultivate(a);
  EXPECT_EQ(a->str, String("text"));
  a->unlink();
  b->unlink();
}

TEST_F(Framework, ClassesWithoutFieldsAndFieldsWithoutDefaults) {
  EXPECT_EQ(TestSchema::cChainB::__pClassObject->_pFieldList, nullptr);
  auto* chain = static_cast<TestSchema::cChainC*>(TestSchema::cChainC::__pClassObject->_create());
  ASSERT_NE(chain, nullptr);
  // An object made through a class object points back to that very class, not to one of its bases.
  EXPECT_EQ(chain->_pRTTI, TestSchema::cChainC::__pClassObject);
  chain->unlink();
}

// ---------------------------------------------------------------------------------------------
// Writing and reading

// Writes every field of obj as the chunk processor does (arrays as a count, then elements),
// and reads them back into dst in the same order.
bool dumpAll(const Object* obj, PrimitiveOperator& op) {
  bool ok = true;
  for (const FieldObject* f = obj->_pRTTI->_pFieldList; f != nullptr; f = f->_pNextField) {
    if (const auto* v = PrimitiveFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      // The dump stands before the "&& ok" so that it still runs after an earlier failure; the
      // other way round, the rest of the fields would be missing from the stream. A field that is
      // neither a value nor an array is passed over.
      ok = v->dump(obj, op) && ok;
    } else if (const auto* a = ArrayFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      const int n = a->getArraySize(obj);
      // Written as an int, and restoreAll reads an int, so both sides agree on four bytes for the
      // count.
      op << n;
      for (int i = 0; i < n; ++i) ok = a->dumpByIndex(obj, i, op) && ok;
    }
  }
  return ok;
}

// Stops at the first failure, because after a failed read the position in the stream no longer
// matches the next field. Fields read before that point keep their new values.
bool restoreAll(Object* obj, PrimitiveOperator& op) {
  for (const FieldObject* f = obj->_pRTTI->_pFieldList; f != nullptr; f = f->_pNextField) {
    if (const auto* v = PrimitiveFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      if (!v->restore(obj, op)) return false;
    } else if (const auto* a = ArrayFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      int n = 0;
      op >> n;
      // The count is tested before use, so a failed read or a negative number never becomes an
      // array size.
      if (op.getError() != 0 || n < 0) return false;
      // restoreByIndex fills elements that already exist, so the size has to be set first. This
      // also drops whatever the array held.
      a->setArraySize(obj, n);
      for (int i = 0; i < n; ++i) {
        if (!a->restoreByIndex(obj, i, op)) return false;
      }
    }
  }
  return true;
}

// Chooses values that show mistakes. 0xC8 is 200 unsigned but negative as a signed byte, the bytes
// of 0xBEEF and 0xDEADBEEF differ so a wrong byte order shows, and 4294967295 is the largest
// unsigned long that survives the cut to 32 bits.
void fill(cAllKinds* o) {
  o->b = true;
  o->f = -2.75f;
  o->u8v = 0xC8;
  o->s8v = -100;
  o->u16v = 0xBEEF;
  o->s16v = -30000;
  o->u32v = 0xDEADBEEF;
  o->s32v = -123456789;
  o->ul = 4294967295ul;
  // Has to be sign-extended when it is read back into a long; a plain widening would give
  // 4294967295 where a long has 64 bits.
  o->sl = -1;
  o->str.set("hello");
  const unsigned char bytes[] = {9, 8, 7, 6, 5};
  o->img.assign(bytes, sizeof bytes);
  // Some elements keep their creation value on purpose: ab[0] stays false, astr[1] an empty string
  // and aimg[0] an empty image, so empty elements take the round trip too. Each array gets at
  // least one element, which FailedReadsAndWritesAnswerFalse needs for its reads at index 0.
  o->ab.setArraySize(2);
  o->ab[1] = true;
  o->af.setArraySize(3);
  o->af[2] = 1e9f;
  o->au8.setArraySize(1);
  o->au8[0] = 255;
  o->as8.setArraySize(1);
  o->as8[0] = -128;
  o->au16.setArraySize(2);
  o->au16[0] = 1;
  o->as16.setArraySize(1);
  o->as16[0] = -2;
  o->au32.setArraySize(1);
  o->au32[0] = 3000000000u;
  o->as32.setArraySize(2);
  o->as32[1] = INT32_MIN;
  o->aul.setArraySize(1);
  o->aul[0] = 7;
  o->asl.setArraySize(1);
  o->asl[0] = -7;
  o->astr.setArraySize(3);
  o->astr[0].set("a");
  o->astr[2].set("third");
  o->aimg.setArraySize(2);
  o->aimg[1].assign(bytes, 2);
}

// Uses expectations rather than assertions, so one run reports all members that differ. The floats
// are compared by value, which works because fill stores no NaN.
void expectSame(const cAllKinds* a, const cAllKinds* b) {
  EXPECT_EQ(a->b, b->b);
  EXPECT_EQ(a->f, b->f);
  EXPECT_EQ(a->u8v, b->u8v);
  EXPECT_EQ(a->s8v, b->s8v);
  EXPECT_EQ(a->u16v, b->u16v);
  EXPECT_EQ(a->s16v, b->s16v);
  EXPECT_EQ(a->u32v, b->u32v);
  EXPECT_EQ(a->s32v, b->s32v);
  EXPECT_EQ(a->ul, b->ul);
  EXPECT_EQ(a->sl, b->sl);
  EXPECT_EQ(a->str, b->str);
  EXPECT_EQ(a->img, b->img);
  const auto sameVector = [](const auto& x, const auto& y) {
    // The sizes are compared first, so the loop can't run past the end of the second vector.
    if (x.getSize() != y.getSize()) return false;
    for (int32_t i = 0; i < x.getSize(); ++i) {
      if (!(x[i] == y[i])) return false;
    }
    return true;
  };
  EXPECT_TRUE(sameVector(a->ab, b->ab));
  EXPECT_TRUE(sameVector(a->af, b->af));
  EXPECT_TRUE(sameVector(a->au8, b->au8));
  EXPECT_TRUE(sameVector(a->as8, b->as8));
  EXPECT_TRUE(sameVector(a->au16, b->au16));
  EXPECT_TRUE(sameVector(a->as16, b->as16));
  EXPECT_TRUE(sameVector(a->au32, b->au32));
  EXPECT_TRUE(sameVector(a->as32, b->as32));
  EXPECT_TRUE(sameVector(a->aul, b->aul));
  EXPECT_TRUE(sameVector(a->asl, b->asl));
  EXPECT_TRUE(sameVector(a->astr, b->astr));
  EXPECT_TRUE(sameVector(a->aimg, b->aimg));
}

// Each pass fills a source, writes all its fields, reads the output back into a second object and
// compares the two. Both byte orders must restore the same values, whatever the bytes between look
// like.
TEST_F(Framework, EveryKindRoundTripsInBothOrders) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    cAllKinds* src = make<cAllKinds>();
    fill(src);
    PrimitiveOperatorBinary* w = newBinaryOperator(big);
    EXPECT_TRUE(dumpAll(src, *w));
    Reader reader(big, output(*w));
    delete w;
    cAllKinds* dst = make<cAllKinds>();
    // Old contents that reading must replace (and free: the sanitizer build sees a leak).
    dst->str.set("previous text that is longer");
    const unsigned char old[] = {1, 1, 1, 1, 1, 1, 1, 1};
    dst->img.assign(old, sizeof old);
    EXPECT_TRUE(restoreAll(dst, *reader.op));
    // All output must have been consumed. A kind that writes more than it reads back could
    // otherwise go unnoticed at the end of the stream.
    EXPECT_TRUE(reader.stream.isTerminated());
    expectSame(src, dst);
    src->unlink();
    dst->unlink();
  }
}

TEST_F(Framework, LongMembersTravelAs32BitIntegers) {
  const ClassObject* all = cAllKinds::__pClassObject;
  const auto* ul = static_cast<const PrimitiveFieldAbstract*>(field(all, "ul"));
  const auto* sl = static_cast<const PrimitiveFieldAbstract*>(field(all, "sl"));
  const auto* s32 = static_cast<const PrimitiveFieldAbstract*>(field(all, "s32v"));
  cAllKinds* o = make<cAllKinds>();
  for (const bool big : {false, true}) {
    // Set again on each pass, because the restore at the end of the first pass changes sl.
    o->sl = -1;
    o->s32v = -1;
    o->ul = 4294967295ul;
    PrimitiveOperatorBinary* a = newBinaryOperator(big);
    PrimitiveOperatorBinary* b = newBinaryOperator(big);
    PrimitiveOperatorBinary* c = newBinaryOperator(big);
    EXPECT_TRUE(sl->dump(o, *a));
    EXPECT_TRUE(s32->dump(o, *b));
    EXPECT_TRUE(ul->dump(o, *c));
    // On the stream a long can't be told from an s32 of the same value. Four equal bytes also let
    // the next two expectations hold for both byte orders.
    EXPECT_EQ(output(*a), output(*b));
    EXPECT_EQ(output(*a), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(output(*c), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    delete a;
    delete b;
    delete c;
    Reader r(big, {0xFF, 0xFF, 0xFF, 0xFE});
    EXPECT_TRUE(sl->restore(o, *r.op));
    // The same four bytes read as 0xFFFFFFFE, or -2, in big-endian order and as 0xFEFFFFFF, or
    // -16777217, in little-endian order. The cast goes through int32_t first so that the expected
    // long is sign-extended.
    EXPECT_EQ(o->sl, big ? -2 : static_cast<long>(static_cast<int32_t>(0xFEFFFFFFu)));
  }
  // An unsigned value over 32 bits keeps only its low 32 bits on the stream.
  o->ul = 0x1'2345'6789ul;
  PrimitiveOperatorLE le;
  EXPECT_TRUE(ul->dump(o, le));
  // The low half of 0x123456789 is 0x23456789, written lowest byte first. The leading 1 is
  // dropped, and dump still answers true.
  EXPECT_EQ(output(le), (Bytes{0x89, 0x67, 0x45, 0x23}));
  o->unlink();
}

TEST_F(Framework, ImagesAndStringsReplaceWhatTheyHeld) {
  const ClassObject* all = cAllKinds::__pClassObject;
  const auto* img = static_cast<const PrimitiveFieldAbstract*>(field(all, "img"));
  const auto* str = static_cast<const PrimitiveFieldAbstract*>(field(all, "str"));
  cAllKinds* o = make<cAllKinds>();
  const unsigned char old[] = {4, 4, 4};
  // Old contents, so that restoring an image with a count of 0 has to release them and leave a
  // null pointer, not just a size of 0.
  o->img.assign(old, 3);
  o->str.set("old");
  // An empty image (count 0) and a one-character string.
  Reader r(false, {0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 'z', 0x00});
  EXPECT_TRUE(img->restore(o, *r.op));
  EXPECT_EQ(o->img.size, 0u);
  EXPECT_EQ(o->img.data, nullptr);
  // The string's count is 16 bits wide and includes the terminator: 2 stands for the letter and
  // the zero after it.
  EXPECT_TRUE(str->restore(o, *r.op));
  EXPECT_EQ(o->str, String("z"));
  // The image's stored form: a 32-bit count, then the bytes.
  o->img.assign(old, 3);
  PrimitiveOperatorBE be;
  EXPECT_TRUE(img->dump(o, be));
  EXPECT_EQ(output(be), (Bytes{0, 0, 0, 3, 4, 4, 4}));
  o->unlink();
}

TEST_F(Framework, FailedReadsAndWritesAnswerFalse) {
  const ClassObject* all = cAllKinds::__pClassObject;
  cAllKinds* o = make<cAllKinds>();
  // Filling the object gives each array an element 0 to read into, so the array branch below is
  // not skipped for an empty array.
  fill(o);
  // Every value kind, read from a stream that ends at once.
  for (const FieldObject* f = all->_pFieldList; f != nullptr; f = f->_pNextField) {
    SCOPED_TRACE(f->_pFieldName);
    Reader empty(false, {});
    if (const auto* v = PrimitiveFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      EXPECT_FALSE(v->restore(o, *empty.op));
    } else if (const auto* a = ArrayFieldAbstract::dynamicCast(static_cast<const Object*>(f))) {
      if (a->getArraySize(o) > 0) {
        EXPECT_FALSE(a->restoreByIndex(o, 0, *empty.op));
      }
    }
  }
  // A truncated four-byte value.
  Reader shortRead(true, {0x01, 0x02});
  // Two bytes are there and four are needed: a value that is only partly present counts as a
  // failed read.
  EXPECT_FALSE(static_cast<const PrimitiveFieldAbstract*>(field(all, "u32v"))->restore(o, *shortRead.op));
  // An image whose count runs past the stream, and one with a negative count.
  Reader longImage(false, {0x10, 0x00, 0x00, 0x00, 1, 2});
  // The count says 16 and only two bytes follow. The image must end up empty, as the next line
  // checks, not half filled or still holding what fill put there.
  EXPECT_FALSE(static_cast<const PrimitiveFieldAbstract*>(field(all, "img"))->restore(o, *longImage.op));
  EXPECT_EQ(o->img.data, nullptr);
  Reader negative(false, {0xFF, 0xFF, 0xFF, 0xFF});
  // All bits set read as a count of -1, which must be refused rather than taken as a very large
  // size.
  EXPECT_FALSE(static_cast<const PrimitiveFieldAbstract*>(field(all, "img"))->restore(o, *negative.op));
  EXPECT_EQ(o->img.size, 0u);
  // A writer already in error still writes but answers false.
  PrimitiveOperatorLE failed;
  failed._error = PrimitiveOperator::kERROR_SHORT_READ;
  EXPECT_FALSE(static_cast<const PrimitiveFieldAbstract*>(field(all, "f"))->dump(o, failed));
  // Four bytes of output show that the float was written although dump answered false. The answer
  // reports the state of the writer, not whether this one write took place.
  EXPECT_EQ(failed.getOutputSize(), 4u);
  EXPECT_FALSE(static_cast<const ArrayFieldAbstract*>(field(all, "af"))->dumpByIndex(o, 0, failed));
  o->unlink();
}

// The member a value field of cAllKinds names as its plain value.
const void* plainValueOf(cAllKinds* o, const char* name) {
  const FieldObject* f = cAllKinds::__pClassObject->getFieldByName(name);
  // Gives an address inside o, or null when there is no such field or its member has no plain
  // form. The cast is unchecked, so the name must be that of a value member, not an array.
  return f != nullptr ? static_cast<const PrimitiveFieldAbstract*>(f)->getPlainValue(static_cast<Object*>(o)) : nullptr;
}

// What a value field's member holds, as the general writer stores it.
Bytes stored(const PrimitiveFieldAbstract* f, const Object* o) {
  // Gives the tests a way to compare members by their bytes. That also works for a NaN, which
  // never equals itself as a float, and it tells -0.0 from 0.0. The little-endian writer is used
  // whatever order is under test, as only equality matters.
  PrimitiveOperatorLE w;
  f->dump(o, w);
  return output(w);
}

TEST_F(Framework, PlainFormsAreTheFormsRestoreAndDumpUse) {
  // Every value member of the framework's types names its plain form; an image has none.
  struct Expected {
    const char* field;
    int32_t form;
  };
  // Signed and unsigned integers of one width share a form, since their bits are moved unchanged.
  // The longs have two forms of their own because they may be wider in memory than on the stream,
  // and widening depends on the sign.
  const Expected table[] = {
      {"b", PrimitiveOperator::kPLAIN_BOOL},     {"f", PrimitiveOperator::kPLAIN_32},
      {"u8v", PrimitiveOperator::kPLAIN_8},      {"s8v", PrimitiveOperator::kPLAIN_8},
      {"u16v", PrimitiveOperator::kPLAIN_16},    {"s16v", PrimitiveOperator::kPLAIN_16},
      {"u32v", PrimitiveOperator::kPLAIN_32},    {"s32v", PrimitiveOperator::kPLAIN_32},
      {"ul", PrimitiveOperator::kPLAIN_ULONG},   {"sl", PrimitiveOperator::kPLAIN_LONG},
      {"str", PrimitiveOperator::kPLAIN_STRING}, {"img", PrimitiveOperator::kPLAIN_NONE},
  };
  const ClassObject* all = cAllKinds::__pClassObject;
  cAllKinds* o = make<cAllKinds>();
  for (const Expected& e : table) {
    SCOPED_TRACE(e.field);
    const auto* f = static_cast<const PrimitiveFieldAbstract*>(field(all, e.field));
    EXPECT_EQ(f->getPlainForm(), e.form);
    EXPECT_EQ(f->getPlainValue(o) != nullptr, e.form != PrimitiveOperator::kPLAIN_NONE);
  }
  // The plain value is the address of the member itself, so whatever is decoded there lands
  // directly in the object.
  EXPECT_EQ(plainValueOf(o, "u32v"), static_cast<const void*>(&o->u32v));
  EXPECT_EQ(plainValueOf(o, "str"), static_cast<const void*>(&o->str));
  o->unlink();
}

// The plain forms beside restore, at their edges: whole values, bytes one short of a value
// and none at all, counts that fit their bytes exactly and by one byte too many, negative
// and zero counts, texts whose stored terminator is not a zero. Where decodePlain takes a
// value, the member ends as restore leaves it from a loan of the same bytes, and both take
// as many; where it declines, nothing has changed, and restore fails on those bytes.
TEST_F(Framework, DecodingPlainValuesMatchesRestoreAtTheEdges) {
  struct Case {
    const char* field;
    Bytes le;  // little-endian bytes; the big-endian case reverses numbers of 2 and 4 bytes
  };
  const Case table[] = {
      {"b", {0x00}},
      {"b", {0x01}},
      {"b", {0xFF}},
      {"u8v", {0xC8}},
      {"s8v", {0x80}},
      {"u16v", {0xEF, 0xBE}},
      {"s16v", {0x00, 0x80}},
      {"u32v", {0xEF, 0xBE, 0xAD, 0xDE}},
      {"s32v", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"f", {0x00, 0x00, 0xC0, 0x7F}},  // a quiet NaN's pattern
      {"f", {0x00, 0x00, 0x30, 0xC0}},
      {"ul", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"sl", {0x00, 0x00, 0x00, 0x80}},
      {"sl", {0xFE, 0xFF, 0xFF, 0xFF}},
      {"str", {0x00, 0x00}},        // an empty text
      {"str", {0x01, 0x00, 0x00}},  // "" written with its terminator
      {"str", {0x06, 0x00, 'h', 'e', 'l', 'l', 'o', 0x00}},
      {"str", {0x03, 0x00, 'a', 'b', 'c'}},  // the terminator's place holds a letter
      {"str", {0xFF, 0xFF, 'x'}},            // a negative count
      {"str", {0xFF, 0x7F, 'x', 'y'}},       // a count far past the bytes
  };
  const ClassObject* all = cAllKinds::__pClassObject;
  for (const bool big : {false, true}) {
    for (const Case& c : table) {
      const auto* f = static_cast<const PrimitiveFieldAbstract*>(field(all, c.field));
      Bytes bytes = c.le;
      // Numbers are reversed whole, so EF BE AD DE becomes DE AD BE EF. In a string only the two
      // count bytes are swapped: 06 00 followed by "hello" becomes 00 06 and the letters keep
      // their order.
      if (big && f->getPlainForm() != PrimitiveOperator::kPLAIN_STRING && bytes.size() > 1) {
        std::reverse(bytes.begin(), bytes.end());
      } else if (big && bytes.size() >= 2) {
        std::swap(bytes[0], bytes[1]);
      }
      // The value and one byte more, exactly the value, one byte less, nothing.
      Bytes lent = bytes;
      // The spare byte must be left alone: for a u16, a decode that is offered three bytes has to
      // take two.
      lent.push_back(0x5A);
      // A u16 value is tried with 3, 2, 1 and 0 bytes. The buffer is the same each time and only
      // the size passed along shrinks, so a read past that size would still find bytes and show up
      // as a value wrongly taken.
      for (const size_t size : {lent.size(), bytes.size(), bytes.size() - 1, size_t(0)}) {
        SCOPED_TRACE(std::string(c.field) + (big ? " BE" : " LE") + " bytes " + std::to_string(size));
        // Two objects with the same contents, one for each way of reading, so that any difference
        // afterwards comes from the reading.
        cAllKinds* plain = make<cAllKinds>();
        cAllKinds* general = make<cAllKinds>();
        fill(plain);
        fill(general);
        // Kept to show that a declined decode left the member as it was, without a partial write.
        const Bytes before = stored(f, plain);
        const uint32_t taken = PrimitiveOperatorBinary::decodePlain(
            f->getPlainForm(), lent.data(), static_cast<uint32_t>(size), big, f->getPlainValue(plain));
        Reader b(big, {});
        // The reader starts empty and works on the lent bytes. They are declared outside this loop
        // and so outlive the reader that uses them.
        b.op->lendInput(lent.data(), static_cast<uint32_t>(size));
        const bool restored = f->restore(general, *b.op);
        if (taken == PrimitiveOperatorBinary::kDeclined) {
          EXPECT_EQ(stored(f, plain), before);
          EXPECT_FALSE(restored) << "a value restore reads whole is a value decodePlain takes";
        } else {
          EXPECT_TRUE(restored);
          // What the general reader consumed is what it was lent minus what is left: for a u16
          // offered three bytes, 3 - 1 = 2.
          EXPECT_EQ(taken, size - b.op->_inputLeft);
          EXPECT_EQ(stored(f, plain), stored(f, general));
          EXPECT_EQ(plain->str.getSize(), general->str.getSize());
        }
        plain->unlink();
        general->unlink();
      }
    }
  }
}

// putPlain beside dump: the same bytes for every plain member at its extremes, and for texts
// up to the longest that the count holds; a longer text is left to dump, which cuts it.
TEST_F(Framework, PuttingPlainValuesMatchesDumpAtTheEdges) {
  const ClassObject* all = cAllKinds::__pClassObject;
  const std::function<void(cAllKinds*)> setters[] = {
      [](cAllKinds* o) { fill(o); },
      [](cAllKinds* o) {
        o->b = false;
        // Equal to 0.0f by value, so only a comparison of the written bytes can show whether the
        // sign bit was kept.
        o->f = -0.0f;
        o->u8v = 0;
        o->s8v = -128;
        o->u16v = 0xFFFF;
        o->s16v = -32768;
        o->u32v = 0;
        o->s32v = INT32_MIN;
        // Needs 33 bits: both writers must keep the same low half, 0x23456789.
        o->ul = 0x1'2345'6789ul;
        // This is -2147483649, one below what 32 bits can hold. Its low 32 bits are 0x7FFFFFFF,
        // and both writers must cut it the same way.
        o->sl = static_cast<long>(INT32_MIN) - 1;
        o->str.set("");
      },
      [](cAllKinds* o) { o->str.set(std::string(32766, 'x').c_str()); },  // count 32767, the most
      [](cAllKinds* o) { o->str.set(std::string(32767, 'y').c_str()); },  // one more
  };
  for (const bool big : {false, true}) {
    for (size_t k = 0; k < std::size(setters); ++k) {
      cAllKinds* o = make<cAllKinds>();
      setters[k](o);
      for (const FieldObject* fo = all->_pFieldList; fo != nullptr; fo = fo->_pNextField) {
        const auto* f = PrimitiveFieldAbstract::dynamicCast(static_cast<const Object*>(fo));
        // Images have no plain form and arrays are not value fields, so both are left out of the
        // comparison.
        if (f == nullptr || f->getPlainForm() == PrimitiveOperator::kPLAIN_NONE) continue;
        SCOPED_TRACE(std::string(fo->_pFieldName) + (big ? " BE" : " LE") + " values " + std::to_string(k));
        PrimitiveOperatorBinary* a = newBinaryOperator(big);
        PrimitiveOperatorBinary* b = newBinaryOperator(big);
        // Behind bytes already written, as in a stream.
        *a << 7u;
        *b << 7u;
        const bool put = a->putPlain(f->getPlainForm(), f->getPlainValue(static_cast<const Object*>(o)));
        // getSize includes the terminator: 32766 letters give 32767, the most that a signed 16-bit
        // count can hold, and 32767 letters give 32768, one too many. Every other case must be
        // accepted by putPlain.
        const bool tooLong = fo == field(all, "str") && o->str.getSize() > 32767;
        EXPECT_EQ(put, !tooLong);
        if (!put) {
          // Only the four bytes of the leading 7 are there, so a refused putPlain has written
          // nothing and dump can go on with the same writer.
          EXPECT_EQ(a->getOutputSize(), 4u);
          f->dump(o, *a);
        }
        f->dump(o, *b);
        EXPECT_EQ(output(*a), output(*b));
        // The error state must match as well, including for the text that is too long and goes
        // through dump on both writers.
        EXPECT_EQ(a->getError(), b->getError());
        delete a;
        delete b;
      }
      o->unlink();
    }
  }
}

TEST_F(Framework, HandWrittenFieldsTakePartLikeGeneratedOnes) {
  using TestCustom::cStrip;
  const ClassObject* c = cStrip::__pClassObject;
  ASSERT_EQ(fieldNames(c), std::vector<std::string>{"array"});
  // An unchecked cast of the head of the list, which the assertion above has shown to be the only
  // field.
  const auto* f = static_cast<const ArrayField<TestValues::Pair>*>(c->_pFieldList);
  EXPECT_STREQ(f->_pRTTI->_pName, "TestCustom::arrayField");
  EXPECT_STREQ(parentName(f->_pRTTI), "kormelin::ArrayField<TestValues::Pair>");
  EXPECT_EQ(f->_pRTTI->_pSuperClass->_pOwnerLibrary, TestSchema::LibTest::getLibrary());
  // Set as "TestValues::Pair" in postCreate and stored without its namespace.
  EXPECT_STREQ(f->_pArgTypeName, "Pair");
  EXPECT_EQ(f->getPrimitiveSize(), 8);
  EXPECT_EQ(f->getStorageSize(), 0);

  auto* strip = static_cast<cStrip*>(c->_create());
  // A new strip is empty, so it needs a size before its elements are assigned; both elements are
  // then written before anything reads them.
  strip->resize(2);
  strip->block[0] = {1.0f, 2.0f};
  strip->block[1] = {-3.0f, 0.5f};
  PrimitiveOperatorBE w;
  EXPECT_TRUE(f->dumpByIndex(strip, 0, w));
  EXPECT_TRUE(f->dumpByIndex(strip, 1, w));
  EXPECT_EQ(output(w).size(), 16u);
  // 1.0f has the bits 0x3F800000, so its first byte in big-endian order is 0x3F. In little-endian
  // order it would be 0.
  EXPECT_EQ(output(w)[0], 0x3F);  // 1.0f, most significant byte first
  Reader r(true, output(w));
  auto* copy = static_cast<cStrip*>(c->_create());
  // Only elements were written above, with no count before them, so the size has to be given by
  // hand before they are read.
  f->setArraySize(copy, 2);
  EXPECT_TRUE(f->restoreByIndex(copy, 0, *r.op));
  EXPECT_TRUE(f->restoreByIndex(copy, 1, *r.op));
  EXPECT_EQ(copy->block[1], strip->block[1]);
  auto* clone = static_cast<cStrip*>(ClassObject::clone(strip, true));
  ASSERT_EQ(clone->count, 2);
  // The clone goes through the field's copy, which allocates a new block. If the two strips shared
  // one, the unlinks below would free it twice.
  EXPECT_NE(clone->block, strip->block);
  EXPECT_EQ(clone->block[0], strip->block[0]);
  strip->unlink();
  copy->unlink();
  clone->unlink();
}

// ---------------------------------------------------------------------------------------------
// Images

TEST(ImageValue, OwnsAndCopiesItsBytes) {
  Image a;
  EXPECT_EQ(a.size, 0u);
  EXPECT_EQ(a.data, nullptr);
  const unsigned char bytes[] = {1, 2, 3, 4};
  ASSERT_TRUE(a.assign(bytes, 4));
  Image b(a);
  EXPECT_EQ(b, a);
  // Equality compares contents, so the addresses are checked separately to show that the copy has
  // a block of its own.
  EXPECT_NE(b.data, a.data);
  Image c;
  c = a;
  EXPECT_EQ(c, a);
  const Image& alias = c;
  // An assignment that freed its own block before copying would have nothing left to copy here.
  c = alias;  // onto itself
  EXPECT_EQ(c, a);
  // Writing through c must not reach a; the inequality that follows shows that assignment copied
  // the bytes and did not share them.
  static_cast<unsigned char*>(c.data)[0] = 9;
  EXPECT_NE(c, a);
  // A null source empties the image whatever count comes with it: the size becomes 0, not 10.
  c.assign(nullptr, 10);
  EXPECT_EQ(c.size, 0u);
  EXPECT_EQ(c.data, nullptr);
  EXPECT_EQ(c, Image());
  void* block = zuvo::Platform::raw_malloc(8);
  // adopt takes over a block from raw_malloc instead of copying it, so the caller must not free or
  // use the block afterwards, not even when the size given is 0.
  c.adopt(block, 0);  // an empty block is freed, not kept
  EXPECT_EQ(c.data, nullptr);
  c.adopt(zuvo::Platform::raw_malloc(2), 2);
  EXPECT_EQ(c.size, 2u);
  // Releases the bytes at once and leaves the same null pointer that a new image has.
  a.clear();
  EXPECT_EQ(a.data, nullptr);
}

}  // namespace
