// Tests of objects and class objects: creation in layers, reference counts through every kind
// of reference member, clones (deep and shallow), type tests along the parent chain, class
// names, the class tree and the field list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kormelin/Reflection.h"
#include "kormelin/tests/FrameworkSupport.h"
#include "kormelin/tests/TestSchema.h"

using kormelin::ClassObject;
using kormelin::FieldObject;
using kormelin::Object;
using kormelin::ObjectArrayFieldAbstract;
using kormelin::ObjectFieldAbstract;
using kormelin_test::fieldNames;
using kormelin_test::Framework;
using kormelin_test::make;
using kormelin_test::subclassNames;
using TestSchema::cHolder;
using TestSchema::cItem;

namespace {

// The field of a class by name, as the kind it is.
template <class KIND>
const KIND* field(const ClassObject* c, const char* name) {
  // The cast is unchecked, so KIND has to match how the field was declared. The lookup covers only
  // the class's own fields, so "pStrong" must be asked of cHolder and not of cItem. An unknown
  // name gives null, and the cast keeps it null.
  return static_cast<const KIND*>(c->getFieldByName(name));
}

// Brackets each test with a count of live cItem objects, so a test that loses a reference or drops
// one too many fails in TearDown even when its own checks pass.
class Objects : public Framework {
protected:
  void SetUp() override {
    Framework::SetUp();
    // Taken after the base set-up, so anything that step creates belongs to the baseline.
    aliveBefore = cItem::alive;
  }
  void TearDown() override {
    // Compared before the framework is torn down. A higher count means a reference was never given
    // back, a lower one that an object was destroyed too often.
    EXPECT_EQ(cItem::alive, aliveBefore) << "objects leaked or destroyed twice";
    Framework::TearDown();
  }
  int aliveBefore = 0;
};

// ---------------------------------------------------------------------------------------------
// Creation and counting

TEST_F(Objects, CreationCultivatesEveryLayerBeforePostCreate) {
  cHolder* h = make<cHolder>();
  ASSERT_NE(h, nullptr);
  // The creator owns this one reference, which is why tests end with an unlink for each object
  // they made.
  EXPECT_EQ(h->_nRefCount, 1);
  EXPECT_EQ(h->_pRTTI, cHolder::__pClassObject);
  // cItem's layer: the declared defaults replace what the constructor set.
  EXPECT_EQ(h->fWeight, 2.5f);
  EXPECT_EQ(h->name, kormelin::String("item"));
  EXPECT_EQ(h->uTag, 0u);
  // The object recorded these two values itself during creation. Seeing the default 2.5 here shows
  // that the recording ran after the defaults were in place.
  EXPECT_EQ(h->seenWeight, 2.5f);
  EXPECT_TRUE(h->seenName);
  // cHolder's layer.
  EXPECT_EQ(h->pStrong, nullptr);
  EXPECT_EQ(h->pWeak, nullptr);
  EXPECT_EQ(h->items.getSize(), 0);
  EXPECT_EQ(h->indices.getSize(), 0);
  h->unlink();
}

TEST_F(Objects, LastUnlinkDestroysAndDestroyIgnoresTheCount) {
  // The counter is static and keeps running across tests, so only differences from this value mean
  // anything.
  const int destroyedBefore = cItem::preDestroyed;
  cItem* item = make<cItem>();
  item->link();
  EXPECT_EQ(item->_nRefCount, 2);
  item->unlink();
  EXPECT_EQ(item->_nRefCount, 1);
  // Going from 2 to 1 must not trigger destruction; only the step from 1 to 0 does.
  EXPECT_EQ(cItem::preDestroyed, destroyedBefore);
  EXPECT_EQ(cItem::alive, aliveBefore + 1);
  item->unlink();
  EXPECT_EQ(cItem::preDestroyed, destroyedBefore + 1);
  EXPECT_EQ(cItem::alive, aliveBefore);

  cItem* held = make<cItem>();
  held->link();
  held->link();
  // The count stands at 3 here, yet the object goes at once. No unlink may follow, since the
  // pointer is dead after this call.
  held->destroy();
  EXPECT_EQ(cItem::preDestroyed, destroyedBefore + 2);
  EXPECT_EQ(cItem::alive, aliveBefore);
}

TEST_F(Objects, RootClassMakesPlainObjects) {
  Object* obj = Object::_create();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->_pRTTI, Object::__pClassObject);
  EXPECT_EQ(obj->_nRefCount, 1);
  // The overload with arguments yields the same kind of object as the one without.
  Object* other = Object::_create("ignored", 7);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->_pRTTI, Object::__pClassObject);
  obj->unlink();
  other->unlink();
  EXPECT_EQ(Object::__pClassObject->getClassRequirement(), 1);
  EXPECT_TRUE(Object::__pClassObject->isConcrete());
}

