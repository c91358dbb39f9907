// The shader presets: building, sharing and cloning the ready effect materials.
#include "game/renderer/ShaderPreset.h"

#include "engine/database/zirn_state.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderOptions.h"
#include "kormelin/ClassObject.h"

namespace {

const char* const kNames[cShaderPreset::kSHADER_ID_COUNT] = {
    "add",       "addGg",   "addGgA",      "ef",      "efA",   "efGg",    "efGgAdd",
    "efGgBlend", "shimmer", "YUVComposer", "smokeL2", "efAL2", "cubeDev", "borer",
};

// Every preset and clone is attached as one: key 0 set to 1.
const tShaderOptions& presetOptions() {
  static const tShaderOptions options = {{0u, 1u}};
  return options;
}

}  // namespace

const char* cShaderPreset::getShaderName(int32_t id) { return id >= 0 && id < kSHADER_ID_COUNT ? kNames[id] : nullptr; }

void cShaderPreset::initialize(cShaderDriverManager* manager) {
  if (pManager != nullptr || !presets.empty()) destroy();
  pManager = manager;
  for (int32_t id = 0; id < kSHADER_ID_COUNT; ++id) {
    auto* state = static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create());
    if (state == nullptr) continue;
    state->shaderName.set(kNames[id]);
    if (pManager != nullptr) pManager->attachShaderDriver(state, &presetOptions(), nullptr);
    presets.push_back(state);
  }
}

_sSerial::_sState* cShaderPreset::getState(int32_t id) const {
  if (id < 0 || id >= kSHADER_ID_COUNT || static_cast<size_t>(id) >= presets.size()) return nullptr;
  return presets[static_cast<size_t>(id)];
}

_sSerial::_sState* cShaderPreset::createClonedState(int32_t id) const {
  const _sSerial::_sState* preset = getState(id);
  if (preset == nullptr) return nullptr;
  auto* clone = static_cast<_sSerial::_sState*>(kormelin::ClassObject::clone(preset, true));
  if (clone == nullptr) return nullptr;
  // Its own shader state comes with the attach; the preset's is never shared.
  clone->driverObject = nullptr;
  if (pManager != nullptr) pManager->attachShaderDriver(clone, &presetOptions(), nullptr);
  return clone;
}

void cShaderPreset::destroyClonedState(_sSerial::_sState* state) const {
  if (state == nullptr) return;
  if (pManager != nullptr) pManager->detachShaderDriver(state);
  state->unlink();
}

void cShaderPreset::destroy() {
  // Presets made without a manager were never attached, but are still ours to release.
  for (_sSerial::_sState* state : presets) {
    if (pManager != nullptr) pManager->detachShaderDriver(state);
    state->unlink();
  }
  presets.clear();
  pManager = nullptr;
}
