// Fuzzes the 2D layer's screen objects on a 2D resource: the input is a 32-bit little-endian
// length n, n bytes of trunk data and the rest a resource pack, written as "fuzz.velq" and
// "fuzz.velx" into a run folder and loaded through the layer's database (a synchronous load).
// An effect starts on every trunk record of the instance, runs 6 frames of the layer (update,
// draw into the 2D pass and the main pass without GL, post step), swaps its lists, and has every
// setter of its facade called with control ids 0 to 31 and entries -1, 0, 1 and 1000 (texture
// and text setters with the keep flag, so the soft-control stack keeps and replays them); then
// it ends.
// No setter may write outside a block (the address checkers see that), and after each input no
// module is left filed and no kept call is left in the stack.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "game/app/Timer.h"
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostSoftCtrlStack.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 6;
constexpr int32_t kIds = 32;
constexpr int32_t kEntries[] = {-1, 0, 1, 1000};

vantortest::TempDir* g_dir = nullptr;
tavlo::ThreadPool g_pool;
_sSceneManager* g_managers[3] = {};
cTimer* g_clock = nullptr;

void frame() {
  cTimer::_nPrev = cTimer::_nFrameTime;
  cTimer::_nFrameTime += 17;
  cVostManager* m = cVostManager::g_pVostManager;
  m->ServerPostExec();
  m->update();
  for (_sSceneManager* s : g_managers) s->beginPacketList();
  _sPrimitive::reset();
  m->begin();
  m->draw();
  m->end();
}

