// cVostManager: creation, shutdown, the archive, the fonts, the kit binding with the game's
// modules, the exec list and the car and rival tables.
#include "game/screens2d/VostManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/font/zirn_font.h"
#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/app/Timer.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostFade.h"
#include "game/vostmodules/VostModuleTable.h"
#include "game/screens2d/VostPath.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/velk_mom_lib.h"
#include "kormelin/Core.h"

// Null until the constructor has finished and again once destroy() is done. Code that runs inside
// the constructor therefore cannot reach the manager through it.
cVostManager* cVostManager::g_pVostManager = nullptr;
_sFontDatabase cVostManager::_FontDB;
// Allocated in setUpBitmapFont() and deleted in the destructor, after the kit that was given this
// pointer.
_sFontManager* cVostManager::_pFontManager = nullptr;

namespace {

constexpr const char* kXafPath = "./data/VELOSTRA.xaf";
// Serves both as the name the volume is registered under and as the part before the colon in
// getXafName(), so the two cannot drift apart.
constexpr const char* kXafName = "VELOSTRA";
constexpr uint32_t kXafSectorSize = 2048;
constexpr size_t kDataPrefix = 7;  // "./data/"
constexpr const char* kBitmapFontPath = "./data/TEST/vyntFont_dummy.dfo";

// The outline-font slots: up to two faces each, the glyph cache's page size, and the face the
// main face's missing glyphs come from (none, or a file of the FiT folder).
struct FontSlot {
  const char* main;
  const char* second;
  uint32_t cacheSize;
  // Null by default, so rows that name no fallback can leave the field out.
  const char* fallback = nullptr;
};
constexpr const char* kFitDir = "./data/FONT/FiT_FONT/";
constexpr const char* kFontDir = "./data/FONT/";
// Slots 0 to 3 hold the Japanese faces (proportional main face, fixed second face); slot 4 the
// simplified Chinese face every Chinese text uses. That face has no Latin letters, digits or
// signs: a Chinese text's "ERROR CODE : 401", its numbers and English lines came
// out blank. They come from the proportional Japanese face.
constexpr FontSlot kFontSlotTable[cVostManager::kFontSlots] = {
    {"ipagp.ttf", "ipag.ttf", 512},
    {"ipagp.ttf", nullptr, 256},
    {"ipag.ttf", nullptr, 256},
    {"ipagp.ttf", "ipag.ttf", 256},
    {"DroidSansFallbackFull.ttf", nullptr, 512, "ipagp.ttf"},
};
constexpr uint32_t kGlyphCell = 32;
constexpr uint32_t kGlyphStyle = 1;

// The kit's scene managers with their kit camera ids, in the order they are added.
struct KitManager {
  int32_t manager;
  unsigned long cameraId;
};
// The main scene manager is not listed because bindKit() hands it to the kit's initialize() when
// it makes the kit itself.
constexpr KitManager kKitManagers[] = {
    {cRenderer::kSCENE_MANAGER_ID_2D, 1},      {cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR, 3},
    {cRenderer::kSCENE_MANAGER_ID_BLEND, 4},   {cRenderer::kSCENE_MANAGER_ID_BORED, 5},
    {cRenderer::kSCENE_MANAGER_ID_GLARED, 6},  {cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER, 7},
};

// The car picture tables.
constexpr int32_t kCarModels = 8;
// The position, counted from 1, of each model's first variant in kCarChange. The gap to the next
// entry is the model's variant count: model 0 has 8 - 1 = 7, model 3 has 24 - 18 = 6. The entries
// must stay ascending.
constexpr int32_t kCarFirst[kCarModels] = {1, 8, 14, 18, 24, 26, 30, 31};
constexpr int32_t kCarChangeCount = 31;
// A permutation of 1 to 31 that only reorders cars within one model: positions 5 and 6 are
// swapped, 20 to 23 rotated, 28 and 29 swapped.
constexpr int32_t kCarChange[kCarChangeCount] = {1,  2,  3,  4,  6,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                 17, 18, 19, 21, 22, 23, 20, 24, 25, 26, 27, 29, 28, 30, 31};
constexpr int32_t kFaces = 32;
constexpr int32_t kFace0[kFaces] = {0,  29, 50, 25, 33, 59, 0, 60, 11, 52, 1, 9, 49, 17, 10, 41,
                                    42, 51, 19, 28, 0,  0,  0, 58, 30, 0,  34, 27, 57, 0, 0, 26};
// The first rival number of each type. The gaps leave 3, 4, 4, 6 and 3 numbers for types 0 to 4; a
// larger index runs into the next type's numbers.
constexpr int32_t kRivalBase[6] = {0, 3, 7, 11, 17, 20};

// Whether the kit binding was made here (and is deleted here).
bool g_ownsKit = false;

// Joins the two as they are, so the folder must end in a slash.
std::string fontPath(const char* dir, const char* name) { return std::string(dir) + name; }

}  // namespace

