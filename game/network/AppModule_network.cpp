// The network's entries of the application's modules: the cabinet's own address (the socket
// layer); the game-server clients (the player-database, store-local and event clients and the
// screenshot client, made after the card interface and the scene set-up); the store monitor,
// made only when the cabinet joins an in-store network (a server box with a seat, or seat 1 or
// 2 without a box), chosen by the server-box setting; the online-service wrapper, which starts
// at once only in test mode (otherwise the start-up sequences start it) and is stepped every
// frame; the network status monitor, made after the event manager and stepped every frame; and
// the writer of the live-cast driver records the race fills. The two monitors answer the
// race's seams; the network status monitor also the event code's and the player data's
// (iNetworkStatus), from its creation to its teardown.
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/network/LiveRaceInfo.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/StoreMonitor.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/network/VyntNetClient.h"
#include "game/network/VyntScreenShot.h"

namespace {

class cOnlineStep final : public iAppExecute {
public:
  void execute() override {
    if (cOstravWrapper::_pInstance != nullptr) cOstravWrapper::_pInstance->execute();
  }
};

cOnlineStep g_onlineStep;

class cStatusStep final : public iAppExecute {
public:
  void execute() override {
    if (cNetStatMonitor::_pInstance != nullptr) cNetStatMonitor::_pInstance->execute();
  }
};

cStatusStep g_statusStep;

void createStoreMonitor(cApplication&) {
  const cConfig* config = cSystem::getConfig();
  if (config == nullptr) return;
  const bool joins = config->bUseServerBox ? config->bJoinStoreNetwork
                                           : (config->nSeatNumber == 1 || config->nSeatNumber == 2);
  if (!joins) return;
  iStoreMonitorHost* host = defaultStoreMonitorHost();
  cStoreMonitor* monitor = config->bUseServerBox ? static_cast<cStoreMonitor*>(new cStoreServerMonitor(host))
                                                 : static_cast<cStoreMonitor*>(new cStorePairLinkMonitor(host));
  cStoreMonitor::_pInstance = monitor;
  iStoreMonitor::install(monitor->seam());
  monitor->initialize();
}

void destroyStoreMonitor(cApplication&) {
  cStoreMonitor* monitor = cStoreMonitor::_pInstance;
  if (monitor == nullptr) return;
  iStoreMonitor::install(nullptr);
  monitor->destroy();
  cStoreMonitor::_pInstance = nullptr;
  delete monitor;
}

void createNetworkStatus(cApplication& app) {
  auto* monitor = new cNetStatMonitor();
  cNetStatMonitor::_pInstance = monitor;
  iNetStatMonitor::install(monitor);
  iNetworkStatus::install(monitor);
  monitor->initialize();
  app.getModules()->networkStatus.pSeam = &g_statusStep;
}

void destroyNetworkStatus(cApplication& app) {
  app.getModules()->networkStatus.pSeam = nullptr;
  cNetStatMonitor* monitor = cNetStatMonitor::_pInstance;
  if (monitor == nullptr) return;
  iNetStatMonitor::install(nullptr);
  iNetworkStatus::install(nullptr);
  monitor->terminate();
  cNetStatMonitor::_pInstance = nullptr;
  delete monitor;
}

void createSocket(cApplication&) { cSocket::initialize(); }

// A game-server client aimed at its server of the settings ("Network" section of the cabinet's
// settings file); until then its peer is unset and every request fails to connect.
void aimAt(Vynt_Net_Client_Base* client, const char* host, uint16_t port) {
  if (client == nullptr || host == nullptr || host[0] == '\0') return;
  pthread_mutex_lock(&client->mutex);
  (void)client->sock._peer.determine(host, port);
  pthread_mutex_unlock(&client->mutex);
}

void createGameServers(cApplication&) {
  createGameServerClients();
  const cConfig* c = cSystem::getConfig();
  if (c == nullptr) return;
  aimAt(pVynt_db_client, c->strUserDbServerAddr, c->usUserDbServerPortTcp);
  aimAt(pVynt_ev_client, c->strEventServerAddr, c->usEventServerPortTcp);
  aimAt(pVynt_sst_client, c->strScreenshotServerAddr, c->usScreenshotServerPortTcp);
}

void destroyGameServers(cApplication&) { destroyGameServerClients(); }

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
  modules.gameServerClients.create = createGameServers;
  modules.gameServerClients.destroy = destroyGameServers;
  modules.onlineService.create = createOnline;
  modules.onlineService.destroy = destroyOnline;
  modules.storeMonitor.create = createStoreMonitor;
  modules.storeMonitor.destroy = destroyStoreMonitor;
  modules.networkStatus.create = createNetworkStatus;
  modules.networkStatus.destroy = destroyNetworkStatus;
  modules.race.setLiveCharaInfo = network::setLiveCharaInfo;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
