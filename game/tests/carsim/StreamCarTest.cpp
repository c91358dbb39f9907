// The stream cars on scripted frame streams: the live-cast car's ring is filled directly, as
// the live-race screen's watcher fills it, the network car's through a UDP client on
// 127.0.0.1. Shown: extrapolation from the newest frame, the yaw rate across the wrap, the
// freeze after a gap, frames at the tick's time waiting, several frames in one tick, the
// strokes held to -1..1, the slot's block, the wheel-arm angles of the first frame, the
// sender filter and an empty source when the watcher is refused; and a golden trace of an
// irregular stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/carsim/StreamCar.h"
#include "game/carsim/VehicleMessage.h"
#include "game/carsim/VehicleSenders.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/carsim/VehicleFixture.h"
#include "game/util/RingQueueBuffer.h"

namespace {

using vehicle_test::Bytes;

struct Frame {
  int32_t time = 0;
  _sSerial::_sVector3d pos{0.0f, 0.0f, 0.0f};
  float yaw = 0.0f;
  float stroke[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t accel = 0;
};

pktVehicleKelm message(const Frame& f, int32_t sender = 1) {
  pktVehicleKelm m;
  m.slSenderId = sender;
  m.slRaceTime = f.time;
  m.v3Pos = f.pos;
  m.v3Angle = {0.0f, f.yaw, 0.0f};
  m.ucAccel = f.accel;
  m.ulFlags = 0x1u;
  m.fScore = 7.0f;
  m.aucWheel[0] = 128;
  for (int w = 0; w < 4; ++w) m.afStroke[w] = f.stroke[w];
  return m;
}

// A live-cast packet carrying f in the block of slot and other in the other block.
Bytes livePacket(int32_t slot, const Frame& f, const Frame& other) {
  Bytes p(160, 0);
  le::put16(p.data(), 0x564C);
  le::put16(p.data() + 2, 160);
  le::put32(p.data() + 16, static_cast<uint32_t>(f.time));
  uint8_t m[112];
  message(f).encode(m);
  std::memcpy(p.data() + 20 + 64 * slot, m + 20, 60);
  message(other).encode(m);
  std::memcpy(p.data() + 20 + 64 * (1 - slot), m + 20, 60);
  return p;
}

class LiveCar : public ::testing::Test {
protected:
  void SetUp() override {
    slot_ = &state_;
    car_.ppCarState = &slot_;
    car_.pCarSpec = &spec_;
    spec_.nCarID = 0;
    car_.init(0);
  }
  void feed(const Frame& f) {
    const Bytes p = livePacket(car_.slSlot, f, Frame{});
    ASSERT_EQ(car_.getRing()->add(p.data(), 160), 160);
  }
  // Frames every 16 ms from t0 at speed v (m/s) along z.
  void feedRun(int32_t t0, int count, float v) {
    for (int k = 0; k < count; ++k) {
      Frame f;
      f.time = t0 + 16 * k;
      f.pos = {0.0f, 0.0f, v * static_cast<float>(f.time) / 1000.0f};
      feed(f);
    }
  }

