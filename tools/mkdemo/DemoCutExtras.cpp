// mkdemo's cut extras: the balloon pictures by name (two wide ones and the talk's), the
// extra model (a part "prop_Shape" the node "prop" moves and a part "prop" it does not, with the
// material "prop_mat" its alpha track fades) with the overlays of every cut (a glare and focus
// lines), the focus-lines picture, and the versus banner's panels of every story rival (with
// their Chinese-output twins), each naming what it stands for in dot-font capitals.
#include <cctype>
#include <filesystem>
#include <string>

#include "game/character/DemoStoryRows.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkdemo/DemoTree.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkdemo {

using demowriter::Bytes;

namespace {

// A picture of one colour (0xAARRGGBB) with a dark rim one texel wide.
Bytes picture(uint32_t w, uint32_t h, uint32_t fill) {
  return ddswriter::bgra8File(ddswriter::bgra8(w, h, 1), [w, h, fill](uint32_t, uint32_t, uint32_t x, uint32_t y) {
    return x == 0 || y == 0 || x + 1 == w || y + 1 == h ? 0xFF303030u : fill;
  });
}

// A picture of one colour (0xAARRGGBB) with a dark rim one texel wide and `word` on it from its
// left edge, in the credit sheet's dot font (dots of `dot` texels), white over a dark outline.
Bytes wordPicture(uint32_t w, uint32_t h, uint32_t fill, const std::string& word, int32_t dot) {
  const int32_t advance = 6 * dot;
  const int32_t left = 3 * dot, top = (static_cast<int32_t>(h) - 7 * dot) / 2;
  const auto ink = [&word, dot, advance, left, top](int32_t x, int32_t y) {
    const int32_t cx = x - left, cy = y - top;
    if (cx < 0 || cy < 0 || cy >= 7 * dot || cx >= static_cast<int32_t>(word.size()) * advance) return false;
    return mkscenedb::dotFontInk(word[static_cast<size_t>(cx / advance)], cx % advance / dot, cy / dot);
  };
  return ddswriter::bgra8File(ddswriter::bgra8(w, h, 1), [w, h, fill, ink](uint32_t, uint32_t, uint32_t x, uint32_t y) {
    const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ink(ix, iy)) return 0xFFFFFFFFu;
    for (int32_t dy = -2; dy <= 2; ++dy) {
      for (int32_t dx = -2; dx <= 2; ++dx) {
        if (ink(ix + dx, iy + dy)) return 0xFF202020u;
      }
    }
    return x == 0 || y == 0 || x + 1 == w || y + 1 == h ? 0xFF303030u : fill;
  });
}

// A scene database of one picture named "panel" that says `word`.
bool writeWordPanel(const std::string& path, const std::string& word, uint32_t fill, int32_t dot) {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase(std::filesystem::path(path).stem().c_str());
  if (db == nullptr) return false;
  constexpr uint32_t kW = 256, kH = 64;
  const Bytes dds = wordPicture(kW, kH, fill, word, dot);
  _sSerial::_sTextureImage* image = mkscenedb::addTextureImage(db, "picture.dds", &dds);
  mkscenedb::addTexture(db, "panel", image, kW, kH, false);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return mkscenedb::writeDatabase(db, path);
}

