// Scene managers without a display (the recording GL table stands in for GL): the sort keys
// and their clamps and masks, the quicksort and its order of equal keys, packet building from
// models (groups, forced alpha, state sort, depth, attribute sorting off), the phases of a list
// seen from callbacks of every type, unsorted and undrawn lists, full lists and the pool's end;
// the manager table, fog and the camera snapshot; the light table and the active list; models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "engine/system/System.h"
#include "engine/tests/RecordingGL.h"
#include "engine/tests/SchemaSupport.h"

namespace {

using _sSerial::_sColor8;
using _sSerial::_sMatrix34;
using _sSerial::_sShapeHeader;
using _sSerial::_sState;
using schema_test::make;

// The margin that clampDepth keeps from both ends: a clamped depth lies between kEps and 1 - kEps.
constexpr float kEps = _sMath::EPSILON;

// ---- Keys ----

TEST(ScenePacketKey, TheTwoStylesOfKey) {
  // Opaque style: attribute at bit 60, group at 44, state at 27, depth times 2^27 below. Group 1
  // gives 0x100000000000, state 5 gives 0x28000000 and 0.25 gives 0x2000000, which add up to the
  // expected key. State thus outranks depth.
  EXPECT_EQ(_sSceneManager::getSortKey(0.25f, 0, 1, 5), 0x000010002A000000ull);
  // Transparent style: the depth is turned round and moved above the state. 1 - 0.25 = 0.75, times
  // 2^27 and shifted up by 17, gives 0xC0000000000, and state 5 stays in the lowest bits. A
  // farther packet gets the smaller key and is drawn earlier.
  EXPECT_EQ(_sSceneManager::getSortKey(0.25f, 2, 0, 5), 0x20000C0000000005ull);
  // Every transparent-style attribute sorts far to near.
  for (unsigned long a : {2ul, 5ul, 8ul, 11ul, 14ul}) {
    EXPECT_GT(_sSceneManager::getSortKey(0.2f, a, 0, 0), _sSceneManager::getSortKey(0.8f, a, 0, 0)) << a;
  }
  // Attributes outside that series sort near to far, among them 15, the highest that fits its
  // field.
  for (unsigned long a : {0ul, 1ul, 3ul, 4ul, 6ul, 15ul}) {
    EXPECT_LT(_sSceneManager::getSortKey(0.2f, a, 0, 0), _sSceneManager::getSortKey(0.8f, a, 0, 0)) << a;
  }
}

TEST(ScenePacketKey, FieldsAreMaskedToTheirWidths) {
  // Each of the three integers is one bit wider than its field: 0x1F is cut to 4 bits, 0x1FFFF to
  // 16 and 0x3FFFF to 17. Without the masks the extra bit would spill into the field above. The
  // depth of 0 adds nothing.
  const uint64_t key = _sSceneManager::getSortKey(0.0f, 0x1F, 0x1FFFF, 0x3FFFF);
  EXPECT_EQ(key, (0xFull << 60) + (0xFFFFull << 44) + (0x1FFFFull << 27));
  // The state of a transparent-style key sits in the low 17 bits.
  EXPECT_EQ(_sSceneManager::getSortKey(1.0f, 2, 0, 0x20001) & 0x1FFFF, 1u);
}

TEST(ScenePacketKey, ClampsNaNAndNegativeProducts) {
  EXPECT_EQ(_sSceneManager::clampDepth(0.0f), kEps);
  EXPECT_EQ(_sSceneManager::clampDepth(-3.0f), kEps);
  EXPECT_EQ(_sSceneManager::clampDepth(1.0f), 1.0f - kEps);
  EXPECT_EQ(_sSceneManager::clampDepth(7.0f), 1.0f - kEps);
  // NaN fails every comparison, so it needs a defined end of its own: it counts as farthest.
  EXPECT_EQ(_sSceneManager::clampDepth(std::nanf("")), 1.0f - kEps);
  EXPECT_EQ(_sSceneManager::clampDepth(0.5f), 0.5f);
  // getSortKey does not clamp ordinary depths, but it sends NaN to the same far end as clampDepth,
  // in both styles of key.
  EXPECT_EQ(_sSceneManager::getSortKey(std::nanf(""), 0, 0, 0), _sSceneManager::getSortKey(1.0f - kEps, 0, 0, 0));
  EXPECT_EQ(_sSceneManager::getSortKey(std::nanf(""), 2, 0, 0), _sSceneManager::getSortKey(1.0f - kEps, 2, 0, 0));
  // A negative product has no unsigned value: it counts as 0.
  EXPECT_EQ(_sSceneManager::getSortKey(-0.5f, 0, 3, 0), 3ull << 44);
  // The turned depth is 1 - 2 = -1, again negative and counted as 0, so just attribute and group
  // remain.
  EXPECT_EQ(_sSceneManager::getSortKey(2.0f, 2, 3, 0), (2ull << 60) + (3ull << 44));
  // Unclamped depths beyond 1 carry into the higher fields.
  EXPECT_EQ(_sSceneManager::getSortKey(2.0f, 0, 0, 0), 1ull << 28);
}

// ---- Order ----

std::vector<scenePacket> packets(const std::vector<uint64_t>& keys) {
  std::vector<scenePacket> out(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    // The rest of the packet is zeroed; the tests below look at the key and the index alone.
    out[i] = scenePacket{};
    out[i].ullKey = keys[i];
    out[i].usShapeIndex = static_cast<uint16_t>(i);  // identity of the packet
  }
  return out;
}

// Sorts pointers into the store and returns the original positions in their new order, which tells
// packets with equal keys apart. The packets themselves do not move.
std::vector<int> sortedIds(std::vector<scenePacket>& store) {
  std::vector<scenePacket*> list;
  for (scenePacket& p : store) list.push_back(&p);
  // Both bounds are inclusive, hence the size less one.
  QuickSort(list.data(), 0, static_cast<int>(list.size()) - 1);
  std::vector<int> ids;
  for (scenePacket* p : list) ids.push_back(p->usShapeIndex);
  return ids;
}

TEST(ScenePacketSort, SortsAscendingAsOneUnsignedNumber) {
  auto store = packets({5, 1, 4, 1, 3});
  std::vector<scenePacket*> list;
  for (scenePacket& p : store) list.push_back(&p);
  QuickSort(list.data(), 0, 4);
  std::vector<uint64_t> keys;
  for (scenePacket* p : list) keys.push_back(p->ullKey);
  EXPECT_EQ(keys, (std::vector<uint64_t>{1, 1, 3, 4, 5}));
  // The top bit is the most significant, not a sign.
  auto big = packets({0x8000000000000000ull, 1, 0xF000000000000000ull, 0x7FFFFFFFFFFFFFFFull});
  // As signed numbers, packets 0 and 2 would be negative and come first; as unsigned ones they
  // come last.
  EXPECT_EQ(sortedIds(big), (std::vector<int>{1, 3, 0, 2}));
}

TEST(ScenePacketSort, EqualKeysEndInTheOrderOfTheProcedure) {
  // Traced by hand through the middle-pivot partition: three equal keys come out reversed;
  // (2, 1, 2, 1) swaps the outer pair and leaves the inner ones, unlike a stable sort.
  auto same = packets({7, 7, 7});
  // The pivot is the middle 7. Both scans stop at once on the outer packets, which are swapped,
  // and then meet in the middle, so 0 1 2 becomes 2 1 0.
  EXPECT_EQ(sortedIds(same), (std::vector<int>{2, 1, 0}));
  auto mixed = packets({2, 1, 2, 1});
  // The pivot is packet 1 with key 1. The outer swap gives 3 1 2 0, then the scans meet at
  // position 1. The upper part, packets 2 and 0 with equal keys, is sorted by itself and swapped
  // once more, which gives 3 1 0 2.
  EXPECT_EQ(sortedIds(mixed), (std::vector<int>{3, 1, 0, 2}));
  auto one = packets({9});
  EXPECT_EQ(sortedIds(one), (std::vector<int>{0}));
}

// The procedure as written, one step after another: the order of equal keys that the sort
// must reproduce.
void literalQuickSort(scenePacket** list, int low, int high) {
  // Covers one packet as well as the empty list, which arrives with high = -1.
  if (high <= low) return;
  // The key is copied, not the position, because the swaps may move the pivot packet.
  const uint64_t pivot = list[(low + high) / 2]->ullKey;
  int i = low;
  int j = high;
  // Both scans stop on a key equal to the pivot, so equal packets are swapped too; that is what
  // changes their order. It also keeps the first scans inside the range, since the pivot itself
  // stops them.
  for (;;) {
    while (list[i]->ullKey < pivot) ++i;
    while (list[j]->ullKey > pivot) --j;
    if (i >= j) break;
    std::swap(list[i], list[j]);
    ++i;
    --j;
  }
  // Whether the scans met on one packet or passed each other, the two ranges do not overlap. A
  // packet on which both stopped is in its final place and belongs to neither.
  literalQuickSort(list, low, i - 1);
  literalQuickSort(list, j + 1, high);
}

TEST(ScenePacketSort, EveryListEndsAsTheProcedureLeavesIt) {
  // Lengths 0 to 64 and a long one, with few distinct keys (many equal ones) and with many.
  uint64_t x = 0x2545F4914F6CDD1Dull;
  // A xorshift generator from a fixed seed, so that a failing list comes back on the next run. The
  // seed must not be 0, as a state of 0 would stay 0.
  auto next = [&x]() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (const uint64_t distinct : {2ull, 5ull, 1ull << 40}) {
    for (int length = 0; length <= 65; ++length) {
      // Length 65 stands for the long list of 1000; the others are taken as they are.
      const int n = length == 65 ? 1000 : length;
      std::vector<uint64_t> keys;
      for (int k = 0; k < n; ++k) keys.push_back(next() % distinct);
      auto store = packets(keys);
      std::vector<scenePacket*> ours, theirs;
      for (scenePacket& p : store) ours.push_back(&p);
      // Both lists point into the same store, so the comparison below is one of packet identity.
      // Two lists with equal keys in a different order would fail it.
      theirs = ours;
      QuickSort(ours.data(), 0, n - 1);
      literalQuickSort(theirs.data(), 0, n - 1);
      ASSERT_EQ(ours, theirs) << n << " keys of " << distinct;
    }
  }
}

// ---- Managers with packets ----

std::vector<std::string> g_events;

// Fixture for all tests that need managers. It owns the managers and schema objects made through
// its helpers, so a test can leave at a failed ASSERT without leaking them. GL calls go to the
// recording table, which needs no context.
class SceneManagerFixture : public schema_test::SchemaFramework {
protected:
  void SetUp() override {
    SchemaFramework::SetUp();
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    // Installed before any manager or model exists, so that none of their GL calls can miss the
    // table.
    recgl::install();
    g_events.clear();
  }
  void TearDown() override {
    // Managers go first, while the headers and states their models used are still alive and the
    // recording table is still in place. Some tests have terminated a manager already, so
    // terminate() is called a second time on it here.
    for (_sSceneManager* m : _managers) {
      m->terminate();
      delete m;
    }
    for (kormelin::Object* o : _owned) o->unlink();
    recgl::uninstall();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::resetForTest();
    SchemaFramework::TearDown();
  }

