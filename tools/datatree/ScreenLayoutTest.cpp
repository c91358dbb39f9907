// The layout of every 2D screen of the data tree at 1360 x 768: each text lies inside the window
// and inside the panel it stands on, and no two texts shown on the same frame overlap.
//
// The check reads the screens' tables (the writer's, checked byte for byte against the files the
// data tree holds) and gives each text the box the game lays it out in: the leaf's place (the
// location module at the head of its list; a leaf without one is drawn at the trunk's origin),
// the text's size, spacing and alignment from its module's block, the string measured as the
// outline-font text measures it (the game's markup parser, glyphs rasterised from the 2D layer's
// main face at the text's size) and placed by the game's own alignment. Static texts come from
// the screens' text table; texts the game writes are measured with what it writes there (a
// sample per screen and key below), else with kWrittenSample. A static text is the entry of the
// text table its leaf reads (a font leaf's slot: the shared table, or one of the resource's own
// pack entries); a quad leaf reads none, so its modules show no static text.
//
// A frame is one trunk of a resource with all its branches (a leaf shows one of its lists at a
// time, so a leaf's texts count once), plus the trunks the game shows together (kTogether).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/font/fit/zirn_fit_font_string_parser.h"
#include "engine/font/zirn_font_def.h"
#include "game/app/Race.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostResult.h"
#include "game/race_screens/VostEventStamp.h"
#include "game/race_screens/VostResultTA.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostTips.h"
#include "game/screens2d/messages/MessageTables.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/sequence/VostProgressBar.h"
#include "game/sequence/aftergame/SeqUserExit.h"
#include "game/timeattack/SeqTAResult.h"
#include "game/util/Credit.h"
#include "game/vostmodules/VostCounter.h"
#include "game/vostmodules/VostFitText.h"
#include "kit2d/DastelTextTable.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/RaceScreens.h"
#include "tools/velkwriter/VostModuleBlocks.h"
#include "tools/mkvelostra/VostAttractScreens.h"
#include "tools/mkvelostra/VostScreens.h"

namespace {

using velkwriter::Block;
using velkwriter::Mom;
using velkwriter::MomList;

constexpr float kHalfWidth = mkvelostra::kScreenWidth / 2.0f;
constexpr float kHalfHeight = mkvelostra::kScreenHeight / 2.0f;
constexpr uint32_t kQuadLeaf = 8;
constexpr uint32_t kFontLeaf = 4;
constexpr uint32_t kLocationModule = 62;

// What a text the game writes is measured with when no sample below names it: a lap time as
// the result and race screens write it, about as wide as a short name.
constexpr char kWrittenSample[] = "0'00\"000";

// y up, the window's middle at the origin.
struct Box {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
  // Sharing more than an edge.
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  float area() const { return (x1 - x0) * (y1 - y0); }
  std::string str() const {
    char s[96];
    std::snprintf(s, sizeof s, "(%.0f, %.0f)-(%.0f, %.0f)", x0, y0, x1, y1);
    return s;
  }
};
const Box kWindow{-kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight};

// ---- The texts' glyphs ----

// The 2D layer's outline fonts, as its font manager sets up slot 0: the proportional main face
// with the fixed face behind it.
class GlyphMeasure {
public:
  bool load(const std::string& dataDir) {
    main_ = std::make_unique<dastel::fit::Font>();
    fixed_ = std::make_unique<dastel::fit::Font>();
    const std::string dir = dataDir + "/FONT/FiT_FONT/";
    return main_->loadFromFile((dir + "ipagp.ttf").c_str(), false) && fixed_->loadFromFile((dir + "ipag.ttf").c_str(), false);
  }

  struct Glyph {
    int32_t advance = 0, offsetX = 0, offsetY = 0, width = 0, height = 0;
  };
  // The glyph of a UCS-2 code at a size, as the glyph cache makes it; none without one.
  std::optional<Glyph> glyph(uint16_t code, uint32_t width, uint32_t height) {
    const uint32_t h = height == 0 ? width : height;
    const auto key = std::make_tuple(code, width, h);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::optional<Glyph> out;
    for (dastel::fit::Font* f : {main_.get(), fixed_.get()}) {
      const uint16_t index = f->getGlyphIndexByUNICODE(code);
      if (index == 0xFFFF) continue;
      dastel::fit::Rasterizer r;
      if (!r.setup(f, width, h, dastel::fit::Rasterizer::kFlagHints, -1) || !r.rasterizeByGlyphIndex(index, false, -1)) continue;
      Glyph g;
      g.advance = r.getAdvance();
      g.offsetX = r.getBlackBoxOffsetX();
      g.offsetY = r.getBlackBoxOffsetY();
      g.width = r.getBlackBoxWidth();
      g.height = r.getBlackBoxHeight();
      if (g.width == 0) {
        g.width = g.advance;
        g.height = r.getEmHeight();
      }
      out = g;
      break;
    }
    cache_[key] = out;
    return out;
  }

  // The text's extent as the outline font's bounding measure gives it (horizontal texts): x
  // right and y down from the text's origin.
  void measure(const uint16_t* text, uint32_t width, uint32_t height, int32_t spacing, int32_t pitch, int32_t* w,
               int32_t* h, int32_t* top, int32_t* left) {
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0, pen = 0, line = 0;
    _sFiTFontStringParser::ParseObj r;
    r.pText = text;
    int32_t n = 0;
    while (text[n] != 0) ++n;
    r.slLength = n;
    r.ulStyle = 1;
    r.ulWidth = width;
    r.ulHeight = height;
    r.slSpacing = spacing;
    _sFiTFontStringParser parser(&r);
    _sFiTFontStringParser::CmdInfo cmd;
    while (parser.getNext(cmd)) {
      if (cmd.ulKind == _sFiTFontStringParser::kKIND_NEWLINE) {
        pen = 0;
        line += pitch;
        maxY = std::max(maxY, line);
        continue;
      }
      if (cmd.ulKind != _sFiTFontStringParser::kKIND_CHARACTER) continue;
      const std::optional<Glyph> g = glyph(cmd.usCode, cmd.ulWidth, cmd.ulHeight);
      if (!g) continue;
      const int32_t x = cmd.slOffsetX + g->offsetX + pen, y = cmd.slOffsetY + g->offsetY + line;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x + g->width);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y + g->height);
      pen += cmd.slSpacing + g->advance;
    }
    *w = maxX - minX;
    *h = maxY - minY;
    *top = minY;
    *left = minX;
  }

private:
  std::unique_ptr<dastel::fit::Font> main_, fixed_;
  std::map<std::tuple<uint16_t, uint32_t, uint32_t>, std::optional<Glyph>> cache_;
};

// ---- The screens' texts and panels ----

uint32_t word(const Block& b, uint32_t at) { return at / 4 < b.words.size() ? b.words[at / 4] : 0; }
int32_t s32(const Block& b, uint32_t at) { return static_cast<int32_t>(word(b, at)); }
float f32(const Block& b, uint32_t at) {
  const uint32_t v = word(b, at);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
// The block that word `at` of b names.
const Block* linked(const Block& b, uint32_t at) {
  for (size_t i = 0; i < b.linkWords.size(); ++i) {
    if (b.linkWords[i] == at / 4) return &b.blocks[i];
  }
  return nullptr;
}
// The records of the record list that word `at` names.
std::vector<const Block*> records(const Block& b, uint32_t at) {
  std::vector<const Block*> out;
  const Block* list = linked(b, at);
  const Block* table = list != nullptr ? linked(*list, 4) : nullptr;
  if (table == nullptr) return out;
  for (const Block& entry : table->blocks) {
    if (const Block* r = linked(entry, 4)) out.push_back(r);
  }
  return out;
}

// A text as its module lays it out.
struct TextSpec {
  int32_t staticText = -1;
  uint32_t width = 0, height = 0;
  int32_t spacing = 0, pitch = 32, align = 0;
  float x = 0.0f, y = 0.0f;  // from the leaf's origin
  int32_t key = -1;
  int32_t line = -1;  // the array's line; -1 a single text
};

// The texts of one module record.
std::vector<TextSpec> textsOf(const Mom& m) {
  std::vector<TextSpec> out;
  const Block& b = m.param;
  auto single = [&](uint32_t widthAt, uint32_t alignAt, uint32_t spacingAt, uint32_t pitchAt) {
    TextSpec t;
    t.staticText = s32(b, 0x08);
    t.width = word(b, widthAt);
    t.height = word(b, widthAt + 4);
    t.spacing = spacingAt != 0 ? s32(b, spacingAt) : 0;
    t.pitch = pitchAt != 0 ? s32(b, pitchAt) : 32;
    t.align = s32(b, alignAt);
    t.key = m.controlId;
    out.push_back(t);
  };
  auto lines = [&](uint32_t alignAt, uint32_t spacingAt, uint32_t listAt) {
    int32_t i = 0;
    for (const Block* r : records(b, listAt)) {
      TextSpec t;
      t.staticText = s32(*r, 0x00);
      t.width = word(b, 0x14);
      t.height = word(b, 0x18);
      t.spacing = spacingAt != 0 ? s32(b, spacingAt) : 0;
      t.pitch = s32(b, 0x10);
      t.align = s32(b, alignAt);
      t.x = static_cast<float>(s32(*r, 0x08) + i * s32(b, 0x0C));
      t.y = static_cast<float>(s32(*r, 0x0C) - i * s32(b, 0x10));
      t.key = m.controlId;
      t.line = i++;
      out.push_back(t);
    }
  };
  switch (m.momId) {
    case 2046: single(0x10, 0x1C, 0, 0); break;
    case 2051: single(0x10, 0x1C, 0, 0); break;
    case 2062: single(0x10, 0x24, 0x18, 0x1C); break;
    case 2050: lines(0x20, 0, 0x50); break;
    case 2052: lines(0x20, 0, 0x68); break;
    case 2071: lines(0x24, 0x1C, 0x7C); break;
    default: break;
  }
  return out;
}

// A counter's drawn digits as the game lays them out from the leaf's origin: each position
// the digit table holds is one cell (the widest value fills them all), the pen moving by the
// cell width plus the record's gap, the quad lowered by the cell height and the record's drop,
// scaled by the record, the row moved by its anchor. Fields at the counter modules' offsets.
struct CounterSpec {
  uint32_t cellWidthAt, anchorAt, tableAt;
};
std::optional<CounterSpec> counterOf(uint32_t momId) {
  switch (momId) {
    case 2025: return CounterSpec{0x00, 0x44, 0x4C};
    case 2049: return CounterSpec{0x00, 0x44, 0x50};
    case 2067: return CounterSpec{0x10, 0x54, 0x60};
    default: return std::nullopt;
  }
}
// The counter's box (y up) from the leaf's origin; its count of positions in *digits.
std::optional<Box> counterBox(const Mom& m, size_t* digits) {
  const std::optional<CounterSpec> spec = counterOf(m.momId);
  if (!spec) return std::nullopt;
  const Block& b = m.param;
  const float cw = f32(b, spec->cellWidthAt), ch = f32(b, spec->cellWidthAt + 4);
  const std::vector<const Block*> table = records(b, spec->tableAt);
  *digits = std::min<size_t>(table.size(), kVostCounterPositions);
  float rowWidth = 0.0f;
  for (size_t i = 0; i < *digits; ++i) rowWidth += cw + f32(*table[i], 0);
  float ax = 0.0f, ay = 0.0f;
  vostCounterAnchor(s32(b, spec->anchorAt), rowWidth, ch, &ax, &ay);
  std::optional<Box> out;
  float pen = 0.0f;
  for (size_t i = 0; i < *digits; ++i) {
    const Block& d = *table[i];
    pen += f32(d, 0);
    const float x = pen + ax, y = -ch - f32(d, 4) + ay;
    pen += cw;
    const float w = cw * f32(d, 8), h = ch * f32(d, 12);
    if (w <= 0.0f || h <= 0.0f) continue;
    const Box cell{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
    if (!out) {
      out = cell;
      continue;
    }
    out = Box{std::min(out->x0, cell.x0), std::min(out->y0, cell.y0), std::max(out->x1, cell.x1), std::max(out->y1, cell.y1)};
  }
  return out;
}

// The leaf's origin: the location module's first translation, else the trunk's origin.
void leafOrigin(const mkvelostra::ScreenLeaf& leaf, float* x, float* y) {
  *x = *y = 0.0f;
  for (const MomList& list : leaf.lists) {
    for (const Mom& m : list.moms) {
      if (m.momId != kLocationModule) continue;
      const std::vector<const Block*> spots = records(m.param, 0);
      if (spots.empty()) continue;
      *x = f32(*spots[0], 0);
      *y = f32(*spots[0], 4);
      return;
    }
  }
}

// A text that says something in words: a letter or a character of the cabinet's languages
// (anything but digits, blanks and the signs figures are written with).
bool saysWords(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80 || std::isalpha(c) != 0) return true;
  }
  return false;
}
// Digits and signs only: a time, a count, an amount (a text with a word in it, "99プレイ" or
// "TIME +99", names itself).
bool isFigureText(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) && !saysWords(text);
}

