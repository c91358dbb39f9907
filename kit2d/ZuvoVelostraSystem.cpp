// The engine binding: its switches and blend-code table, the kit's set-up and teardown, the
// scene managers it serves and the frame steps around the trunks.
#include "kit2d/ZuvoVelostraSystem.h"

#include "animation/AnimDatabase.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/scene/zirn_scene_manager.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/math/qet_heap.h"
#include "kit2d/momentum/velm_module_table.h"
#include "kit2d/momentum/velm_text_box.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kormelin/Serializer.h"

// Binds the 2D kit to the engine: it sets up the kit's heap, module server and libraries, keeps
// the scene managers with their font managers, and frames each trunk pass. initialize creates the
// binding, whose constructor builds everything in dependency order, and the destructor takes it
// down. Scene and font managers sit in two parallel tables under one slot number, while the enable
// switches go by the manager's own index. In a frame preTrunkDraw comes before the trunks are
// drawn and postTrunkDraw after them.
ZuvoVelostraSystem* ZuvoVelostraSystem::_pInstance = nullptr;
uint32_t g_heapID = 0;
bool ZuvoVelostraSystem::_bEnableDelayRelease = true;
bool ZuvoVelostraSystem::_bZirnPacketOverFlow = false;
bool ZuvoVelostraSystem::_bXolPrimOverFlow = false;

namespace {

struct FactorPair {
  _sScene::BLEND_FACTOR source;
  _sScene::BLEND_FACTOR destination;
};

// Kit codes 1 to 9 (index code - 1).
constexpr FactorPair kFactors[9] = {
    {_sScene::kBLENDFACTOR_SRCCOLOR, _sScene::kBLENDFACTOR_ZERO},
    {_sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_DSTCOLOR},
    {_sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA},
    {_sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_ONE},
    {_sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_SRCCOLOR},
    {_sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_SRCCOLOR},
    {_sScene::kBLENDFACTOR_INVDSTCOLOR, _sScene::kBLENDFACTOR_ZERO},
    {_sScene::kBLENDFACTOR_DSTALPHA, _sScene::kBLENDFACTOR_INVDSTALPHA},
    {_sScene::kBLENDFACTOR_DSTALPHA, _sScene::kBLENDFACTOR_ONE},
};

}  // namespace

// Turns a kit blend code into engine factors. Code 3 reads row 2 and gives source alpha with
// inverse source alpha, the usual transparency. The mode is add for all nine codes. For a code
// outside 1 to 9 the three outputs are left untouched, so the caller must test the result before
// using them.
bool ZuvoVelostraSystem::toZIRNBlendModeAndFactor(unsigned char code, BLEND_MODE& mode, BLEND_FACTOR& source,
                                                  BLEND_FACTOR& destination) {
  if (code < 1 || code > 9) return false;
  mode = _sScene::kBLENDMODE_ADD;
  source = kFactors[code - 1].source;
  destination = kFactors[code - 1].destination;
  return true;
}

bool ZuvoVelostraSystem::isEnableAutoAttachCamera() { return VelkDataInst::_bAutoAttachCamera; }

// The switch is a static of VelkDataInst, so it does not belong to one binding.
void ZuvoVelostraSystem::setEnableAutoAttachCamera(bool on) { VelkDataInst::_bAutoAttachCamera = on; }

void ZuvoVelostraSystem::setParticleVertexBufferSize(unsigned long size) {
  XolEnv::_particleVtxBufSize = static_cast<uint32_t>(size);
}

unsigned long ZuvoVelostraSystem::getParticleVertexBufferSize() { return XolEnv::_particleVtxBufSize; }

void ZuvoVelostraSystem::setColorPalleteMax(unsigned char max) { _velmTextBox::setColorPalleteMax(max); }

unsigned char ZuvoVelostraSystem::getColorPalleteMax() { return _velmTextBox::getColorPalleteMax(); }

// ---- Set-up and teardown ----

ZuvoVelostraSystem* ZuvoVelostraSystem::initialize(unsigned long heapId, _sSceneManager* defaultManager,
                                                   _sFontManager* fontManager, unsigned long deleteListSize) {
  // Set before the constructor runs, so the set-up code it calls already finds the heap id.
  g_heapID = static_cast<uint32_t>(heapId);
  // Only the low 32 bits are compared, so a -1 passed as an unsigned long selects the default size
  // whether that type has 32 or 64 bits.
  if (static_cast<uint32_t>(deleteListSize) == 0xFFFFFFFFu) deleteListSize = kDefaultDeleteListSize;
  // _pInstance gets its value only after the constructor has returned, so nothing called from the
  // constructor may rely on it.
  _pInstance = new ZuvoVelostraSystem(heapId, defaultManager, deleteListSize, fontManager);
  return _pInstance;
}

