// Shapes and shape headers: a new shape and its copies; a header's counts by fill type, its
// name lists in order of first use, its UV handler lists (exact match first, then the prefix
// rule, -1 for a texture without match or slot without texture), stored lists kept, the shape
// slots made, resized and copied, and the 65535-shape limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/tests/SchemaSupport.h"

namespace {

using namespace schema_test;
using _sSerial::_sDisplayList;
using _sSerial::_sShape;
using _sSerial::_sShapeHeader;
using _sSerial::_sState;
using _sSerial::_sTexture;

class ShapeHeader : public SchemaFramework {
protected:
  void TearDown() override {
    for (kormelin::Object* o : _owned) o->unlink();
    _owned.clear();
    SchemaFramework::TearDown();
  }

  // Objects the database would own; released after the test.
  template <class X>
  X* owned() {
    X* x = make<X>();
    _owned.push_back(x);
    return x;
  }

  _sTexture* texture(const char* name) {
    auto* t = owned<_sTexture>();
    t->setName(name);
    return t;
  }

  _sState* state(const char* name, unsigned char fill, std::vector<_sTexture*> textures = {}) {
    auto* s = owned<_sState>();
    s->setName(name);
    s->fillType = fill;
    s->texture.setArraySize(static_cast<int32_t>(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i) s->texture.set(static_cast<int32_t>(i), textures[i]);
    return s;
  }

  // A header whose slots hold a shape with each state (a null state: a slot without shape).
  static _sShapeHeader* header(const std::vector<_sState*>& states) {
    auto* h = make<_sShapeHeader>();
    h->createShape(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i] == nullptr) {
        h->shape.set(static_cast<int32_t>(i), nullptr);
        continue;
      }
      h->getShape(i)->state = states[i];
    }
    return h;
  }

  static std::vector<std::string> names(const kormelin::Vector<kormelin::String>& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list._size; ++i) out.emplace_back(list[i].getText());
    return out;
  }

  static std::vector<int32_t> uv(const _sShapeHeader* h, uint32_t j) {
    std::vector<int32_t> out;
    for (uint32_t k = 0; k < h->uvHandlerList[j].size(); ++k) out.push_back(h->uvHandlerList[j][k]);
    return out;
  }

  std::vector<kormelin::Object*> _owned;
};

}  // namespace

TEST_F(ShapeHeader, ANewShapeAndItsCopiesShareStateAndDisplayList) {
  _sShape* s = make<_sShape>();
  EXPECT_EQ(s->state, nullptr);
  EXPECT_EQ(s->displayList, nullptr);
  EXPECT_EQ(s->BSphere.w, 0.0f);
  EXPECT_EQ(s->BBoxSize.x, 0.0f);
  _sState* st = owned<_sState>();
  _sDisplayList* dl = owned<_sDisplayList>();
  s->state = st;
  s->displayList = dl;
  s->BSphere = {1, 2, 3, 4};
  for (const bool deep : {true, false}) {
    auto* copy = _sShape::dynamicCast(kormelin::ClassObject::clone(s, deep));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, s);
    EXPECT_EQ(copy->state, st);
    EXPECT_EQ(copy->displayList, dl);
    EXPECT_EQ(copy->BSphere.w, 4.0f);
    copy->unlink();
  }
  s->unlink();
  EXPECT_EQ(st->getRefCount(), 1);  // neither linked nor released
  EXPECT_EQ(dl->getRefCount(), 1);
  _sShapeHeader* h = make<_sShapeHeader>();
  EXPECT_EQ(_sShape::dynamicCast(h), nullptr);
  h->unlink();
}

TEST_F(ShapeHeader, InitializeCountsByFillTypeAndSkipsSlotsWithoutShapeOrState) {
  _sShapeHeader* h =
      header({state("a", 0), state("b", 0), state("c", 7), nullptr, state("d", 1), state("e", 2), state("f", 2)});
  h->getShape(1)->state = nullptr;  // a shape without state
  h->alphaTestShapeNumber = 9;
  EXPECT_EQ(h->initialize(), 1);
  EXPECT_EQ(h->opaqueShapeNumber, 2);  // a and c (7 draws as opaque)
  EXPECT_EQ(h->alphaTestShapeNumber, 1);
  EXPECT_EQ(h->transparentShapeNumber, 2);
  EXPECT_EQ(names(h->stateNameList), (std::vector<std::string>{"a", "c", "d", "e", "f"}));
  ASSERT_EQ(h->uvHandlerList.size(), 7u);
  h->unlink();

  // No shapes at all.
  _sShapeHeader* empty = make<_sShapeHeader>();
  EXPECT_EQ(empty->initialize(), 1);
  EXPECT_EQ(empty->opaqueShapeNumber + empty->alphaTestShapeNumber + empty->transparentShapeNumber, 0);
  EXPECT_EQ(empty->stateNameList._size, 0);
  EXPECT_EQ(empty->textureNameList._size, 0);
  EXPECT_EQ(empty->uvHandlerList.size(), 0u);
  empty->unlink();
}

