// The program as `vantor` assembles it: the engine's hooks of game/util/GameHooks.cpp bring up
// the application with the installed module set (every provider's own installer, no fakes) on
// a private Xvfb.
//
// The seam ledger below lists every seam through which a lower part of the program reaches a
// later one, with the class that fills it in the assembled program, or, for a seam whose
// implementer has not landed yet, what it waits for. Each seam's probe names the class of the
// object that fills it (found by its dynamic type) or "" when it is empty. The test fails when
// a filled seam is empty or filled by another class (an implementer that installs itself only in
// tests fails here), when a waiting seam is filled (move it: write its class in its row), and
// when a seam marked so is still filled after the teardown.
//
// And the cabinet's screen: with the run folder's settings as the data tree's writer leaves
// them, the window is 1360 x 768 and the installed renderer's 2D pass draws the credit line and
// the coin prompt inside it.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cxxabi.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "animation/AnimDatabase.h"
#include "engine/database/seam/zirn_shader_seam.h"
#include "engine/font/seam/zirn_font_scene_seam.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/sequence/boot/SeqStartup.h"
#include "game/sequence/seam/RaceModes.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/tests/sequence/FlowFixture.h"
#include "game/app/EventDB.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/seam/CardIF.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/CourseTable.h"
#include "game/character/DemoDatabase.h"
#include "game/app/seam/EventServerClient.h"
#include "game/app/seam/GhostResource.h"
#include "game/app/seam/LiveCastSocket.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/PrefectureTable.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/RaceEffects.h"
#include "game/app/seam/RaceScreens.h"
#include "game/app/seam/RivalTable.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/app/seam/NetIconDisplay.h"
#include "game/screens2d/VostManager.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/seam/CarPartsSeam.h"
#include "game/character/RivalSceneDB.h"
#include "game/course/seam/CourseModel.h"
#include "game/effect/EffectManager.h"
#include "game/network/LiveRaceInfo.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/network/StoreMonitor.h"
#include "game/network/VyntNetClient.h"
#include "game/network/VyntScreenShot.h"
#include "game/network/seam/CommIcon.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Character.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceFactory.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/renderer/seam/VelkDataInstSeam.h"
#include "kit2d/velk_data_instance.h"
#include "game/sound/seam/SoundLevels.h"
#include "game/app/seam/AppSound.h"
#include "game/tests/app/PrivateDisplay.h"
#include "game/tests/app/WindowPixels.h"
#include "game/util/DeveloperSwitch.h"
#include "game/util/SettingFile.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameSettings.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkscenedb/RendererDatabases.h"

namespace {

// ---- naming what fills a seam -----------------------------------------------------------------

std::string demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  std::string out = status == 0 && text != nullptr ? text.get() : name;
  const std::string anonymous = "(anonymous namespace)::";
  for (size_t at = out.find(anonymous); at != std::string::npos; at = out.find(anonymous)) out.erase(at, anonymous.size());
  return out;
}

// The class of the object behind p ("" for null).
template <class T>
std::string classOf(const T* p) {
  return p != nullptr ? demangled(typeid(*p).name()) : std::string();
}

// The class of an object a creator makes, which is deleted again.
template <class T>
std::string classMade(T* p) {
  const std::string name = classOf(p);
  delete p;
  return name;
}

std::string joined(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return std::string();
  return a + " + " + b;
}

cAppModules& modules() { return cAppModules::get(); }

// The class a race-mode maker makes, "" for its stand-in.
std::string raceModeMade(cSequence* mode) {
  if (race_modes::isStandIn(mode)) {
    delete mode;
    return std::string();
  }
  return classMade(mode);
}

// An entry no provider fills yet: what its seam is, or that functions were put in it.
template <class Seam>
std::string entryOf(const tAppModule<Seam>& entry) {
  if (entry.isEmpty()) return std::string();
  return entry.pSeam != nullptr ? classOf(entry.pSeam) : std::string("functions of its own");
}

// ---- the ledger -------------------------------------------------------------------------------

struct Seam {
  const char* name;
  std::string (*probe)();
  // The class that fills it in the program; null: it still waits.
  const char* filledBy;
  // What it waits for (waiting seams), or when it is filled (filled ones).
  const char* note;
  // The teardown empties it.
  bool goes;
};

