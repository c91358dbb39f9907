// What the cut and cut-scene controller tests share: the character scene fixture (a renderer
// without graphics, the data tree's characters below ./data of a scratch working directory, the
// file library), a camera interface with a main channel, the game's input, a scripted game
// clock, the cut-scene database over ./data/DEMO, and ways to make packs: the data tree's own
// (tools/mkdemo) or a test's, packed into ./data/DEMO/DEMO.xaf.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "game/app/Rival.h"
#include "game/app/Timer.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoPack.h"
#include "game/character/DemoScenario.h"
#include "game/input/Ui.h"
#include "game/tests/character/CharacterSceneFixture.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mkdemo/DemoTree.h"
#include "tools/xafwriter/XafWriter.h"

namespace demo_test {

using demowriter::Bytes;

// An input whose words only the test writes.
class ScriptedUi : public cUi {
public:
  void execute() override {}
  void postExecute() override {}

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class DemoCutFixture : public character_test::CharacterSceneFixture {
protected:
  void SetUp() override {
    CharacterSceneFixture::SetUp();
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
    cCameraInterface::_pInstance = cameras_.get();
    tInterfaceSupport<cUi>::pInstance = &ui_;
    saved_ = {cTimer::_nFrameTime, cTimer::_nPrev, cTimer::_nBaseOffset, cTimer::_nPauseTime};
    savedPaused_ = cTimer::_bIsPaused;
    cTimer::_bIsPaused = false;
    cTimer::_nBaseOffset = 0;
    setClock(1000);
    window_[0] = _sSystem::ulWindowSizeX;
    window_[1] = _sSystem::ulWindowSizeY;
    // Cut scenes play at 30 Hz, the frame interval the talk sets: the 30 Hz clock of the
    // cases below is the cadence, one fade step a frame.
    interval_ = _sSystem::ulIntervalCount;
    _sSystem::ulIntervalCount = 2;
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    writeCharacters();
    publishDatabase();
    rivalCounter_ = {cDemoDatabase::viewerRivalCounter, cDemoDatabase::rivalId};
  }
  void TearDown() override {
    cDemoDatabase::terminate();
    cDemoDatabase::courseWeather = cDemoDatabase::courseTime = cDemoDatabase::courseIndex = 0;
    cDemoDatabase::courseDirectionIndex = 0;
    // The versus banner's rival counts on in each scene without a session.
    cDemoDatabase::viewerRivalCounter = rivalCounter_[0];
    cDemoDatabase::rivalId = rivalCounter_[1];
    cDemoDatabase::demoPath[0] = '\0';
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    cTimer::_nFrameTime = saved_[0];
    cTimer::_nPrev = saved_[1];
    cTimer::_nBaseOffset = saved_[2];
    cTimer::_nPauseTime = saved_[3];
    cTimer::_bIsPaused = savedPaused_;
    _sSystem::ulWindowSizeX = window_[0];
    _sSystem::ulWindowSizeY = window_[1];
    _sSystem::ulIntervalCount = interval_;
    CharacterSceneFixture::TearDown();
  }

  // The game clock of the next frame at t milliseconds of game time.
  static void setClock(int32_t t) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime = static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nBaseOffset) + static_cast<uint32_t>(t));
  }
  static int32_t gameTime() { return cTimer::getGameTime(); }
  // Frame k of a 30 Hz clock from t0: the first millisecond of game frame k.
  static int32_t at30Hz(int32_t t0, int32_t k) {
    // The game clock wraps as a 32-bit count.
    return static_cast<int32_t>(static_cast<uint32_t>(t0) + static_cast<uint32_t>((k * 1000 + 29) / 30));
  }

  // The data tree's cut scenes below ./data (their pack folder packed as DEMO/DEMO.xaf), and the
  // cut-scene database over them.
  void writeDataTree() {
    const std::string archive = temp_.file("archive");
    ASSERT_TRUE(mkdemo::writeDemoTree("data", archive));
    xafwriter::XafWriter xaf;
    const int top = xaf.directory(-1, "SCENE_FINISH");
    for (const auto& folder : std::filesystem::directory_iterator(archive + "/SCENE_FINISH")) {
      const int dir = xaf.directory(top, folder.path().filename().string());
      for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        xaf.file(dir, file.path().filename().string(), character_test::readFile(file.path().string()));
      }
    }
    ASSERT_TRUE(xaf.writeFile(cDemoDatabase::kXafPath));
    startDatabase();
  }
  // A test's pack folder as the archive (the profile and the rest of ./data/DEMO as written).
  void writePack(const std::string& pack, const std::map<std::string, Bytes>& files) {
    xafwriter::XafWriter xaf;
    const int top = xaf.directory(-1, "SCENE_FINISH");
    const int dir = xaf.directory(top, pack);
    for (const auto& [name, bytes] : files) xaf.file(dir, name, bytes);
    std::filesystem::create_directories("data/DEMO");
    ASSERT_TRUE(xaf.writeFile(cDemoDatabase::kXafPath));
    startDatabase();
  }
  static void startDatabase() {
    cDemoDatabase::terminate();
    cDemoDatabase::initialize();
    if (cDemoDatabase::demoPath[0] == '\0') std::snprintf(cDemoDatabase::demoPath, cDemoDatabase::kPathSize, "./data/DEMO");
  }
  // Runs the file library until the pack's request has ended.
  static void settleFiles() { gorlan::FileManager::_pInstance->execute(); }

  // A cut of frames frames: a camera track, and the characters named (node root at (f, 0, 0)).
  static Bytes cutPack(int32_t frames, const std::vector<std::string>& characters, bool camera = true) {
    demowriter::Cut c;
    if (camera) c.camera = demowriter::cameraRecord(frames);
    for (const std::string& name : characters) {
      c.characters.push_back({name, demowriter::animRecord(frames, {"root"}, 0), demowriter::shapeRecord(frames, 2, 0, {})});
    }
    return demowriter::cutPack(c);
  }
  static cDemoCutPack* inMemory(const Bytes& bytes, const char* box, int32_t cut) {
    auto* buffer = new uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), buffer);
    return new cDemoCutPack(nullptr, buffer, bytes.size(), box, cut);
  }
  // A rival of the rival table's key (its pack is looked up by that key).
  static void setRival(cRival& rival, const char* key) {
    cRivalData data;
    std::snprintf(data.szRivalName, sizeof data.szRivalName, "%s", key);
    rival.setRivalData(&data, 0);
  }
  // A scenario that chose the boxes, with the fade flags.
  static void choose(cDemoScenario& scenario, const std::vector<const char*>& boxes, uint32_t fadeFlags) {
    scenario.boxCount = 0;
    for (const char* b : boxes) scenario.boxNames[scenario.boxCount++] = b;
    scenario.flags = fadeFlags;
  }

  std::unique_ptr<cCameraInterface> cameras_;
  ScriptedUi ui_;
  std::vector<int32_t> saved_;
  bool savedPaused_ = false;
  uint32_t window_[2] = {};
  uint32_t interval_ = 0;
  std::vector<int32_t> rivalCounter_ = {0, 0};
};

}  // namespace demo_test
