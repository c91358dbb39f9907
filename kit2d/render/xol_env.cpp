// Scene environments: creation and teardown, the current environment, the shared matrix
// stack, the draw-attribute stack, the end-of-frame callback and the staging store.
#include "kit2d/render/xol_env.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/MatrixStack.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_prim_low.h"
#include "platform/Platform.h"

XolEnv* g_pEnv = nullptr;

uint32_t XolEnv::_currentIndex = 0;
XolEnv::EnvMap* XolEnv::_pEnvMap = nullptr;
uint32_t XolEnv::_defaultID = 0;
XolCamera* XolEnv::_pDefaultCamera = nullptr;
uint8_t XolEnv::_cameraResourceIndex = 0;
uint32_t XolEnv::_cameraID2SceneManIDTable[XolEnv::kCameraIdCount] = {};
XolEnv::SceneDatabaseMap* XolEnv::g_pSceneDatabaseMap = nullptr;
uint32_t XolEnv::_particleVtxBufSize = XolEnv::kDefaultParticleVertices;
XolParticleVertex* XolEnv::_pParticleVertexBuffer = nullptr;

// The top of the engine's stack is handed out as the kit's matrix: both are sixteen floats
// row by row, and the stack's storage is touched only through the kit's view of it and the
// engine's out-of-line stack operations.
static_assert(sizeof(_sMatrixStack::Matrix) == sizeof(QetMatrix) && alignof(_sMatrixStack::Matrix) == alignof(QetMatrix),
              "the engine's stack entries are the kit's matrices");
static_assert(std::is_standard_layout_v<_sMatrixStack::Matrix>);

XolEnv::XolEnv() {
  _savedAttribute = _attributeStack[0];
  _pAttribute = &_attributeStack[0];
  _pCameraMap = new CameraMap;
  _sMatrixStack::reset();
}

XolEnv::~XolEnv() {
  if (_pCameraMap != nullptr) {
    // Destroy takes the camera out of _cameras, never out of the map: the walk is stable.
    for (auto& [name, camera] : *_pCameraMap) {
      if (camera != nullptr) camera->Destroy();
    }
    delete _pCameraMap;
    _pCameraMap = nullptr;
  }
  _pSceneManager = nullptr;
  _pCurrentCamera = nullptr;
  _pFontManager = nullptr;
  _cameraCount = 0;
  // The packets go with the environment (last first, as members are destroyed).
}

// ---- Statics ----

XolEnv* XolEnv::createXolEnv(_sSceneManager* manager, bool isDefault, unsigned long cameraId) {
  if (manager == nullptr) return nullptr;
  if (_pEnvMap == nullptr) {
    _pEnvMap = new EnvMap;
    for (uint32_t& entry : _cameraID2SceneManIDTable) entry = 0;
  }
  const uint32_t id = manager->getIndex();
  // A manager keeps the environment it was given first; a second one would be filed nowhere
  // and never released.
  auto filed = _pEnvMap->find(id);
  if (filed != _pEnvMap->end()) return filed->second;

  XolEnv* env = new XolEnv;
  env->_pSceneManager = manager;
  env->_bAutoPerPixel = false;
  _pEnvMap->emplace(id, env);
  if (isDefault) {
    _defaultID = id;
    _currentIndex = id;
    g_pEnv = env;
    _pDefaultCamera = new XolCamera(nullptr);
    _sSceneManager* own = _sSceneManager::get(id);
    _pDefaultCamera->_pCamera = own != nullptr ? own->getAttachedCamera() : nullptr;
    env->SetCamera(_pDefaultCamera);
  }
  // Camera ids and scene manager ids of 48 and above have no entry in the table.
  const unsigned long entry = cameraId != 0 ? cameraId : id;
  if (entry < kCameraIdCount) _cameraID2SceneManIDTable[entry] = id;
  if (_pParticleVertexBuffer == nullptr && _particleVtxBufSize != 0) {
    const uint64_t bytes = static_cast<uint64_t>(_particleVtxBufSize) * sizeof(XolParticleVertex);
    if (bytes <= UINT32_MAX) {
      _pParticleVertexBuffer =
          static_cast<XolParticleVertex*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
    }
  }
  return env;
}

void XolEnv::TerminateXolEnv() {
  zuvo::Platform::raw_free(_pParticleVertexBuffer);
  _pParticleVertexBuffer = nullptr;
  if (_pEnvMap != nullptr) {
    while (!_pEnvMap->empty()) {
      auto first = _pEnvMap->begin();
      // Destroyed while still filed: its cameras find their environment as they leave it.
      delete first->second;
      _pEnvMap->erase(first);
    }
  }
  delete _pDefaultCamera;
  _pDefaultCamera = nullptr;
  _currentIndex = 0;
  delete _pEnvMap;
  _pEnvMap = nullptr;
  _defaultID = 0;
  // The current environment is gone: a kit call after the teardown finds none instead of a
  // freed one. The camera id table keeps its values until the next creation.
  g_pEnv = nullptr;
}

