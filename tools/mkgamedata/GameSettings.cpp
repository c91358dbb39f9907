// The data tree's settings files.
#include "tools/mkgamedata/GameSettings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/renderer/RendererConfig.h"
#include "game/util/SettingFile.h"
#include "tools/mkgamedata/GameTables.h"

namespace mkgamedata {

namespace {

struct Entry {
  const char* key;
  const char* value;
};

void put(cSettingFile& file, const char* category, std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) file.setValue(category, e.key, e.value);
}

// The order carries meaning: fillGameSettingTable takes odd indices as the rain variants.
const char* const kVariants[] = {"Dry_Forward", "Rain_Forward", "Dry_Backward", "Rain_Backward"};

// Reads in binary so that a comparison sees the exact bytes; a file that cannot be opened reads as
// empty.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool saveThroughTemporary(cSettingFile& file, const std::filesystem::path& path) {
  std::error_code ec;
  // An error here is not checked, because the save below fails if the folder is missing.
  std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary file sits in the target's own folder, so the rename stays within one file system
  // and replaces the old file in one step.
  const std::filesystem::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  if (!file.save(temp.c_str())) return false;
  // rename clears ec when it succeeds, so the result does not depend on what create_directories
  // left there.
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

// Values are passed as text exactly as written, including the one in hexadecimal. With an empty
// course list the time tables are left out and all else is still set.
void fillGameSettingTable(cSettingFile& file, const std::vector<std::string>& courses) {
  put(file, "PointAssignment",
      {{"StoryBattlePoint", "100"}, {"Story2ndWinBonus", "50"}, {"Story3rdBonusRate", "1.5"},
       {"RaceBonus", "20"}, {"TAFinishBonus", "30"}, {"TARecordBonus", "0x40"}, {"VSWinnerBonus", "60"},
       {"VSStrWinBonusBase", "10"}, {"VSStrWinBonusMax", "100"}, {"NetWinnerBonus", "80"},
       {"NetStrWinBonusBase", "15"}, {"NetStrWinBonusMax", "150"}, {"NetStrWinLimitBonus", "300"},
       {"RivalChallengeClearBonus", "200"}, {"VSAdvantageBonusRate", "0.25"}, {"VSAdvantageBonusMax", "2.0"},
       {"StoryAdvantageBonusMax", "1.75"}});
  put(file, "AvatarPoint",
      {{"AvatarPointWin", "3"}, {"AvatarPointLose", "1"}, {"AvatarPointRetire", "0"},
       {"AvatarPointRivalChallengeBonus", "5"}});
  for (size_t c = 0; c < courses.size(); ++c) {
    for (int v = 0; v < 4; ++v) {
      const std::string category = courses[c] + "_" + kVariants[v];
      // Gives each course and variant its own time. Course index 2, variant 1 starts at 61 + 20 +
      // 1 = 82, and integer division makes the row "82,27,27,20".
      const int start = 61 + static_cast<int>(c) * 10 + v;
      const std::string times =
          std::to_string(start) + "," + std::to_string(start / 3) + "," + std::to_string(start / 3) + "," +
          std::to_string(start / 4);
      file.setValue(category.c_str(), "TimeTable", times.c_str());
      file.setValue(category.c_str(), "DiffAdjust", v % 2 == 1 ? "-6,-4,4,6" : "-5,-3,3,5");
      file.setValue(category.c_str(), "SlowCarBoost", v % 2 == 1 ? "1.1" : "1.0");
    }
  }
  // The array also holds the terminating zero, so the loop counts to 5 and not to its size.
  const char letters[] = "DCBAS";
  for (int c = 0; c < 5; ++c) {
    const std::string prefix = std::string("Class") + letters[c] + "_";
    const std::string a = std::to_string(10 + c * 5);
    // Seven columns, as in the other rows of each class. The first two grow by 5 per class, from
    // 10 for D to 30 for S, so D gets "10,10,8,6,4,2,1".
    const std::string row = a + "," + a + ",8,6,4,2,1";
    file.setValue("DrvClassPointTable", (prefix + "WinnerAddition").c_str(), row.c_str());
    file.setValue("DrvClassPointTable", (prefix + "WinnerAdditionCnt").c_str(), "1,1,1,2,2,3,3");
    file.setValue("DrvClassPointTable", (prefix + "LoserAddition").c_str(), "-2,-2,-3,-4,-5,-6,-8");
    file.setValue("DrvClassPointTable", (prefix + "LoserAdditionCnt").c_str(), "1,1,2,2,3,3,4");
    file.setValue("DrvClassPointTable", (prefix + "ComWinAddition").c_str(), "5,5,4,3,2,1,1");
  }
  put(file, "DrvClassPointTable",
      {{"Pride_StartPoint", "500"}, {"Pride_WinnerAddition", "20"}, {"Pride_NoContestAddition", "5"},
       {"Pride_Loseraddition", "10"}, {"WinsToPromote", "5"}, {"PromotionSuccessPointBegin", "300"},
       {"PromotionFailedPointBegin", "200"}, {"LosesToDroppedDown", "7"}, {"DroppedDownPointBegin", "400"}});
  // All four values scale with the level: level 2 gets 6, 200, 2 and 4.
  for (int level = 1; level <= 3; ++level) {
    const std::string category = "CheatPenaltyTable" + std::to_string(level);
    file.setValue(category.c_str(), "PridePenaltyThreshold", std::to_string(level * 3).c_str());
    file.setValue(category.c_str(), "PridePenaltyTargetPoint", std::to_string(level * 100).c_str());
    file.setValue(category.c_str(), "ClassDrainRange", std::to_string(level).c_str());
    file.setValue(category.c_str(), "BattleCountAddition", std::to_string(level * 2).c_str());
  }
  put(file, "CheatPenaltyRecover",
      {{"RecoverPerPlayCount", "10"}, {"PowerOffCounterRecover", "1"}, {"WanDisconnectCounterRecover", "1"}});
  // The first five lists have 16 entries each, so a change to the length of one should be made to
  // all. The class table stays within the 0 to 4 of MatchClassMin and MatchClassMax.
  put(file, "EventModePointTable",
      {{"VSEventWinBonus", "30,30,28,28,26,26,24,24,22,22,20,20,18,18,16,16"},
       {"VSEventLoseBonus", "5,5,5,5,4,4,4,4,3,3,3,3,2,2,2,2"},
       {"VSEventLoseBonusBeginner", "10,10,9,9,8,8,7,7,6,6,5,5,4,4,3,3"},
       {"VSEventLoseBonusFirst", "8,8,8,8,6,6,6,6,4,4,4,4,2,2,2,2"},
       {"VSEventMatchingClassTbl", "0,0,1,1,2,2,3,3,4,4,4,4,4,4,4,4"},
       {"VSEventBeginnerPlayCount", "5"}, {"VSEventMatchClassMin", "0"}, {"VSEventMatchClassMax", "4"},
       {"VSEventMatchClassWin", "3"}, {"VSEventMatchClassLose", "3"},
       {"VSEventContWinBonusRate", "1.1,1.2,1.5"}, {"VSEventCPLeadBonusBase", "10"},
       {"VSEventCPLeadBonusRate", "0.5"}, {"VSEventCPLeadBonusMax", "50"}});
}

void fillCabinetSettings(cSettingFile& file) {
  file.setValue("Graphics", "Width", "1360");
  file.setValue("Graphics", "Height", "768");
  file.setValue("DebugSetting", "SYNCMODE", "1");
}

// These keys, values and their order must stay as they are: isEarlierCabinetSettings compares
// whole files, so any change here would make an untouched old file look edited and be kept.
void fillEarlierCabinetSettings(cSettingFile& file) {
  file.setValue("Graphics", "Width", "800");
  file.setValue("Graphics", "Height", "600");
  file.setValue("DebugSetting", "SYNCMODE", "1");
}

bool isEarlierCabinetSettings(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  // A missing file sets ec and counts as not earlier. The size limit avoids reading a large file
  // that cannot match.
  if (ec || size > 4096) return false;
  cSettingFile earlier;
  // The expected bytes come from saving the old settings again, not from a stored text, so the
  // match also depends on how cSettingFile::save lays out a file.
  fillEarlierCabinetSettings(earlier);
  const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".earlier.tmp");
  const bool saved = earlier.save(temp.c_str());
  const std::string written = saved ? readAll(temp) : std::string();
  // Removed whether or not the save worked; the result in ec is not used.
  fs::remove(temp, ec);
  // The check for empty keeps a temporary file that could not be read back from matching an empty
  // file at path.
  return saved && !written.empty() && readAll(path) == written;
}