TEST_F(Objects, StrongReferenceHoldsItsTarget) {
  const ClassObject* c = cHolder::__pClassObject;
  // Writing through the field object does the counting. A plain assignment to the member would
  // leave the counts alone, which is why build() links its target by hand.
  const auto* strong = field<ObjectFieldAbstract>(c, "pStrong");
  cHolder* h = make<cHolder>();
  cItem* a = make<cItem>();
  cItem* b = make<cItem>();

  strong->set(h, a);
  EXPECT_EQ(h->pStrong, a);
  // One reference from make and one from the holder.
  EXPECT_EQ(a->_nRefCount, 2);
  // The order matters when the holder has the only reference: unlinking first would take the count
  // to 0 and destroy the object about to be stored.
  strong->set(h, a);  // the same target: linked first, then unlinked
  EXPECT_EQ(a->_nRefCount, 2);
  strong->set(h, b);
  EXPECT_EQ(a->_nRefCount, 1);
  EXPECT_EQ(b->_nRefCount, 2);
  EXPECT_EQ(strong->get(h), b);
  // The field pointer is the address of the member itself, so reading through it gives the current
  // target.
  EXPECT_EQ(*strong->getFieldPointer(h), b);
  strong->set(h, nullptr);
  EXPECT_EQ(b->_nRefCount, 1);

  strong->set(h, a);
  // Drops the creator's reference, 2 to 1, leaving the holder as sole owner.
  a->unlink();  // the holder keeps it alive
  EXPECT_EQ(a->_nRefCount, 1);
  h->unlink();  // and its destruction releases it
  // The holder and a are both gone, so only b remains above the baseline.
  EXPECT_EQ(cItem::alive, aliveBefore + 1);
  b->unlink();
}

TEST_F(Objects, DestroyingThroughAnAncestorReleasesEveryLayer) {
  const auto* strong = field<ObjectFieldAbstract>(cHolder::__pClassObject, "pStrong");
  cHolder* h = make<cHolder>();
  cItem* target = make<cItem>();
  strong->set(h, target);
  ASSERT_EQ(target->_nRefCount, 2);
  // Handed to its parent class's object, the holder still releases its own members.
  cItem::__pClassObject->destroy(h);
  // Back from 2 to 1, so cHolder's own layer was torn down although the call went through cItem's
  // class object. The holder itself must not be unlinked any more.
  EXPECT_EQ(target->_nRefCount, 1);
  target->unlink();
}

TEST_F(Objects, WeakReferenceOnlyPoints) {
  const auto* weak = field<ObjectFieldAbstract>(cHolder::__pClassObject, "pWeak");
  EXPECT_FALSE(weak->isStrongLink());
  cHolder* h = make<cHolder>();
  cItem* a = make<cItem>();
  weak->set(h, a);
  EXPECT_EQ(h->pWeak, a);
  EXPECT_EQ(a->_nRefCount, 1);
  // If the holder released its weak target here, the count of a would fall from 1 to 0 and the
  // next line would read a destroyed object.
  h->unlink();
  EXPECT_EQ(a->_nRefCount, 1);
  a->unlink();
}

