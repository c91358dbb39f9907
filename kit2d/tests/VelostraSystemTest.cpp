// The engine binding: what its set-up leaves in place, a binding without default manager,
// managers added (camera id 0, the refused 49th) and removed, the enable flags of the frame
// steps, the forwarded settings, the blend codes, the text-table registry, the teardown order
// seen by a recording container, the module table, and the performance overlay's lines, rings
// and bars.
#include <gtest/gtest.h>

#include <string>

#include "engine/font/zirn_font_manager.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/system/Fix.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/math/qet_heap.h"
#include "kit2d/momentum/velm_module_table.h"
#include "kit2d/momentum/velm_text_box.h"
#include "kit2d/tests/KitPackSupport.h"
#include "kormelin/Serializer.h"

namespace {

using kitpack_test::Bytes;
using dastel_text_table_kormelin::DastelTextTable;

// A font manager that counts the draws that reach its fonts.
class RecordingFonts : public _sFontManager {
public:
  // Construction and destruction pair initialize with terminate, so a local object is ready from
  // its declaration and is wound up when its scope ends.
  RecordingFonts() { initialize(1, 16); }
  ~RecordingFonts() override { terminate(); }
  // Only counts and does not call the base version, so no character is really drawn.
  void drawFonts() override { ++drawn; }
  // One character queued, so that the next draw reaches drawFonts.
  void queue() { putCharacter('a'); }
  // Counts from construction and is never reset, so expectations are running totals: a manager
  // skipped in a second pass still shows 1.
  int drawn = 0;
};

// What the teardown had done when the deletion list's objects were deleted.
struct TeardownSeen {
  // Every flag starts false, so a recorder that was never deleted fails the expectations instead
  // of passing them by accident.
  bool deleted = false;
  bool envsGone = false;
  bool kitUnbound = false;
  bool defaultServerGone = false;
  bool pendingMapGone = false;
  bool animationsStillUp = false;
};

// Its destructor samples the global state at the moment the deletion pass reaches it. Tests call
// Destroy() on it and leave the delete to that pass.
class Recorder : public XolContainer {
public:
  // The pointer is borrowed: the TeardownSeen has to outlive the deletion pass that deletes the
  // recorder.
  explicit Recorder(TeardownSeen* seen) : seen_(seen) {}
  ~Recorder() override {
    seen_->deleted = true;
    // Looks at environment 10 only, so the flag has meaning just in cases started with manager 10.
    seen_->envsGone = XolEnv::get(10) == nullptr && g_pEnv == nullptr;
    seen_->kitUnbound = _gpVelkInit == 0 && _gpVelkHeap == nullptr;
    seen_->defaultServerGone = _velkGetDefaultMomentumServer() == nullptr;
    seen_->pendingMapGone = XolEnv::g_pSceneDatabaseMap == nullptr;
    // Unlike the flags above, this one records something that still has to be there, which fixes
    // the animation databases' place after the deletion pass.
    seen_->animationsStillUp = pelu::AnimDatabase::_initializeFlag;
  }

private:
  TeardownSeen* seen_;
};

// A framework without a binding: each case makes its own.
class VelostraSystem : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    _sPrimitive::initializeWorkBuffer(1u << 18, 1024);
    // The order matters: m10(), m3() and m4() pick their manager by position in this list, not by
    // searching for its id.
    for (unsigned id : {10u, 3u, 4u}) managers_.push_back(manager(id));
  }
  void TearDown() override {
    // The binding goes first because its slots point at the managers deleted just below.
    end();
    for (_sSceneManager* m : managers_) {
      m->terminate();
      delete m;
    }
    managers_.clear();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    // These settings are static and outlive a binding. Each goes back to the value the other cases
    // start from, such as palette maximum 2, so that the order of the cases does not matter.
    _sFix::clear();
    _sFix::setEnable(false);
    _sSystem::ulCount = 0;
    _sSystem::ulFlags = 0;
    _velmTextBox::setColorPalleteMax(2);
    XolEnv::_particleVtxBufSize = XolEnv::kDefaultParticleVertices;
    VelkDataInst::_bAutoAttachCamera = true;
    SceneDatabaseFramework::TearDown();
  }
  // The caller owns the result and has to call terminate before delete, as TearDown does.
  static _sSceneManager* manager(unsigned id) {
    auto* m = new _sSceneManager;
    m->initialize(id);
    m->createPacketList(64);
    return m;
  }
  // Keeps the binding in kit_, so TearDown deletes it even when an ASSERT leaves the case early.
  // Call end() before a second start, or the first pointer is overwritten.
  ZuvoVelostraSystem* start(_sSceneManager* defaultManager, _sFontManager* fonts = nullptr,
                            unsigned long deleteList = 64) {
    kit_ = ZuvoVelostraSystem::initialize(1, defaultManager, fonts, deleteList);
    return kit_;
  }
  // Can run twice, as it does when a case ends its binding itself and TearDown follows: kit_ is
  // then null, and deleting null does nothing.
  void end() {
    delete kit_;
    kit_ = nullptr;
    ZuvoVelostraSystem::_pInstance = nullptr;
  }
  _sSceneManager* m10() const { return managers_[0]; }
  _sSceneManager* m3() const { return managers_[1]; }
  _sSceneManager* m4() const { return managers_[2]; }

  // Owned by the fixture: filled in SetUp, terminated and deleted in TearDown.
  std::vector<_sSceneManager*> managers_;
  ZuvoVelostraSystem* kit_ = nullptr;
};

