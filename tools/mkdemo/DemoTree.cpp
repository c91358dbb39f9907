/*
 * Builds the cut-scene tree: writeDemoTree writes the profile and shared pictures, then for each
 * rival the pack header, the cuts with their balloons, the scenario script, the captions and the
 * line files. The table in scenes() drives the header, the file names and part of the script, so
 * those three agree on which scene, box and cut exist. The captions instead walk the scene list of
 * demo_rows. The Bytes functions only build data in memory; writeDemoTree does the writing and
 * gives up at the first failure, leaving what it has already written.
 */
#include "tools/mkdemo/DemoTree.h"

#include <cstdio>
#include <filesystem>

#include "game/character/DemoStoryRows.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkdemo {

using demowriter::Bytes;

namespace {

// A scene's boxes are numbered by their place in the list, from 1, while the cuts are named
// outright and run on through the scene: box 2 of "1B" holds cut 3, not a new cut 1.
struct SceneBoxes {
  const char* scene;
  // The scene argument of demo_rows::boxIndex. scenarioSource writes 0, 1 and 2 out for "1B", "1W"
  // and "1L", so the numbers of those rows can't change on their own.
  int32_t sceneIndex;
  std::vector<std::vector<uint32_t>> boxes;  // the cuts of boxes 001, 002, ...
};
// A new row with index 3 or above gets its pack files, header entry and script entry from the
// loops below. storyScenes plays box 1 of such a row only, so cuts meant to be seen belong in its
// first box; "1B" needs its two boxes for the branch in scenarioSource.
const std::vector<SceneBoxes>& scenes() {
  static const std::vector<SceneBoxes> list = {
      {"1B", 0, {{1, 2}, {3}}},
      {"1W", 1, {{1}}},
      {"1L", 2, {{1}}},
      // The story's other scenes: the parting, a rival battled before and one beaten before.
      {"1N", 3, {{1}}},
      {"2B", 4, {{1}}},
      {"2L", 5, {{1}}},
      {"3B", 6, {{1}}},
      {"3W", 7, {{1}}},
      {"3L", 8, {{1}}},
  };
  return list;
}

std::string boxIndex(int r, int scene, int box) { return std::to_string(demo_rows::boxIndex(r, scene, box)); }

// Every course bit, the distance bits and the stage bits of checkpoints 0 to 3.
constexpr uint32_t kAllCourses = 0x3E00u | 0x10000u | 0x4000u | 0x20000u;
constexpr uint32_t kAnyDistance = 0x7u;
constexpr uint32_t kAnyStage = 0x78u;

std::string cue(int r, int n) {
  char text[32];
  demo_rows::lineCue(r, n, text, sizeof text);
  return text;
}

}  // namespace

// The scenes the story's talks name beyond the first meeting: one box each.
std::string storyScenes(int r) {
  const std::string pack = demo_rows::kRival[r].pack;
  std::string t;
  for (const SceneBoxes& s : scenes()) {
    // Scenes 0 to 2 have their entries in scenarioSource; a second entry here would repeat their
    // names.
    if (s.sceneIndex < 3) continue;
    const std::string label = std::string("scene_") + s.scene;
    t += "entry " + pack + "_" + s.scene + " " + label + "\n" + label + ":\n  box " + boxIndex(r, s.sceneIndex, 1) +
         "\n  end\n";
  }
  return t;
}

// The script branches in "before" alone: when the pushed variable evaluates to zero, jz goes to
// "first" and box 1 (cuts 1 and 2) plays, otherwise box 2 (cut 3). Each label closes with its own
// "end", which keeps one scene from running on into the next.
std::string scenarioSource(int r) {
  const std::string pack = demo_rows::kRival[r].pack;
  const std::string stage = std::to_string(r + 1);  // the rival's stage variable
  return "# " + pack + ": before the race the second box once the rival was beaten\n"
         "entry " + pack + "_1B before\n"
         "entry " + pack + "_1W won\n"
         "entry " + pack + "_1L lost\n"
         "before:\n"
         "  push " + stage + "\n"
         "  eval 2\n"
         "  jz first\n"
         "  box " + boxIndex(r, 0, 2) + "\n"
         "  end\n"
         "first:\n"
         "  box " + boxIndex(r, 0, 1) + "\n"
         "  end\n"
         "won:\n"
         "  box " + boxIndex(r, 1, 1) + "\n"
         "  end\n"
         "lost:\n"
         "  box " + boxIndex(r, 2, 1) + "\n"
         "  end\n" +
         storyScenes(r);
}