// ---- Life cycle ----

void cVostManager::initialize() {
  if (g_pVostManager != nullptr) return;
  cVostManager* manager = new cVostManager;
  // Set before the standing effects are made, so code reached from there can already find the
  // manager.
  g_pVostManager = manager;
  manager->makeStandingEffects();
}

// The global pointer stays set until the destructor has returned, so whatever is torn down on the
// way can still reach the manager. The effects go first, while the database, fonts and archive
// that the destructor releases still exist.
void cVostManager::destroy() {
  cVostManager* manager = g_pVostManager;
  if (manager == nullptr) return;
  for (cVostEffect* standing : {manager->pInitEffect, static_cast<cVostEffect*>(manager->pFade)}) {
    if (standing == nullptr) continue;
    // Undoes the pins set in makeStandingEffects(), on the effect and on its data, before
    // destroy() is called on either effect.
    standing->bPinned = false;
    if (standing->pData != nullptr) standing->pData->bPinned = false;
  }
  if (manager->pInitEffect != nullptr) manager->pInitEffect->destroy();
  delete manager->pInitEffect;
  manager->pInitEffect = nullptr;
  if (manager->pFade != nullptr) manager->pFade->destroy();
  delete manager->pFade;
  manager->pFade = nullptr;
  manager->destroyWidgets();
  if (manager->pLoadingItems != nullptr) manager->pLoadingItems->destroy();
  delete manager->pLoadingItems;
  manager->pLoadingItems = nullptr;
  manager->destroyLoadingScreen();
  delete manager;
  g_pVostManager = nullptr;
}

// The order matters: the archive is opened before the fonts and the database are set up, and the
// bitmap font manager must exist before bindKit(), which passes it to the kit with each scene
// manager.
cVostManager::cVostManager() {
  if (cTimer* clock = cTimer::getInstance()) slClockHandle = clock->createTimer();
  if (const _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)) {
    // Remembered so that the destructor can attach it to the 2D pass again.
    p2DCamera = pass->getAttachedCamera();
  }
  kormelin::Core::initialize(nullptr);
  openXaf();
  setUpFonts();
  pDatabase = new cVostDatabase;
  pDatabase->initialize();
  _sFont::_idEncoding = 0;
  setUpBitmapFont();
  if (cGlobalSpace::s_pGlobalSpace == nullptr) cGlobalSpace::create(kSoftCtrlPackets);
  bindKit();
}

cVostManager::~cVostManager() {
  releaseWidgets();
  if (slClockHandle >= 0) {
    if (cTimer* clock = cTimer::getInstance()) clock->deleteTimer(slClockHandle);
  }
  _sFiTFontManager::destroy();
  if (_sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)) pass->attachCamera(p2DCamera);
  if (pDatabase != nullptr) pDatabase->destroy();
  delete pDatabase;
  pDatabase = nullptr;
  // A kit that existed before this manager is left alone; only one made in bindKit() is deleted.
  if (g_ownsKit) {
    delete ZuvoVelostraSystem::_pInstance;
    ZuvoVelostraSystem::_pInstance = nullptr;
    g_ownsKit = false;
  }
  cGlobalSpace::Finalize();
  if (_pFontManager != nullptr) {
    _pFontManager->terminate();
    delete _pFontManager;
    _pFontManager = nullptr;
  }
  _FontDB.destroy();
  // The volume is unregistered from the file manager before it is closed, so no registered name
  // points to a closed volume.
  closeXaf();
  xafVolume.close();
  execList.clear();
}

void cVostManager::makeStandingEffects() {
  pInitEffect = new cVostEffect(VOST_PATH("INI", "init_velostra_okd"));
  pInitEffect->initialize(0L);
  if (pInitEffect->pData != nullptr) pInitEffect->pData->bPinned = true;
  pInitEffect->bPinned = true;
  pInitEffect->bVisible = false;
  pInitEffect->fLife = 1.0f;
  pInitEffect->bTimed = true;

  pFade = new cVostFade;
  pFade->initialize();
  if (pFade->pData != nullptr) pFade->pData->bPinned = true;
  pFade->bPinned = true;
  resetFade();

  makeCommIcon();
  // Only constructed here, unlike the two effects above, which are also initialized and pinned.
  pLoadingItems = new cVostEffect(VOST_GAMEPATH("RAC005_loading_items_m_R8"));
  makeLoadingScreen();
}