struct PlacedText {
  std::string where;
  std::string text;
  Box box;
  size_t leaf = 0;
  int32_t list = 0;  // the leaf's list that shows it
  int32_t key = -1, line = -1;
  bool picture = false;  // a picture of the resource's own pack: no text may cross its edge
  bool counter = false;  // a counter's digits
  bool authored = false;  // a static text of the leaf's text table (else one the game writes)
  // A figure the game writes: what it writes there (a sample below) is digits and the signs of
  // a time, a count or an amount.
  bool figure = false;
};
struct Panel {
  std::string where;
  Box box;
  int32_t group = 0;  // its branch's sort group
  size_t leaf = 0;    // the frame's leaf order
  int32_t cell = -1;  // the panel sheet's cell its first list shows
};
// A quad that may be a menu's cursor: one the sequence moves over the rows (carrying the cursor
// mover under a key), or one that shows the cursor's cell while a list lights it. Its place in
// each list (a list may move it) and at its first grid place (the leaf's own).
struct CursorLeaf {
  std::string where;
  int32_t group = 0;
  size_t leaf = 0;
  bool drawn = false;  // a quad of some area
  Box box;  // at the leaf's place
  std::set<int32_t> moverKeys;
  std::map<int32_t, Box> lit;  // the lists lighting the cursor's cell, and its place there
  std::set<int32_t> fadesOut;  // the lists fading it out
  std::map<int32_t, int32_t> cells;  // the panel sheet's cell each list shows
};
struct Frame {
  std::string resource;
  std::string name;
  std::vector<PlacedText> texts;
  std::vector<Panel> panels;
  std::vector<CursorLeaf> cursors;
};

// The cursor mover (the kit's grid translation the menus' sequences set the cursor of), the
// fade and the panel sheet's cell of the cursor, which the menus light their rows and buttons in.
constexpr uint32_t kCursorMover = 2038;
constexpr uint32_t kFadeSoft = 2033;
constexpr uint32_t kPatternListMom = 2066;  // pattern-list draw, version 2
constexpr int32_t kCursorCell = 19;

bool sameBlock(const Block& a, const Block& b) {
  if (a.words != b.words || a.linkWords != b.linkWords || a.blocks.size() != b.blocks.size()) return false;
  for (size_t i = 0; i < a.blocks.size(); ++i) {
    if (!sameBlock(a.blocks[i], b.blocks[i])) return false;
  }
  return true;
}

// The cell of the panel sheet a module shows for good, -1 for none.
int32_t cellOf(const Mom& m) {
  constexpr int32_t kSheetCells = 25;
  static const std::vector<Mom> cells = [] {
    std::vector<Mom> out;
    for (int32_t n = 0; n < kSheetCells; ++n) out.push_back(mkvelostra::panelCell(n));
    return out;
  }();
  for (int32_t n = 0; n < kSheetCells; ++n) {
    if (m.momId == cells[static_cast<size_t>(n)].momId && sameBlock(m.param, cells[static_cast<size_t>(n)].param)) return n;
  }
  return -1;
}

// The cell a leaf's list shows, -1 for none.
int32_t listCell(const MomList& list) {
  for (const Mom& m : list.moms) {
    if (const int32_t n = cellOf(m); n >= 0) return n;
  }
  return -1;
}

bool isCursorCell(const Mom& m) { return cellOf(m) == kCursorCell; }



}  // namespace

// The texts the game writes into a screen's text modules, by resource and key, as the game
// makes them (its own formatters where it has them); a key of -1 stands for every key of the
// resource the list does not name.
struct WrittenText {
  std::string resource;
  int32_t trunk;
  int32_t key;
  std::string text;  // as the game hands it over
  bool utf8 = false;  // else Shift-JIS
  enum Which { kAny, kSingles, kLines } which = kAny;  // single texts or an array's lines
};

// Trunks of one resource the game shows on the same frame.
struct Together {
  std::string resource;
  std::vector<size_t> trunks;
};
const Together kTogether[] = {
    // The time attack's result and the rank-in banner over it.
    {"RSL_010_result_m_R8", {1, 6}},
    // The shop's menu and the faces of the rivals who use the part under its cursor.
    {"TUN000_tune_shop_m_R8", {0, 1}},
    // The attract loop's card notices and online notices, open at once when both have something
    // to say (a cabinet whose card unit and network are both down).
    {"A150_message_windows_m", {0, 2}},
    // The name entry and the privacy notice under it.
    {"Lnew000_card_input_m_R8", {1, 2}},
    // The story's continue question after a won race over the next rival's preview, and after
    // a lost one over the advice.
    {"CNT_K010_select3_dialog_m_R8", {0, 2}},
    {"CNT_K010_select3_dialog_m_R8", {1, 3}},
};

// Trunks of two resources the game shows on the same frame.
struct TogetherWith {
  std::string resource;
  size_t trunk;
  std::string other;
  size_t otherTrunk;
};
const TogetherWith kTogetherWith[] = {
    // The story's rival choice beside the course menu, which stays on while the rival is chosen.
    {"K010_rival_m_R8", 1, "CRS000_course_m_R8", 0},
    // The loading screen's items and its hint.
    {"RAC005_loading_items_m_R8", 0, "RAC_K_005_tips_msg_m_R8", 0},
    // The car select's colour list over the colour step's panel.
    {"CAR030_color_menu_m", 0, "Cnew030_color_m_R8", 0},
    // The attract loop's notice windows beside its news window in the top band.
    {"A150_message_windows_m", 0, "A160_plevo_news_window_m", 0},
    {"A150_message_windows_m", 2, "A160_plevo_news_window_m", 0},
    // The card write's line under the tips that the user exit shows while the card is written.
    {"G_005_net_msg_n_R8", 0, "G_005_tips_msg_m_R8", 0},
    // The print's line and bar under the same tips.
    {"DIA000_progress_bar_m_R8", 0, "G_005_tips_msg_m_R8", 0},
};

// Screens the game lays over others: their texts are checked with the screen under them as one
// frame, and each of their panels lies wholly on a panel of that screen or wholly off it (a box
// across a panel's edge, or over a smaller panel, hides what that panel frames).
const TogetherWith kOverlays[] = {
    // The guide's points box over the music panel of the time attack's condition select and of
    // the story's rival select.
    {"Common_basic_m_R8", 6, "CRS000_course_m_R8", 7},
    // ... over the menus' main panel (the car, mode and course select) and their lists.
    {"Common_basic_m_R8", 6, "Common_BG_anime_m_R8", 0},
    {"Common_basic_m_R8", 6, "Common_BG_anime_m_R8", 1},
    {"Common_basic_m_R8", 6, "Common_BG_anime_m_R8", 2},
    {"Common_basic_m_R8", 6, "M010_mode_base_m_R8A", 0},
    {"Common_basic_m_R8", 6, "CRS000_course_m_R8", 0},
    {"Common_basic_m_R8", 6, "Cnew020_cartype_m_R8", 0},
    {"Common_basic_m_R8", 6, "Cnew020_cartype_m_R8", 1},
    {"Common_basic_m_R8", 6, "Cnew020_cartype_m_R8", 2},
    {"Common_basic_m_R8", 6, "K010_rival_m_R8", 1},
    // ... over the other screens the guide shows on: the shop, the garage, the colour choice, the
    // screenshot and frame choice, the battles' information and the continue questions.
    {"Common_basic_m_R8", 6, "TUN000_tune_shop_m_R8", 0},
    {"Common_basic_m_R8", 6, "C010_garage_m_R8", 1},
    {"Common_basic_m_R8", 6, "Cnew030_color_m_R8", 0},
    {"Common_basic_m_R8", 6, "CAR030_color_menu_m", 0},
    {"Common_basic_m_R8", 6, "Gsss_screenshot_m_R8", 0},
    {"Common_basic_m_R8", 6, "MYF010_myframe_n_R8", 0},
    {"Common_basic_m_R8", 6, "Z100_battle_info_m_R8", 0},
    {"Common_basic_m_R8", 6, "Z100_battle_info_m_R8A", 0},
    {"Common_basic_m_R8", 6, "V100_battle_info_m_R8", 0},
    {"Common_basic_m_R8", 6, "CNT_K010_select3_dialog_m_R8", 2},
    {"Common_basic_m_R8", 6, "CNT_T010_select3_dialog_m_R8", 0},
    // ... beside the guide's own headline, player panel and strip.
    {"Common_basic_m_R8", 6, "Common_basic_m_R8", 0},
    {"Common_basic_m_R8", 6, "Common_basic_m_R8", 2},
    {"Common_basic_m_R8", 6, "Common_basic_m_R8", 3},
    // The game over over the card eject's picture of the card and its lines.
    {"GOV020_gameover_n_R8", 0, "L000_inout_license_m_R8A", 1},
    // The story's continue: the next rival's preview and the advice under the top bar, which
    // stays with its countdown; the question over the preview (after a won race) and over the
    // advice (after a lost one).
    {"CNT_K010_select3_dialog_m_R8", 2, "Common_basic_m_R8", 0},
    {"CNT_K010_select3_dialog_m_R8", 3, "Common_basic_m_R8", 0},
    {"CNT_K010_select3_dialog_m_R8", 0, "CNT_K010_select3_dialog_m_R8", 2},
    {"CNT_K010_select3_dialog_m_R8", 1, "CNT_K010_select3_dialog_m_R8", 3},
    // The long jobs' bar with the boxes they show: the start-up's "Initializing" and the
    // photo upload's (kind 1), the print's accessing box (kind 4) over the card hint's tips and
    // under the top bar.
    {"DIA000_progress_bar_m_R8", 0, "DIA000_dialog_m_R8", 1},
    {"DIA000_progress_bar_m_R8", 0, "DIA000_dialog_m_R8", 4},
    {"DIA000_progress_bar_m_R8", 0, "G_005_tips_msg_m_R8", 0},
    {"DIA000_progress_bar_m_R8", 0, "Common_basic_m_R8", 0},
    // The tune shop's list and the part under the cursor, and the rivals' faces, in the menus'
    // frame; the purchase's report over both.
    {"TUN000_tune_shop_m_R8", 0, "Common_BG_anime_m_R8", 0},
    {"TUN000_tune_shop_m_R8", 1, "Common_BG_anime_m_R8", 0},
    {"TUN000_tune_shop_m_R8", 3, "TUN000_tune_shop_m_R8", 0},
    {"TUN000_tune_shop_m_R8", 3, "TUN000_tune_shop_m_R8", 1},
    // The time attack's result and its rank-in banner in the result's frame (the menus' frame
    // the result's background runs).
    {"RSL_010_result_m_R8", 1, "Common_BG_anime_m_R8", 1},
    {"RSL_010_result_m_R8", 6, "Common_BG_anime_m_R8", 1},
    // The network status icon, which the 2D layer keeps on every screen: beside the top bar and
    // the menus' frame, the race display's blocks, the results and the dialogs.
    {"Common_icon_ostrav_status_m_R8A", 0, "Common_basic_m_R8", 0},
    {"Common_icon_ostrav_status_m_R8A", 0, "Common_basic_m_R8", 2},
    {"Common_icon_ostrav_status_m_R8A", 0, "Common_basic_m_R8", 3},
    {"Common_icon_ostrav_status_m_R8A", 0, "Common_BG_anime_m_R8", 0},
    {"Common_icon_ostrav_status_m_R8A", 0, "RAC000_info_LR_block_m_R8", 0},
    {"Common_icon_ostrav_status_m_R8A", 0, "RAC000_info_LR_block_m_R8", 3},
    {"Common_icon_ostrav_status_m_R8A", 0, "RAC000_info_LR_block_m_R8", 5},
    {"Common_icon_ostrav_status_m_R8A", 0, "RAC000_info_LR_block_m_R8", 6},
    {"Common_icon_ostrav_status_m_R8A", 0, "RAC000_info_LR_block_m_R8", 7},
    {"Common_icon_ostrav_status_m_R8A", 0, "RAC000_info_LR_block_m_R8", 8},
    {"Common_icon_ostrav_status_m_R8A", 0, "RSL_010_result_m_R8", 1},
    {"Common_icon_ostrav_status_m_R8A", 0, "CNT_K010_select3_dialog_m_R8", 2},
    {"Common_icon_ostrav_status_m_R8A", 0, "DIA000_dialog_m_R8", 1},
    {"Common_icon_ostrav_status_m_R8A", 0, "GOV020_gameover_n_R8", 0},
};

// What an overlay may not cut: a panel, or a picture of the screen's own pack.
std::vector<std::pair<std::string, Box>> solidBoxes(const Frame& f) {
  std::vector<std::pair<std::string, Box>> out;
  for (const Panel& p : f.panels) out.emplace_back(p.where, p.box);
  for (const PlacedText& t : f.texts) {
    if (t.picture) out.emplace_back(t.where, t.box);
  }
  return out;
}

