// _sSceneSeam: the one place where the engine system calls up into the scene code. The engine
// system starts, draws, paces and stops the scene through these entries; the scene graph
// library fills them with `_sScene::initializeGraph` and the rest when it is linked in (by
// calling _sSystem::setSceneSeam, or with a static _sSceneSeamInstaller in its own unit).
// Until then the engine's built-in graphics stand in: the engine's own window and GL context,
// and frames paced by the driver's swap control or by a monotonic timer. A null entry is
// skipped. The scene database's sweep of killed databases (`checkKill`) belongs to its own
// library and is installed beside this with _sSystem::setSceneDatabaseSweep.
#pragma once

struct _sSceneSeam {
  void (*initializeGraph)();  // window and GL context; sets 0x2|0x4|0x8 on failure, 0x100 on success
  void (*initialize)();       // scene tables
  void (*initializeShader)();
  void (*beginGraph)();
  void (*execute)();  // draws the scene built by the previous frame
  void (*endGraph)();
  void (*waitFrame)();  // counts the frame, paces, swaps
  void (*terminate)();
  void (*terminateShader)();
  void (*terminateGraph)();  // releases the context and the window; clears 0x100
};

// The engine's own graphics: window, GL context, pacing and swap, without any scene.
const _sSceneSeam& sBuiltinGraph_getSeam();

// Installs a seam during static initialisation of the unit that defines it.
struct _sSceneSeamInstaller {
  explicit _sSceneSeamInstaller(const _sSceneSeam* seam);
};