ZuvoVelostraSystem::ZuvoVelostraSystem(unsigned long heapId, _sSceneManager* defaultManager,
                                       unsigned long deleteListSize, _sFontManager* fontManager) {
  XolContainer::Init(deleteListSize);
  // One handler object for the whole run, registered by every binding (the framework keeps each
  // registration; the first of the extension is the one found).
  kormelin::Serializer::registerHandler(dastel_text_table_kormelin::Libdastel_text_table_kormelin::getFileHandler(),
                                        "dtd");
  dastel_text_table_kormelin::Libdastel_text_table_kormelin::registerLibrary();
  // The heap has to exist before the kit is initialised, since the kit is handed a pointer to it.
  _pQetHeap = new QetHeap(static_cast<uint32_t>(heapId));
  VelkInitVelostraSystem(_pQetHeap);
  VelkSetRuntimeMode(0);
  _pMomServer = new VelkMomServer;
  // The server receives its modules before it becomes the default one, so a trunk that creates
  // modules through the default finds them attached.
  initializeMomentums(_pMomServer);
  VelkSetDefaultMomentumServer(_pMomServer);
  _sceneManagerNum = 0;
  // The trailing parentheses set every slot to null. The frame steps and removeSceneManager tell a
  // free slot by that null.
  _ppSceneManager = new _sSceneManager*[kSceneManagerMax]();
  _ppFontManager = new _sFontManager*[kSceneManagerMax]();
  for (bool& on : _bEnableSceneManager) on = true;
  // Without a default manager the count stays 0, and the first addSceneManager call takes slot 0.
  if (defaultManager != nullptr) {
    _ppSceneManager[0] = defaultManager;
    _defaultSceneManager = static_cast<uint8_t>(defaultManager->getIndex());
    XolEnv* env = XolEnv::createXolEnv(defaultManager, true, 0);
    // The font manager is noted twice: in the environment, and in the slot table that
    // postTrunkDraw walks. The slot is filled even when no environment could be made.
    if (fontManager != nullptr) {
      if (env != nullptr) env->_pFontManager = fontManager;
      _ppFontManager[0] = fontManager;
    }
    _sceneManagerNum = 1;
  }
  _pTextTableMap = new TextTableMap;
  // The map is a static of XolEnv, so one that already exists is kept.
  if (XolEnv::g_pSceneDatabaseMap == nullptr) XolEnv::g_pSceneDatabaseMap = new XolEnv::SceneDatabaseMap;
}

ZuvoVelostraSystem::~ZuvoVelostraSystem() {
  delete XolEnv::g_pSceneDatabaseMap;
  // Cleared because the constructor makes a new map only when this pointer is null.
  XolEnv::g_pSceneDatabaseMap = nullptr;
  delete _pTextTableMap;
  _pTextTableMap = nullptr;
  // Only the tables go; the managers they point to are the caller's and are not deleted here.
  delete[] _ppSceneManager;
  delete[] _ppFontManager;
  _ppSceneManager = nullptr;
  _ppFontManager = nullptr;
  _sceneManagerNum = 0;
  // The default server must not outlive the server it names: a later binding would keep it
  // (the first default stays) and its trunks would create modules through a deleted server.
  if (_velkGetDefaultMomentumServer() == _pMomServer) VelkEraseDefaultMomentumServer();
  delete _pMomServer;
  _pMomServer = nullptr;
  XolEnv::TerminateXolEnv();
  // Has to run before the heap is deleted, because the kit was initialised with that heap.
  VelkExitVelostraSystem();
  delete _pQetHeap;
  _pQetHeap = nullptr;
  // Every object still listed is deleted, then the list goes.
  XolContainer::Init(0);
  pelu::AnimDatabase::terminate();
}

// ---- Modules ----

void ZuvoVelostraSystem::initializeMomentums(VelkMomServer* server) {
  if (server == nullptr) return;
  for (const VelmModuleRow& row : kVelmModuleTable) {
    // A row without a setUp function ends the table, so rows placed after it would not be
    // attached.
    if (row.setUp == nullptr) break;
    server->AttachMomentum(row.setUp, row.getId, row.blockBytes);
  }
}

void ZuvoVelostraSystem::initializeMomentums() { initializeMomentums(_pMomServer); }

// ---- Scene managers ----

