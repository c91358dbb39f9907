// The render pass without a display: the key rewrites over tables of packets sorted by the
// engine's own sort, the query packets and their capacity, the 2D kit's preset fix-up and
// primitive checks, the cull-mode table, and the life cycle's slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "kormelin/System.h"

namespace {

// Packets with keys made by the engine, sorted by the engine; the order of their tags.
struct Keyed {
  // One letter, so that the joined tags spell the order after the sort.
  const char* tag;
  // A smaller depth is nearer and sorts first among opaque packets.
  float depth;
  // 0 opaque, 1 punch-through, 2 transparent; it weighs more than the depth.
  unsigned long attribute;
  // Stays in the key under keep order and sorts ahead of the position in the list: groups 5, 2, 5
  // come out with the 2 first.
  unsigned long group;
};

// Builds a key for each entry, applies the rewrites asked for, sorts and returns the tags in their
// new order.
std::string sorted(const std::vector<Keyed>& in, bool ignorePunch, bool keepOrder) {
  // Sized once and not grown afterwards, so the pointers collected in list stay valid.
  std::vector<scenePacket> packets(in.size());
  std::vector<scenePacket*> list;
  for (size_t i = 0; i < in.size(); ++i) {
    std::memset(static_cast<void*>(&packets[i]), 0, sizeof(scenePacket));
    packets[i].ullKey = _sSceneManager::getSortKey(in[i].depth, in[i].attribute, in[i].group, 0);
    // The tag travels with its packet through the sort in the callback data. It is only read back,
    // so casting the const away changes nothing.
    packets[i].pCallbackData = const_cast<char*>(in[i].tag);
    list.push_back(&packets[i]);
  }
  const auto n = static_cast<uint32_t>(list.size());
  // Both rewrites have to come before the sort, which orders by the key. Keep order takes the
  // position in the list as it stands here, the order in which the case names its packets.
  if (ignorePunch) cRenderPass::convKeyToIgnorePunch(list.data(), n);
  if (keepOrder) cRenderPass::convKeyToKeepOrder(list.data(), n);
  QuickSort(list.data(), 0, static_cast<int>(n) - 1);
  std::string order;
  for (const scenePacket* p : list) order += static_cast<const char*>(p->pCallbackData);
  return order;
}

// Each case names the rewrites and the resulting order. With keep order, T, A, B get the positions
// 0, 1, 2, but the attribute stands above the position in the key, so A and B come first and T
// last. With both rewrites P, O and Q share the opaque attribute, and their positions alone give
// POQ.
TEST(RenderPassKeys, RewritesOrderPacketsAsTheirKeysSay) {
  const struct {
    const char* name;
    std::vector<Keyed> packets;
    bool ignorePunch;
    bool keepOrder;
    const char* order;
  } cases[] = {
      // Punch-through after every opaque packet, whatever the depths.
      {"punch-through post-rendered", {{"P", 0.1f, 1, 0}, {"O", 0.9f, 0, 0}}, false, false, "OP"},
      // Folded into the opaque attribute: by depth, nearest first.
      {"punch-through folded", {{"P", 0.1f, 1, 0}, {"O", 0.9f, 0, 0}}, true, false, "PO"},
      {"far punch-through folded", {{"P", 0.9f, 1, 0}, {"O", 0.1f, 0, 0}}, true, false, "OP"},
      {"transparent untouched by the fold", {{"T", 0.1f, 2, 0}, {"O", 0.9f, 0, 0}, {"P", 0.5f, 1, 0}}, true, false, "POT"},
      {"depth order without keep order", {{"A", 0.9f, 0, 0}, {"B", 0.1f, 0, 0}}, false, false, "BA"},
      {"keep order", {{"A", 0.9f, 0, 0}, {"B", 0.1f, 0, 0}, {"C", 0.5f, 0, 0}}, false, true, "ABC"},
      {"keep order within each attribute", {{"T", 0.1f, 2, 0}, {"A", 0.9f, 0, 0}, {"B", 0.1f, 0, 0}}, false, true, "ABT"},
      {"keep order keeps the group", {{"A", 0.1f, 0, 5}, {"B", 0.9f, 0, 2}, {"C", 0.5f, 0, 5}}, false, true, "BAC"},
      {"both rewrites", {{"P", 0.1f, 1, 0}, {"O", 0.9f, 0, 0}, {"Q", 0.2f, 1, 0}}, true, true, "POQ"},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted(c.packets, c.ignorePunch, c.keepOrder), c.order) << c.name;
}

TEST(RenderPassKeys, KeepOrderWritesTheIndexAndClearsTheDepthBits) {
  scenePacket a{};
  scenePacket b{};
  // The top 20 bits, 0x12345, survive keep order; the lower 44 give way to the position in the
  // list, 0 for a and 1 for b.
  a.ullKey = 0x1234567890ABCDEFull;
  // With every bit set, a bit of the lower part that was not cleared would show in the result.
  b.ullKey = 0xFFFFFFFFFFFFFFFFull;
  scenePacket* list[] = {&a, &b};
  cRenderPass::convKeyToKeepOrder(list, 2);
  EXPECT_EQ(a.ullKey, 0x1234500000000000ull);
  EXPECT_EQ(b.ullKey, 0xFFFFF00000000001ull);
  // Run on keys that keep order has already rewritten. The attribute is the top hex digit: the 1
  // of a turns into 0, and the position written below it is left alone.
  cRenderPass::convKeyToIgnorePunch(list, 2);
  EXPECT_EQ(a.ullKey, 0x0234500000000000ull) << "attribute 1 becomes 0, the rest stays";
  EXPECT_EQ(b.ullKey, 0xFFFFF00000000001ull) << "attribute 15 stays";
}

// A first argument of 1 swaps clockwise and counter-clockwise and leaves no culling as it is. A
// mode past the table comes back unchanged with either first argument.
TEST(RenderPassKeys, CullModeTableAndModesOutsideIt) {
  EXPECT_EQ(cRenderPass::mapCullMode(0, 0), _sScene::kCULLMODE_CW);
  EXPECT_EQ(cRenderPass::mapCullMode(0, 1), _sScene::kCULLMODE_CCW);
  EXPECT_EQ(cRenderPass::mapCullMode(1, 0), _sScene::kCULLMODE_CCW);
  EXPECT_EQ(cRenderPass::mapCullMode(1, 1), _sScene::kCULLMODE_CW);
  EXPECT_EQ(cRenderPass::mapCullMode(1, 2), _sScene::kCULLMODE_NONE);
  // A shape's own mode outside the table is drawn as it is, never read past the table.
  EXPECT_EQ(static_cast<uint32_t>(cRenderPass::mapCullMode(0, 200)), 200u);
  EXPECT_EQ(static_cast<uint32_t>(cRenderPass::mapCullMode(1, 3)), 3u);
}

// Writes its own letter, so the log shows which queries ran as well as their order. The string is
// borrowed from the test.
class RecordingQuery : public iQueryPacket {
public:
  explicit RecordingQuery(std::string* log, char tag) : log_(log), tag_(tag) {}
  void onDraw() override { *log_ += tag_; }

private:
  std::string* log_;
  char tag_;
};

// A pass in a free engine slot over a fresh packet pool.
class RenderPassTest : public ::testing::Test {
protected:
  static constexpr unsigned long kSlot = 40;
  void SetUp() override {
    // The system comes up before the pool and the pass, and TearDown goes the other way: the pass
    // first, the system last.
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initializePacket();
    pass_.initialize(kSlot);
    pass_.beginPacketList();
  }
  void TearDown() override {
    // DefaultsAndSlot has terminated the pass itself by now, so terminate has to bear a second
    // call.
    pass_.terminate();
    // Null unless the test called installPresets, and deleting null does nothing. The global
    // instance pointer is cleared next, so that it does not outlive the renderer.
    delete renderer_;
    cRenderer::_pInstance = nullptr;
    for (_sSerial::_sTexture* t : textures_) t->unlink();
    kormelin::System::terminateSystem();
  }
  // A primitive packet in the pass, its attribute holding texture.
  _sAttribute* addPrimitive(_sSerial::_sTexture* texture) {
    // The packet enters as a callback packet without a callback; changing its type and giving it
    // an attribute makes it a primitive.
    pass_.addCallBack(0, nullptr, nullptr);
    scenePacket* p = pass_.getPacketList()[pass_.getPacketNumber() - 1];
    // The fixture owns the attribute through a pointer of its own, so the address held by the
    // packet and returned to the test stays valid while the vector grows.
    attributes_.emplace_back(new _sAttribute());
    _sAttribute* a = attributes_.back().get();
    a->initialize();
    a->pTexture = texture;
    p->ulType = scenePacket::kTYPE_PRIMITIVE;
    p->pAttribute = a;
    return a;
  }
  _sSerial::_sTexture* named(const char* name) {
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    t->setName(name);
    // Kept so that TearDown can unlink the textures once the pass is gone.
    textures_.push_back(t);
    return t;
  }
  // Makes the presets reachable through the global renderer instance. presets_ belongs to the
  // fixture and the renderer only points to it; a test that calls this destroys the presets
  // itself.
  void installPresets() {
    renderer_ = new cRenderer();
    cRenderer::_pInstance = renderer_;
    presets_.initialize(nullptr);
    renderer_->pShaderPreset = &presets_;
  }

