// The sound part of the default data tree.
#include "tools/mksound/SoundDataMaker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "game/carsim/KelmCarTables.h"
#include "game/carsim/OtherCarBase.h"
#include "game/sound/CourseSongList.h"
#include "game/sound/EngineSound.h"
#include "game/sound/inc/cuesheet.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"

namespace mksound {

namespace {

CAudio::CACueSheet* makeRoot(const Sheet& sheet) {
  auto* root = static_cast<CAudio::CACueSheet*>(CAudio::CACueSheet::getClassObject()->_create());
  if (root == nullptr) return nullptr;
  if (!sheet.image.empty()) root->_cuesheetbin.assign(sheet.image.data(), static_cast<uint32_t>(sheet.image.size()));
  root->_afsname.set(sheet.afsname.c_str());
  root->_cuelist.setArraySize(static_cast<int32_t>(sheet.cues.size()));
  for (size_t i = 0; i < sheet.cues.size(); ++i) {
    CAudio::CACueList& c = root->_cuelist[static_cast<int32_t>(i)];
    c.id = sheet.cues[i].id;
    c.name.set(sheet.cues[i].name.c_str());
    c.hash = CAudio::CACueSheet::hashName(sheet.cues[i].name.c_str());
  }
  return root;
}

bool makeDir(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// An audio sheet of cues 0..n-1 named in order, each of the given parts and duration.
Sheet audioSheet(const std::vector<std::string>& names, uint32_t parts, uint32_t durationMs) {
  Sheet s;
  std::vector<media::KitCue> kitCues;
  for (size_t i = 0; i < names.size(); ++i) {
    kitCues.push_back({static_cast<uint32_t>(i), parts, durationMs});
    s.cues.push_back({static_cast<uint32_t>(i), names[i]});
  }
  s.image = media::makeCueSheetImage(kitCues);
  return s;
}

}  // namespace

std::vector<uint8_t> sheetBytes(const Sheet& sheet) {
  CAudio::CACueSheet* root = makeRoot(sheet);
  if (root == nullptr) return {};
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  const bool ok = writer.serialize(root, "sheet.kbo", "sheet", &sink);
  root->unlink();
  if (!ok) return {};
  return std::vector<uint8_t>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) return false;
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

bool writeSheet(const std::string& path, const Sheet& sheet) {
  const std::vector<uint8_t> bytes = sheetBytes(sheet);
  return !bytes.empty() && writeBytes(path, bytes);
}

const std::vector<std::string>& effectCueNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {
        "start_signal_3_2_1", "start_signal_go",     "check_point",         "time_extend_counter", "time_aleat",
        "miss",               "laptime_newrecord",   "credit_cell_sound_1", "credit_cell_sound_2",
    };
    // The player car's cues, then its families' blow-off and rev-alert cues.
    const auto add = [&n](const char* name) {
      if (name != nullptr && std::find(n.begin(), n.end(), name) == n.end()) n.emplace_back(name);
    };
    for (const KelmCueName& cue : KelmCarCue) add(cue.name);
    for (const CarFamilyCues& family : CarFamilyCueTbl) {
      add(family.blowOff);
      add(family.revAlert);
    }
    // The other cars' exhaust cues.
    add(cOtherCarBase::kCueAfterfire);
    add(cOtherCarBase::kCueMisfire);
    return n;
  }();
  return names;
}

bool isLoopingEffect(const std::string& name) {
  for (const KelmCueName& cue : KelmCarCue) {
    if (name == cue.name) return cue.bLoop;
  }
  // The rev alert sounds while the limiter holds.
  for (const CarFamilyCues& family : CarFamilyCueTbl) {
    if (family.revAlert != nullptr && name == family.revAlert) return true;
  }
  return false;
}

const std::vector<std::string>& musicCueNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {
        "SONG:SELECT01", "SONG:RACE01", "SONG:RACE02", "SONG:RESULT01", "VOICE:READY", "VOICE:GO", "VOICE:FINISH",
    };
    // Every race song the course and rival tables can name.
    for (const char* song : course_song_list) {
      if (std::find(n.begin(), n.end(), song) == n.end()) n.emplace_back(song);
    }
    return n;
  }();
  return names;
}

std::vector<std::pair<std::string, Sheet>> soundSheets() {
  std::vector<std::pair<std::string, Sheet>> out;
  // Effects: cues of one part; one-shots last half a second to two seconds, loops sound until
  // stopped.
  {
    Sheet se;
    std::vector<media::KitCue> kitCues;
    const auto& names = effectCueNames();
    for (size_t i = 0; i < names.size(); ++i) {
      const uint32_t duration = isLoopingEffect(names[i]) ? 0 : 500 + 200 * static_cast<uint32_t>(i % 9);
      kitCues.push_back({static_cast<uint32_t>(i), 1, duration});
      se.cues.push_back({static_cast<uint32_t>(i), names[i]});
    }
    se.image = media::makeCueSheetImage(kitCues);
    out.emplace_back("SOUND/kvz/se.kbo", se);
  }
  // Music and voices: the entries of the archive beside the sheet.
  {
    Sheet music;
    music.afsname = "vynt5.afs";
    const auto& names = musicCueNames();
    for (size_t i = 0; i < names.size(); ++i) music.cues.push_back({static_cast<uint32_t>(i), names[i]});
    out.emplace_back("SOUND/vynt5.kbo", music);
  }
  // Engines: a looping three-part interactive cue per bank.
  for (const char* stem : EngineSound::kEngineStems) {
    const std::string s(stem);
    for (const std::string& file : {s + ".kbo", s + "_muf.kbo", "rivcar_" + s + ".kbo", "rivcar_" + s + "_muf.kbo"}) {
      out.emplace_back("SOUND/kvz/" + file, audioSheet({"engine"}, 3, 0));
    }
  }
  out.emplace_back("SOUND/kvz/squeal_wet.kbo", audioSheet({"squeal_l", "squeal_r"}, 2, 0));
  out.emplace_back("SOUND/kvz/squeal_dry.kbo", audioSheet({"squeal_l", "squeal_r"}, 2, 0));
  out.emplace_back("SOUND/kvz/turbo.kbo", audioSheet({"turbo"}, 1, 0));
  out.emplace_back("SOUND/kvz/supercharger.kbo", audioSheet({"supercharger"}, 1, 0));
  out.emplace_back("SOUND/kvz/roadnoise.kbo", audioSheet({"roadnoise"}, 1, 0));
  return out;
}

bool writeSoundTree(const std::string& dataDir) {
  if (!makeDir(dataDir + "/SOUND") || !makeDir(dataDir + "/SOUND/kvz") || !makeDir(dataDir + "/ADVERTISE")) {
    return false;
  }
  for (const auto& [path, sheet] : soundSheets()) {
    if (!writeSheet(dataDir + "/" + path, sheet)) return false;
  }
  std::vector<uint32_t> durations;
  // Songs play a minute and a half, voices a moment.
  for (const std::string& name : musicCueNames()) durations.push_back(name.rfind("SONG:", 0) == 0 ? 90000 : 1500);
  if (!writeBytes(dataDir + "/SOUND/vynt5.afs", media::makeArchive(durations))) return false;
  // The attract movies: 640 x 360 at 29.97 Hz, 30 seconds.
  const std::vector<uint8_t> movie = media::makeMovie(640, 360, 899, 2997);
  return writeBytes(dataDir + "/ADVERTISE/movie50_c.sfd", movie) &&
         writeBytes(dataDir + "/ADVERTISE/movie50_j.sfd", movie);
}

}  // namespace mksound
