/*
 * Sends the local car to the linked cabinet and filters what comes back. A sender's customUpdate
 * builds a message from the car state, encodes it to bytes and hands them to sendToPeer, where the
 * session's match interface transforms them in place before the UDP client sends them. On the
 * receiving side cUDPVehicleWatcher queues messages still in that transformed form and restores
 * them when they are looked at or taken. The -1 time stamp means "no frame" throughout, so
 * messages carrying it are dropped.
 */
#include "game/carsim/VehicleSenders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/MatchInterface.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/NetKelmCarReceiver.h"
#include "game/network/UDPClient.h"
#include "game/util/RingQueueBuffer.h"

namespace vehicle_message {

// The subtraction is unsigned, so a wrapping clock is harmless and times before the start come out
// negative: clock 900 with base 1000 gives -100.
int32_t raceClock() {
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  const uint32_t now = static_cast<uint32_t>(cTimer::getGameTime());
  return static_cast<int32_t>(race != nullptr ? now - static_cast<uint32_t>(race->slStartBase) : now);
}

// The buffer is changed by the encoding, even when no client is there to send it, so callers must
// not reuse its contents. Both callers pass a fresh local array.
long sendToPeer(uint8_t* bytes, int32_t length) {
  if (cGameSession* session = cGameSession::_pInstance; session != nullptr && session->pMatchInterface != nullptr) {
    session->pMatchInterface->encodePacket(bytes);
  }
  cUDPClient* client = cUDPClient::getInstance();
  if (client == nullptr) return 0;
  cHostEntry peer = client->getDataPeer();
  return client->send(bytes, length, &peer);
}

}  // namespace vehicle_message

// ---- cNetKelmCarSender -----------------------------------------------------------------------

cNetKelmCarSender::cNetKelmCarSender(cCharacter* opponent) : cKelmCar(kCAR_DRIVE_MODE_PLAYER, opponent) {
  slKind = kKIND_PLAYER_SENDER;
  const cGameSession* session = cGameSession::_pInstance;
  // Decided once at construction; without a session each frame is sent.
  bEverySixth = session != nullptr && session->getSessionMode() == cGameSession::kSESSION_MODE_NET_BATTLE;
}

cNetKelmCarSender::~cNetKelmCarSender() = default;

// Works out to half of |m| - |g|, with the sign flipped for negative m, limited to 0.025 either
// way. With m = 2 and g = -1 the half difference is 0.5 and the step 0.025; with m = 1 and g =
// 0.98 it is about 0.01.
float cNetKelmCarSender::syncStep(float m, float g) {
  const double am = std::fabs(static_cast<double>(m));
  float o = static_cast<float>(am - (std::fabs(static_cast<double>(g)) + am) * 0.5);
  if (m < 0.0f) o = -o;
  const float step = std::min(std::fabs(o), kSyncStep);
  return o > 0.0f ? step : -step;
}

// Not a pure read: with a network opponent each call moves fSyncOffset by one step, so call it
// once per frame.
bool cNetKelmCarSender::buildMessage(pktVehicleKelm& m) {
  const cCarState* state = getCarState();
  if (state == nullptr) return false;
  m = pktVehicleKelm{};
  m.slRaceTime = vehicle_message::raceClock();
  m.fScore = state->simValue;
  m.ulFlags = state->flags;
  m.fSteer = state->steer;
  m.v3Pos = state->position;
  m.v3Angle = state->rotation;
  m.ucAccel = vehicle_message::pedalByte(state->accel);
  m.ucBrake = vehicle_message::pedalByte(state->brake);
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    m.aucWheel[w] = vehicle_message::wheelByte(state->tireRotation[w]);
    m.afStroke[w] = state->getSusStrokeCoefficient(static_cast<unsigned long>(w), pCarSpec);
  }

  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  // The race holds one gap, signed for the local slot; a car in another slot reports it negated.
  const float gap = race == nullptr ? 0.0f : (slActorIndex == race->slLocalSlot ? race->fGap : -race->fGap);
  m.fRaceGap = gap;

  const cActor* other = race != nullptr && race->slActorCount == 2 ? race->getOtherActor() : nullptr;
  const iCarProgram* program = other != nullptr ? other->pCarProgram : nullptr;
  // The kind must be checked before the static_cast, which does no check of its own.
  if (program != nullptr && program->slKind == kKIND_NETWORK) {
    const auto* opponent = static_cast<const cNetKelmCarReceiver*>(program);
    fSyncOffset = std::clamp(fSyncOffset + syncStep(gap, opponent->fRemoteGap), kSyncMin, kSyncMax);
    const cCarState::sSimOutput& y = *state->simOutput;
    m.fPathIndex = y.afValue[0] + 1.0f;
    m.fSyncOffset = fSyncOffset;
    m.fOffsetX = y.afValue[2];
    m.fOffsetZ = y.afValue[3];
    // Adding the marker keeps the flag in bit 0: a word of 1 becomes 0x3481, which hasRaceBlock
    // recognises after masking and wrongWay reads as 1.
    m.ulMarker = y.aulWord[0] + pktVehicleKelm::kMarker;
    m.slFrameNo = static_cast<int32_t>(y.aulWord[1]);
    // The word holds the bits of a float, so they are copied and not converted. This must follow
    // the simValue assignment above, which it replaces.
    std::memcpy(&m.fScore, &y.aulWord[2], sizeof(float));
  }
  return true;
}

