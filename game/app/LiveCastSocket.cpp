// The live-cast socket over the game's socket layer (cSocket of UDP type), and the driver
// records of the live race information.
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "game/app/AppModules.h"
#include "game/app/NetLiveRaceInfo.h"
#include "game/app/seam/LiveCastSocket.h"
#include "game/network/Socket.h"

namespace {

class cLiveCastUdpSocket final : public iLiveCastSocket {
public:
  int open() override { return socket_.open(); }
  bool isOpen() const override { return socket_._nDescriptor >= 0; }
  long sendTo(const void* data, size_t size, const cHostEntry& address) override {
    if (!isOpen()) return -1;
    // A full send buffer drops the packet rather than holding up the frame.
    return static_cast<long>(::sendto(socket_._nDescriptor, data, size, MSG_DONTWAIT,
                                      reinterpret_cast<const sockaddr*>(&address._addr), sizeof address._addr));
  }
  void close() override {
    if (socket_._nDescriptor >= 0) ::close(socket_._nDescriptor);
    socket_._nDescriptor = -1;
  }

private:
  cSocket socket_{SOCK_DGRAM, 0};
};

}  // namespace

iLiveCastSocket* cRaceModules::defaultLiveCastSocket() { return new cLiveCastUdpSocket(); }

void cLiveCharaInfo::clear() { std::memset(aucData, 0, sizeof aucData); }

void cLiveCharaInfo::set(const cActor* actor) {
  if (actor == nullptr) return;
  auto* writer = cAppModules::get().race.setLiveCharaInfo;
  if (writer != nullptr) writer(*this, actor);
}
