// Fuzzes the sound banks' readers. The first byte chooses what the rest is: 0 a ".kbo" cue-sheet
// file, loaded as an audio sheet and as an ADX sheet and looked up by name; 1 a sound kit
// cue-sheet image handed to criAuCueSheet_StartLoadMemory and played; 2 an AFS archive loaded
// as a partition and played; 3 a ".sfd" movie started and fetched. Nothing may crash, and what
// loads must answer consistently.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/sound/CueSheet.h"
#include "game/sound/PlaySFD.h"
#include "game/sound/inc/cuesheet.h"
#include "kormelin/System.h"
#include "platform/media/ADXM.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

struct World {
  World() : dir("game-sound-fuzz-") {
    kormelin::System::initializeSystem(0, nullptr);
    media::setCallLogEnabled(false);
    manager = new caManager(8, 1 << 20, 1 << 20, 2, 1, nullptr, true);
  }
  // The sound thread ends before the kit's statics go.
  ~World() { delete manager; }
  vantortest::TempDir dir;
  caManager* manager = nullptr;
};

World& world() {
  static World w;
  return w;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

void sheetFile(const uint8_t* data, size_t size) {
  World& w = world();
  const std::string path = w.dir.file("bank.kbo");
  if (!writeFile(path, data, size)) return;
  {
    caCueSheetAudio audio(w.manager);
    const int handles = audio.load(path.c_str(), 2);
    check(handles >= 0 && handles <= 2);
    check(handles == 0 || audio.getSheet() != nullptr);
    if (const CAudio::CACueSheet* s = audio.getSheet()) {
      for (int32_t i = 0; i < s->_cuelist.getSize() && i < 16; ++i) {
        // A record whose stored hash is right is found (itself or an earlier one of its name).
        const char* name = s->_cuelist[i].name.getText();
        if (s->_cuelist[i].hash == CAudio::CACueSheet::hashName(name)) check(s->getCueID(name) != -1);
      }
      criAu_ExecuteMain();
      audio.play("check_point");
      audio.play(0ul);
      criAu_ExecuteMain();
    }
  }
  caCueSheetADX adx(w.manager);
  const int got = adx.load(path.c_str(), 1, 1);
  check(got >= 0 && got <= 2);
  check(got == 0 || adx.getPartitionID() >= 0);
  adx.play("SONG:SELECT01", false);
  adx.play(0ul, true);
}

void kitImage(const uint8_t* data, size_t size) {
  CriAuCueSheet sheet = criAuCueSheet_Create(nullptr, 0);
  std::vector<uint8_t> copy(data, data + size);  // exactly size bytes on the heap
  const int32_t ok = criAuCueSheet_StartLoadMemory(sheet, copy.empty() ? nullptr : copy.data(),
                                                   static_cast<int32_t>(copy.size()));
  criAu_ExecuteMain();
  const int32_t status = criAuCueSheet_GetStatusLoad(sheet);
  check(ok ? status == CRIAU_LOAD_COMPLETE : status == CRIAU_LOAD_ERROR);
  CriAuPlayer player = criAuPly_Create(caManager::criHeap);
  criAuPly_PlayCue(player, sheet, 0);
  criAu_ExecuteMain();
  const int32_t parts = criAuPly_GetNumIcsPart(player);
  check(parts >= 0 && parts <= static_cast<int32_t>(media::kMaxIcsParts));
  criAuPly_Destroy(player);
  criAuCueSheet_Destroy(sheet);
}

void archive(const uint8_t* data, size_t size) {
  World& w = world();
  const std::string path = w.dir.file("bank.afs");
  if (!writeFile(path, data, size)) return;
  ADXF_LoadPartitionNw(200, path.c_str(), nullptr, nullptr);
  ADXM_ExecMain();
  const int32_t status = ADXF_GetPtStat(200);
  check(status == ADXF_STATUS_DONE || status == ADXF_STATUS_FAILED || status == ADXF_STATUS_READING);
  caPlayADX* h = &w.manager->getADXHandles()[0];
  ADXT_StartAfs(h->adxt, 200, 0);
  ADXM_ExecMain();
  ADXT_Stop(h->adxt);
}

void movie(const uint8_t* data, size_t size) {
  World& w = world();
  const std::string path = w.dir.file("movie.sfd");
  if (!writeFile(path, data, size)) return;
  caPlaySFD player(nullptr);
  if (player.create(320, 240) != 0) return;
  std::string name = path;
  if (player.playfile(name.data()) == 0) {
    MwsfdYccPlane planes;
    if (player.getFrameYUV(planes) == 0) check(planes.y.width <= 320 && planes.y.height <= 240);
    std::vector<uint8_t> pixels(64 * 32 * 4);
    player.getFrame(pixels.data(), 64, 32);
  }
  player.destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* rest = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 4) {
    case 0:
      sheetFile(rest, n);
      break;
    case 1:
      kitImage(rest, n);
      break;
    case 2:
      archive(rest, n);
      break;
    default:
      movie(rest, n);
      break;
  }
  return 0;
}
