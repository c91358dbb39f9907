// Fuzzes the sound kit's readers of sound banks and the mixer that plays what they accept. The
// first byte chooses what the rest is: 0 a cue-sheet image, loaded and each of its first cues
// played with changing pitch, control, pan and sends; 1 an archive, loaded as a partition and
// its first entries streamed; 2 a movie file, started with its sound track; 3 a bare sample
// block. What a reader accepts must play, block after block, without a crash or a read outside
// its samples; what it refuses must leave nothing behind.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "platform/media/ADXM.h"
#include "platform/media/SoundKit.h"
#include "platform/tests/TempDir.h"

namespace {

using fuzzcheck::check;

struct World {
  World() : dir("media-sound-fuzz-") {
    media::setCallLogEnabled(false);
    media::setMemoryOutput(true);
    ADXLINUX_SetupSound(nullptr);
    criAu_Initialize();
    check(media::outputName() == "memory");
  }
  vantortest::TempDir dir;
};

World& world() {
  static World* w = new World;
  return *w;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// A few audio steps, each mixed; the output holds what the clock passed.
void play(int steps) {
  for (int i = 0; i < steps; ++i) {
    criAu_ExecuteMain();
    ADXM_ExecMain();
    media::renderDue();
  }
  const std::vector<int16_t> out = media::takeMemoryOutput();
  check(out.size() % 2 == 0);
}

void image(const uint8_t* data, size_t size) {
  std::vector<media::KitCue> cues;
  const bool ok = media::parseCueSheetImage(data, size, &cues);
  CriAuCueSheet sheet = criAuCueSheet_Create(nullptr, 0);
  const std::vector<uint8_t> copy(data, data + size);  // exactly size bytes on the heap
  check(criAuCueSheet_StartLoadMemory(sheet, copy.empty() ? nullptr : copy.data(),
                                      static_cast<int32_t>(copy.size())) == (ok ? 1 : 0));
  criAu_ExecuteMain();
  CriAuPlayer players[4];
  for (int i = 0; i < 4; ++i) {
    players[i] = criAuPly_Create(nullptr);
    const int32_t id = ok && static_cast<size_t>(i) < cues.size() ? static_cast<int32_t>(cues[i].id) : i;
    criAuPly_PlayCue(players[i], sheet, id);
    criAuPly_SetPitch(players[i], -2400.0f + 1600.0f * i);
    criAuPly_SetControlIcs(players[i], 330 * i);
    criAuPly_SetPan3dAngleOffset(players[i], 70.0f * i);
    const float wet[2] = {0.5f, 0.5f};
    criAuPly_SetWetSendLevel(players[i], 2, wet);
    criAuPly_SetVolumeIcsPart(players[i], i, 2.0f);
  }
  play(6);
  for (CriAuPlayer p : players) {
    const int32_t parts = criAuPly_GetNumIcsPart(p);
    check(parts >= 0 && parts <= static_cast<int32_t>(media::kMaxIcsParts));
  }
  criAuCueSheet_Destroy(sheet);  // its players stop with it
  play(1);
  for (CriAuPlayer p : players) criAuPly_Destroy(p);
}

void archive(const uint8_t* data, size_t size) {
  World& w = world();
  const std::string path = w.dir.file("bank.afs");
  if (!writeFile(path, data, size)) return;
  std::vector<media::ArchiveEntry> entries;
  const bool ok = media::parseArchiveOf(data, size, &entries);
  media::resetPartitions();
  check(ADXF_LoadPartitionNw(7, path.c_str(), nullptr, nullptr) == 0);
  ADXM_ExecMain();
  check(ADXF_GetPtStat(7) == (ok ? ADXF_STATUS_DONE : ADXF_STATUS_FAILED));
  unsigned char work[64];
  _adx_talk* talk = ADXT_Create(2, work, sizeof work);
  ADXT_StartAfsLp(talk, 7, 0);
  ADXT_SetOutVol(talk, -60);
  AdxcsCprm record;
  std::vector<unsigned char> channelWork(static_cast<size_t>(ADXCS_CalcWorkCprm(&record)));
  ADXCS channel = ADXCS_Create(&record, channelWork.data(), static_cast<int32_t>(channelWork.size()));
  ADXCS_StartAfs(channel, 7, 1);
  play(6);
  ADXT_Destroy(talk);
  ADXCS_Destroy(channel);
  media::resetPartitions();
  play(1);
}

void movie(const uint8_t* data, size_t size) {
  World& w = world();
  const std::string path = w.dir.file("movie.sfd");
  if (!writeFile(path, data, size)) return;
  MwsfdCrePrm record;
  record.maxWidth = 64;
  record.maxHeight = 64;
  std::vector<unsigned char> work(static_cast<size_t>(mwPlyCalcWorkCprmSfd(&record)));
  record.work = work.data();
  record.workSize = static_cast<uint32_t>(work.size());
  void* player = mwPlyCreateSofdec(&record);
  check(player != nullptr);
  mwPlyStartFname(player, path.c_str());
  mwPlySetOutVol(player, -30);
  for (int i = 0; i < 4; ++i) mwPlyUpdateTime(player);
  play(4);
  mwPlyDestroy(player);
  play(1);
}

void block(const uint8_t* data, size_t size) {
  size_t at = 0;
  media::SampleBlock b;
  if (!media::readSampleBlock(data, size, &at, &b)) {
    check(at == 0);
    return;
  }
  check(at >= media::kSampleHeaderSize && at <= size);
  check(!b.pcm.empty() && (!b.loops || b.loopStart < b.pcm.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  world();
  const uint8_t* rest = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 4) {
    case 0:
      image(rest, n);
      break;
    case 1:
      archive(rest, n);
      break;
    case 2:
      movie(rest, n);
      break;
    default:
      block(rest, n);
      break;
  }
  return 0;
}
