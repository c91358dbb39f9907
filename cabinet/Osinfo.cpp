// Network configuration on the simulated interface.
#include "cabinet/Osinfo.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/board/BaseBoard.h"

#include <cstring>

namespace {

arcade::board::SimulatedNetwork* network() {
  if (!arcade::_sArcadeManager::isInitialized()) return nullptr;
  return &arcade::board::BaseBoard::instance().network();
}

// The fields both property records carry, from the interface's state.
template <class Property>
void fillAddresses(Property* p, const arcade::board::InterfaceState& s) {
  p->flags = s.dhcp ? AM_OSINFO_FLAG_DHCP : 0;
  p->address = s.address;
  p->netmask = s.netmask;
  p->gateway = s.gateway;
  p->dns[0] = s.dns[0];
  p->dns[1] = s.dns[1];
}

}  // namespace

int32_t amOsinfoModifyNetworkAdr(uint32_t address, uint32_t netmask) {
  arcade::board::SimulatedNetwork* n = network();
  return n != nullptr ? n->setAddress(address, netmask) : -1;
}

int32_t amOsinfoGetNetworkProperty(AM_OSINFO_NETWORK_PROPERTY* property) {
  arcade::board::SimulatedNetwork* n = network();
  if (n == nullptr || property == nullptr) return -1;
  arcade::board::InterfaceState s;
  const int32_t rc = n->queryProperties(&s);
  if (rc != 0) return rc;
  fillAddresses(property, s);
  return 0;
}

int32_t amOsinfoGetNetworkPropertyEth0(AM_OSINFO_NETWORK_PROPERTY_ETH0* out) {
  arcade::board::SimulatedNetwork* n = network();
  if (n == nullptr || out == nullptr) return -1;
  arcade::board::InterfaceState s;
  n->readInterface(&s);
  std::memset(out, 0, sizeof *out);
  out->size = sizeof *out;
  out->link = s.carrier ? 1 : 0;
  fillAddresses(out, s);
  // A locally administered address: the simulated interface has no maker's number.
  const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
  std::memcpy(out->hardwareAddress, mac, sizeof mac);
  return 0;
}

int32_t amOsinfoModifyNetworkProperty(const AM_OSINFO_NETWORK_PROPERTY* property) {
  arcade::board::SimulatedNetwork* n = network();
  if (n == nullptr || property == nullptr) return -1;
  arcade::board::InterfaceState s;
  s.address = property->address;
  s.netmask = property->netmask;
  s.gateway = property->gateway;
  s.dns[0] = property->dns[0];
  s.dns[1] = property->dns[1];
  return n->setStatic(s);
}

int32_t amOsinfoModifyNetworkProperty(const AM_SYSDATA_NETWORK_ETH0* record) {
  if (record == nullptr) return -1;
  const AM_OSINFO_NETWORK_PROPERTY p = {0, record->address, record->netmask, record->gateway,
                                        {record->dns[0], record->dns[1]}};
  return amOsinfoModifyNetworkProperty(&p);
}

int32_t amOsinfoGetParamByDhcp(int32_t renew) {
  arcade::board::SimulatedNetwork* n = network();
  return n != nullptr ? n->requestDhcp(renew == 1) : -1;
}