std::string capitals(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> versusBannerWords(int32_t r) {
  const demo_rows::Rival& rival = demo_rows::kRival[r];
  std::string name = rival.character;
  for (const mkgamedata::RivalLine& line : mkgamedata::rivalLines()) {
    if (line.name == rival.key) name = line.display;
  }
  return {capitals(name), capitals(demo_rows::kCourse[rival.course]), "BATTLE " + std::to_string(r % 2 + 1)};
}

bool writePictures(const std::string& path, const std::vector<std::string>& names, uint32_t w, uint32_t h,
                   uint32_t fill) {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase(std::filesystem::path(path).stem().c_str());
  if (db == nullptr) return false;
  const Bytes dds = picture(w, h, fill);
  _sSerial::_sTextureImage* image = mkscenedb::addTextureImage(db, "picture.dds", &dds);
  for (const std::string& n : names) mkscenedb::addTexture(db, n.c_str(), image, w, h, false);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return mkscenedb::writeDatabase(db, path);
}

bool writeBalloonPictures(const std::string& path) {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase(std::filesystem::path(path).stem().c_str());
  if (db == nullptr) return false;
  constexpr uint32_t kFill = 0xFFF0F0E8u;
  const Bytes wide = picture(256, 128, kFill);
  _sSerial::_sTextureImage* wideImage = mkscenedb::addTextureImage(db, "picture.dds", &wide);
  for (const char* n : {"balloon_a.dds", "balloon_b.dds"}) mkscenedb::addTexture(db, n, wideImage, 256, 128, false);
  const Bytes talk = picture(kTalkBalloonWidth, kTalkBalloonHeight, kFill);
  _sSerial::_sTextureImage* talkImage = mkscenedb::addTextureImage(db, "talk.dds", &talk);
  mkscenedb::addTexture(db, kTalkBalloon, talkImage, kTalkBalloonWidth, kTalkBalloonHeight, false);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return mkscenedb::writeDatabase(db, path);
}

bool writeExtraModel(const std::string& path) {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeQuad(false);
  if (db == nullptr) return false;
  db->setName("prop");
  _sSerial::_sShapeHeader* moved = db->getShapeHeader(0);
  moved->setName("prop_Shape");
  _sSerial::_sState* state = db->getState(0);
  state->setName("prop_mat");
  // A second part named exactly like the node: the node does not move it.
  db->changeShapeHeaderNumber(2);
  if (db->getShapeHeader(1) == nullptr) db->setShapeHeader(1, mkscenedb::make<_sSerial::_sShapeHeader>());
  _sSerial::_sShapeHeader* still = db->getShapeHeader(1);
  still->setName("prop");
  still->createShape(1);
  still->shape[0]->setName("prop");
  still->shape[0]->state = state;
  still->shape[0]->displayList = moved->shape[0]->displayList;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return mkscenedb::writeDatabase(db, path);
}

void addCutExtras(demowriter::Cut& cut, int32_t frames) {
  cut.extras.push_back({"prop.zfo", demowriter::animRecord(frames, {"prop"}, 0),
                        demowriter::materialRecord(frames, {{"prop_mat", 1}})});
  cut.overlays.push_back(demowriter::vostRecord(frames, {0, 2}));
}

bool writeCutExtras(const std::string& dataDir) {
  const std::string demo = dataDir + "/DEMO";
  if (!writeBalloonPictures(demo + "/COMMON/balloon.zfo")) return false;
  if (!writeExtraModel(demo + "/EXTRA/prop.zfo")) return false;
  if (!writePictures(demo + "/COMMON/shuchu.zfo", {"shuchu"}, 64, 64, 0x80FFFFFFu)) return false;
  const std::string k100 = dataDir + "/VELOSTRA/Resource/K100/";
  for (const char* twin : {"", "C_"}) {
    const std::string t = twin;
    for (int r = 0; r < demo_rows::kRivalCount; ++r) {
      const demo_rows::Rival& rival = demo_rows::kRival[r];
      const std::string names[] = {
          std::string("K100_rivalname_") + rival.character + ".zfo",
          std::string("K100_crsname_m_R8_") + demo_rows::kCourse[rival.course] + ".zfo",
          "K100_battlenum_m_R8_" + std::to_string(r % 2 + 1) + ".zfo",
      };
      // Each panel says what it stands for: the rival's name, the course, which battle with
      // the course's rivals this is. The course's panel shows only as far as the battle's
      // panel over it, so its word is in smaller dots.
      const uint32_t fills[] = {0xFFE04040u, 0xFF40E040u, 0xFF4040E0u};
      const int32_t dots[] = {3, 2, 3};
      const std::vector<std::string> words = versusBannerWords(r);
      for (int p = 0; p < 3; ++p) {
        if (!writeWordPanel(k100 + t + names[p], words[static_cast<size_t>(p)], fills[p], dots[p])) return false;
      }
    }
    // The explanation: what the start button does during the talk.
    if (!writeWordPanel(k100 + t + "K100_buttonhelp_n_R8.zfo", kVersusHelpWords, 0xFFE0E040u, 3)) return false;
  }
  return true;
}

}  // namespace mkdemo
