// mkdemo's loose-file cut scene: the scene folder DEMO/LOOSE01 with two cuts' contents files
// and every track, balloon and model file they name, the two scene sections in the profile
// and the sequence "LOOSE_TALK" of the two scenes in DEMO/DEMO_SEQ.ini.
#include <fstream>
#include <string>

#include "game/character/DemoStoryRows.h"
#include "tools/mkdemo/DemoTree.h"

namespace mkdemo {

using demowriter::Bytes;

demowriter::Contents looseContents(int cut) {
  const std::string n = "cut" + std::to_string(cut);
  demowriter::Contents c;
  c.camera = n + "_camera.dca";
  c.light = cut == 1 ? n + "_light.dli" : "";
  c.car = n + "_car.dcr";
  c.voice = n + "_voice.dau";
  c.music = n + "_music.dau";
  c.characters.push_back({demo_rows::kRival[0].key, n + "_chara.dan", n + "_chara.dsh"});
  c.extras.push_back({"prop.zfo", n + "_prop.dan", cut == 1 ? n + "_prop.dma" : ""});
  c.overlays.push_back(n + "_overlay.dvo");
  return c;
}

std::string looseProfileSections() {
  return "[ LOOSE_A ]\nDir = LOOSE01\nContent = cut1.dcn\nBalloon = cut1.bln\n"
         "[ LOOSE_B ]\nDir = LOOSE01\nContent = cut2.dcn\nBalloon = cut2.bln\n";
}

// The sequence's scenes are rows 0 and 1 (the sections sorted); named in reverse they play in
// the written order.
std::string looseSequences() { return "[ LOOSE_TALK ]\nScene = LOOSE_B\nScene = LOOSE_A\n"; }

bool writeLooseScenes(const std::string& dataDir) {
  const std::string demo = dataDir + "/DEMO";
  const std::string folder = demo + "/LOOSE01/";
  if (!writeExtraModel(folder + "prop.zfo")) return false;
  for (int cut = 1; cut <= 2; ++cut) {
    const int32_t frames = 60 + 30 * cut;
    const demowriter::Contents c = looseContents(cut);
    const std::string n = "cut" + std::to_string(cut);
    const std::pair<std::string, Bytes> files[] = {
        {n + ".dcn", demowriter::contentsFile(c)},
        {c.camera, demowriter::cameraRecord(frames)},
        {c.car, demowriter::carRecord(frames, {"PLAYER_CAR", "RIVAL_CAR"})},
        {c.voice, demowriter::audioRecord({{10, frames - 10, "VC" + std::to_string(cut) + ".adx"}})},
        {c.music, demowriter::audioRecord({{0, frames, "BGM_SCENE01.adx"}})},
        {c.characters[0].anim, demowriter::animRecord(frames, {"root", "head"}, 0)},
        {c.characters[0].shape, demowriter::shapeRecord(frames, 2, 0, {{1, 0, frames - 1}})},
        {c.extras[0].anim, demowriter::animRecord(frames, {"prop"}, 0)},
        {c.overlays[0], demowriter::vostRecord(frames, {0, 2})},
        {n + ".bln", balloonOf(0, "1B", cut)},
    };
    for (const auto& [name, bytes] : files) {
      if (!demowriter::writeFile(folder + name, bytes)) return false;
    }
    if (!c.light.empty() && !demowriter::writeFile(folder + c.light, demowriter::lightRecord(frames, false))) return false;
    if (!c.extras[0].material.empty() &&
        !demowriter::writeFile(folder + c.extras[0].material, demowriter::materialRecord(frames, {{"prop_mat", 1}}))) {
      return false;
    }
  }
  // The scene sections after the profile's "Common", and the sequence.
  std::ofstream profile(demo + "/DEMO_DATA.ini", std::ios::app);
  profile << looseProfileSections();
  profile.close();
  if (!profile) return false;
  return demowriter::writeText(demo + "/DEMO_SEQ.ini", looseSequences());
}

}  // namespace mkdemo