TEST_F(Objects, ReferenceArrayHoldsEachElement) {
  const auto* items = field<ObjectArrayFieldAbstract>(cHolder::__pClassObject, "items");
  ASSERT_TRUE(items->isStrongLink());
  cHolder* h = make<cHolder>();
  cItem* a = make<cItem>();
  cItem* b = make<cItem>();

  items->setArraySize(h, 3);
  ASSERT_EQ(items->getArraySize(h), 3);
  // Slots added by growing start out null, so the first write to each has nothing to release.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items->getByIndex(h, i), nullptr);
  items->setByIndex(h, 0, a);
  // Each slot counts for itself: a sits in slots 0 and 2, which with the creator's reference makes
  // 3.
  items->setByIndex(h, 2, a);
  items->setByIndex(h, 1, b);
  EXPECT_EQ(a->_nRefCount, 3);
  EXPECT_EQ(b->_nRefCount, 2);
  items->setByIndex(h, 1, b);  // the same element again
  EXPECT_EQ(b->_nRefCount, 2);
  // Replacing b by a moves one reference: b goes from 2 to 1 and a from 3 to 4.
  items->setByIndex(h, 1, a);
  EXPECT_EQ(b->_nRefCount, 1);
  EXPECT_EQ(a->_nRefCount, 4);
  EXPECT_EQ(*items->getFieldPointerByIndex(h, 2), a);
  const Object* constHolder = h;
  EXPECT_EQ(items->getByIndex(constHolder, 0), a);
  // Out of range: nothing read, nothing written.
  EXPECT_EQ(items->getByIndex(h, 3), nullptr);
  EXPECT_EQ(items->getByIndex(h, -1), nullptr);
  EXPECT_EQ(items->getFieldPointerByIndex(h, 3), nullptr);
  // The array has three slots. A write to index 5 neither grows it nor links b.
  items->setByIndex(h, 5, b);
  EXPECT_EQ(b->_nRefCount, 1);

  // Shrinking to nothing releases all three slots, taking a from 4 to 1, and gives up the storage
  // as well.
  items->setArraySize(h, 0);
  EXPECT_EQ(items->getArraySize(h), 0);
  EXPECT_EQ(h->items._pData, nullptr);
  EXPECT_EQ(a->_nRefCount, 1);
  // A negative size ends up as an empty array.
  items->setArraySize(h, -4);
  EXPECT_EQ(items->getArraySize(h), 0);

  // Filled again after being emptied, this time to show that destroying the holder releases the
  // elements without an explicit resize.
  items->setArraySize(h, 2);
  items->setByIndex(h, 0, a);
  items->setByIndex(h, 1, b);
  h->unlink();
  EXPECT_EQ(a->_nRefCount, 1);
  EXPECT_EQ(b->_nRefCount, 1);
  a->unlink();
  b->unlink();
}

TEST_F(Objects, ReferencesRefuseObjectsOfOtherClasses) {
  const auto* strong = field<ObjectFieldAbstract>(cHolder::__pClassObject, "pStrong");
  const auto* items = field<ObjectArrayFieldAbstract>(cHolder::__pClassObject, "items");
  cHolder* h = make<cHolder>();
  cHolder* derived = make<cHolder>();
  Object* plain = Object::_create();
  // A derived object is type safe, a plain Object is not.
  EXPECT_TRUE(strong->isTypeSafe(derived));
  EXPECT_FALSE(strong->isTypeSafe(plain));
  // Null fails the type test, although set() accepts null to clear a reference. The casts choose
  // between the overload for objects and the one for class objects.
  EXPECT_FALSE(strong->isTypeSafe(static_cast<const Object*>(nullptr)));
  EXPECT_FALSE(strong->isTypeSafe(static_cast<const ClassObject*>(nullptr)));
  // Asked about a class instead of an instance: could objects of that class be stored here?
  EXPECT_TRUE(items->isTypeSafe(cItem::__pClassObject));
  EXPECT_FALSE(items->isTypeSafe(Object::__pClassObject));

  // The handler is global, so it is silenced just for the two refused writes and put back before
  // the checks.
  zuvo::Platform::setDiagnosisHandler([](zuvo::ErrorLevel, const char*) {});
  strong->set(h, plain);
  items->setArraySize(h, 1);
  items->setByIndex(h, 0, plain);
  zuvo::Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
  EXPECT_EQ(h->pStrong, nullptr);
  EXPECT_EQ(h->items[0], nullptr);
  // Still 1: a refused write must not link the object it turned away.
  EXPECT_EQ(plain->_nRefCount, 1);
  strong->set(h, derived);
  EXPECT_EQ(h->pStrong, derived);
  h->unlink();
  derived->unlink();
  plain->unlink();
}

