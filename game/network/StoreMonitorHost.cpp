// The store monitors' cabinet: the application's settings, mode word and root sequence, the
// online service's place id and the store database client.
#include <time.h>

#include <cstring>

#include "cabinet/ArcadeManager.h"
#include "game/app/Application.h"
#include "game/app/Sequence.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/network/StoreMonitor.h"
#include "game/network/VyntNetClient.h"
#include "game/util/Arcade.h"
#include "game/util/Config.h"
#include "game/util/System.h"

#include <arpa/inet.h>

namespace {

// Answers the monitors' questions by reading the process's globals anew on each call, so it keeps
// no state of its own and a changed setting shows at the next call. Where a global object is
// absent, the getter gives a fallback: without a configuration there is no server box and the seat
// is 0, which the pair link treats as standing alone. The one call that writes,
// pointStoreDatabase, redirects the store database client.
class cAppStoreMonitorHost final : public iStoreMonitorHost {
public:
  bool useServerBox() const override {
    const cConfig* c = cSystem::getConfig();
    return c != nullptr && c->bUseServerBox;
  }
  int32_t seat() const override {
    const cConfig* c = cSystem::getConfig();
    return c != nullptr ? c->nSeatNumber : 0;
  }
  uint16_t monitorPort() const override {
    const cConfig* c = cSystem::getConfig();
    // Host order, as the pair link applies htons itself; the fallback differs from the server-box
    // monitor's fixed 13346.
    return c != nullptr ? c->usStoreMonitorPort : 13345;
  }
  uint16_t storeDbPort() const override {
    const cConfig* c = cSystem::getConfig();
    return c != nullptr ? c->usStoreDbServerPortTcp : 0;
  }
  uint32_t releaseVersion() const override { return static_cast<uint32_t>(cArcade::getReleaseVersionValue()); }
  uint16_t placeId() const override {
    const cOstravWrapper* w = cOstravWrapper::_pInstance;
    return static_cast<uint16_t>(w != nullptr ? w->_nPlaceId : cOstravWrapper::kNoPlace);
  }
  void serial(char out[32]) const override {
    const auto& id = arcade::_sArcadeManager::_arcadeContext.sysStatic.mainBoardId;
    const size_t n = strnlen(id, sizeof id);
    std::memcpy(out, id, n);
    out[n] = '\0';
  }
  uint32_t ownAddress() const override { return ntohl(cSocket::_localHostEntry._addr.sin_addr.s_addr); }
  uint32_t appModeWord() const override {
    // Without an application the word is 0, whose zero top byte the server-box monitor reads as
    // not started.
    return cApplication::pInst != nullptr ? cApplication::pInst->ulGameMode : 0;
  }
  bool isRootSequenceRunning() const override {
    const cApplication* app = cApplication::pInst;
    const cSequenceManager* m = cSequenceManager::getInstance();
    if (app == nullptr || m == nullptr) return false;
    const cSequence* root = m->getSequence(app->slStartupSequence);
    return root != nullptr && root->slState == cSequence::kSTATE_RUNNING;
  }
  int32_t nowSeconds() const override { return static_cast<int32_t>(::time(nullptr)); }
  void pointStoreDatabase(uint32_t address, uint16_t port) override {
    Vynt_Net_Client_Base* client = pVynt_db_local_client;
    if (client == nullptr) return;
    // Address and port change under one lock, so no other holder of this mutex sees the new
    // address with the old port.
    pthread_mutex_lock(&client->mutex);
    client->sock._peer._addr.sin_family = AF_INET;
    client->sock._peer._addr.sin_addr.s_addr = htonl(address);
    client->sock._peer._addr.sin_port = htons(port);
    pthread_mutex_unlock(&client->mutex);
  }
};

}  // namespace

iStoreMonitorHost* defaultStoreMonitorHost() {
  // Built on the first call and kept until the program ends; callers share it and must not delete
  // it.
  static cAppStoreMonitorHost host;
  return &host;
}