// Each panel or picture of the overlay's frame that crosses the edge of a panel or picture of
// the screen's under it, and each of the overlay's panels over a text of that screen (it hides
// it).
std::vector<std::string> overlayPanelFaults(const Frame& overlay, const Frame& under) {
  std::vector<std::string> faults;
  for (const auto& [where, box] : solidBoxes(overlay)) {
    for (const auto& [underWhere, underBox] : solidBoxes(under)) {
      if (!box.overlaps(underBox) || box.inside(underBox)) continue;
      faults.push_back(where + " " + box.str() + " crosses the edge of " + underWhere + " " + underBox.str());
    }
  }
  for (const Panel& p : overlay.panels) {
    for (const PlacedText& t : under.texts) {
      if (t.picture || !p.box.overlaps(t.box)) continue;
      faults.push_back(p.where + " " + p.box.str() + " covers " + t.where + " \"" + t.text + "\" " + t.box.str());
    }
  }
  return faults;
}

namespace {

// Entry n of the screens' shared text table (UTF-8).
std::string sharedText(int32_t n) {
  const velkwriter::TextTable table = mkvelostra::vostWidgetTextTable();
  return n >= 0 && static_cast<size_t>(n) < table.texts.size() ? table.texts[static_cast<size_t>(n)].second : std::string();
}

// The longest rival name of the data tree's rival table (its "Name" rows, which the Japanese
// edition shows).
std::string longestRivalName(const std::string& dataDir) {
  std::ifstream in(dataDir + "/GAME/RIVAL_DATA.ini");
  std::string line, longest;
  while (std::getline(in, line)) {
    const std::string key = "Name = ";
    if (line.rfind(key, 0) != 0) continue;
    if (line.size() - key.size() > longest.size()) longest = line.substr(key.size());
  }
  return longest;
}

// The tuning steps' texts of the car tables' localized twins (the Japanese and the Chinese
// cabinet's): column `column` of every step row (3 the name, 4 the description), each once.
std::vector<std::string> tuningTexts(const std::string& dataDir, size_t column) {
  std::set<std::string> texts;
  const std::string dir = dataDir + "/CAR/info_csv";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool local = name.rfind("utf8_jp_", 0) == 0 || name.rfind("utf8_cn_", 0) == 0;
    if (!local || name.find("_car_tuning_info.txt") == std::string::npos) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      for (size_t at = 0, comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1) {
        fields.push_back(line.substr(at, comma - at));
      }
      if (fields.size() > 12 && column < fields.size()) texts.insert(fields[column]);
    }
  }
  return {texts.begin(), texts.end()};
}

std::vector<WrittenText> writtenTexts(const std::string& dataDir) {
  char time[cVostResultTA::kTextSize];
  char diff[cVostResultTA::kTextSize];
  bool faster = false;
  cVostResultTA::timeText(123456, time);
  cVostResultTA::diffText(-1234, diff, faster);
  std::vector<WrittenText> w;
  // The time attack's result: the times, their differences and the points.
  for (int32_t key : {0, 2, 3, 4, 6}) w.push_back({"RSL_010_result_m_R8", 1, key, time});
  for (int32_t key : {8, 10, 12, 14, 16}) w.push_back({"RSL_010_result_m_R8", 1, key, diff});
  char pointsBuffer[cVostResultTA::kTextSize];
  // The digits stand at the buffer's end: the text is what the formatter returns.
  const std::string points = cVostObject::createPointString(99999, pointsBuffer, sizeof pointsBuffer);
  for (int32_t key : {17, 18, 19, 21}) w.push_back({"RSL_010_result_m_R8", 1, key, points});
  // The column label is a table text, the fourth row's label only dimmed, never written.
  w.push_back({"RSL_010_result_m_R8", 1, 1, sharedText(cVostResultTA::kTextSectionTimes), true});
  w.push_back({"RSL_010_result_m_R8", 1, 5, ""});
  // The rival choice's authored text (key 6) is chosen by number from a table that has no words
  // for it: it shows nothing.
  w.push_back({"K010_rival_m_R8", 1, 6, ""});
  for (int32_t trunk : {0, 2, 7}) w.push_back({"RSL_010_result_m_R8", trunk, 6, ""});
  // The story's, the network's and the versus result: the total time, the advantage and the
  // points (the section times stand under the lap or section word the result writes).
  char storyTime[cVostResult::kTextSize];
  std::snprintf(storyTime, sizeof storyTime, "%2d'%02d\"%03d", 2, 3, 456);  // as the story's result writes it
  char advantage[cVostResult::kTextSize];
  cVostResult::formatAdvantage(-123.4f, advantage);
  // The driver's points at their cap. The result puts the digit-width markup before them, whose
  // digits are drawn a window's height off the line: what shows is the figure.
  char capBuffer[cVostResult::kTextSize];
  const std::string driverPoints = cVostObject::createPointString(999999999, capBuffer, sizeof capBuffer);
  for (int32_t trunk : {0, 2, 7}) {
    w.push_back({"RSL_010_result_m_R8", trunk, 1, storyTime});
    w.push_back({"RSL_010_result_m_R8", trunk, 8, advantage});
    for (int32_t key : {9, 10, 11}) w.push_back({"RSL_010_result_m_R8", trunk, key, points});
    w.push_back({"RSL_010_result_m_R8", trunk, 13, driverPoints});
  }
  // The race's right block: the rival's name (the longest of the rival table's Japanese names)
  // in the story and the rival challenge (key 2) and in the time attacks (key 4).
  const std::string rival = longestRivalName(dataDir);
  for (int32_t trunk : {3, 7}) w.push_back({"RAC000_info_LR_block_m_R8", trunk, 2, rival, true});
  for (int32_t trunk : {5, 6}) w.push_back({"RAC000_info_LR_block_m_R8", trunk, 4, rival, true});
  // The time attack's comparison target named over its total: the widest of its names.
  for (int32_t trunk : {5, 6}) {
    std::string widest;
    for (int32_t type = 0; type < 3; ++type) {
      const std::string name = cVost2DRightBlock::targetName(trunk == 6, type);
      if (name.size() > widest.size()) widest = name;
    }
    w.push_back({"RAC000_info_LR_block_m_R8", trunk, cVost2DRightBlock::kTargetKey, widest, true});
  }
  // The race's left block: the lap (or section) of how many the car is on, at its widest; the
  // checkpoint notice's lines (what was passed with its time, the time it adds); the finish's
  // record lines (the table's texts the race pack picks by number).
  char lap[32];
  cVost2DLeftBlock::lapOfLapsText(false, 8, 8, lap, sizeof lap);
  for (int32_t trunk : {0, 1, 2}) w.push_back({"RAC000_info_LR_block_m_R8", trunk, cVost2DLeftBlock::kLapKey, lap, true});
  char caption[48];
  cRace::checkpointCaption(false, 8, 599999, caption, sizeof caption);
  for (const char* line : {static_cast<const char*>(caption), "TIME +99"})
    w.push_back({"RAC030_notice_time_extended_m_R8", 0, 1, line, false, WrittenText::kLines});
  for (int32_t key : {2, 3})
    for (const char* line : {"NEW RECORD", "EVENT RECORD"})
      w.push_back({"RAC040_finish_msg_m_R8", 0, key, line, true, WrittenText::kLines});
  // The rank-in banner: the time, the online and the store rank.
  char rank[64];
  seqTAResult::rankText(123, false, rank, sizeof rank);
  w.push_back({"RSL_010_result_m_R8", 6, 0, time});
  for (int32_t key : {1, 2}) w.push_back({"RSL_010_result_m_R8", 6, key, rank, true});
  // The dialogs: every title and every line of the message catalogues, in both languages.
  // (The title to the title key, -1 for the one single text of each trunk; the lines to the
  // array.)
  auto six = [&](const char* resource, const char* const texts[6], int32_t titleKey = -1) {
    for (int32_t i = 0; i < 6; ++i) {
      if (texts[i] == nullptr || texts[i][0] == '\0') continue;
      w.push_back({resource, -1, i == 0 ? titleKey : -1, texts[i], true, i == 0 ? WrittenText::kSingles : WrittenText::kLines});
    }
  };
  // The error dialog shows the error table; the dialog resource the card dialog's and the
  // message dialog's messages.
  for (int32_t i = 0; tbl_sErrorMsg[i] != nullptr; ++i) {
    six("DIA040_error_dialog_m_R8", tbl_sErrorMsg[i]->apJapanese, 0);
    six("DIA040_error_dialog_m_R8", tbl_sErrorMsg[i]->apChinese, 0);
  }
  for (int32_t i = 0; tbl_sMsgLangSet[i] != nullptr; ++i) {
    six("DIA000_dialog_m_R8", tbl_sMsgLangSet[i]->japanese);
    six("DIA000_dialog_m_R8", tbl_sMsgLangSet[i]->chinese);
  }
  for (int32_t i = 0; tbl_sDialogMsg[i] != nullptr; ++i) {
    six("DIA000_dialog_m_R8", tbl_sDialogMsg[i]->japanese);
    six("DIA000_dialog_m_R8", tbl_sDialogMsg[i]->chinese);
  }
  // The start menu's player panel: the names as long as the name entry lets them be (six
  // full-width letters), the points as the panel writes them, and the caption over the buttons
  // while the shop is open.
  const std::string name = "ＷＷＷＷＷＷ";
  for (int32_t key : {0, 9, 10}) w.push_back({"L040_start_m_R8A", 0, key, name, true});
  w.push_back({"L040_start_m_R8A", 0, 5, points + "pts.", true});
  w.push_back({"L040_start_m_R8A", 0, 7, "99プレイ ", true});
  w.push_back({"L040_start_m_R8A", 1, 0, "チューニングショップがオープン中！ ", true});
  // The name entry's six slots: a character each; its letter table a character a cell; the
  // privacy notice under it, in both languages.
  for (int32_t key = 4; key <= 9; ++key) w.push_back({"Lnew000_card_input_m_R8", 2, key, "Ｗ", true});
  w.push_back({"Lnew000_card_input_m_R8", 2, 3, "Ｗ", true, WrittenText::kLines});
  // The card write's line under the user exit's dialogs, in both languages.
  w.push_back({"G_005_net_msg_n_R8", 0, seqUserExit::kNetMessageLineKey, seqUserExit::kCardWritingLine.japanese, true});
  w.push_back({"G_005_net_msg_n_R8", 0, seqUserExit::kNetMessageLineKey, seqUserExit::kCardWritingLine.chinese, true});
  // The long jobs' bar: the line over it, the card print's or the start-up's, in both languages.
  for (const sMsgOne* line : {&cVostProgressBar::kPrintLine, &cVostProgressBar::kModelLine}) {
    for (const char* text : {line->japanese, line->chinese})
      w.push_back({cVostProgressBar::kResource, 0, cVostProgressBar::kLineControl, text, true});
  }
  // The avatar select's question: the screen writes its own table's first text there.
  w.push_back({"Lnew000_card_input_m_R8", 0, 1, "キャラクターを選んでください", true, WrittenText::kLines});
  w.push_back({"Lnew000_card_input_m_R8", 1, 0, rscMessagesUTF8::nscVostPrivacyPolicy::policy.japanese, true});
  w.push_back({"Lnew000_card_input_m_R8", 1, 0, rscMessagesUTF8::nscVostPrivacyPolicy::policy.chinese, true});
  // The exchanged card's number: a digit under each of keys 10 to 12.
  for (int32_t key = 10; key <= 12; ++key) w.push_back({"Gest010_change_n_R8A", 0, key, "8"});
  // The error dialog's code line.
  w.push_back({"DIA040_error_dialog_m_R8", 0, 1, "ERROR CODE : 888", true});
  // The guide's points (types 0 and 1) and the payment over it: the most the formatter shows.
  char mostBuffer[cVostResultTA::kTextSize];
  const std::string most = cVostObject::createPointString(INT32_MAX, mostBuffer, sizeof mostBuffer);
  w.push_back({"Common_basic_m_R8", 3, 4, most});
  w.push_back({"Common_basic_m_R8", 4, 0, most});
  w.push_back({"Common_basic_m_R8", 6, 0, most});
  // The hints, folded as the game shows them: every card hint on the card update's panel and
  // every driving hint on the loading screen's, in both languages.
  const auto hints = [&w](const char* panel, const sTipsRow* rows, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      for (const char* text : {rows[i].pair.japanese, rows[i].pair.chinese}) {
        w.push_back({panel, 0, cVostTips::kTextKey, cVostTips::wrapLines(text), true, WrittenText::kLines});
      }
    }
  };
  hints("G_005_tips_msg_m_R8", g_tips_cardUTF8, cVostTips::kCardTips);
  hints("RAC_K_005_tips_msg_m_R8", g_tips_loadUTF8, cVostTips::kLoadTips);
  // The tune shop: the tuning steps' names (the list's name column, the part under the cursor)
  // and descriptions (under it) in both languages.
  const std::vector<std::string> stepNames = tuningTexts(dataDir, 3);
  const std::vector<std::string> descriptions = tuningTexts(dataDir, 4);
  EXPECT_FALSE(stepNames.empty());
  EXPECT_FALSE(descriptions.empty());
  for (const std::string& name : stepNames) {
    w.push_back({"TUN000_tune_shop_m_R8", 0, 8, name, true});
    w.push_back({"TUN000_tune_shop_m_R8", 0, 20, name, true, WrittenText::kLines});
  }
  for (const std::string& text : descriptions) w.push_back({"TUN000_tune_shop_m_R8", 0, 9, text, true});
  return w;
}

