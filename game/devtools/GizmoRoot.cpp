// The renderer's gizmo root as the developer tools provide it: a plain grouping node, placed
// at the origin and walked once a frame on the manager the renderer passes. The table is linked
// into every build; only the developer switch makes the renderer ask it for a root.
#include "engine/math/zirn_math.h"
#include "game/devtools/Null3DUI.h"
#include "game/renderer/seam/GizmoRoot.h"

namespace {

i3DUINode* createRoot() { return new cNull3DUI; }

void walkRoot(i3DUINode* root, _sSceneManager* manager, bool picking) {
  if (root == nullptr) return;
  root->update(_sSerial::_sMatrix34::unit);
  root->draw(manager, picking);
}

void deleteRoot(i3DUINode* root) { delete root; }

struct sTableInstaller {
  sTableInstaller() { g_GizmoRootTable = {&createRoot, &walkRoot, &deleteRoot}; }
};
const sTableInstaller g_tableInstaller;

}  // namespace
