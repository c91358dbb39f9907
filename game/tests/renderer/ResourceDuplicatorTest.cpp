// The resource duplicator over shape headers and materials built in memory, with a renderer
// that has no graphics (for its padding texture and debugger pointer) and a recording
// debugger.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceDuplicator.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "kormelin/System.h"

namespace {

// Keeps the material calls in arrival order, so a test can compare them by pointer. It only stores
// the pointers and never reads through them, so entries may stay in the lists after their copies
// are gone.
class RecordingDebugger : public debugger_fake::QuietDebugger {
public:
  void addMaterial(const std::string& groupName, _sSerial::_sState* material) override {
    added.emplace_back(groupName, material);
  }
  void removeMaterial(_sSerial::_sState* material) override { removed.push_back(material); }
  std::vector<std::pair<std::string, _sSerial::_sState*>> added;
  std::vector<_sSerial::_sState*> removed;
};

// A renderer without graphics, published as the installed one while it lives.
struct PublishedRenderer {
  PublishedRenderer() { cRenderer::_pInstance = &renderer; }
  ~PublishedRenderer() {
    // Both pointers are borrowed: the fixture unlinks the texture and the debugger is a local of
    // the test. The renderer member is destroyed only after this body has run, so its destructor
    // finds them null.
    renderer.pPaddingTexture = nullptr;
    renderer.pRendererDebugger = nullptr;
    cRenderer::_pInstance = nullptr;
  }
  cRenderer renderer;
};

class ResourceDuplicatorTest : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override {
    // The order runs from user to used: headers, then materials, then textures. Each shape lets go
    // of its material first, because the materials are unlinked once, through states_, in the next
    // loop.
    for (_sSerial::_sShapeHeader* h : headers_) {
      for (int32_t i = 0; i < h->shape.getSize(); ++i) h->getShape(i)->state = nullptr;
      h->unlink();
    }
    for (_sSerial::_sState* s : states_) {
      // The list is emptied while its textures still exist; they are unlinked last, from
      // textures_.
      s->texture.setArraySize(0);
      s->unlink();
    }
    for (_sSerial::_sTexture* t : textures_) t->unlink();
    kormelin::System::terminateSystem();
  }
  _sSerial::_sTexture* texture() {
    // The class object creates the instance and returns a base pointer, hence the cast. The vector
    // keeps the pointer for TearDown, so callers only borrow it and must not unlink it.
    textures_.push_back(static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create()));
    return textures_.back();
  }
  // Makes a material with one slot per entry, null entries included: {real, nullptr} gives a list
  // of size 2 whose slot 1 is empty.
  _sSerial::_sState* material(std::vector<_sSerial::_sTexture*> textures) {
    auto* s = static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create());
    states_.push_back(s);
    s->texture.setArraySize(static_cast<int32_t>(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i) s->texture.set(static_cast<int32_t>(i), textures[i]);
    return s;
  }
  // Makes a header with one shape per entry, in order. A material may appear more than once:
  // {shared, own, shared} gives three shapes, of which 0 and 2 point to the same material.
  _sSerial::_sShapeHeader* header(std::vector<_sSerial::_sState*> shapeStates) {
    auto* h = static_cast<_sSerial::_sShapeHeader*>(_sSerial::_sShapeHeader::getClassObject()->_create());
    headers_.push_back(h);
    h->createShape(static_cast<unsigned long>(shapeStates.size()));
    for (size_t i = 0; i < shapeStates.size(); ++i) h->getShape(static_cast<unsigned long>(i))->state = shapeStates[i];
    // Runs last, when the shapes exist and have their materials.
    h->initialize();
    return h;
  }
  std::vector<_sSerial::_sTexture*> textures_;
  std::vector<_sSerial::_sState*> states_;
  std::vector<_sSerial::_sShapeHeader*> headers_;
};

