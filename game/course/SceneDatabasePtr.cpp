// The scene database holder: copies of the drawable graph, driver attachment and detachment.
#include "game/course/SceneDatabasePtr.h"

#include <algorithm>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_variant.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderUtility.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "kormelin/ClassObject.h"

using _sSerial::_sSceneDatabase;
using _sSerial::_sShape;
using _sSerial::_sShapeHeader;
using _sSerial::_sSkeleton;
using _sSerial::_sState;

namespace {

// Gives one user private copies of a scene database's states, shape headers and skeletons, and
// binds shader drivers to those states. createClones fills the three clone maps, states first,
// because headers are rewired to state copies and bones to header copies. setShader resolves the
// database's states to their copies, lists them in _vpAttachedState and attaches the whole list;
// the detaching methods work from that list alone. Without a renderer or driver manager the list
// is still kept, and only the driver calls are left out.
cShaderDriverManager* driverManager() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

// A null or empty prefix matches every text, so with either one detachShader empties the whole
// list; a null text counts as empty.
bool beginsWith(const char* text, const char* prefix) {
  if (prefix == nullptr) return true;
  if (text == nullptr) text = "";
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

template <class T>
cSceneDatabasePtr::Clones<T>::~Clones() {
  for (auto& entry : _mClone) {
    if (entry.second != nullptr) entry.second->unlink();
  }
  _mClone.clear();
}

template <class T>
T* cSceneDatabasePtr::Clones<T>::find(const T* source) const {
  const auto it = _mClone.find(const_cast<T*>(source));
  return it != _mClone.end() ? it->second : nullptr;
}

template <class T>
T* cSceneDatabasePtr::Clones<T>::get(T* source) {
  if (source == nullptr) return nullptr;
  if (T* copy = find(source)) return copy;
  kormelin::Object* made = kormelin::ClassObject::clone(source, true);
  // The clone comes back as the base Object. When it is not a T, its reference is dropped and
  // nothing is recorded, so the next call for this source tries again.
  T* copy = T::dynamicCast(made);
  if (copy == nullptr) {
    if (made != nullptr) made->unlink();
    return nullptr;
  }
  _mClone[source] = copy;  // the clone's reference is the map's
  return copy;
}

// The template members are defined in this .cpp, so other translation units can link only against
// these three instantiations; a further kind of clone needs its own line here.
template class cSceneDatabasePtr::Clones<_sState>;
template class cSceneDatabasePtr::Clones<_sShapeHeader>;
template class cSceneDatabasePtr::Clones<_sSkeleton>;

// The body runs before the members are destroyed, so the state copies in the clone map still exist
// while they are detached.
cSceneDatabasePtr::~cSceneDatabasePtr() {
  _detachAll();
  _setSkipShaderName.clear();
}

void cSceneDatabasePtr::createClones(_sSceneDatabase* database) {
  if (database == nullptr) return;
  for (int32_t i = 0; i < database->state._size; ++i) {
    _sState* copy = _cStateClones.get(database->state[i]);
    // setShader skips a state whose driverObject is set, so a pointer carried over from the source
    // would keep the copy from getting its own driver.
    if (copy != nullptr) copy->driverObject = nullptr;
  }
  for (int32_t i = 0; i < database->shapeHeader._size; ++i) {
    _sShapeHeader* source = database->shapeHeader[i];
    _sShapeHeader* copy = _cShapeHeaderClones.get(source);
    if (copy == nullptr) continue;
    // The source's shapes by fill type modulo 3, each group in source order.
    std::vector<const _sShape*> grouped;
    const int32_t n = source->getShapeNumber();
    for (uint32_t group = 0; group < 3; ++group) {
      for (int32_t k = 0; k < n; ++k) {
        const _sShape* shape = source->shape[k];
        const uint32_t fill = shape != nullptr && shape->state != nullptr ? shape->state->fillType : 0u;
        // Each shape falls in exactly one group, so grouped ends with n entries. Fill types 2, 0,
        // 1, 0 give source shapes 1, 3, 2, 0; a null shape or one without a state counts as fill
        // type 0.
        if (fill % 3 == group) grouped.push_back(shape);
      }
    }
    copy->createShape(static_cast<unsigned long>(n));
    for (int32_t k = 0; k < copy->getShapeNumber() && k < static_cast<int32_t>(grouped.size()); ++k) {
      _sShape* shape = copy->shape[k];
      const _sShape* from = grouped[static_cast<size_t>(k)];
      if (shape == nullptr) continue;
      shape->state = from != nullptr ? _cStateClones.resolve(from->state) : nullptr;
      shape->displayList = from != nullptr ? from->displayList : nullptr;
    }
    copy->initialize();
  }
  for (int32_t i = 0; i < database->skeleton._size; ++i) {
    _sSkeleton* source = database->skeleton[i];
    _sSkeleton* copy = _cSkeletonClones.get(source);
    if (copy == nullptr) continue;
    // A second run finds the same copies and lists none twice.
    if (std::find(_vpSkeleton.begin(), _vpSkeleton.end(), copy) == _vpSkeleton.end()) _vpSkeleton.push_back(copy);
    for (int32_t b = 0; b < copy->getBoneNumber(); ++b) {
      _sSerial::_sBone* bone = copy->getBone(b);
      // On a second run the bone already points at a header copy, which is no key of the map, so
      // resolve hands it back unchanged.
      if (bone != nullptr && bone->shapeHeader != nullptr) bone->shapeHeader = _cShapeHeaderClones.resolve(bone->shapeHeader);
    }
  }
}

bool cSceneDatabasePtr::setShader(_sSceneDatabase* database, const tShaderOptions* options,
                                  const char* fallbackShaderName) {
  // Only the pointer is kept, and resetShader uses it again, so the options must outlive this
  // call.
  _pShaderOption = options;
  if (database != nullptr) {
    for (int32_t i = 0; i < database->state._size; ++i) {
      _sState* source = database->state[i];
      if (source == nullptr) continue;
      // The source's name is tested, not the copy's, since the fallback below may have renamed the
      // copy.
      if (_setSkipShaderName.count(source->shaderName.getText()) != 0) continue;
      _sState* state = _cStateClones.resolve(source);
      if (state->driverObject != nullptr) continue;
      // A state whose attachment made no binding is listed once all the same.
      if (std::find(_vpAttachedState.begin(), _vpAttachedState.end(), state) != _vpAttachedState.end()) continue;
      _vpAttachedState.push_back(state);
    }
  }
  cShaderDriverManager* manager = driverManager();
  // The states stay listed without a driver, and a later setShader attaches them once a manager
  // exists.
  if (manager == nullptr) return true;
  const char* fallback = fallbackShaderName != nullptr ? fallbackShaderName : "";
  for (_sState* state : _vpAttachedState) {
    if (!manager->isExist(state->shaderName.getText())) {
      if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
        const _sSerial::_sColor8 white = {0xFFFFFFFFu};
        debugger->printf(white, "リソース(%s)内のマテリアル(%s)に問題が発見されました",
                         database != nullptr ? database->getName() : "", state->getName());
        debugger->printf(white, "シェーダ(%s)が見つからないので、シェーダ(%s)を割り当ててみた", state->shaderName.getText(),
                         fallback);
      }
      state->shaderName.set(fallback);
      _sSerial::_sParameter air;
      air.setName("zuvoSA_air");
      air.setValue(_sSerial::_sVariant(_sSerial::_sVector4d{0.0f, 0.0f, 0.0f, 0.0f}));
      cShaderUtility::setUserParameter(state, air);
    }
    manager->attachShaderDriver(state, _pShaderOption, nullptr);
  }
  return true;
}

bool cSceneDatabasePtr::setShader(const tShaderOptions* options, const char* fallbackShaderName) {
  return setShader(_pDatabase, options, fallbackShaderName);
}

void cSceneDatabasePtr::detachShader(const char* prefix) {
  cShaderDriverManager* manager = driverManager();
  for (size_t i = 0; i < _vpAttachedState.size();) {
    _sState* state = _vpAttachedState[i];
    if (!beginsWith(state->getName(), prefix)) {
      ++i;
      continue;
    }
    if (manager != nullptr) manager->detachShaderDriver(state);
    // The erase moves the next state into slot i, so i stays where it is; advancing it would skip
    // that state.
    _vpAttachedState.erase(_vpAttachedState.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool cSceneDatabasePtr::resetShader() {
  _detachAll();
  return setShader(_pDatabase, _pShaderOption, "bgV");
}

bool cSceneDatabasePtr::clearShader() {
  _detachAll();
  return true;
}

void cSceneDatabasePtr::_detachAll() {
  cShaderDriverManager* manager = driverManager();
  if (manager != nullptr) {
    for (_sState* state : _vpAttachedState) manager->detachShaderDriver(state);
  }
  _vpAttachedState.clear();
}
