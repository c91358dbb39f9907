// What the tests of the network cars share: a game session of a battle mode with a race of two
// actors (the own one in slot 0), a match interface that records every packet it encodes and
// can flip a byte on the way (as the online one enciphers), little-endian byte helpers, and a
// UDP client on 127.0.0.1 whose data peer is a plain socket of the test.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/MatchInterface.h"
#include "game/carmodel/CarState.h"
#include "game/network/NetworkClock.h"
#include "game/network/Socket.h"
#include "game/network/UDPClient.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"

namespace vehicle_test {

using Bytes = std::vector<uint8_t>;

inline void putF(Bytes& b, size_t at, float v) { le::putFloat(b.data() + at, v); }
inline void put32(Bytes& b, size_t at, uint32_t v) { le::put32(b.data() + at, v); }
inline void put16(Bytes& b, size_t at, uint16_t v) { le::put16(b.data() + at, v); }

// Records the packets it encodes; with a mask it flips byte 40 of every packet both ways, as
// an enciphering interface changes the body but restores it on decode.
class RecordingMatch : public iMatchInterface {
public:
  void leave() override {}
  int32_t getProgress() const override { return 0; }
  int32_t getStartTime() const override { return 0; }
  void abort() override {}
  int32_t encodePacket(void* packet) override {
    auto* p = static_cast<uint8_t*>(packet);
    const uint16_t size = le::get16(p + 2);
    encoded.emplace_back(p, p + size);
    p[40] ^= mask;
    return 0;
  }
  void decodePacket(void* packet, long length) override {
    decodedLengths.push_back(length);
    if (length > 40) static_cast<uint8_t*>(packet)[40] ^= mask;
  }
  std::vector<Bytes> encoded;
  std::vector<long> decodedLengths;
  uint8_t mask = 0;
};

// A session of a mode with a race of two actors; the own actor in slot 0 carries own, the other
// in slot 1 carries other (either may be null: a fake program then).
class Battle {
public:
  Battle(int32_t mode, iCarProgram* own, iCarProgram* other) {
    session.ulModeWord = static_cast<uint32_t>(mode);
    match = new RecordingMatch();
    session.pMatchInterface = match;
    race = new cRace(1);
    session.pRace = race;
    iCarProgram* programs[2] = {own != nullptr ? own : new race_fakes::FakeProgram(),
                                other != nullptr ? other : new race_fakes::FakeProgram()};
    for (int32_t slot = 0; slot < 2; ++slot) {
      auto* actor = new cActor(slot == 0 ? &ownDriver : &peerDriver, programs[slot]);
      actor->slSlot = slot;
      actor->pCurrentCarState = &actor->carState;
      programs[slot]->ppCarState = &actor->pCurrentCarState;
      programs[slot]->slActorIndex = slot;
      race->apActor[slot] = actor;
    }
    race->slActorCount = 2;
    race->slLocalSlot = 0;
  }
  ~Battle() { session.destroyRace(); }
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  cCarState& state(int32_t slot) { return race->apActor[slot]->carState; }
  // Puts program in the place of the slot's program (deleted), bound as the actor binds it.
  template <class P>
  P* install(int32_t slot, P* program) {
    cActor* actor = race->apActor[slot];
    delete actor->pCarProgram;
    actor->pCarProgram = program;
    program->ppCarState = &actor->pCurrentCarState;
    program->slActorIndex = slot;
    return program;
  }

  race_fakes::FakeCharacter ownDriver{0x101, "Own", "Home"};
  race_fakes::FakeCharacter peerDriver{0x102, "Peer", "Away"};
  cGameSession session;
  RecordingMatch* match;  // owned by the session
  cRace* race;            // owned by the session
};

// A UDP client bound on 127.0.0.1:port with its receive job, and the test's own socket as its
// data peer (bound to an ephemeral port). Every wait is a bounded poll.
class Loopback {
public:
  explicit Loopback(uint16_t port) {
    peerFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok = ::bind(peerFd, reinterpret_cast<const sockaddr*>(&self), sizeof self) == 0;
    socklen_t len = sizeof peerAddress._addr;
    ::getsockname(peerFd, reinterpret_cast<sockaddr*>(&peerAddress._addr), &len);
    pool = std::make_unique<cJobThread>();
    cJobThread::_pInstance = pool.get();
    pool->initialize(1);
    client = std::make_unique<cUDPClient>();
    cUDPClient::_pInstance = client.get();
    client->initialize();
    own = entry(port);
    ok = ok && client->create(own, own);
    client->setDataPeer(peerAddress);
  }
  ~Loopback() {
    client->destroy();
    client.reset();
    cUDPClient::_pInstance = nullptr;
    pool.reset();
    cJobThread::_pInstance = nullptr;
    ::close(peerFd);
  }
  Loopback(const Loopback&) = delete;
  Loopback& operator=(const Loopback&) = delete;

  static cHostEntry entry(uint16_t port) {
    cHostEntry e;
    e._addr.sin_family = AF_INET;
    e._addr.sin_port = htons(port);
    e._addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return e;
  }
  // The peer sends bytes to the client.
  void send(const Bytes& d) const {
    ::sendto(peerFd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&own._addr), sizeof own._addr);
  }
  // One datagram the client sent to the peer (empty when none came within the bound).
  Bytes receive(int timeoutMs = 10000) const {
    pollfd p{peerFd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return {};
    Bytes d(2048);
    const ssize_t n = ::recv(peerFd, d.data(), d.size(), 0);
    d.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return d;
  }

  int peerFd = -1;
  bool ok = false;
  cHostEntry peerAddress;
  cHostEntry own;
  std::unique_ptr<cJobThread> pool;
  std::unique_ptr<cUDPClient> client;
};

using storenet_test::eventually;

}  // namespace vehicle_test