// ---------------------------------------------------------------------------------------------
// Clones

struct Fixture {
  // The fixture owns one reference to each of these four objects, on top of those that src holds
  // through its members. release() gives them back.
  cHolder* src;
  cItem* target;
  cItem* other;  // the weak target
  cItem* element;
};

// Leaves these counts for the clone tests to build on: src 1, target 2, other 1, element 3.
Fixture build() {
  Fixture f{make<cHolder>(), make<cItem>(), make<cItem>(), make<cItem>()};
  f.src->fWeight = 7.25f;
  f.src->name.set("source");
  f.src->uTag = 41;
  f.target->uTag = 5;
  f.target->name.set("target");
  f.src->pStrong = f.target;
  // The assignment above bypasses the field object, so the holder's reference is added by hand.
  // Without it, destroying src would release a reference it never took.
  f.target->link();
  f.src->pWeak = f.other;
  f.src->items.setArraySize(3);
  // Unlike the plain member, the array's set() does its own linking, so no link() call follows.
  f.src->items.set(0, f.element);
  f.src->items.set(2, f.element);  // slot 1 stays null
  f.src->indices.setArraySize(2);
  f.src->indices[0] = 3;
  f.src->indices[1] = 65535;
  return f;
}

// Call once per fixture, after any copies are dropped. Unlinking src destroys it and takes target
// from 2 to 1 and element from 3 to 1; the remaining calls then destroy them.
void release(Fixture& f) {
  f.src->unlink();
  f.target->unlink();
  f.other->unlink();
  f.element->unlink();
}

TEST_F(Objects, ShallowCloneSharesReferencedObjects) {
  Fixture f = build();
  auto* copy = static_cast<cHolder*>(ClassObject::clone(f.src, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->_pRTTI, cHolder::__pClassObject);
  // The count belongs to the new object and is not copied from the source.
  EXPECT_EQ(copy->_nRefCount, 1);
  EXPECT_EQ(copy->fWeight, 7.25f);
  EXPECT_EQ(copy->name, kormelin::String("source"));
  EXPECT_EQ(copy->uTag, 41u);
  ASSERT_EQ(copy->indices.getSize(), 2);
  EXPECT_EQ(copy->indices[1], 65535);
  // Plain values are duplicated into storage of the copy's own, so the two arrays can change
  // independently.
  EXPECT_NE(copy->indices._pData, f.src->indices._pData);
  EXPECT_EQ(copy->pStrong, f.target);
  // One reference each from the fixture, src and the copy.
  EXPECT_EQ(f.target->_nRefCount, 3);
  EXPECT_EQ(copy->pWeak, f.other);
  EXPECT_EQ(f.other->_nRefCount, 1);
  ASSERT_EQ(copy->items.getSize(), 3);
  EXPECT_EQ(copy->items[0], f.element);
  EXPECT_EQ(copy->items[1], nullptr);
  // The fixture holds one, and src and the copy hold two each through slots 0 and 2.
  EXPECT_EQ(f.element->_nRefCount, 5);
  // userCopy ran last, on the copied fields.
  EXPECT_EQ(copy->copySource, f.src);
  EXPECT_EQ(copy->tagAtUserCopy, 41u);
  copy->unlink();
  EXPECT_EQ(f.target->_nRefCount, 2);
  EXPECT_EQ(f.element->_nRefCount, 3);
  release(f);
}

TEST_F(Objects, DeepCloneCopiesStrongTargetsAndKeepsWeakOnes) {
  Fixture f = build();
  auto* copy = static_cast<cHolder*>(ClassObject::clone(f.src, true));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->fWeight, 7.25f);
  ASSERT_NE(copy->pStrong, nullptr);
  EXPECT_NE(copy->pStrong, f.target);
  // The copy is the sole owner of the cloned target, so dropping the copy destroys it too.
  EXPECT_EQ(copy->pStrong->_nRefCount, 1);
  EXPECT_EQ(copy->pStrong->uTag, 5u);
  EXPECT_EQ(copy->pStrong->name, kormelin::String("target"));
  EXPECT_EQ(f.target->_nRefCount, 2);
  EXPECT_EQ(copy->pWeak, f.other);
  EXPECT_EQ(f.other->_nRefCount, 1);
  ASSERT_EQ(copy->items.getSize(), 3);
  EXPECT_NE(copy->items[0], f.element);
  // The source has the same element in both slots, but a deep clone does not preserve that
  // sharing.
  EXPECT_NE(copy->items[0], copy->items[2]);  // each element cloned on its own
  EXPECT_EQ(copy->items[1], nullptr);
  EXPECT_EQ(copy->items[0]->_nRefCount, 1);
  EXPECT_EQ(f.element->_nRefCount, 3);
  EXPECT_EQ(copy->tagAtUserCopy, 41u);
  const int alive = cItem::alive;
  copy->unlink();  // the copy and its three clones
  // Four objects go: the copy, the clone behind pStrong and the clones in slots 0 and 2. The weak
  // target and the null slot add none.
  EXPECT_EQ(cItem::alive, alive - 4);
  release(f);
}

