// A backup write killed at any moment leaves the old or the new data, never a mixture. The
// writer runs in a child process that is killed mid-write; the parent then starts the platform
// on the same files and checks what a reload gives. Last, the device's journal of single-copy
// writes, whole, torn or damaged.
#include "cabinet/ArcadeBackup.h"
#include "cabinet/ArcadeManager.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/board/DeviceImage.h"
#include "cabinet/tests/TestSupport.h"
#include "platform/tests/TempDir.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using arcade::_sArcadeBackup;
using arcade::_sArcadeManager;

namespace {

// A two-copy region of several write pieces, so that a kill can fall inside a copy.
constexpr uint32_t kDataSize = 3000;

// Generation n: its number in the first four bytes, then bytes that depend on n at every
// position, so that a mixture of two generations, or a torn copy, passes for neither.
std::vector<uint8_t> generation(uint32_t n) {
  std::vector<uint8_t> v(kDataSize);
  std::memcpy(v.data(), &n, 4);
  for (uint32_t i = 4; i < kDataSize; ++i) v[i] = static_cast<uint8_t>((n * 131u + i * 7u) ^ (n >> 8));
  return v;
}

// Which generation the data is (at most limit), or -1 for anything else.
int64_t generationOf(const std::vector<uint8_t>& data, uint32_t limit) {
  uint32_t n = 0;
  std::memcpy(&n, data.data(), 4);
  return n <= limit && data == generation(n) ? static_cast<int64_t>(n) : -1;
}

class DurabilityTest : public cabinet_test::CabinetFixture {
protected:
  // Registers the region in this process; returns the registration result.
  int32_t openRegion(std::vector<uint8_t>* buffer, uint32_t* handle) {
    EXPECT_EQ(_sArcadeBackup::initialize(4, 4), 0);
    buffer->assign(kDataSize, 0);
    return _sArcadeBackup::initUserBuSRAM(handle, 0, kDataSize, buffer->data(), true);
  }

  // The writer's start in a child process: the platform and the region, with nothing
  // checked there (the parent judges by what a reload gives).
  void openRegionInChild(std::vector<uint8_t>* buffer, uint32_t* handle) {
    _sArcadeManager::setSettings(settings_);
    _sArcadeManager::initialize();
    buffer->assign(kDataSize, 0);
    _sArcadeBackup::initialize(4, 4);
    _sArcadeBackup::initUserBuSRAM(handle, 0, kDataSize, buffer->data(), true);
  }

  // Writes generation 0 once so that every later reload has an old record.
  void writeFirstGeneration() {
    startPlatform();
    std::vector<uint8_t> buffer;
    uint32_t handle = 0;
    openRegion(&buffer, &handle);
    std::vector<uint8_t> first = generation(0);
    std::copy(first.begin(), first.end(), buffer.begin());
    ASSERT_EQ(_sArcadeBackup::updateUserBuSRAM(handle), 0);
    _sArcadeManager::terminate();
  }

  // Starts the platform, reloads the region and returns its generation (-1 when garbage).
  int64_t reload(uint32_t limit) {
    startPlatform();
    std::vector<uint8_t> buffer;
    uint32_t handle = 0;
    const int32_t rc = openRegion(&buffer, &handle);
    const int64_t g = rc == 0 ? generationOf(buffer, limit) : -2;
    // Recovery on load leaves both copies equal.
    const uint32_t first = _sArcadeBackup::kBuSramUserBase;
    const uint32_t size = static_cast<uint32_t>(_sArcadeBackup::getRegionAlignedSizeBuSRAM(handle));
    EXPECT_EQ(cabinet_test::readDevice(false, first, size), cabinet_test::readDevice(false, first + size, size));
    _sArcadeManager::terminate();
    return g;
  }
};

struct KillAt {
  int piecesLeft;
};

void killHook(void* user, uint32_t, uint32_t) {
  auto* k = static_cast<KillAt*>(user);
  if (k->piecesLeft-- == 0) ::raise(SIGKILL);
}

}  // namespace

// Every piece boundary of both copies: the child stops itself just before piece k reaches the
// file.
TEST_F(DurabilityTest, KillAtEveryWritePieceLeavesOldOrNew) {
  writeFirstGeneration();
  const int piecesPerCopy = static_cast<int>((kDataSize + 4 + arcade::board::DeviceImage::kWritePiece - 1) /
                                             arcade::board::DeviceImage::kWritePiece);
  int64_t previous = 0;
  for (int k = 0; k <= 2 * piecesPerCopy; ++k) {
    const uint32_t next = static_cast<uint32_t>(k + 1);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::vector<uint8_t> buffer;
      uint32_t handle = 0;
      openRegionInChild(&buffer, &handle);
      KillAt kill{k};
      arcade::board::BaseBoard::instance().buSram().setWriteHook(killHook, &kill);
      const std::vector<uint8_t> data = generation(next);
      std::copy(data.begin(), data.end(), buffer.begin());
      _sArcadeBackup::updateUserBuSRAM(handle);
      ::_exit(0);  // k past the last piece: the write completed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const int64_t g = reload(next);
    ASSERT_TRUE(g == previous || g == next) << "kill before piece " << k << " gave generation " << g;
    // Before the first copy is complete the old data stays; once it is, the new data wins.
    EXPECT_EQ(g, k < piecesPerCopy ? previous : next) << "kill before piece " << k;
    previous = g;
  }
}

