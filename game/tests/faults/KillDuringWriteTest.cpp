// The game's stored records killed mid-write: the battery-backed memory's write-back (every
// region, the single-copy ranking and card-copy regions among them), the card unit's card
// file and the ghost file. A child process writes generation after generation through the
// game's own writer and is killed with SIGKILL at seeded points, either at an exact piece of
// the write (the device's write hook) or at a seeded moment; the parent then reads the records
// back as the next start would: each is the last completed generation or the one being
// written, never a mixture, never lost. The replay stock's copy into the temporary folder
// (the shipped ghosts the attract loop plays) is killed the same way: each copy is whole or
// absent.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cabinet/ArcadeBackup.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/cardunit/CardFile.h"
#include "game/app/Race.h"
#include "game/carsim/GhostResource.h"
#include "game/tests/carsim/GhostFixture.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/Backup.h"
#include "platform/tests/TempDir.h"

namespace {

using arcade::cardunit::CardFile;

// Runs `writer` in a child process, which writes generations from `first` on and reports each
// one it completed through a pipe; after `reports` of them a seeded spin, then SIGKILL. The
// last generation the child reported.
uint32_t killWhileWriting(const std::function<void(uint32_t)>& writer, uint32_t first, std::mt19937& random) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return first - 1;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    for (uint32_t n = first;; ++n) {
      writer(n);
      if (::write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    }
  }
  ::close(fds[1]);
  uint32_t done = first - 1;
  const int reports = static_cast<int>(random() % 3);
  for (int i = 0; i < reports; ++i) {
    if (::read(fds[0], &done, sizeof done) != static_cast<ssize_t>(sizeof done)) break;
  }
  // A spin of seeded length, so that the kill lands anywhere in the next write.
  const unsigned spin = static_cast<unsigned>(random() % 2000) * 50;
  volatile unsigned sink = 0;
  for (unsigned i = 0; i < spin; ++i) sink = sink + i;
  ::kill(pid, SIGKILL);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
  uint32_t n = 0;
  while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) done = n;
  ::close(fds[0]);
  return done;
}

// ---- the battery-backed memory -------------------------------------------------------------

uint32_t courseKey(uint32_t course) { return course; }

struct KillAt {
  int piecesLeft;
};
void killAtPiece(void* user, uint32_t address, uint32_t) {
  auto* k = static_cast<KillAt*>(user);
  if (address >= arcade::_sArcadeBackup::kBuSramUserBase && k->piecesLeft-- == 0) ::raise(SIGKILL);
}

class BackupKill : public cabinet_services_test::CabinetServicesFixture {
protected:
  struct Values {
    bool rankingValid = false;
    bool cardValid = false;
    uint32_t ranking = 0;
    uint32_t issued = 0;
  };
  // Generation n: a ranking record's time and the cards-issued counter.
  static void setGeneration(cBackup& backup, uint32_t n) {
    backup.getTenBestRecord(1, courseKey(1), 0)->ulTotal = 100000 + n;
    backup.getBookKeeping().incCardIssued();
  }
  // What the next start finds, before anything is written again: the platform is ended as
  // the killed process's end would, so that it opens the device files afresh.
  Values reload() {
    Values v;
    cBackup& backup = restartSystem().Backup;
    v.rankingValid = backup.isRankingValid();
    v.cardValid = backup.isCardValid();
    backup.create();
    v.ranking = backup.getTenBestRecord(1, courseKey(1), 0)->ulTotal;
    v.issued = backup.getBookKeeping().getCardIssued();
    stopSystem();
    arcade::_sArcadeManager::terminate();
    return v;
  }
};

