// The 2D layer's screen resources, written from one declarative table each: trunk records,
// their branches (data ids), leaf controls (ids: the first selectors of a list swap) and the
// module lists of each (ids: the second selectors), each list a chain of module records (module
// id, key, parameter block). Every resource shares one pack:
//   0 "vost_panel" (1)   the panel sheet: the draw modules' numbered colour cells
//                        (VelmDrawBasic.h's "velm_cells": 25 numbered 48 x 48 cells)
//   1 "vost_black" (2)   a solid black 16 x 16 texture
//   2 "vost_camera" (3)  the 2D camera, kit camera id 1: orthographic 1360 x 768, the eye at
//                        (0, 0, 100) looking at the origin, up (0, 1, 0)
// Each branch opens with a camera leaf on slot 2, so the trunks draw into the scene manager of
// kit camera 1 (the 2D pass). Quad leaves (kind 8) draw their slot themselves, tinted by the
// leaf colour that the modules set.
//
// Resources of a game folder are written into VELOSTRA/JP/ and, named "C_" + name, into
// VELOSTRA/CH/; the others into VELOSTRA/<folder>/. Later screens add their tables to
// vostScreenTables() (or rows to a table already there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

inline constexpr int32_t kScreenVirtualPanel = 1;
inline constexpr int32_t kScreenVirtualBlack = 2;
inline constexpr int32_t kScreenVirtualCamera = 3;
inline constexpr int32_t kScreenSlotPanel = 0;
inline constexpr int32_t kScreenSlotBlack = 1;
inline constexpr int32_t kScreenSlotCamera = 2;
// The widgets' text table (kVostWidgetTexts): the authored texts of their text modules.
inline constexpr int32_t kScreenVirtualText = 4;
inline constexpr int32_t kScreenSlotText = 3;
inline constexpr uint8_t kScreenCameraId = 1;
inline constexpr float kScreenWidth = 1360.0f;
inline constexpr float kScreenHeight = 768.0f;

// The soft fade module (2033): direction 0 fades the leaf in, 1 out; the durations in frames;
// restart: a change of direction starts the fade again.
inline constexpr uint32_t kFadeSoftId = 2033;
velkwriter::Block fadeSoftBlock(uint32_t direction, float inFrames, float outFrames, bool restart);

struct ScreenLeaf {
  int32_t leafControlId = 0;
  float x = 0.0f;  // centre
  float y = 0.0f;
  float width = 48.0f;
  float height = 48.0f;
  int32_t slot = kScreenSlotPanel;
  int32_t pattern = 0;  // the texture number of the slot's database (0: its first)
  uint32_t kind = 8;    // 8 a quad of the slot, 4 a font leaf of the text table
  std::vector<velkwriter::MomList> lists;
  // The text table a font leaf reads its authored texts from (a slot of the resource's pack).
  int32_t textSlot = kScreenSlotText;
  // Further resources of the leaf after its slot (entries 1 on: textures a UV module switches to).
  std::vector<int32_t> moreSlots = {};
  // False for a leaf whose modules do all its drawing from the slot's texture: no quad of its own.
  bool quadDrawn = true;
};

// The screens stack by sort group, the pass's first key after the draw class: a screen's
// panels at 0 and its texts at 1; an overlay (a dialog, its gray-out) in groups above those, so
// that its box hides what lies under it.
constexpr int32_t kScreenSortGroup = 0;
constexpr int32_t kScreenTextSortGroup = 1;
// The highest group a screen's own layers take (texts over parts over a backdrop).
constexpr int32_t kScreenTopSortGroup = 2;
// A dialog stands over the screen it asks on: the gray-out above the screen's panels and texts,
// the box above the gray-out, its buttons above the box and its texts and pictures above all.
// A screen that asks its question while the dialogs' gray-out dims the screen behind it (the
// continue choice, the stamp dialogs) stands in the box's group.
constexpr int32_t kDialogGrayoutSortGroup = kScreenTopSortGroup + 1;
constexpr int32_t kDialogSortGroup = kDialogGrayoutSortGroup + 1;
constexpr int32_t kDialogButtonSortGroup = kDialogSortGroup + 1;
constexpr int32_t kDialogTextSortGroup = kDialogButtonSortGroup + 1;

struct ScreenBranch {
  int32_t branchId = 0;
  std::vector<ScreenLeaf> leaves;
  // The branch's sort group: its panels' and the group of its texts that name none of their own.
  int32_t sortGroup = kScreenSortGroup;
};