  // Makes a manager in the given slot; 0 lets it look for a free one. The fixture deletes it, so a
  // test may terminate it but not delete it.
  _sSceneManager* manager(unsigned long slot) {
    auto* m = new _sSceneManager;
    m->initialize(slot);
    _managers.push_back(m);
    return m;
  }

  // Fill type 0 puts a shape in the opaque group and 2 in the transparent one. The sort key
  // matters when state sorting is on.
  _sState* state(unsigned char fill, int32_t sortKey = 0) {
    auto* s = make<_sState>();
    s->fillType = fill;
    s->sortKey = sortKey;
    _owned.push_back(s);
    return s;
  }

  // A header with one shape per state, counted by the states' fill types.
  _sShapeHeader* header(const std::vector<_sState*>& states, unsigned long flag = 0) {
    // States and flag are filled in before initialize(), which derives the opaque and transparent
    // counts from them.
    auto* h = make<_sShapeHeader>();
    h->createShape(states.size());
    for (size_t i = 0; i < states.size(); ++i) h->getShape(i)->state = states[i];
    h->flag = flag;
    h->initialize();
    _owned.push_back(h);
    return h;
  }

  std::vector<_sSceneManager*> _managers;
  std::vector<kormelin::Object*> _owned;
};

using SceneManagerPackets = SceneManagerFixture;

TEST_F(SceneManagerPackets, AModelMakesOnePacketPerGroupOrPerShape) {
  _sSceneManager* m = manager(5);
  // Three opaque shapes followed by two transparent ones. The key 0x20005 has 18 bits on purpose:
  // the state-sorted list below must hold it as 5.
  _sShapeHeader* h = header({state(0, 11), state(0, 12), state(0, 13), state(2, 0x20005), state(2, 15)});
  ASSERT_EQ(h->opaqueShapeNumber, 3);
  ASSERT_EQ(h->transparentShapeNumber, 2);
  _sMatrix34 world = _sMatrix34::unit;
  _sStandardModel model;
  model.initialize(h);
  model.entryWorldMatrix(&world);
  model.setSortGroup(4);

  m->beginPacketList();
  m->addModel(&model);
  // One packet for shapes 0 to 2 and one for shapes 3 and 4.
  ASSERT_EQ(m->getPacketNumber(), 2u);
  scenePacket* const* list = m->getPacketList();
  EXPECT_EQ(list[0]->usShapeIndex, 0);
  EXPECT_EQ(list[0]->usShapeNumber, 3);
  EXPECT_EQ(_sSceneManager::getPacketSortAttr(list[0]), 0u);
  EXPECT_EQ(list[1]->usShapeIndex, 3);
  EXPECT_EQ(list[1]->usShapeNumber, 2);
  EXPECT_EQ(_sSceneManager::getPacketSortAttr(list[1]), 2u);
  // The group is the 16-bit field at bit 44.
  EXPECT_EQ((list[0]->ullKey >> 44) & 0xFFFF, 4u) << "the model's sort group";
  EXPECT_NE(model.getFlags() & _sModel::kFLAG_QUEUED, 0u);

  // Forced alpha: both groups in the transparent class.
  model.enableForcedAlpha(true);
  m->beginPacketList();
  m->addModel(&model);
  ASSERT_EQ(m->getPacketNumber(), 2u);
  EXPECT_EQ(_sSceneManager::getPacketSortAttr(m->getPacketList()[0]), 2u);
  EXPECT_EQ(_sSceneManager::getPacketSortAttr(m->getPacketList()[1]), 2u);
  model.enableForcedAlpha(false);

  // State sort: one packet per shape with the state's key in 17 bits.
  m->setEnableStateSort(true);
  m->beginPacketList();
  m->addModel(&model);
  ASSERT_EQ(m->getPacketNumber(), 5u);
  // The depth is taken from the list instead of worked out; one model gives the same depth to all
  // its packets.
  const float d = m->getPacketList()[0]->fDepth;
  const uint32_t states[5] = {11, 12, 13, 5, 15};
  for (uint32_t k = 0; k < 5; ++k) {
    scenePacket* p = m->getPacketList()[k];
    EXPECT_EQ(p->usShapeIndex, k);
    EXPECT_EQ(p->usShapeNumber, 1);
    // The whole key is compared, so attribute, group, state and depth are checked together. For
    // shape 3 the state is 0x20005 & 0x1FFFF = 5.
    EXPECT_EQ(p->ullKey, _sSceneManager::getSortKey(d, k < 3 ? 0 : 2, 4, states[k])) << k;
  }

  // Attribute sorting off: every packet at attribute 2, back to front, no state.
  m->setEnableStateSort(false);
  m->enableSortAttr(false);
  m->beginPacketList();
  m->addModel(&model);
  ASSERT_EQ(m->getPacketNumber(), 2u);
  // This is the packet of the opaque shapes, yet it carries attribute 2. The model's group 4 stays
  // in the key.
  EXPECT_EQ(m->getPacketList()[0]->ullKey, _sSceneManager::getSortKey(d, 2, 4, 0));

  // Hidden: not queued.
  model.enableHide(true);
  m->beginPacketList();
  m->addModel(&model);
  EXPECT_EQ(m->getPacketNumber(), 0u);
}

// Depth is distance plus bias over the camera's far distance, or the world z for screen-space
// headers. Both are clamped by addModel, while addShapeList takes the depth as given.
TEST_F(SceneManagerPackets, DepthComesFromTheCameraOrTheScreenZ) {
  _sSceneManager* m = manager(1);
  _sShapeHeader* h = header({state(0)});
  _sMatrix34 world = _sMatrix34::unit;
  _sStandardModel model;
  model.initialize(h);
  model.entryWorldMatrix(&world);

  // No camera: the far end, and no snapshot is read through null.
  m->beginPacketList();
  m->addModel(&model);
  EXPECT_EQ(m->getPacketList()[0]->fDepth, 1.0f - kEps);
  // Ends the begun list, so that the next beginPacketList takes a new snapshot; otherwise the
  // camera attached below would not be read.
  m->initializePacketList();

  _sCamera camera;
  camera.vPosition = {0, 0, 10};
  camera.vInterest = {0, 0, 0};
  camera.vUp = {0, 1, 0};
  camera.setLookAt();
  camera.setPerspective(1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
  m->attachCamera(&camera);
  m->beginPacketList();
  m->addModel(&model);
  // The camera stands 10 from the model and the far distance is 100, so 10 / 100 = 0.1.
  EXPECT_NEAR(m->getPacketList()[0]->fDepth, 0.1f, 1e-6f);
  EXPECT_NEAR(m->getCameraDistance(&model), 0.1f, 1e-6f);
  // The ordering-table bias moves the model back.
  model.setOrderingTableBias(20.0f);
  m->beginPacketList();
  m->addModel(&model);
  // (10 + 20) / 100 = 0.3. The camera did not change, so the old snapshot still serves.
  EXPECT_NEAR(m->getPacketList()[0]->fDepth, 0.3f, 1e-6f);
  // The far distance changes next, and a list that is still begun would keep the old 100.
  m->initializePacketList();

  // A far distance of 0 with the bias at the model's depth is 0 / 0: the far end, not an
  // undefined conversion.
  camera.fFar = 0.0f;
  model.setOrderingTableBias(-10.0f);
  m->beginPacketList();
  m->addModel(&model);
  EXPECT_EQ(m->getPacketList()[0]->fDepth, 1.0f - kEps);
  EXPECT_EQ(m->getPacketList()[0]->ullKey, _sSceneManager::getSortKey(1.0f - kEps, 0, 0, 0));
  m->initializePacketList();

  // Screen-space: the world z, clamped.
  _sShapeHeader* screen = header({state(0)}, _sShapeHeader::kFLAG_SCREEN_SPACE);
  _sStandardModel flat;
  flat.initialize(screen);
  _sMatrix34 at = _sMatrix34::unit;
  at.m[2][3] = 0.75f;
  flat.entryWorldMatrix(&at);
  m->beginPacketList();
  m->addModel(&flat);
  EXPECT_EQ(m->getPacketList()[0]->fDepth, 0.75f);
  // The matrix is changed without entering it again, and the next addModel sees the new z. The
  // model keeps a pointer, so a world matrix must outlive its use.
  at.m[2][3] = -2.0f;
  m->addModel(&flat);
  EXPECT_EQ(m->getPacketList()[1]->fDepth, kEps);
  // addShapeList keeps the caller's depth and attribute as given.
  m->addShapeList(&flat, 0, 1, 1.5f, 3);
  // 1.5 lies past the clamp's upper end and is stored unchanged.
  EXPECT_EQ(m->getPacketList()[2]->fDepth, 1.5f);
  EXPECT_EQ(m->getPacketList()[2]->ullKey, _sSceneManager::getSortKey(1.5f, 3, 0, 0));
}

// The camera is read at the first begin of a list. Later begins empty the list but keep those
// values, so a camera moved in between has no effect until initializePacketList ends the list.
TEST_F(SceneManagerPackets, ASecondBeginEmptiesTheListButKeepsTheSnapshot) {
  _sSceneManager* m = manager(2);
  _sCamera camera;
  camera.vPosition = {1, 2, 3};
  camera.fNear = 1;
  camera.fFar = 50;
  m->attachCamera(&camera);
  m->beginPacketList();
  m->addCallBack(0, nullptr, nullptr);
  camera.vPosition = {9, 9, 9};
  camera.fFar = 80;
  m->beginPacketList();
  EXPECT_EQ(m->getPacketNumber(), 0u);
  // The position and far distance of the first begin, not the 9 and 80 written since.
  EXPECT_EQ(m->getCameraPosition().x, 1.0f);
  EXPECT_EQ(m->getFar(), 50.0f);
  EXPECT_TRUE(m->isBeginPacketList());
  m->initializePacketList();
  EXPECT_FALSE(m->isBeginPacketList());
  m->beginPacketList();
  EXPECT_EQ(m->getCameraPosition().x, 9.0f);
}

// A callback that records its name and the phase bit.
void record(void* name) {
  // The phase is a bit of the global system flags, switched by the marker packets as the list is
  // drawn. Reading it here shows on which side of a marker the callback ran.
  const bool transparent = (_sSystem::ulFlags & _sSystem::kFLAG_TRANSPARENT_PHASE) != 0;
  g_events.push_back(std::string(static_cast<const char*>(name)) + (transparent ? " T" : " O"));
}

// Set as a model's own draw callback. It records in the same form as record(), with a fixed name,
// so both kinds of packet share one event list.
void preDraw(void*) {
  const bool transparent = (_sSystem::ulFlags & _sSystem::kFLAG_TRANSPARENT_PHASE) != 0;
  g_events.push_back(std::string("model") + (transparent ? " T" : " O"));
}

TEST_F(SceneManagerPackets, CallbacksOfEveryTypeRunInTheirClassesAndPhases) {
  _sSceneManager* m = manager(3);
  m->beginPacketList();
  static const char* const kNames[] = {"4", "3", "2", "1", "0", "259", "258", "257", "256", "99"};
  const unsigned long kTypes[] = {4, 3, 2, 1, 0, 259, 258, 257, 256, 99};
  // Types are added from high to low within each series, so an order that matches the insertion
  // cannot pass. Each name is the type as text.
  for (size_t i = 0; i < 10; ++i) m->addCallBack(kTypes[i], record, const_cast<char*>(kNames[i]));
  // A transparent model packet: drawn inside the transparent phase.
  _sShapeHeader* h = header({state(2)});
  _sStandardModel model;
  model.initialize(h);
  model.enableUserDraw(true);
  model.setCallBack(preDraw, nullptr);
  m->addShapeList(&model, 0, 1, 0.5f, 2);
  _sSystem::ulFlags |= _sSystem::kFLAG_TRANSPARENT_PHASE;  // left over from an earlier list

  // Set by hand because the list is executed directly here, outside _sScene::execute().
  _sScene::pCurrentSceneManager = m;
  m->executePacketList();
  _sScene::pCurrentSceneManager = nullptr;

  // Ten callbacks and one model; the markers leave no event.
  ASSERT_EQ(g_events.size(), 11u);
  // Keys 0 (types 99 and 256, beside the first opaque marker), the end of class 0 (258), the
  // transparent class (257 at its start beside its marker, then the model), the start of class
  // 3 (0 and 259 beside the last opaque marker), then classes 6, 9, 12, 15.
  auto at = [&](const std::string& e) {
    // Finds an event by its name without the two characters of the phase, which are checked
    // separately.
    for (size_t i = 0; i < g_events.size(); ++i) {
      if (g_events[i].substr(0, g_events[i].size() - 2) == e) return static_cast<int>(i);
    }
    return -1;
  };
  // Packets that share a key are compared as a group, through max or min: their order among
  // themselves is left to the sort, which is not stable.
  EXPECT_LT(std::max(at("99"), at("256")), at("258"));
  EXPECT_LT(at("258"), at("257"));
  EXPECT_LT(at("257"), at("model"));
  EXPECT_LT(at("model"), std::min(at("0"), at("259")));
  EXPECT_LT(std::max(at("0"), at("259")), at("1"));
  EXPECT_LT(at("1"), at("2"));
  EXPECT_LT(at("2"), at("3"));
  EXPECT_LT(at("3"), at("4"));
  EXPECT_EQ(g_events[static_cast<size_t>(at("258"))], "258 O") << "the first marker cleared the phase bit";
  EXPECT_EQ(g_events[static_cast<size_t>(at("model"))], "model T");
  for (const char* late : {"1", "2", "3", "4"}) EXPECT_EQ(g_events[static_cast<size_t>(at(late))].back(), 'O') << late;
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_TRANSPARENT_PHASE, 0u);
  // The queued mark is cleared by the drawing; the three markers joined the list.
  EXPECT_EQ(model.getFlags() & _sModel::kFLAG_QUEUED, 0u);
  // 10 callbacks, 1 model packet and 3 markers.
  EXPECT_EQ(m->getPacketNumber(), 14u);
  EXPECT_FALSE(recgl::callsTo("clear").empty());
}

TEST_F(SceneManagerPackets, OnlyMarkersSortToOpaqueTransparentOpaque) {
  _sSceneManager* m = manager(3);
  m->beginPacketList();
  m->executePacketList();
  ASSERT_EQ(m->getPacketNumber(), 3u);
  // The markers are told apart by their callback pointers. They enclose the transparent class, so
  // the phase bit is clear again once the list is drawn.
  EXPECT_EQ(m->getPacketList()[0]->pCallbackProc, &callbackOpaqueProc);
  EXPECT_EQ(m->getPacketList()[1]->pCallbackProc, &callbackTransparentProc);
  EXPECT_EQ(m->getPacketList()[2]->pCallbackProc, &callbackOpaqueProc);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_TRANSPARENT_PHASE, 0u);
}

