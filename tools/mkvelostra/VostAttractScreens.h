// The attract and after-game screens' resources, appended to vostScreenTables():
//   A000_common_msg            trunk 0: the comment (FiT text key 1, soft matrix key 2)
//   A150_message_windows_m     trunks 0 (card notices) and 2 (online notices): FiT text key 1
//   A160_plevo_news_window_m   trunk 0: FiT text key 1
//   A250_advertise_*           the explanation shows: one trunk per layer, leaf control 0 with
//                              lists 0 to 6 and 9; the event show's e2 a layer stack key 0 of
//                              ten entries (the stickers)
//   A320_event_result_n_R8A    trunks 0 to 4: the title and the four ranking panels (keys of
//                              slot s at base + 15 s), leaf control 1 the category lists 0, 1
//   MYC010_mychara_n_R8        trunk 0 the frame (the two avatar pictures on keys 6 and 7),
//                              trunk 1 the reel: rotation key 1 and one leaf per row with its
//                              seven keys
//   MYF010_myframe_n_R8        trunks 0 to 2: back, avatar, frame panel
//   A300_ranking_n_R8          trunks 0 to 7: backgrounds, parts, title (branches 1 and 2 the
//                              sweep groups), the four boards' row keys, the frame
//   A320_event_result_Map_0_n_R8, A320_event_result_Map_1_n_R8  the event maps: a panel on
//                              branch 0, region marks (leaf control 0, lists 0 and 1) on branch 1
//   A015_ostravLogo_l, A110_logo_criware_m_R8, A120_font_copyrights_m_R8A,
//   A130_traffic_rule_m_R8A, A230_title_n_R8  full-screen logos and notices: a panel (leaf
//                              control 0, lists 0 and 9) and static text lines (keys 1 on)
//   Leve020_select_sticker_m_R8, Gstc010_stickers_A_n_R8, Gstc010_stickers_B_n_R8
// Every panel has its animation lists on leaf control 0 (0 opening, 9 closing) and its keyed
// modules on a leaf of their own that no list switch replaces.
#pragma once

#include <string>
#include <vector>

#include "tools/mkvelostra/VostScreens.h"

namespace mkvelostra {

inline constexpr int32_t kAttractModuleLeaf = 50;
// The ranking board's title band (trunk 2) and where its texts (keys 1 to 4: course, direction,
// weather, update date) start along it; the leaf of key k has control kAttractModuleLeaf + k.
inline constexpr float kRankingTitleY = 300.0f;
inline constexpr int32_t kRankingTitleTexts = 4;
inline constexpr float kRankingTitleTextX[kRankingTitleTexts] = {-480.0f, -260.0f, -110.0f, 40.0f};
inline constexpr float kRankingTitleTextWidth[kRankingTitleTexts] = {210.0f, 140.0f, 140.0f, 450.0f};
// The boards (trunks 3 to 6): a panel of kRankingBoardWidth x kRankingBoardHeight centred at
// kRankingBoardY, between the title band and the parts' band at the bottom, holding one table:
// a heading line at kRankingHeadingY naming the columns, then the rows from kRankingFirstRowY
// (a row's top) down, kRankingRowPitch apart, each row one line: on the ten best its place
// ("1位" to "10位") centred in the place column, then the driver's name, the time, the car,
// the home area and the date, each from its column's left edge (kRankingColumnLeft). The
// longest board (twelve rows) ends above the version line under it.
inline constexpr float kRankingBoardY = -30.0f;
inline constexpr float kRankingBoardWidth = 1300.0f;
inline constexpr float kRankingBoardHeight = 580.0f;
inline constexpr float kRankingHeadingY = 240.0f;
inline constexpr float kRankingFirstRowY = 204.0f;
inline constexpr float kRankingRowPitch = 34.0f;
inline constexpr int32_t kRankingGlyph = 24;
// The columns: place, name, time, car, home area, date.
enum RankingColumn : int32_t { kRankingPlace, kRankingName, kRankingTime, kRankingCar, kRankingArea, kRankingDate, kRankingColumns };
inline constexpr float kRankingColumnLeft[kRankingColumns] = {-630.0f, -540.0f, -300.0f, -100.0f, 150.0f, 390.0f};
inline constexpr float kRankingPlaceWidth = 80.0f;
// The top of a row's line.
inline constexpr float rankingRowTop(int32_t row) { return kRankingFirstRowY - kRankingRowPitch * static_cast<float>(row); }
// The middle of the page's notice (key 40 of each board) when it holds no record: under the
// board's last row (of `rows`).
inline constexpr float rankingNoDataY(int32_t rows) { return rankingRowTop(rows) - 14.0f; }
// The logos' and notices' lines, entries of the shared text table (vostWidgetTextTable), in
// order: the service logo, the middleware logo, the font notice (4 lines), the traffic rule
// (3), the title (2).
inline constexpr int32_t kLogoTextCount = 11;
extern const char* const kLogoTexts[kLogoTextCount];
// The conquest screen's headline, text 0 of its own table (text 1 is the course's name).
inline constexpr char kConquestHeadline[] = "AREA CONQUERED";

// The attract's screens, and the story's celebration of a conquered course for every course a
// story race can conquer (JP and CH "K500_cleared_<its code name>_n_R8": its panel, the
// headline and the course's name).
void appendAttractScreens(std::vector<ScreenTable>& tables);

// The time-attack board's course pictures, one solid colour each:
// dataDir/VELOSTRA/Resource/A300/K500_cleared_<course code name>_n_R8.zfo.
bool writeAttractPictures(const std::string& dataDir);

}  // namespace mkvelostra