struct ScreenTrunk {
  std::vector<ScreenBranch> branches;
};

struct ScreenTable {
  std::string folder;  // "JP" for a game resource (written for both languages)
  std::string name;
  std::vector<ScreenTrunk> trunks;
  // Entries of this resource's pack after the shared ones (slots 4 on).
  std::vector<velkwriter::VlrsEntry> extraPack = {};
  // Added to the shared entries' virtual ids in a pack of this resource's own, where its own
  // entries need the shared ones' ids.
  int32_t sharedIdShift = 0;
};

// A module list of that id holding the chain.
velkwriter::MomList screenList(int32_t listId, std::vector<velkwriter::Mom> chain);
// The common look's lists: 0 fades in over 10 frames, 9 out.
velkwriter::MomList fadeInList(std::vector<velkwriter::Mom> chain = {});
velkwriter::MomList fadeOutList(std::vector<velkwriter::Mom> chain = {});

velkwriter::VlrsWriter screenPackWriter();
velkwriter::Bytes screenPack();
velkwriter::VldaWriter screenTrunkWriter(const ScreenTable& table);

// The loading screen's words over its loading items (the items' own text table).
inline constexpr const char* kLoadingText = "NOW LOADING";
// Where they stand: their right end and their middle, right above the hint panel.
inline constexpr float kLoadingTextRight = 660.0f;
inline constexpr float kLoadingTextY = -180.0f;

// The shared widgets' resources (VostWidgetScreens.cpp).
std::vector<ScreenTable> vostWidgetTables();
velkwriter::TextTable vostWidgetTextTable();
// The entry (the position, which the text modules' static-text numbers name) of a text in the
// shared text table; -1 when the table lacks it.
int32_t sharedTextEntry(const std::string& text);
// The text with its ASCII letters in capitals (the dot font's letters).
std::string upperCase(std::string s);
// A caption's alignment codes (3 x column + row): its middle, or its right or left end's
// middle, at (x, y).
inline constexpr int32_t kCaptionLeft = 1;
inline constexpr int32_t kCaptionMiddle = 4;
inline constexpr int32_t kCaptionRight = 7;
// The screens' captions, entries of the shared text table after its own words: the words that
// name a screen whose other texts the game writes (VostWidgetScreens.cpp).
const std::vector<std::string>& screenCaptionWords();
// A caption over a screen's panel: words of screenCaptionWords on a font leaf of the panel's
// branch and leaf control whose lists are the panel's (with their fades only), so that the
// words come, fade and go with it; their middle at (x, y), outlined so that they read on any
// panel, in the sort group given (its texts' group over the screen's panels).
ScreenLeaf captionOver(const ScreenLeaf& panel, const std::string& words, float x, float y, uint32_t size = 28,
                       int32_t sortGroup = kScreenTextSortGroup, int32_t align = kCaptionMiddle);
// The same on a leaf of its own (list 0 only), for a screen the game makes and destroys whole.
ScreenLeaf captionLeaf(int32_t leafControlId, const std::string& words, float x, float y, uint32_t size = 28,
                       int32_t sortGroup = kScreenTextSortGroup, int32_t align = kCaptionMiddle);
// The top bar's headline captions by number, as its word sheet shows them: "" for caption 0
// (none) and for the numbers no sequence sets.
const std::vector<std::string>& headlineCaptions();
// The scene-database pictures of the loading screen and the event panels, and the graph
// template, for both editions.
bool writeVostPictures(const std::string& dataDir);
inline constexpr uint32_t kGraphWidth = 1024;
inline constexpr uint32_t kGraphHeight = 128;
// The graph template's pixel (x, y) as 0xAARRGGBB: a vertical colour ramp.
uint32_t graphTemplatePixel(uint32_t x, uint32_t y);

// The 2D layer's own resources: "init_velostra_okd" and "Common_global_fade_m" (INI),
// "RAC005_loading_items_m_R8" (game), and the car effects "eff_car_afterfire_m" and
// "car_aura_3D_m" (EFX; the aura's custom particle module under key 1).
std::vector<ScreenTable> vostScreenTables();
// The path of a table's files below the data dir without extension, for a language (game
// folders: "JP" or "CH").
std::string screenFileStem(const ScreenTable& table, const std::string& language);
// Writes every table's pair; false when a file cannot be written.
bool writeVostScreens(const std::string& dataDir);

}  // namespace mkvelostra