  golden::GoldenCarDB cars_;
  cCarSpec spec_{};
  cCarState state_;
  cCarState* slot_ = nullptr;
  cLiveNetCar car_{0};
};

TEST_F(LiveCar, ExtrapolatesTheNewestFrameByItsVelocity) {
  feedRun(0, 4, 20.0f);  // 0, 16, 32, 48
  car_.tick(1);          // the reset takes frame 0 alone
  EXPECT_EQ(car_.slFrameTime[2], 0);
  EXPECT_FALSE(car_.bReset);
  car_.tick(40);  // takes 16 and 32
  EXPECT_EQ(car_.slFrameTime[2], 32);
  EXPECT_NEAR(car_.v3Vel[2].z, 20.0f, 1e-3f);
  EXPECT_NEAR(car_.v3Acc.z, 0.0f, 1e-2f) << "two equal velocities";
  EXPECT_NEAR(state_.position.z, 0.64f + 0.16f, 1e-5f) << "8 ms after the newest at 20 m/s";
  EXPECT_EQ(car_.slPendingTime, 48);
  EXPECT_EQ(car_.getNextFrameTime(), 48) << "not taken";
  EXPECT_NEAR(state_.speed, 0.8f * 216.0f, 0.01f) << "the other-car step: 0.8 m this frame";
}

TEST_F(LiveCar, TheYawRateTakesTheShortWayRound) {
  Frame a;
  a.time = 0;
  a.yaw = 6.0f;
  Frame b;
  b.time = 16;
  b.yaw = 6.2f;
  Frame c;
  c.time = 32;
  c.yaw = 0.05f;
  feed(a);
  feed(b);
  feed(c);
  car_.tick(1);
  car_.tick(40);
  EXPECT_NEAR(car_.fYawRate[2], (0.05f - 6.2f + 6.2831855f) / 0.016f, 0.01f);
  EXPECT_NEAR(car_.fYawRate[2], 8.32f, 0.01f);
  // Shown 8 ms on: 0.05 + 8.32 x 0.008, kept in [0, 2 pi).
  EXPECT_NEAR(state_.rotation.y, 0.05f + car_.fYawRate[2] * 0.008f, 1e-4f);
}

TEST_F(LiveCar, AGapFreezesTheCarAndItsSpeedFalls) {
  feedRun(0, 4, 20.0f);
  car_.tick(1);
  car_.tick(50);  // takes 16, 32, 48
  const float shown = state_.position.z;
  EXPECT_GT(state_.speed, 0.0f);
  car_.tick(200);  // 152 ms after the newest: not extrapolated
  EXPECT_EQ(state_.position.z, shown) << "stays where it was shown last";
  EXPECT_EQ(state_.speed, 0.0f) << "the other-car step finds no movement";
}

TEST_F(LiveCar, AFrameAtTheTicksTimeWaitsAndSeveralFramesInOneTickAreAllTaken) {
  feedRun(0, 1, 10.0f);
  car_.tick(1);
  feedRun(16, 4, 10.0f);  // 16, 32, 48, 64
  car_.tick(64);
  EXPECT_EQ(car_.slFrameTime[0], 16);
  EXPECT_EQ(car_.slFrameTime[1], 32);
  EXPECT_EQ(car_.slFrameTime[2], 48) << "three frames taken in order";
  EXPECT_EQ(car_.getNextFrameTime(), 64) << "the frame at now waits";
  EXPECT_NEAR(state_.position.z, 0.48f + 0.16f, 1e-4f) << "only the last pose is shown, extrapolated";
  car_.tick(65);
  EXPECT_EQ(car_.slFrameTime[2], 64);
  EXPECT_EQ(car_.getNextFrameTime(), -1);
}

TEST_F(LiveCar, StrokesAreHeldToOneAndTheSlotPicksItsBlock) {
  cLiveNetCar second(1);
  cCarState s;
  cCarState* ss = &s;
  second.ppCarState = &ss;
  second.init(0);
  Frame mine;
  mine.time = 0;
  mine.pos = {4.0f, 5.0f, 6.0f};
  mine.stroke[0] = 1.7f;
  mine.stroke[1] = -3.0f;
  mine.stroke[2] = 0.25f;
  mine.accel = 255;
  Frame other;
  other.pos = {-9.0f, -9.0f, -9.0f};
  const Bytes p = livePacket(1, mine, other);
  ASSERT_EQ(second.getRing()->add(p.data(), 160), 160);
  EXPECT_EQ(second.getNextFrameTime(), 0);
  second.tick(1);
  EXPECT_EQ(s.position.x, 4.0f) << "the block at offset 84";
  EXPECT_EQ(s.susStrokeCoefficient[0], 1.0f);
  EXPECT_EQ(s.susStrokeCoefficient[1], -1.0f);
  EXPECT_EQ(s.susStrokeCoefficient[2], 0.25f);
  EXPECT_EQ(s.accel, 1.0f);
  EXPECT_EQ(s.simValue, 0.0f) << "the live-cast car takes no score";
  EXPECT_FLOAT_EQ(s.tireRotation[0], 3.1415927f / 2.0f);
  EXPECT_EQ(second.slKind, 7);
  EXPECT_EQ(cLiveNetCar(5).slSlot, 0) << "only slots 0 and 1";
}

TEST_F(LiveCar, TheFirstFrameGivesTheArmAnglesOfTheCarTable) {
  feedRun(0, 1, 0.0f);
  car_.tick(1);
  // The golden car: extension 0.12 / 0.08, compression 0.10 / 0.08.
  EXPECT_FLOAT_EQ(state_.strokeFactor[0][0], std::atan2(0.10f, 0.675f));
  EXPECT_FLOAT_EQ(state_.strokeFactor[1][1], std::atan2(0.12f, 0.675f));
  EXPECT_FLOAT_EQ(state_.strokeFactor[2][0], std::atan2(0.08f, 0.675f));
  EXPECT_FLOAT_EQ(state_.strokeFactor[3][1], std::atan2(0.08f, 0.675f));

  // A car the table does not hold keeps its angles.
  cCarState fresh;
  const float before = fresh.strokeFactor[0][0];
  cCarSpec missing{};
  missing.nCarID = 0x0705;
  cStreamCar::setArmAngles(fresh, &missing);
  EXPECT_EQ(fresh.strokeFactor[0][0], before);
}

// A stream with jitter, a burst, a gap and a late frame, run twice: the same trace bit for bit,
// and the golden file's samples.
TEST_F(LiveCar, GoldenTraceOfAnIrregularStream) {
  auto run = [&]() {
    cLiveNetCar car(0);
    cCarState s;
    cCarState* ss = &s;
    car.ppCarState = &ss;
    car.pCarSpec = &spec_;
    car.init(0);
    std::vector<golden::Sample> samples;
    int32_t next = 0;
    for (int tick = 0; tick < 90; ++tick) {
      const int32_t now = 1000 * tick / 60;
      // The sender's frames: every 16 ms with a 2-frame jitter pattern, none from 600 to 800 ms.
      while (next <= now + 20) {
        if (next < 600 || next > 800) {
          Frame f;
          f.time = next + ((next / 16) % 3 == 1 ? 3 : 0);
          const float a = static_cast<float>(next) / 1000.0f;
          f.pos = {30.0f * std::sin(a), 0.5f * a, 30.0f * std::cos(a)};
          f.yaw = std::fmod(a + 6.0f, 6.2831855f);
          f.stroke[0] = std::sin(4.0f * a) * 1.5f;
          const Bytes p = livePacket(0, f, Frame{});
          car.getRing()->add(p.data(), 160);
        }
        next += 16;
      }
      car.tick(static_cast<unsigned long>(now));
      samples.push_back(golden::Sample{tick, s.position.x, s.position.y, s.position.z, s.rotation.y, s.speed,
                                       s.susStrokeCoefficient[0], car.slFrameTime[2], car.slPendingTime});
    }
    return samples;
  };
  const std::vector<golden::Sample> a = run();
  const std::vector<golden::Sample> b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << "tick " << i;
  }
  std::vector<golden::Sample> every5;
  for (size_t i = 0; i < a.size(); i += 5) every5.push_back(a[i]);
  if (golden::rewrite()) {
    golden::write({{"stream", every5}});
  } else {
    golden::compare("stream", every5);
  }
}

// ---- The network car ---------------------------------------------------------------------------

class NetworkCar : public ::testing::Test {
protected:
  golden::GoldenCarDB cars_;
  cCarSpec spec_{};
};

TEST_F(NetworkCar, FollowsThePeersMessagesAndDropsAStrangers) {
  vehicle_test::Loopback link_(23563);
  ASSERT_TRUE(link_.ok);
  vehicle_test::Battle battle(cGameSession::kSESSION_MODE_STORE_BATTLE, nullptr, nullptr);
  auto* car = battle.install(1, new cNetworkCar(0));
  spec_.nCarID = 0;
  car->pCarSpec = &spec_;
  car->bSoundEnabled = false;
  car->init(0);
  EXPECT_EQ(car->slKind, 6);
  ASSERT_NE(car->pWatcher, nullptr);
  EXPECT_TRUE(car->pWatcher->isAttached());
  battle.match->mask = 0x33;  // enciphered on the way, restored by the car's decode

  for (int k = 0; k < 3; ++k) {
    Frame f;
    f.time = 16 * k;
    f.pos = {1.0f, 2.0f, 20.0f * static_cast<float>(f.time) / 1000.0f};
    uint8_t m[112];
    message(f, 0).encode(m);
    m[40] ^= 0x33;
    link_.send(Bytes(m, m + 112));
  }
  Frame stranger;
  stranger.time = 20;
  stranger.pos = {99.0f, 99.0f, 99.0f};
  uint8_t m[112];
  message(stranger, 1).encode(m);
  link_.send(Bytes(m, m + 112));
  ASSERT_TRUE(vehicle_test::eventually([&] {
    pthread_mutex_lock(&link_.client->jobDesc.mutex);
    const bool all = car->pWatcher->ulReceiveCount == 4u;
    pthread_mutex_unlock(&link_.client->jobDesc.mutex);
    return all;
  }));
  cCarState& s = battle.state(1);
  car->tick(1);
  EXPECT_TRUE(car->bArmsSet);
  EXPECT_FLOAT_EQ(s.strokeFactor[0][0], std::atan2(0.10f, 0.675f));
  car->tick(40);
  EXPECT_EQ(car->slFrameTime[2], 32);
  EXPECT_NEAR(s.position.z, 0.64f + 0.16f, 1e-4f) << "the stranger's frame never reached the ring";
  EXPECT_EQ(s.position.x, 1.0f);
  EXPECT_EQ(s.simValue, 7.0f) << "the battle score";
  EXPECT_EQ(car->getNextFrameTime(), -1);
  const std::vector<long>& lengths = battle.match->decodedLengths;
  EXPECT_EQ(std::count(lengths.begin(), lengths.end(), 112L), 3) << "each frame taken restored whole";
  EXPECT_EQ(std::count(lengths.begin(), lengths.end(), 32L), 2) << "each peek restores only the head of a copy";
}

TEST_F(NetworkCar, ARefusedWatcherLeavesAnEmptySourceAndTheHoldersRegistration) {
  vehicle_test::Loopback link_(23565);
  ASSERT_TRUE(link_.ok);
  cUDPVehicleWatcher holder(0);
  ASSERT_TRUE(holder.attach());
  {
    cNetworkCar car(0);
    cCarState s;
    cCarState* ss = &s;
    car.ppCarState = &ss;
    car.bSoundEnabled = false;
    car.init(0);
    EXPECT_FALSE(car.pWatcher->isAttached());
    Frame f;
    uint8_t m[112];
    message(f, 0).encode(m);
    link_.send(Bytes(m, m + 112));
    ASSERT_TRUE(vehicle_test::eventually([&] { return holder.nextFrameTime() == 0; }));
    EXPECT_EQ(car.getNextFrameTime(), -1);
    car.tick(1);
    car.tick(50);
    EXPECT_EQ(s.position.x, 0.0f);
  }
  pthread_mutex_lock(&link_.client->jobDesc.mutex);
  const bool kept = link_.client->watchers.count(0x564D) == 1 && link_.client->watchers[0x564D] == &holder;
  pthread_mutex_unlock(&link_.client->jobDesc.mutex);
  EXPECT_TRUE(kept) << "the car's destruction left the holder registered";
  holder.detach();
}

}  // namespace