// The seams, one row each. The change that fills a waiting seam writes its class in the
// row's third column (and, for an entry whose probe only says "functions of its own", gives the
// probe the object the entry makes).
const Seam kSeams[] = {
    // The application's module entries (cAppModules).
    {"cAppModules::socket",
     [] { return modules().socket.create != nullptr && cSocket::_localHostEntry._addr.sin_family == AF_INET ? std::string("cSocket") : ""; },
     "cSocket", "the socket layer's own address", false},
    {"cAppModules::card",
     [] { return modules().card.pSeam != nullptr ? classOf(cCardIF::pInstance) : ""; }, "cRealCardIF", "", true},
    {"cAppModules::gameServerClients",
     [] { return joined(classOf(pVynt_db_client), classOf(pVynt_sst_client)); },
     "Vynt_Net_Client_Base + Vynt_ScreenShot_Client", "the database, store, event and screenshot clients", true},
    {"cAppModules::storeMonitor", [] { return classOf(cStoreMonitor::_pInstance); }, "cStoreServerMonitor",
     "the cabinet's default settings join the shop's network through its server box", true},
    {"cAppModules::onlineService",
     [] { return modules().onlineService.pSeam != nullptr ? classOf(cOstravWrapper::_pInstance) : ""; },
     "cOstravWrapper", "", true},
    {"cAppModules::events", [] { return classOf(cEventManager::_pInstance); }, "cEventManager", "", true},
    {"cAppModules::networkStatus",
     [] { return modules().networkStatus.pSeam != nullptr ? classOf(cNetStatMonitor::_pInstance) : ""; },
     "cNetStatMonitor", "", true},
    {"cAppModules::sound", [] { return classOf(modules().sound.pSeam); }, "cAppSoundKit", "", false},
    {"cAppModules::resources",
     [] { return modules().resources.pSeam != nullptr ? classOf(cResourceFactory::getInstance()) : ""; },
     "cResourceFactory", "", true},
    {"cAppModules::renderer",
     [] {
       const iAppRenderer* seam = modules().renderer.pSeam;
       if (seam == nullptr) return std::string();
       return cRenderer::getInstance() != nullptr ? classOf(cRenderer::getInstance()) : classOf(seam);
     },
     "cRenderer", "", true},
    {"cAppModules::cameras",
     [] { return modules().cameras.pSeam != nullptr ? classOf(cCameraInterface::_pInstance) : ""; },
     "cCameraInterface", "", true},
    {"cAppModules::tables", [] { return joined(classOf(iCourseTable::get()), classOf(iCarTable::get())); },
     "cCourseDB_Dynamic + cCarDB_CSV", "", true},
    {"cAppModules::requests", [] { return classOf(cPlayerDB::_pInstance); }, "cPlayerDB_C", "", true},
    {"cAppModules::eventDB", [] { return classOf(cEventDB::_pInstance); }, "cEventDB_C", "", true},
    {"cAppModules::rivals", [] { return classOf(cRivalDB::_pInstance); }, "cRivalDB_Dynamic", "", true},
    {"cAppModules::rivalScenes", [] { return classOf(cRivalSceneDB::_pInstance); }, "cRivalSceneDB", "", true},
    {"cAppModules::layer2D",
     [] { return modules().layer2D.pSeam != nullptr ? classOf(cVostManager::g_pVostManager) : ""; }, "cVostManager",
     "with the effect table and the pack manager", true},
    {"cAppModules::demoDatabase",
     [] { return modules().demoDatabase.create != nullptr && cDemoDatabase::pXafVolume != nullptr ? std::string("cDemoDatabase") : ""; },
     "cDemoDatabase", "with its archive volume", true},
    {"cAppModules::animation",
     [] {
       // Its destroy releases the animation database registry: a table made now is gone after it.
       auto destroy = modules().animation.destroy;
       if (destroy == nullptr) return std::string();
       pelu::AnimDatabase::initialize(8);
       destroy(*cApplication::pInst);
       return pelu::AnimDatabase::_initializeFlag ? std::string("another function")
                                                  : std::string("pelu::AnimDatabase::terminate");
     },
     "pelu::AnimDatabase::terminate", "", false},
    {"cAppModules::ghost", [] { return classOf(cApplication::pInst->ghost); }, "cGhostResource", "", true},

    // The race's creators (cRaceModules).
    {"cRaceModules::newCourse", [] { auto f = modules().race.newCourse; return f != nullptr ? classMade(f()) : ""; }, "cCourse", "", false},
    {"cRaceModules::newCarModel", [] { auto f = modules().race.newCarModel; return f != nullptr ? classMade(f(nullptr)) : ""; }, "cCarModel", "", false},
    {"cRaceModules::createCarResourceList",
     [] {
       auto f = modules().race.createCarResourceList;
       return f == nullptr ? "" : f == &cCarModel::createResourceList ? std::string("cCarModel") : std::string("another function");
     },
     "cCarModel", "cCarModel::createResourceList", false},
    {"cRaceModules::newTextureCombiner", [] { auto f = modules().race.newTextureCombiner; return f != nullptr ? classMade(f()) : ""; }, "cTextureCombiner", "", false},
    {"cRaceModules::newEffectManager", [] { auto f = modules().race.newEffectManager; return f != nullptr ? classMade(f()) : ""; }, "cEffectManager", "", false},
    {"cRaceModules::newRaceLighter", [] { auto f = modules().race.newRaceLighter; return f != nullptr ? classMade(f()) : ""; }, "cRaceLighter", "", false},
    {"cRaceModules::newVostEffect",
     [] { auto f = modules().race.newVostEffect; return f != nullptr ? classMade(f("")) : ""; }, "cVostEffect", "", false},
    {"cRaceModules::newLiveCastSocket", [] { auto f = modules().race.newLiveCastSocket; return f != nullptr ? classMade(f()) : ""; }, "cLiveCastUdpSocket", "the default, over the game's socket layer", false},
    {"cRaceModules::newRival", [] { auto f = modules().race.newRival; return f != nullptr ? classMade(f()) : ""; }, "cRival", "", false},
    {"cRaceModules::newPlayer", [] { auto f = modules().race.newPlayer; return f != nullptr ? classMade(f()) : ""; }, "cPlayer", "", false},
    {"cRaceModules::getCarAuraID",
     [] {
       auto f = modules().race.getCarAuraID;
       return f == nullptr ? "" : f == &cEffectManager::getCarAuraID ? std::string("cEffectManager") : std::string("another function");
     },
     "cEffectManager", "cEffectManager::getCarAuraID", false},
    {"cRaceModules::setLiveCharaInfo",
     [] {
       auto f = modules().race.setLiveCharaInfo;
       return f == nullptr ? "" : f == &network::setLiveCharaInfo ? std::string("cLiveCharaInfo") : std::string("another function");
     },
     "cLiveCharaInfo", "network::setLiveCharaInfo", false},

    // The seams a provider installs in place.
    {"iCardIF", [] { return classOf(iCardIF::get()); }, "cRealCardIF", "", true},
    {"iCourseTable", [] { return classOf(iCourseTable::get()); }, "cCourseDB_Dynamic", "", true},
    {"iCarTable", [] { return classOf(iCarTable::get()); }, "cCarDB_CSV", "", true},
    {"iRivalTable", [] { return classOf(iRivalTable::get()); }, "cRivalDB_Dynamic", "", true},
    {"iPrefectureTable", [] { return classOf(iPrefectureTable::get()); }, "cPrefNameDB", "", false},
    {"iEventServerClient", [] { return classOf(iEventServerClient::get()); }, "cEventServerClient", "", false},
    {"iOnlineValues", [] { return classOf(iOnlineValues::get()); }, "cOstravOnlineValues", "", false},
    {"iNetworkStatus", [] { return classOf(iNetworkStatus::get()); }, "cNetStatMonitor", "", true},
    {"iNetStatMonitor", [] { return classOf(iNetStatMonitor::get()); }, "cNetStatMonitor", "", true},
    {"iStoreMonitor", [] { return classOf(iStoreMonitor::get()); }, "cStoreMonitor::cSeam", "the store monitor's", true},
    {"iAppSound", [] { return classOf(iAppSound::get()); }, "cAppSoundKit", "", true},
    {"iSoundLevels", [] { return classOf(iSoundLevels::get()); }, "cAppSoundLevels", "", true},
    {"iGameSessionInfo",
     [] {
       if (iGameSessionInfo::get() != nullptr) return classOf(iGameSessionInfo::get());
       // The session installs itself while it exists.
       cGameSession session;
       return iGameSessionInfo::get() == &session ? classOf(iGameSessionInfo::get()) : "";
     },
     "cGameSession", "by every game session while it exists", false},
    {"iPlayerRecord::makers", [] { return classMade(iPlayerRecord::create()); }, "cPlayerData", "", false},
    {"iPlayerRecord::of",
     [] {
       cPlayer player;
       return classOf(iPlayerRecord::of(&player));
     },
     "cPlayerData", "", false},
    {"iCourseModel", [] { auto f = iCourseModel::getMaker(); return f != nullptr ? classMade(f()) : ""; }, "cCourseModel", "", false},
    {"cResourceFactory::effectResourceCreator",
     [] { auto f = cResourceFactory::getEffectResourceCreator(); return f != nullptr ? classMade(f()) : ""; },
     "cEffectResource", "the race effects' shared resources (type 0)", false},
    {"iCarPartsSeam", [] { return classOf(iCarPartsSeam::get()); }, "cCarPartsSeam", "", false},
    {"iRaceScreens", [] { return classOf(iRaceScreens::get()); }, "cVostRaceScreens", "with the pack manager", true},
    {"iCommIcon", [] { return classOf(iCommIcon::get()); }, "cVost2DCommunicate", "while the 2D layer holds its icon", true},
    // The race modes' makers (a stand-in until a mode's unit installs its own).
    {"race_modes::vsBattle", [] { return raceModeMade(race_modes::makeVSBattleMode()); }, "seqVSBattleMode", "", false},
    {"race_modes::netBattle", [] { return raceModeMade(race_modes::makeNetBattleMode(0)); }, "seqNetBattleMode", "", false},
    // The developer tools link their creator into every build; the cabinet's run makes no
    // debugger (only VANTOR_RENDERER_DEBUGGER=1 asks the renderer for one), so its pointer stays
    // empty here.
    {"iRendererDebugger::creator",
     [] { return iRendererDebugger::getCreator() != nullptr ? classMade(iRendererDebugger::create()) : ""; },
     "cRendererDebugger", "the developer tools' renderer debugger", false},
    // Filled in a developer run only: the cabinet's run must hold none, and the developer
    // entry (VANTOR_DEVELOPER_MENU) asks the program's renderer for one.
    {"cRenderer::pRendererDebugger",
     [] {
       cRenderer* renderer = cRenderer::getInstance();
       if (renderer == nullptr) return std::string();
       if (renderer->pRendererDebugger != nullptr) return "made in the cabinet's run: " + classOf(renderer->pRendererDebugger);
       setenv(developer_switch::kName, "1", 1);
       const bool made = cRenderer::isDebuggerRequested() && renderer->createDebugger();
       unsetenv(developer_switch::kName);
       const std::string name = made ? classOf(renderer->pRendererDebugger) : "";
       renderer->destroyDebugger();
       renderer->destroy3DUIRoot();
       _sInterface::setMousePolling(false);
       return name;
     },
     "cRendererDebugger", "in a developer run (VANTOR_DEVELOPER_MENU or VANTOR_RENDERER_DEBUGGER=1)", false},
    {"iNetIconDisplay", [] { return classOf(iNetIconDisplay::get()); }, "cVost2DCommunicate",
     "while the 2D layer holds its icon", true},
    {"iVostGlobalSpace", [] { return classOf(iVostGlobalSpace::get()); }, "cGlobalSpace",
     "the 2D layer's, while the layer is up", true},
    {"g_VelkDataInstTable",
     [] {
       if (!g_VelkDataInstTable.isComplete()) return std::string();
       VelkDataInst* inst = g_VelkDataInstTable.pfnCreate(nullptr, 0, true, nullptr);
       const std::string name = classOf(inst);
       if (inst != nullptr) g_VelkDataInstTable.pfnDelete(inst);
       return name;
     },
     "VelkDataInst", "the renderer's kit-data resources, from start-up", false},
    {"_sShaderSeam",
     [] { return sShaderSeam_get() != nullptr ? std::string("_sShaderManager") : ""; }, "_sShaderManager",
     "the scene's shader manager, while the scene is up", true},
    {"_sFontSceneSeam",
     [] { return sFontSceneSeam_get() == &kFontSceneSeamDefault ? std::string("_sSceneManager") : classOf(sFontSceneSeam_get()); },
     "_sSceneManager", "the scene managers' addPrimitive, the default", false},
    // The race modes the play's root starts (game/sequence/seam/RaceModes.h).
    {"race_modes::timeAttack",
     [] {
       cSequence* mode = race_modes::makeTimeAttackMode(0);
       const std::string name = race_modes::isStandIn(mode) ? "" : classOf(mode);
       delete mode;
       return name;
     },
     "seqTimeAttackMode", "the time attack's installer, from start-up", false},

    // The game flow's makers of the attract folder's sequences (game/sequence/seam/FlowSequences.h).
    {"flow_sequences::makeAdvertise", [] { return classMade(flow_sequences::makeAdvertise()); }, "seqAdvertise", "", false},
    {"flow_sequences::makeCarSelect", [] { return classMade(flow_sequences::makeCarSelect(0)); }, "seqCarSelect", "", false},
    {"flow_sequences::makeGarage", [] { return classMade(flow_sequences::makeGarage(nullptr)); }, "seqGarage", "", false},
    {"flow_sequences::makeCustomShop", [] { return classMade(flow_sequences::makeCustomShop()); }, "seqCustomShop", "", false},
};