TEST_F(ShapeHeader, NameListsHoldEachNameOnceInOrderOfFirstUse) {
  _sTexture* a = texture("a");
  _sTexture* b = texture("b");
  _sTexture* c = texture("c");
  _sTexture* unnamed = texture("");
  _sState* s1 = state("s1", 0, {a, b});
  _sShapeHeader* h =
      header({s1, state("s2", 0, {b, nullptr, c}), s1, state("s1", 0, {unnamed, a}), state("", 0, {unnamed})});
  h->initialize();
  EXPECT_EQ(names(h->stateNameList), (std::vector<std::string>{"s1", "s2", ""}));
  EXPECT_EQ(names(h->textureNameList), (std::vector<std::string>{"a", "b", "c", ""}));
  // The null texture slot keeps its place in its shape's UV list.
  EXPECT_EQ(uv(h, 1), (std::vector<int32_t>{1, -1, 2}));
  // The empty name is found exactly, at its own position.
  EXPECT_EQ(uv(h, 3), (std::vector<int32_t>{3, 0}));
  h->unlink();
}

TEST_F(ShapeHeader, UVHandlersMatchExactlyFirstThenByPrefix) {
  const struct {
    const char* name;  // null: a slot without texture
    int32_t handler;
  } cases[] = {
      {"tex", 0},               // exact
      {"tex2", 1},              // exact, although "tex" is its beginning
      {"texture", 0},           // no exact entry: "tex" is its beginning
      {"ot", 2},                // no exact entry: it is the beginning of "other"
      {"zzz", -1},              // matches nothing
      {nullptr, -1},  {"", 0},  // the empty text matches the first entry
  };
  std::vector<_sTexture*> textures;
  for (const auto& c : cases) textures.push_back(c.name != nullptr ? texture(c.name) : nullptr);
  _sShapeHeader* h = header({state("s", 0, textures)});
  // Stored lists, kept by initialize (the state list stays empty).
  h->textureNameList.setArraySize(3);
  h->textureNameList[0].set("tex");
  h->textureNameList[1].set("tex2");
  h->textureNameList[2].set("other");
  h->initialize();
  EXPECT_EQ(names(h->textureNameList), (std::vector<std::string>{"tex", "tex2", "other"}));
  EXPECT_EQ(h->stateNameList._size, 0);
  ASSERT_EQ(h->uvHandlerList.size(), 1u);
  ASSERT_EQ(h->uvHandlerList[0].size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name != nullptr ? cases[k].name : "(no texture)");
    EXPECT_EQ(h->uvHandlerList[0][static_cast<uint32_t>(k)], cases[k].handler);
  }
  // Without texture names nothing is added.
  h->textureNameList.setArraySize(0);
  h->stateNameList.setArraySize(1);
  h->createUVHanderList();
  EXPECT_EQ(h->uvHandlerList[0].size(), 0u);
  h->unlink();
}

TEST_F(ShapeHeader, AStateOf128TexturesOrMoreAddsNone) {
  for (const int count : {127, 128, 200}) {
    SCOPED_TRACE(count);
    std::vector<_sTexture*> textures(static_cast<size_t>(count), texture("t"));
    _sShapeHeader* h = header({state("s", 0, textures)});
    h->initialize();
    const size_t used = count < 128 ? static_cast<size_t>(count) : 0;
    EXPECT_EQ(h->textureNameList._size, used > 0 ? 1 : 0);
    EXPECT_EQ(h->uvHandlerList[0].size(), used);
    h->unlink();
  }
}

