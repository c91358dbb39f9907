/*
 * Clones materials and shape headers on demand and remembers each clone under its source's
 * address, so a repeated request is a map lookup. Copying a header also sends the materials of its
 * shapes through the material map, which is how shapes come to share a copy. Resetting textures,
 * listing in the debugger and dumping all walk that same material map, and teardown empties both
 * maps.
 */
#include "game/renderer/ResourceDuplicator.h"

#include "engine/database/zirn_shape.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderUtility.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "kormelin/ClassObject.h"

void cResourceDuplicator::initialize(_sSerial::_sSceneDatabase* database) {
  // Must come before the assignment, because destroy also clears pSceneDatabase.
  destroy();
  pSceneDatabase = database;
}

_sSerial::_sState* cResourceDuplicator::getDuplicatedMaterial(const _sSerial::_sState* source) {
  if (source == nullptr) return nullptr;
  const auto found = materialMap.find(source);
  if (found != materialMap.end()) return found->second;
  auto* copy = static_cast<_sSerial::_sState*>(kormelin::ClassObject::clone(source, true));
  // A failed clone is not remembered, so the next request for this source tries again.
  if (copy == nullptr) return nullptr;
  materialMap.emplace(source, copy);
  return copy;
}

_sSerial::_sShapeHeader* cResourceDuplicator::getDuplicatedShapeHeader(const _sSerial::_sShapeHeader* source) {
  if (source == nullptr) return nullptr;
  const auto found = shapeHeaderMap.find(source);
  if (found != shapeHeaderMap.end()) return found->second;
  auto* copy = static_cast<_sSerial::_sShapeHeader*>(kormelin::ClassObject::clone(source, true));
  if (copy == nullptr) return nullptr;

  // The header's preparation wants a texture in every slot: the renderer's padding texture
  // stands in for the empty ones while it runs, and the slots are emptied again afterwards.
  const cRenderer* renderer = cRenderer::getInstance();
  _sSerial::_sTexture* padding = renderer != nullptr ? renderer->pPaddingTexture : nullptr;
  if (padding != nullptr) cShaderUtility::replaceTexture(copy, nullptr, padding);
  copy->initialize();
  if (padding != nullptr) cShaderUtility::replaceTexture(copy, padding, nullptr);

  const uint32_t shapes = static_cast<uint16_t>(copy->shape.getSize());
  for (uint32_t i = 0; i < shapes; ++i) {
    _sSerial::_sShape* shape = copy->getShape(i);
    if (shape == nullptr || shape->state == nullptr) continue;
    // Going through the map gives two shapes with one source material the same copy, and reuses a
    // copy that was requested directly beforehand.
    shape->state = getDuplicatedMaterial(shape->state);
  }
  shapeHeaderMap.emplace(source, copy);
  return copy;
}

_sSerial::_sState* cResourceDuplicator::getExistingDuplicatedMaterial(const _sSerial::_sState* source) const {
  const auto found = materialMap.find(source);
  return found != materialMap.end() ? found->second : nullptr;
}

// Reads the source materials again, so they must still be alive when this is called.
void cResourceDuplicator::resetTexture() {
  for (const auto& [source, copy] : materialMap) {
    const int32_t count = source->texture.getSize();
    // Shrinking to zero first drops the entries the owner put in, so none of them survives into
    // the refilled list.
    copy->texture.setArraySize(0);
    copy->texture.setArraySize(count);
    for (int32_t i = 0; i < copy->texture.getSize(); ++i) copy->texture.set(i, source->texture[i]);
  }
}

void cResourceDuplicator::attachToDebugger(const char* groupName) {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  const std::string name = groupName != nullptr ? groupName : "";
  for (const auto& entry : materialMap) debugger->addMaterial(name, entry.second);
}

void cResourceDuplicator::detachFromDebugger() {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  for (const auto& entry : materialMap) debugger->removeMaterial(entry.second);
}

void cResourceDuplicator::dumpDuplicatedMaterial() const {
  for (const auto& entry : materialMap) cShaderUtility::dumpState(entry.second);
}

void cResourceDuplicator::destroy() {
  // Runs while the map still holds the pointers; the debugger is told to remove each material
  // before its reference is given up. With both maps empty afterwards, a second call, such as the
  // destructor's, releases nothing twice.
  detachFromDebugger();
  // Headers first: their shapes point at the copied materials.
  for (const auto& entry : shapeHeaderMap) entry.second->unlink();
  for (const auto& entry : materialMap) entry.second->unlink();
  materialMap.clear();
  shapeHeaderMap.clear();
  pSceneDatabase = nullptr;
}