// The own cues are taken in rotation from s, so neighbouring sets open with different words, and
// the modulo keeps the number below kOwnLineCues however many sets there are. Sets 3 and 4 get a
// fifth line, which carries bit 7 in place of the stage bits.
Bytes lineSet(int r, int s) {
  std::vector<demowriter::Line> lines;
  const uint32_t common = kAllCourses | kAnyDistance | kAnyStage;
  // An everyday line, a repeatable one, one for the tuned car and one with the second speaker.
  lines.push_back({common, {}, {{cue(r, s % demo_rows::kOwnLineCues), 1}}});
  lines.push_back({common | (1u << 8), {}, {{cue(r, (s + 1) % demo_rows::kOwnLineCues), 2}, {cue(r, (s + 2) % demo_rows::kOwnLineCues), 3}}});
  lines.push_back({common, {257, 2, 3}, {{cue(r, (s + 3) % demo_rows::kOwnLineCues), 4}}});
  // The other speaker's two cues alternate by even and odd set; the rival's answer is cue 0 in
  // every set.
  lines.push_back({common | (1u << 19), {}, {{demo_rows::kOtherSpeakerCue[s % 2], 0}, {cue(r, 0), 1}}});
  // The lead-change sets also speak on the approach to the goal.
  if (s == 3 || s == 4) lines.push_back({kAllCourses | kAnyDistance | (1u << 7), {}, {{cue(r, 1), 2}}});
  return demowriter::lineFile(lines);
}

// The rival's number is not used: all packs have the same scenes, boxes and cuts.
Bytes packHeaderOf(int) {
  std::vector<demowriter::Scene> list;
  for (const SceneBoxes& s : scenes()) {
    demowriter::Scene scene{s.scene, {}};
    for (size_t b = 0; b < s.boxes.size(); ++b) {
      char name[8];
      // The same three digits, counted from 1, stand in the cut's file name in writeDemoTree; the
      // two formats have to change together.
      std::snprintf(name, sizeof name, "%03d", static_cast<int>(b + 1));
      scene.boxes.push_back({name, s.boxes[b]});
    }
    list.push_back(scene);
  }
  return demowriter::packHeader(list);
}

Bytes cutOf(int r, const std::string& scene, int cut) {
  // Cut 1 has 90 frames, cut 2 has 120 and cut 3 has 150. balloonOf ends its balloon at 50 + 30 *
  // cut, the same frame as the voice clip below (80 for cut 1), so a new length here needs the
  // same change there.
  const int32_t frames = 60 + 30 * cut;
  demowriter::Cut c;
  c.camera = demowriter::cameraRecord(frames);
  c.light = demowriter::lightRecord(frames, cut % 2 == 0);
  c.car = demowriter::carRecord(frames, {"PLAYER_CAR", "RIVAL_CAR"});
  char clip[64];
  demo_rows::cutVoiceClip(r, scene.c_str(), cut, clip, sizeof clip);
  c.voice = demowriter::audioRecord({{10, frames - 10, std::string(clip) + ".adx"}});
  c.music = demowriter::audioRecord({{0, frames, std::string(demo_rows::kCutMusicClip) + ".adx"}});
  const uint32_t hands = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4);
  // The two face spans meet at the middle and end on the last frame, counted from 0: 0 to 45 and
  // 45 to 89 in cut 1.
  c.characters.push_back({demo_rows::kRival[r].key, demowriter::animRecord(frames, {"root", "head", "hand_l"}, hands),
                          demowriter::shapeRecord(frames, 3, 0, {{1, 0, frames / 2}, {2, frames / 2, frames - 1}})});
  addCutExtras(c, frames);
  return demowriter::cutPack(c);
}

Bytes captionsOf(int r) {
  std::vector<demowriter::CaptionEntry> entries;
  for (int32_t s = 0; s < demo_rows::kSceneCount; ++s) {
    const std::string scene = demo_rows::kScene[s];
    for (int cut = 1; cut <= demo_rows::kSceneCuts[s]; ++cut) {
      demowriter::CaptionEntry e;
      e.lines = talkCaption(scene, cut);
      e.speaker = r;
      // The caption's name is the voice clip's scene and cut ("1W0001"): the history's digit
      // in the hundred thousands, the situation's letter (B, W, L, N) in the ten thousands.
      const int32_t letter = static_cast<int32_t>(std::string("BWLN").find(scene[1])) + 1;
      // "1W" cut 1 gives 100000 + 20000 + 1 = 120001, and "3L" cut 1 gives 330001. The cut has the
      // four lowest digits, so it must stay below 10000 or it would run into the letter's digit.
      e.identifier = 100000 * (scene[0] - '0') + 10000 * letter + cut;
      entries.push_back(e);
    }
  }
  return demowriter::captionFile(entries, static_cast<int32_t>(entries.size()));
}