// ---- the program in a run folder ---------------------------------------------------------------

class ProgramAssemblyOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made());
    display_ = std::make_unique<gametest::PrivateDisplay>(temp_.path() + "/xvfb");
    ASSERT_TRUE(display_->up()) << "no private X server";
    const std::string& tree = shader_test::useTestShaderTree();
    ASSERT_FALSE(tree.empty());
    // The run folder's settings as the data tree's writer leaves them.
    cSettingFile settings;
    mkgamedata::fillCabinetSettings(settings);
    ASSERT_TRUE(settings.save(temp_.file("vantor.ini").c_str()));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
  }
  void TearDown() override {
    seqStartup::_pMakeInitialize = nullptr;
    if (started_) stop();
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    display_.reset();
  }

  // The engine's start as the program's main makes it, with the run folder's settings file;
  // data files that are written through the object system come after its start.
  void start(const std::function<void()>& writeData = {}) {
    kormelin::System::initializeSystem(0, nullptr);
    if (writeData) writeData();
    ini_ = temp_.file("vantor.ini");
    const char* argv[] = {"vantor", "-i", ini_.c_str()};
    // The start-up chain (wheel, card unit, network) is not what this test looks at: it ends at
    // once, so the attract loop follows within a few frames.
    seqStartup::_pMakeInitialize = [] { return static_cast<cSequence*>(new flow_test::seqScripted("Initialize", 1)); };
    _sSystem::startUp(3, argv);
    _sSystem::userInitialize();
    started_ = true;
  }
  void stop() {
    _sSystem::terminate();
    kormelin::System::terminateSystem();
    started_ = false;
  }

  const vantortest::TempDir temp_{"game-program-"};
  std::unique_ptr<gametest::PrivateDisplay> display_;
  std::string cwd_;
  std::string ini_;
  bool started_ = false;
};

