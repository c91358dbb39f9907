// cNull3DUI: the plain grouping node of the gizmo trees (kind 0). It draws nothing and takes no
// press; its walk step is the base one, so its children are walked while it is visible. The
// renderer's gizmo root is one, and viewers group their handles under one.
#pragma once

#include "game/devtools/3DUINode.h"

class cNull3DUI : public i3DUINode {
public:
  cNull3DUI() : i3DUINode(kTYPE_ID_NULL) {}
  ~cNull3DUI() override;
};
