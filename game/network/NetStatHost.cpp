// The network status monitor's cabinet: the application's test flag, the settings, the
// online-service wrapper, the bookkeeping and backup, the event manager and the store monitor.
#include <time.h>

#include "game/app/Application.h"
#include "game/app/EventManager.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/NetworkSettings.h"
#include "game/network/OstravWrapper.h"
#include "game/network/StoreMonitor.h"
#include "game/util/Backup.h"
#include "game/util/BookKeeping.h"
#include "game/util/Config.h"
#include "game/util/System.h"

namespace {

class cAppNetStatHost final : public iNetStatHost {
public:
  bool testFlag() const override { return cApplication::pInst != nullptr && cApplication::pInst->bTestFlag; }
  bool useServerBox() const override {
    const cConfig* c = cSystem::getConfig();
    return c != nullptr && c->bUseServerBox;
  }
  bool isEthLinkUp() const override {
    return cOstravWrapper::isEthLinkUp(network::networkSettings().interfaceName.c_str());
  }
  bool isAuthorized() const override {
    const cOstravWrapper* w = cOstravWrapper::_pInstance;
    return w != nullptr && w->_bAuthorized;
  }
  int32_t wallSeconds() const override { return static_cast<int32_t>(::time(nullptr)); }
  void countCarrierLoss() override {
    cSystem* system = cSystem::getInstance();
    if (system == nullptr) return;
    system->Backup.getBookKeeping().incNetError(0);
    system->Backup.update();
  }
  bool serverAddress(SERVER server, const char** host, uint16_t* port) const override {
    const cConfig* c = cSystem::getConfig();
    if (c == nullptr) return false;
    switch (server) {
      case kSERVER_DB: *host = c->strUserDbServerAddr; *port = c->usUserDbServerPortTcp; break;
      case kSERVER_MATCH: *host = c->strMatchServerAddr; *port = c->usMatchServerPortTcp; break;
      case kSERVER_EVENT: *host = c->strEventServerAddr; *port = c->usEventServerPortTcp; break;
      case kSERVER_SCREENSHOT: *host = c->strScreenshotServerAddr; *port = c->usScreenshotServerPortTcp; break;
    }
    return (*host)[0] != '\0';
  }
  int32_t eventEntriable() const override {
    cEventManager* events = cEventManager::getInstance();
    return events != nullptr ? events->checkEventEntriable() : 0;
  }
  int32_t storeLinkState() const override {
    const cStoreMonitor* m = cStoreMonitor::getInstance();
    return m != nullptr ? m->slLinkState.load() : 0;
  }
  int32_t storePairState() const override {
    const cStoreMonitor* m = cStoreMonitor::getInstance();
    return m != nullptr ? m->slPairState.load() : 0;
  }
  const char* downloadPath() const override {
    const cOstravWrapper* w = cOstravWrapper::_pInstance;
    return w != nullptr ? w->_szUri : "";
  }
};

}  // namespace

iNetStatHost* defaultNetStatHost() {
  static cAppNetStatHost host;
  return &host;
}