// ---- Archive ----

void cVostManager::openXaf() {
  // The name doubles as the mounted flag. It is cleared first and set only after the volume is
  // both open and registered, so each early return leaves the archive unmounted.
  strXafName.clear();
  gorlan::FileManager* files = gorlan::FileManager::_pInstance;
  if (files == nullptr || !xafVolume.open(kXafPath, kXafSectorSize)) return;
  if (!files->registerVolume(&xafVolume, kXafName)) {
    xafVolume.close();
    return;
  }
  strXafName = kXafName;
}

void cVostManager::closeXaf() {
  if (strXafName.empty()) return;
  if (gorlan::FileManager* files = gorlan::FileManager::_pInstance) files->unregisterVolume(strXafName.c_str());
  strXafName.clear();
}

// With the archive mounted, "./data/FONT/a.dfo" becomes "VELOSTRA:FONT/a.dfo". The first seven
// characters are cut by count, not compared, so the path must begin with "./data/". A null path or
// one of seven characters or fewer gives just "VELOSTRA:".
void cVostManager::getXafName(const char* path, std::string& out) const {
  out = path != nullptr ? path : "";
  if (strXafName.empty()) return;
  const std::string rest = out.size() > kDataPrefix ? out.substr(kDataPrefix) : std::string();
  out = strXafName + ":" + rest;
}

// ---- Fonts ----

void cVostManager::setUpFonts() {
  _sFiTFontManager* fonts = _sFiTFontManager::create(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D), kFontSlots);
  if (fonts == nullptr) return;
  for (uint16_t slot = 0; slot < kFontSlots; ++slot) {
    const FontSlot& row = kFontSlotTable[slot];
    const char* dir = slot == 4 ? kFontDir : kFitDir;
    const std::string main = fontPath(dir, row.main);
    const std::string second = row.second != nullptr ? fontPath(dir, row.second) : std::string();
    const std::string fallback = row.fallback != nullptr ? fontPath(kFitDir, row.fallback) : std::string();
    // An absent face is passed as null, not as an empty path. A slot that cannot be set up is
    // skipped and the remaining slots are still tried.
    if (!fonts->setupSlotFromFile(slot, kGlyphCapacity, main.c_str(), row.second != nullptr ? second.c_str() : nullptr,
                                  row.fallback != nullptr ? fallback.c_str() : nullptr, nullptr, kGlyphCapacity)) {
      continue;
    }
    // The slot's own cache gives way to one of the slot's page size.
    _sFiTFontManager::Slot* s = fonts->getSlot(slot);
    auto* cache = new _sFiTFontCache;
    cache->ulTextureSize = row.cacheSize;
    // The size of one texel in texture coordinates, 1/512 or 1/256 here; it must follow
    // ulTextureSize.
    cache->fTexelSize = 1.0f / static_cast<float>(row.cacheSize);
    cache->ulTextureFormat = 2;
    cache->create();
    cache->setFont(s->pFont[0], s->pFont[1], s->pFont[2], s->pFont[3], kGlyphCell, kGlyphCell, kGlyphStyle);
    fonts->replaceCache(slot, cache);
  }
  fonts->setTransformMatrixMode(true);
}

void cVostManager::clearFontCacheAll() {
  if (_sFiTFontManager::_pInstance != nullptr) _sFiTFontManager::_pInstance->clearCacheAll();
}

void cVostManager::setUpBitmapFont() {
  if (_FontDB.createFromFile(kBitmapFontPath, 0) && _FontDB.pSceneDatabase != nullptr) {
    for (int32_t i = 0; i < _FontDB.pSceneDatabase->texture.getSize(); ++i) {
      _sSerial::_sTexture* t = _FontDB.pSceneDatabase->texture[i];
      if (t == nullptr) continue;
      t->minFilter = 1;
      t->magFilter = 1;
      t->mipFilter = 1;
      t->parameterChanged = true;
    }
  }
  // Made even when the font file could not be read; it then simply has no database, and bindKit()
  // still gets a valid pointer.
  _pFontManager = new _sFontManager;
  _pFontManager->initialize(16, 512);
  if (_FontDB.pSceneDatabase != nullptr) {
    _pFontManager->setDatabase(1, &_FontDB, _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D));
  }
}

// ---- Kit ----

