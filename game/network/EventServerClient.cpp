// The event server client behind the event jobs' seam, and the online-service values they send.
#include "game/network/EventServerClient.h"

#include "game/network/OstravWrapper.h"
#include "game/network/VyntNetClient.h"

namespace {
constexpr int32_t kNoPrefecture = 53;
constexpr int32_t kHomeTimeZone = 9;
}  // namespace

// Keeps the slot's address, not the client in it, so this object can exist before the client does.
cEventServerClient::cEventServerClient(Vynt_Net_Client_Base* const* slot) : slot_(slot) {}

// Takes the client's own mutex, which shuts out the client's other users too, or noClient_ while
// the slot is empty. Each call must be paired with one unlock on the same thread.
void cEventServerClient::lock() {
  Vynt_Net_Client_Base* c = client();
  if (c != nullptr) {
    pthread_mutex_lock(&c->mutex);
  } else {
    noClient_.lock();
  }
  // Written only once a mutex is held, so that unlock releases the very one taken here.
  locked_ = c;
}

void cEventServerClient::unlock() {
  // The mutex taken by lock, even should the slot have changed since.
  Vynt_Net_Client_Base* c = locked_;
  // Cleared before the release: afterwards another thread may already have locked and stored its
  // own client here.
  locked_ = nullptr;
  if (c != nullptr) {
    pthread_mutex_unlock(&c->mutex);
  } else {
    noClient_.unlock();
  }
}

void cEventServerClient::closeSocket() {
  if (Vynt_Net_Client_Base* c = client(); c != nullptr) c->closeSocket();
}

uint8_t* cEventServerClient::getRequestBuffer() {
  Vynt_Net_Client_Base* c = client();
  return c != nullptr ? c->sendBuffer : nullptr;
}

// 0 without a client, matching the null that getRequestBuffer returns then.
size_t cEventServerClient::getRequestCapacity() const {
  return client() != nullptr ? sizeof client()->sendBuffer : 0;
}

void cEventServerClient::Start_Command() {
  if (Vynt_Net_Client_Base* c = client(); c != nullptr) c->Start_Command();
}

// Without a client nothing is sent and the request ends at once with kSTATUS_CONNECT.
int32_t cEventServerClient::exe() {
  Vynt_Net_Client_Base* c = client();
  return c != nullptr ? c->exe() : Vynt_Net_Client_Base::kSTATUS_CONNECT;
}

const uint8_t* cEventServerClient::getReplyBuffer() const {
  const Vynt_Net_Client_Base* c = client();
  return c != nullptr ? c->recvBuffer : nullptr;
}

size_t cEventServerClient::getReceivedLength() const {
  const Vynt_Net_Client_Base* c = client();
  // A negative count must be caught before the cast to size_t, which would make it huge; the
  // result is then capped at the receive buffer's size, so a reader stays inside getReplyBuffer.
  if (c == nullptr || c->nReceived <= 0) return 0;
  const size_t received = static_cast<size_t>(c->nReceived);
  return received < sizeof c->recvBuffer ? received : sizeof c->recvBuffer;
}

int16_t cEventServerClient::get_com_type(const uint8_t* message) const {
  return Vynt_Net_Client_Base::get_com_type(message);
}

// The wrapper is looked up at each call, here and in the getters below, because it is created and
// deleted while this object lives on.
int32_t cOstravOnlineValues::getRegionNumber() const {
  const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  return wrapper != nullptr ? wrapper->_nPrefCode : kNoPrefecture;
}

uint32_t cOstravOnlineValues::getPlaceId() const {
  const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  return wrapper != nullptr ? wrapper->_nPlaceId : cOstravWrapper::kNoPlace;
}

int32_t cOstravOnlineValues::getTimeZone() const {
  const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  return wrapper != nullptr ? wrapper->_nTimeZone : kHomeTimeZone;
}

// The text is not copied here, so the pointer should not be kept past the wrapper's teardown.
const char* cOstravOnlineValues::getStoreName() const {
  const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  return wrapper != nullptr ? wrapper->_szStoreName : "";
}

bool cOstravOnlineValues::isLoggedIn() const {
  const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  return wrapper != nullptr && wrapper->_bAuthorized;
}

namespace {

// Only the address of the global pointer is taken, so it does not matter that no client exists yet
// during static initialisation.
cEventServerClient g_eventClient(&pVynt_ev_client);
cOstravOnlineValues g_onlineValues;

// Installed for the whole program: the jobs look the client up when they run.
struct Installer {
  Installer() {
    iEventServerClient::install(&g_eventClient);
    iOnlineValues::install(&g_onlineValues);
  }
};
// Defined after the two objects it installs: within one source file, globals are constructed in
// order of definition, so both are complete by then.
const Installer g_installer;

}  // namespace