TEST_F(SceneManagerPackets, UnsortedListsDrawInInsertionOrderWithTheMarkersLast) {
  _sSceneManager* m = manager(3);
  m->setEnableSortPacket(false);
  m->beginPacketList();
  static const char* const kNames[] = {"4", "257", "0", "256"};
  const unsigned long kTypes[] = {4, 257, 0, 256};
  for (size_t i = 0; i < 4; ++i) m->addCallBack(kTypes[i], record, const_cast<char*>(kNames[i]));
  m->executePacketList();
  // Even 257, a type that belongs to the transparent class, runs with the bit clear, because the
  // transparent marker comes after all four callbacks.
  EXPECT_EQ(g_events, (std::vector<std::string>{"4 O", "257 O", "0 O", "256 O"}));
  ASSERT_EQ(m->getPacketNumber(), 7u);
  EXPECT_EQ(m->getPacketList()[4]->pCallbackProc, &callbackOpaqueProc);
  EXPECT_EQ(m->getPacketList()[5]->pCallbackProc, &callbackTransparentProc);
  EXPECT_EQ(m->getPacketList()[6]->pCallbackProc, &callbackOpaqueProc);
}

TEST_F(SceneManagerPackets, AListThatIsNotExecutedDrawsAndClearsNothing) {
  _sSceneManager* m = manager(3);
  // This switch stops the drawing alone; the markers are still added and the list is still sorted.
  m->setEnableExecutePacket(false);
  m->beginPacketList();
  m->addCallBack(1, record, const_cast<char*>("1"));
  m->addCallBack(0, record, const_cast<char*>("0"));
  m->executePacketList();
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(recgl::g_calls.empty());
  EXPECT_EQ(m->getPacketNumber(), 5u) << "the list holds the markers until the next begin";
  // The markers are added after both callbacks, so a marker in first place proves the sort.
  EXPECT_EQ(m->getPacketList()[0]->pCallbackProc, &callbackOpaqueProc) << "sorted";
}