TEST_F(VelostraSystem, SetUpBindsTheKit) {
  RecordingFonts fonts;
  ZuvoVelostraSystem* kit = start(m10(), &fonts, 4096);
  EXPECT_EQ(ZuvoVelostraSystem::_pInstance, kit);
  // The 1 that start passes first comes back here and as the kit heap's _uValue below.
  EXPECT_EQ(g_heapID, 1u);
  EXPECT_EQ(XolContainer::_deleteListSize, 4096u);
  ASSERT_NE(kit->_pQetHeap, nullptr);
  EXPECT_EQ(kit->_pQetHeap->_uValue, 1u);
  EXPECT_EQ(_gpVelkHeap, kit->_pQetHeap);
  EXPECT_EQ(_gpVelkInit, 1);
  EXPECT_EQ(VelkGetRuntimeMode(), 0u);
  EXPECT_EQ(_velkGetDefaultMomentumServer(), kit->_pMomServer);
  EXPECT_NE(kormelin::Serializer::getHandlerByExtension("dtd"), nullptr);
  EXPECT_TRUE(kormelin::ClassObject::isUsable(DastelTextTable::__pClassObject));
  EXPECT_EQ(kit->_sceneManagerNum, 1u);
  // The default manager takes slot 0, and its font manager takes the same slot of the parallel
  // array.
  EXPECT_EQ(kit->_ppSceneManager[0], m10());
  EXPECT_EQ(kit->_ppFontManager[0], &fonts);
  // The default is kept as the manager's id, 10, and not as its slot, 0.
  EXPECT_EQ(kit->_defaultSceneManager, 10);
  ASSERT_NE(XolEnv::get(10), nullptr);
  EXPECT_EQ(g_pEnv, XolEnv::get(10));
  EXPECT_EQ(XolEnv::get(10)->_pFontManager, &fonts);
  EXPECT_NE(XolEnv::g_pSceneDatabaseMap, nullptr);
  EXPECT_NE(kit->_pTextTableMap, nullptr);
  // All 48 flags start on, although only one manager is bound; number 48 is the first outside and
  // reads as disabled.
  for (unsigned n = 0; n < 48; ++n) EXPECT_TRUE(kit->isEnableSceneManager(n)) << n;
  EXPECT_FALSE(kit->isEnableSceneManager(48));
  // Ended by hand so that the statics can be checked after teardown; kit must not be used from
  // here on.
  end();
  EXPECT_EQ(_velkGetDefaultMomentumServer(), nullptr) << "a deleted server is no default";
  EXPECT_EQ(XolContainer::_deleteListSize, 0u);
}

TEST_F(VelostraSystem, DeleteListOfAllBitsHas512Slots) {
  // Where unsigned long has 64 bits these are two different values, where it has 32 they are the
  // same; both have to mean 512.
  for (unsigned long all : {static_cast<unsigned long>(-1), 0xFFFFFFFFul}) {
    start(nullptr, nullptr, all);
    EXPECT_EQ(XolContainer::_deleteListSize, 512u);
    end();
  }
}

