// The silent sound kit: its clock, statuses, partitions, streams, the initialisation checks and
// the bounded call log.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/ADXM.h"
#include "platform/media/SoundKit.h"
#include "platform/tests/TempDir.h"

namespace {

// Drives the kit through its public calls and reads statuses back, with no real time involved:
// SetUp makes every step worth 10 ms, so a test counts steps where it would otherwise wait. Cue
// sheets and players move on with criAu_ExecuteMain, partitions and streams with ADXM_ExecMain.
// Loads and starts take effect at the next such step, which is why most checks come after one. The
// kit's state is global, so SetUp resets the partitions, steps and call log before each test.
class SoundKitTest : public ::testing::Test {
protected:
  void SetUp() override {
    media::resetPartitions();
    media::setAudioFrameStep(10);
    media::setAdxStep(10);
    media::setCallLogEnabled(true);
    media::clearCallLog();
  }
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so
  // need a void function. The path comes back even when the file could not be opened.
  std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  vantortest::TempDir dir_{"vantor-soundkit-"};
};

TEST_F(SoundKitTest, CuesEndAfterTheirDurationOrLoopUntilStopped) {
  // Each entry is id, part count and duration in ms: cue 0 has three parts and loops because its
  // duration is 0, cue 5 has one part and lasts 35 ms.
  const std::vector<uint8_t> image = media::makeCueSheetImage({{0, 3, 0}, {5, 1, 35}});
  CriAuCueSheet sheet = criAuCueSheet_Create(nullptr, 0);
  ASSERT_EQ(criAuCueSheet_StartLoadMemory(sheet, image.data(), static_cast<int32_t>(image.size())), 1);
  CriAuPlayer loop = criAuPly_Create(nullptr);
  CriAuPlayer once = criAuPly_Create(nullptr);
  CriAuPlayer missing = criAuPly_Create(nullptr);
  criAuPly_PlayCue(loop, sheet, 0);
  criAuPly_PlayCue(once, sheet, 5);
  // The sheet has no cue 9, but that shows as a negative status only once the sheet has loaded.
  criAuPly_PlayCue(missing, sheet, 9);
  EXPECT_EQ(criAuPly_GetStatus(once), CRIAUPLY_STATUS_PREP);  // the sheet is still loading
  // This step completes the load and starts the cues, but counts nothing towards their length:
  // three more steps make 30 ms, and the fourth, at 40, passes cue 5's 35.
  criAu_ExecuteMain();
  EXPECT_EQ(criAuCueSheet_GetStatusLoad(sheet), CRIAU_LOAD_COMPLETE);
  EXPECT_EQ(criAuPly_GetStatus(once), CRIAUPLY_STATUS_PLAYING);
  EXPECT_EQ(criAuPly_GetNumIcsPart(loop), 3);
  EXPECT_LT(criAuPly_GetStatus(missing), 0);
  for (int i = 0; i < 3; ++i) criAu_ExecuteMain();
  EXPECT_EQ(criAuPly_GetStatus(once), CRIAUPLY_STATUS_PLAYING);  // 30 of 35 ms
  criAu_ExecuteMain();
  EXPECT_EQ(criAuPly_GetStatus(once), CRIAUPLY_STATUS_PLAYEND);
  for (int i = 0; i < 100; ++i) criAu_ExecuteMain();
  EXPECT_EQ(criAuPly_GetStatus(loop), CRIAUPLY_STATUS_PLAYING);
  criAuPly_Stop(loop);
  EXPECT_EQ(criAuPly_GetStatus(loop), CRIAUPLY_STATUS_STOP);
  // Part volumes can still be set and read on a stopped player. Part 2 is the last of the three,
  // counted from 0.
  criAuPly_SetVolumeIcsPart(loop, 2, 0.25f);
  criAuPly_SetVolumeIcsPart(loop, 99, 0.5f);  // no such part: ignored
  EXPECT_FLOAT_EQ(criAuPly_GetVolumeIcsPart(loop, 2), 0.25f);
  criAuCueSheet_Destroy(sheet);  // its players stop with it
  for (CriAuPlayer p : {loop, once, missing}) criAuPly_Destroy(p);
}

TEST_F(SoundKitTest, PartitionsLoadAtTheNextStepOrFail) {
  const std::string good = writeFile("a.afs", media::makeArchive({25, 0}));
  std::vector<uint8_t> cut = media::makeArchive({25});
  // One byte short, the archive is still accepted by the load call; the damage shows only in the
  // partition's status after a step.
  cut.pop_back();
  const std::string bad = writeFile("b.afs", cut);
  // Partition numbers outside 0 to 255 are refused at once with -1, unlike a bad or absent file,
  // which fails later.
  EXPECT_EQ(ADXF_LoadPartitionNw(-1, good.c_str(), nullptr, nullptr), -1);
  EXPECT_EQ(ADXF_LoadPartitionNw(256, good.c_str(), nullptr, nullptr), -1);
  ASSERT_EQ(ADXF_LoadPartitionNw(3, good.c_str(), nullptr, nullptr), 0);
  ASSERT_EQ(ADXF_LoadPartitionNw(4, bad.c_str(), nullptr, nullptr), 0);
  ASSERT_EQ(ADXF_LoadPartitionNw(5, dir_.file("none.afs").c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(ADXF_GetPtStat(3), ADXF_STATUS_READING);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetPtStat(3), ADXF_STATUS_DONE);
  EXPECT_EQ(ADXF_GetPtStat(4), ADXF_STATUS_FAILED);
  EXPECT_EQ(ADXF_GetPtStat(5), ADXF_STATUS_FAILED);
  EXPECT_EQ(ADXF_GetPtStat(6), ADXF_STATUS_UNUSED);

  unsigned char work[64];
  _adx_talk* once = ADXT_Create(2, work, sizeof work);
  _adx_talk* loop = ADXT_Create(2, work, sizeof work);
  _adx_talk* wrong = ADXT_Create(2, work, sizeof work);
  ASSERT_NE(once, nullptr);
  // The streams were given the same work buffer, yet each must have an input of its own.
  EXPECT_NE(once->sjoInput, loop->sjoInput);
  ADXT_StartAfs(once, 3, 0);
  ADXT_StartAfsLp(loop, 3, 0);
  ADXT_StartAfs(wrong, 4, 0);
  ADXM_ExecMain();
  EXPECT_EQ(ADXT_GetStat(once), ADXT_STAT_PLAYING);
  EXPECT_EQ(ADXT_GetStat(wrong), ADXT_STAT_ERROR);
  // The first step started the streams at 0 ms, so these three reach 30 ms and end the 25 ms
  // entry, while the looping stream plays the same entry on.
  for (int i = 0; i < 3; ++i) ADXM_ExecMain();
  EXPECT_EQ(ADXT_GetStat(once), ADXT_STAT_PLAYEND);
  EXPECT_EQ(ADXT_GetStat(loop), ADXT_STAT_PLAYING);
  // Shutting down stops even a looping stream, but the handles stay valid to query and must still
  // be destroyed.
  ADXM_ShutdownFramework();
  EXPECT_EQ(ADXT_GetStat(loop), ADXT_STAT_STOP);
  EXPECT_EQ(ADXT_Create(2, nullptr, 64), nullptr);
  for (_adx_talk* t : {once, loop, wrong}) ADXT_Destroy(t);
}

TEST_F(SoundKitTest, AChannelStreamKeepsItsOutputVolumeAndStopsAtOnce) {
  const std::string good = writeFile("v.afs", media::makeArchive({500}));
  ASSERT_EQ(ADXF_LoadPartitionNw(7, good.c_str(), nullptr, nullptr), 0);
  ADXM_ExecMain();
  AdxcsCprm record;
  record.word[1] = 1;
  // The work size is computed from the record, so the record is filled in first and the same one
  // goes to both calls.
  std::vector<unsigned char> work(static_cast<size_t>(ADXCS_CalcWorkCprm(&record)));
  ADXCS voice = ADXCS_Create(&record, work.data(), static_cast<int32_t>(work.size()));
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(ADXCS_GetOutVol(voice), 0);  // full volume before any is set
  ADXCS_SetOutVol(voice, -120);
  EXPECT_EQ(ADXCS_GetOutVol(voice), -120);
  ADXCS_SetOutVol(voice, ADXCS_GetOutVol(voice) - 5);
  EXPECT_EQ(ADXCS_GetOutVol(voice), -125);
  ADXCS_StartAfs(voice, 7, 0);
  ADXM_ExecMain();
  EXPECT_EQ(ADXCS_GetStat(voice), ADXCS_STAT_PLAYING);
  ADXCS_Stop(voice);
  EXPECT_EQ(ADXCS_GetStat(voice), ADXCS_STAT_STOP);
  // 80 steps are 800 ms, well past the 500 ms entry: a stopped stream whose time still ran would
  // have reached its end by now.
  for (int i = 0; i < 80; ++i) ADXM_ExecMain();
  EXPECT_EQ(ADXCS_GetStat(voice), ADXCS_STAT_STOP);  // a stopped stream never ends by itself
  EXPECT_EQ(ADXCS_GetOutVol(voice), -125);           // stopping keeps the volume
  // Null streams are ignored.
  ADXCS_SetOutVol(nullptr, -10);
  ADXCS_Stop(nullptr);
  EXPECT_EQ(ADXCS_GetOutVol(nullptr), 0);
  ADXCS_Destroy(voice);
}

TEST_F(SoundKitTest, AHeldPartitionStaysReadingUntilLetGoOrReset) {
  const std::string good = writeFile("a.afs", media::makeArchive({25}));
  std::vector<uint8_t> cut = media::makeArchive({25});
  cut.pop_back();
  const std::string bad = writeFile("b.afs", cut);
  media::holdPartitionLoads(true);
  ASSERT_EQ(ADXF_LoadPartitionNw(1, good.c_str(), nullptr, nullptr), 0);
  ASSERT_EQ(ADXF_LoadPartitionNw(2, bad.c_str(), nullptr, nullptr), 0);
  // Without the hold a single step would finish both loads.
  for (int i = 0; i < 20; ++i) ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetPtStat(1), ADXF_STATUS_READING);
  EXPECT_EQ(ADXF_GetPtStat(2), ADXF_STATUS_READING);
  // Let go, the reads end as they would have: the good one loaded, the cut one failed.
  media::holdPartitionLoads(false);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetPtStat(1), ADXF_STATUS_DONE);
  EXPECT_EQ(ADXF_GetPtStat(2), ADXF_STATUS_FAILED);