class ScreenLayout : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const char* made = std::getenv("VANTOR_DATATREE_MADE");
    ASSERT_NE(made, nullptr) << "run under ctest: the data-tree fixture makes the tree";
    dataDir_ = std::string(made) + "/data";
  }
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    dastel_text_table_kormelin::Libdastel_text_table_kormelin::registerLibrary();
    ASSERT_TRUE(glyphs_.load(dataDir_)) << "the 2D layer's outline faces below " << dataDir_;
    tables_ = mkvelostra::vostScreenTables();
    written_ = writtenTexts(dataDir_);
    ASSERT_NE(longestRivalName(dataDir_), "") << "the rival table's names";
    const velkwriter::TextTable table = mkvelostra::vostWidgetTextTable();
    for (const auto& [id, text] : table.texts) sharedTexts_.push_back(text);
  }
  void TearDown() override { kormelin::System::terminateSystem(); }

  // Whether any trunk of the table shows a text of its own in words.
  bool namesItself(const mkvelostra::ScreenTable& table) {
    for (size_t trunk = 0; trunk < table.trunks.size(); ++trunk) {
      for (const PlacedText& t : frameOf(table, trunk).texts) {
        if (t.authored && saysWords(t.text)) return true;
      }
    }
    return false;
  }

  // The data tree's screen table of that name, or null.
  const mkvelostra::ScreenTable* tableOf(const std::string& name) const {
    for (const mkvelostra::ScreenTable& t : tables_) {
      if (t.name == name) return &t;
    }
    return nullptr;
  }

  // The text table a leaf's text modules read their static texts from (UTF-8).
  std::vector<std::string> leafTexts(const mkvelostra::ScreenTable& table, const mkvelostra::ScreenLeaf& leaf) const {
    if (leaf.kind != kFontLeaf) return {};
    if (leaf.textSlot == mkvelostra::kScreenSlotText) return sharedTexts_;
    const size_t own = static_cast<size_t>(leaf.textSlot - mkvelostra::kScreenSlotText - 1);
    if (leaf.textSlot <= mkvelostra::kScreenSlotText || own >= table.extraPack.size()) return {};
    const velkwriter::Bytes& bytes = table.extraPack[own].stream;
    kormelin::Serializer reader;
    kormelin::Object* root =
        reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), kormelin::Serializer::kBUFFER_TYPE_AUTO);
    auto* read = root != nullptr ? dastel_text_table_kormelin::DastelTextTable::dynamicCast(root) : nullptr;
    std::vector<std::string> out;
    for (int32_t i = 0; read != nullptr && i < read->_vecText.getSize(); ++i) {
      dastel_text_table_kormelin::DastelText text;
      read->getDastelText(static_cast<unsigned>(i), text);
      out.emplace_back(text.strText.getText());
    }
    if (root != nullptr) root->unlink();
    return out;
  }

  // The strings a text may show: the entry of its leaf's text table, or what the game writes
  // there (UCS-2).
  std::vector<std::vector<uint16_t>> stringsOf(const std::string& resource, int32_t trunk, const TextSpec& t,
                                               const std::vector<std::string>& texts, bool* sampled = nullptr) const {
    if (sampled != nullptr) *sampled = t.staticText < 0;
    auto units = [](const std::string& text, bool utf8) {
      std::vector<uint16_t> u(kVostFitTextUnits, 0);
      vostToUCS2(utf8 ? _sFontDef::kENCODING_UTF8 : _sFontDef::kENCODING_SJIS, u.data(), text.c_str(), kVostFitTextUnits);
      return u;
    };
    if (t.staticText >= 0) {
      const bool known = static_cast<size_t>(t.staticText) < texts.size();
      return {units(known ? texts[static_cast<size_t>(t.staticText)] : std::string(), true)};
    }
    std::vector<std::vector<uint16_t>> out;
    for (const WrittenText& w : written_) {
      if (w.resource != resource || (w.trunk != trunk && w.trunk >= 0) || (w.key != t.key && w.key >= 0)) continue;
      if (w.which == WrittenText::kSingles && t.line >= 0) continue;
      if (w.which == WrittenText::kLines && t.line < 0) continue;
      out.push_back(units(w.text, w.utf8));
    }
    if (out.empty()) {
      out.push_back(units(kWrittenSample, false));
      if (sampled != nullptr) *sampled = false;
    }
    return out;
  }

  static std::string narrow(const std::vector<uint16_t>& units) {
    std::string s;
    for (uint16_t u : units) {
      if (u == 0) break;
      if (u < 0x80) {
        s += static_cast<char>(u);
      } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    return s;
  }

  // The race display's label cells: a pattern list of the label sheet (the digit sheet's slot)
  // or of the mode sheet, in the info block.
  static bool isRaceWordCell(const mkvelostra::ScreenTable& table, const mkvelostra::ScreenLeaf& leaf) {
    if (table.name != "RAC000_info_LR_block_m_R8" || leaf.width <= 0.0f || leaf.height <= 0.0f) return false;
    if (leaf.slot != mkvelostra::kRaceDigitSlot && leaf.slot != mkvelostra::kRaceModeSlot) return false;
    for (const MomList& list : leaf.lists) {
      for (const Mom& m : list.moms) {
        if (m.momId == kPatternListMom) return true;
      }
    }
    return false;
  }

  // The frame of one trunk of a table.
  Frame frameOf(const mkvelostra::ScreenTable& table, size_t trunk) {
    Frame f;
    f.resource = table.name;
    f.name = table.name + " trunk " + std::to_string(trunk);
    const mkvelostra::ScreenTrunk& tr = table.trunks[trunk];
    for (const mkvelostra::ScreenBranch& branch : tr.branches) {
      for (const mkvelostra::ScreenLeaf& leaf : branch.leaves) {
        const size_t leafIndex = nextLeaf_++;
        float ox, oy;
        leafOrigin(leaf, &ox, &oy);
        const std::string where = f.name + " branch " + std::to_string(branch.branchId) + " leaf " +
                                  std::to_string(leaf.leafControlId);
        if (leaf.kind == kQuadLeaf && leaf.quadDrawn && leaf.slot == mkvelostra::kScreenSlotPanel && leaf.width > 0.0f &&
            leaf.height > 0.0f) {
          f.panels.push_back({where, Box{ox + leaf.x - leaf.width / 2, oy + leaf.y - leaf.height / 2,
                                         ox + leaf.x + leaf.width / 2, oy + leaf.y + leaf.height / 2},
                              branch.sortGroup, leafIndex, leaf.lists.empty() ? -1 : listCell(leaf.lists.front())});
        }
        // A picture of the resource's own pack (a portrait, a car, a name plate): a box that no
        // text may cross the edge of.
        if (leaf.kind == kQuadLeaf && leaf.quadDrawn && leaf.slot > mkvelostra::kScreenSlotText && leaf.width > 0.0f &&
            leaf.height > 0.0f) {
          PlacedText p;
          p.where = where + " picture";
          p.text = "picture of slot " + std::to_string(leaf.slot);
          p.box = Box{ox + leaf.x - leaf.width / 2, oy + leaf.y - leaf.height / 2, ox + leaf.x + leaf.width / 2,
                      oy + leaf.y + leaf.height / 2};
          p.leaf = leafIndex;
          p.list = leaf.lists.empty() ? 0 : leaf.lists.front().momListId;
          p.picture = true;
          f.texts.push_back(p);
        }
        // A word cell of the race display's sheets (the lap or section label, the mode label):
        // a cell of a pattern list drawn from the leaf rightward, its words part of the sheet;
        // no text may cross it either.
        if (isRaceWordCell(table, leaf)) {
          PlacedText p;
          p.where = where + " word cell";
          p.text = "word cell of slot " + std::to_string(leaf.slot);
          p.box = Box{ox + leaf.x, oy + leaf.y - leaf.height / 2, ox + leaf.x + leaf.width, oy + leaf.y + leaf.height / 2};
          p.leaf = leafIndex;
          p.list = leaf.lists.empty() ? 0 : leaf.lists.front().momListId;
          p.picture = true;
          f.texts.push_back(p);
        }
        if (leaf.kind == kQuadLeaf) {
          CursorLeaf c;
          c.where = where;
          c.group = branch.sortGroup;
          c.leaf = leafIndex;
          c.drawn = leaf.quadDrawn && leaf.width > 0.0f && leaf.height > 0.0f;
          auto boxAt = [&](float x, float y) {
            return Box{x + leaf.x - leaf.width / 2, y + leaf.y - leaf.height / 2, x + leaf.x + leaf.width / 2,
                       y + leaf.y + leaf.height / 2};
          };
          c.box = boxAt(ox, oy);
          for (const MomList& list : leaf.lists) {
            float lx = ox, ly = oy;
            bool lit = false;
            for (const Mom& m : list.moms) {
              if (m.momId == kCursorMover) c.moverKeys.insert(m.controlId);
              if (m.momId == kFadeSoft && word(m.param, 0) == 1) c.fadesOut.insert(list.momListId);
              lit = lit || isCursorCell(m);
              if (m.momId != kLocationModule) continue;
              const std::vector<const Block*> spots = records(m.param, 0);
              if (spots.empty()) continue;
              lx = f32(*spots[0], 0);
              ly = f32(*spots[0], 4);
            }
            if (lit) c.lit[list.momListId] = boxAt(lx, ly);
            c.cells[list.momListId] = listCell(list);
          }
          if (!c.moverKeys.empty() || !c.lit.empty()) f.cursors.push_back(c);
        }
        // A leaf's lists take turns: each text module (by key and line) once.
        std::set<std::tuple<uint32_t, int32_t, int32_t>> seen;
        const std::vector<std::string> texts = leafTexts(table, leaf);
        for (const MomList& list : leaf.lists) {
          // A location module after the list's first moves the modules after it by its
          // translation (it multiplies the leaf's matrix), so one chain may stack its texts.
          float dx = 0.0f, dy = 0.0f;
          int32_t locations = 0;
          for (const Mom& m : list.moms) {
            if (m.momId == kLocationModule) {
              const std::vector<const Block*> spots = records(m.param, 0);
              if (!spots.empty() && locations++ > 0) {
                dx += f32(*spots[0], 0);
                dy += f32(*spots[0], 4);
              }
              continue;
            }
            const float px = ox + dx, py = oy + dy;
            // A counter's digits count as a text of as many eights as it has positions.
            size_t digits = 0;
            if (const std::optional<Box> box = counterBox(m, &digits);
                box && seen.insert({m.momId, m.controlId, -1}).second) {
              PlacedText p;
              p.where = where + " counter " + std::to_string(m.controlId);
              p.text = std::string(digits, '8');
              p.box = Box{px + box->x0, py + box->y0, px + box->x1, py + box->y1};
              p.leaf = leafIndex;
              p.list = list.momListId;
              p.key = m.controlId;
              p.counter = true;
              f.texts.push_back(p);
            }
            for (const TextSpec& t : textsOf(m)) {
              if (!seen.insert({m.momId, t.key, t.line}).second) continue;
              // The widest of the strings it may show.
              std::vector<uint16_t> units;
              int32_t w = 0, h = 0, top = 0, left = 0;
              bool sampled = false, figure = false;
              for (const std::vector<uint16_t>& u :
                   stringsOf(table.name, static_cast<int32_t>(trunk), t, texts, &sampled)) {
                figure = figure || isFigureText(narrow(u));
                int32_t uw, uh, ut, ul;
                glyphs_.measure(u.data(), t.width, t.height, t.spacing, t.pitch, &uw, &uh, &ut, &ul);
                if (uw <= w) continue;
                units = u;
                w = uw, h = uh, top = ut, left = ul;
              }
              if (w == 0) continue;
              float ax, ay;
              vostFitOffset(t.align, w, h, 0, t.x, t.y, true, &ax, &ay);
              PlacedText p;
              p.where = where + " key " + std::to_string(t.key) + (t.line >= 0 ? " line " + std::to_string(t.line) : "");
              p.text = narrow(units);
              // Glyphs hang below the placed origin (y down in the measure).
              const float x0 = px + ax + static_cast<float>(left);
              const float yTop = py + ay - static_cast<float>(top);
              p.box = Box{x0, yTop - static_cast<float>(h), x0 + static_cast<float>(w), yTop};
              p.leaf = leafIndex;
              p.list = list.momListId;
              p.key = t.key;
              p.line = t.line;
              p.authored = t.staticText >= 0;
              p.figure = sampled && figure;
              f.texts.push_back(p);
            }
          }
        }
      }
    }
    return f;
  }

  std::vector<Frame> frames() {
    std::vector<Frame> out;
    for (const mkvelostra::ScreenTable& table : tables_) {
      for (size_t trunk = 0; trunk < table.trunks.size(); ++trunk) out.push_back(frameOf(table, trunk));
      for (const Together& t : kTogether) {
        if (t.resource != table.name) continue;
        Frame both;
        both.resource = table.name;
        for (size_t trunk : t.trunks) {
          if (trunk >= table.trunks.size()) {
            ADD_FAILURE() << table.name << " has no trunk " << trunk;
            continue;
          }
          Frame f = frameOf(table, trunk);
          both.name += (both.name.empty() ? "" : " with ") + f.name;
          both.texts.insert(both.texts.end(), f.texts.begin(), f.texts.end());
          both.panels.insert(both.panels.end(), f.panels.begin(), f.panels.end());
          both.cursors.insert(both.cursors.end(), f.cursors.begin(), f.cursors.end());
        }
        out.push_back(both);
      }
    }
    for (const TogetherWith& t : kTogetherWith) {
      const mkvelostra::ScreenTable* a = tableOf(t.resource);
      const mkvelostra::ScreenTable* b = tableOf(t.other);
      if (a == nullptr || b == nullptr || t.trunk >= a->trunks.size() || t.otherTrunk >= b->trunks.size()) {
        ADD_FAILURE() << t.resource << " trunk " << t.trunk << " or " << t.other << " trunk " << t.otherTrunk << " is no screen";
        continue;
      }
      Frame both = frameOf(*a, t.trunk);
      Frame f = frameOf(*b, t.otherTrunk);
      both.name += " with " + f.name;
      both.texts.insert(both.texts.end(), f.texts.begin(), f.texts.end());
      both.panels.insert(both.panels.end(), f.panels.begin(), f.panels.end());
      both.cursors.insert(both.cursors.end(), f.cursors.begin(), f.cursors.end());
      out.push_back(both);
    }
    return out;
  }

  // The overlay's frame and the frame of the screen under it; false (and a failure) for a trunk
  // the tree does not have.
  bool overlayFrames(const TogetherWith& t, Frame& overlay, Frame& under) {
    const mkvelostra::ScreenTable* a = tableOf(t.resource);
    const mkvelostra::ScreenTable* b = tableOf(t.other);
    if (a == nullptr || b == nullptr || t.trunk >= a->trunks.size() || t.otherTrunk >= b->trunks.size()) {
      ADD_FAILURE() << t.resource << " trunk " << t.trunk << " or " << t.other << " trunk " << t.otherTrunk << " is no screen";
      return false;
    }
    overlay = frameOf(*a, t.trunk);
    under = frameOf(*b, t.otherTrunk);
    return true;
  }

  static std::string dataDir_;
  GlyphMeasure glyphs_;
  std::vector<mkvelostra::ScreenTable> tables_;
  std::vector<std::string> sharedTexts_;
  std::vector<WrittenText> written_;
  size_t nextLeaf_ = 0;
};

