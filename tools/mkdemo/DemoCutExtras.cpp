// mkdemo's cut extras: the balloon file of every cut (a popping balloon with a side-by-side
// group and an emphasis dot, a screen shake and a fade), the balloon pictures by name, and the
// versus banner's panels of every story rival (with their Chinese-output twins).
#include <filesystem>
#include <string>

#include "game/character/DemoStoryRows.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkdemo/DemoTree.h"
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

}  // namespace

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

Bytes balloonOf(int, int cut) {
  demowriter::Balloon b;
  b.first = 5;
  b.last = 50 + 30 * cut;
  b.texture = "balloon_a.dds";
  b.x = 820.0f;
  b.y = 140.0f;
  b.textX = 96.0f;
  b.textY = 24.0f;
  b.startAnimation = 1;
  b.flags = 1;
  const char16_t first[] = u"よう、来たな";
  int32_t frame = 5;
  for (const char16_t* c = first; *c != 0; ++c, frame += 2) b.chars.push_back({frame, static_cast<uint16_t>(*c), 0});
  b.chars.push_back({frame, 10, 0});
  b.chars.push_back({frame, u'1', 1 << 3});
  b.chars.push_back({frame, u'0', 1 << 4});
  b.chars.push_back({frame + 2, u'秒', 1 << 2});
  b.vibrations.push_back({20, 23, 0});
  return demowriter::balloonFile({{30, 40, 0}}, {{b.last - 10, b.last, 2}}, {b});
}

bool writeCutExtras(const std::string& dataDir) {
  const std::string demo = dataDir + "/DEMO";
  if (!writePictures(demo + "/COMMON/balloon.zfo", {"balloon_a.dds", "balloon_b.dds"}, 256, 128, 0xFFF0F0E8u)) return false;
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
      const uint32_t fills[] = {0xFFE04040u, 0xFF40E040u, 0xFF4040E0u};
      for (int p = 0; p < 3; ++p) {
        if (!writePictures(k100 + t + names[p], {"panel"}, 256, 64, fills[p])) return false;
      }
    }
    if (!writePictures(k100 + t + "K100_buttonhelp_n_R8.zfo", {"panel"}, 256, 64, 0xFFE0E040u)) return false;
  }
  return true;
}

}  // namespace mkdemo
