// Fuzzes the readers of received car frames. The bytes, cut into 112-byte own-car messages
// (a shorter tail as one short datagram), reach the in-store opponent and then the online
// opponent through a UDP client's dispatch and the vehicle watcher, each car ticking over
// them; the decoded race blocks also go straight into the opponent's prediction on a fixture
// path; and the bytes cut into 160-byte live-cast packets feed both slots of the live-cast
// car. Checked: the opponent's path position stays on its path and its pace stays a number,
// the shown strokes stay within -1..1, every ring empties.
#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_checks.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/NetKelmCarReceiver.h"
#include "game/carsim/StreamCar.h"
#include "game/carsim/VehicleMessage.h"
#include "game/carsim/VehicleSenders.h"
#include "game/network/UDPClient.h"
#include "game/util/LittleEndian.h"
#include "game/util/RingQueueBuffer.h"

using fuzzcheck::check;

namespace {

cHostEntry peer() {
  cHostEntry e;
  e._addr.sin_family = AF_INET;
  e._addr.sin_port = htons(23570);
  e._addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return e;
}

// Every datagram of the input through the client's table.
void deliver(cUDPClient& client, const uint8_t* data, size_t size) {
  const cHostEntry from = peer();
  for (size_t at = 0; at < size; at += pktVehicleKelm::kSize) {
    const size_t n = std::min(size - at, static_cast<size_t>(pktVehicleKelm::kSize));
    uint8_t datagram[pktVehicleKelm::kSize] = {};
    std::memcpy(datagram, data + at, n);
    // The tag the watcher is registered for, so that every message reaches it.
    le::put16(datagram, pktVehicleKelm::kTag);
    client.dispatch(from, datagram, static_cast<long>(n), 0);
  }
}

void checkStrokes(const cCarState& s) {
  for (float c : s.susStrokeCoefficient) check(c >= -1.0f && c <= 1.0f);
}

void straightPath(cNetKelmCarReceiver& car) {
  for (int32_t i = 0; i <= 600; ++i) {
    const int32_t k = std::max(i, 50);
    car.pPath[i] = OtherCarPath{5.0f, 0.0f, -2.0f * static_cast<float>(k), 0.0f, 0.1f, 0.0f, 0x3D23D70Au};
  }
  car.measurePath();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cUDPClient client;
  client.initialize();
  cUDPClient::_pInstance = &client;
  client.setDataPeer(peer());

  {
    cNetworkCar car(0);
    cCarState state;
    cCarState* slot = &state;
    car.ppCarState = &slot;
    car.bSoundEnabled = false;
    car.init(0);
    deliver(client, data, size);
    for (unsigned long now : {0UL, 16UL, 100000UL, 0x7FFFFFFFUL, 0xFFFFFFFFUL}) {
      car.tick(now);
      checkStrokes(state);
    }
    while (car.getNextFrame(&state) != -1) checkStrokes(state);
    check(car.getNextFrameTime() == -1);
  }
  {
    cNetKelmCarReceiver car(0);
    cCarState state;
    cCarState* slot = &state;
    car.ppCarState = &slot;
    car.bSoundEnabled = false;
    car.init(0);
    straightPath(car);
    car.changeCondition(4);
    deliver(client, data, size);
    for (unsigned long now : {0UL, 16UL, 100000UL, 0x7FFFFFFFUL, 0xFFFFFFFFUL}) {
      car.tick(now);
      check(car.fPathPos >= 0.0f && car.fPathPos <= car.fPathEnd);
      check(std::isfinite(car.fPace));
    }
    // The race blocks straight into the prediction, started and not.
    for (size_t at = 0; at + pktVehicleKelm::kSize <= size; at += pktVehicleKelm::kSize) {
      pktVehicleKelm m;
      check(pktVehicleKelm::decode(data + at, pktVehicleKelm::kSize, m));
      Yosoku y{m.fPathIndex, m.fSyncOffset, m.fOffsetX, m.fOffsetZ, m.wrongWay(), m.slFrameNo, m.fScore};
      car.bStarted = (m.slFrameNo & 1) != 0;
      car.bSnap = (m.slFrameNo & 2) != 0;
      car.OtherCarTest(&y);
      car.execOtherCar();
      check(car.fPathPos >= 0.0f && car.fPathPos <= car.fPathEnd);
      check(std::isfinite(car.fPace));
      check(std::fabs(car.fLateralX) <= 7.0f && std::fabs(car.fLateralZ) <= 7.0f);
    }
  }
  cUDPClient::_pInstance = nullptr;
  client.terminate();

  for (long slotNumber : {0L, 1L}) {
    cLiveNetCar car(slotNumber);
    cCarState state;
    cCarState* slot = &state;
    car.ppCarState = &slot;
    car.init(0);
    for (size_t at = 0; at < size; at += cLiveNetCar::kPacketSize) {
      const size_t n = std::min(size - at, static_cast<size_t>(cLiveNetCar::kPacketSize));
      car.getRing()->add(data + at, static_cast<int32_t>(n));
    }
    for (unsigned long now : {0UL, 16UL, 100000UL, 0xFFFFFFFFUL}) {
      car.tick(now);
      checkStrokes(state);
    }
    while (car.getNextFrame(&state) != -1) checkStrokes(state);
  }
  return 0;
}