TEST_F(SceneManagerPackets, IgnoredPacketsAndTheUserListFunction) {
  _sSceneManager* m = manager(3);
  _sShapeHeader* h = header({state(0)});
  _sStandardModel model;
  model.initialize(h);
  model.enableUserDraw(true);
  model.setCallBack(preDraw, nullptr);
  m->beginPacketList();
  m->addModel(&model);
  // The mark sits on the packet, not on the model, so it is set after addModel has made the
  // packet.
  _sSceneManager::enablePacketIgnore(m->getPacketList()[0], true);
  m->executePacketList();
  EXPECT_TRUE(g_events.empty());
  EXPECT_NE(model.getFlags() & _sModel::kFLAG_QUEUED, 0u) << "a skipped packet keeps its model's mark";

  m->beginPacketList();
  m->addCallBack(1, record, const_cast<char*>("1"));
  // The user function takes over the whole execution: the callback already in the list does not
  // run, and no markers are added.
  m->setUserExecutePacketList(record, const_cast<char*>("user"));
  m->executePacketList();
  EXPECT_EQ(g_events, (std::vector<std::string>{"user O"}));
  EXPECT_EQ(m->getPacketNumber(), 1u) << "no markers";
}

TEST_F(SceneManagerPackets, AFullListAndTheEndOfThePoolRefusePackets) {
  _sSceneManager* m = manager(4);
  m->createPacketList(3);
  m->beginPacketList();
  // The null name is never read, since none of the lists in this test is drawn; record() would
  // need a string.
  for (int i = 0; i < 3; ++i) m->addCallBack(1, record, nullptr);
  EXPECT_FALSE(_sScene::bPacketOverflow);
  m->addCallBack(1, record, nullptr);
  EXPECT_EQ(m->getPacketNumber(), 3u);
  EXPECT_TRUE(_sScene::bPacketOverflow);
  // The flag stays up until somebody clears it, so it is lowered here to make the next check
  // meaningful.
  _sScene::bPacketOverflow = false;
  // The markers obey the same capacity.
  m->setEnableExecutePacket(false);
  m->executePacketList();
  EXPECT_EQ(m->getPacketNumber(), 3u);
  EXPECT_TRUE(_sScene::bPacketOverflow);

  // Two managers share the 4096 packets of a frame; the last is the 4096th.
  _sScene::initializePacket();
  _sScene::bPacketOverflow = false;
  _sSceneManager* a = manager(6);
  _sSceneManager* b = manager(7);
  // Both capacities lie above the pool size, so the pool is the limit that is reached.
  a->createPacketList(5000);
  b->createPacketList(5000);
  a->beginPacketList();
  b->beginPacketList();
  // 4000 + 93 + 3 markers = 4096, which uses up the pool exactly without raising the flag.
  for (int i = 0; i < 4000; ++i) a->addCallBack(1, record, nullptr);
  for (int i = 0; i < 93; ++i) b->addCallBack(1, record, nullptr);
  EXPECT_FALSE(_sScene::bPacketOverflow);
  b->setEnableExecutePacket(false);
  // Sorting is off so that the last marker keeps the last place in the list, where its position in
  // the pool can be checked.
  b->setEnableSortPacket(false);
  b->executePacketList();  // its three markers take the last three packets
  EXPECT_EQ(b->getPacketNumber(), 96u);
  EXPECT_FALSE(_sScene::bPacketOverflow);
  // Packets are handed out in order from one static array, so the difference of the pointers is
  // the pool index, counted from 0.
  EXPECT_EQ(b->getPacketList()[95] - scenePacket::packet_list, 4095);
  // The list of this manager still has 1000 free places; the refusal comes from the empty pool.
  a->addCallBack(1, record, nullptr);
  EXPECT_EQ(a->getPacketNumber(), 4000u);
  EXPECT_TRUE(_sScene::bPacketOverflow);
}

