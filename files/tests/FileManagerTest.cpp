// The file manager: creation, the volume table, splitting and resolving paths, and starting
// the media kit's players by path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/File.h"
#include "files/FileManager.h"
#include "files/VolumeISO.h"
#include "files/VolumeXAF.h"
#include "files/tests/FileFixture.h"
#include "platform/ThreadPool.h"
#include "platform/media/Players.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::patternBytes;
using test::XafBuilder;

// Runs outside the fixture, whose SetUp already creates a manager: there is one instance at a
// time, so create() here would hand back the fixture's manager and its two workers.
TEST(FileManagerCreate, NeedsAPoolOrWorkers) {
  EXPECT_EQ(FileManager::create(nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(FileManager::_pInstance, nullptr);

  // The pool is declared outside the manager and outlives it, so its thread count can still be
  // read after destroy().
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  FileManager* fm = FileManager::create(&pool, 0, nullptr);
  ASSERT_NE(fm, nullptr);
  EXPECT_EQ(fm->_pThreadPool, &pool);
  EXPECT_FALSE(fm->_bOwnThreadPool);
  // These same arguments gave null at the top of the test. Now that an instance exists they are
  // not looked at, so a caller can't change the pool or the worker count by calling create()
  // again.
  EXPECT_EQ(FileManager::create(nullptr, 0, nullptr), fm) << "the existing instance, whatever the arguments";
  // The built-in volume sits in the first slot and is the default.
  EXPECT_EQ(fm->_nVolumeCount, 1u);
  EXPECT_STREQ(fm->_aVolume[0].szName, "ISO");
  EXPECT_TRUE(fm->_aVolume[0].bUsed);
  EXPECT_EQ(fm->_pDefaultVolume, &fm->_aVolume[0]);
  EXPECT_NE(dynamic_cast<VolumeISO*>(fm->_aVolume[0].pVolume), nullptr);
  FileManager::destroy();
  EXPECT_EQ(FileManager::_pInstance, nullptr);
  // A second destroy() with no instance left must do nothing.
  FileManager::destroy();
  EXPECT_EQ(pool.getNumThreads(), 1) << "a pool that was given is not the manager's to stop";

  // Without a pool but with a worker count, the manager makes its own pool and marks it as owned;
  // that flag separates this case from the borrowed pool above.
  fm = FileManager::create(nullptr, 3, nullptr);
  ASSERT_NE(fm, nullptr);
  EXPECT_TRUE(fm->_bOwnThreadPool);
  EXPECT_EQ(fm->_pThreadPool->getNumThreads(), 3);
  FileManager::destroy();
}

// Each test starts with a fresh manager that holds just the built-in "ISO" volume. The volumes a
// test registers are its own locals and are gone before TearDown destroys the manager, so a test
// unregisters them before it ends; otherwise the table would hold pointers to dead objects.
class FileManagerTest : public test::FileFixture {};

TEST_F(FileManagerTest, RegisteringVolumes) {
  // The table has 16 slots and "ISO" takes one, so 15 of these fill it and the last, vols[16], is
  // the one too many.
  VolumeISO vols[17];
  EXPECT_FALSE(fm_->registerVolume(nullptr, "A"));
  EXPECT_FALSE(fm_->registerVolume(&vols[0], ""));
  EXPECT_FALSE(fm_->registerVolume(&vols[0], nullptr));
  EXPECT_FALSE(fm_->registerVolume(&vols[0], "SIXTEEN_CHARS_XX")) << "16 characters";
  EXPECT_TRUE(fm_->registerVolume(&vols[0], "FIFTEEN_CHARS_X"));
  EXPECT_FALSE(fm_->registerVolume(&vols[1], "FIFTEEN_CHARS_X")) << "names are unique";
  EXPECT_FALSE(fm_->registerVolume(&vols[1], "ISO"));
  // "ISO" is in slot 0 and vols[0] in slot 1, so vols[i] lands in slot i + 1. With 14 more the
  // count is 1 + 1 + 14 = 16.
  for (int i = 1; i < 15; ++i) {
    EXPECT_TRUE(fm_->registerVolume(&vols[i], test::numbered("V", i).c_str())) << i;
  }
  EXPECT_EQ(fm_->_nVolumeCount, 16u);
  EXPECT_FALSE(fm_->registerVolume(&vols[16], "LAST")) << "the 17th registration";
  EXPECT_EQ(fm_->searchVolume("V3")->pVolume, &vols[3]);
  EXPECT_EQ(fm_->searchVolume("v3"), nullptr) << "case-sensitive";

  // The built-in volume can't be removed: the call returns null, as for an unknown name, and the
  // count stays.
  EXPECT_EQ(fm_->unregisterVolume("ISO"), nullptr);
  EXPECT_EQ(fm_->_nVolumeCount, 16u);
  EXPECT_EQ(fm_->unregisterVolume("nope"), nullptr);
  EXPECT_EQ(fm_->unregisterVolume("V3"), &vols[3]);
  EXPECT_EQ(fm_->_nVolumeCount, 15u);
  EXPECT_EQ(fm_->searchVolume("V3"), nullptr);
  EXPECT_TRUE(fm_->registerVolume(&vols[16], "LAST")) << "the freed slot is reused";
  // V3 was vols[3] in slot 4, and a new registration takes that gap.
  EXPECT_EQ(fm_->searchVolume("LAST"), &fm_->_aVolume[4]);

  EXPECT_FALSE(fm_->setDefaultVolume("nope"));
  EXPECT_TRUE(fm_->setDefaultVolume("V2"));
  EXPECT_EQ(fm_->_pDefaultVolume->pVolume, &vols[2]);
  // V0 was never registered, so index 0 stands for the long name. V3 is already gone, and
  // unregistering it again just returns null.
  for (int i = 0; i < 15; ++i) fm_->unregisterVolume(i == 0 ? "FIFTEEN_CHARS_X" : test::numbered("V", i).c_str());
  fm_->unregisterVolume("LAST");
  EXPECT_EQ(fm_->_nVolumeCount, 1u);
}

TEST_F(FileManagerTest, SplittingPaths) {
  struct Case {
    const char* path;
    // Both sizes are limits in characters. The colon must lie at an index below volumeSize: with
    // 3, "AB:c" (index 2) splits and "ABC:d" (index 3) does not. restSize counts the terminator,
    // so 4 leaves "abc" of "abcdef".
    int32_t volumeSize, restSize;
    // True when a volume prefix was taken off. On false, rest holds the whole path, cut to
    // restSize. A single letter before the colon is a drive and gives false, while the digit in
    // "1:x" names a volume.
    bool result;
    const char* volume;  // null: not defined
    const char* rest;
  };
  const Case cases[] = {
      {"COURSE:a/b", 15, 255, true, "COURSE", "a/b"},
      {":x/y", 15, 255, true, "", "x/y"},
      {"plain/path.bin", 15, 255, false, nullptr, "plain/path.bin"},
      {"D:/x", 15, 255, false, "", "D:/x"},
      {"z:x", 15, 255, false, "", "z:x"},
      {"1:x", 15, 255, true, "1", "x"},
      {"FIFTEEN_CHARS_X:a", 15, 255, false, nullptr, "FIFTEEN_CHARS_X:a"},
      {"FOURTEEN_CHARS:a", 15, 255, true, "FOURTEEN_CHARS", "a"},
      {"", 15, 255, false, nullptr, ""},
      {"V:abc", 0, 255, false, nullptr, "V:abc"},
      {"VOL:abcdef", 15, 4, true, "VOL", "abc"},
      {"plain", 15, 3, false, nullptr, "pl"},
      {"MFS:data", 15, 255, true, "", ":data"},
      {"MFS:data", 15, 6, true, "MFS", ":dat"},
      // The colon at the last place a volume name reaches, one past it, and paths shorter than
      // the name's reach.
      {"AB:c", 3, 255, true, "AB", "c"},
      {"ABC:d", 3, 255, false, nullptr, "ABC:d"},
      {"ABC", 3, 255, false, nullptr, "ABC"},
      {"A:", 1, 255, false, nullptr, "A:"},
      {"AB:", 15, 255, true, "AB", ""},
      {"a/b:c:d", 15, 255, true, "a/b", "c:d"},
  };
  for (const Case& c : cases) {
    // The filler text makes a buffer that was not written fail the comparison instead of being
    // read uninitialised.
    char volume[16] = "unset";
    char rest[256] = "unset";
    EXPECT_EQ(fm_->splitPath(c.path, volume, rest, c.volumeSize, c.restSize), c.result) << c.path;
    if (c.volume != nullptr) {
      EXPECT_STREQ(volume, c.volume) << c.path;
    }
    EXPECT_STREQ(rest, c.rest) << c.path;
  }
}

TEST_F(FileManagerTest, ResolvingPaths) {
  VolumeISO course;
  ASSERT_TRUE(course.open("", 2048));
  ASSERT_TRUE(fm_->registerVolume(&course, "COURSE"));
  ASSERT_TRUE(fm_->registerVolume(&course, "FIFTEEN_CHARS_X"));
  struct Case {
    std::string path;
    bool ok;
    // Compared by address, so it tells which slot was chosen even where two names share one volume
    // object, as they do here.
    FileManager::VolumeEntry* entry;
    std::string rest;
  };
  // Overlong paths end differently by kind: this one with a drive letter is refused, while the
  // plain one below resolves, cut to 254 characters.
  const std::string longDrive = "D:/" + std::string(300, 'x');
  const std::string longPlain(300, 'p');
  const Case cases[] = {
      {"COURSE:a/b", true, fm_->searchVolume("COURSE"), "a/b"},
      {"course:a/b", false, nullptr, ""},
      {"D:/x", true, &fm_->_aVolume[0], "D:/x"},
      {":x", false, nullptr, ""},
      // A 15-character name cannot be reached: the colon lies outside the scanned window.
      {"FIFTEEN_CHARS_X:a", true, &fm_->_aVolume[0], "FIFTEEN_CHARS_X:a"},
      {"MFS:x", false, nullptr, ""},
      {longDrive, false, nullptr, ""},
      {longPlain, true, &fm_->_aVolume[0], std::string(254, 'p')},
  };
  for (const Case& c : cases) {
    FileManager::Resolved r;
    EXPECT_EQ(fm_->resolve(c.path.c_str(), &r), c.ok) << c.path;
    // After a failure the resolved record is not examined.
    if (!c.ok) continue;
    EXPECT_EQ(r.entry, c.entry) << c.path;
    EXPECT_EQ(std::string(r.rest), c.rest) << c.path;
  }
  // Without a default volume plain paths fail.
  fm_->_pDefaultVolume = nullptr;
  FileManager::Resolved r;
  EXPECT_FALSE(fm_->resolve("x", &r));
  fm_->unregisterVolume("COURSE");
  fm_->unregisterVolume("FIFTEEN_CHARS_X");
}

// A path as the messages name it: on an archive's volume, the archive's file and the path
// inside it; on a volume without a file of its own, or unnamed, as it was given.
TEST_F(FileManagerTest, DescribingPathsNamesTheArchiveTheyLieIn) {
  XafBuilder b;
  b.file(b.directory(-1, "JP"), "menu.velx", patternBytes(100, 3));
  const std::string archive = b.writeTo(dir_, "SCREENS.xaf");
  VolumeXAF screens;
  ASSERT_TRUE(screens.open(archive.c_str(), 2048));
  ASSERT_TRUE(fm_->registerVolume(&screens, "SCREENS"));
  VolumeISO plain;
  ASSERT_TRUE(plain.open("", 2048));
  ASSERT_TRUE(fm_->registerVolume(&plain, "PLAIN"));
  const struct {
    const char* path;
    std::string described;
  } cases[] = {
      {"SCREENS:JP/menu.velx", archive + ":JP/menu.velx"},
      {"SCREENS:JP/none.velx", archive + ":JP/none.velx"},  // what is looked for, found or not
      {"PLAIN:a/b.bin", "PLAIN:a/b.bin"},
      {"NOPE:a/b.bin", "NOPE:a/b.bin"},
      {"./data/GAME/a.ini", "./data/GAME/a.ini"},
      {"", ""},
  };
  char out[512];
  for (const auto& c : cases) {
    fm_->describePath(c.path, out, sizeof out);
    EXPECT_EQ(std::string(out), c.described) << c.path;
  }
  // Eight bytes hold seven characters and the terminator, which is exactly "./data/".
  char small[8];
  fm_->describePath("./data/GAME/a.ini", small, sizeof small);
  EXPECT_STREQ(small, "./data/") << "cut to the buffer";
  fm_->unregisterVolume("SCREENS");
  fm_->unregisterVolume("PLAIN");
}

TEST_F(FileManagerTest, UnregisteringTheDefaultMakesPlainPathsFail) {
  VolumeISO other;
  ASSERT_TRUE(other.open("", 2048));
  ASSERT_TRUE(fm_->registerVolume(&other, "OTHER"));
  ASSERT_TRUE(fm_->setDefaultVolume("OTHER"));
  // Removing the default does not bring back the built-in volume as default; there is none until
  // one is set.
  EXPECT_EQ(fm_->unregisterVolume("OTHER"), &other);
  FileManager::Resolved r;
  EXPECT_FALSE(fm_->resolve("plain.bin", &r)) << "no volume that its owner is about to destroy";
}

TEST_F(FileManagerTest, StartingPlayersByPath) {
  const std::string plain = dir_.write("bgm.adx", patternBytes(100, 1));
  // A plain file goes to the kit by its path.
  _adx_talk talk;
  EXPECT_TRUE(fm_->ADXT_StartFname(&talk, plain.c_str()));
  EXPECT_EQ(talk.request.source, media::PlaySource::kFile);
  EXPECT_EQ(std::string(talk.request.path), plain);
  EXPECT_FALSE(fm_->ADXT_StartFname(&talk, "NOPE:x")) << "unknown volume";
  // The count is still 1 from the first start, so the path is resolved before the player is
  // touched.
  EXPECT_EQ(talk.request.startCount, 1u) << "a failure leaves the player untouched";

  // Loop variants rewrite the caller's buffer and hand the kit a pointer into it.
  VolumeISO sound;
  ASSERT_TRUE(sound.open("", 2048));
  ASSERT_TRUE(fm_->registerVolume(&sound, "SND"));
  std::string named = "SND:" + plain;
  std::vector<char> buffer(named.begin(), named.end());
  // The iterator range of a std::string leaves out its terminator.
  buffer.push_back('\0');
  EXPECT_TRUE(fm_->ADXT_StartFnameLp(&talk, buffer.data()));
  EXPECT_STREQ(buffer.data(), named.c_str());
  // "SND:" is four characters, so the kept pointer is the plain path inside the caller's buffer,
  // which must therefore outlive the playback.
  EXPECT_EQ(talk.request.keptPath, buffer.data() + 4);
  EXPECT_TRUE(talk.request.loop);

  media::MoviePlayer movie;
  std::vector<char> plainBuffer(plain.begin(), plain.end());
  plainBuffer.push_back('\0');
  EXPECT_TRUE(fm_->mwPlyStartFnameLp(&movie, plainBuffer.data()));
  // With no volume prefix the kept pointer is the start of the buffer.
  EXPECT_EQ(movie.request.keptPath, plainBuffer.data());

  // A member of an archive is played as a range of the archive's file.
  XafBuilder b;
  const int d = b.directory(-1, "movie");
  const int m = b.file(d, "intro.sfd", patternBytes(5000, 2));
  const std::string archive = b.writeTo(dir_, "DEMO.xaf");
  VolumeXAF demo;
  ASSERT_TRUE(demo.open(archive.c_str(), 2048));
  ASSERT_TRUE(fm_->registerVolume(&demo, "DEMO"));
  EXPECT_TRUE(fm_->mwPlyStartFname(&movie, "DEMO:movie/intro.sfd"));
  EXPECT_EQ(movie.request.source, media::PlaySource::kRange);
  EXPECT_EQ(std::string(movie.request.path), archive);
  EXPECT_EQ(movie.request.startSector, static_cast<int32_t>(b.startBlockOf(m)));
  // 5000 bytes need three sectors of 2048: two hold 4096, and the third takes the remaining 904.
  EXPECT_EQ(movie.request.sectorCount, 3);
  char lp[] = "DEMO:movie/intro.sfd";
  EXPECT_TRUE(fm_->ADXT_StartFnameLp(&talk, lp));
  EXPECT_EQ(talk.request.source, media::PlaySource::kRange);
  // Unlike the plain file above, the kit keeps no pointer into the caller's buffer here.
  EXPECT_EQ(talk.request.keptPath, demo._szPath) << "the archive's path lives as long as the volume";
  EXPECT_FALSE(fm_->ADXT_StartFname(&talk, "DEMO:movie")) << "a directory";
  EXPECT_FALSE(fm_->ADXT_StartFname(nullptr, plain.c_str()));
  fm_->unregisterVolume("SND");
  fm_->unregisterVolume("DEMO");
}

TEST_F(FileManagerTest, CacheHooksReportSuccess) {
  // The names need not exist: the Linux hooks ignore their arguments.
  EXPECT_TRUE(FileManager::enableCache("a", "b", 10));
  FileManager::disableCache();
  EXPECT_TRUE(FileManager::reloadCache());
  char path[8] = "x";
  fm_->fixFilePath(path, sizeof path);
  // The path comes back unchanged on this platform.
  EXPECT_STREQ(path, "x");
}

}  // namespace
}  // namespace gorlan