void callEverySetter(cVostEffect& e) {
  auto* texture = reinterpret_cast<_sSerial::_sTexture*>(uintptr_t{0x1000});
  float u = 0, v = 0, w = 0, h = 0;
  for (int32_t id = 0; id < kIds; ++id) {
    for (int32_t i : kEntries) {
      e.setLayerDraw(id, i, 1, true);
      e.setLayerDrawMotionID(id, i, 1, false);
      e.setLayerDrawColorID(id, i, 1u);
      e.setLayerDrawIndexColor(id, i, 1, 1, 1, 1);
      e.setLayerDrawAlpha(id, i, 1);
      e.setLayerDrawU(id, i, 1);
      e.setLayerDrawV(id, i, 1);
      e.setLayerDrawW(id, i, 1);
      e.setLayerDrawH(id, i, 1);
      e.getLayerDrawUVWH(id, i, u, v, w, h);
      e.setLayerDraw2(id, i, 1, true);
      e.setLayerDraw2_ColorID(id, i, 1u);
      e.setLayerDraw2_IndexColor(id, i, 1, 1, 1, 1);
      e.setPatternList(id, i, 1, true);
      e.getPatternList(id, i);
      e.setPatternListColor(id, i, 1, 1, 1, 1);
      e.setPatternListDraw2(id, i, 1, true);
      e.getPatternListDraw2(id, i);
      e.setPatternListDraw2_Color(id, i, 1, 1, 1, 1);
      e.setTransMatrixSoftCol(id, i);
      e.setTransMatrixSoftRow(id, i);
      e.setTranslateGoalSoft(id, i);
      e.setUvControl(id, i, true);
      e.setUvControl_Texture(id, i);
      e.setFitTextArray(id, i, i, true);
      e.setFitTextArray(id, i, "line", true);
      e.setFitTextArrayUTF8(id, i, "line", true, true);
      e.setFitTextArrayEx(id, i, i, true);
      e.setFitTextArrayEx(id, i, "line", true);
      e.setFitTextArray2(id, i, i, true);
      e.setFitTextArray2(id, i, nullptr, true);
      e.setFitTextArray2Bilingual(id, i, sMsgOne{"ja", "ch"}, true);
      e.setFitTextArray2SJIS(id, i, "sj");
      e.setFitTextArray2_Gap(id, i, 1, -1);
      e.setFitTextArray2_useColorRGB(id, i, true);
      e.setFitTextArray2_useColorA(id, i, true);
      e.setFitTextArray2_ColorRGB(id, i, 1, 1, 1);
      e.setFitTextArray2_ColorA(id, i, 1);
      e.setFitTextArray2_PostMatrix(id, i, &_sSerial::_sMatrix34::unit);
      e.checkFitTextArray2(id, i, "ab");
      e.getFitTextArray2(id, i);
      e.initCopyDraw(id, i);
      e.initCopyDraw2(id, i);
      e.setFitText(id, i, true);
      e.setFitTextEx(id, i, true);
      e.setFitText2(id, i, true);
    }
    e.setLayerDrawColor(id, 1, 1, 1, 1);
    e.setLayerDrawEnable(id, true);
    e.setLayerDraw2_Color(id, 1, 1, 1, 1);
    e.setLayerDraw2_Surface(id, 1);
    e.setLayerDraw2_Enable(id, true);
    e.setPatternListSurface(id, 1);
    e.setPatternListDraw2_Surface(id, 1);
    e.setCounterDraw(id, 123);
    e.setCounterDrawColor(id, 1, 1, 1, 1);
    e.setCounterDrawEx(id, -12345678);
    e.setCounterDraw2(id, 5);
    e.setCounterDraw2_Color(id, 1, 1, 1, 1);
    e.setCounterDraw2_SpacialTexture(id, 1);
    e.setCounterDraw2_SpacialState(id, true);
    e.getCounterDraw2_SpacialState(id);
    e.getCounterDraw2_SpacialTexture(id);
    e.getCounterDraw2_PlusTexture(id);
    e.getCounterDraw2_MinusTexture(id);
    e.setCopyDrawCount(id, 2);
    e.setCopyDraw2_Count(id, 2);
    // A texture that is no texture is kept only: drawing with it is the caller's business, so
    // it is set back to none at once.
    e.setPrimitiveDrawTexture(id, texture, true);
    e.setPrimitiveDrawTexture(id, nullptr, false);
    e.setPrimitiveDrawColor(id, 1, 1, 1, 1);
    e.setPrimitiveDraw2_Texture(id, texture, true);
    e.setPrimitiveDraw2_Texture(id, nullptr, false);
    e.getPrimitiveDraw2_Texture(id);
    e.setPrimitiveDraw2_Color(id, 1, 1, 1, 1);
    e.setPrimitiveDraw2_Enable(id, true);
    e.getPrimitiveDraw2_Enable(id);
    e.setDrawParam_Visible(id, true);
    e.setDrawParam_SortGroup(id, 1);
    e.getDrawParam_SortGroup(id);
    e.setTranslateNormal2_TransXYZ(id, 0, 0, 0);
    e.setRotateNormal2_RotateXYZ(id, 0, 0, 0);
    e.setScaleNormal2_ScaleXYZ(id, 1, 1, 1);
    e.setShearNormal_XY(id, 0);
    e.setShearNormal_ZY(id, 0);
    e.setBillBoardMatrix_Enable(id, false);
    e.getBillBoardMatrix_Enable(id);
    e.setScale(id, 1, 1, 1);
    // The texts, slots and module operations; the list textures are the panel sheet of the
    // resource when one of its primitive modules has it.
    e.setFitText(id, "text", true);
    e.setFitTextEx(id, "text", true);
    e.setFitTextExSJIS(id, "text");
    e.setFitTextExBilingual(id, "text", true);
    e.setFitText2(id, nullptr, true);
    e.setFitText2SJIS(id, "text");
    e.setFitText2Bilingual(id, sMsgOne{nullptr, "ch"}, true);
    e.setFitFontSlot(id, 4);
    e.setFitText2_Gap(id, 2, 3);
    e.setFitText2_useColorRGB(id, true);
    e.setFitText2_useColorA(id, true);
    e.setFitText2_ColorRGB(id, 1, 1, 1);
    e.setFitText2_ColorA(id, 1);
    e.setFitText2_PostMatrix(id, &_sSerial::_sMatrix34::unit);
    e.checkFitText2(id, "ab");
    e.getFitText2(id);
    _sSerial::_sTexture* sheet = e.getPrimitiveDraw2_Texture(id);
    e.setPatternListTexture(id, sheet);
    e.setPatternListDraw2_Texture(id, sheet);
    e.setPatternListDraw2_SceneDataBase(id, nullptr);
    e.setMaterialValueNormal(id, 0.5f);
    e.getMatrix_Exec1st(id);
    e.getMatrix_ExecNow(id);
    e.getMatrix_ExecFinish(id);
    e.getMatrix_ExecAfter(id);
    e.getMatrix_Exec(id);
    e.getMatrix_Draw1st(id);
    e.getMatrix_DrawNow(id);
    e.getMatrix_DrawFinish(id);
    e.getMatrix_DrawAfter(id);
    e.getMatrix_Draw(id);
    e.getMom(id);
    e.getMomParam(id);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  _sScene::initialize();
  g_dir = new vantortest::TempDir("vostscreenfuzz");
  if (!g_dir->made() || chdir(g_dir->path().c_str()) != 0) return 0;
  g_pool.initialize(1, 0);
  gorlan::FileManager::create(&g_pool, 0, nullptr);
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  const unsigned ids[3] = {10, 3, 1};
  for (int i = 0; i < 3; ++i) {
    g_managers[i] = new _sSceneManager;
    g_managers[i]->initialize(ids[i]);
    g_managers[i]->createPacketList(2048);
  }
  g_clock = new cTimer;
  cVostEffectManager::create();
  cVostManager::initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > kMaxInput || cVostManager::g_pVostManager == nullptr) return 0;
  uint32_t n = 0;
  std::memcpy(&n, data, 4);  // little-endian machine
  const size_t rest = size - 4;
  const size_t velq = n < rest ? n : rest;
  {
    std::ofstream q("fuzz.velq", std::ios::binary);
    q.write(reinterpret_cast<const char*>(data + 4), static_cast<std::streamsize>(velq));
    std::ofstream x("fuzz.velx", std::ios::binary);
    x.write(reinterpret_cast<const char*>(data + 4 + velq), static_cast<std::streamsize>(rest - velq));
  }
  cVostManager* manager = cVostManager::g_pVostManager;
  cVostData* entry = manager->getDatabase()->find("./fuzz");
  const int32_t trunks = entry->getTrunkCount();
  for (int32_t t = 0; t < trunks && t < 16; ++t) {
    cVostEffect e("./fuzz");
    e.initialize(static_cast<long>(t));
    for (int i = 0; i < kFrames; ++i) frame();
    callEverySetter(e);
    e.swapMomlist(-1L, 0L);
    e.swapMomlist(0x000001L, 1L);
    frame();
    e.destroy();
    check(e.slHandle == -1);
  }
  manager->getDatabase()->erase(entry);
  check(cVostGlobalSpace::getSoftCtrlStack()->getSoftCtrlPacketCount() == 0);
  return 0;
}