TEST_F(SceneManagerPackets, TheFrameDrawsBegunManagersFromTheHighestNumber) {
  _sSceneManager* low = manager(2);
  _sSceneManager* high = manager(40);
  _sSceneManager* idle = manager(41);
  low->beginPacketList();
  high->beginPacketList();
  low->addCallBack(1, record, const_cast<char*>("low"));
  high->addCallBack(1, record, const_cast<char*>("high"));
  idle->addCallBack(1, record, const_cast<char*>("idle"));  // its list was not begun
  // The frame goes down the table, so slot 40 is drawn before slot 2 although it was begun second.
  // The manager in slot 41 is passed over.
  _sScene::execute();
  EXPECT_EQ(g_events, (std::vector<std::string>{"high O", "low O"}));
  EXPECT_FALSE(low->isBeginPacketList());
  EXPECT_EQ(_sScene::pCurrentSceneManager, nullptr);
  EXPECT_EQ(scenePacket::pPacketData, scenePacket::packet_list) << "the pool is free again";
}

// ---- The table and the settings ----

using SceneManagerTable = SceneManagerFixture;

TEST_F(SceneManagerTable, SlotsAreTakenFromOneUpAndNeverWrittenOutsideTheTable) {
  _sSceneManager* one = manager(1);
  _sSceneManager* two = manager(2);
  // Slots 1 and 2 are taken, so the search ends at 3. Slot 0 is a request for a free one and holds
  // no manager.
  _sSceneManager* chosen = manager(0);
  EXPECT_EQ(chosen->getIndex(), 3u);
  EXPECT_EQ(_sSceneManager::get(3), chosen);
  EXPECT_EQ(_sSceneManager::get(0), nullptr);
  EXPECT_NE(one->getFlags() & _sSceneManager::kFLAG_ENTRY, 0u);
  (void)two;
  // Fills the table up to 47, its last slot. Slot 3 passes to a new manager on the way only if
  // asked for, and the loop starts at 4.
  for (unsigned long n = 4; n < 48; ++n) manager(n);
  // With no slot free the manager still exists, but without the entry flag and without a place in
  // the table.
  _sSceneManager* none = manager(0);
  EXPECT_EQ(none->getFlags() & _sSceneManager::kFLAG_ENTRY, 0u);
  _sSceneManager* beyond = manager(48);
  EXPECT_EQ(beyond->getFlags() & _sSceneManager::kFLAG_ENTRY, 0u);
  EXPECT_EQ(_sSceneManager::get(48), nullptr);
  for (unsigned long n = 1; n < 48; ++n) EXPECT_NE(_sSceneManager::get(n), none) << n;
  // Terminating a manager without a slot leaves the table alone.
  none->terminate();
  EXPECT_EQ(_sSceneManager::get(0), nullptr);
  EXPECT_EQ(_sSceneManager::get(3), chosen);
  chosen->terminate();
  EXPECT_EQ(_sSceneManager::get(3), nullptr);
  // Termination also gives up the packet list, not just the slot.
  EXPECT_EQ(chosen->getPacketList(), nullptr);
}

