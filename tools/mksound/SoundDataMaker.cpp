// The sound part of the default data tree.
#include "tools/mksound/SoundDataMaker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "game/carsim/KelmCarTables.h"
#include "game/carsim/OtherCarBase.h"
#include "game/attract/CarRevCue.h"
#include "game/character/DemoStoryRows.h"
#include "game/timeattack/TARivalFiles.h"
#include "game/sound/CourseSongList.h"
#include "game/sound/EngineSound.h"
#include "game/sound/inc/cuesheet.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "tools/mksound/SoundSynth.h"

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

// An audio sheet of the given cues, named in order.
Sheet audioSheet(const std::vector<std::string>& names, std::vector<media::KitCue> cues) {
  Sheet s;
  for (size_t i = 0; i < names.size(); ++i) s.cues.push_back({cues[i].id, names[i]});
  s.image = media::makeCueSheetImage(cues);
  return s;
}

std::vector<std::pair<std::string, Sheet>> makeSheets() {
  std::vector<std::pair<std::string, Sheet>> out;
  // Effects: a cue of one part each, a loop or a one-shot as the game plays it.
  {
    const auto& names = effectCueNames();
    std::vector<media::KitCue> cues;
    for (size_t i = 0; i < names.size(); ++i) {
      cues.push_back(effectCue(static_cast<uint32_t>(i), names[i], isLoopingEffect(names[i])));
    }
    out.emplace_back("SOUND/kvz/se.kbo", audioSheet(names, std::move(cues)));
  }
  // Music and voices: the entries of the archive beside the sheet.
  {
    Sheet music;
    music.afsname = "vynt5.afs";
    const auto& names = musicCueNames();
    for (size_t i = 0; i < names.size(); ++i) music.cues.push_back({static_cast<uint32_t>(i), names[i]});
    out.emplace_back("SOUND/vynt5.kbo", music);
  }
  // Engines: the three-part engine cue of each engine, with and without the sports muffler,
  // for the player's car and for the others.
  for (const char* stem : EngineSound::kEngineStems) {
    const std::string s(stem);
    out.emplace_back("SOUND/kvz/" + s + ".kbo", audioSheet({"engine"}, {engineCue(s, false, false)}));
    out.emplace_back("SOUND/kvz/" + s + "_muf.kbo", audioSheet({"engine"}, {engineCue(s, true, false)}));
    out.emplace_back("SOUND/kvz/rivcar_" + s + ".kbo", audioSheet({"engine"}, {engineCue(s, false, true)}));
    out.emplace_back("SOUND/kvz/rivcar_" + s + "_muf.kbo", audioSheet({"engine"}, {engineCue(s, true, true)}));
  }
  for (const bool wet : {true, false}) {
    out.emplace_back(wet ? "SOUND/kvz/squeal_wet.kbo" : "SOUND/kvz/squeal_dry.kbo",
                     audioSheet({"squeal_l", "squeal_r"}, {squealCue(0, wet, false), squealCue(1, wet, true)}));
  }
  out.emplace_back("SOUND/kvz/turbo.kbo", audioSheet({"turbo"}, {turboCue()}));
  out.emplace_back("SOUND/kvz/supercharger.kbo", audioSheet({"supercharger"}, {superchargerCue()}));
  out.emplace_back("SOUND/kvz/roadnoise.kbo", audioSheet({"roadnoise"}, {roadNoiseCue()}));
  return out;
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
        // The rain of a wet course, and the menus' cursor, decide and cancel.
        "rain",               "cursol_move",         "decide",              "cancel",
        // The selection screens' decide, choice, page, button, roulette and stop cues.
        "kettei_norm",        "select_a",            "select_b",            "button02",
        "class_gauge_stop",
        // The card entry's completion and countdown warning cues.
        "complete",           "time_aleat_light",
        // The garage's scrap confirmation.
        "garage_scrap_decide",
        // The mode select's challenger notice.
        "rival_found",
        // The after-game steps: the card eject's bell, the frame choice, the event result's
        // score movement and the stamp card.
        "card_eject_bell", "event_myframe", "event_result_spirit_move", "event_stamp_sheet_display",
        "event_stamp_sealing", "event_stamp_typewriting", "event_stamp_myframe_get", "event_stamp_sc_acquire_right",
        // The tuning shop's purchase report.
        "parts_equipping",
        // The battle outcome: the avatar points, the avatar slot, the class gauge and the
        // pride counter, the rival challenge's race start.
        "rankup_se", "parts_buy", "info_dialog", "class_levelgauge_start", "class_levelgauge_updown",
        "pride_count_up", "pride_count_down", "race_start_aura", "finish",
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
  if (name == "rain") return true;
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
        // The game over and the event result.
        "SONG:GAME_OVER", "SONG:RESULT02",
        // The previous event report's jingles and the rival challenge's music and panel sounds.
        "SONG:PRIZE_RANGE_IN", "SONG:PRIZE_RANGE_OUT", "SONG:RIVAL_CHALLENGE", "SE:RIVAL_CHALLANGE_SE_A",
        "SE:RIVAL_CHALLANGE_SE_B", "SE:RIVAL_CHALLANGE_SE_C",
        // The driver-class result's notices and jingles, the rival challenge's bonus and its
        // race's end songs.
        "SE:CLASS_UP_TRAILER", "SE:CLASS_KEEP_UP", "SE:CLASS_UPDOWN_TRAILER", "SE:CLASS_KEEP_DOWN",
        "SE:CLASS_UP_JINGLE_SE_SS", "SE:CLASS_UP_JINGLE_SE", "SE:CLASS_DOWN_JINGLE_SE_SS", "SE:CLASS_DOWN_JINGLE_SE",
        "SE:RIVAL_DEFEAT_BONUS", "SONG:TIME_UP_R8", "SONG:WIN_R8", "SONG:LOSE_R8",
    };
    // Every race song the course and rival tables can name.
    for (const char* song : course_song_list) {
      if (std::find(n.begin(), n.end(), song) == n.end()) n.emplace_back(song);
    }
    // The rivals' spoken race lines.
    for (int32_t r = 0; r < demo_rows::kRivalCount; ++r) {
      for (int32_t i = 0; i < demo_rows::kOwnLineCues; ++i) {
        char cue[32];
        demo_rows::lineCue(r, i, cue, sizeof cue);
        n.emplace_back(std::string("VC:RACE:") + cue);
      }
    }
    for (const char* cue : demo_rows::kOtherSpeakerCue) n.emplace_back(std::string("VC:RACE:") + cue);
    // The cut scenes' voices, their music and the characters' aura.
    for (int32_t r = 0; r < demo_rows::kRivalCount; ++r) {
      for (int32_t s = 0; s < demo_rows::kSceneCount; ++s) {
        for (int32_t c = 1; c <= demo_rows::kSceneCuts[s]; ++c) {
          char clip[32];
          demo_rows::cutVoiceClip(r, demo_rows::kScene[s], c, clip, sizeof clip);
          n.emplace_back(std::string(demo_rows::kCutVoicePrefix) + clip);
        }
      }
    }
    n.emplace_back(std::string(demo_rows::kCutMusicPrefix) + demo_rows::kCutMusicClip);
    n.emplace_back(demo_rows::kAuraCue);
    // The car families' revs of the car choice.
    for (const char* cue : car_rev::kRevCue) n.emplace_back(cue);
    // The mode select's and the event mode's music.
    n.emplace_back("SONG:SELECT02");
    n.emplace_back("SONG:EVENT_MODE");
    // The time attack's goal and time-up jingles, and the circuit's rival comments.
    n.emplace_back("SONG:WIN_R8");
    n.emplace_back("SONG:TIME_UP_R8");
    for (int32_t r = 0; r < ta_rivals::kCourseRows; ++r) {
      const ta_rivals::Course& course = ta_rivals::kCourse[r];
      if (std::string(course.name) != "Ringwood") continue;
      for (int32_t t = 0; t < 2; ++t) {
        for (int32_t s = 1; s <= ta_rivals::kScenesPerRival; ++s) {
          const int32_t first = ta_rivals::firstVoiceLine(ta_rivals::sceneNumber(r, t, s));
          const int32_t lines = course.key[t][1] != nullptr ? 2 : 1;
          for (int32_t v = first; v < first + lines; ++v) {
            char clip[32];
            ta_rivals::voiceClip(course, t, s, v, clip, sizeof clip);
            n.emplace_back(std::string(ta_rivals::kVoicePrefix) + clip);
          }
        }
      }
    }
    // The story: the data tree's rivals' entry, win and lose songs of their talks, the race's
    // outcome songs, the next rival's preview cues, the conquest's cues and the ending song.
    for (const char* cue : {"SONG:RIVAL_IN_01", "SONG:RIVAL_IN_02", "SONG:RIVAL_IN_03", "SONG:RIVAL_IN_09A",
                            "SONG:RIVAL_IN_09B", "SONG:RIVAL_WIN_01", "SONG:RIVAL_WIN_02", "SONG:RIVAL_WIN_03",
                            "SONG:RIVAL_WIN_07", "SONG:RIVAL_LOSE_01", "SONG:RIVAL_LOSE_02", "SONG:RIVAL_LOSE_03",
                            "SONG:RIVAL_LOSE_06", "SONG:WIN_R8", "SONG:LOSE_R8", "SONG:TIME_UP_R8",
                            "SE:NEXT_RIVAL_STANDARD", "SE:NEXT_RIVAL_STAGEBOSS", "SE:TOUGE_CLEAR_A2", "SE:TOUGE_CLEAR_A3",
                            "SE:TOUGE_CLEAR_A4", "SE:TOUGE_CLEAR_B", "SONG:ZOBU_16_HOMEWARD"}) {
      if (std::find(n.begin(), n.end(), cue) == n.end()) n.emplace_back(cue);
    }
    return n;
  }();
  return names;
}

