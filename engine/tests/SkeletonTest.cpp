// Skeletons and bones: new bones, look-ups by name and full name (empty slots skipped, a null
// text as ""), deep and shallow copies with their weak links, storing into a slot, a bone's
// defaults, its parameter array, copies, and its 17 fields through a stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/tests/SchemaSupport.h"

namespace {

using namespace schema_test;
using _sSerial::_sBone;
using _sSerial::_sMatrix34;
using _sSerial::_sShapeHeader;
using _sSerial::_sSkeleton;
using _sSerial::_sVariant;

// Gives the tests ready-made skeletons and an exact matrix check. A test owns the one reference
// that skeleton() hands back and ends it with unlink(). Names are built from the slot index, so a
// bone found by name can be traced to its slot.
class Skeleton : public SchemaFramework {
protected:
  // A skeleton of n bones named "b0", "b1" … with full names "root/b0" …
  static _sSkeleton* skeleton(int n) {
    auto* s = make<_sSkeleton>();
    // The count is unsigned here, so a negative n would turn into a huge number of bones; n has to
    // be zero or more.
    s->createBone(static_cast<unsigned long>(n));
    for (int i = 0; i < n; ++i) {
      s->getBone(i)->setName(("b" + std::to_string(i)).c_str());
      s->getBone(i)->setFullName(("root/b" + std::to_string(i)).c_str());
    }
    return s;
  }

  // Tests for ones at [0][0], [1][1] and [2][2] and zeros elsewhere, the fourth column included.
  // The comparison is exact, which suits stored defaults but not computed matrices; a NaN fails
  // it.
  static bool isIdentity(const _sMatrix34& m) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {
        if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
      }
    }
    return true;
  }
};

}  // namespace

TEST_F(Skeleton, CreateBoneReplacesTheBonesWithNewDefaultOnes) {
  _sSkeleton* s = skeleton(5);
  s->blendBoneNumber = 12;
  _sBone* held = s->getBone(2);
  // Takes the count from 1 to 2, so this bone outlives the replacement below. Its count of 1
  // afterwards shows that the skeleton gave up exactly its own reference; without the link there
  // would be no bone left to ask.
  held->link();
  s->createBone(3);
  EXPECT_EQ(s->getBoneNumber(), 3);
  EXPECT_EQ(held->getRefCount(), 1);  // released; the others are gone
  for (int i = 0; i < 3; ++i) {
    const _sBone* b = s->getBone(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getRefCount(), 1);
    EXPECT_STREQ(b->getName(), "");
    EXPECT_EQ(b->parentIndex, 0);
  }
  EXPECT_EQ(s->blendBoneNumber, 12u);
  // destroyBone() does not change the number of slots, still 3 here. It takes createBone(0) to
  // bring the count to 0 and the array pointer to null.
  s->destroyBone();
  EXPECT_EQ(s->getBoneNumber(), 3);
  s->createBone(0);
  EXPECT_EQ(s->getBoneNumber(), 0);
  EXPECT_EQ(s->bone._pData, nullptr);
  // This is the last reference to the old bone, as the skeleton dropped its own in createBone(3).
  held->unlink();
  s->unlink();
}

TEST_F(Skeleton, LookUpsByNameAndFullName) {
  _sSkeleton* empty = make<_sSkeleton>();
  // With no slots there is nothing to match, even for an empty text. Once two bones named ""
  // exist, the same calls return the one in slot 0.
  EXPECT_EQ(empty->getBoneByName(""), nullptr);
  EXPECT_EQ(empty->getBoneByName(nullptr), nullptr);
  empty->createBone(2);
  EXPECT_EQ(empty->getBoneByName(""), empty->getBone(0));  // new bones are named ""
  EXPECT_EQ(empty->getBoneByName(nullptr), empty->getBone(0));
  empty->unlink();

  _sSkeleton* s = skeleton(7);
  // Slots 2 and 5 now share the name "b2", and the table expects slot 2: the lowest slot wins. The
  // full name of bone 5 stays "root/b5", since the two names are set separately.
  s->getBone(5)->setName("b2");
  s->getBone(6)->setName("same");
  s->getBone(6)->setFullName("same");
  s->bone.set(0, nullptr);  // an empty slot is skipped
  // A match needs the whole text in the same case: "B2" and the mere beginning "b" find nothing.
  // Each look-up reads only its own name, so "root/b2" is found by full name alone. "b0" is gone
  // with its slot, and "" finds nothing because the bones left all have names.
  const struct {
    const char* text;
    bool full;
    int index;  // -1: none
  } cases[] = {
      {"b2", false, 2}, {"B2", false, -1},    {"root/b2", false, -1}, {"root/b2", true, 2},
      {"b2", true, -1}, {"same", false, 6},   {"same", true, 6},      {"b0", false, -1},
      {"", false, -1},  {"root/b4", true, 4}, {"b", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.full ? " (full)" : ""));
    const _sBone* got = c.full ? s->getBoneByFullName(c.text) : s->getBoneByName(c.text);
    EXPECT_EQ(got, c.index < 0 ? nullptr : s->getBone(c.index));
  }
  s->unlink();
}