  // Loaded again, twice while held, and once after the others ended: each load ends at the
  // step after it, with the last load's result.
  media::holdPartitionLoads(true);
  // The damaged archive goes first and the good one second into the same partition, so DONE can
  // only come from the later load.
  ASSERT_EQ(ADXF_LoadPartitionNw(1, bad.c_str(), nullptr, nullptr), 0);
  ASSERT_EQ(ADXF_LoadPartitionNw(1, good.c_str(), nullptr, nullptr), 0);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetPtStat(1), ADXF_STATUS_READING);
  media::holdPartitionLoads(false);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetPtStat(1), ADXF_STATUS_DONE);
  for (int i = 0; i < 3; ++i) ADXM_ExecMain();
  // 255 is the highest partition number. Its failure must leave partition 1 as it was.
  ASSERT_EQ(ADXF_LoadPartitionNw(255, bad.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(ADXF_GetPtStat(255), ADXF_STATUS_READING);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetPtStat(255), ADXF_STATUS_FAILED);
  EXPECT_EQ(ADXF_GetPtStat(1), ADXF_STATUS_DONE);

  // A reset lets loads finish again, also one reset away while it was reading.
  media::holdPartitionLoads(true);
  ASSERT_EQ(ADXF_LoadPartitionNw(7, good.c_str(), nullptr, nullptr), 0);
  // The reset drops the pending read and also lifts the hold: the next load finishes in one step
  // without holdPartitionLoads(false), and partition 7 stays unused.
  media::resetPartitions();
  EXPECT_EQ(ADXF_GetPtStat(7), ADXF_STATUS_UNUSED);
  ASSERT_EQ(ADXF_LoadPartitionNw(1, good.c_str(), nullptr, nullptr), 0);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetPtStat(1), ADXF_STATUS_DONE);
  EXPECT_EQ(ADXF_GetPtStat(7), ADXF_STATUS_UNUSED);
}

