// The renderer's root of 3D gizmos (the developer tools' i3DUINode trees, game/devtools/): the
// grouping node under which the developer viewers hang their grabbable handles. The renderer
// keeps it by pointer and never names the node classes: the developer tools fill this table,
// and the renderer makes, walks and deletes the root through it. The cabinet build never makes a
// root (only the developer switch does), so the renderer's pointer stays null there and every
// tool that places gizmos tests it.
#pragma once

class _sSceneManager;
class i3DUINode;

struct sGizmoRootTable {
  // A new empty grouping node.
  i3DUINode* (*pfnCreate)();
  // The tree placed with the identity and walked once on the manager: drawn, and the left
  // button's press handed to the handle under the pointer unless picking is off.
  void (*pfnWalk)(i3DUINode* root, _sSceneManager* manager, bool picking);
  // The root deleted with its whole tree.
  void (*pfnDelete)(i3DUINode* root);

  bool isComplete() const { return pfnCreate != nullptr && pfnWalk != nullptr && pfnDelete != nullptr; }
};

// The installed table; all null until the developer tools install themselves.
extern sGizmoRootTable g_GizmoRootTable;
