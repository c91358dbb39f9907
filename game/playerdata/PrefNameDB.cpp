// The prefecture table's records and its readers.
#include "game/playerdata/PrefNameDB.h"

// Region, region name, area number, area name, area label, display order.
const sPrefInfo cPrefNameDB::_saPrefInfoArray[kPrefCount] = {
    {0, "\x96\x6B\x8A\x43\x93\xB9", 1, "\x96\x6B\x8A\x43\x93\xB9", "JPN", 0},                    // 北海道 北海道
    {1, "\x93\x8C\x96\x6B", 2, "\x90\xC2\x90\x58\x8C\xA7", "JPN", 1},                            // 青森県 東北
    {1, "\x93\x8C\x96\x6B", 3, "\x8A\xE2\x8E\xE8\x8C\xA7", "JPN", 2},                            // 岩手県 東北
    {1, "\x93\x8C\x96\x6B", 4, "\x8B\x7B\x8F\xE9\x8C\xA7", "JPN", 3},                            // 宮城県 東北
    {1, "\x93\x8C\x96\x6B", 5, "\x8F\x48\x93\x63\x8C\xA7", "JPN", 4},                            // 秋田県 東北
    {1, "\x93\x8C\x96\x6B", 6, "\x8E\x52\x8C\x60\x8C\xA7", "JPN", 5},                            // 山形県 東北
    {1, "\x93\x8C\x96\x6B", 7, "\x95\x9F\x93\x87\x8C\xA7", "JPN", 6},                            // 福島県 東北
    {2, "\x8A\xD6\x93\x8C", 8, "\x88\xEF\x8F\xE9\x8C\xA7", "JPN", 7},                            // 茨城県 関東
    {2, "\x8A\xD6\x93\x8C", 9, "\x93\xC8\x96\xD8\x8C\xA7", "JPN", 8},                            // 栃木県 関東
    {2, "\x8A\xD6\x93\x8C", 10, "\x8C\x51\x94\x6E\x8C\xA7", "JPN", 9},                           // 群馬県 関東
    {2, "\x8A\xD6\x93\x8C", 11, "\x8D\xE9\x8B\xCA\x8C\xA7", "JPN", 10},                          // 埼玉県 関東
    {2, "\x8A\xD6\x93\x8C", 12, "\x90\xE7\x97\x74\x8C\xA7", "JPN", 11},                          // 千葉県 関東
    {2, "\x8A\xD6\x93\x8C", 13, "\x93\x8C\x8B\x9E\x93\x73", "JPN", 12},                          // 東京都 関東
    {2, "\x8A\xD6\x93\x8C", 14, "\x90\x5F\x93\xDE\x90\xEC\x8C\xA7", "JPN", 13},                  // 神奈川県 関東
    {3, "\x92\x86\x95\x94", 15, "\x90\x56\x8A\x83\x8C\xA7", "JPN", 14},                          // 新潟県 中部
    {3, "\x92\x86\x95\x94", 16, "\x95\x78\x8E\x52\x8C\xA7", "JPN", 15},                          // 富山県 中部
    {3, "\x92\x86\x95\x94", 17, "\x90\xCE\x90\xEC\x8C\xA7", "JPN", 16},                          // 石川県 中部
    {3, "\x92\x86\x95\x94", 18, "\x95\x9F\x88\xE4\x8C\xA7", "JPN", 17},                          // 福井県 中部
    {3, "\x92\x86\x95\x94", 19, "\x8E\x52\x97\x9C\x8C\xA7", "JPN", 18},                          // 山梨県 中部
    {3, "\x92\x86\x95\x94", 20, "\x92\xB7\x96\xEC\x8C\xA7", "JPN", 19},                          // 長野県 中部
    {3, "\x92\x86\x95\x94", 21, "\x8A\xF2\x95\x8C\x8C\xA7", "JPN", 20},                          // 岐阜県 中部
    {3, "\x92\x86\x95\x94", 22, "\x90\xC3\x89\xAA\x8C\xA7", "JPN", 21},                          // 静岡県 中部
    {3, "\x92\x86\x95\x94", 23, "\x88\xA4\x92\x6D\x8C\xA7", "JPN", 22},                          // 愛知県 中部
    {4, "\x8B\xDF\x8B\x45", 24, "\x8E\x4F\x8F\x64\x8C\xA7", "JPN", 23},                          // 三重県 近畿
    {4, "\x8B\xDF\x8B\x45", 25, "\x8E\xA0\x89\xEA\x8C\xA7", "JPN", 24},                          // 滋賀県 近畿
    {4, "\x8B\xDF\x8B\x45", 26, "\x8B\x9E\x93\x73\x95\x7B", "JPN", 25},                          // 京都府 近畿
    {4, "\x8B\xDF\x8B\x45", 27, "\x91\xE5\x8D\xE3\x95\x7B", "JPN", 26},                          // 大阪府 近畿
    {4, "\x8B\xDF\x8B\x45", 28, "\x95\xBA\x8C\xC9\x8C\xA7", "JPN", 27},                          // 兵庫県 近畿
    {4, "\x8B\xDF\x8B\x45", 29, "\x93\xDE\x97\xC7\x8C\xA7", "JPN", 28},                          // 奈良県 近畿
    {4, "\x8B\xDF\x8B\x45", 30, "\x98\x61\x89\xCC\x8E\x52\x8C\xA7", "JPN", 29},                  // 和歌山県 近畿
    {5, "\x92\x86\x8D\x91", 31, "\x92\xB9\x8E\xE6\x8C\xA7", "JPN", 30},                          // 鳥取県 中国
    {5, "\x92\x86\x8D\x91", 32, "\x93\x87\x8D\xAA\x8C\xA7", "JPN", 31},                          // 島根県 中国
    {5, "\x92\x86\x8D\x91", 33, "\x89\xAA\x8E\x52\x8C\xA7", "JPN", 32},                          // 岡山県 中国
    {5, "\x92\x86\x8D\x91", 34, "\x8D\x4C\x93\x87\x8C\xA7", "JPN", 33},                          // 広島県 中国
    {5, "\x92\x86\x8D\x91", 35, "\x8E\x52\x8C\xFB\x8C\xA7", "JPN", 34},                          // 山口県 中国
    {6, "\x8E\x6C\x8D\x91", 36, "\x93\xBF\x93\x87\x8C\xA7", "JPN", 35},                          // 徳島県 四国
    {6, "\x8E\x6C\x8D\x91", 37, "\x8D\x81\x90\xEC\x8C\xA7", "JPN", 36},                          // 香川県 四国
    {6, "\x8E\x6C\x8D\x91", 38, "\x88\xA4\x95\x51\x8C\xA7", "JPN", 37},                          // 愛媛県 四国
    {6, "\x8E\x6C\x8D\x91", 39, "\x8D\x82\x92\x6D\x8C\xA7", "JPN", 38},                          // 高知県 四国
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 40, "\x95\x9F\x89\xAA\x8C\xA7", "JPN", 39},  // 福岡県 九州・沖縄
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 41, "\x8D\xB2\x89\xEA\x8C\xA7", "JPN", 40},  // 佐賀県 九州・沖縄
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 42, "\x92\xB7\x8D\xE8\x8C\xA7", "JPN", 41},  // 長崎県 九州・沖縄
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 43, "\x8C\x46\x96\x7B\x8C\xA7", "JPN", 42},  // 熊本県 九州・沖縄
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 44, "\x91\xE5\x95\xAA\x8C\xA7", "JPN", 43},  // 大分県 九州・沖縄
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 45, "\x8B\x7B\x8D\xE8\x8C\xA7", "JPN", 44},  // 宮崎県 九州・沖縄
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 46, "\x8E\xAD\x8E\x99\x93\x87\x8C\xA7", "JPN",
     45},  // 鹿児島県 九州・沖縄
    {7, "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA", 47, "\x89\xAB\x93\xEA\x8C\xA7", "JPN", 46},  // 沖縄県 九州・沖縄
    {9, "\x8A\xD8\x8D\x91", 48, "\x8A\xD8\x8D\x91", "KOR", 47},                                  // 韓国 韓国
    {10, "\x91\xE4\x98\x70", 49, "\x91\xE4\x98\x70", "TWN", 48},                                 // 台湾 台湾
    {11, "\x8D\x81\x8D\x60", 50, "\x8D\x81\x8D\x60", "HKG", 49},                                 // 香港 香港
    {12, "\x92\x86\x89\xD8", 51, "\x92\x86\x89\xD8", "CHN", 50},                                 // 中華 中華
    {13, "\x83\x5E\x83\x43", 52, "\x83\x5E\x83\x43", "THA", 51},                                 // タイ タイ
    {14, "\x83\x41\x83\x81\x83\x8A\x83\x4A", 53, "\x83\x41\x83\x81\x83\x8A\x83\x4A", "USA", 52},  // アメリカ アメリカ
    {15, "***", 0, "\x81\x96\x81\x96\x81\x96", "\x81\x96\x81\x96\x81\x96", 53},                   // ＊＊＊
};