TEST_F(Skeleton, CopiesOwnOrShareTheBonesAndKeepTheWeakLinks) {
  _sSkeleton* s = skeleton(4);
  _sShapeHeader* header = make<_sShapeHeader>();
  // The links are plain assignments that add no reference, which is why the header's count is
  // still 1 after the deep copy.
  s->getBone(1)->parent = s->getBone(0);
  s->getBone(1)->parentIndex = 0;
  s->getBone(0)->child = s->getBone(1);
  s->getBone(1)->sibling = s->getBone(2);
  s->getBone(1)->shapeHeader = header;
  // A hole in the array has to survive the copy as a hole: the deep copy keeps four slots with the
  // last one null.
  s->bone.set(3, nullptr);

  // clone() returns a general object, so the cast comes back null if the copy is of another class.
  // The second argument chooses between new bones (true) and shared ones (false).
  auto* deep = _sSkeleton::dynamicCast(kormelin::ClassObject::clone(s, true));
  ASSERT_NE(deep, nullptr);
  ASSERT_EQ(deep->getBoneNumber(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(deep->getBone(i), s->getBone(i));
    EXPECT_EQ(deep->getBone(i)->getRefCount(), 1);
    EXPECT_STREQ(deep->getBone(i)->getName(), s->getBone(i)->getName());
  }
  EXPECT_EQ(deep->getBone(3), nullptr);
  EXPECT_EQ(deep->getBone(1)->parentIndex, 0);
  // The pointer is copied as it is and not redirected to the copy's own bone 0. A deep copy's
  // links are therefore good only as long as the source's bones live, and the test follows none of
  // them after releasing s.
  EXPECT_EQ(deep->getBone(1)->parent, s->getBone(0));  // the source's bones
  EXPECT_EQ(deep->getBone(1)->sibling, s->getBone(2));
  EXPECT_EQ(deep->getBone(1)->shapeHeader, header);
  EXPECT_EQ(header->getRefCount(), 1);

  auto* shallow = _sSkeleton::dynamicCast(kormelin::ClassObject::clone(s, false));
  ASSERT_NE(shallow, nullptr);
  EXPECT_EQ(shallow->getBone(1), s->getBone(1));
  // One reference from each skeleton: 1 + 1 = 2. The deep copy adds none, because it has its own
  // bone 1.
  EXPECT_EQ(s->getBone(1)->getRefCount(), 2);
  _sBone* survivor = s->getBone(1);
  deep->unlink();
  s->unlink();
  EXPECT_EQ(survivor->getRefCount(), 1);  // alive in the shallow copy
  EXPECT_STREQ(shallow->getBone(1)->getName(), "b1");

  // Copying a skeleton onto itself, and storing the bone a slot holds, change nothing.
  const kormelin::FieldObject* f = _sSkeleton::getClassObject()->getFieldByName("bone");
  ASSERT_NE(f, nullptr);
  // By now the slot holds the only reference to the survivor. A copy that released the old bone
  // before taking the new one would destroy it when source and target are the same skeleton.
  f->shallowCopy(shallow, shallow);
  f->deepCopy(shallow, shallow);
  EXPECT_EQ(shallow->getBone(1), survivor);
  const auto* field = kormelin::ObjectArrayFieldAbstract::dynamicCast(f);
  // The same rule for a single slot: the old and the new bone are one object with a count of 1, so
  // it must not reach 0 in between. The name is read afterwards to show that the bone is intact.
  field->setByIndex(shallow, 1, survivor);
  EXPECT_EQ(survivor->getRefCount(), 1);
  EXPECT_STREQ(survivor->getName(), "b1");
  shallow->unlink();
  header->unlink();
}

TEST_F(Skeleton, ANewBoneHasTheDefaultsAndHoldsNoLinks) {
  _sBone* b = make<_sBone>();
  EXPECT_STREQ(b->getName(), "");
  EXPECT_STREQ(b->getFullName(), "");
  EXPECT_STREQ(b->parentName.getText(), "");
  EXPECT_FALSE(b->vertexBlendTarget);
  EXPECT_FALSE(b->isInstance);
  EXPECT_EQ(b->parentIndex, 0);
  EXPECT_EQ(b->blendIndex, 0);
  EXPECT_EQ(b->shapeHeaderIndex, 0);
  EXPECT_TRUE(isIdentity(b->mtxLocal));
  EXPECT_TRUE(isIdentity(b->mtxDefault));
  // A scale of one on each axis adds up to exactly 3 in float, so no tolerance is needed.
  EXPECT_EQ(b->scale.x + b->scale.y + b->scale.z, 3.0f);
  EXPECT_EQ(b->rotation.x + b->rotation.y + b->rotation.z, 0.0f);
  // With x, y and z at zero, w = 1 is the rotation that turns nothing, in agreement with the zero
  // angles above.
  EXPECT_EQ(b->quaternion.w, 1.0f);
  EXPECT_EQ(b->quaternion.x + b->quaternion.y + b->quaternion.z, 0.0f);
  EXPECT_EQ(b->translation.x + b->translation.y + b->translation.z, 0.0f);
  EXPECT_EQ(b->userParameter._size, 0);
  EXPECT_EQ(b->shapeHeader, nullptr);
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(b->child, nullptr);
  EXPECT_EQ(b->sibling, nullptr);

  _sBone* parent = make<_sBone>();
  _sShapeHeader* header = make<_sShapeHeader>();
  b->parent = parent;
  b->shapeHeader = header;
  b->userParameter.setArraySize(2);
  b->userParameter[0].setName("a");
  b->userParameter[0].setUserID(5);
  b->userText.set("not copied");
  // Even with false, the parameters are not shared: the copy gets its own array, as the renaming
  // below shows. Only the pointers to parent and header are the same in both bones, and userText
  // is left empty in the copy.
  auto* copy = _sBone::dynamicCast(kormelin::ClassObject::clone(b, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent, parent);
  EXPECT_EQ(copy->shapeHeader, header);
  ASSERT_EQ(copy->userParameter._size, 2);
  EXPECT_EQ(copy->userParameter[0].getUserID(), 5u);  // copied, although never streamed
  copy->userParameter[0].setName("renamed");
  EXPECT_STREQ(b->userParameter[0].getName(), "a");
  EXPECT_STREQ(copy->userText.getText(), "");
  copy->unlink();

  // The parameter array's field: sizing gives empty parameters, storing copies the user ID.
  const auto* field = kormelin::ArrayField<_sSerial::_sParameter>::dynamicCast(
      _sBone::getClassObject()->getFieldByName("userParameter"));
  ASSERT_NE(field, nullptr);
  _sSerial::_sParameter p;
  p.setName("x");
  p.setValue(_sVariant(int32_t{3}));
  p.setUserID(77);
  // Index 1 is the last of the two elements. The field stores a copy of p, user ID included.
  field->setByIndex(b, 1, p);
  EXPECT_EQ(b->userParameter[1].getUserID(), 77u);
  EXPECT_STREQ(b->userParameter[1].getName(), "x");
  // Sizing through the field does not keep the old contents, even when the array grows: element 0
  // was "a" with user ID 5 and is now empty with ID 0. Values that are still needed have to be
  // saved first.
  field->setArraySize(b, 3);
  ASSERT_EQ(b->userParameter._size, 3);
  EXPECT_STREQ(b->userParameter[0].getName(), "");
  EXPECT_EQ(b->userParameter[0].getUserID(), 0u);
  field->setArraySize(b, 0);
  EXPECT_EQ(b->userParameter._pData, nullptr);

  b->unlink();  // releases neither the parent nor the header
  EXPECT_EQ(parent->getRefCount(), 1);
  EXPECT_EQ(header->getRefCount(), 1);
  parent->unlink();
  header->unlink();
}

TEST_F(Skeleton, ASkeletonWithItsBonesThroughStreams) {
  auto* holder = make<SchemaProbe::cHolder>();
  _sShapeHeader* header = make<_sShapeHeader>();
  header->setName("model");
  _sSkeleton* s = skeleton(3);
  s->blendBoneNumber = 9;
  _sBone* b = s->getBone(1);
  b->shapeHeader = header;
  b->parentName.set("b0");
  b->vertexBlendTarget = true;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Gives each element its own value, 0.5 to 11.5 here and 0 down to -11 in mtxDefault, so
      // swapped elements or matrices would show. All of them are exact in float, and the -0.0f at
      // [0][0] of mtxDefault differs from 0.0f under memcmp.
      b->mtxLocal.m[r][c] = static_cast<float>(r * 4 + c) + 0.5f;
      b->mtxDefault.m[r][c] = -static_cast<float>(r * 4 + c);
    }
  }
  b->parentIndex = 0;
  // -1 tests the sign and 70000 a value too large for 16 bits, whose limit is 65535; a narrower
  // field in the stream would change one of them.
  b->blendIndex = -1;
  b->shapeHeaderIndex = 70000;
  b->isInstance = true;
  b->parent = s->getBone(0);
  b->child = s->getBone(2);
  b->sibling = s->getBone(2);
  b->userParameter.setArraySize(1);
  b->userParameter[0].setName("weight");
  b->userParameter[0].setValue(_sVariant(0.25f));
  b->userParameter[0].setUserID(42);
  b->scale = {2, 3, 4};
  b->rotation = {0.1f, 0.2f, 0.3f};
  b->quaternion = {0.5f, 0.5f, 0.5f, 0.5f};
  b->translation = {-1, -2, -3};
  // The order of the two calls fixes the indices read back: skeleton at items[0], header at
  // items[1]. Bone 1 thus refers to an object that comes after its skeleton in the holder. The
  // test later unlinks only the holder, and b is read until then.
  hold(holder, s);
  hold(holder, header);
  for (const char* name : {"skeleton.zfo", "skeleton.zfz"}) {
    SCOPED_TRACE(name);
    writeFile(holder, name);
    kormelin::Object* back = readFile(name);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    const auto* h = SchemaProbe::cHolder::dynamicCast(back);
    const auto* gs = _sSkeleton::dynamicCast(h->items[0]);
    const auto* gh = _sShapeHeader::dynamicCast(h->items[1]);
    ASSERT_TRUE(gs != nullptr && gh != nullptr);
    EXPECT_EQ(gs->blendBoneNumber, 9u);
    ASSERT_EQ(gs->getBoneNumber(), 3);
    const _sBone* g = gs->getBone(1);
    EXPECT_STREQ(g->getName(), "b1");
    EXPECT_STREQ(g->getFullName(), "root/b1");
    // The link leads to the header that was read back, not to the one in memory that was written.
    EXPECT_EQ(g->shapeHeader, gh);
    EXPECT_STREQ(g->parentName.getText(), "b0");
    EXPECT_TRUE(g->vertexBlendTarget);
    EXPECT_EQ(std::memcmp(&g->mtxLocal, &b->mtxLocal, sizeof b->mtxLocal), 0);
    EXPECT_EQ(std::memcmp(&g->mtxDefault, &b->mtxDefault, sizeof b->mtxDefault), 0);
    EXPECT_EQ(g->parentIndex, 0);
    EXPECT_EQ(g->blendIndex, -1);
    EXPECT_EQ(g->shapeHeaderIndex, 70000);
    EXPECT_TRUE(g->isInstance);
    // The links point into the skeleton just read, unlike those of a deep copy, which stay with
    // the source's bones.
    EXPECT_EQ(g->parent, gs->getBone(0));
    EXPECT_EQ(g->child, gs->getBone(2));
    EXPECT_EQ(g->sibling, gs->getBone(2));
    ASSERT_EQ(g->userParameter._size, 1);
    EXPECT_STREQ(g->userParameter[0].getName(), "weight");
    EXPECT_EQ(g->userParameter[0].getValue().getF32(), 0.25f);
    EXPECT_EQ(g->userParameter[0].getUserID(), 0u);  // not streamed
    EXPECT_EQ(std::memcmp(&g->scale, &b->scale, sizeof b->scale), 0);
    // 0.1f, 0.2f and 0.3f are rounded values, so equal bytes mean that the numbers went through
    // with no change of precision.
    EXPECT_EQ(std::memcmp(&g->rotation, &b->rotation, sizeof b->rotation), 0);
    EXPECT_EQ(std::memcmp(&g->quaternion, &b->quaternion, sizeof b->quaternion), 0);
    EXPECT_EQ(std::memcmp(&g->translation, &b->translation, sizeof b->translation), 0);
    EXPECT_EQ(gs->getBone(0)->shapeHeader, nullptr);
    // Releases the objects read from this file before the next one is read; gs, gh and g are of no
    // use after it.
    back->unlink();
  }
  holder->unlink();
}