TEST_F(VelostraSystem, WithoutDefaultManagerNothingStandsForCameraZero) {
  ZuvoVelostraSystem* kit = start(nullptr);
  EXPECT_EQ(kit->_sceneManagerNum, 0u);
  EXPECT_EQ(kit->_ppSceneManager[0], nullptr);
  EXPECT_EQ(g_pEnv, nullptr);
  // With no environment for camera 0 the setter has nothing to write to, and the getter must still
  // answer false.
  kit->setAutoPerPixel(0, true);
  EXPECT_FALSE(kit->isEnableAutoPerPixel(0));
  // Camera id 0 files a manager under its own number.
  ASSERT_EQ(kit->addSceneManager(m4(), nullptr, true, 0), 1);
  EXPECT_EQ(kit->_defaultSceneManager, 4);
  EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[4], 4u);
  EXPECT_EQ(g_pEnv, XolEnv::get(4));
  // Here camera id and manager id differ: camera 1 leads to manager 3, so settings given for
  // camera 1 have to arrive in environment 3.
  ASSERT_EQ(kit->addSceneManager(m3(), nullptr, false, 1), 1);
  EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[1], 3u);
  EXPECT_EQ(kit->_defaultSceneManager, 4) << "not the default";
  kit->setAutoPerPixel(1, true);
  EXPECT_TRUE(XolEnv::get(3)->_bAutoPerPixel);
  EXPECT_TRUE(kit->isEnableAutoPerPixel(1));
  EXPECT_FALSE(kit->isEnableAutoPerPixel(2)) << "camera id 2 is in no environment";
  // The camera id bounds: 48 is the first outside, and the largest unsigned long follows. The last
  // call has no expectation, so returning at all is its test.
  kit->setAutoPerPixel(48, true);
  EXPECT_FALSE(kit->isEnableAutoPerPixel(48));
  kit->setAutoPerPixel(static_cast<unsigned long>(-1), true);
}

TEST_F(VelostraSystem, TheFortyNinthManagerIsRefused) {
  ZuvoVelostraSystem* kit = start(m10());
  // The default manager holds one slot and these 47 calls fill the rest. Repeating the same
  // manager and camera id is accepted and takes a new slot each time.
  for (int i = 1; i < 48; ++i) ASSERT_EQ(kit->addSceneManager(m3(), nullptr, false, 1), 1) << i;
  EXPECT_EQ(kit->_sceneManagerNum, 48u);
  RecordingFonts fonts;
  // Manager 4 has not been added before, so an environment 4 afterwards could only come from this
  // refused call.
  EXPECT_EQ(kit->addSceneManager(m4(), &fonts, false, 2), 0);
  EXPECT_EQ(kit->_sceneManagerNum, 48u);
  EXPECT_EQ(XolEnv::get(4), nullptr) << "nothing was made for it";
}