TEST_F(SoundKitTest, TheInitialisationRecordNeedsAHeapAndAlignedMemory) {
  unsigned char memory[256];
  CriHeap heap = criHeap_Create(memory, sizeof memory);
  ASSERT_NE(heap, nullptr);
  CriAuInitializeParameter_KESTRAVON p;
  EXPECT_EQ(criAu_SetupInitializeParameter_KESTRAVON(&p), 0);
  p.heap = heap;
  // One byte over 4096 is refused, while 8192, twice 4096, is accepted below.
  p.soundMemorySize = 4097;
  EXPECT_EQ(criAu_SetupInitializeParameter_KESTRAVON(&p), 0);
  p.soundMemorySize = 8192;
  EXPECT_EQ(criAu_SetupInitializeParameter_KESTRAVON(&p), 1);
  EXPECT_EQ(media::lastInitializeParameter().soundMemorySize, 8192u);
  criAu_Finalize();
  criHeap_Destroy(heap);
  EXPECT_EQ(criHeap_Create(nullptr, 10), nullptr);
}

TEST_F(SoundKitTest, TheCallLogKeepsTheNewestCallsUpToItsLimit) {
  // The calls are numbered 0 to limit + 9 by their argument, so the ten oldest, 0 to 9, fall out
  // and the log runs from 10 to limit + 9. A call on a null player is logged too.
  for (size_t i = 0; i < media::kCallLogLimit + 10; ++i) criAuPly_SetControlIcs(nullptr, static_cast<int32_t>(i));
  const std::vector<media::KitCall> log = media::callLog();
  ASSERT_EQ(log.size(), media::kCallLogLimit);
  EXPECT_EQ(log.front().i[0], 10);
  EXPECT_EQ(log.back().i[0], static_cast<int64_t>(media::kCallLogLimit + 9));
  media::clearCallLog();
  // The log is emptied before it is switched off, so anything found at the end could only be the
  // step made while it was off.
  media::setCallLogEnabled(false);
  criAu_ExecuteMain();
  media::setCallLogEnabled(true);
  EXPECT_TRUE(media::callLog().empty());
}