std::string ScreenLayout::dataDir_;

// Keys of a resource whose arrays the game writes by turns, line by line: on each line one of
// them shows its text and the others a blank, so one line of two of them never shows at once.
struct ByTurns {
  const char* resource;
  std::set<int32_t> keys;
};
const ByTurns kByTurns[] = {
    // The colour names: the cursor's row under key 12, every other row under key 11.
    {"CAR030_color_menu_m", {11, 12}},
};

// Keys of a resource the game writes one group of or the other, never both on one screen: the
// other group's texts stay blank.
struct OneOf {
  const char* resource;
  std::set<int32_t> first, second;
};
const OneOf kOneOf[] = {
    // The shop's list: the parts' columns, or the tuning steps' (by the shop's type).
    {"TUN000_tune_shop_m_R8", {12, 13, 14, 15}, {18, 19, 20, 21}},
};

bool neverTogether(const std::string& resource, const PlacedText& p, const PlacedText& q) {
  for (const OneOf& o : kOneOf) {
    if (resource != o.resource) continue;
    if ((o.first.count(p.key) != 0 && o.second.count(q.key) != 0) || (o.second.count(p.key) != 0 && o.first.count(q.key) != 0)) {
      return true;
    }
  }
  return false;
}

bool takeTurns(const std::string& resource, const PlacedText& p, const PlacedText& q) {
  if (p.line < 0 || p.line != q.line || p.key == q.key) return false;
  for (const ByTurns& b : kByTurns) {
    if (resource == b.resource && b.keys.count(p.key) != 0 && b.keys.count(q.key) != 0) return true;
  }
  return false;
}

// Each problem a line: what lies where.
std::vector<std::string> layoutFaults(const Frame& f) {
  std::vector<std::string> faults;
  for (const PlacedText& t : f.texts) {
    if (!t.box.inside(kWindow)) faults.push_back(t.where + " \"" + t.text + "\" " + t.box.str() + " leaves the window");
    if (t.picture) continue;
    // Its panel: the smallest of the frame's panels under the text's middle.
    const Panel* panel = nullptr;
    const float cx = (t.box.x0 + t.box.x1) / 2, cy = (t.box.y0 + t.box.y1) / 2;
    for (const Panel& p : f.panels) {
      if (p.box.holds(cx, cy) && (panel == nullptr || p.box.area() < panel->box.area())) panel = &p;
    }
    if (panel != nullptr && !t.box.inside(panel->box)) {
      faults.push_back(t.where + " \"" + t.text + "\" " + t.box.str() + " runs out of its panel " + panel->where + " " +
                       panel->box.str());
    }
  }
  for (size_t a = 0; a < f.texts.size(); ++a) {
    for (size_t b = a + 1; b < f.texts.size(); ++b) {
      const PlacedText& p = f.texts[a];
      const PlacedText& q = f.texts[b];
      // One leaf shows one of its lists at a time.
      if (p.leaf == q.leaf && p.list != q.list) continue;
      // A picture may stand on another (a backdrop under a portrait), and a text wholly on a
      // picture has it for its backdrop; a text across a picture's edge is cut by it.
      if (p.picture && q.picture) continue;
      if ((p.picture && q.box.inside(p.box)) || (q.picture && p.box.inside(q.box))) continue;
      if (takeTurns(f.resource, p, q) || neverTogether(f.resource, p, q)) continue;
      if (!p.box.overlaps(q.box)) continue;
      faults.push_back(p.where + " \"" + p.text + "\" " + p.box.str() + " overlaps " + q.where + " \"" + q.text + "\" " +
                       q.box.str());
    }
  }
  return faults;
}

// The tree's menus and how each shows its cursor: the leaf carrying the cursor mover under the
// key the sequence moves it by (first on the menu's first row), or (no key) the button lit in the
// cursor's cell by the list the menu opens with.
struct Menu {
  const char* resource;
  int32_t trunk;
  int32_t moverKey;  // -1: a lit button
  int32_t openList;
};
const Menu kMenus[] = {
    {"L040_start_m_R8A", 1, -1, 1},         // the start menu's buttons, the first lit as it opens
    {"M010_mode_base_m_R8A", 0, -1, 1},     // the mode buttons
    {"L000_issue_license_m_R8A", 0, -1, 0},  // the new card's answers, opening on the decline
    {"Cnew040_mission_m_R8", 0, -1, 0},     // the transmission's two buttons
    {"C010_garage_m_R8", 0, -1, 0},         // the garage's rows
    {"CRS000_course_m_R8", 0, 3, 0},        // the courses
    {"CRS000_course_m_R8", 1, 3, 0},        // the routes
    {"CRS000_course_m_R8", 2, 3, 0},        // the weathers
    {"CRS000_course_m_R8", 3, 3, 0},        // the times
    {"Cnew010_make_m_R8", 0, 5, 0},         // the makers
    {"Cnew020_cartype_m_R8", 0, 7, 0},      // the cars
    {"CAR030_color_menu_m", 0, 16, 0},      // the colours
    {"Lnew000_card_input_m_R8", 3, 2, 0},   // the home areas
    {"Lnew000_card_input_m_R8", 2, 2, 0},   // the name entry's letters
    {"Lnew000_card_input_m_R8", 0, -1, 0},  // the avatar's two choices, opening on the first
    {"TUN000_tune_shop_m_R8", 0, 10, 0},    // the shop's list
    // The continue questions' three choices, the cursor on the first as the question is asked.
    {"CNT_K010_select3_dialog_m_R8", 0, -1, 1},  // after a won story race
    {"CNT_K010_select3_dialog_m_R8", 1, -1, 1},  // after a lost one
    {"CNT_T010_select3_dialog_m_R8", 0, -1, 1},  // after a time attack
};

// How far beside its row a cursor may stand (a chip or a badge left of the row's name).
constexpr float kCursorReach = 80.0f;

// Each problem of a menu's cursor a line: it is there, inside the window, on its row (a text
// whose middle lies in the cursor's height, on it or just beside it: a mover's the first line of
// the rows, a lit button's its label), drawn (a quad of some area, not fading out as it first
// shows), not under a panel that draws after it (a higher sort group, or its own group's later
// leaf) and not of the cell of a panel it lies on.
std::vector<std::string> cursorFaults(const Frame& f, const Menu& menu) {
  std::vector<std::string> faults;
  const CursorLeaf* c = nullptr;
  Box box;
  for (const CursorLeaf& leaf : f.cursors) {
    if (menu.moverKey >= 0 && leaf.moverKeys.count(menu.moverKey) != 0) {
      c = &leaf;
      box = leaf.box;
    } else if (menu.moverKey < 0 && leaf.lit.count(menu.openList) != 0) {
      c = &leaf;
      box = leaf.lit.at(menu.openList);
    }
    if (c != nullptr) break;
  }
  if (c == nullptr) {
    faults.push_back(f.name + " shows no cursor");
    return faults;
  }
  const std::string at = "the cursor " + c->where + " " + box.str();
  if (!c->drawn) faults.push_back(at + " draws no quad");
  if (c->fadesOut.count(menu.openList) != 0) faults.push_back(at + " fades out as the menu opens");
  if (!box.inside(kWindow)) faults.push_back(at + " leaves the window");
  const PlacedText* row = nullptr;
  for (const PlacedText& t : f.texts) {
    if (t.picture) continue;
    const float middle = (t.box.y0 + t.box.y1) / 2;
    if (middle < box.y0 || middle > box.y1) continue;
    const float reach = menu.moverKey >= 0 ? kCursorReach : 0.0f;
    if (t.box.x0 > box.x1 + reach || t.box.x1 < box.x0 - reach) continue;
    if (row == nullptr || t.line < row->line) row = &t;
  }
  if (row == nullptr) {
    faults.push_back(at + " stands on no row");
  } else if (menu.moverKey >= 0 && row->line > 0) {
    faults.push_back(at + " stands on line " + std::to_string(row->line) + " of " + row->where + ", not the first");
  }
  const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  const int32_t cell = c->cells.count(menu.openList) != 0 ? c->cells.at(menu.openList) : -1;
  for (const Panel& p : f.panels) {
    if (p.leaf == c->leaf || !p.box.holds(cx, cy)) continue;
    if (p.group > c->group || (p.group == c->group && p.leaf > c->leaf)) {
      faults.push_back(at + " lies under the panel " + p.where + " " + p.box.str());
    } else if (cell >= 0 && p.cell == cell) {
      faults.push_back(at + " shows cell " + std::to_string(cell) + " over the panel " + p.where +
                       " of the same cell: it cannot be told from it");
    }
  }
  return faults;
}

}  // namespace

// The tables checked are the data tree's screens: each table's trunk file, as the writer makes
// it, is the file the tree holds.
TEST_F(ScreenLayout, TheTablesAreTheDataTreesScreens) {
  ASSERT_GT(tables_.size(), 50u);
  for (const mkvelostra::ScreenTable& table : tables_) {
    const std::string path = dataDir_ + "/" + mkvelostra::screenFileStem(table, "JP") + ".velq";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(file, mkvelostra::screenTrunkWriter(table).write().bytes) << path;
  }
}

// The measure is the outline font's: a wider string is wider, a larger size taller.
TEST_F(ScreenLayout, TheMeasureFollowsTheStringAndTheSize) {
  const uint16_t one[] = {'0', 0};
  const uint16_t four[] = {'0', '0', '0', '0', 0};
  int32_t w1, h1, w4, h4, wBig, hBig, top, left;
  glyphs_.measure(one, 24, 0, 0, 32, &w1, &h1, &top, &left);
  glyphs_.measure(four, 24, 0, 0, 32, &w4, &h4, &top, &left);
  glyphs_.measure(four, 48, 0, 0, 32, &wBig, &hBig, &top, &left);
  EXPECT_GT(w1, 5);
  EXPECT_GT(w4, 3 * w1);
  EXPECT_GT(wBig, w4 + w4 / 2);
  EXPECT_GT(hBig, h4 + h4 / 2);
}