// A manager initialised again, elsewhere or out of the table, leaves no slot pointing at it
// once it is terminated (the table outlives the manager object).
TEST_F(SceneManagerTable, NoSlotKeepsATerminatedManager) {
  _sSceneManager* moved = manager(5);
  // The second initialize must give up slot 5, or the table would still hold the manager there
  // after terminate().
  moved->initialize(6);
  EXPECT_EQ(_sSceneManager::get(6), moved);
  moved->terminate();
  EXPECT_EQ(_sSceneManager::get(5), nullptr);
  EXPECT_EQ(_sSceneManager::get(6), nullptr);

  _sSceneManager* out = manager(7);
  out->initialize(48);
  EXPECT_EQ(out->getFlags() & _sSceneManager::kFLAG_ENTRY, 0u);
  EXPECT_EQ(_sSceneManager::get(7), nullptr) << "out of the table is out of its old slot too";

  // A slot given to another manager since stays that manager's.
  _sSceneManager* first = manager(9);
  // Takes slot 9 over from the first manager. When the first one terminates, it may empty the slot
  // only if the slot still points to it.
  _sSceneManager* second = manager(9);
  first->terminate();
  EXPECT_EQ(_sSceneManager::get(9), second);
}

TEST_F(SceneManagerTable, InitializeSetsTheStartValues) {
  _sSceneManager* m = manager(9);
  _sScreenCoord v;
  m->getViewport(&v);
  // The size comes from the window values that SetUp wrote.
  EXPECT_EQ(v.slWidth, 640);
  EXPECT_EQ(v.slHeight, 480);
  EXPECT_EQ(v.slFrameHeight, -1);
  EXPECT_TRUE(m->isEnableClearColor());
  EXPECT_TRUE(m->isEnableClearDepth());
  EXPECT_TRUE(m->isEnableClearStencil());
  EXPECT_EQ(m->getBackgroundColor().ulColor, 0xFF204080u);
  EXPECT_EQ(m->getFogFar(), 1.0f);
  // With far at 1, an offset of far / (far - near) = 1 and a scale of -1 / (far - near) = -1 mean
  // that near starts at 0.
  EXPECT_EQ(m->getFogOffset(), 1.0f);
  EXPECT_EQ(m->getFogScale(), -1.0f);
  EXPECT_EQ(m->getPacketListSize(), 1024u);
  EXPECT_TRUE(m->isOrthoProjectionCamera()) << "the identity snapshot has w = 1";
  m->getViewport(nullptr);  // nothing to write into
}

TEST_F(SceneManagerTable, FogSettersKeepTheDerivedTerms) {
  _sSceneManager* m = manager(9);
  m->setFogFar(5.0f);
  // Near now equals far, which would make far - near 0 in both derived terms. Far moves to 0.1
  // instead, so the difference is -4.9, the offset about -0.02 and the scale about 0.2.
  m->setFogNear(5.0f);
  EXPECT_FLOAT_EQ(m->getFogFar(), 0.1f);
  EXPECT_FLOAT_EQ(m->getFogOffset(), 0.1f / (0.1f - 5.0f));
  EXPECT_FLOAT_EQ(m->getFogScale(), -1.0f / (0.1f - 5.0f));
  EXPECT_EQ(m->getFlags() & _sSceneManager::kFLAG_FOG, 0u);
  m->setFog(_sScene::kFOGKIND_LINEAR, 0.5f, 10.0f, 110.0f, _sColor8{0xFF112233u});
  EXPECT_NE(m->getFlags() & _sSceneManager::kFLAG_FOG, 0u);
  // 110 / (110 - 10) = 1.1. With the scale of -1 / 100, offset + scale * d falls from 1 at
  // distance 10 to 0 at 110.
  EXPECT_FLOAT_EQ(m->getFogOffset(), 1.1f);
  _sScene::FOG_KIND kind;
  float density, near, far;
  _sColor8 colour;
  m->getFog(&kind, &density, &near, &far, &colour);
  EXPECT_EQ(kind, _sScene::kFOGKIND_LINEAR);
  EXPECT_EQ(colour.ulColor, 0xFF112233u);
  m->setFogType(_sScene::kFOGKIND_NONE);
  EXPECT_EQ(m->getFlags() & _sSceneManager::kFLAG_FOG, 0u);
}

TEST_F(SceneManagerTable, FrameBuffersGiveTheirSizeAndDepthOnlyNeedsATexture) {
  _sSceneManager* m = manager(9);
  // The request for depth only is ignored without a texture. Below, the same call clears a flag
  // that was set.
  m->attachDepthBuffer(nullptr, true);
  EXPECT_EQ(m->getFlags() & _sSceneManager::kFLAG_DEPTH_ONLY, 0u);
  auto* t = make<_sSerial::_sTexture>();
  _owned.push_back(t);
  m->attachDepthBuffer(t, true);
  EXPECT_NE(m->getFlags() & _sSceneManager::kFLAG_DEPTH_ONLY, 0u);
  m->attachDepthBuffer(nullptr, true);
  EXPECT_EQ(m->getFlags() & _sSceneManager::kFLAG_DEPTH_ONLY, 0u);
  EXPECT_EQ(m->getAttachedDepthBuffer(), nullptr);
}