// Two threads step the kit while a third plays: the kit's steps and calls are safe together.
TEST_F(SoundKitTest, StepsFromTwoThreadsAndPlaysTogether) {
  const std::vector<uint8_t> image = media::makeCueSheetImage({{0, 1, 20}});
  CriAuCueSheet sheet = criAuCueSheet_Create(nullptr, 0);
  ASSERT_EQ(criAuCueSheet_StartLoadMemory(sheet, image.data(), static_cast<int32_t>(image.size())), 1);
  std::atomic<bool> run{true};
  // No ASSERT may follow while the threads run: its early return would destroy a joinable
  // std::thread, which ends the process.
  std::thread adx([&] {
    while (run.load()) ADXM_ExecMain();
  });
  std::thread audio([&] {
    while (run.load()) criAu_ExecuteMain();
  });
  for (int i = 0; i < 200; ++i) {
    CriAuPlayer p = criAuPly_Create(nullptr);
    // The sheet finishes loading on the audio thread, so the first players may still be waiting
    // for it; their status is read but not checked.
    criAuPly_PlayCue(p, sheet, 0);
    criAuPly_SetVolume(p, 0.5f);
    (void)criAuPly_GetStatus(p);
    criAuPly_Destroy(p);
  }
  // Both threads are joined before the sheet goes, since they use run by reference and step the
  // kit until then.
  run.store(false);
  adx.join();
  audio.join();
  criAuCueSheet_Destroy(sheet);
  // The count covers the whole kit, so each test has to destroy the players it creates.
  EXPECT_EQ(media::livePlayerCount(), 0);
}

}  // namespace
