// What the 2D layer's tests share: a run folder with ./data/VELOSTRA written from layout tables
// (the layer's own resources and each test's), the object framework, the scene with the 2D
// layer's scene managers (main, 2D, back buffer; packet lists open), the file library, the
// game clock driven by hand, and the layer itself (effect table and manager) with fixture
// modules registered for the module ids whose classes this build does not hold: each is filed
// under its record's key and replays the kept calls when its chain is set up, so a setter that
// needs only the block layout is tried against the layout.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Timer.h"
#include "game/screens2d/GlobalSpace.h"
#include "game/race_screens/Vost2DCommunicate.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostSoftCtrlStack.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/renderer/LoadingServices.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VostScreens.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace vostlayer_test {

using namespace velkwriter;
using mkvelostra::ScreenBranch;
using mkvelostra::ScreenLeaf;
using mkvelostra::ScreenTable;
using mkvelostra::ScreenTrunk;

// A filed module of any id: made under its record's key, out again when it goes, replaying the
// kept calls when its chain is set up. It counts its exec steps. Its block is the nine words
// the widest setter the tests send to any module reaches.
template <uint32_t Id>
class FixtureModule : public _velkMomBase {
public:
  static constexpr uint32_t kBlockBytes = 36;
  FixtureModule(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, kBlockBytes) {
    iVostGlobalSpace::current().Insert(t, this);
  }
  ~FixtureModule() override { iVostGlobalSpace::current().Remove(_pTrunkStatus, this); }
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return new FixtureModule(t, b, l);
  }
  static unsigned long GetId() { return Id; }
  void _swapCallback(unsigned long) override { cVostGlobalSpace::callbackMakeMomentum(_pTrunkStatus, this); }
  void ExecCallingNow(QetMatrix*, float) override { ++execs; }
  int execs = 0;
};

// The ids of the fixture modules (registered only where no class of the id is registered).
inline constexpr uint32_t kFixtureIds[] = {2025, 2027, 2029, 2036, 2037, 2038, 2044, 2049, 2063, 2065,
                                           2066, 2067, 2068, 2071, 2077, 2078, 2079, 2081, 2082};

template <size_t... I>
int attachFixtures(VelkMomServer* server, std::index_sequence<I...>) {
  return (server->AttachMomentum(&FixtureModule<kFixtureIds[I]>::SetUp, &FixtureModule<kFixtureIds[I]>::GetId,
                                 FixtureModule<kFixtureIds[I]>::kBlockBytes) + ...);
}

// A module record of the id, block and key.
inline Mom mom(uint32_t id, Block param, int32_t key) { return vostMom(id, std::move(param), key); }
inline Block words(std::vector<uint32_t> w) {
  Block b;
  b.words = std::move(w);
  return b;
}
// A record list of n records of `wordCount` words, record i's word k = i * 100 + k.
inline Block numberedList(uint32_t n, uint32_t wordCount) {
  std::vector<Block> records;
  for (uint32_t i = 0; i < n; ++i) {
    Block r;
    for (uint32_t k = 0; k < wordCount; ++k) r.words.push_back(i * 100 + k);
    records.push_back(r);
  }
  return recordList(std::move(records));
}
// A leaf of one list (id 0) holding the chain.
inline ScreenLeaf leafOf(int32_t leafControlId, std::vector<Mom> chain) {
  ScreenLeaf l;
  l.leafControlId = leafControlId;
  l.lists = {mkvelostra::screenList(0, std::move(chain))};
  return l;
}

// The keys of the setter screen's modules, one leaf each.
enum Key : int32_t {
  kLayer = 1, kLayer2, kList, kList2, kCounter, kCounterEx, kCounter2, kCopy, kCopy2, kPrimitive, kPrimitive2,
  kDrawParam, kTranslate, kRotate, kScale, kShear, kGoal, kMatrixSoft, kUV, kBillboard, kAny, kShortCounter,
  kAbsent = 99,
};

inline Block sized(uint32_t n) { return words(std::vector<uint32_t>(n, 0)); }
inline Block withList(uint32_t n, uint32_t listWord, uint32_t recordWords) {
  Block b = sized(n);
  b.link(listWord, numberedList(2, recordWords));
  return b;
}

inline std::vector<Mom> setterModules() {
  Block layer = sized(13);
  layer.link(9, numberedList(2, 6));
  layer.link(12, numberedList(2, 13));
  Block counter2 = withList(25, 24, 8);
  Block matrixSoft = sized(10);
  matrixSoft.words[8] = 5;  // columns
  matrixSoft.words[9] = 6;  // rows
  Block uv = sized(8);
  uv.link(7, numberedList(1, 6));
  PrimitiveDrawParam primitive;
  primitive.width = 16.0f;
  primitive.height = 16.0f;
  return {
      mom(2044, layer, kLayer),
      mom(2063, withList(15, 14, 13), kLayer2),
      mom(2029, withList(18, 17, 9), kList),
      mom(2066, withList(18, 17, 9), kList2),
      mom(2025, withList(20, 19, 8), kCounter),
      mom(2049, counterDrawExBlock(CounterDrawParam{}), kCounterEx),  // the real layout: its class files only a whole block
      mom(2067, counter2, kCounter2),
      mom(2036, copyDrawBlock(CopyDrawParam{}), kCopy),  // the real layouts: the copy classes file only whole blocks
      mom(2068, copyDraw2Block(CopyDrawParam{}), kCopy2),
      mom(2045, primitiveDrawBlock(primitive), kPrimitive),
      mom(2061, primitiveDraw2Block(primitive), kPrimitive2),
      mom(2053, drawParamBlock({1, 0}), kDrawParam),
      mom(2078, sized(5), kTranslate),
      mom(2079, sized(3), kRotate),
      mom(2077, sized(3), kScale),
      mom(2065, sized(6), kShear),
      mom(2037, sized(4), kGoal),
      mom(2038, matrixSoft, kMatrixSoft),
      mom(2027, uv, kUV),
      mom(2082, sized(1), kBillboard),
      mom(2081, sized(9), kAny),
      // Four words, where the counter's layout reads twenty.
      mom(2025, sized(4), kShortCounter),
  };
}