TEST_F(VelostraSystem, FrameStepsServeTheEnabledManagers) {
  RecordingFonts fonts10, fonts3, fonts4;
  ZuvoVelostraSystem* kit = start(m10(), &fonts10);
  kit->addSceneManager(m3(), &fonts3, false, 1);
  kit->addSceneManager(m4(), &fonts4, false, 3);
  // The number is the manager's id, not its camera id or slot: 3 switches off m3, which has camera
  // id 1, and leaves m4 on, although m4 has camera id 3.
  kit->setEnableSceneManager(3, false);
  // No manager has number 99; the call must change nothing.
  kit->setEnableSceneManager(99, false);
  EXPECT_FALSE(kit->isEnableSceneManager(3));
  kit->preTrunkDraw();
  EXPECT_TRUE(m10()->isBeginPacketList());
  EXPECT_FALSE(m3()->isBeginPacketList()) << "disabled";
  EXPECT_TRUE(m4()->isBeginPacketList());
  // A list already open is not opened again (which would empty it).
  _sPrimitive::pSceneManagerCurrent = m10();
  const float v[3][3] = {};
  _sPrimitive::drawPrimitive(v, 3, 1, 3, 1);
  ASSERT_EQ(m10()->getPacketNumber(), 1u);
  kit->preTrunkDraw();
  EXPECT_EQ(m10()->getPacketNumber(), 1u);

  TeardownSeen seen;
  // Not deleted by the test: Destroy hands it over, and the deletion pass inside postTrunkDraw
  // deletes it.
  auto* recorder = new Recorder(&seen);
  recorder->Destroy();
  // The disabled manager's fonts get a character too, so that their count of 0 shows the skip and
  // not an empty queue.
  for (RecordingFonts* f : {&fonts10, &fonts3, &fonts4}) f->queue();
  kit->postTrunkDraw();
  EXPECT_EQ(fonts10.drawn, 1);
  EXPECT_EQ(fonts3.drawn, 0) << "disabled";
  EXPECT_EQ(fonts4.drawn, 1);
  EXPECT_TRUE(seen.deleted) << "the deletion pass ran after the fonts";

  // A removed manager's entries are skipped; its environment keeps no manager or fonts.
  kit->setEnableSceneManager(3, true);
  kit->removeSceneManager(4);
  // Slots do not close up after a removal: slot 2 becomes null and the count stays 3, so every
  // loop over the slots has to pass over null entries.
  EXPECT_EQ(kit->_ppSceneManager[2], nullptr);
  EXPECT_EQ(kit->_ppFontManager[2], nullptr);
  EXPECT_EQ(kit->_sceneManagerNum, 3u);
  EXPECT_EQ(XolEnv::get(4)->_pSceneManager, nullptr);
  EXPECT_EQ(XolEnv::get(4)->_pFontManager, nullptr);
  kit->removeSceneManager(20);  // no environment of that number
  fonts4.queue();
  fonts3.queue();
  kit->postTrunkDraw();
  EXPECT_EQ(fonts4.drawn, 1);
  EXPECT_EQ(fonts3.drawn, 1);
  // Runs with slot 2 empty; getting through it is the whole test.
  kit->update();
}

TEST_F(VelostraSystem, SettingsAreForwarded) {
  ZuvoVelostraSystem* kit = start(m10());
  kit->addSceneManager(m3(), nullptr, false, 1);
  EXPECT_EQ(ZuvoVelostraSystem::getColorPalleteMax(), 2);
  ZuvoVelostraSystem::setColorPalleteMax(9);
  EXPECT_EQ(_velmTextBox::getColorPalleteMax(), 9);
  EXPECT_EQ(ZuvoVelostraSystem::getParticleVertexBufferSize(), 512ul);
  ZuvoVelostraSystem::setParticleVertexBufferSize(100);
  EXPECT_EQ(XolEnv::_particleVtxBufSize, 100u);
  EXPECT_TRUE(ZuvoVelostraSystem::isEnableAutoAttachCamera());
  ZuvoVelostraSystem::setEnableAutoAttachCamera(false);
  EXPECT_FALSE(VelkDataInst::_bAutoAttachCamera);
  // 0x102 is 258, yet the index kept is 2: the part of the number above the low byte does not
  // reach it.
  kit->attachCamera(0x102);
  EXPECT_EQ(XolEnv::_cameraResourceIndex, 2);
  // The index is static and TearDown does not reset it, so the case ends by attaching 0.
  kit->attachCamera(0);
}