// The story's celebration of a conquered course: every course a story race can conquer (each
// of the course table's but the display stage) has its own screen, which names what it
// celebrates and the course. Before, only the circuit had one: conquering another course
// showed a blank screen.
TEST_F(ScreenLayout, EveryConquerableCourseHasAConquestScreenNamingIt) {
  int32_t courses = 0;
  for (const mkgamedata::CourseLine& course : mkgamedata::courseLines()) {
    if (course.type == -1) continue;
    ++courses;
    const std::string name = "K500_cleared_" + course.id + "_n_R8";
    const mkvelostra::ScreenTable* table = tableOf(name);
    ASSERT_NE(table, nullptr) << name;
    std::set<std::string> shown;
    for (const mkvelostra::ScreenTrunk& trunk : table->trunks) {
      for (const mkvelostra::ScreenBranch& branch : trunk.branches) {
        for (const mkvelostra::ScreenLeaf& leaf : branch.leaves) {
          const std::vector<std::string> texts = leafTexts(*table, leaf);
          for (const MomList& list : leaf.lists) {
            for (const Mom& m : list.moms) {
              for (const TextSpec& t : textsOf(m)) {
                if (t.staticText >= 0 && static_cast<size_t>(t.staticText) < texts.size()) shown.insert(texts[t.staticText]);
              }
            }
          }
        }
      }
    }
    EXPECT_EQ(shown, (std::set<std::string>{mkvelostra::kConquestHeadline, course.name})) << name;
  }
  EXPECT_EQ(courses, 7);
}

// The time attack's result: the heading of the differences' column stands on the leaf of the
// first row's difference's visibility (key 9, which the screen turns off when the run has no
// best of the player's to be measured against, every difference then blank), after it, so that
// it goes with it: no heading over an empty column.
TEST_F(ScreenLayout, TheTimeAttacksDifferencesHeadingGoesWithTheFirstDifference) {
  const mkvelostra::ScreenTable* result = tableOf("RSL_010_result_m_R8");
  ASSERT_NE(result, nullptr);
  ASSERT_GT(result->trunks.size(), 1u);
  constexpr uint32_t kDrawParam = 2053;
  int32_t headings = 0;
  for (const mkvelostra::ScreenBranch& branch : result->trunks[1].branches) {
    for (const mkvelostra::ScreenLeaf& leaf : branch.leaves) {
      const std::vector<std::string> texts = leafTexts(*result, leaf);
      for (const MomList& list : leaf.lists) {
        bool hidden = false;
        for (const Mom& m : list.moms) {
          if (m.momId == kDrawParam && m.controlId == cVostResultTA::kKEY_SECTION_DIFF_VISIBLE_0) hidden = true;
          for (const TextSpec& t : textsOf(m)) {
            if (t.staticText < 0 || static_cast<size_t>(t.staticText) >= texts.size() || texts[t.staticText] != "自己ベスト差") continue;
            ++headings;
            EXPECT_TRUE(hidden) << "the heading does not go with the first difference's visibility";
          }
        }
      }
    }
  }
  EXPECT_EQ(headings, 1);
}

// Screens whose layout still fails the check, each with what it finds there. The check still
// runs over them (the case after the next one): a screen that passes must leave the list.
struct NotYetLaidOut {
  const char* resource;
  const char* why;
};
const std::vector<NotYetLaidOut> kNotYetLaidOut = {
    // None now: a screen whose layout cannot be mended yet goes here with what the check finds.
};

bool notYetLaidOut(const std::string& frame) {
  for (const NotYetLaidOut& n : kNotYetLaidOut) {
    if (frame.rfind(std::string(n.resource) + " ", 0) == 0) return true;
  }
  return false;
}

TEST_F(ScreenLayout, EveryTextLiesInsideTheWindowAndItsPanelAndNoneOverlapAnother) {
  size_t texts = 0;
  // VANTOR_LAYOUT_DUMP=<part of a frame's name> prints that frame's boxes and what the check
  // finds there (a screen left out too).
  const char* dump = std::getenv("VANTOR_LAYOUT_DUMP");
  for (const Frame& f : frames()) {
    texts += f.texts.size();
    if (dump != nullptr && f.name.find(dump) != std::string::npos) {
      for (const Panel& p : f.panels) std::printf("%s panel %s\n", p.where.c_str(), p.box.str().c_str());
      for (const PlacedText& t : f.texts) std::printf("%s \"%s\" %s\n", t.where.c_str(), t.text.c_str(), t.box.str().c_str());
      for (const std::string& fault : layoutFaults(f)) std::printf("fault: %s\n", fault.c_str());
    }
    if (notYetLaidOut(f.name)) continue;
    for (const std::string& fault : layoutFaults(f)) ADD_FAILURE() << fault;
  }
  EXPECT_GT(texts, 100u);
}

// An overlay's texts lie inside the window and their panels and overlap none of the screen's
// under it, and its panels cross none of that screen's panels' edges.
TEST_F(ScreenLayout, EveryOverlayLiesClearOfThePanelsAndTextsOfTheScreenUnderIt) {
  for (const TogetherWith& t : kOverlays) {
    Frame overlay, under;
    if (!overlayFrames(t, overlay, under)) continue;
    for (const std::string& fault : overlayPanelFaults(overlay, under)) ADD_FAILURE() << fault;
    Frame both = overlay;
    both.name += " with " + under.name;
    both.texts.insert(both.texts.end(), under.texts.begin(), under.texts.end());
    both.panels.insert(both.panels.end(), under.panels.begin(), under.panels.end());
    // The screen's own faults are the main check's (by the screen's own rules): here only those
    // of the overlay's texts.
    const std::string mine = t.resource + " trunk " + std::to_string(t.trunk) + " ";
    for (const std::string& fault : layoutFaults(both)) {
      if (fault.find(mine) != std::string::npos) ADD_FAILURE() << both.name << ": " << fault;
    }
  }
}

// Every screen the list above leaves out is one of the tree's and still fails the check.
TEST_F(ScreenLayout, TheScreensLeftOutStillFailTheCheck) {
  for (const NotYetLaidOut& n : kNotYetLaidOut) {
    size_t faults = 0;
    bool found = false;
    for (const Frame& f : frames()) {
      if (f.name.rfind(std::string(n.resource) + " ", 0) != 0) continue;
      found = true;
      faults += layoutFaults(f).size();
    }
    EXPECT_TRUE(found) << n.resource << " is no screen of the tree";
    EXPECT_GT(faults, 0u) << n.resource << " passes now: take it off the list (" << n.why << ")";
  }
}

// The menus' cursors: each menu shows its cursor inside the window, on its first row and above
// the panels it lies on.
TEST_F(ScreenLayout, EveryMenuShowsItsCursorOnItsFirstRow) {
  const std::vector<Frame> all = frames();
  for (const Menu& menu : kMenus) {
    const std::string name = std::string(menu.resource) + " trunk " + std::to_string(menu.trunk);
    const auto f = std::find_if(all.begin(), all.end(), [&](const Frame& g) { return g.name == name; });
    if (f == all.end()) {
      ADD_FAILURE() << name << " is no screen of the tree";
      continue;
    }
    for (const std::string& fault : cursorFaults(*f, menu)) ADD_FAILURE() << fault;
  }
}