TEST_F(ResourceDuplicatorTest, EachSourceIsCopiedOnceAndSharedMaterialsShareTheirCopy) {
  _sSerial::_sTexture* paint = texture();
  _sSerial::_sState* shared = material({paint});
  _sSerial::_sState* own = material({});
  _sSerial::_sShapeHeader* body = header({shared, own, shared});
  _sSerial::_sShapeHeader* door = header({shared});
  cResourceDuplicator duplicator;
  // A null scene database is enough for copying; other cases here request copies without calling
  // initialize at all.
  duplicator.initialize(nullptr);

  _sSerial::_sShapeHeader* bodyCopy = duplicator.getDuplicatedShapeHeader(body);
  ASSERT_NE(bodyCopy, nullptr);
  EXPECT_NE(bodyCopy, body);
  EXPECT_EQ(duplicator.getDuplicatedShapeHeader(body), bodyCopy) << "a second request gives the same copy";
  ASSERT_EQ(bodyCopy->getShapeNumber(), 3);
  _sSerial::_sState* sharedCopy = bodyCopy->getShape(0)->getState();
  EXPECT_NE(sharedCopy, shared);
  EXPECT_NE(bodyCopy->getShape(1)->getState(), own);
  EXPECT_NE(bodyCopy->getShape(1)->getState(), sharedCopy);
  EXPECT_EQ(bodyCopy->getShape(2)->getState(), sharedCopy);
  // Only the material is copied. Its texture slots point to the very textures of the source.
  EXPECT_EQ(sharedCopy->getTexture(0), paint) << "the copy draws with the source's textures";

  _sSerial::_sShapeHeader* doorCopy = duplicator.getDuplicatedShapeHeader(door);
  EXPECT_NE(doorCopy, bodyCopy);
  EXPECT_EQ(doorCopy->getShape(0)->getState(), sharedCopy) << "across headers too";
  EXPECT_EQ(duplicator.getDuplicatedMaterial(shared), sharedCopy);
  // Four shapes were copied, three of body and one of door, but they use only two different
  // materials. The direct request for shared found the copy already made, so the count stays 2.
  EXPECT_EQ(duplicator.getDuplicatedMaterialCount(), 2u);
  EXPECT_EQ(duplicator.getDuplicatedShapeHeaderCount(), 2u);
  // The sources are untouched.
  EXPECT_EQ(body->getShape(0)->getState(), shared);
  EXPECT_EQ(door->getShape(0)->getState(), shared);
}