TEST_F(ProgramAssemblyOnMesa, EverySeamIsFilledByItsClassOrNamedAsWaiting) {
  start();
  ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no window";
  ASSERT_NE(cApplication::pInst, nullptr);
  ASSERT_EQ(cApplication::pInst->getModules(), &cAppModules::get()) << "the program runs the installed module set";
  _sSystem::execute();

  std::string filled, waiting;
  for (const Seam& seam : kSeams) {
    const std::string by = seam.probe();
    if (seam.filledBy != nullptr) {
      filled += std::string("\n  ") + seam.name + ": " + seam.filledBy;
      if (by.empty()) {
        ADD_FAILURE() << seam.name << " is empty in the program, but " << seam.filledBy
                      << " has landed: its installer must run where the program assembles its modules (a seam filled "
                         "only in tests fails here)";
      } else if (by != seam.filledBy) {
        ADD_FAILURE() << seam.name << " is filled by " << by << ", not by " << seam.filledBy;
      }
    } else {
      waiting += std::string("\n  ") + seam.name + ": " + seam.note;
      EXPECT_TRUE(by.empty()) << seam.name << " moved: it is filled now, by " << by
                              << "; move it to the filled seams: write \"" << by << "\" in its row of kSeams";
    }
  }
  std::printf("filled seams:%s\nseams still waiting:%s\n", filled.c_str(), waiting.c_str());

  stop();
  for (const Seam& seam : kSeams) {
    if (!seam.goes) continue;
    const std::string by = seam.probe();
    EXPECT_TRUE(by.empty()) << seam.name << " is still filled (by " << by << ") after the teardown";
  }
}