TEST_F(Objects, CopyingIntoExistingObjects) {
  Fixture f = build();
  cHolder* dst = make<cHolder>();
  cItem* old = make<cItem>();
  dst->pStrong = old;
  // Brings old to 2, so that the test still owns it after the copy replaces it and can read its
  // count.
  old->link();
  ClassObject::shallowCopy(dst, f.src);
  EXPECT_EQ(dst->pStrong, f.target);
  EXPECT_EQ(old->_nRefCount, 1);  // the replaced target was released
  EXPECT_EQ(dst->tagAtUserCopy, 41u);
  ClassObject::deepCopy(dst, f.src);
  EXPECT_NE(dst->pStrong, f.target);
  // The deep copy put a clone in place of the shared target, whose count thus fell from 3 back to
  // 2.
  EXPECT_EQ(f.target->_nRefCount, 2);

  // Onto itself nothing changes.
  const int targetCount = f.target->_nRefCount;
  const int elementCount = f.element->_nRefCount;
  ClassObject::shallowCopy(f.src, f.src);
  ClassObject::deepCopy(f.src, f.src);
  // A deep copy that ran in full would have put a clone here, so the unchanged pointer shows that
  // source and destination being the same is recognised.
  EXPECT_EQ(f.src->pStrong, f.target);
  EXPECT_EQ(f.target->_nRefCount, targetCount);
  EXPECT_EQ(f.element->_nRefCount, elementCount);
  EXPECT_EQ(f.src->items.getSize(), 3);
  EXPECT_EQ(f.src->indices[1], 65535);
  dst->unlink();
  old->unlink();
  release(f);
}

TEST_F(Objects, CloneOfNothingOrOfAnAbstractClass) {
  EXPECT_EQ(ClassObject::clone(nullptr, true), nullptr);
  EXPECT_EQ(ClassObject::clone(nullptr, false), nullptr);
  const ClassObject* shape = TestSchema::cShape::__pClassObject;
  EXPECT_FALSE(shape->isConcrete());
  // An abstract class still has a class object with a name and fields, but both forms of creation
  // return null, so callers must check the result.
  EXPECT_EQ(shape->_create(), nullptr);
  EXPECT_EQ(shape->_create("x", 1), nullptr);
  EXPECT_EQ(fieldNames(shape), std::vector<std::string>{"nSides"});
  // Its destroy does nothing: handed a live object, the object survives.
  cItem* item = make<cItem>();
  shape->destroy(item);
  EXPECT_EQ(item->_nRefCount, 1);
  item->unlink();
}

// ---------------------------------------------------------------------------------------------
// Type tests

