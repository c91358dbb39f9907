/*
 * Brings the engine's graphics up for a benchmark and takes them down again, over a shader folder
 * that outlives each such pair. The environment checks come first, so a run that cannot draw is
 * skipped before the scene or system is touched. Window size and title go into _sSystem before the
 * graph starts, and the flag in ulFlags then tells whether it did. A failed start cleans up after
 * itself, so benchGraphicsDown belongs only after a true result.
 */
#include "bench/BenchShaderTree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/window/WinProc.h"
#include "kormelin/System.h"
#include "tools/mkshaders/ShaderSources.h"

std::string benchShaderTree() {
  static const std::string path = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "vantor-bench-shadersXXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in dir. A failure is remembered as the
    // empty string and not tried again.
    if (mkdtemp(dir.data()) == nullptr || !mkshaders::writeShaderTree(dir)) return std::string();
    setenv("ZUVO_DIR", dir.c_str(), 1);
    // atexit takes a plain function, so the handler captures nothing and reads the folder from the
    // environment.
    std::atexit([] { std::filesystem::remove_all(std::getenv("ZUVO_DIR")); });
    return dir;
  }();
  return path;
}

bool benchGraphicsUp(benchmark::State& state, const char* title, bool withObjects) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY (run on Xvfb: tools/xvfb-fixture.sh start <dir>)");
    return false;
  }
  if (benchShaderTree().empty()) {
    state.SkipWithError("no shader tree");
    return false;
  }
  // The object framework the scene and font databases are read with, as the program's main
  // starts it.
  if (withObjects) kormelin::System::initializeSystem(0, nullptr);
  _sSystem::resetForTest();
  _sScene::resetForTest();
  _sSystem::ulWindowSizeX = 640;
  _sSystem::ulWindowSizeY = 480;
  std::snprintf(_sSystem::strTitleName, sizeof(_sSystem::strTitleName), "%s", title);
  _sScene::initializeGraph(nullptr);
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) {
    state.SkipWithError("no GL context");
    sWinProc_DestroyWindow();
    if (withObjects) kormelin::System::terminateSystem();
    return false;
  }
  _sScene::initialize();
  _sScene::initializeShader();
  return true;
}

void benchGraphicsDown(bool withObjects) {
  _sScene::terminate();
  _sScene::terminateShader();
  _sScene::terminateGraph();
  sWinProc_DestroyWindow();
  _sScene::resetForTest();
  _sSystem::resetForTest();
  if (withObjects) kormelin::System::terminateSystem();
}