// A panel quad of the sheet shows one of its cells in every list it runs (the sheet's cells are
// the panels' colours), or the rectangles a UV module of its own picks: never the whole sheet
// of 25 numbered cells, whichever list the screen switches it to.
TEST_F(ScreenLayout, EveryPanelShowsACellOfTheSheetInEachList) {
  constexpr uint32_t kTexturePattern = 251;
  constexpr uint32_t kUVSet = 2027;
  const auto has = [](const MomList& list, uint32_t id) {
    return std::any_of(list.moms.begin(), list.moms.end(), [id](const Mom& m) { return m.momId == id; });
  };
  size_t panels = 0;
  for (const mkvelostra::ScreenTable& table : tables_) {
    for (size_t trunk = 0; trunk < table.trunks.size(); ++trunk) {
      for (const mkvelostra::ScreenBranch& branch : table.trunks[trunk].branches) {
        for (const mkvelostra::ScreenLeaf& leaf : branch.leaves) {
          if (leaf.kind != kQuadLeaf || !leaf.quadDrawn || leaf.slot != mkvelostra::kScreenSlotPanel) continue;
          if (leaf.width <= 0.0f || leaf.height <= 0.0f) continue;
          if (std::any_of(leaf.lists.begin(), leaf.lists.end(), [&](const MomList& l) { return has(l, kUVSet); })) continue;
          ++panels;
          const std::string where = table.name + " trunk " + std::to_string(trunk) + " branch " +
                                    std::to_string(branch.branchId) + " leaf " + std::to_string(leaf.leafControlId);
          if (leaf.lists.empty()) ADD_FAILURE() << where << " has no list: it shows the whole sheet";
          for (const MomList& list : leaf.lists) {
            if (!has(list, kTexturePattern)) {
              ADD_FAILURE() << where << " shows the whole sheet in its list " << list.momListId;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(panels, 100u);
}

// A figure (a counter draw's digits) on a leaf that also draws its own cell stands in the same
// place and sort group as that cell: the 2D pass sorts its packets with no set order for equal
// keys, so the cell shows over the digits on one screen and under them on another (the card
// eject's plays left hid under their cell in the card exit). A figure's leaf draws its digits
// only. The figures still on a cell of their own, each with why; the check still runs over them
// and fails the test once one of them passes.
struct FigureOnItsCell {
  const char* resource;
  size_t trunk;
  int32_t leafControl;
  const char* why;
};
const std::vector<FigureOnItsCell> kFiguresOnTheirCell = {
    // None now: a figure that cannot be mended yet goes here with why.
};

TEST_F(ScreenLayout, NoFigureDrawsItsLeafsOwnCellInItsPlace) {
  constexpr uint32_t kCounterDraw2 = 2067;
  size_t figures = 0;
  std::vector<bool> stillOnCell(kFiguresOnTheirCell.size(), false);
  for (const mkvelostra::ScreenTable& table : tables_) {
    for (size_t trunk = 0; trunk < table.trunks.size(); ++trunk) {
      for (const mkvelostra::ScreenBranch& branch : table.trunks[trunk].branches) {
        for (const mkvelostra::ScreenLeaf& leaf : branch.leaves) {
          const bool counts = std::any_of(leaf.lists.begin(), leaf.lists.end(), [&](const MomList& l) {
            return std::any_of(l.moms.begin(), l.moms.end(), [&](const Mom& m) { return m.momId == kCounterDraw2; });
          });
          if (!counts) continue;
          ++figures;
          if (leaf.kind != kQuadLeaf || !leaf.quadDrawn || leaf.width <= 0.0f || leaf.height <= 0.0f) continue;
          bool known = false;
          for (size_t n = 0; n < kFiguresOnTheirCell.size(); ++n) {
            const FigureOnItsCell& f = kFiguresOnTheirCell[n];
            if (table.name == f.resource && trunk == f.trunk && leaf.leafControlId == f.leafControl) {
              known = true;
              stillOnCell[n] = true;
            }
          }
          if (!known) {
            ADD_FAILURE() << table.name << " trunk " << trunk << " branch " << branch.branchId << " leaf "
                          << leaf.leafControlId << " draws its own cell where its counter draws the digits";
          }
        }
      }
    }
  }
  EXPECT_GT(figures, 5u);
  for (size_t n = 0; n < kFiguresOnTheirCell.size(); ++n) {
    EXPECT_TRUE(stillOnCell[n]) << kFiguresOnTheirCell[n].resource << " trunk " << kFiguresOnTheirCell[n].trunk
                                << " leaf " << kFiguresOnTheirCell[n].leafControl << " passes now: take it off the list ("
                                << kFiguresOnTheirCell[n].why << ")";
  }
}

// The attract loop's screens leave the window's foot to the credit handler: its coin prompt and
// credit line (drawn in window pixels, y down from the top, over every screen) lie clear of
// their texts, and of the panels that stand over a screen's own layers (the version line over
// every screen), whose box would lie behind the prompt's words. A screen's own panel may run
// under them as its backdrop does.
namespace {
// The handler's rows in design units (y up from the window's middle): the prompt's widest
// (a two-digit cost before the credits-required words) and the line's (the label, two-digit
// credits, and a two-digit remainder of a two-digit coin price).
constexpr float kWindowW = 1360.0f, kWindowH = 768.0f;
Box creditRow(float left, float top, float width) {
  return Box{left - kWindowW / 2.0f, kWindowH / 2.0f - top - cCredit::kRowHeight, left + width - kWindowW / 2.0f,
             kWindowH / 2.0f - top};
}
Box coinPromptBox() {
  float widest = 0.0f;
  for (int32_t e = cCredit::kTEX_PROMPT_NO_COIN; e <= cCredit::kTEX_PROMPT_ENOUGH; ++e) {
    for (const auto* table : {cCredit::credittexuvtbl, cCredit::credittexuvtbl_CH}) {
      widest = std::max(widest, static_cast<float>(table[e].w) + (e == cCredit::kTEX_PROMPT_REQUIRED ? 48.0f : 0.0f));
    }
  }
  return creditRow(cCredit::kPromptMiddleX - widest / 2.0f, cCredit::kPromptY, widest);
}
Box creditLineBox() {
  const float digit = 20.0f;
  const float width = static_cast<float>(cCredit::credittexuvtbl[cCredit::kTEX_CREDIT_LABEL].w) + 8.0f + 2.0f * digit + 8.0f +
                      2.0f * digit + digit + 2.0f * digit + 8.0f;
  return creditRow(cCredit::kLineX, cCredit::kLineY, width);
}
bool isAttractScreen(const std::string& resource) {
  return resource.size() > 1 && resource[0] == 'A' && std::isdigit(static_cast<unsigned char>(resource[1])) != 0;
}
}  // namespace

TEST_F(ScreenLayout, TheAttractScreensLeaveTheCoinPromptAndTheCreditLineClear) {
  const Box prompt = coinPromptBox(), line = creditLineBox();
  size_t screens = 0;
  for (const Frame& f : frames()) {
    if (!isAttractScreen(f.resource)) continue;
    ++screens;
    for (const auto& [box, what] : {std::pair<Box, const char*>{prompt, "the coin prompt"}, {line, "the credit line"}}) {
      for (const PlacedText& t : f.texts) {
        if (t.box.overlaps(box)) ADD_FAILURE() << t.where << " \"" << t.text << "\" " << t.box.str() << " lies on " << what << " " << box.str();
      }
      for (const Panel& p : f.panels) {
        if (p.group >= mkvelostra::kScreenTopSortGroup && p.box.overlaps(box)) {
          ADD_FAILURE() << p.where << " (group " << p.group << ") " << p.box.str() << " lies on " << what << " " << box.str();
        }
      }
    }
  }
  EXPECT_GT(screens, 20u);
}

// The window's margin right of the menus' frame, below the top bar, is the network status
// icon's: the screens it stands beside there (the garage's menu and details, the tune shop's
// list, the rivals' faces and the purchase's report) end inside the frame, whose backdrop is
// the menus' main panel (Common_BG_anime_m_R8).
struct InTheFrame {
  const char* resource;
  size_t trunk;
};
const InTheFrame kInTheFrame[] = {
    {"C010_garage_m_R8", 0}, {"C010_garage_m_R8", 1}, {"TUN000_tune_shop_m_R8", 0}, {"TUN000_tune_shop_m_R8", 1}, {"TUN000_tune_shop_m_R8", 3},
};

TEST_F(ScreenLayout, TheMenusBesideTheNetworkIconEndInsideTheFrame) {
  const mkvelostra::ScreenTable* backdrop = tableOf("Common_BG_anime_m_R8");
  ASSERT_NE(backdrop, nullptr);
  const Frame frame = frameOf(*backdrop, 0);
  ASSERT_FALSE(frame.panels.empty());
  const float right = frame.panels.front().box.x1;
  EXPECT_LT(right, mkvelostra::kScreenWidth / 2.0f - 40.0f) << "the frame leaves the icon a margin";
  for (const InTheFrame& s : kInTheFrame) {
    const mkvelostra::ScreenTable* table = tableOf(s.resource);
    ASSERT_NE(table, nullptr) << s.resource;
    ASSERT_LT(s.trunk, table->trunks.size()) << s.resource;
    const Frame f = frameOf(*table, s.trunk);
    EXPECT_FALSE(f.panels.empty() && f.texts.empty()) << f.name;
    for (const Panel& p : f.panels) EXPECT_LE(p.box.x1, right) << p.where << " " << p.box.str() << " runs past the frame into the icon's margin";
    for (const PlacedText& t : f.texts) EXPECT_LE(t.box.x1, right) << t.where << " \"" << t.text << "\" " << t.box.str() << " runs past the frame";
  }
}

// The story's rival choice and its defeat marks stand on the menus' frame under the top bar:
// every panel and every text or picture lies wholly inside the frame (not over the window's
// margin, nor under the foot's points bar), and every panel frames something, a text (its
// words, or what the game writes there) or a picture: an empty bar stands in for nothing.
const InTheFrame kWhollyInTheFrame[] = {{"K010_rival_m_R8", 1}, {"K010_rival_m_R8", 2}};

// The faults of a frame's panels and texts against the menus' frame box.
std::vector<std::string> framedFaults(const Frame& f, const Box& frame) {
  std::vector<std::string> faults;
  for (const Panel& p : f.panels) {
    if (!p.box.inside(frame)) faults.push_back(p.where + " " + p.box.str() + " runs out of the frame " + frame.str());
    const bool framesSomething = std::any_of(f.texts.begin(), f.texts.end(), [&](const PlacedText& t) {
      const float cx = (t.box.x0 + t.box.x1) / 2, cy = (t.box.y0 + t.box.y1) / 2;
      return p.box.holds(cx, cy) && !t.text.empty();
    });
    if (!framesSomething) faults.push_back(p.where + " " + p.box.str() + " frames no text and no picture");
  }
  for (const PlacedText& t : f.texts) {
    if (!t.box.inside(frame)) faults.push_back(t.where + " \"" + t.text + "\" " + t.box.str() + " runs out of the frame");
  }
  return faults;
}

TEST_F(ScreenLayout, TheRivalChoiceLiesInsideTheMenusFrameAndFramesWhatItShows) {
  const mkvelostra::ScreenTable* backdrop = tableOf("Common_BG_anime_m_R8");
  ASSERT_NE(backdrop, nullptr);
  const Frame menus = frameOf(*backdrop, 0);
  ASSERT_FALSE(menus.panels.empty());
  const Box frame = menus.panels.front().box;
  for (const InTheFrame& s : kWhollyInTheFrame) {
    const mkvelostra::ScreenTable* table = tableOf(s.resource);
    ASSERT_NE(table, nullptr) << s.resource;
    ASSERT_LT(s.trunk, table->trunks.size()) << s.resource;
    const Frame f = frameOf(*table, s.trunk);
    for (const std::string& fault : framedFaults(f, frame)) ADD_FAILURE() << fault;
  }
  // The check's own cases: a panel with its text passes; one across the frame's edge (its text
  // too), one with nothing on it and a speck of a panel alone fail.
  const auto caseFrame = [&](std::vector<mkvelostra::ScreenLeaf> leaves) {
    mkvelostra::ScreenTable t{"JP", "check_case", {mkvelostra::ScreenTrunk{{mkvelostra::ScreenBranch{0, std::move(leaves)}}}}};
    return frameOf(t, 0);
  };
  const auto bar = [](float x, float y, float w, float h) {
    mkvelostra::ScreenLeaf l;
    l.x = x;
    l.y = y;
    l.width = w;
    l.height = h;
    l.lists = {mkvelostra::screenList(0, {})};
    return l;
  };
  struct Case {
    const char* name;
    std::vector<mkvelostra::ScreenLeaf> leaves;
    size_t faults;
  };
  const Case cases[] = {
      {"a bar with its words", {bar(0.0f, 0.0f, 400.0f, 60.0f), mkvelostra::captionLeaf(102, "RIVAL", 0.0f, 0.0f, 24)}, 0},
      {"an empty bar", {bar(0.0f, 0.0f, 400.0f, 60.0f)}, 1},
      {"a speck", {bar(-450.0f, -200.0f, 8.0f, 8.0f)}, 1},
      {"a bar over the margin and its text", {bar(-380.0f, -300.0f, 600.0f, 80.0f), mkvelostra::captionLeaf(102, "RIVAL", -380.0f, -300.0f, 24)}, 2},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = framedFaults(caseFrame(c.leaves), frame);
    std::string said;
    for (const std::string& fault : faults) said += "\n  " + fault;
    EXPECT_EQ(faults.size(), c.faults) << c.name << said;
  }
}

// The screens a sequence shows while the dialogs' gray-out dims the screen behind (the message
// dialog's boxes, the coin dialog, the continue questions with their advice and next rival, the
// event stamp's dialogs) stand above the gray-out: every branch, and every text by the group its
// module names (0: its branch's).
TEST_F(ScreenLayout, TheScreensAskedOverTheGrayOutStandAboveIt) {
  constexpr size_t kGrayoutTrunk = cVostMessageDialog::kGrayoutTrunk;
  const mkvelostra::ScreenTable* dialog = tableOf("DIA000_dialog_m_R8");
  ASSERT_NE(dialog, nullptr);
  ASSERT_GT(dialog->trunks.size(), kGrayoutTrunk);
  ASSERT_FALSE(dialog->trunks[kGrayoutTrunk].branches.empty());
  const int32_t grayout = dialog->trunks[kGrayoutTrunk].branches.front().sortGroup;
  EXPECT_GT(grayout, mkvelostra::kScreenTopSortGroup) << "the gray-out dims every screen's layers";
  const std::string asked[] = {"DIA000_dialog_m_R8",
                               "DIA000_coin_dialog_m_R8",
                               "CNT_K010_select3_dialog_m_R8",
                               "CNT_T010_select3_dialog_m_R8",
                               cVostStampDialog::kResource,
                               cVostStampPrizeInfo::kResource};
  size_t texts = 0;
  for (const std::string& name : asked) {
    const mkvelostra::ScreenTable* t = tableOf(name);
    ASSERT_NE(t, nullptr) << name;
    for (size_t trunk = 0; trunk < t->trunks.size(); ++trunk) {
      if (t == dialog && trunk == kGrayoutTrunk) continue;
      for (const mkvelostra::ScreenBranch& branch : t->trunks[trunk].branches) {
        const std::string where = name + " trunk " + std::to_string(trunk) + " branch " + std::to_string(branch.branchId);
        EXPECT_GT(branch.sortGroup, grayout) << where << " lies under the gray-out";
        for (const mkvelostra::ScreenLeaf& leaf : branch.leaves) {
          for (const MomList& list : leaf.lists) {
            for (const Mom& m : list.moms) {
              // The text modules' own group: the single text's at 0x0C, the array's at 0x08.
              const uint32_t at = m.momId == 2062 ? 0x0C : m.momId == 2071 ? 0x08 : 0;
              if (at == 0) continue;
              ++texts;
              const int32_t own = s32(m.param, at);
              EXPECT_GT(own > 0 ? own : branch.sortGroup, grayout)
                  << where << " leaf " << leaf.leafControlId << ": its text lies under the gray-out";
            }
          }
        }
      }
    }
  }
  EXPECT_GT(texts, 0u);
}



// ---- Every screen names itself; every figure has its label ----
//
// A screen names itself by a text of its own in words (an authored text of its leaves' tables,
// not one the game writes), in any of its trunks; else it is one of the lists below, each with
// what names it instead. A figure (a counter's digits, or a text the game writes a figure into:
// its sample above is digits and signs) has an authored text in words within kLabelReach of it,
// shown with it.

namespace {

// The resource a placed text belongs to (its place names it first).
std::string resourceOf(const std::string& where) { return where.substr(0, where.find(" trunk ")); }

// Resources of the layer's own folder (its start, its fade) and the effects the game places in
// the 3D scene: no screens.
bool isScreen(const mkvelostra::ScreenTable& table) { return table.folder != "INI" && table.folder != "EFX"; }

// Screens the top bar stands over: its headline's caption (the sequence's number) names them.
struct Headlined {
  const char* resource;
  int32_t caption;
};
const Headlined kHeadlined[] = {
    {"CRS000_course_m_R8", 15},                    // the course choice's lists (15 to 18)
    {"CRS000_Md_crs_condition_i_R8", 17},          // the conditions' pictures beside them
    {"CRS000_Md_crs_condition_i_R8_Selector", 17},
    {"K010_rival_m_R8", 19},                       // the story's rival choice
    {"Lnew070_homearea_m_R8A", 7},                 // the new card's home area
    {"Lchk010_playdata_m_R8A", 4},                 // the player's status
    {"Cnew010_make_m_R8", 9},                      // the car select's makers,
    {"Cnew020_Md_newcar_carmodel_m_R8", 10},       // its car model,
    {"CAR030_color_menu_m", 11},                   // its colours and their panel
    {"Cnew030_color_m_R8", 11},
    {"MYF010_myframe_n_R8", 25},                   // the my-frame choice
    {"Gstc010_stickers_A_n_R8", 26},               // the sticker places
    {"Gstc010_stickers_B_n_R8", 26},
    {"MYC010_mychara_n_R8", 5},                    // the avatar slot
};

// Screens named by the words the game writes into them, or drawn in a picture of their own.
struct NamedBy {
  const char* resource;
  const char* what;
};
const NamedBy kNamedOtherwise[] = {
    {"DIA040_error_dialog_m_R8", "the error's title, its code and what to do, from the error table"},
    {"G_005_tips_msg_m_R8", "a card hint, under the card write's own line"},
    {"RAC_K_005_tips_msg_m_R8", "a driving hint, under the loading screen's NOW LOADING"},
    {"G_005_net_msg_n_R8", "the card write's line: that the play is written to the card, and not to take it out"},
    {"Z030_promote_n_R8", "the matching's notice of the driver's class, a line the game writes"},
    {"Z030_demote_n_R8", "the matching's notice of the driver's class, a line the game writes"},
    {"Zcla300_class_prePromote_n_R8", "the class notice's message the game writes"},
    {"Zcla300_class_preDemote_n_R8", "the class notice's message the game writes"},
    {"Zcla500_class_remain_fail_n_R8", "the class notice's message the game writes"},
    {"Zcla500_class_remain_success_n_R8", "the class notice's message the game writes"},
    {"A000_common_msg", "the attract loop's comment line the game writes"},
    {"A150_message_windows_m", "the card unit's and the network's notices the game writes"},
    {"RAC020_start_n_R8", "the start countdown's 3, 2, 1 and GO, cells of a word sheet of its own"},
    {"DIA000_progress_bar_m_R8", "the line its owner writes over the bar (the card print's, the start-up's), or its job's dialog"},
};

// Parts of a screen that names itself: a backdrop, a frame, an icon, a camera, a picture.
struct PartOf {
  const char* resource;
  const char* screen;  // the screen it is drawn with
  const char* what;
};
const PartOf kPartsOfScreens[] = {
    {"Common_BG_anime_m_R8", "Common_basic_m_R8", "the menus' animated backdrop under the top bar"},
    {"Common_BG_anime_reward_in_R8", "Common_basic_m_R8", "the reward backdrop under the top bar"},
    {"Common_BG_m", "Common_basic_m_R8", "the car select test's plain backdrop"},
    {"RAC005_loading_screen_m_R8", "RAC005_loading_items_m_R8", "the loading screen's picture under its NOW LOADING"},
    {"RAC000_mirror_frame_m", "RAC000_info_LR_block_m_R8", "the race display's back mirror frame"},
    {"RAC000_navimap_frame_m_R8", "RAC000_info_LR_block_m_R8", "the race display's course map frame"},
    {"RAC020_event_entry_m_R8", "RAC000_info_LR_block_m_R8", "the left block's event entry mark"},
    {"RSL000_Md_result_camera_m_R8", "RSL_010_result_m_R8", "the result scene's backdrop and camera motion"},
    {"A320_event_result_Map_0_n_R8", "A320_event_result_n_R8A", "the event result's map"},
    {"A320_event_result_Map_1_n_R8", "A320_event_result_n_R8A", "the event result's map"},
    {"A210_replay_title_n_R8", "A210_replay_logo_m_R8", "the replay's course line beside its REPLAY mark"},
    {"A210_replay_event_n_R8", "A210_replay_logo_m_R8", "the replay's event lines beside its REPLAY mark"},
    {"RAC008_battle_ready_BG_gray_m_R8", "RAC008_battle_ready_n_R8", "the ready banner's backdrop"},
    {"RAC008_battle_ready_BG_anime_gray_m_R8", "RAC008_battle_ready_n_R8", "the ready banner's backdrop"},
};

bool listed(const std::string& resource) {
  for (const Headlined& h : kHeadlined) {
    if (resource == h.resource) return true;
  }
  for (const NamedBy& n : kNamedOtherwise) {
    if (resource == n.resource) return true;
  }
  for (const PartOf& p : kPartsOfScreens) {
    if (resource == p.resource) return true;
  }
  return false;
}

// A figure: a counter's digits, or a text the game writes a figure into.
bool isFigure(const PlacedText& t) { return !t.picture && (t.counter || t.figure); }

// How far a label may stand from its figure: the gap between their boxes.
constexpr float kLabelReach = 120.0f;

float gapBetween(const Box& a, const Box& b) {
  const float dx = std::max({0.0f, a.x0 - b.x1, b.x0 - a.x1});
  const float dy = std::max({0.0f, a.y0 - b.y1, b.y0 - a.y1});
  return std::sqrt(dx * dx + dy * dy);
}

// The figures of a frame with no label beside them: an authored text in words, shown with the
// figure (not another list of the figure's own leaf), within kLabelReach of it.
std::vector<const PlacedText*> unlabelledFigures(const Frame& f) {
  std::vector<const PlacedText*> out;
  for (const PlacedText& t : f.texts) {
    if (!isFigure(t)) continue;
    const bool labelled = std::any_of(f.texts.begin(), f.texts.end(), [&](const PlacedText& l) {
      if (l.picture || !l.authored || !saysWords(l.text)) return false;
      if (l.leaf == t.leaf && l.list != t.list) return false;
      return gapBetween(l.box, t.box) <= kLabelReach;
    });
    if (!labelled) out.push_back(&t);
  }
  return out;
}

// Figures that still have no label, by resource and key (a counter's or a text's), each with
// why. The check still runs over them (TheFiguresLeftOutStillHaveNoLabel): one that gains its
// label must leave the list.
struct NotYetLabelled {
  const char* resource;
  std::set<int32_t> trunks;
  std::set<int32_t> keys;  // the counters'
  const char* why;
};
const std::vector<NotYetLabelled> kNotYetLabelled = {};

// The trunk a placed text stands in (its place names it after the resource).
int32_t trunkOfPlace(const std::string& where) {
  const size_t at = where.find(" trunk ");
  return at == std::string::npos ? -1 : std::atoi(where.c_str() + at + 7);
}

bool leftOut(const NotYetLabelled& n, const PlacedText& t, int32_t key) {
  return resourceOf(t.where) == n.resource && t.counter && t.key == key && n.trunks.count(trunkOfPlace(t.where)) != 0;
}

bool notYetLabelled(const PlacedText& t) {
  for (const NotYetLabelled& n : kNotYetLabelled) {
    if (n.keys.count(t.key) != 0 && leftOut(n, t, t.key)) return true;
  }
  return false;
}

}  // namespace

TEST_F(ScreenLayout, EveryScreenShowsWordsNamingIt) {
  size_t named = 0;
  for (const mkvelostra::ScreenTable& table : tables_) {
    if (!isScreen(table)) continue;
    if (namesItself(table)) {
      ++named;
      continue;
    }
    if (!listed(table.name)) ADD_FAILURE() << table.name << " shows no words of its own naming it";
  }
  EXPECT_GT(named, 100u);
}

// What the lists say holds: each listed screen is one of the tree's and still shows no words of
// its own (else it leaves the list), the headline's caption it stands under has words, and the
// screen a part is drawn with names itself.
TEST_F(ScreenLayout, TheScreensNamedOtherwiseShowNoWordsOfTheirOwn) {
  const std::vector<std::string>& captions = mkvelostra::headlineCaptions();
  const auto unnamedScreen = [&](const char* resource) {
    const mkvelostra::ScreenTable* t = tableOf(resource);
    if (t == nullptr) {
      ADD_FAILURE() << resource << " is no screen of the tree";
      return;
    }
    EXPECT_FALSE(namesItself(*t)) << resource << " names itself now: take it off its list";
  };
  for (const Headlined& h : kHeadlined) {
    unnamedScreen(h.resource);
    ASSERT_GE(h.caption, 0);
    ASSERT_LT(static_cast<size_t>(h.caption), captions.size()) << h.resource;
    EXPECT_TRUE(saysWords(captions[static_cast<size_t>(h.caption)])) << h.resource << ": caption " << h.caption;
  }
  for (const NamedBy& n : kNamedOtherwise) unnamedScreen(n.resource);
  for (const PartOf& p : kPartsOfScreens) {
    unnamedScreen(p.resource);
    const mkvelostra::ScreenTable* screen = tableOf(p.screen);
    ASSERT_NE(screen, nullptr) << p.screen;
    EXPECT_TRUE(namesItself(*screen)) << p.resource << " is drawn with " << p.screen << ", which names nothing";
  }
}

TEST_F(ScreenLayout, EveryFigureHasItsLabelBesideIt) {
  size_t figures = 0;
  for (const Frame& f : frames()) {
    for (const PlacedText& t : f.texts) figures += isFigure(t) ? 1 : 0;
    for (const PlacedText* t : unlabelledFigures(f)) {
      if (notYetLabelled(*t)) continue;
      ADD_FAILURE() << f.name << ": " << t->where << " \"" << t->text << "\" " << t->box.str() << " has no label within "
                    << kLabelReach << " pixels";
    }
  }
  EXPECT_GT(figures, 100u);
}

// The battle results (the story's, the network's, the versus one): the total time, the gap to the
// rival, the points won and the driver's points each have a label of their own on their row, left
// of them, as near as the check asks.
TEST_F(ScreenLayout, TheBattleResultsFiguresEachHaveTheirLabelLeftOfThem) {
  const mkvelostra::ScreenTable* result = tableOf("RSL_010_result_m_R8");
  ASSERT_NE(result, nullptr);
  for (size_t trunk : {0u, 2u, 7u}) {
    const Frame f = frameOf(*result, trunk);
    std::set<const PlacedText*> used;
    for (int32_t key : {1, 8, 9, 10, 11, 13}) {
      const auto figure = std::find_if(f.texts.begin(), f.texts.end(), [&](const PlacedText& t) {
        return t.key == key && !t.authored && !t.picture && t.line < 0;
      });
      ASSERT_NE(figure, f.texts.end()) << f.name << " key " << key;
      const float middle = (figure->box.y0 + figure->box.y1) / 2.0f;
      const PlacedText* label = nullptr;
      for (const PlacedText& l : f.texts) {
        if (l.picture || !l.authored || !saysWords(l.text) || used.count(&l) != 0) continue;
        const bool left = l.box.x1 <= figure->box.x0 && figure->box.x0 - l.box.x1 <= kLabelReach;
        const bool onRow = l.box.y0 <= middle && middle <= l.box.y1;
        if (left && onRow && (label == nullptr || l.box.x1 > label->box.x1)) label = &l;
      }
      EXPECT_NE(label, nullptr) << f.name << ": key " << key << " \"" << figure->text << "\" " << figure->box.str()
                                << " has no label left of it on its row";
      if (label != nullptr) used.insert(label);
    }
  }
}

// Every figure the list above leaves out is one of the tree's and still has no label.
TEST_F(ScreenLayout, TheFiguresLeftOutStillHaveNoLabel) {
  const std::vector<Frame> all = frames();
  for (const NotYetLabelled& n : kNotYetLabelled) {
    for (int32_t key : n.keys) {
      bool unlabelled = false;
      for (const Frame& f : all) {
        for (const PlacedText* t : unlabelledFigures(f)) {
          unlabelled = unlabelled || leftOut(n, *t, key);
        }
      }
      EXPECT_TRUE(unlabelled) << n.resource << " counter " << key << " has its label now: take it off the list (" << n.why
                              << ")";
    }
  }
}

// The check's own cases: a screen of a panel alone names nothing; a counter or a figure the game
// writes with no word beside it fails, one with a word beside it passes, one with its word far
// off fails; digits are no label.
TEST_F(ScreenLayout, AScreenWithoutWordsAndAFigureWithoutLabelFailTheCheck) {
  using mkvelostra::ScreenLeaf;
  const auto panel = [] {
    ScreenLeaf l;
    l.width = 600.0f;
    l.height = 300.0f;
    l.lists = {mkvelostra::screenList(0, {})};
    return l;
  };
  const auto counter = [](float x, float y) {
    velkwriter::CounterDraw2Param p;
    p.cellWidth = p.cellHeight = 32.0f;
    p.digits = std::vector<velkwriter::CounterDigit>(3);
    ScreenLeaf l;
    l.leafControlId = 100;
    l.x = x;
    l.y = y;
    l.quadDrawn = false;
    l.lists = {mkvelostra::screenList(0, {velkwriter::vostMom(2067, velkwriter::counterDraw2Block(p), 1)})};
    mkvelostra::placeAtCentre(l);
    return l;
  };
  const auto written = [](float x, float y) {
    velkwriter::FitTextParam p;
    ScreenLeaf l;
    l.leafControlId = 101;
    l.kind = kFontLeaf;
    l.x = x;
    l.y = y;
    l.quadDrawn = false;
    l.lists = {mkvelostra::screenList(0, {velkwriter::vostMom(2062, velkwriter::fitDraw2Block(p), 2)})};
    mkvelostra::placeAtCentre(l);
    return l;
  };
  const auto word = [](const char* words, float x, float y) { return mkvelostra::captionLeaf(102, words, x, y, 24); };
  // What the game writes under key 2 of the screen of the cases: a count.
  written_.push_back({"check_case", -1, 2, "123"});
  struct Case {
    const char* name;
    std::vector<ScreenLeaf> leaves;
    bool named;
    size_t unlabelled;
  };
  const Case cases[] = {
      {"a panel alone", {panel()}, false, 0},
      {"a counter alone", {panel(), counter(0.0f, 0.0f)}, false, 1},
      {"a written count alone", {panel(), written(0.0f, 0.0f)}, false, 1},
      {"a counter named beside it", {panel(), counter(0.0f, 0.0f), word("DATE", -80.0f, -16.0f)}, true, 0},
      {"a written count named beside it", {panel(), written(0.0f, 0.0f), word("DATE", -80.0f, -12.0f)}, true, 0},
      {"a counter with its word far off", {panel(), counter(200.0f, 0.0f), word("DATE", -200.0f, 100.0f)}, true, 1},
      {"a counter beside a written count", {panel(), counter(0.0f, 0.0f), written(-120.0f, 0.0f)}, false, 2},
  };
  for (const Case& c : cases) {
    mkvelostra::ScreenTable table{"JP", "check_case", {mkvelostra::ScreenTrunk{{mkvelostra::ScreenBranch{0, c.leaves}}}}};
    EXPECT_EQ(namesItself(table), c.named) << c.name;
    EXPECT_EQ(unlabelledFigures(frameOf(table, 0)).size(), c.unlabelled) << c.name;
  }
}
