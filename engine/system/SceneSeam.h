// _sSceneSeam: the one place where the engine system calls up into the scene code. The engine
// system starts, draws, paces and stops the scene through these entries; the renderer installs
// `_sScene::initializeGraph` and the rest with a static _sSceneSeamInstaller in its own unit
// (engine/scene/opengl/zirn_scene_gl.cpp). _sSystem::setSceneSeam puts another seam in front
// of the installed one (tests record the calls with it); null goes back to the installed seam.
// A null entry is skipped. The scene database's sweep of killed databases (`checkKill`)
// belongs to its own library and is installed beside this with _sSystem::setSceneDatabaseSweep.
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
  void (*terminateGraph)();  // releases the context and the video mode; clears 0x100
};

// Installs the scene's seam during static initialisation of the unit that defines it.
struct _sSceneSeamInstaller {
  explicit _sSceneSeamInstaller(const _sSceneSeam* seam);
};