TEST_F(Objects, TypeTestsFollowTheParentChain) {
  const ClassObject* root = Object::__pClassObject;
  const ClassObject* item = cItem::__pClassObject;
  const ClassObject* holder = cHolder::__pClassObject;
  const ClassObject* node = TestSchema::cNode::__pClassObject;
  // One row per pair of classes. A class counts as a subclass of itself but not as a superclass of
  // itself, and null is neither.
  struct Case {
    const ClassObject* c;
    const ClassObject* other;
    bool sub;
    bool super;
  };
  const Case cases[] = {
      {holder, holder, true, false}, {holder, item, true, false}, {holder, root, true, false},
      {item, holder, false, true},   {root, holder, false, true}, {item, node, false, false},
      {node, item, false, false},    {item, nullptr, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.c->isSubClassOf(c.other), c.sub) << c.c->_pName;
    EXPECT_EQ(c.c->isSuperClassOf(c.other), c.super) << c.c->_pName;
  }

  cHolder* h = make<cHolder>();
  cItem* i = make<cItem>();
  // A successful cast returns the same pointer; the class object only decides whether the object's
  // class is its own or a descendant.
  EXPECT_EQ(item->dynamicCast(h), h);
  EXPECT_EQ(holder->dynamicCast(i), nullptr);
  EXPECT_EQ(node->dynamicCast(static_cast<const Object*>(h)), nullptr);
  EXPECT_EQ(holder->dynamicCast(static_cast<Object*>(nullptr)), nullptr);
  EXPECT_EQ(root->dynamicCast(i), i);  // the base class object casts nothing away
  // The static form on the class gives the same answers without naming the class object.
  EXPECT_EQ(cItem::dynamicCast(h), h);
  EXPECT_EQ(cHolder::dynamicCast(static_cast<Object*>(i)), nullptr);
  EXPECT_EQ(cHolder::dynamicCast(static_cast<const Object*>(h)), h);
  EXPECT_TRUE(h->isKindOf(item));
  EXPECT_FALSE(i->isKindOf(holder));
  EXPECT_FALSE(i->isKindOf(nullptr));
  h->unlink();
  i->unlink();
}

// ---------------------------------------------------------------------------------------------
// Class objects

TEST_F(Objects, ClassNames) {
  // A class object built directly starts with the root's name and library until it is renamed.
  ClassObject c;
  EXPECT_STREQ(c._pName, "kormelin::Object");
  EXPECT_EQ(c._pOwnerLibrary, kormelin::Libkormelin::getLibrary());
  c.setTemplateClassName("kormelin::PrimitiveField", "float");
  EXPECT_STREQ(c._pName, "kormelin::PrimitiveField<float>");
  // The full name would be 20 + 400 + 2 = 422 characters, which is more than the limit, so it gets
  // cut.
  const std::string longArg(400, 'x');
  c.setTemplateClassName("kormelin::ArrayField", longArg.c_str());
  EXPECT_EQ(std::string(c._pName).size(), ClassObject::kTemplateNameLimit);
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // cut took the end of the name.
  EXPECT_EQ(std::string(c._pName).rfind("kormelin::ArrayField<xxx", 0), 0u);
  c.setClassName(nullptr);
  EXPECT_EQ(c._pName, nullptr);
  c.setClassName("ns::Named");
  EXPECT_STREQ(c._pName, "ns::Named");
  // Deleting a class object that is not the root's leaves the root registered.
  EXPECT_NE(Object::__pClassObject, nullptr);
}

TEST_F(Objects, RegisteredClassesKeepTheirNames) {
  ClassObject* item = cItem::__pClassObject;
  zuvo::Platform::setDiagnosisHandler([](zuvo::ErrorLevel, const char*) {});
  item->setClassName("TestSchema::Renamed");
  zuvo::Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
  EXPECT_STREQ(item->_pName, "TestSchema::cItem");
  // Lookup by name still finds the class, which a rename after registration would have put at odds
  // with its stored name.
  EXPECT_EQ(system().getClassByName("TestSchema::cItem"), item);
}