XolEnv* XolEnv::get(unsigned long id) {
  if (_pEnvMap == nullptr || id > UINT32_MAX) return nullptr;
  auto it = _pEnvMap->find(static_cast<uint32_t>(id));
  return it != _pEnvMap->end() ? it->second : nullptr;
}

void XolEnv::setCurrent(unsigned long id) {
  const unsigned long wanted = id == 0 ? _defaultID : id;
  XolEnv* env = get(wanted);
  // Without an environment under the id the current one stays: g_pEnv is never left null
  // once an environment exists.
  if (env == nullptr) return;
  g_pEnv = env;
  _currentIndex = static_cast<uint32_t>(wanted);
  _sPrimitive::pSceneManagerCurrent = env->_pSceneManager;
}

void XolEnv::setCameraResourceIndex(unsigned char index) {
  _cameraResourceIndex = index;
  if (_pEnvMap == nullptr) return;
  for (auto& [id, env] : *_pEnvMap) env->_pickCamera(index);
}

void XolEnv::DrawAllPrimitive(void* environment) {
  auto* env = static_cast<XolEnv*>(environment);
  if (env == nullptr) return;
  // Slots keep what was set on them from frame to frame: a texture left on a retired slot
  // (or on the free slot after it) could be deleted before the slot is filled again.
  const uint32_t used = env->_primitiveCount < kPrimitiveCount ? env->_primitiveCount + 1 : kPrimitiveCount;
  for (uint32_t i = 0; i < used; ++i) env->_primitives[i].attribute.pTexture = nullptr;
  env->_primitiveCount = 0;
  env->_pVertexCursor = 0;
}

// ---- The shared matrix stack ----

QetMatrix* XolEnv::GetCurrentMatrix() { return reinterpret_cast<QetMatrix*>(_sMatrixStack::pCurrentMtxStack); }

int XolEnv::PushMatrix() { return _sMatrixStack::push() ? 1 : 0; }

int XolEnv::PopMatrix() { return _sMatrixStack::pop() ? 1 : 0; }

void XolEnv::SetCurrentMatrix(const QetMatrix* m) {
  if (m == nullptr) return;
  std::memcpy(_sMatrixStack::pCurrentMtxStack, m->m, sizeof m->m);
}

// ---- The draw-attribute stack ----

int XolEnv::PushAttribute() {
  if (_attributeDepth + 1 >= kAttributeCount) return 0;
  ++_attributeDepth;
  _pAttribute = &_attributeStack[_attributeDepth];
  *_pAttribute = _savedAttribute;
  return 1;
}

int XolEnv::PopAttribute() {
  if (_attributeDepth == 0) return 0;
  --_attributeDepth;
  _pAttribute = &_attributeStack[_attributeDepth];
  _savedAttribute = *_pAttribute;
  return 1;
}

// ---- Packets ----

void XolEnv::AddCallback() {
  if (_pSceneManager == nullptr) return;
  _pSceneManager->addCallBack(259, &XolEnv::DrawAllPrimitive, this);
}

void XolEnv::ExecBlendMode(unsigned long mode) {
  _sScene::BLEND_MODE equation;
  _sScene::BLEND_FACTOR source;
  _sScene::BLEND_FACTOR destination;
  if (mode > 0xFF || !ZuvoVelostraSystem::toZIRNBlendModeAndFactor(static_cast<unsigned char>(mode), equation, source,
                                                                   destination)) {
    return;
  }
  _sRender::setBlendMode(equation, source, destination);
}

// ---- The staging store ----

namespace {

// One record of N bytes appended to the store: a copy of a size the compiler knows, since
// modules store every particle of every frame one by one.
template <size_t N>
int storeOne(unsigned char* store, uint32_t* count, const void* v) {
  if ((static_cast<uint64_t>(*count) + 1) * N > XolEnv::kStoreBytes) return 0;
  std::memcpy(store + static_cast<size_t>(*count) * N, v, N);
  ++*count;
  return 1;
}

}  // namespace

int XolEnv::AddPrimitiveStoreVertex(const void* v) {
  if (v == nullptr) return 0;
  if (_storeType != 0) {
    XolParticleVertex record;
    std::memcpy(&record, v, sizeof record);
    return AddPrimitiveStoreParticle(record);
  }
  return storeOne<sizeof(XolTextureVertex)>(_primitiveStore, &_storeCount, v);
}

int XolEnv::EntryPrimitiveStore() {
  int result;
  if (_storeType != 0) {
    result = XolPrimitiveSetParticleVertex(reinterpret_cast<const XolParticleVertex*>(_primitiveStore),
                                           static_cast<int32_t>(_storeCount));
  } else {
    result = XolPrimitiveSetTextureVertex(reinterpret_cast<const XolTextureVertex*>(_primitiveStore),
                                          static_cast<int32_t>(_storeCount), static_cast<int32_t>(_storeCorner),
                                          nullptr);
  }
  _storeCount = 0;
  _storeCorner = 0;
  return result;
}