TEST_F(VelostraSystem, BlendCodes) {
  using S = _sScene;
  struct Case {
    unsigned char code;
    S::BLEND_FACTOR src, dst;
  };
  // The codes run from 1 to 9 without a gap; 5 and 6 give the same pair of factors.
  const Case cases[] = {
      {1, S::kBLENDFACTOR_SRCCOLOR, S::kBLENDFACTOR_ZERO},     {2, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_DSTCOLOR},
      {3, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_INVSRCALPHA}, {4, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_ONE},
      {5, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_SRCCOLOR},     {6, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_SRCCOLOR},
      {7, S::kBLENDFACTOR_INVDSTCOLOR, S::kBLENDFACTOR_ZERO},  {8, S::kBLENDFACTOR_DSTALPHA, S::kBLENDFACTOR_INVDSTALPHA},
      {9, S::kBLENDFACTOR_DSTALPHA, S::kBLENDFACTOR_ONE},
  };
  for (const Case& c : cases) {
    // The outputs start with values that no row expects, so one left unwritten fails its
    // comparison.
    S::BLEND_MODE mode = S::kBLENDMODE_OPMAX;
    S::BLEND_FACTOR src = S::kBLENDFACTOR_BLENDFACTOR, dst = S::kBLENDFACTOR_BLENDFACTOR;
    EXPECT_TRUE(ZuvoVelostraSystem::toZIRNBlendModeAndFactor(c.code, mode, src, dst));
    EXPECT_EQ(mode, S::kBLENDMODE_ADD) << int(c.code);
    EXPECT_EQ(src, c.src) << int(c.code);
    EXPECT_EQ(dst, c.dst) << int(c.code);
  }
  // Just below the codes, just above them, and the largest byte. A refused code has to leave all
  // three outputs as the caller set them.
  for (unsigned char code : {0, 10, 255}) {
    S::BLEND_MODE mode = S::kBLENDMODE_SUB;
    S::BLEND_FACTOR src = S::kBLENDFACTOR_SRCALPHASAT, dst = S::kBLENDFACTOR_INVBLENDFACTOR;
    EXPECT_FALSE(ZuvoVelostraSystem::toZIRNBlendModeAndFactor(code, mode, src, dst));
    EXPECT_EQ(mode, S::kBLENDMODE_SUB) << int(code);
    EXPECT_EQ(src, S::kBLENDFACTOR_SRCALPHASAT) << int(code);
    EXPECT_EQ(dst, S::kBLENDFACTOR_INVBLENDFACTOR) << int(code);
  }
}

// A table read from its stream, so that it has its per-trunk maps.
DastelTextTable* readTable(const char* name) {
  Bytes s = kitpack_test::textStream(name);
  kormelin::Serializer reader;
  return DastelTextTable::dynamicCast(
      reader.deserializeFromMemory(s.data(), kitpack_test::size(s), kormelin::Serializer::kBUFFER_TYPE_AUTO));
}

TEST_F(VelostraSystem, TextTablesByNameAndInstance) {
  ZuvoVelostraSystem* kit = start(m10());
  DastelTextTable* first = readTable("menu");
  DastelTextTable* second = readTable("menu");
  DastelTextTable* nameless = readTable("");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(nameless, nullptr);
  // Made-up addresses that serve only as keys; nothing in this case may read through them.
  auto* a = reinterpret_cast<VelkDataInst*>(0x1000);
  auto* b = reinterpret_cast<VelkDataInst*>(0x2000);
  kit->addDastelTextTable(a, first);
  // An entry's key is the pair of name and instance. This call repeats (menu, a) and is ignored,
  // while the next makes a separate entry for (menu, b), so three entries remain from four calls.
  kit->addDastelTextTable(a, second);
  kit->addDastelTextTable(b, second);
  kit->addDastelTextTable(a, nameless);
  EXPECT_EQ(kit->getDastelTextTable("menu", a), first) << "the first registration stays";
  EXPECT_EQ(kit->getDastelTextTable("menu", b), second);
  EXPECT_EQ(kit->getDastelTextTable("", a), nameless);
  // A null name is looked up as the empty one.
  EXPECT_EQ(kit->getDastelTextTable(nullptr, a), nameless);
  EXPECT_EQ(kit->getDastelTextTable("menus", a), nullptr);
  EXPECT_EQ(kit->_pTextTableMap->size(), 3u);
  // Each of these two removals matches only half of a key, so neither may take an entry out.
  kit->removeDastelTextTable("other", a);
  kit->removeDastelTextTable("menu", reinterpret_cast<VelkDataInst*>(0x3000));
  EXPECT_EQ(kit->_pTextTableMap->size(), 3u);

  // Clearing one instance's contents empties its tables' per-trunk maps, nothing else.
  _sFontDef::Variant values[2] = {};
  const auto* trunk = reinterpret_cast<const _velkTrunkStatus*>(0x10);
  first->setUserData(trunk, values, 2);
  second->setUserData(trunk, values, 2);
  kit->clearDastelTextTableContents(reinterpret_cast<VelkDataInst*>(0x3000));
  EXPECT_EQ(first->_pUserData->size(), 1u);
  kit->clearDastelTextTableContents(a);
  EXPECT_TRUE(first->_pUserData->empty());
  // Values and their counts sit in two maps with the same trunk keys, which have to be emptied
  // together.
  EXPECT_TRUE(first->_pUserDataNum->empty());
  EXPECT_EQ(second->_pUserData->size(), 1u) << "b's table";
  EXPECT_EQ(kit->_pTextTableMap->size(), 3u) << "the registry keeps its entries";

  kit->removeDastelTextTable("menu", a);
  EXPECT_EQ(kit->getDastelTextTable("menu", a), nullptr);
  EXPECT_EQ(kit->getDastelTextTable("menu", b), second);
  end();
  // The tables are the caller's: the binding's teardown does not destroy them.
  EXPECT_STREQ(first->_strName.getText(), "menu");
  for (DastelTextTable* t : {first, second, nameless}) t->unlink();
}