TEST_F(SceneManagerTable, ProjectionOfAPointThroughTheSnapshot) {
  _sSceneManager* m = manager(9);
  _sCamera camera;
  camera.vPosition = {0, 0, 10};
  camera.vInterest = {0, 0, 0};
  camera.vUp = {0, 1, 0};
  camera.setLookAt();
  camera.setPerspective(1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
  m->attachCamera(&camera);
  m->beginPacketList();
  _sSerial::_sVector3d out;
  const _sSerial::_sVector3d origin = {0, 0, 0};
  m->getProject(&out, &origin, &_sMatrix34::unit);
  // The origin lies on the camera's line of sight and so lands in the centre of the 640 by 480
  // viewport.
  EXPECT_FLOAT_EQ(out.x, 320.0f);
  EXPECT_FLOAT_EQ(out.y, 240.0f);
  // The 10 is the distance from the camera to the origin, divided by 2^24 - 1.
  EXPECT_NEAR(out.z, 10.0f / 16777215.0f, 1e-9f);
  // Back from the centre of the screen at depth 0: on the near plane, straight ahead.
  const _sSerial::_sVector3d centre = {320, 240, 0};
  m->getUnProject(&out, &centre, nullptr);
  // Depth 0 of the clip cube lies 2 n f / (f + n) in front of the eye.
  EXPECT_NEAR(out.x, 0.0f, 1e-4f);
  // 200 / 101 is about 1.98, so the point lies at z of about 8.02, seen from the camera at 10.
  EXPECT_NEAR(out.z, 10.0f - 200.0f / 101.0f, 1e-3f);
}

// ---- Lights ----

class Light : public ::testing::Test {
protected:
  void SetUp() override { _sScene::resetForTest(); }
  void TearDown() override {
    // The light table and the active list are static and outlive these members, so the lights
    // leave them before they are destroyed.
    for (_sLight& l : _lights) l.terminate();
    _sScene::resetForTest();
  }
  _sLight _lights[6];
};

TEST_F(Light, SlotsAreChosenFromOneUp) {
  _lights[0].initialize(1, 1);
  _lights[1].initialize(1, 2);
  _lights[2].initialize(1, 0);
  // Slots 1 and 2 are taken, so a request for 0 gets 3, as with the managers.
  EXPECT_EQ(_lights[2].getSlot(), 3u);
  EXPECT_EQ(_sLight::get(3), &_lights[2]);
  _lights[3].initialize(1, 300);
  // The light keeps the number it was given although the table has no such slot, so getSlot()
  // alone does not prove an entry.
  EXPECT_EQ(_lights[3].getSlot(), 300u);
  EXPECT_EQ(_sLight::get(300), nullptr);
  _sLight::entry(300, &_lights[4]);
  EXPECT_EQ(_sLight::get(255), nullptr);
  _lights[2].terminate();
  EXPECT_EQ(_sLight::get(3), nullptr);
  EXPECT_EQ(_lights[2].getSlot(), 0u);
}

TEST_F(Light, TheActiveListKeepsDirectionalLightsFirst) {
  // The first argument is the kind, with 1 for a directional light, and the second is the slot.
  // The other kind is enabled first here, so insertion order and the required order differ.
  _lights[0].initialize(2, 1);
  _lights[1].initialize(1, 2);
  _lights[0].enable(true);
  _lights[1].enable(true);
  // A reference to the static list, so the checks below see each later change without reading it
  // again.
  const _sLight::LightInfo& info = _sLight::lightInfo;
  EXPECT_EQ(info.ucSlot[0], 2);
  EXPECT_EQ(info.ucSlot[1], 1);
  EXPECT_EQ(info.ucDirectionalNumber, 1);
  EXPECT_EQ(info.ucListedNumber, 2);
  EXPECT_EQ(info.ucNumber, 2);
  EXPECT_EQ(info.ucCode, 1);
  // Twice, or attached while listed: nothing changes.
  const _sLight::LightInfo before = info;
  _lights[1].enable(true);
  _lights[1].attach();
  // Compared as raw bytes, which covers the counts, slots and code together.
  EXPECT_EQ(std::memcmp(&before, &info, sizeof info), 0);
  // A light not listed: the count stays.
  _lights[2].initialize(1, 3);
  _lights[2].detach();
  EXPECT_EQ(info.ucNumber, 2);
  EXPECT_EQ(info.ucCode, 1);
  _lights[0].enable(false);
  // Slot 1 has left the list; the directional light of slot 2 stays in front and the code drops
  // back to 0.
  EXPECT_EQ(info.ucNumber, 1);
  EXPECT_EQ(info.ucSlot[0], 2);
  EXPECT_EQ(info.ucCode, 0);
}

TEST_F(Light, FourDirectionalLightsAndAFifth) {
  for (int i = 0; i < 5; ++i) _lights[i].initialize(1, static_cast<unsigned long>(i + 1));
  // The codes for one to four directional lights and no other kind. They depend on the mix as well
  // as the count: one directional light beside one of the other kind gave 1 above.
  const uint8_t codes[4] = {0, 4, 7, 9};
  for (int i = 0; i < 4; ++i) {
    _lights[i].enable(true);
    EXPECT_EQ(_sLight::lightInfo.ucCode, codes[i]) << i;
  }
  _lights[4].enable(true);
  // The fifth light is marked enabled although the list holds four and has no room for it. Being
  // enabled is therefore not the same as being listed.
  EXPECT_TRUE(_lights[4].isEnable());
  EXPECT_EQ(_sLight::lightInfo.ucNumber, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(_sLight::lightInfo.ucSlot[i], i + 1);
  // Terminating a listed light takes it out.
  _lights[1].terminate();
  // Three, not four: the fifth light does not move into the place that became free. The slots
  // behind the gap close up, so slot 3 follows slot 1.
  EXPECT_EQ(_sLight::lightInfo.ucNumber, 3);
  EXPECT_EQ(_sLight::lightInfo.ucSlot[1], 3);
  EXPECT_EQ(_sLight::lightInfo.ucCode, 7);
}

using LightQueue = SceneManagerFixture;

TEST_F(LightQueue, AQueuedModelCopiesTheActiveList) {
  _sLight light;
  light.initialize(1, 1);
  light.enable(true);
  _sSceneManager* m = manager(5);
  _sStandardModel model;
  model.initialize(header({state(0)}));
  m->beginPacketList();
  m->addModel(&model);
  EXPECT_EQ(model.getLightInfo().ucNumber, 1);
  EXPECT_EQ(model.getLightInfo().ucSlot[0], 1);
  // Changes the active list after the model was queued. The queued model must keep the lights of
  // the moment it was added.
  light.enable(false);
  EXPECT_EQ(model.getLightInfo().ucNumber, 1) << "a copy";
  // The light is a local that this fixture does not know, so it leaves the static table here
  // before it goes out of scope.
  light.terminate();
}

// ---- Models ----

using Model = SceneManagerFixture;

TEST_F(Model, ANewModelAndItsColours) {
  _sStandardModel model;
  EXPECT_FLOAT_EQ(model.getTransparency(), 1.0f);
  EXPECT_EQ(model.getFilterColor().ulColor, 0xFFFFFFFFu);
  EXPECT_EQ(model.getUVScale(0).x, 1.0f);
  EXPECT_EQ(model.getUVScale(1).y, 1.0f);
  EXPECT_EQ(model.getBlendMode(), _sScene::kBLENDMODE_ADD);
  EXPECT_EQ(model.getBlendFactorSrc(), _sScene::kBLENDFACTOR_SRCALPHA);
  EXPECT_EQ(model.getBlendFactorDst(), _sScene::kBLENDFACTOR_INVSRCALPHA);
  EXPECT_FALSE(model.isAvailable());
  EXPECT_FALSE(model.isVertexBlendModel());
  model.setTransparency(0.5f);
  // 0.5 * 255 = 127.5 is cut to 127, so reading it back gives 127 / 255, about 0.498, and not 0.5.
  EXPECT_EQ(model.getFilterColor().getAlpha(), 127);
  EXPECT_NEAR(model.getTransparency(), 0.498f, 1e-3f);
  model.setTransparency(1.0f);
  // The alpha of 0 given here does not reach the model: the colour reads back with FF.
  model.setFilterColor(_sColor8{0x00102030u});
  EXPECT_EQ(model.getFilterColor().ulColor, 0xFF102030u);
  // Not bound: the handlers find nothing and the setters change nothing.
  EXPECT_EQ(model.getColorHandler("a"), -1);
  // Without a bound header there is no table to write into, so the call is ignored and the flag
  // stays clear.
  model.setDiffuseColorByHandler(_sColor8{0}, 0);
  EXPECT_EQ(model.getFlags() & _sModel::kFLAG_DIFFUSE_HANDLER, 0u);
  model.enableInvCullMode(true);
  EXPECT_TRUE(model.isEnableInvCullMode());
  _sVertexBlendModel blend;
  EXPECT_TRUE(blend.isVertexBlendModel());
  EXPECT_EQ(blend.getVertexBlendMtxList(), nullptr);
}

// The value is multiplied by 255, cut toward zero and reduced to its low byte: 2.0 gives 510 =
// 0x1FE and so 254, -0.004 gives -1 and so 255, and 1e4 gives 2550000 and so 240. 1e7 gives
// 2.55e9, past the signed 32-bit range, and ends as 0, like the infinities and NaN.
TEST_F(Model, TransparencyIsTheLowByteOfItsScaledValueWhateverTheFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float t;
    uint32_t alpha;
  };
  // Cut toward zero and wrapped as a byte; past the 32-bit range the byte is 0.
  const Case cases[] = {
      {0.0f, 0},   {0.5f, 127}, {1.0f, 255}, {2.0f, 254},        {-0.004f, 255},
      {-1.0f, 1},  {1e4f, 240}, {1e7f, 0},   {-1e7f, 0},         {1e10f, 0},
      {-1e10f, 0}, {inf, 0},    {-inf, 0},   {std::nanf(""), 0}, {-std::nanf(""), 0},
  };
  for (const Case& c : cases) {
    _sStandardModel model;
    model.setFilterColor(_sColor8{0x7F102030u});
    model.setTransparency(c.t);
    EXPECT_EQ(model.getFilterColor().getAlpha(), c.alpha) << c.t;
    // The three colour bytes must survive whatever the float was; a product that is not reduced to
    // a byte would run into them.
    EXPECT_EQ(model.getFilterColor().ulColor & 0x00FFFFFFu, 0x00102030u) << c.t;
  }
}

TEST_F(Model, HandlersComeFromTheHeadersNameLists) {
  _sState* a = state(0);
  a->setName("skin");
  _sState* b = state(0);
  b->setName("glass");
  _sShapeHeader* h = header({a, b}, _sShapeHeader::kFLAG_NO_FOG);
  // Set on the header before the model is initialised, which is when the model takes its sort
  // group over.
  h->sortGroup = 7;
  _sStandardModel model;
  model.initialize(h);
  EXPECT_TRUE(model.isAvailable());
  EXPECT_FALSE(model.isEnableUseFog());
  EXPECT_EQ(model.getSortGroup(), 7);
  // A handler is the position of the name among the states: skin is 0 and glass is 1.
  EXPECT_EQ(model.getColorHandler("glass"), 1);
  EXPECT_EQ(model.getColorHandler("metal"), -1);
  model.setDiffuseColorByHandler(_sColor8{0xFF00FF00u}, 1);
  EXPECT_NE(model.getFlags() & _sModel::kFLAG_DIFFUSE_HANDLER, 0u);
  EXPECT_EQ(model.getDiffuseColorByHandler(1).ulColor, 0xFF00FF00u);
  // The neighbour keeps the white it started with.
  EXPECT_EQ(model.getDiffuseColorByHandler(0).ulColor, 0xFFFFFFFFu);
  // A handler past the table writes nothing.
  model.setAlphaByHandler(3, 2);
  // Two states give the handlers 0 and 1, so 2 is the first one past the end. The refused write
  // must not raise the flag either.
  EXPECT_EQ(model.getFlags() & _sModel::kFLAG_ALPHA_HANDLER, 0u);
  // A second initialize resets the values and keeps the flags.
  model.initialize(h);
  EXPECT_EQ(model.getDiffuseColorByHandler(1).ulColor, 0xFFFFFFFFu);
  // The flag is therefore no proof that a colour was set since the last initialize.
  EXPECT_NE(model.getFlags() & _sModel::kFLAG_DIFFUSE_HANDLER, 0u);
}

TEST_F(Model, InstancesAreIdentityMatrices) {
  _sStandardModel model;
  model.setInstanceMaxNumber(3);
  ASSERT_NE(model.getInstanceWorldMatrixList(), nullptr);
  for (int i = 0; i < 3; ++i) {
    // Compared as raw bytes with the unit matrix, so a freshly made list can be used before any
    // instance is placed.
    EXPECT_EQ(std::memcmp(&model.getInstanceWorldMatrixList()[i], &_sMatrix34::unit, sizeof(_sMatrix34)), 0);
  }
  // A count of 0 gives the list up, and the getter returns null instead of an empty list.
  model.setInstanceMaxNumber(0);
  EXPECT_EQ(model.getInstanceWorldMatrixList(), nullptr);
  EXPECT_EQ(model.getInstanceMaxNumber(), 0u);
}

}  // namespace