// The setter screen: one leaf per module of setterModules() in one branch.
inline ScreenTable setterScreen() {
  ScreenBranch branch;
  int32_t n = 0;
  for (Mom& m : setterModules()) branch.leaves.push_back(leafOf(n++, {m}));
  return {"JP", "setters", {ScreenTrunk{{branch}}}};
}

class VostLayerFixture : public ::testing::Test {
protected:
  static constexpr unsigned kManagers[] = {10, 3, 1};

  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    if (onMesa_) {
      // The scene with its graph on the tests' display; its small work buffer gives way below.
      sceneUp_ = true;
      ASSERT_TRUE(gametest::startSceneOnMesa(1360, 768, "2D layer test"));
      _sPrimitive::terminateWorkBuffer();
    } else {
      kormelin::System::initializeSystem(0, nullptr);
      _sScene::initialize();
    }
    ASSERT_TRUE(mkvelostra::writeVostScreens("data"));
    if (withFonts_) linkFonts();
    ASSERT_TRUE(services_.start(false));
    _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
    for (unsigned id : kManagers) {
      auto m = std::make_unique<_sSceneManager>();
      m->initialize(id);
      m->createPacketList(2048);
      m->beginPacketList();
      managers_.push_back(std::move(m));
    }
    clock_ = std::make_unique<cTimer>();
    cVostEffectManager::create();
    cVostManager::initialize();
    manager_ = cVostManager::g_pVostManager;
    ASSERT_NE(manager_, nullptr);
    // The network status icon stands over every screen; the pixel tests read the screens alone.
    if (onMesa_ && manager_->getCommIcon() != nullptr) manager_->getCommIcon()->bVisible = false;
    attachFixtures(_velkGetDefaultMomentumServer(), std::make_index_sequence<std::size(kFixtureIds)>());
  }

  void TearDown() override {
    effects_.clear();
    cVostManager::destroy();
    cVostEffectManager::destroy();
    clock_.reset();
    for (auto& m : managers_) m->terminate();
    managers_.clear();
    services_.stop();
    if (sceneUp_) {
      gametest::stop2DOnMesa(nullptr);
    } else {
      _sPrimitive::terminateWorkBuffer();
      _sScene::terminate();
    }
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    EXPECT_EQ(chdir(cwd_.c_str()), 0);
  }

  // The 2D layer's outline faces in the run folder, as the data tree links them.
  static void linkFonts() {
    namespace fs = std::filesystem;
    fs::create_directories("data/FONT/FiT_FONT");
    const char* const links[][2] = {
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "data/FONT/FiT_FONT/ipagp.ttf"},
        {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "data/FONT/FiT_FONT/ipag.ttf"},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "data/FONT/DroidSansFallbackFull.ttf"},
    };
    for (const auto& l : links) {
      std::error_code ec;
      fs::create_symlink(l[0], l[1], ec);
    }
  }

  // Writes the table's resource into ./data/VELOSTRA/TEST/<name>; its path.
  std::string writeScreen(const ScreenTable& table) {
    const std::string stem = "data/VELOSTRA/TEST/" + table.name;
    std::filesystem::create_directories("data/VELOSTRA/TEST");
    EXPECT_TRUE(mkvelostra::writeDataFile(stem + ".velx", mkvelostra::screenPack()));
    EXPECT_TRUE(mkvelostra::writeDataFile(stem + ".velq", mkvelostra::screenTrunkWriter(table).write().bytes));
    return "./" + stem;
  }
  // An effect on the path, kept by the fixture (destroyed before the layer).
  cVostEffect* effect(const std::string& path) {
    effects_.push_back(std::make_unique<OwnedEffect>(path.c_str()));
    return effects_.back().get();
  }

  // The clock's next frame `ms` milliseconds after the last.
  static void advance(int32_t ms) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime = static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) + static_cast<uint32_t>(ms));
  }
  // One frame of the layer as the sequence manager runs it (post step, update, begin, draw,
  // end), the scene managers' packet lists opened afresh.
  void frame(int32_t ms = 50) {
    advance(ms);
    manager_->ServerPostExec();
    manager_->update();
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    manager_->draw();
    manager_->end();
  }

  static cVostSoftCtrlStack* stack() { return cVostGlobalSpace::getSoftCtrlStack(); }

  struct OwnedEffect : cVostEffect {
    explicit OwnedEffect(const char* path) : cVostEffect(path) {}
    ~OwnedEffect() override { destroy(); }
  };

  // Set before SetUp: the layer draws on the tests' display (a window of the screen's size).
  bool onMesa_ = false;
  bool sceneUp_ = false;
  // Set before SetUp: the outline faces are linked in before the layer sets up its slots.
  bool withFonts_ = false;
  vantortest::TempDir dir_{"vostlayer"};
  std::string cwd_;
  renderer_test::LoadingServices services_;
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
  std::unique_ptr<cTimer> clock_;
  cVostManager* manager_ = nullptr;
  std::vector<std::unique_ptr<OwnedEffect>> effects_;
};

}  // namespace vostlayer_test
