// The course object set's draw modes and shader replacement: materials are hidden by
// detaching their shader drivers, by name prefix, and renamed shaders take effect when the
// drivers are attached again.
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "game/course/CourseObjectEx.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/seam/RendererDebugger.h"

// Returns the prefixes to hide, not those to show: a hill climb hides the downhill materials and
// the reverse, and the demo hides both along with the signs.
std::vector<std::string> cCourseObjectEx::getRemoveStateNames(DRAW_MODE mode) const {
  static const char s_szDownHillHeader[] = "downhill_";
  static const char s_szHillClimbHeader[] = "hillclimb_";
  static const char s_szSignMaterialHeader[] = "makersign_";
  switch (mode) {
    case kDEMO:
      return {s_szSignMaterialHeader, s_szDownHillHeader, s_szHillClimbHeader};
    case kHILL_CLIMB:
      return {s_szDownHillHeader};
    case kDOWNHILL:
      return {s_szHillClimbHeader};
    case kALL_SHAPES:
    default:
      return {};
  }
}

void cCourseObjectEx::setDrawMode(DRAW_MODE mode) {
  // States leave the debugger before their shaders change and are handed back by attachToDebugger
  // at the end.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    for (cSceneDatabasePtr& holder : pSceneDatabase) {
      if (holder._pDatabase == nullptr) continue;
      for (_sSerial::_sState* state : holder._vpAttachedState) debugger->removeMaterial(state);
    }
  }
  // All databases are reset before any prefix is detached; the other order would let the reset
  // undo the new mode's hiding.
  for (cSceneDatabasePtr& holder : pSceneDatabase) holder.resetShader();
  for (const std::string& prefix : getRemoveStateNames(mode)) {
    for (cSceneDatabasePtr& holder : pSceneDatabase) holder.detachShader(prefix.c_str());
  }
  attachToDebugger();
}

void cCourseObjectEx::replaceShader(unsigned long ulLOD, const std::map<std::string, std::string>& map, bool bAttach) {
  if (ulLOD >= kSLOTS) return;
  // A copy of the pointer list, so attaching drivers below cannot disturb the iteration. The
  // states themselves are shared.
  const std::vector<_sSerial::_sState*> states = pSceneDatabase[ulLOD]._vpAttachedState;
  bool changed = false;
  for (_sSerial::_sState* state : states) {
    // The whole shader name must match a key; prefixes do not count here.
    const auto found = map.find(state->shaderName.getText());
    if (found == map.end()) continue;
    state->shaderName.set(found->second.c_str());
    changed = true;
  }
  // With bAttach false the new names are stored but the drivers stay as they are until a later
  // attach.
  if (!changed || !bAttach) return;
  const cRenderer* renderer = cRenderer::getInstance();
  cShaderDriverManager* manager = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  if (manager == nullptr) return;
  // One changed name is enough to attach drivers for the whole list, not just for the renamed
  // states.
  for (_sSerial::_sState* state : states) manager->attachShaderDriver(state, pShaderMap, nullptr);
}