TEST_F(VelostraSystem, TeardownRunsInOrder) {
  start(m10());
  Bytes anim = kitpack_test::animStream("kept", 5);
  ASSERT_NE(pelu::AnimDatabase::createFromMemory(anim.data(), anim.size(), 0), nullptr);
  TeardownSeen seen;
  (new Recorder(&seen))->Destroy();
  // No frame step ran in this case, so the recorder is still waiting and it is the teardown itself
  // that deletes it.
  end();
  EXPECT_TRUE(seen.deleted);
  EXPECT_TRUE(seen.pendingMapGone);
  EXPECT_TRUE(seen.defaultServerGone);
  EXPECT_TRUE(seen.envsGone);
  EXPECT_TRUE(seen.kitUnbound);
  EXPECT_TRUE(seen.animationsStillUp) << "the animation databases go last";
  EXPECT_FALSE(pelu::AnimDatabase::_initializeFlag);
  EXPECT_EQ(pelu::AnimDatabase::get("kept"), nullptr);
  // The application's own terminate afterwards is harmless.
  pelu::AnimDatabase::terminate();
  // A second binding registers its handler and modules again.
  start(m10());
  EXPECT_EQ(_velkGetDefaultMomentumServer(), kit_->_pMomServer);
}

TEST_F(VelostraSystem, ModulesOfTheTableAreRegisteredInOrder) {
  size_t rows = 0;
  while (kVelmModuleTable[rows].setUp != nullptr) ++rows;
  // A server of its own and no binding, so its buckets hold only what the call below registers.
  VelkMomServer server;
  ZuvoVelostraSystem::initializeMomentums(&server);
  size_t registered = 0;
  for (const auto& bucket : server._bucket) registered += bucket.size();
  // Equal totals mean that no row was left out and nothing beyond the table was registered; the
  // loop below then checks that each id leads to its own set-up function.
  EXPECT_EQ(registered, rows);
  for (size_t i = 0; i < rows; ++i) {
    EXPECT_EQ(server._GetMomentumSetup(kVelmModuleTable[i].getId()), kVelmModuleTable[i].setUp) << i;
  }
  // A null server has to be accepted without effect.
  ZuvoVelostraSystem::initializeMomentums(nullptr);
}

// The text of the overlay's queued line i, as ASCII.
std::string fixLine(int32_t i) {
  const _sFix::Line* line = _sFix::getLine(i);
  if (line == nullptr) return "";
  std::string out;
  // The length, not a terminator, ends the text. Each 16-bit character is cut to a char, which
  // keeps only plain ASCII intact.
  const unsigned short* text = _sFix::getLineText(*line);
  for (uint32_t k = 0; k < line->length; ++k) out.push_back(static_cast<char>(text[k]));
  return out;
}