void cNetKelmCarSender::customUpdate() {
  pktVehicleKelm m;
  // Built before the stop and cadence tests, so the sync offset also moves on frames that are not
  // sent.
  if (!buildMessage(m)) return;
  if (bSendStopped) return;
  ++ulSendCount;
  // The count is raised first, so the online battle skips five frames and sends on counts 6, 12
  // and so on.
  if (bEverySixth && ulSendCount % kOnlineCadence != 0) return;
  uint8_t bytes[pktVehicleKelm::kSize];
  m.encode(bytes);
  vehicle_message::sendToPeer(bytes, pktVehicleKelm::kSize);
}

// ---- cUDPVehicleWatcher ----------------------------------------------------------------------

cUDPVehicleWatcher::cUDPVehicleWatcher(uint32_t sender, int32_t capacity)
    : cUDPVecicleKelmWatcher(sender, pktVehicleKelm::kTag, capacity) {}

cUDPVehicleWatcher::~cUDPVehicleWatcher() { detach(); }

// Calling it again while attached does not register twice. Registration counts only if addWatcher
// answers with this very watcher.
bool cUDPVehicleWatcher::attach() {
  cUDPClient* client = cUDPClient::getInstance();
  if (!bAttached && client != nullptr) bAttached = client->addWatcher(this) == this;
  return bAttached;
}

void cUDPVehicleWatcher::detach() {
  cUDPClient* client = cUDPClient::getInstance();
  if (bAttached && client != nullptr) client->removeWatcher(this);
  bAttached = false;
}

bool cUDPVehicleWatcher::peek(uint8_t* out) { return pRing != nullptr && pRing->read(out); }

namespace {

iMatchInterface* matchInterface() {
  cGameSession* session = cGameSession::_pInstance;
  return session != nullptr ? session->pMatchInterface : nullptr;
}

}  // namespace

// Restores a copy because the queued bytes must stay encoded: takeMessage restores them itself
// later, and doing it twice in place would spoil them. The first 32 bytes cover the race time at
// 16 to 19. Each pass that does not return removes one message, so the loop ends.
int32_t cUDPVehicleWatcher::nextFrameTime() {
  uint8_t copy[pktVehicleKelm::kSize];
  while (peek(copy)) {
    if (iMatchInterface* match = matchInterface()) match->decodePacket(copy, 32);
    int32_t time = -1;
    pktVehicleKelm::peekRaceTime(copy, sizeof copy, time);
    if (time != kNoFrame) return time;
    // Stamped with the "no frame" answer: no frame of the stream, dropped.
    uint8_t dropped[pktVehicleKelm::kSize];
    getData(dropped);
    ++ulNoFrameCount;
  }
  return kNoFrame;
}

// Applies the same -1 rule as nextFrameTime, so it is correct without a look beforehand. out is
// written just before returning true.
bool cUDPVehicleWatcher::takeMessage(pktVehicleKelm& out) {
  uint8_t bytes[pktVehicleKelm::kSize];
  while (getData(bytes)) {
    if (iMatchInterface* match = matchInterface()) match->decodePacket(bytes, pktVehicleKelm::kSize);
    pktVehicleKelm m;
    if (!pktVehicleKelm::decode(bytes, sizeof bytes, m)) return false;
    if (m.slRaceTime != kNoFrame) {
      out = m;
      return true;
    }
    ++ulNoFrameCount;
  }
  return false;
}

// ---- cNetPathTraceCar ------------------------------------------------------------------------

cNetPathTraceCar::cNetPathTraceCar() = default;

// Reads the state without changing the car, unlike the battle sender's builder.
bool cNetPathTraceCar::buildMessage(pktVehicleTest& m) const {
  const cCarState* state = getCarState();
  if (state == nullptr) return false;
  m = pktVehicleTest{};
  m.slRaceTime = vehicle_message::raceClock();
  m.ulFlags = state->flags;
  m.v3Pos = state->position;
  m.ucAccel = vehicle_message::pedalByte(state->accel);
  m.ucBrake = vehicle_message::pedalByte(state->brake);
  m.v3Angle = state->rotation;
  return true;
}

// No cadence or stop flag here: each call with a car state sends one message.
void cNetPathTraceCar::customUpdate() {
  pktVehicleTest m;
  if (!buildMessage(m)) return;
  uint8_t bytes[pktVehicleTest::kSize];
  m.encode(bytes);
  vehicle_message::sendToPeer(bytes, pktVehicleTest::kSize);
}