const char* const cPrefNameDB::_aszRegionNameArray[kRegionCount] = {
    "\x96\x6B\x8A\x43\x93\xB9",                  // 0 北海道
    "\x93\x8C\x96\x6B",                          // 1 東北
    "\x8A\xD6\x93\x8C",                          // 2 関東
    "\x92\x86\x95\x94",                          // 3 中部
    "\x8B\xDF\x8B\x45",                          // 4 近畿
    "\x92\x86\x8D\x91",                          // 5 中国
    "\x8E\x6C\x8D\x91",                          // 6 四国
    "\x8B\xE3\x8F\x42\x81\x45\x89\xAB\x93\xEA",  // 7 九州・沖縄
    "JPN",                                       // 8 JPN
    "\x8A\xD8\x8D\x91",                          // 9 韓国
    "\x91\xE4\x98\x70",                          // 10 台湾
    "\x8D\x81\x8D\x60",                          // 11 香港
    "\x92\x86\x89\xD8",                          // 12 中華
    "\x83\x5E\x83\x43",                          // 13 タイ
    "\x83\x41\x83\x81\x83\x8A\x83\x4A",          // 14 アメリカ
    "***",                                       // 15 ***
};

const sPrefInfo& cPrefNameDB::getPrefInfo(int32_t index) {
  if (index < 0 || index > kUnknownPref) index = kUnknownPref;
  return _saPrefInfoArray[index];
}

const char* cPrefNameDB::getRegionName(int32_t region) {
  if (region < 0 || region > kUnknownRegion) region = kUnknownRegion;
  return _aszRegionNameArray[region];
}

uint32_t cPrefNameDB::getAreaWord(int32_t record) const {
  return static_cast<uint32_t>(getPrefInfo(record).slRegionNo);
}

cPrefNameDB& cPrefNameDB::instance() {
  static cPrefNameDB table;
  return table;
}

namespace {

// The event code reads the areas through its seam from the start of the program.
struct Installer {
  Installer() { iPrefectureTable::install(&cPrefNameDB::instance()); }
};
const Installer g_installer;

}  // namespace