TEST_F(BackupKill, AKillAtAnyPieceOfTheWriteBackLeavesEachRegionOldOrNew) {
  {
    cBackup& backup = startSystem().Backup;
    backup.create();
    setGeneration(backup, 0);
    ASSERT_TRUE(backup.update());
    stopSystem();
    arcade::_sArcadeManager::terminate();
  }
  // The pieces of one write-back: rankings (one copy), both bookkeeping copies, card copies.
  const uint32_t piece = arcade::board::DeviceImage::kWritePiece;
  const int ranking = static_cast<int>((cBackup::kRegionSize[cBackup::kREGION_RANKING] + piece - 1) / piece);
  const int book = static_cast<int>((cBackup::kRegionSize[cBackup::kREGION_BOOKKEEPING] + piece - 1) / piece);
  const int card = static_cast<int>((cBackup::kRegionSize[cBackup::kREGION_CARD] + piece - 1) / piece);
  const int total = ranking + 2 * book + card;
  // The region boundaries, then seeded points anywhere in the write.
  std::vector<int> points = {0, 1, ranking - 1, ranking, ranking + book, ranking + 2 * book, total - 1};
  std::mt19937 random(1139);
  for (int i = 0; i < 14; ++i) points.push_back(static_cast<int>(random() % static_cast<unsigned>(total)));
  Values before = reload();
  ASSERT_TRUE(before.rankingValid && before.cardValid);
  for (size_t round = 0; round < points.size(); ++round) {
    const uint32_t next = static_cast<uint32_t>(round) + 1;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      cBackup& backup = startSystem().Backup;
      backup.create();
      setGeneration(backup, next);
      KillAt kill{points[round]};
      arcade::board::BaseBoard::instance().buSram().setWriteHook(killAtPiece, &kill);
      backup.update();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "piece " << points[round] << " is inside the write";
    const Values after = reload();
    const std::string where = "killed before piece " + std::to_string(points[round]) + " of " + std::to_string(total);
    EXPECT_TRUE(after.rankingValid) << where << ": the ranking region was lost";
    EXPECT_TRUE(after.cardValid) << where << ": the card copies were lost";
    EXPECT_TRUE(after.ranking == before.ranking || after.ranking == 100000 + next) << where << ": " << after.ranking;
    EXPECT_TRUE(after.issued == before.issued || after.issued == before.issued + 1) << where << ": " << after.issued;
    if (points[round] >= ranking) {
      EXPECT_EQ(after.ranking, 100000 + next) << where << ": the ranking was written whole";
    }
    // The next round starts from what this one left.
    before = after;
    if (HasFailure()) break;
  }
}

// ---- the card file -------------------------------------------------------------------------

CardFile cardGeneration(uint32_t n) {
  CardFile c = CardFile::makeNew(0x5A000001);
  c.state = arcade::cardunit::kCARD_DATA;
  c.counters[0] = static_cast<uint16_t>(n);
  c.stamp = n;
  c.data.resize(CardFile::kMaxData);
  for (size_t i = 0; i < c.data.size(); ++i) c.data[i] = static_cast<uint8_t>((n * 131u + i * 7u) ^ (n >> 8));
  return c;
}

// The generation of the stored card, or -1 for a card that fails to load or is a mixture.
int64_t cardOnDisk(const std::string& path) {
  CardFile c;
  if (!c.load(path)) return -1;
  const CardFile want = cardGeneration(c.stamp);
  return c.data == want.data && c.counters[0] == want.counters[0] ? static_cast<int64_t>(c.stamp) : -1;
}

