// The bitmap-font manager's one call into the scene managers: queuing an immediate primitive
// on a scene manager (_sSceneManager::addPrimitive, which copies the primitive's attribute and
// takes over its vertices in the work buffer). The scene managers install it; until they do,
// or with null, nothing is queued. Tests install a recording fake.
#pragma once

class _sSceneManager;
class _sPrimitive;

struct _sFontSceneSeam {
  void (*addPrimitive)(_sSceneManager* manager, _sPrimitive* primitive);
};

// The installed seam, or null.
const _sFontSceneSeam* sFontSceneSeam_get();
// Installs the seam (null: none); returns the one it replaces.
const _sFontSceneSeam* sFontSceneSeam_set(const _sFontSceneSeam* seam);
