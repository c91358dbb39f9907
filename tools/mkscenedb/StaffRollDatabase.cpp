/*
 * Draws the staff roll's pictures as sheets of texels and packs them into one scene database. The
 * path runs from the font file through a glyph pen to a list of sheets, then one DDS image and one
 * texture per sheet, and last the written file. A sheet's place in the list becomes its texture's
 * number, so the order of drawing matters. A failed draw gives up the whole roll: it comes back as
 * an empty list, then null, then false.
 */
#include "tools/mkscenedb/StaffRollDatabase.h"

#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

namespace {

constexpr uint32_t kStripTextureSize = 512;

// Widens char by char without decoding, so it holds for ASCII text only.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Black ink on white becomes white ink whose alpha is the ink's darkness.
void toInk(Sheet& s) {
  // Only the low byte is read, so the sheet must be grey: black 0 gives 0xFFFFFFFF, white 255
  // gives 0x00FFFFFF. Run it once per sheet, since a second pass would find 255 everywhere and
  // make every texel transparent.
  for (uint32_t& t : s.texels) {
    const uint32_t grey = t & 0xFFu;
    t = ((255u - grey) << 24) | 0x00FFFFFFu;
  }
}

Sheet blank(uint32_t w, uint32_t h) {
  Sheet s;
  s.width = w;
  s.height = h;
  s.texels.assign(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
  return s;
}

}  // namespace

std::vector<std::string> staffRollLines() {
  const char* const sections[] = {
      "VANTOR STAFF",          "Produced by The Vantor Project", "Directed by The Vantor Team",
      "Game Design",           "Programming",                    "Platform Layer",
      "Object Framework",      "File Library",                   "Outline Font Scaler",
      "Engine and Renderer",   "Cabinet I/O",                    "Online Service",
      "Animation Library",     "2D Kit",                         "Car Simulation",
      "Courses",               "Cameras",                        "Sound",
      "Network",               "Player Data and Cards",          "2D Screens",
      "Race Screens",          "Particles",                      "Race Effects",
      "Characters",            "Game Flow",                      "Attract Mode",
      "Data Tools",            "Tests and Benchmarks",           "LICENSES",
  };
  // "LICENSES" stands last of the 30 sections because the nine licensors are appended right behind
  // it.
  std::vector<std::string> lines(std::begin(sections), std::end(sections));
  const char* const licensors[] = {"zlib", "Mesa", "X.Org", "OpenAL Soft", "IPA Fonts", "DejaVu Fonts",
                                   "Droid Sans Fallback", "GoogleTest", "Google Benchmark"};
  for (const char* l : licensors) lines.emplace_back(l);
  // The teams' lines fill the rest of the roll.
  for (int n = 1; lines.size() < static_cast<size_t>(kStaffRollStrips); ++n) {
    // With 39 lines already in place, n runs from 001 to 086 to reach 125.
    char text[48];
    std::snprintf(text, sizeof text, "The Vantor Team  %03d", n);
    lines.emplace_back(text);
  }
  return lines;
}

std::vector<Sheet> staffRollSheets(const GlyphPen& pen) {
  std::vector<Sheet> sheets;
  Sheet title = blank(512, 128);
  if (!pen.draw(title, 16, 16, 480, 96, u"VANTOR", false)) return {};
  sheets.push_back(std::move(title));
  const std::vector<std::string> lines = staffRollLines();
  for (int t = 0; t < 6; ++t) {
    Sheet s = blank(kStripTextureSize, kStripTextureSize);
    for (int strip = 0; strip < kStaffRollStripsPerTexture; ++strip) {
      const size_t n = static_cast<size_t>(t * kStaffRollStripsPerTexture + strip);
      if (n >= lines.size()) break;
      // Two pixels stay free above and below each line, so neighbouring strips keep apart; strip
      // 20 covers rows 482 to 501 of 512.
      if (!pen.draw(s, 4, strip * kStaffRollStripHeight + 2, 504, kStaffRollStripHeight - 4, ascii(lines[n]), false)) return {};
    }
    sheets.push_back(std::move(s));
  }
  for (const char* logo : {"VANTOR PROJECT", "THE VANTOR PROJECT"}) {
    Sheet s = blank(256, 64);
    if (!pen.draw(s, 8, 8, 240, 48, ascii(logo), false)) return {};
    sheets.push_back(std::move(s));
  }
  // Comes after all drawing, as the pen needs the white ground.
  for (Sheet& s : sheets) toInk(s);
  return sheets;
}

_sSerial::_sSceneDatabase* makeStaffRoll(const GlyphPen& pen) {
  const std::vector<Sheet> sheets = staffRollSheets(pen);
  // Checked before the database is made, so a failure leaves nothing to release.
  if (sheets.empty()) return nullptr;
  _sSerial::_sSceneDatabase* db = makeDatabase("staffroll");
  for (size_t i = 0; i < sheets.size(); ++i) {
    const Sheet& s = sheets[i];
    const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(s.width, s.height, 1),
                                           [&](uint32_t, uint32_t, uint32_t x, uint32_t y) {
                                             return s.texels[static_cast<size_t>(y) * s.width + x];
                                           });
    char name[32];
    // Names run from staffroll_00 to staffroll_08.
    std::snprintf(name, sizeof name, "staffroll_%02zu", i);
    const std::string image = std::string(name) + ".dds";
    addTexture(db, name, addTextureImage(db, image.c_str(), &dds), s.width, s.height, false);
  }
  return db;
}

bool writeStaffRoll(const std::string& path, const std::string& fontPath) {
  GlyphPen pen(fontPath);
  if (!pen.isOpen()) return false;
  _sSerial::_sSceneDatabase* db = makeStaffRoll(pen);
  return db != nullptr && writeDatabase(db, path);
}

}  // namespace mkscenedb