// The game-server clients the program makes are aimed at their servers of the settings file's
// "Network" section (the server set 4's addresses and ports); the store database's client is
// the store monitor's to aim.
TEST_F(ProgramAssemblyOnMesa, TheGameServerClientsAreAimedAtTheServersOfTheSettings) {
  cSettingFile settings;
  mkgamedata::fillCabinetSettings(settings);
  settings.setValue("Network", "USERDB_SERVER_ADDR_4", "10.0.0.4");
  settings.setValue("Network", "USERDB_SERVER_PORT_TCP_4", "21877");
  settings.setValue("Network", "EVENT_SERVER_ADDR_4", "10.0.0.5");
  settings.setValue("Network", "EVENT_SERVER_PORT_TCP_4", "22930");
  settings.setValue("Network", "SCREENSHOT_SERVER_ADDR_4", "10.0.0.6");
  settings.setValue("Network", "SCREENSHOT_SERVER_PORT_TCP", "2469");
  ASSERT_TRUE(settings.save(temp_.file("vantor.ini").c_str()));
  start();
  struct Aim {
    const char* what;
    const Vynt_Net_Client_Base* client;
    const char* address;
    uint16_t port;
  };
  for (const Aim& aim : {Aim{"player database", pVynt_db_client, "10.0.0.4", 21877},
                         Aim{"event server", pVynt_ev_client, "10.0.0.5", 22930},
                         Aim{"screenshot server", pVynt_sst_client, "10.0.0.6", 2469}}) {
    ASSERT_NE(aim.client, nullptr) << aim.what;
    const sockaddr_in& peer = aim.client->sock._peer._addr;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    EXPECT_EQ(peer.sin_family, AF_INET) << aim.what;
    EXPECT_STREQ(text, aim.address) << aim.what;
    EXPECT_EQ(ntohs(peer.sin_port), aim.port) << aim.what;
  }
  stop();
}