TEST(CardWriteKill, AKillAtAnyPieceOrMomentLeavesTheOldCardOrTheNew) {
  const vantortest::TempDir dir{"fault-card-"};
  const std::string path = dir.file(CardFile::fileName(0x5A000001));
  ASSERT_TRUE(cardGeneration(0).save(path));
  // Before each piece of the replacement.
  for (int k = 0; k < 4; ++k) {
    const uint32_t next = static_cast<uint32_t>(k) + 1;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      cardGeneration(next).save(path, [&](int p) {
        if (p == k) ::raise(SIGKILL);
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    const int64_t g = cardOnDisk(path);
    // Up to the rename the old card stays; after it, the new one.
    EXPECT_EQ(g, k <= 2 ? static_cast<int64_t>(k) : static_cast<int64_t>(next)) << "killed before piece " << k;
    ASSERT_TRUE(cardGeneration(next).save(path));
  }
  // At seeded moments of a run of writes.
  std::mt19937 random(2139);
  uint32_t committed = 4;
  for (int round = 0; round < 25; ++round) {
    const uint32_t done = killWhileWriting([&](uint32_t n) { cardGeneration(n).save(path); }, committed + 1, random);
    const int64_t g = cardOnDisk(path);
    ASSERT_TRUE(g == done || g == done + 1) << "round " << round << ": reported " << done << ", stored " << g;
    committed = static_cast<uint32_t>(g);
  }
}

// ---- the ghost file ------------------------------------------------------------------------

TEST(GhostSaveKill, AKillAtASeededMomentLeavesTheOldGhostOrTheNew) {
  const vantortest::TempDir dir{"fault-ghost-"};
  const std::string path = dir.file("race.gst");
  constexpr int32_t kFrames = 400;
  const ghost_test::Bytes source = ghost_test::straightGhost(kFrames);
  cGhostResource ghost;
  ASSERT_TRUE(ghost.loadFromMemory(source.data(), source.size()));
  // Generation n: the course field of the header; the records are the source's.
  auto write = [&](uint32_t n) {
    ghost.ulCourseID = n;
    ghost.rewrite(path.c_str());
  };
  auto onDisk = [&]() -> int64_t {
    cGhostResource back;
    if (!back.load(path.c_str()) || back.slFrameNum != kFrames || back.slCarNum != 1) return -1;
    for (int32_t f : {0, kFrames / 2, kFrames - 1}) {
      const auto* r = back.record(0, f);
      if (r == nullptr || r->slTime != ghost.record(0, f)->slTime) return -1;
    }
    return static_cast<int64_t>(back.ulCourseID);
  };
  write(0);
  ASSERT_EQ(onDisk(), 0);
  std::mt19937 random(3139);
  uint32_t committed = 0;
  for (int round = 0; round < 25; ++round) {
    const uint32_t done = killWhileWriting(write, committed + 1, random);
    const int64_t g = onDisk();
    ASSERT_TRUE(g == done || g == done + 1) << "round " << round << ": reported " << done << ", stored " << g;
    committed = static_cast<uint32_t>(g);
  }
}

// ---- the replay stock's copy ----------------------------------------------------------------

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped ghosts copied into the temporary folder again and again, killed at seeded
// moments: every copy there is the source's bytes whole (a ghost the replay loads) or absent,
// never a cut file that the next start would take as its stock.
TEST(GhostStockCopyKill, AKillDuringTheCopyLeavesEachCopyWholeOrAbsent) {
  const vantortest::TempDir source{"fault-stock-source-"};
  const vantortest::TempDir target{"fault-stock-target-"};
  ASSERT_TRUE(source.made() && target.made());
  // Ghosts of different lengths (some 10 to 40 pieces of the copy each), so that a cut or a
  // mixture of two files shows.
  std::vector<std::string> shipped(cRace::kGhostFiles);
  for (int32_t n = 0; n < cRace::kGhostFiles; ++n) {
    const ghost_test::Bytes ghost = ghost_test::straightGhost(800 + 300 * n);
    shipped[static_cast<size_t>(n)].assign(ghost.begin(), ghost.end());
    std::ofstream out(source.file(cRace::_szGhostFileName[n]), std::ios::binary);
    out.write(shipped[static_cast<size_t>(n)].data(), static_cast<std::streamsize>(shipped[static_cast<size_t>(n)].size()));
  }
  const std::string from = source.path() + "/";
  const std::string into = target.path() + "/";
  std::mt19937 random(4139);
  int whole = 0;
  for (int round = 0; round < 25; ++round) {
    // Every other round from an empty folder, as at the first start; else over the copies.
    if (round % 2 == 0) {
      for (const auto& entry : std::filesystem::directory_iterator(target.path())) std::filesystem::remove(entry.path());
    }
    killWhileWriting([&](uint32_t) { cRace::copyReplayStock(from.c_str(), into.c_str()); }, 1, random);
    for (int32_t n = 0; n < cRace::kGhostFiles; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, "%02d_%s", static_cast<int>(n), cRace::_szGhostFileName[n]);
      const std::string path = target.file(name);
      if (!std::filesystem::exists(path)) continue;
      ASSERT_EQ(bytesOf(path), shipped[static_cast<size_t>(n)]) << "round " << round << ": " << name << " is cut";
      cGhostResource back;
      EXPECT_TRUE(back.load(path.c_str())) << "round " << round << ": " << name;
      ++whole;
    }
  }
  EXPECT_GT(whole, 0) << "no copy was ever made";
}

}  // namespace