TEST_F(ResourceDuplicatorTest, ExistingCopyIsOnlyLookedUp) {
  _sSerial::_sState* source = material({});
  cResourceDuplicator duplicator;
  // The look-up has to tell "no copy yet" from "copy exists" without changing the answer, so the
  // count is checked before anything asks for a real copy.
  EXPECT_EQ(duplicator.getExistingDuplicatedMaterial(source), nullptr);
  EXPECT_EQ(duplicator.getDuplicatedMaterialCount(), 0u) << "a look-up makes no copy";
  _sSerial::_sState* copy = duplicator.getDuplicatedMaterial(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(duplicator.getExistingDuplicatedMaterial(source), copy);
}

TEST_F(ResourceDuplicatorTest, DestroyAndReinitialiseDropTheCopies) {
  _sSerial::_sState* source = material({});
  _sSerial::_sShapeHeader* h = header({source});
  // The address of a local serves as a distinct non-null value, enough to see that initialize
  // stores the pointer and destroy clears it.
  auto* database = reinterpret_cast<_sSerial::_sSceneDatabase*>(&h);  // never dereferenced
  cResourceDuplicator duplicator;
  duplicator.initialize(database);
  EXPECT_EQ(duplicator.getSceneDatabase(), database);
  duplicator.getDuplicatedShapeHeader(h);
  EXPECT_EQ(duplicator.getDuplicatedShapeHeaderCount(), 1u);
  duplicator.destroy();
  EXPECT_EQ(duplicator.getSceneDatabase(), nullptr);
  EXPECT_EQ(duplicator.getDuplicatedShapeHeaderCount(), 0u);
  // Only the header was requested, but its material was copied along with it, so destroy has to
  // empty both tables.
  EXPECT_EQ(duplicator.getExistingDuplicatedMaterial(source), nullptr);
  // The duplicator works again straight after destroy, with no initialize in between. The new copy
  // is not compared with the old one, because an allocator may hand out the same address again.
  _sSerial::_sShapeHeader* fresh = duplicator.getDuplicatedShapeHeader(h);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(duplicator.getExistingDuplicatedMaterial(source), fresh->getShape(0)->getState());
  // This duplicator holds a header copy and a material copy at this point; initialize drops both
  // without a destroy before it.
  duplicator.initialize(nullptr);
  EXPECT_EQ(duplicator.getDuplicatedShapeHeaderCount(), 0u) << "a new database starts without copies";
  EXPECT_EQ(duplicator.getDuplicatedMaterialCount(), 0u);
}

TEST_F(ResourceDuplicatorTest, ResetTextureGivesBackTheSourcesLists) {
  _sSerial::_sTexture* a = texture();
  _sSerial::_sTexture* b = texture();
  _sSerial::_sTexture* own = texture();
  _sSerial::_sState* two = material({a, b});
  _sSerial::_sState* none = material({});
  cResourceDuplicator duplicator;
  _sSerial::_sState* twoCopy = duplicator.getDuplicatedMaterial(two);
  _sSerial::_sState* noneCopy = duplicator.getDuplicatedMaterial(none);
  // The two copies are changed in opposite directions, one from 2 slots to 1 and the other from 0
  // to 3, so the reset has to grow one list and shrink the other.
  twoCopy->texture.setArraySize(1);
  twoCopy->texture.set(0, own);
  noneCopy->texture.setArraySize(3);
  noneCopy->texture.set(1, own);
  duplicator.resetTexture();
  ASSERT_EQ(twoCopy->texture.getSize(), 2);
  EXPECT_EQ(twoCopy->getTexture(0), a);
  EXPECT_EQ(twoCopy->getTexture(1), b);
  EXPECT_EQ(noneCopy->texture.getSize(), 0) << "a material without textures gets an empty list";
  // The source still has both entries after its copy was resized and reset, so the two lists are
  // separate.
  EXPECT_EQ(two->texture.getSize(), 2);
}

TEST_F(ResourceDuplicatorTest, PaddingStandsInOnlyWhileTheHeaderIsPrepared) {
  PublishedRenderer published;
  _sSerial::_sTexture* padding = texture();
  // Set before the copy is requested, since preparing the copied header is when the padding is
  // needed.
  published.renderer.pPaddingTexture = padding;
  _sSerial::_sTexture* real = texture();
  _sSerial::_sState* gap = material({real, nullptr});
  _sSerial::_sShapeHeader* h = header({gap});
  {
    // The inner scope ends the duplicator while the renderer is still published and before the
    // fixture unlinks the source objects.
    cResourceDuplicator duplicator;
    _sSerial::_sShapeHeader* copy = duplicator.getDuplicatedShapeHeader(h);
    ASSERT_NE(copy, nullptr);
    const _sSerial::_sState* state = copy->getShape(0)->getState();
    // The empty slot still counts: the copy has two slots like its source, so texture indices mean
    // the same in both.
    ASSERT_EQ(state->texture.getSize(), 2);
    EXPECT_EQ(state->getTexture(0), real);
    EXPECT_EQ(state->getTexture(1), nullptr) << "the empty slot is empty again";
    EXPECT_EQ(gap->getTexture(1), nullptr) << "the source is never padded";
  }
}

TEST_F(ResourceDuplicatorTest, DebuggerListsTheCopiesAndLosesThemOnDestroy) {
  _sSerial::_sState* first = material({});
  _sSerial::_sState* second = material({});
  {
    // No renderer is published in this block, so attaching and detaching have to cope with a null
    // instance even though a copy exists.
    cResourceDuplicator duplicator;
    duplicator.getDuplicatedMaterial(first);
    duplicator.attachToDebugger("car");  // no renderer: nothing happens
    duplicator.detachFromDebugger();
  }
  PublishedRenderer published;
  RecordingDebugger debugger;
  published.renderer.pRendererDebugger = &debugger;
  {
    cResourceDuplicator duplicator;
    _sSerial::_sState* a = duplicator.getDuplicatedMaterial(first);
    _sSerial::_sState* b = duplicator.getDuplicatedMaterial(second);
    duplicator.attachToDebugger("car");
    ASSERT_EQ(debugger.added.size(), 2u);
    for (const auto& [group, m] : debugger.added) EXPECT_EQ(group, "car");
    // Either order is accepted, so the order in which the duplicator walks its copies is not part
    // of the contract.
    EXPECT_TRUE((debugger.added[0].second == a && debugger.added[1].second == b) ||
                (debugger.added[0].second == b && debugger.added[1].second == a));
    duplicator.detachFromDebugger();
    EXPECT_EQ(debugger.removed.size(), 2u);
    // Cleared so that the next count belongs to destroy alone. It is 2 again although both copies
    // were already detached: the duplicator removes every copy it holds and does not remember
    // whether it was attached.
    debugger.removed.clear();
    duplicator.destroy();
    EXPECT_EQ(debugger.removed.size(), 2u) << "destroy takes every copy off the list first";
    debugger.removed.clear();
    // This copy is made after destroy and never attached. The scope's end removes it all the same,
    // which gives the single entry expected below.
    duplicator.getDuplicatedMaterial(first);
  }
  EXPECT_EQ(debugger.removed.size(), 1u) << "the destructor destroys";
}

}  // namespace
