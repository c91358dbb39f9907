// The cameras entry of the application's modules: create makes the camera interface (after
// the renderer) with the main channel on scene manager 10; destroy deletes it (after the
// sequence manager) and clears the instance pointer.
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/camera/CameraInterface.h"

namespace {

void create(cApplication& app) {
  auto* cameras = new cCameraInterface;
  tSingletonSupport<cCameraInterface>::_pInstance = cameras;
  cameras->release(cameras->slMainChannel);
  cameras->slMainChannel = cameras->attach(cCameraInterface::kMainSceneManager);
  app.getModules()->cameras.pSeam = cameras->getAppSeam();
}

void destroy(cApplication& app) {
  delete tSingletonSupport<cCameraInterface>::_pInstance;
  tSingletonSupport<cCameraInterface>::_pInstance = nullptr;
  app.getModules()->cameras.pSeam = nullptr;
}

void install(cAppModules& modules) {
  modules.cameras.create = create;
  modules.cameras.destroy = destroy;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