bool writeDemoTree(const std::string& dataDir, const std::string& archiveDir) {
  const std::string demo = dataDir + "/DEMO";
  const std::string profile =
      "[ Common ]\n"
      "DemoPath = ./data/DEMO\n"
      "BalloonActive = 1\n"
      "BalloonTexture = ./data/DEMO/COMMON/balloon.zfo\n"
      "BalloonFont = ./data/DEMO/COMMON/balloon_font.dfo\n"
      "ExtraModelPath = ./data/DEMO/EXTRA\n"
      "VoicePath = " + std::string(demo_rows::kCutVoicePrefix) + "\n"
      "BGMSEPath = " + std::string(demo_rows::kCutMusicPrefix) + "\n"
      "RainDropPath = ./data/DEMO/COMMON/raindrop.zfo\n"
      "VSRivalTexture = ./data/DEMO/COMMON/balloon.zfo\n"
      "ShuchuTexture = ./data/DEMO/COMMON/shuchu.zfo\n";
  // Comes before writeLooseScenes, which opens this same profile to append its scene sections
  // after "Common".
  if (!demowriter::writeText(demo + "/DEMO_DATA.ini", profile)) return false;
  for (const char* name : {"balloon", "raindrop", "shuchu"}) {
    if (!demowriter::writeFile(demo + "/COMMON/" + name + ".zfo", mkscenedb::quadFile("zfo", false))) return false;
  }
  for (int r = 0; r < demo_rows::kRivalCount; ++r) {
    const std::string pack = demo_rows::kRival[r].pack;
    const std::string folder = archiveDir + "/SCENE_FINISH/" + pack + "/";
    if (!demowriter::writeFile(folder + pack + ".dph", packHeaderOf(r))) return false;
    for (const SceneBoxes& s : scenes()) {
      for (size_t b = 0; b < s.boxes.size(); ++b) {
        for (uint32_t cut : s.boxes[b]) {
          char name[64];
          // Box 2, cut 3 of "1B" becomes "<pack>_1B_002_003". The pack, its preload list and its
          // balloon share this name and differ in the ending, but the balloon goes below dataDir
          // while the other two go into the archive's folder.
          std::snprintf(name, sizeof name, "%s_%s_%03d_%03u", pack.c_str(), s.scene, static_cast<int>(b + 1), cut);
          if (!demowriter::writeFile(folder + name + ".dpc", cutOf(r, s.scene, static_cast<int>(cut)))) return false;
          if (!demowriter::writeFile(folder + name + ".dcc", demowriter::preloadList({demo_rows::kRival[r].key}))) return false;
          if (!demowriter::writeFile(demo + "/" + pack + "/" + name + ".bln", balloonOf(r, s.scene, static_cast<int>(cut)))) {
            return false;
          }
        }
      }
    }
    std::string error;
    const Bytes script = demowriter::assembleScript(scenarioSource(r), &error);
    // An empty script is the sign of an assembly error. The message is printed here because the
    // caller only learns that something failed.
    if (script.empty()) {
      std::fprintf(stderr, "mkdemo: %s: %s\n", pack.c_str(), error.c_str());
      return false;
    }
    if (!demowriter::writeFile(demo + "/scenario/" + demo_rows::kRival[r].scenario, script)) return false;
    if (!demowriter::writeFile(demo + "/CAPTION/" + pack + ".chi", captionsOf(r))) return false;
    for (int s = 0; s < demo_rows::kLineSets; ++s) {
      // substr(7) drops the seven characters of "./data/", so the rest can be put below whichever
      // dataDir was given.
      const std::string path = dataDir + "/" + demo_rows::linePath(pack.c_str(), s).substr(7);  // below "./data/"
      if (!demowriter::writeFile(path, lineSet(r, s))) return false;
    }
  }
  if (!writeCutExtras(dataDir)) return false;
  if (!writeLooseScenes(dataDir)) return false;
  if (!writeTimeAttackScenes(dataDir)) return false;
  // The race balloon's two pictures, large enough to carry a line.
  return writePictures(dataDir + "/VELOSTRA/Resource/RAC_K_020/RAC_K_020_rival_balloon.zfo", {"balloon_l", "balloon_r"},
                       512, 96, 0xFFF0F0E8u);
}

}  // namespace mkdemo