TEST_F(ShapeHeader, CreateShapeAndChangeShapeNumber) {
  _sShapeHeader* h = make<_sShapeHeader>();
  h->createShape(5);
  _sShape* keep = h->getShape(4);
  keep->link();
  h->stateNameList.setArraySize(1);
  h->alphaTestShapeNumber = 3;
  h->transparentShapeNumber = 2;
  h->createShape(3);
  EXPECT_EQ(h->getShapeNumber(), 3);
  EXPECT_EQ(keep->getRefCount(), 1);  // released by the header
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(h->getShape(i), nullptr);
    EXPECT_EQ(h->getShape(i)->getRefCount(), 1);
    EXPECT_EQ(h->getShape(i)->state, nullptr);
  }
  EXPECT_EQ(h->opaqueShapeNumber, 3);
  EXPECT_EQ(h->alphaTestShapeNumber, 0);
  EXPECT_EQ(h->transparentShapeNumber, 0);
  EXPECT_EQ(h->stateNameList._size, 1);  // the lists are left as they are

  // Growing keeps the shapes and adds empty slots; both name lists are emptied.
  _sShape* first = h->getShape(0);
  h->textureNameList.setArraySize(2);
  h->changeShapeNumber(6);
  EXPECT_EQ(h->getShapeNumber(), 6);
  EXPECT_EQ(h->getShape(0), first);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(h->getShape(i), nullptr);
  EXPECT_EQ(h->stateNameList._size, 0);
  EXPECT_EQ(h->textureNameList._size, 0);
  // Shrinking releases the shapes past the new count; an equal count changes nothing.
  h->getShape(1)->link();
  _sShape* second = h->getShape(1);
  h->changeShapeNumber(1);
  EXPECT_EQ(h->getShapeNumber(), 1);
  EXPECT_EQ(h->getShape(0), first);
  EXPECT_EQ(second->getRefCount(), 1);
  second->unlink();
  h->changeShapeNumber(1);
  EXPECT_EQ(h->getShape(0), first);
  // Asking for more than 65535 changes nothing.
  h->stateNameList.setArraySize(1);
  h->changeShapeNumber(65536);
  h->createShape(70000);
  EXPECT_EQ(h->getShapeNumber(), 1);
  EXPECT_EQ(h->stateNameList._size, 1);
  h->changeShapeNumber(0);
  EXPECT_EQ(h->getShapeNumber(), 0);
  EXPECT_EQ(h->shape._pData, nullptr);

  // setShape hands the caller's reference over and takes none.
  h->createShape(1);
  _sShape* old = h->getShape(0);
  old->link();
  _sShape* mine = make<_sShape>();
  h->setShape(0, mine);
  EXPECT_EQ(h->getShape(0), mine);
  EXPECT_EQ(mine->getRefCount(), 1);
  EXPECT_EQ(old->getRefCount(), 2);  // not released
  old->unlink();
  old->unlink();
  h->unlink();
  keep->unlink();
}

TEST_F(ShapeHeader, CopiesCarryTheStoredFieldsOnly) {
  _sState* s = state("s", 2, {texture("t")});
  _sShapeHeader* h = header({s, s});
  h->flag = _sShapeHeader::kFLAG_SKINNED | 0x80000;
  h->sortGroup = 3;
  h->initialize();
  for (const bool deep : {true, false}) {
    SCOPED_TRACE(deep);
    auto* c = _sShapeHeader::dynamicCast(kormelin::ClassObject::clone(h, deep));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->flag, 0x80001u);
    EXPECT_EQ(c->sortGroup, 3);
    EXPECT_EQ(names(c->stateNameList), names(h->stateNameList));
    EXPECT_EQ(c->opaqueShapeNumber + c->alphaTestShapeNumber + c->transparentShapeNumber, 0);
    EXPECT_EQ(c->uvHandlerList.size(), 0u);
    ASSERT_EQ(c->getShapeNumber(), 2);
    EXPECT_EQ(c->getShape(0) == h->getShape(0), !deep);
    EXPECT_EQ(c->getShape(0)->state, s);
    c->initialize();
    EXPECT_EQ(c->transparentShapeNumber, 2);
    c->unlink();
  }
  EXPECT_EQ(h->getShape(0)->getRefCount(), 1);
  h->unlink();
}

TEST_F(ShapeHeader, AStreamOfMoreThan65535ShapesIsRefused) {
  for (const int32_t count : {65535, 65536}) {
    SCOPED_TRACE(count);
    _sShapeHeader* h = make<_sShapeHeader>();
    h->shape.setArraySize(count);  // empty slots
    const Bytes bytes = writeMemory(h);
    h->unlink();
    DiagnosisLog::entries.clear();
    kormelin::Object* back = readMemory(bytes);
    if (count == 65535) {
      ASSERT_NE(back, nullptr) << DiagnosisLog::all();
      EXPECT_EQ(_sShapeHeader::dynamicCast(back)->getShapeNumber(), 65535);
      back->unlink();
      continue;
    }
    EXPECT_EQ(back, nullptr);
    EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "postDeserialize rejected by _sSerial::_sShapeHeader.\n"))
        << DiagnosisLog::all();
  }
}
