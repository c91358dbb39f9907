// cRenderer's class-wide matrices, its debug output, the developer switch that makes its
// debugger and gizmo root, and the state services the shader drivers read.
#include "game/renderer/Renderer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/system/Interface.h"
#include "game/renderer/RendererConfig.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/seam/GizmoRoot.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/DeveloperSwitch.h"

_sSerial::_sMatrix44 cRenderer::s_m4Proj2Texture = {
    {{0.5f, 0.0f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
_sSerial::_sMatrix44 cRenderer::s_m4ViewProj = {
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
_sSerial::_sMatrix44 cRenderer::s_m4WorldViewProj = {
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
const _sSerial::_sMatrix34* cRenderer::s_pm3World = nullptr;

void cRenderer::outputDebugString(const char* /*format*/, ...) {}

iRendererDebugger* cRenderer::getDebugger() {
  const cRenderer* renderer = getInstance();
  return renderer != nullptr ? renderer->pRendererDebugger : nullptr;
}

bool cRenderer::isDebuggerRequested() {
  // The developer entry hangs every developer panel under the debugger, so it asks for one too.
  const char* value = std::getenv(kDebuggerSwitch);
  return (value != nullptr && std::strcmp(value, "1") == 0) || developer_switch::isSet();
}

bool cRenderer::createDebugger() {
  if (pRendererDebugger == nullptr) {
    pRendererDebugger = iRendererDebugger::create();
    if (pRendererDebugger == nullptr) return false;
    pRendererDebugger->initialize();
    _sInterface::setMousePolling(true);
  }
  if (p3DUIRoot == nullptr && g_GizmoRootTable.isComplete()) p3DUIRoot = g_GizmoRootTable.pfnCreate();
  return true;
}

void cRenderer::destroyDebugger() {
  delete pRendererDebugger;
  pRendererDebugger = nullptr;
}

i3DUINode* cRenderer::get3DUIRoot() {
  const cRenderer* renderer = getInstance();
  return renderer != nullptr ? renderer->p3DUIRoot : nullptr;
}

void cRenderer::destroy3DUIRoot() {
  // Only the table makes a root, so a root has the table's delete.
  if (p3DUIRoot != nullptr && g_GizmoRootTable.pfnDelete != nullptr) g_GizmoRootTable.pfnDelete(p3DUIRoot);
  p3DUIRoot = nullptr;
}

sGizmoRootTable g_GizmoRootTable = {nullptr, nullptr, nullptr};

bool cRenderer::isEnableConfig(int32_t boolId) {
  const cRenderer* renderer = getInstance();
  if (renderer == nullptr || renderer->pConfig == nullptr) return false;
  return renderer->pConfig->isEnable(static_cast<cRendererConfig::BOOL_ID>(boolId));
}

uint32_t cRenderer::getCurrentFrameTime() {
  const cRenderer* renderer = getInstance();
  return renderer != nullptr ? renderer->ulFrameTime : 0;
}

uint32_t cRenderer::getShadowToneIndex(float level) {
  constexpr uint32_t kLast = kToneTextureCount - 1;
  const float product = 63.0f * level;
  // The index is the truncated product taken as an unsigned word: a product of -1 or less
  // wraps far above the table, as one of 64 or more lies above it.
  if (std::isnan(product) || product <= -1.0f || product >= static_cast<float>(kToneTextureCount)) return kLast;
  const float truncated = std::trunc(product);
  return truncated <= 0.0f ? 0u : static_cast<uint32_t>(truncated);
}

_sSerial::_sTexture* cRenderer::getShadowToneTexture(float level) const {
  return pToneTexture[getShadowToneIndex(level)];
}

void cRenderer::fillRenderTarget(const _sSerial::_sVector4d& colour) const {
  if (pPostEffect != nullptr) pPostEffect->fillRenderTarget(colour);
}