  cRenderPass pass_;
  cRenderer* renderer_ = nullptr;
  cShaderPreset presets_;
  std::vector<std::unique_ptr<_sAttribute>> attributes_;
  std::vector<_sSerial::_sTexture*> textures_;
};

TEST_F(RenderPassTest, DefaultsAndSlot) {
  EXPECT_EQ(_sSceneManager::get(kSlot), &pass_);
  EXPECT_EQ(pass_.getDepthBiasBase(), 128);
  EXPECT_TRUE(pass_.isEnablePostrenderPunchThrough());
  EXPECT_TRUE(pass_.isEnableRasterFlag());
  EXPECT_FALSE(pass_.isEnableWriteAlphaDepth());
  EXPECT_FALSE(pass_.isEnablePrerenderOpaqueDepth());
  EXPECT_FALSE(pass_.isEnableInverseCulling());
  EXPECT_EQ(pass_.getCubeFrameBuffer(), nullptr);
  EXPECT_EQ(pass_.getMaxQueryPacketNumber(), 0u);
  pass_.setEnableInverseCulling(true);
  EXPECT_TRUE(pass_.isEnableInverseCulling());
  pass_.setInternalFlag(pass_.getInternalFlag() | _sSceneManager::kFLAG_NO_DIVIDE_2D_SORT);
  // A bit set through the internal flags has to show in the flags that the base type reports.
  EXPECT_NE(pass_.getFlags() & _sSceneManager::kFLAG_NO_DIVIDE_2D_SORT, 0u);
  _sSerial::_sMatrix44 projection = _sSerial::_sMatrix44::unit;
  // Any value unlike the unit matrix would do; it shows that the matrix given is the one returned.
  projection.m[0][0] = -1.0f;
  pass_.setCameraProjectionMatrix(projection);
  EXPECT_FLOAT_EQ(pass_.getProjectionMatrix().m[0][0], -1.0f);
  pass_.terminate();
  EXPECT_EQ(_sSceneManager::get(kSlot), nullptr);
}

TEST_F(RenderPassTest, QueryPacketsUpToTheCapacityInOrder) {
  std::string log;
  RecordingQuery a(&log, 'a'), b(&log, 'b'), c(&log, 'c');
  pass_.addQueryPacket(&a);  // capacity 0: ignored
  pass_.processQueryPackets();
  EXPECT_EQ(log, "");
  EXPECT_EQ(pass_.getQueryPacketNumber(), 0u);
  // With room for two, b and a are taken and c is dropped without an error. The log then reads
  // "ba", the order of adding.
  pass_.setMaxQueryPacketNumber(2);
  pass_.addQueryPacket(&b);
  pass_.addQueryPacket(&a);
  pass_.addQueryPacket(&c);  // full
  EXPECT_EQ(pass_.getQueryPacketNumber(), 2u);
  pass_.processQueryPackets();
  EXPECT_EQ(log, "ba");
  // Back at capacity 0 the pass counts no queries and drops c, so the second run adds nothing to
  // the log.
  pass_.setMaxQueryPacketNumber(0);
  EXPECT_EQ(pass_.getQueryPacketNumber(), 0u);
  pass_.addQueryPacket(&c);
  pass_.processQueryPackets();
  EXPECT_EQ(log, "ba");
}

TEST_F(RenderPassTest, PresetFixUpOfThe2DKitsPrimitives) {
  installPresets();
  // A marker: a state pointer still equal to own at the end means that the fix-up left the
  // attribute alone.
  _sSerial::_sState* own = static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create());
  _sAttribute* before = addPrimitive(named("!03"));  // added before the bracket: untouched
  before->pState = own;
  pass_.beginEntryVelostraPrimitive();
  // One packet is already in the list, so the bracket starts at index 1.
  EXPECT_EQ(pass_.getVelostraPrimitiveStart(), 1u);
  // A name of '!' and two digits picks the preset of that number, read as decimal, and what
  // follows is ignored: "!13x" gives 13. With a digit missing, with letters, or with 14, the state
  // stays. An attribute without a texture loses its state.
  const struct {
    const char* name;  // null: no texture; "~": the invalid value
    bool keeps;
    int32_t preset;
  } cases[] = {{"!07", false, 7}, {"!13x", false, 13}, {"07", true, -1}, {"!ab", true, -1}, {"!0", true, -1},
               {"!", true, -1},   {"!14", true, -1},   {"~", true, -1},  {nullptr, false, -1}};
  std::vector<_sAttribute*> attributes;
  for (const auto& c : cases) {
    // The invalid value is a marker and not a texture made by named, so it does not get into
    // textures_ and is not unlinked.
    _sSerial::_sTexture* texture = c.name == nullptr ? nullptr
                                   : std::strcmp(c.name, "~") == 0 ? cRenderPass::kInvalidTexture
                                                                    : named(c.name);
    attributes.push_back(addPrimitive(texture));
    attributes.back()->pState = own;
  }
  pass_.addCallBack(0, nullptr, nullptr);  // a callback packet among them is skipped
  // True because of the "~" entry, and asked while the bracket is still open.
  EXPECT_TRUE(pass_.hasInvalidPrimitvePacket());
  pass_.endEntryVelostraPrimitive();
  EXPECT_EQ(before->pState, own);
  for (size_t i = 0; i < attributes.size(); ++i) {
    const auto& c = cases[i];
    const char* name = c.name != nullptr ? c.name : "(none)";
    if (c.keeps) {
      EXPECT_EQ(attributes[i]->pState, own) << name;
    } else if (c.preset >= 0) {
      EXPECT_EQ(attributes[i]->pState, presets_.getState(c.preset)) << name;
      // Equality alone would also hold if both sides were null.
      EXPECT_NE(attributes[i]->pState, nullptr) << name;
    } else {
      EXPECT_EQ(attributes[i]->pState, nullptr) << name;
    }
  }
  // Done while the system is still up; TearDown deletes the renderer but does not destroy the
  // presets.
  presets_.destroy();
  own->unlink();
}

TEST_F(RenderPassTest, PrimitiveSnapshotSeesATextureChange) {
  EXPECT_FALSE(pass_.isPrimitivePacketChange()) << "nothing recorded";
  _sAttribute* a = addPrimitive(named("one"));
  addPrimitive(named("two"));
  EXPECT_FALSE(pass_.hasInvalidPrimitvePacket());
  pass_.snapshotPrimitivePacket();
  EXPECT_FALSE(pass_.isPrimitivePacketChange());
  // The packet and its attribute stay the same objects and only the texture pointer inside
  // changes, so comparing the packets' addresses would miss it.
  a->pTexture = named("three");
  EXPECT_TRUE(pass_.isPrimitivePacketChange());
}

}  // namespace
