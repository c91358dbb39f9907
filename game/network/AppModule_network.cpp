// The network's entries of the application's modules: the cabinet's own address (the socket
// layer) and the online-service wrapper, which starts at once only in test mode (otherwise the
// start-up sequences start it) and is stepped every frame, and the writer of the live-cast
// driver records the race fills.
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/network/LiveRaceInfo.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"

namespace {

class cOnlineStep final : public iAppExecute {
public:
  void execute() override {
    if (cOstravWrapper::_pInstance != nullptr) cOstravWrapper::_pInstance->execute();
  }
};

cOnlineStep g_onlineStep;

void createSocket(cApplication&) { cSocket::initialize(); }

void createOnline(cApplication& app) {
  auto* wrapper = new cOstravWrapper;
  cOstravWrapper::_pInstance = wrapper;
  if (app.bTestFlag) wrapper->initialize(false);
  app.getModules()->onlineService.pSeam = &g_onlineStep;
}

void destroyOnline(cApplication& app) {
  app.getModules()->onlineService.pSeam = nullptr;
  cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  if (wrapper == nullptr) return;
  wrapper->terminate();
  cOstravWrapper::_pInstance = nullptr;
  delete wrapper;
}

void install(cAppModules& modules) {
  modules.socket.create = createSocket;
  modules.onlineService.create = createOnline;
  modules.onlineService.destroy = destroyOnline;
  modules.race.setLiveCharaInfo = network::setLiveCharaInfo;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