TEST_F(VelostraSystem, PerformanceOverlayLinesRingsAndBars) {
  start(m10());
  _sFix::setEnable(true);
  m10()->beginPacketList();
  _sSystem::ulIntervalCount = 2;
  _sSystem::ulPrevGPUTime = 500;
  uint32_t cpu = 0;
  // Clears the queued lines and begins the packet list again, so what is read afterwards comes
  // from the last call alone. cpu is captured by reference: assigning it changes the frames that
  // follow.
  const auto frame = [&](uint32_t count) {
    _sFix::clear();
    m10()->beginPacketList();
    _sSystem::ulCount = count;
    _sSystem::ulPrevCPUTime = cpu;
    ZuvoVelostraSystem::drawPerformance(2, 3);
  };
  // Frames 0 to 64: the averages stay 0 while the rings fill with 1000.
  cpu = 1000;
  // Counts such as 8 have bit 2 clear and would refresh the averages, yet 0 is still shown:
  // nothing is averaged until the count has passed 64.
  for (uint32_t count = 0; count <= 64; ++count) {
    frame(count);
    ASSERT_EQ(fixLine(5), "CPU Time(usec)      :        0") << count;
  }
  ASSERT_EQ(_sFix::getLineCount(), 8);
  const std::string lines[] = {"Frame Rate Interval : Fix 30fps [push w to toggle] ",
                               "Polygon Number      :        0",
                               "Strip Number        :        0",
                               "Packet Number       :        0",
                               "Frame Time(usec)    :        0",
                               "CPU Time(usec)      :        0",
                               "GPU Time(usec)      :        0",
                               "Primitive Buffer    :        0"};
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(fixLine(i), lines[i]) << i;
    EXPECT_EQ(_sFix::getLine(i)->x, 2);
    EXPECT_EQ(_sFix::getLine(i)->y, 3 + i);
  }
  // Frame 65 has bit 2 clear: the averages of the last 64 frames.
  frame(65);
  EXPECT_EQ(fixLine(5), "CPU Time(usec)      :     1000");
  EXPECT_EQ(fixLine(6), "GPU Time(usec)      :      500");
  // The value leaving the ring is taken off its sum: 64 frames of 3000 later the average is 3000;
  // frames with bit 2 set keep the last average.
  cpu = 3000;
  // Counts 66 to 129 are 64 frames, enough to push out every 1000. The last one, 129 = 128 + 1,
  // has bit 2 clear, so it refreshes the shown average.
  for (uint32_t count = 66; count <= 129; ++count) frame(count);
  EXPECT_EQ(fixLine(5), "CPU Time(usec)      :     3000");
  cpu = 0;
  frame(132);  // bit 2 set
  EXPECT_EQ(fixLine(5), "CPU Time(usec)      :     3000");
  // 136 = 128 + 8 has bit 2 clear, so the average is taken again: 186000 / 64 = 2906.25, cut to
  // 2906.
  frame(136);
  EXPECT_EQ(fixLine(5), "CPU Time(usec)      :     2906") << "62 x 3000 / 64: frames 132 and 136 put 0 in";

  // The bars: four strips on the open manager, coloured from the call at frame 0.
  std::vector<const scenePacket*> bars;
  for (uint32_t i = 0; i < m10()->getPacketNumber(); ++i) {
    const scenePacket* p = m10()->getPacketList()[i];
    if (p->ulType == scenePacket::kTYPE_PRIMITIVE) bars.push_back(p);
  }
  ASSERT_EQ(bars.size(), 4u);
  const float* first = static_cast<const float*>(bars[0]->pVertexList);
  // A text cell is 8 by 16 pixels: column 2 + 33 gives x = 280, and row 3 plus 72 pixels gives y =
  // 120.
  EXPECT_FLOAT_EQ(first[0], (2 + 33) * 8.0f);
  EXPECT_FLOAT_EQ(first[1], 3 * 16 + 72.0f);
  const float* cpuBar = static_cast<const float*>(bars[1]->pVertexList);
  EXPECT_FLOAT_EQ(cpuBar[1], 3 * 16 + 72.0f + 16.0f);
  // Vertices are three floats, so [0] and [3] are the x of the first two. 16666.668 microseconds,
  // one frame at 60 Hz, span 300 pixels; 2906 gives about 52.3.
  EXPECT_NEAR(cpuBar[3] - cpuBar[0], 2906.0f / 16666.668f * 300.0f, 0.01f);
  EXPECT_FLOAT_EQ(cpuBar[7] - cpuBar[1], 12.0f) << "12 pixels high";

  // The overlay's flag is on while it runs and put back afterwards.
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_PERFORMANCE_OVERLAY, 0u);
  // Set beforehand this time: the overlay has to restore the flag's earlier value, not simply
  // clear it.
  _sSystem::ulFlags |= _sSystem::kFLAG_PERFORMANCE_OVERLAY;
  frame(137);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_PERFORMANCE_OVERLAY, 0u);
  // Put back here because TearDown does not reset the interval.
  _sSystem::ulIntervalCount = 1;
}

}  // namespace