const std::vector<std::pair<std::string, Sheet>>& soundSheets() {
  // Made once: the sounds take a moment to make.
  static const std::vector<std::pair<std::string, Sheet>> sheets = makeSheets();
  return sheets;
}

std::vector<uint8_t> musicArchive() {
  std::vector<media::ArchiveEntry> entries;
  for (const std::string& name : musicCueNames()) {
    media::ArchiveEntry e;
    e.sampled = true;
    e.sample = name.rfind("SONG:", 0) == 0 ? tune(name) : (name.rfind("SE:REV_", 0) == 0 ? rev(name) : voice(name));
    entries.push_back(std::move(e));
  }
  return media::makeArchiveOf(entries);
}

std::vector<uint8_t> attractMovie() {
  // The attract movie's picture, 1360 x 768 (colour planes 680 x 384), at 29.97 Hz, 5 seconds,
  // with the attract tune as its sound track.
  const media::SampleBlock track = tune("ATTRACT");
  return media::makeMovie(1360, 768, 150, 2997, &track);
}

bool writeSoundTree(const std::string& dataDir) {
  if (!makeDir(dataDir + "/SOUND") || !makeDir(dataDir + "/SOUND/kvz") || !makeDir(dataDir + "/ADVERTISE")) {
    return false;
  }
  for (const auto& [path, sheet] : soundSheets()) {
    if (!writeSheet(dataDir + "/" + path, sheet)) return false;
  }
  static const std::vector<uint8_t> archive = musicArchive();
  if (!writeBytes(dataDir + "/SOUND/vynt5.afs", archive)) return false;
  static const std::vector<uint8_t> movie = attractMovie();
  return writeBytes(dataDir + "/ADVERTISE/movie50_c.sfd", movie) &&
         writeBytes(dataDir + "/ADVERTISE/movie50_j.sfd", movie);
}

}  // namespace mksound
