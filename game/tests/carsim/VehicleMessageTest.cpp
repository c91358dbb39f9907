// The own-car message and its senders: the byte forms of pedals and wheel spin, the decoders'
// length checks, the message of an in-store and of an online battle laid out byte by byte by
// hand, the sync offset's steps, the cadence of the sender and the test sender's message; and,
// over a UDP client on 127.0.0.1, a sent message reaching the peer and the vehicle watcher's
// sender filter and ring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/carsim/NetKelmCarReceiver.h"
#include "game/carsim/StreamCar.h"
#include "game/carsim/VehicleMessage.h"
#include "game/carsim/VehicleSenders.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/carsim/VehicleFixture.h"

namespace {

using vehicle_test::Battle;
using vehicle_test::Bytes;
using vehicle_test::putF;

constexpr float kPi = 3.1415927f;

TEST(VehicleMessage, PedalAndWheelBytes) {
  using vehicle_message::pedalByte;
  using vehicle_message::wheelByte;
  EXPECT_EQ(pedalByte(1.0f), 255);
  EXPECT_EQ(pedalByte(0.5f), 127);
  EXPECT_EQ(pedalByte(0.0f), 0);
  EXPECT_EQ(pedalByte(-0.5f), 0);
  EXPECT_EQ(pedalByte(3.0f), 255);
  EXPECT_EQ(pedalByte(std::numeric_limits<float>::quiet_NaN()), 0);

  struct Case {
    float angle;
    int byte;
  } const cases[] = {
      {kPi / 2.0f, 128},       {3.0f * kPi / 2.0f, 128}, {kPi / 4.0f, 64}, {-kPi / 4.0f, 192},
      {0.0f, 0},               {kPi, 0} /* 32768 >> 7 = 256 */,           {-kPi / 2.0f, 128},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 0},
      {1.0e9f, 0} /* beyond 32 bits */,
      // The largest products the 32-bit form holds: 2^31 - 128 gives 0x7FFFFF80 >> 7 = 0xFFFFFF.
      {2147483520.0f * kPi / 32768.0f, 255},
      {-2147483648.0f * kPi / 32768.0f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(wheelByte(c.angle), c.byte) << c.angle;
  EXPECT_FLOAT_EQ(vehicle_message::wheelAngleOfByte(128), kPi / 2.0f) << "a reader shows pi/2";
  EXPECT_FLOAT_EQ(vehicle_message::pedalOfByte(255), 1.0f);
}

TEST(VehicleMessage, DecodersRefuseShortInputAndRoundTrip) {
  pktVehicleKelm m;
  m.slSenderId = 1;
  m.slRaceTime = -20;
  m.v3Pos = {1.0f, 2.0f, 3.0f};
  m.aucWheel[3] = 9;
  m.afStroke[2] = -0.25f;
  m.ulMarker = 0x3481;
  m.slFrameNo = 77;
  m.fRaceGap = -3.5f;
  uint8_t bytes[112];
  m.encode(bytes);
  pktVehicleKelm back;
  back.slRaceTime = 5;
  EXPECT_FALSE(pktVehicleKelm::decode(bytes, 111, back));
  EXPECT_FALSE(pktVehicleKelm::decode(nullptr, 112, back));
  EXPECT_EQ(back.slRaceTime, 5) << "a refused decode leaves the record";
  ASSERT_TRUE(pktVehicleKelm::decode(bytes, 112, back));
  uint8_t again[112];
  back.encode(again);
  EXPECT_EQ(std::memcmp(bytes, again, 112), 0);
  EXPECT_TRUE(back.hasRaceBlock());
  EXPECT_EQ(back.wrongWay(), 1);
  int32_t t = 0;
  EXPECT_FALSE(pktVehicleKelm::peekRaceTime(bytes, 19, t));
  ASSERT_TRUE(pktVehicleKelm::peekRaceTime(bytes, 20, t));
  EXPECT_EQ(t, -20);

  back.ulMarker = 0x3490;  // bits 4 to 15 differ
  EXPECT_FALSE(back.hasRaceBlock());

  pktVehicleTest probe;
  probe.slRaceTime = 400;
  probe.ucBrake = 3;
  uint8_t test[80];
  probe.encode(test);
  pktVehicleTest read;
  EXPECT_FALSE(pktVehicleTest::decode(test, 79, read));
  ASSERT_TRUE(pktVehicleTest::decode(test, 80, read));
  EXPECT_EQ(read.slRaceTime, 400);
  EXPECT_EQ(read.ucBrake, 3);
  EXPECT_EQ(le::get16(test), 0x5648);
  EXPECT_EQ(le::get16(test + 2), 80);
}

// The car state every golden message is built from.
void fillState(cCarState& s) {
  s.simValue = 1234.5f;
  s.flags = 0x41u;
  s.steer = -0.125f;
  s.position = {10.5f, -2.25f, 300.0f};
  s.accel = 1.0f;
  s.brake = 0.5f;
  s.rotation = {0.01f, 3.0f, -0.02f};
  s.tireRotation[0] = kPi / 2.0f;
  s.tireRotation[1] = 3.0f * kPi / 2.0f;
  s.tireRotation[2] = kPi / 4.0f;
  s.tireRotation[3] = -kPi / 4.0f;
  const float strokes[4] = {0.5f, -0.5f, 1.0f, -1.0f};
  for (int w = 0; w < 4; ++w) s.susStrokeCoefficient[w] = strokes[w];
  cCarState::sSimOutput& y = *s.simOutput;
  y.afValue[0] = 812.0f;  // path index
  y.afValue[1] = 1.3f;
  y.afValue[2] = -1.5f;
  y.afValue[3] = 0.75f;
  y.aulWord[0] = 1;  // wrong way
  y.aulWord[1] = 4321;
  const float score = 88.0f;
  std::memcpy(&y.aulWord[2], &score, 4);
}

// The message of fillState, laid out by hand from the table, without the race block.
Bytes goldenBody(int32_t raceTime, float gap) {
  Bytes b(112, 0);
  vehicle_test::put16(b, 0, 0x564D);
  vehicle_test::put16(b, 2, 112);
  vehicle_test::put32(b, 16, static_cast<uint32_t>(raceTime));
  putF(b, 20, 1234.5f);
  vehicle_test::put32(b, 24, 0x41u);
  putF(b, 28, -0.125f);
  putF(b, 32, 10.5f);
  putF(b, 36, -2.25f);
  putF(b, 40, 300.0f);
  b[44] = 255;
  b[45] = 127;
  putF(b, 48, 0.01f);
  putF(b, 52, 3.0f);
  putF(b, 56, -0.02f);
  b[60] = 128;
  b[61] = 128;
  b[62] = 64;
  b[63] = 192;
  putF(b, 64, 0.5f);
  putF(b, 68, -0.5f);
  putF(b, 72, 1.0f);
  putF(b, 76, -1.0f);
  putF(b, 104, gap);
  return b;
}

class VehicleSender : public ::testing::Test {
protected:
  void SetUp() override {
    savedPaused_ = cTimer::_bIsPaused;
    savedPause_ = cTimer::_nPauseTime;
    cTimer::_bIsPaused = true;
    cTimer::_nPauseTime = 50000;
  }
  void TearDown() override {
    cTimer::_bIsPaused = savedPaused_;
    cTimer::_nPauseTime = savedPause_;
  }
  bool savedPaused_ = false;
  int32_t savedPause_ = 0;
};

TEST_F(VehicleSender, AnInStoreBattleSendsEveryFrameWithoutARaceBlock) {
  // The opponent is a stream car's kind (6): no race block, the gap still filled.
  auto* other = new race_fakes::FakeProgram();
  other->slKind = 6;
  Battle battle(cGameSession::kSESSION_MODE_STORE_BATTLE, nullptr, other);
  auto* car = battle.install(0, new cNetKelmCarSender(nullptr));
  EXPECT_EQ(car->slKind, 4);
  EXPECT_FALSE(car->bEverySixth);
  fillState(battle.state(0));
  battle.state(0).simOutput->afValue[0] = 5.0f;  // not carried
  battle.race->slStartBase = 46000;
  battle.race->fGap = 12.5f;

  car->customUpdate();
  car->customUpdate();
  ASSERT_EQ(battle.match->encoded.size(), 2u) << "every frame";
  EXPECT_EQ(battle.match->encoded[0], goldenBody(4000, 12.5f));
  EXPECT_EQ(car->fSyncOffset, 0.0f);
  EXPECT_EQ(car->ulSendCount, 2u);

  // Seen from the other slot the gap is the own actor's lead, negated.
  battle.race->slLocalSlot = 1;
  car->customUpdate();
  ASSERT_EQ(battle.match->encoded.size(), 3u);
  EXPECT_EQ(battle.match->encoded[2], goldenBody(4000, -12.5f));
}

TEST_F(VehicleSender, AnOnlineBattleCarriesTheRaceBlockEverySixthFrame) {
  auto* opponent = new cNetKelmCarReceiver(1);
  Battle battle(cGameSession::kSESSION_MODE_NET_BATTLE, nullptr, opponent);
  auto* car = battle.install(0, new cNetKelmCarSender(nullptr));
  EXPECT_TRUE(car->bEverySixth) << "the network battle's session";
  fillState(battle.state(0));
  battle.race->slStartBase = 49990;
  battle.race->fGap = 10.0f;
  opponent->fRemoteGap = 4.0f;

  for (int call = 1; call <= 5; ++call) car->customUpdate();
  EXPECT_TRUE(battle.match->encoded.empty()) << "nothing before the sixth call";
  car->customUpdate();
  ASSERT_EQ(battle.match->encoded.size(), 1u);
  EXPECT_EQ(car->ulSendCount, 6u);
  EXPECT_FLOAT_EQ(car->fSyncOffset, 6 * 0.025f) << "M 10, G 4: O = 3, +0.025 a frame";
  battle.race->fGap = -10.0f;
  car->customUpdate();
  EXPECT_FLOAT_EQ(car->fSyncOffset, 5 * 0.025f) << "M -10: -0.025";
  battle.race->fGap = 10.0f;
  car->fSyncOffset = 6 * 0.025f;
  car->ulSendCount = 6;

  Bytes golden = goldenBody(10, 10.0f);
  putF(golden, 20, 88.0f);  // the path status's score
  putF(golden, 80, 813.0f);
  putF(golden, 88, -1.5f);
  putF(golden, 92, 0.75f);
  vehicle_test::put32(golden, 96, 0x3481);
  vehicle_test::put32(golden, 100, 4321);
  // The sync offset is summed in floats, as the car does.
  float sync = 0.0f;
  for (int i = 0; i < 6; ++i) sync += 0.025f;
  putF(golden, 84, sync);
  EXPECT_EQ(battle.match->encoded[0], golden);

  for (int call = 7; call <= 12; ++call) car->customUpdate();
  EXPECT_EQ(battle.match->encoded.size(), 2u) << "counts 6 and 12";

  // Stopped: nothing leaves and the count stays.
  car->bSendStopped = true;
  for (int call = 0; call < 12; ++call) car->customUpdate();
  EXPECT_EQ(battle.match->encoded.size(), 2u);
  EXPECT_EQ(car->ulSendCount, 12u);
}

TEST(VehicleSyncOffset, StepsByTheGapsAndStaysInItsRange) {
  struct Case {
    float m, g, step;
  } const cases[] = {
      {10.0f, 4.0f, 0.025f},   {10.0f, -4.0f, 0.025f}, {-10.0f, 4.0f, -0.025f}, {-10.0f, -4.0f, -0.025f},
      {10.0f, 10.0f, 0.0f},    {10.0f, -10.0f, 0.0f},  {-7.0f, 7.0f, 0.0f},      {0.02f, 0.0f, 0.01f},
      {4.0f, 10.0f, -0.025f} /* O = -3 */,
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(cNetKelmCarSender::syncStep(c.m, c.g), c.step) << c.m << " " << c.g;
  }

  auto* opponent = new cNetKelmCarReceiver(1);
  Battle battle(cGameSession::kSESSION_MODE_NET_BATTLE, nullptr, opponent);
  auto* car = battle.install(0, new cNetKelmCarSender(nullptr));
  car->fSyncOffset = 299.99f;
  battle.race->fGap = 100.0f;
  car->customUpdate();
  EXPECT_EQ(car->fSyncOffset, 300.0f);
  car->fSyncOffset = -14.99f;
  battle.race->fGap = -100.0f;
  car->customUpdate();
  EXPECT_EQ(car->fSyncOffset, -15.0f);
}

TEST_F(VehicleSender, TheTestSenderSendsItsShortMessageEveryFrame) {
  Battle battle(cGameSession::kSESSION_MODE_DEVELOP, nullptr, nullptr);
  auto* car = battle.install(0, new cNetPathTraceCar());
  cCarState& s = battle.state(0);
  fillState(s);
  battle.race->slStartBase = 49000;
  car->customUpdate();
  car->customUpdate();
  ASSERT_EQ(battle.match->encoded.size(), 2u);
  Bytes golden(80, 0);
  vehicle_test::put16(golden, 0, 0x5648);
  vehicle_test::put16(golden, 2, 80);
  vehicle_test::put32(golden, 16, 1000);
  vehicle_test::put32(golden, 24, 0x41u);
  putF(golden, 32, 10.5f);
  putF(golden, 36, -2.25f);
  putF(golden, 40, 300.0f);
  golden[44] = 255;
  golden[45] = 127;
  putF(golden, 48, 0.01f);
  putF(golden, 52, 3.0f);
  putF(golden, 56, -0.02f);
  EXPECT_EQ(battle.match->encoded[1], golden);
}

// Over the loopback: what the sender sends arrives at the peer, stamped; the watcher keeps only
// the expected sender's messages and the newest 64 of them.
class VehicleLoopback : public VehicleSender {};

TEST_F(VehicleLoopback, TheWatcherKeepsTheExpectedSendersNewestMessages) {
  vehicle_test::Loopback link(23561);
  ASSERT_TRUE(link.ok);
  auto* other = new race_fakes::FakeProgram();
  other->slKind = 6;
  Battle battle(cGameSession::kSESSION_MODE_STORE_BATTLE, nullptr, other);
  auto* car = battle.install(0, new cNetKelmCarSender(nullptr));
  fillState(battle.state(0));
  battle.match->mask = 0x5A;
  car->customUpdate();
  const Bytes sent = link.receive();
  ASSERT_EQ(sent.size(), 112u);
  EXPECT_EQ(le::get16(sent.data()), 0x564D);
  EXPECT_EQ(sent[40] ^ 0x5A, battle.match->encoded[0][40]) << "encoded by the match interface before sending";

  cUDPVehicleWatcher watcher(1);
  ASSERT_TRUE(watcher.attach());
  cUDPVehicleWatcher second(1);
  EXPECT_FALSE(second.attach()) << "one watcher per tag";
  second.detach();  // must not take the first one's registration with it
  auto message = [](int32_t sender, int32_t time) {
    pktVehicleKelm m;
    m.slSenderId = sender;
    m.slRaceTime = time;
    Bytes b(112);
    m.encode(b.data());
    return b;
  };
  link.send(message(2, 5));  // a stranger's id
  for (int32_t n = 0; n < 70; ++n) link.send(message(1, n));
  ASSERT_TRUE(vehicle_test::eventually([&] {
    pthread_mutex_lock(&link.client->jobDesc.mutex);
    const bool all = watcher.ulReceiveCount == 71u;
    pthread_mutex_unlock(&link.client->jobDesc.mutex);
    return all;
  }));
  battle.match->mask = 0;
  EXPECT_EQ(watcher.nextFrameTime(), 6) << "the oldest of the newest 64";
  std::vector<int32_t> times;
  pktVehicleKelm m;
  while (watcher.takeMessage(m)) {
    EXPECT_EQ(m.slSenderId, 1);
    times.push_back(m.slRaceTime);
  }
  ASSERT_EQ(times.size(), 64u);
  EXPECT_EQ(times.front(), 6);
  EXPECT_EQ(times.back(), 69);
  EXPECT_EQ(watcher.nextFrameTime(), -1);
  watcher.detach();
}

// The fuzz target's seeds: the golden online message (race block and marker), the in-store
// one without the marker, one of NaN and huge floats, a stream of three frames and a pair of
// live-cast packets.
TEST(VehicleMessageCorpus, SeedsAreTheProjectsOwnMessages) {
  Bytes online = goldenBody(10, 10.0f);
  putF(online, 80, 813.0f);
  putF(online, 84, 0.15f);
  vehicle_test::put32(online, 96, 0x3481);
  vehicle_test::put32(online, 100, 4321);
  const Bytes store = goldenBody(4000, 12.5f);
  Bytes wild = goldenBody(-1, std::numeric_limits<float>::quiet_NaN());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = 3.0e38f;
  for (size_t at : {20u, 28u, 32u, 36u, 40u, 48u, 52u, 56u, 88u}) putF(wild, at, nan);
  for (size_t at : {64u, 68u, 72u, 76u, 80u, 84u, 92u}) putF(wild, at, at % 8 == 0 ? huge : -huge);
  vehicle_test::put32(wild, 96, 0x3480);
  vehicle_test::put32(wild, 100, 0x7FFFFFFF);
  Bytes stream;
  for (int k = 0; k < 3; ++k) {
    pktVehicleKelm m;
    m.slRaceTime = 16 * k;
    m.v3Pos = {0.0f, 0.0f, 0.32f * static_cast<float>(k)};
    m.fPathIndex = 100.0f + 5.0f * static_cast<float>(k);
    m.ulMarker = 0x3480;
    m.slFrameNo = k + 1;
    uint8_t b[112];
    m.encode(b);
    stream.insert(stream.end(), b, b + 112);
  }
  Bytes live(320, 0);
  for (int p = 0; p < 2; ++p) {
    uint8_t* packet = live.data() + 160 * p;
    le::put16(packet, 0x564C);
    le::put16(packet + 2, 160);
    le::put32(packet + 16, static_cast<uint32_t>(16 * p));
    std::memcpy(packet + 20, online.data() + 20, 60);
    std::memcpy(packet + 84, wild.data() + 20, 60);
  }
  const std::vector<std::pair<std::string, Bytes>> seeds = {
      {"golden_online", online}, {"store_no_marker", store}, {"nan_huge", wild}, {"stream3", stream}, {"live2", live}};
  corpus_seeds::checkOrWrite("carsim_vehicle_message_fuzz", seeds);
}

// The ring only ever holds whole messages: the client's table drops a shorter datagram before
// the watcher sees it (no sockets: the client's dispatch alone).
TEST(VehicleWatcher, AShortDatagramNeverReachesTheRing) {
  cUDPClient client;
  client.initialize();
  cUDPClient::_pInstance = &client;
  const cHostEntry from = vehicle_test::Loopback::entry(23567);
  client.setDataPeer(from);
  {
    cUDPVehicleWatcher watcher(3);
    ASSERT_TRUE(watcher.attach());
    pktVehicleKelm m;
    m.slSenderId = 3;
    m.slRaceTime = 77;
    uint8_t bytes[112];
    m.encode(bytes);
    EXPECT_FALSE(client.dispatch(from, bytes, 100, 0) && watcher.nextFrameTime() != -1);
    EXPECT_EQ(watcher.nextFrameTime(), -1) << "100 bytes of 112";
    EXPECT_EQ(watcher.getShortCount(), 1u);
    client.dispatch(from, bytes, 112, 0);
    EXPECT_EQ(watcher.nextFrameTime(), 77);
  }
  EXPECT_EQ(client.watchers.count(pktVehicleKelm::kTag), 0u) << "the watcher left the table when destroyed";
  cUDPClient::_pInstance = nullptr;
  client.terminate();
}

// A message stamped -1, the time the stream cars answer for "no frame", is no frame: the queue
// drops it, so the frames behind it are taken, and once the car answers -1 for the next frame
// it answers -1 for the next frame's time too (an empty queue).
TEST(VehicleWatcher, AMessageStampedWithTheNoFrameTimeIsDroppedNotWaitedBehind) {
  cUDPClient client;
  client.initialize();
  cUDPClient::_pInstance = &client;
  const cHostEntry from = vehicle_test::Loopback::entry(23569);
  client.setDataPeer(from);
  {
    cNetworkCar car(0);
    cCarState state;
    cCarState* slot = &state;
    car.ppCarState = &slot;
    car.bSoundEnabled = false;
    car.init(0);
    ASSERT_TRUE(car.pWatcher->isAttached());
    auto deliver = [&](std::initializer_list<int32_t> times) {
      for (int32_t t : times) {
        pktVehicleKelm m;
        m.slSenderId = 0;
        m.slRaceTime = t;
        m.v3Pos = {static_cast<float>(t), 0.0f, 0.0f};
        uint8_t bytes[112];
        m.encode(bytes);
        client.dispatch(from, bytes, 112, 0);
      }
    };
    // Through the time first, as the car's tick asks.
    deliver({10, -1, 20});
    EXPECT_EQ(car.getNextFrameTime(), 10);
    EXPECT_EQ(car.getNextFrame(&state), 10);
    EXPECT_EQ(car.getNextFrameTime(), 20) << "the -1 message is gone";
    EXPECT_EQ(car.getNextFrame(&state), 20);
    EXPECT_EQ(state.position.x, 20.0f);
    EXPECT_EQ(car.getNextFrame(&state), -1);
    EXPECT_EQ(car.getNextFrameTime(), -1);
    // Taken without asking the time: the frame behind the -1 ones is the next.
    deliver({30, -1, -1, 40});
    EXPECT_EQ(car.getNextFrame(&state), 30);
    EXPECT_EQ(car.getNextFrame(&state), 40);
    EXPECT_EQ(car.getNextFrame(&state), -1);
    EXPECT_EQ(car.getNextFrameTime(), -1);
    EXPECT_EQ(car.pWatcher->getNoFrameCount(), 3u);
    // The car's tick takes every frame before its time, past a -1 one.
    deliver({50, -1, 60});
    car.tick(45);
    car.tick(100);
    EXPECT_EQ(car.slFrameTime[2], 60);
    EXPECT_EQ(car.getNextFrameTime(), -1);
  }
  cUDPClient::_pInstance = nullptr;
  client.terminate();
}

}  // namespace