TEST_F(Objects, SubclassListRunsNewestFirst) {
  // These objects live on the stack and link to one another by plain pointers, so the test takes
  // the list apart before they go out of scope.
  ClassObject parent;
  ClassObject first;
  ClassObject second;
  ClassObject third;
  first.setClassName("first");
  second.setClassName("second");
  third.setClassName("third");
  // Each new subclass goes to the head of the list, giving third, second, first.
  ClassObject::associateClass(&parent, &first);
  ClassObject::associateClass(&parent, &second);
  ClassObject::associateClass(&parent, &third);
  EXPECT_EQ(subclassNames(&parent), (std::vector<std::string>{"third", "second", "first"}));
  EXPECT_EQ(second._pSuperClass, &parent);
  // Removal from the middle: third must now point to first, and the links of second are cleared.
  ClassObject::dissociateClass(&parent, &second);
  EXPECT_EQ(subclassNames(&parent), (std::vector<std::string>{"third", "first"}));
  EXPECT_EQ(second._pSuperClass, nullptr);
  EXPECT_EQ(second._pSibling, nullptr);
  ClassObject::dissociateClass(&parent, &second);  // not in the list: nothing happens
  // Removes the head and then the last entry, which must leave the parent's list pointer null.
  ClassObject::dissociateClass(&parent, &third);
  ClassObject::dissociateClass(&parent, &first);
  EXPECT_EQ(parent._pSubClass, nullptr);
}

TEST_F(Objects, FieldListKeepsRegistrationOrder) {
  const ClassObject* item = cItem::__pClassObject;
  // Fields are appended at the tail, the reverse of the subclass list, so uTag as the third field
  // is two steps from the head.
  EXPECT_EQ(fieldNames(item), (std::vector<std::string>{"fWeight", "name", "uTag"}));
  EXPECT_EQ(item->getFieldByName("uTag"), item->_pFieldList->_pNextField->_pNextField);
  EXPECT_EQ(item->getFieldByName("pStrong"), nullptr);  // a subclass's field
  EXPECT_EQ(item->getFieldByName(nullptr), nullptr);
  EXPECT_EQ(cHolder::__pClassObject->getFieldByName("fWeight"), nullptr);  // an ancestor's field

  // Fresh fields of each kind in a class of their own; releasing one takes it off the list.
  ClassObject owner;
  // Each field has a class object of its own, from which a fresh, unregistered field instance can
  // be created.
  ClassObject* const kinds[] = {cItem::uTagFieldClass::getInstance(), cHolder::pStrongFieldClass::getInstance(),
                                cHolder::itemsFieldClass::getInstance(), cHolder::indicesFieldClass::getInstance()};
  FieldObject* fields[4];
  for (int i = 0; i < 4; ++i) {
    fields[i] = static_cast<FieldObject*>(kinds[i]->_create());
    ASSERT_NE(fields[i], nullptr);
    EXPECT_EQ(fields[i]->_pRTTI, kinds[i]);
    owner.registerField(fields[i]);
    EXPECT_EQ(fields[i]->_pOwnerClass, &owner);
    // Registering sets the owner but takes no reference, so the list does not keep its fields
    // alive.
    EXPECT_EQ(fields[i]->_nRefCount, 1);
  }
  // Linking a listed field a second time could make the chain loop or lose its tail; the order and
  // length must stay as they were.
  owner.registerField(fields[1]);  // already listed: the list stays a list
  EXPECT_EQ(fieldNames(&owner), (std::vector<std::string>{"uTag", "pStrong", "items", "indices"}));
  EXPECT_EQ(owner.getFieldByName("items"), fields[2]);
  // The last unlink destroys the field, which uses its owner link to leave the list. The owner
  // therefore has to outlive its registered fields.
  fields[1]->unlink();
  EXPECT_EQ(fieldNames(&owner), (std::vector<std::string>{"uTag", "items", "indices"}));
  fields[3]->unlink();
  EXPECT_EQ(fieldNames(&owner), (std::vector<std::string>{"uTag", "items"}));
  // Taking a field off by hand does not destroy it; the test still holds its reference and
  // releases it below.
  owner.unregisterField(fields[0]);
  EXPECT_EQ(fieldNames(&owner), std::vector<std::string>{"items"});
  EXPECT_EQ(fields[0]->_pNextField, nullptr);
  EXPECT_EQ(fields[0]->_pOwnerClass, &owner);  // the owner link is not changed
  fields[0]->_pOwnerClass = nullptr;           // without an owner the release skips that step
  fields[0]->unlink();
  fields[2]->unlink();
  EXPECT_EQ(owner._pFieldList, nullptr);
}

}  // namespace
