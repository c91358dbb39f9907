// The race screens' tests: the race core's fixture (game clock by hand, session, fake course
// and cars, recording sound) with the 2D layer underneath: a run folder whose ./data/VELOSTRA
// holds the data tree's screen resources, the scene managers the layer draws into, the effect
// table, the layer manager and the pack manager (which installs the race screens' seam). The
// readers give back what the display wrote into its modules.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/seam/CourseTable.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkvelostra/VostScreens.h"

namespace racescreens_test {

// The course table of the data tree's code names.
class CodeNameCourses : public iCourseTable {
public:
  int32_t getCourseCount() const override { return 8; }
  const char* getCourseName(int32_t course) const override {
    static const char* const names[8] = {"Harrow", "Lindmoor", "Cobalt", "Sable", "Tallow", "Vesper", "Ringwood", "Selector"};
    return course >= 0 && course < 8 ? names[course] : nullptr;
  }
  int32_t getCourseType(int32_t) const override { return 1; }
  int32_t getCheckpointCount(int32_t) const override { return 4; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

class RaceScreensFixture : public race_test::RaceFixture {
protected:
  static constexpr unsigned kManagers[] = {10, 3, 1};

  void SetUp() override {
    race_test::RaceFixture::SetUp();
    ASSERT_TRUE(dir_.made());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    ASSERT_TRUE(mkvelostra::writeVostScreens("data"));
    ASSERT_TRUE(services_.start(false));
    _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
    for (unsigned id : kManagers) {
      auto m = std::make_unique<_sSceneManager>();
      m->initialize(id);
      m->createPacketList(2048);
      m->beginPacketList();
      managers_.push_back(std::move(m));
    }
    savedCourses_ = iCourseTable::get();
    iCourseTable::install(&courses_);
    cVostEffectManager::create();
    cVostManager::initialize();
    cVostPackManager::initialize();
    manager_ = cVostManager::g_pVostManager;
    ASSERT_NE(manager_, nullptr);
  }

  void TearDown() override {
    cVostPackManager::destroy();
    cVostManager::destroy();
    cVostEffectManager::destroy();
    iCourseTable::install(savedCourses_);
    for (auto& m : managers_) m->terminate();
    managers_.clear();
    _sPrimitive::terminateWorkBuffer();
    services_.stop();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    EXPECT_EQ(chdir(cwd_.c_str()), 0);
    race_test::RaceFixture::TearDown();
  }

  // The race pack made current and initialised for the mode.
  cVostGamePack& currentPack(long mode, bool isEvent = false) {
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
    cVostGamePack* pack = cVostPackManager::getGamePack();
    EXPECT_NE(pack, nullptr);
    pack->initialize(mode, isEvent);
    return *pack;
  }

  // One layer frame (post step, update, draw) after the clock moved on by ms.
  void layerFrame(int32_t ms = kFrame) {
    cTimer::_nPauseTime += ms;
    manager_->ServerPostExec();
    manager_->update();
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    manager_->draw();
    manager_->end();
  }

  // ---- What the modules hold ----
  static int32_t counter2(cVostEffect* e, int32_t key) { return e->findBlock(key, 2067).s32(88); }
  static int32_t counter1(cVostEffect* e, int32_t key) { return e->findBlock(key, 2025).s32(72); }
  // The value field of a meter's needle module (NaN when the meter has none).
  static float needle(cVostEffect* e) {
    const cVostBlock b = e->findBlock(0, 2013);
    return b.holds(36) ? b.f32(32) : std::nanf("");
  }
  // Green and blue of a counter's first digit.
  static float digitGreen(cVostEffect* e, int32_t key) { return e->findEntry(key, 2067, 96, 0, 32).f32(20); }
  static float digitBlue(cVostEffect* e, int32_t key) { return e->findEntry(key, 2067, 96, 0, 32).f32(24); }
  static std::string units(const unsigned short* text) {
    std::string s;
    for (int i = 0; text[i] != 0 && i < 1024; ++i) s.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    return s;
  }
  static std::string text2(cVostEffect* e, int32_t key) {
    auto* m = static_cast<_velmFiTDraw2*>(e->findMom(key, 2062));
    return m != nullptr ? units(m->line.usText) : std::string("<none>");
  }
  static std::string textLine(cVostEffect* e, int32_t key, int32_t line) {
    auto* m = static_cast<_velmFiTArrayText2*>(e->findMom(key, 2071));
    const sVostFitLine* l = m != nullptr ? m->line(line) : nullptr;
    return l != nullptr ? units(l->usText) : std::string("<none>");
  }
  static bool shown(const cVostEffect* e) { return e != nullptr && e->bVisible && e->bUpdating; }
  static bool hidden(const cVostEffect* e) { return e != nullptr && !e->bVisible && !e->bUpdating; }

  vantortest::TempDir dir_{"racescreens"};
  std::string cwd_;
  renderer_test::LoadingServices services_;
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
  cVostManager* manager_ = nullptr;
  CodeNameCourses courses_;
  iCourseTable* savedCourses_ = nullptr;
};

}  // namespace racescreens_test