int ZuvoVelostraSystem::addSceneManager(_sSceneManager* manager, _sFontManager* fontManager, bool isDefault,
                                        unsigned long cameraId) {
  // The tables hold 48 entries: a 49th manager is refused rather than written past them.
  if (_sceneManagerNum >= kSceneManagerMax) return 0;
  // A null manager still uses up a slot, which the frame steps then skip. Slots freed by
  // removeSceneManager are not filled again, so the limit of 48 counts every addition in the life
  // of the binding, the constructor's default manager included.
  _ppSceneManager[_sceneManagerNum] = manager;
  if (isDefault && manager != nullptr) _defaultSceneManager = static_cast<uint8_t>(manager->getIndex());
  XolEnv* env = XolEnv::createXolEnv(manager, isDefault, cameraId);
  if (fontManager != nullptr) {
    if (env != nullptr) env->_pFontManager = fontManager;
    _ppFontManager[_sceneManagerNum] = fontManager;
  }
  ++_sceneManagerNum;
  return 1;
}

// managerNumber is the manager's own index, not its slot. The environment stays in place and only
// loses its two managers. If there is no environment for the number, nothing changes.
void ZuvoVelostraSystem::removeSceneManager(unsigned long managerNumber) {
  XolEnv* env = XolEnv::get(managerNumber);
  if (env == nullptr) return;
  env->SetSceneManager(nullptr);
  env->_pFontManager = nullptr;
  for (uint32_t i = 0; i < _sceneManagerNum; ++i) {
    // Calls getIndex on every manager still listed, so a manager must be removed before it is
    // destroyed.
    if (_ppSceneManager[i] == nullptr || _ppSceneManager[i]->getIndex() != static_cast<uint32_t>(managerNumber)) continue;
    // The slot is emptied and the count stays, so the other managers keep their slots and both
    // tables stay in step. The loop runs on, which clears a manager that was added twice.
    _ppSceneManager[i] = nullptr;
    _ppFontManager[i] = nullptr;
  }
}

// number is the manager's index, as in the frame steps. A number of 48 or more is ignored.
void ZuvoVelostraSystem::setEnableSceneManager(unsigned long number, bool on) {
  if (number < kSceneManagerMax) _bEnableSceneManager[number] = on;
}

bool ZuvoVelostraSystem::isEnableSceneManager(unsigned long number) const {
  // Numbers from 48 up count as disabled, so a manager with index 50 would be skipped by both
  // frame steps even when it sits in a valid slot.
  return number < kSceneManagerMax && _bEnableSceneManager[number];
}

void ZuvoVelostraSystem::preTrunkDraw() {
  for (uint32_t i = 0; i < _sceneManagerNum; ++i) {
    _sSceneManager* manager = _ppSceneManager[i];
    if (manager == nullptr || !isEnableSceneManager(manager->getIndex())) continue;
    // The list may already be open, for instance when the same manager sits in two slots, and it
    // is then left as it is.
    if (!manager->isBeginPacketList()) manager->beginPacketList();
  }
}

void ZuvoVelostraSystem::postTrunkDraw() {
  for (uint32_t i = 0; i < _sceneManagerNum; ++i) {
    _sSceneManager* manager = _ppSceneManager[i];
    // Managers without a font manager are passed over, as this step only draws the text the font
    // managers hold.
    if (manager == nullptr || _ppFontManager[i] == nullptr || !isEnableSceneManager(manager->getIndex())) continue;
    _ppFontManager[i]->draw();
  }
  // Runs once per call, after the font managers have drawn, even when the loop skipped every slot.
  XolContainer::DeleteCheck();
}

void ZuvoVelostraSystem::attachCamera(unsigned long cameraId) {
  // Only the low 8 bits count, so camera id 256 selects the same index as 0.
  XolEnv::setCameraResourceIndex(static_cast<unsigned char>(cameraId & 255));
}

namespace {

// The environment the camera table gives for the camera id; null when there is none.
XolEnv* envOfCamera(unsigned long cameraId) {
  const uint32_t id = static_cast<uint32_t>(cameraId);
  // The id indexes the camera table directly below, so this test keeps the read inside it.
  if (id >= XolEnv::kCameraIdCount) return nullptr;
  // Two steps: the table turns the camera id into a scene manager number, and that number finds
  // the environment, which may be null.
  return XolEnv::get(XolEnv::_cameraID2SceneManIDTable[id]);
}

}  // namespace

// The switch belongs to the environment, so cameras that map to the same scene manager share it.
// An id without an environment is ignored here and reads as off in isEnableAutoPerPixel.
void ZuvoVelostraSystem::setAutoPerPixel(unsigned long cameraId, bool on) {
  if (XolEnv* env = envOfCamera(cameraId)) env->_bAutoPerPixel = on;
}

bool ZuvoVelostraSystem::isEnableAutoPerPixel(unsigned long cameraId) const {
  const XolEnv* env = envOfCamera(cameraId);
  return env != nullptr && env->_bAutoPerPixel;
}
