// The game's three engine hooks and the application object gApp. This unit is linked into the
// program `vantor` (and the hook tests) beside the engine's entry, not into the game library,
// so that programs linking the game keep the engine's empty hooks.
#include "engine/system/Fix.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/System.h"
#include "engine/scene/zirn_scene.h"
#include "game/app/Application.h"
#include "game/util/SettingFile.h"
#include "game/util/StartupSettings.h"
#include "files/Manifest.h"
#include "kormelin/ChunkProcessorBinary.h"

cApplication gApp;
int32_t g_nFrameInterval = 0;
const char* g_szTitle = "Vantor";

void _sSystem::userInitialize() {
  // The data tree's list, once, before any reader of the tree runs.
  gorlan::Manifest::load("./data");
  cApplication* app = cApplication::pInst;
  app->checkCmdLine();
  kormelin::ChunkProcessorBinary::_verifyCRC = false;
  _sScene::setIsUseFBO(true);
  {
    cSettingFile file;
    const bool loaded = file.load(app->strSettingFile);
    const sStartupSettings settings = readStartupSettings(loaded ? &file : nullptr, app->strSettingFile);
    // Without a file the interval keeps its starting value.
    if (loaded) g_nFrameInterval = settings.frameInterval;
    sStartupSettings applied = settings;
    applied.frameInterval = g_nFrameInterval;
    applyStartupSettings(applied, g_szTitle);
  }
  initialize(nullptr, 0);
  // Also when the window could not be made.
  _sMatrixStack::reset();
  _sFix::initialize(true, "./data/FONT/");
  _sFix::setEncoding(_sFix::kFIX_ENCODING_SJIS);
  app->create();
}

void _sSystem::userExecute() {
  _sFix::clear();
  if (!cApplication::pInst->run()) terminate();
}

void _sSystem::userTerminate() { cApplication::pInst->destroy(); }
