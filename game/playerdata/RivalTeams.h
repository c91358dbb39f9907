// The story's rival teams: the four whose stickers the race's start presentation shows by
// number (cVostObject::getVODIRivalStickerID gives team i the sticker i + 1; the imitator
// group's sticker is number 5), with the names the rival table gives them (stored Shift-JIS on a
// Japanese cabinet, English otherwise, and the localized files' Japanese and Chinese) and the
// sticker description each is drawn from (the data tree's TEAMSTICKER folder, in the developer
// viewer's text form). The data-tree writers name the rivals' teams and draw the start
// presentation's sticker sheet from these rows. Header only, so the writers need nothing else
// of the game.
#pragma once

#include <cstdint>

namespace rival_teams {

struct Team {
  const char* sjis;
  const char* english;
  const char* japanese;  // UTF-8
  const char* chinese;   // UTF-8
  const char* sticker;   // below the data folder
};
inline constexpr int32_t kTeamCount = 4;
inline constexpr Team kTeam[kTeamCount] = {
    {"\x83\x7e\x83\x89\x81\x5b\x83\x57\x83\x85\x83\x8c\x81\x5b\x83\x56\x83\x93\x83\x4f", "Mirage Racing",
     "ミラージュレーシング", "幻影车队", "TEAMSTICKER/rival_mirage.txt"},
    {"\x83\x69\x83\x43\x83\x67\x83\x7a\x81\x5b\x83\x4e\x83\x58\x92\x63", "Night Hawks", "ナイトホークス団", "夜鹰团",
     "TEAMSTICKER/rival_nighthawks.txt"},
    {"\x83\x41\x83\x43\x83\x41\x83\x93\x83\x51\x81\x5b\x83\x67\x92\x63", "Iron Gate", "アイアンゲート団", "铁门团",
     "TEAMSTICKER/rival_irongate.txt"},
    {"\x83\x94\x83\x48\x83\x8b\x83\x65\x92\x63", "Volte", "ヴォルテ団", "沃尔特团", "TEAMSTICKER/rival_volte.txt"},
};
// The imitator group's sticker (number 5).
inline constexpr char kImitatorSticker[] = "TEAMSTICKER/rival_shadow.txt";

}  // namespace rival_teams