void cVostManager::bindKit() {
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::_pInstance;
  if (kit == nullptr) {
    kit = ZuvoVelostraSystem::initialize(1, _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN), nullptr,
                                         kKitDeleteListSize);
    g_ownsKit = kit != nullptr;
  }
  if (kit == nullptr) return;
  for (const KitManager& row : kKitManagers) {
    _sSceneManager* manager = _sSceneManager::get(static_cast<unsigned long>(row.manager));
    // A scene manager that does not exist is skipped; the others keep their camera ids, since each
    // id comes from its row and not from a running count.
    if (manager != nullptr) kit->addSceneManager(manager, _pFontManager, false, row.cameraId);
  }
  attachMomentum();
}

int cVostManager::attachMomentum() {
  VelkMomServer* server = _velkGetDefaultMomentumServer();
  return server != nullptr ? vostAttachModules(server) : 0;
}

// ---- Exec list ----

bool cVostManager::eraseHandle(int32_t handle) {
  if (handle < 0) return false;
  for (auto it = execList.begin(); it != execList.end(); ++it) {
    if (*it != handle) continue;
    execList.erase(it);
    // Leaves at once, because the erase has invalidated the iterator.
    return true;
  }
  return false;
}

bool cVostManager::moveHandleBefore(int32_t handle, int32_t before) {
  if (handle < 0 || before < 0 || handle == before) return false;
  const auto from = std::find(execList.begin(), execList.end(), handle);
  const auto to = std::find(execList.begin(), execList.end(), before);
  if (from == execList.end() || to == execList.end()) return false;
  // Both handles were found before anything changes, so a failed call leaves the list as it was.
  // Splicing relinks the node without allocating: with 3, 5, 7, moving 7 before 3 gives 7, 3, 5.
  execList.splice(to, execList, from);
  return true;
}

cVostEffect* cVostManager::find(const char* path) const {
  if (path == nullptr) return nullptr;
  const cVostEffectManager* table = cVostEffectManager::get();
  if (table == nullptr) return nullptr;
  for (int32_t handle : execList) {
    cVostEffect* e = table->getEffect(handle);
    // A handle the table no longer resolves is passed over. The path comparison is exact,
    // including case.
    if (e != nullptr && std::strcmp(e->szPath, path) == 0) return e;
  }
  return nullptr;
}

void cVostManager::load() {
  const cVostEffectManager* table = cVostEffectManager::get();
  if (table == nullptr) return;
  // load() may start trunks that register: walk a copy.
  const std::list<int32_t> handles = execList;
  for (int32_t handle : handles) {
    // Each handle is looked up again at its turn, so an effect that ended during the walk is
    // skipped; one registered during it is not loaded by this pass.
    if (cVostEffect* e = table->getEffect(handle)) e->load();
  }
}

cVostData* cVostManager::getData(cVostEffect* effect) {
  return pDatabase != nullptr ? pDatabase->find(effect) : nullptr;
}

// ---- Tables ----

int32_t cVostManager::convCarId(int32_t carId) {
  const int32_t model = (carId >> 8) & 0xFF;
  const int32_t variant = carId & 0xFF;
  if (model >= kCarModels) return 0;
  // The last model has no successor, so the table's end plus one stands in: 32 - 31 = 1 variant.
  const int32_t count = (model + 1 < kCarModels ? kCarFirst[model + 1] : kCarChangeCount + 1) - kCarFirst[model];
  if (variant >= count) return 0;
  // The - 1 turns the position counted from 1 into an index. Car id 0x0304 is model 3, variant 4:
  // 4 + 18 - 1 = 21, and entry 21 is 23.
  return kCarChange[variant + kCarFirst[model] - 1];
}

int32_t cVostManager::getRivalFace0(int32_t carIndex) {
  return carIndex >= 0 && carIndex < kFaces ? kFace0[carIndex] : 0;
}

// Just two cars have a second face: 15 and 19.
int32_t cVostManager::getRivalFace1(int32_t carIndex) {
  if (carIndex == 15) return 44;
  if (carIndex == 19) return 18;
  return 0;
}

void cVostManager::setRival(int32_t type, int32_t index) {
  slRivalType = type;
  slRivalIndex = index;
  if (type >= 0 && type < 6) {
    slRivalNumber = kRivalBase[type] + index;
  } else {
    // A type outside 0 to 5 counts on from the number already set, so the result depends on the
    // previous call: type 3 with index 2 gives 11 + 2 = 13, and type 6 with index 1 after it gives
    // 14.
    slRivalNumber += index;
  }
}