void fillRendererSettings(cSettingFile& file) {
  // The defaults are read from the renderer's own configuration class, so a changed default there
  // reaches the file without an edit here.
  cRendererConfig config;
  config.setIntialParam();
  for (int32_t id = 0; id < cRendererConfig::kFRAME_BUFFER_ID_COUNT; ++id) {
    const auto family = static_cast<cRendererConfig::FRAME_BUFFER_ID>(id);
    const char* category = config.getFrameBufferName(family);
    const cRendererConfig::sFrameBufferConfig& record = config.getFrameBufferConfig(family);
    file.setValue(category, "Width", std::to_string(record.ulWidth).c_str());
    file.setValue(category, "Height", std::to_string(record.ulHeight).c_str());
    // The colour format is written by name, while the sizes and bit counts are written as numbers.
    file.setValue(category, "ColorFormat", cRendererConfig::getTextureFormatName(record.ulColorFormat));
    file.setValue(category, "DepthBits", std::to_string(record.ulDepthBits).c_str());
    file.setValue(category, "StencilBits", std::to_string(record.ulStencilBits).c_str());
  }
  for (int32_t id = 0; id < cRendererConfig::kBOOL_ID_COUNT; ++id) {
    const auto sw = static_cast<cRendererConfig::BOOL_ID>(id);
    file.setValue("SHADER_CONFIG", cRendererConfig::getBoolName(sw), config.isEnable(sw) ? "1" : "0");
  }
}

bool writeGameSettings(const std::string& dataDir) {
  namespace fs = std::filesystem;
  cSettingFile table;
  fillGameSettingTable(table, courseIdentifiers());
  if (!saveThroughTemporary(table, fs::path(dataDir) / "GAME" / "GAME_SETTING_EXP.ini")) return false;
  // Made absolute first, because a relative name such as "data" has an empty parent path.
  const fs::path cabinet = fs::absolute(fs::path(dataDir)).parent_path() / "vantor.ini";
  std::error_code ec;
  // The comparison runs only when the file exists, and it alone allows an existing file to be
  // replaced.
  if (!fs::exists(cabinet, ec) || isEarlierCabinetSettings(cabinet)) {
    cSettingFile settings;
    fillCabinetSettings(settings);
    if (!saveThroughTemporary(settings, cabinet)) return false;
  }
  const fs::path renderer = cabinet.parent_path() / cRendererConfig::kDefaultFileName;
  // An existing file counts as success and is left as it is, with no comparison against older
  // defaults.
  if (fs::exists(renderer, ec)) return true;
  cSettingFile settings;
  fillRendererSettings(settings);
  return saveThroughTemporary(settings, renderer);
}

}  // namespace mkgamedata
