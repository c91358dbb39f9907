// The scene database's table of loaded databases and its initialisation: the slot, the
// imports resolved within the bank, the name, image sharing, the GL objects and the shaders.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/seam/zirn_shader_seam.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"

namespace {
// Takes a database that has been read to the point where it can be drawn. initialize drives the
// steps, and their order counts: imports are closed before the name is published, and images are
// shared before updateDatabase creates GL objects from them. Resolving and sharing both scan the
// slot table in _sScene and consider just the databases of one bank, passing over placeholders.
// Shaders are reached through an installed table of functions, which may be absent.
const _sShaderSeam* g_pShaderSeam = nullptr;

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }
}  // namespace

// Only the pointer is kept, so the seam must stay alive while installed. The previous one is
// returned so that a caller can put it back.
const _sShaderSeam* sShaderSeam_install(const _sShaderSeam* seam) {
  const _sShaderSeam* previous = g_pShaderSeam;
  g_pShaderSeam = seam;
  return previous;
}

const _sShaderSeam* sShaderSeam_get() { return g_pShaderSeam; }

namespace _sSerial {

_sSceneDatabase* _sSceneDatabase::get(unsigned long id) {
  return id < kSlotCount ? _sScene::pSceneDatabaseList[id] : nullptr;
}

void _sSceneDatabase::entrySceneDatabase(unsigned long id, _sSceneDatabase* database) {
  if (id < kSlotCount) _sScene::setSceneDatabase(id, database);
}

void _sSceneDatabase::eraseSceneDatabase(unsigned long id) {
  if (id < kSlotCount) _sScene::setSceneDatabase(id, nullptr);
}

// Finding a slot does not reserve it: two calls with no entry made between them return the same
// ID. Because slot 0 is never searched, 0 can stand for a full table.
uint32_t _sSceneDatabase::getEntryID() {
  for (uint32_t id = 1; id < kSlotCount; ++id) {
    if (_sScene::pSceneDatabaseList[id] == nullptr) return id;
  }
  return 0;
}

bool _sSceneDatabase::isDependencyComplete() const {
  // A database built in memory, or read by a caller who kept no serializer, imports nothing.
  if (pSerializer == nullptr) return true;
  const kormelin::ObjectDatabase* objects = pSerializer->getDatabase();
  return objects == nullptr || objects->isResolved();
}

void _sSceneDatabase::_offerBank(kormelin::Serializer* serializer, uint32_t bank) {
  // The list is rebuilt for each attempt, so a retry sees the databases that are in the bank now.
  serializer->clearReferenceDatabase();
  for (uint32_t id = 0; id < kSlotCount; ++id) {
    const _sSceneDatabase* other = _sScene::pSceneDatabaseList[id];
    if (other == nullptr || other->ulBankNumber != bank) continue;
    if ((other->ulStatus & kSTATUS_PLACEHOLDER) != 0) continue;
    // Without a serializer and its object database there is nothing to resolve against, so
    // databases built in memory are passed over.
    if (other->pSerializer == nullptr || other->pSerializer->getDatabase() == nullptr) continue;
    serializer->appendReferenceDatabase(other->pSerializer->getDatabase());
  }
}

namespace {

// Resolves against the bank: 0 when the root is a scene database, 4 otherwise.
uint32_t resolveAgainst(kormelin::Serializer* serializer, uint32_t bank,
                        void (*offer)(kormelin::Serializer*, uint32_t)) {
  // The offer function comes in as a parameter because _offerBank is private: this free function
  // cannot name it, but the member functions calling it can.
  offer(serializer, bank);
  kormelin::Object* root = serializer->resolve();
  if (root == nullptr) return _sSceneDatabase::kRESULT_IMPORTS_OPEN;
  const bool isDatabase = _sSceneDatabase::dynamicCast(root) != nullptr;
  // Only the root's class matters here, so the reference that came with it is dropped after the
  // test.
  root->unlink();
  return isDatabase ? 0 : _sSceneDatabase::kRESULT_IMPORTS_OPEN;
}

}  // namespace

uint32_t _sSceneDatabase::initialize() {
  // A repeated call after a complete set-up does nothing. After a result of 4 the bit is still
  // clear, so initialize can be called again once more of the bank is loaded.
  if ((ulStatus & kSTATUS_UPDATED) != 0) return 0;
  // A slot that is already taken keeps its occupant, whether that is this database from an earlier
  // attempt or another one.
  if (get(ulID) == nullptr) entrySceneDatabase(ulID, this);
  if (!isDependencyComplete()) {
    if (resolveAgainst(pSerializer, ulBankNumber, _offerBank) != 0) return kRESULT_IMPORTS_OPEN;
  }
  // Reached only with the imports closed, so a return of 4 registers no name. A later database of
  // the same name takes over the entry.
  if (_sScene::pMapSceneDatabase != nullptr) (*_sScene::pMapSceneDatabase)[getName()] = this;
  // Bank 0 takes no part in sharing. This has to come before updateDatabase, so that each texture
  // is initialised with the image it ends up using.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_SHARE_TEXTURE_IMAGES) != 0 && ulBankNumber != 0) searchSharedTexture();
  // The 0 returned below says that the imports are closed, not that the GL set-up succeeded;
  // kSTATUS_UPDATED records the latter.
  updateDatabase(ulBankNumber, ulID);
  return 0;
}

uint32_t _sSceneDatabase::resolveReference(_sSceneDatabase* database, unsigned long bank) {
  if (database == nullptr || database->isDependencyComplete()) return 0;
  return resolveAgainst(database->pSerializer, static_cast<uint32_t>(bank), _offerBank);
}

_sSceneDatabase* _sSceneDatabase::searchDependencyTexture(kormelin::Serializer* serializer, unsigned long bank) {
  if (serializer == nullptr) return nullptr;
  _offerBank(serializer, static_cast<uint32_t>(bank));
  kormelin::Object* root = serializer->resolve();
  _sSceneDatabase* database = dynamicCast(root);
  // A scene database goes to the caller together with the reference from resolve; a root of
  // another class is released here.
  if (database == nullptr && root != nullptr) root->unlink();
  return database;
}

// Lets textures use images that other databases of the bank already hold. The first match in slot
// order wins: if slot 3 has the file for texture A, A joins the shared set, and slot 5 is then
// searched only for the textures still unmatched.
void _sSceneDatabase::searchSharedTexture() {
  if (texture._size <= 0) return;
  std::map<_sTextureImage*, _sTextureImage*> replaced;
  std::set<_sTexture*> shared;
  for (uint32_t id = 0; id < kSlotCount; ++id) {
    _sSceneDatabase* other = _sScene::pSceneDatabaseList[id];
    if (other == nullptr || id == ulID || other == this) continue;
    if (other->ulBankNumber != ulBankNumber || (other->ulStatus & kSTATUS_PLACEHOLDER) != 0) continue;
    if (other->textureImage._size <= 0) continue;
    for (int32_t t = 0; t < texture._size; ++t) {
      _sTexture* tex = texture._pData[t];
      if (tex == nullptr || shared.count(tex) != 0) continue;
      // The first image of the other database with the texture's file name.
      for (int32_t i = 0; i < other->textureImage._size; ++i) {
        _sTextureImage* image = other->textureImage._pData[i];
        if (image == nullptr || !sSceneDatabase_sameText(image->getFileName(), tex->fileName.getText())) continue;
        // Remembers which own image was replaced by which, so that the loop over textureImage
        // below can swap the array entries too. A texture that had no image adds a null key, which
        // matches nothing there because null entries are skipped.
        replaced[tex->textureImage] = image;
        tex->textureImage = image;
        shared.insert(tex);
        break;
      }
    }
    if (replaced.empty()) continue;
    for (int32_t i = 0; i < textureImage._size; ++i) {
      if (textureImage._pData[i] == nullptr) continue;
      const auto it = replaced.find(textureImage._pData[i]);
      if (it == replaced.end()) continue;
      textureImage.set(i, it->second);
    }
  }
}

// Each state tries its shader name, then its description, then a replacement, and each step runs
// only if the one before gave null. Without a seam, or when all three fail, the state's shader
// becomes null and the result is still true.
bool _sSceneDatabase::attachShader() {
  const _sShaderSeam* seam = sShaderSeam_get();
  _sShaderManagerBase* manager = _sScene::pShaderManager;
  for (int32_t i = 0; i < state._size; ++i) {
    _sState* s = state._pData[i];
    if (s == nullptr) continue;
    _sShader* shader = nullptr;
    if (seam != nullptr) {
      if (seam->getShaderByName != nullptr) shader = seam->getShaderByName(manager, s->shaderName.getText());
      if (shader == nullptr && seam->getShaderByDesc != nullptr) shader = seam->getShaderByDesc(manager, s->shaderDesc);
      if (shader == nullptr && seam->getReplacementShader != nullptr) {
        shader = seam->getReplacementShader(manager, s->shaderDesc);
      }
    }
    s->shader = shader;
  }
  return true;
}

bool _sSceneDatabase::updateDatabase(unsigned long bank, unsigned long id) {
  (void)bank;
  (void)id;
  // Refused before any hook or shader binding runs. Version 0x04112904 passes and 0x04112905 does
  // not; a database built in memory starts with platform 0 and is refused until setPlatform(1).
  if (version > kNewestVersion || platform != kPlatform) return false;
  attachShader();
  if (_fpPreCreate != nullptr) _fpPreCreate(this);
  for (int32_t i = 0; i < textureImage._size; ++i) {
    _sTextureImage* image = textureImage._pData[i];
    // Separate images are left out here, since their data is delivered apart from the database
    // through readSeparateImage.
    if (image == nullptr || image->isSeparateImage()) continue;
    // A failure here, as in the texture, display list and shape header loops, ends the set-up at
    // once: the post-create hook is not called and kSTATUS_UPDATED stays clear.
    if (!image->initialize()) return false;
  }
  for (int32_t i = 0; i < texture._size; ++i) {
    _sTexture* tex = texture._pData[i];
    if (tex != nullptr && !tex->initialize()) return false;
  }
  for (int32_t i = 0; i < geometry._size; ++i) {
    _sGeometry* g = geometry._pData[i];
    // A geometry whose vertices cannot be uploaded keeps no buffer and draws nothing; the
    // rest of the database is still set up and drawn.
    if (g != nullptr && !g->initialize()) {
      std::fprintf(stderr,
                   "scene database %s: geometry %s (number %d) has no vertex array or one shorter than its %u "
                   "bytes; it draws nothing\n",
                   orEmpty(getName()), orEmpty(g->getName()), static_cast<int>(i),
                   static_cast<unsigned>(g->vertexSize));
    }
  }
  for (int32_t i = 0; i < displayList._size; ++i) {
    _sDisplayList* d = displayList._pData[i];
    if (d != nullptr && !d->initialize()) return false;
  }
  if (displayList._size > 0 && (_sSystem::ulFlags & _sSystem::kFLAG_PRIMITIVE_RESTART) != 0) {
    // Every list drawing from a buffer that keeps its unconverted indices goes back to its
    // own range, the sharers converted before the owner's flag was set among them.
    for (int32_t i = 0; i < displayList._size; ++i) {
      _sDisplayList* d = displayList._pData[i];
      if (d == nullptr) continue;
      // A list with a buffer ID of its own is its own owner; one without looks to the list it
      // refers to, which may be null.
      const _sDisplayList* owner = d->indexBufferObjectID != 0 ? d : d->displayListRef;
      if (owner != nullptr && owner->restartDisabled != 0) d->rollbackIndexBuffer();
    }
    // A second loop, so that the rollbacks are all done before the first index buffer is updated.
    for (int32_t i = 0; i < displayList._size; ++i) {
      if (displayList._pData[i] != nullptr) displayList._pData[i]->updateIndexBuffer();
    }
  }
  for (int32_t i = 0; i < shapeHeader._size; ++i) {
    _sShapeHeader* h = shapeHeader._pData[i];
    // Here 0 means failure, the reverse of the database's own initialize, where 0 is success.
    if (h != nullptr && h->initialize() == 0) return false;
  }
  if (_fpPostCreate != nullptr) _fpPostCreate(this);
  // Set only at the very end, as initialize takes this bit to mean that nothing is left to do.
  ulStatus |= kSTATUS_UPDATED;
  return true;
}

}  // namespace _sSerial