// Kills at random moments while the child writes generation after generation; the child
// reports each completed write through a pipe.
TEST_F(DurabilityTest, RandomKillsNeverGiveGarbage) {
  writeFirstGeneration();
  std::mt19937 random(12345);
  uint32_t committed = 0;
  for (int round = 0; round < 40; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      std::vector<uint8_t> buffer;
      uint32_t handle = 0;
      openRegionInChild(&buffer, &handle);
      for (uint32_t n = committed + 1;; ++n) {
        const std::vector<uint8_t> data = generation(n);
        std::copy(data.begin(), data.end(), buffer.begin());
        if (_sArcadeBackup::updateUserBuSRAM(handle) != 0) ::_exit(2);
        if (::write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
      }
    }
    ::close(fds[1]);
    // Let a few writes complete, then kill at a random point of the next ones.
    uint32_t done = committed;
    const int wait = static_cast<int>(random() % 4);
    for (int i = 0; i < wait; ++i) {
      if (::read(fds[0], &done, sizeof done) != static_cast<ssize_t>(sizeof done)) break;
    }
    // A short busy wait of random length, so that the kill lands anywhere in a write.
    const unsigned spin = static_cast<unsigned>(random() % 400) * 100;
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < spin; ++i) sink = sink + i;
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    uint32_t n = 0;
    while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) done = n;
    ::close(fds[0]);

    const int64_t g = reload(done + 1);
    ASSERT_TRUE(g == done || g == done + 1) << "round " << round << ": reported " << done << ", reload gave " << g;
    committed = static_cast<uint32_t>(g);
  }
}

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}
void putFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

}  // namespace

// A single-copy write through the device's journal: a journal that is whole is completed at
// the next open; one cut short at any length or with any byte changed is dropped, leaving the
// old bytes, and is emptied either way.
TEST(DeviceJournal, AWholeJournalIsCompletedATornOrDamagedOneDropped) {
  const vantortest::TempDir dir{"device-journal-"};
  const std::string image = dir.file("sram.bin");
  const std::string journal = image + ".journal";
  constexpr uint32_t kAt = 700, kLength = 1500;  // several pieces
  const std::vector<uint8_t> oldBytes(kLength, 0x11);
  std::vector<uint8_t> newBytes(kLength);
  for (uint32_t i = 0; i < kLength; ++i) newBytes[i] = static_cast<uint8_t>(i * 13u + 5u);
  auto imageHolds = [&](const std::vector<uint8_t>& want) {
    arcade::board::DeviceImage d;
    EXPECT_TRUE(d.open(image.c_str(), 4096));
    std::vector<uint8_t> got(kLength);
    EXPECT_TRUE(d.read(kAt, got.data(), kLength));
    d.close();
    return got == want;
  };
  {
    arcade::board::DeviceImage d;
    ASSERT_TRUE(d.open(image.c_str(), 4096));
    ASSERT_TRUE(d.write(kAt, oldBytes.data(), kLength));
    ASSERT_TRUE(d.writeAtomically(kAt, newBytes.data(), kLength));
    std::vector<uint8_t> got(kLength);
    ASSERT_TRUE(d.read(kAt, got.data(), kLength));
    EXPECT_EQ(got, newBytes);
    EXPECT_TRUE(fileBytes(journal).empty()) << "a finished write leaves no journal behind";
    ASSERT_TRUE(d.write(kAt, oldBytes.data(), kLength));
  }
  // The journal of a write killed before its first piece reached the image.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    arcade::board::DeviceImage d;
    if (!d.open(image.c_str(), 4096)) ::_exit(1);
    KillAt kill{0};
    d.setWriteHook(killHook, &kill);
    d.writeAtomically(kAt, newBytes.data(), kLength);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<uint8_t> whole = fileBytes(journal);
  ASSERT_EQ(whole.size(), kLength + 16u);

  struct Case {
    const char* what;
    size_t cut;     // bytes of the journal kept
    long flip;      // a byte changed, or -1
    bool replayed;
  };
  const Case cases[] = {
      {"empty", 0, -1, false},
      {"cut inside the magic", 2, -1, false},
      {"cut after the header", 12, -1, false},
      {"cut inside the bytes", 900, -1, false},
      {"cut before the CRC", kLength + 12, -1, false},
      {"last byte missing", kLength + 15, -1, false},
      {"magic changed", kLength + 16, 0, false},
      {"address changed", kLength + 16, 5, false},
      {"length changed", kLength + 16, 8, false},
      {"a data byte changed", kLength + 16, 300, false},
      {"CRC changed", kLength + 16, static_cast<long>(kLength + 14), false},
      {"whole", kLength + 16, -1, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(c.cut));
    if (c.flip >= 0) bytes[static_cast<size_t>(c.flip)] ^= 0x40;
    putFile(journal, bytes);
    EXPECT_TRUE(imageHolds(c.replayed ? newBytes : oldBytes)) << c.what;
    EXPECT_TRUE(fileBytes(journal).empty()) << c.what << ": the journal is emptied";
    // Back to the old bytes for the next case.
    arcade::board::DeviceImage d;
    ASSERT_TRUE(d.open(image.c_str(), 4096));
    ASSERT_TRUE(d.write(kAt, oldBytes.data(), kLength));
  }
  // The fuzz target's seeds: only the whole one is a journal of this device.
  for (const auto& [seed, whole] : {std::pair{"whole", true}, std::pair{"torn", false}, std::pair{"beyond", false}}) {
    const std::vector<uint8_t> bytes = fileBytes(std::string(CABINET_CORPUS_DIR) + "/cabinet_journal/" + seed + ".journal");
    ASSERT_FALSE(bytes.empty()) << seed;
    EXPECT_EQ(arcade::board::DeviceImage::decodeJournal(bytes.data(), bytes.size(), 256 * 1024, nullptr, nullptr), whole)
        << seed;
  }
}
