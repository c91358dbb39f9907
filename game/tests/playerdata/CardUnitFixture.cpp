// The card tests' fixture.
#include "game/tests/playerdata/CardUnitFixture.h"

#include "cabinet/ArcadeManager.h"

#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace card_test {

// A key of this process's own. A killed earlier run whose process id this one reuses may have
// left a mailbox under it, still marked alive: it is removed, or a test could attach to it
// before its stand-in replaces it.
int privateKey() {
  static std::atomic<int> next{0};
  const int key = 0x4B000000 | ((static_cast<int>(::getpid()) & 0x3FFFF) << 6) | (next.fetch_add(1) & 0x3F);
  const int stale = ::shmget(key, 0, 0);
  if (stale >= 0) ::shmctl(stale, IPC_RMID, nullptr);
  return key;
}

std::vector<uint8_t> makeRecord(uint16_t seed) {
  std::vector<uint8_t> r(cCardIF::kRecordSize);
  for (uint32_t w = 0; w < cCardIF::kRecordWords; ++w) {
    const uint16_t v = static_cast<uint16_t>(seed * 31 + w * 7);
    r[2 * w] = static_cast<uint8_t>(v);
    r[2 * w + 1] = static_cast<uint8_t>(v >> 8);
  }
  return r;
}

void CardUnitFixture::SetUp() {
  CabinetServicesFixture::SetUp();
  key_ = privateKey();
  settings_.cardUnitKey = key_;
  arcade::_sArcadeManager::setSettings(settings_);
  unitDir_ = temp_.file("cardunit");
  pool_ = std::make_unique<cJobThread>();
  pool_->initialize(2);
  cJobThread::_pInstance = pool_.get();
}

void CardUnitFixture::TearDown() {
  if (card_ != nullptr) {
    card_->terminate();
    cCardIF::publish(nullptr);
    card_.reset();
  }
  pool_.reset();
  cJobThread::_pInstance = nullptr;
  if (service_ != nullptr) {
    service_->stop();
    service_->close();
    service_.reset();
  }
  // What a service that vanished left under the key.
  const int left = ::shmget(key_, 0, 0);
  if (left >= 0) ::shmctl(left, IPC_RMID, nullptr);
  CabinetServicesFixture::TearDown();
}

void CardUnitFixture::startUnit(bool startService) {
  service_ = std::make_unique<arcade::cardunit::CardUnitService>(key_, unitDir_);
  std::string error;
  ASSERT_TRUE(service_->open(&error)) << error;
  if (startService) service_->start();
}

void CardUnitFixture::startCardIF() {
  card_ = std::make_unique<cRealCardIF>();
  cCardIF::publish(card_.get());
  card_->initialize();
}

uint32_t CardUnitFixture::makeCard(uint16_t state, const std::vector<uint8_t>& data, uint32_t uid) {
  static uint32_t next = 0x12340000;
  arcade::cardunit::CardFile c = arcade::cardunit::CardFile::makeNew(uid != 0 ? uid : ++next);
  c.state = state;
  c.data = data;
  c.flag = 0x00010000;
  c.stamp = 777;
  c.generation = 3;
  EXPECT_TRUE(c.save(service_->cardPath(c.uid)));
  return c.uid;
}

void CardUnitFixture::garbleCard(uint32_t uid) {
  const std::string path = service_->cardPath(uid);
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 40u);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0xFF);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void CardUnitFixture::insertAndLoad(uint32_t uid, bool wrongSide) {
  ASSERT_TRUE(service_->insertCard(uid, wrongSide));
  job_.reset();
  card_->reqLoad(&job_);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_EQ(job_.slResult, 0);
  ASSERT_EQ(card_->_card_state, cCardIF::kCARD_TAKEN_IN);
  card_->_status = cCardIF::kSTATUS_DONE;
  service_->clearSeen();
}

void CardUnitFixture::takeOverTheMailbox() {
  auto next = std::make_unique<arcade::cardunit::CardUnitService>(key_, unitDir_);
  next->setLog(nullptr);
  std::string error;
  ASSERT_TRUE(next->open(&error)) << error;
  next->start();
  service_->close();
  service_ = std::move(next);
}

bool CardUnitFixture::waitDone(cJobDesc& job) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (job.getState() != cJobDesc::kSTATE_DONE) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<uint8_t> CardUnitFixture::commandsSeen() const {
  std::vector<uint8_t> out;
  for (const auto& s : service_->seen()) out.push_back(s.command);
  return out;
}

std::vector<uint32_t> CardUnitFixture::parametersSeen() const {
  std::vector<uint32_t> out;
  for (const auto& s : service_->seen()) out.push_back(s.parameter);
  return out;
}

}  // namespace card_test