// ---- the cabinet's screen ----------------------------------------------------------------------

using gametest::findWindow;
using gametest::inkIn;

TEST_F(ProgramAssemblyOnMesa, TheCreditLineAndTheCoinPromptLieInsideTheCabinetsWindow) {
  // The data tree's files the frame draws from: the post effects' programs, the renderer's
  // textures and the credit sheet.
  const std::string data = temp_.file("data");
  for (const char* folder : {"SPRITEBG", "RENDERER", "V5SHADER"}) {
    ASSERT_TRUE(std::filesystem::create_directories(data + "/" + folder));
  }
  std::string error;
  ASSERT_TRUE(mkgameshaders::writePostEffectPrograms(data + "/V5SHADER", &error)) << error;
  ASSERT_TRUE(mkgameshaders::writeAlphaMaskProgram(data + "/V5SHADER", &error)) << error;
  bool written = true;
  start([&] {
    for (const mkscenedb::RendererTexture& t : mkscenedb::rendererTextures()) {
      written = written && mkscenedb::writeRendererDatabase(t.name, data + "/RENDERER/" + t.name + ".zfo");
    }
    written = written && mkscenedb::writeCreditSheet(data + "/SPRITEBG/Common_coin_credit_m.zfo", false);
  });
  ASSERT_TRUE(written);
  ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no window";
  EXPECT_EQ(_sSystem::ulWindowSizeX, 1360u);
  EXPECT_EQ(_sSystem::ulWindowSizeY, 768u);
  ASSERT_NE(cRenderer::getInstance(), nullptr) << "the program draws through the game renderer";

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window window = findWindow(display, DefaultRootWindow(display), "Vantor");
  ASSERT_NE(window, 0u);
  XWindowAttributes a{};
  ASSERT_NE(XGetWindowAttributes(display, window, &a), 0);
  EXPECT_EQ(a.width, 1360);
  EXPECT_EQ(a.height, 768);
  // The coin prompt (336 x 24 centred on x 680 at y 652) and the credit label (144 x 24 at 48,
  // 708) of the design screen, where the window-sized 2D pass draws them; the prompt fades in
  // half-second steps, so frames are drawn until both have shown.
  struct Band {
    const char* what;
    int x0, y0, x1, y1;
    int best = 0;
  } bands[] = {{"the coin prompt", 512, 652, 848, 676}, {"the credit line", 48, 708, 192, 732}};
  bool seen[2] = {false, false};
  for (int frame = 0; frame < 240 && !(seen[0] && seen[1]); ++frame) {
    _sSystem::execute();
    XSync(display, False);
    for (int b = 0; b < 2; ++b) {
      if (seen[b]) continue;
      const int ink = inkIn(display, window, bands[b].x0, bands[b].y0, bands[b].x1, bands[b].y1);
      bands[b].best = std::max(bands[b].best, ink);
      seen[b] = ink >= 40;
    }
  }
  for (int b = 0; b < 2; ++b) EXPECT_TRUE(seen[b]) << bands[b].what << " never showed (at most " << bands[b].best << " ink pixels)";
  // Nothing of them lies below the window's foot: the last rows stay the clear colour.
  EXPECT_EQ(inkIn(display, window, 0, 740, 1360, 768), 0);
  XCloseDisplay(display);
}

}  // namespace
