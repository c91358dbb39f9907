// The bitmap-font manager's one call into the scene managers: queuing an immediate primitive
// on a scene manager (_sSceneManager::addPrimitive, which copies the primitive's attribute and
// takes over its vertices in the work buffer). The default is that call (a null scene manager
// queues nothing); tests install a recording fake in its place, and null queues nothing.
#pragma once

class _sSceneManager;
class _sPrimitive;

struct _sFontSceneSeam {
  void (*addPrimitive)(_sSceneManager* manager, _sPrimitive* primitive);
};

// The scene managers' own: _sSceneManager::addPrimitive.
extern const _sFontSceneSeam kFontSceneSeamDefault;
// The installed seam (the default until another is set), or null.
const _sFontSceneSeam* sFontSceneSeam_get();
// Installs the seam (null: none); returns the one it replaces.
const _sFontSceneSeam* sFontSceneSeam_set(const _sFontSceneSeam* seam);
