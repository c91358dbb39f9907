// The plate tables and the plate operations.
#include "game/carmodel/NumberPlate.h"

#include <cstdio>
#include <cstring>

#include "game/playerdata/CarDB.h"

// Area 20 is a name of our own for the third area of its prefecture.
const char* const cNumberPlateData::_prefNameTable[AREA_NAME_MAX] = {
    "\x8E\x44\x96\x79",  // 0 札幌
    "\x94\x9F\x8A\xD9",  // 1 函館
    "\x88\xAE\x90\xEC",  // 2 旭川
    "\x8E\xBA\x97\x96",  // 3 室蘭
    "\x8B\xFA\x98\x48",  // 4 釧路
    "\x91\xD1\x8D\x4C",  // 5 帯広
    "\x96\x6B\x8C\xA9",  // 6 北見
    "\x90\xC2\x90\x58",  // 7 青森
    "\x94\xAA\x8C\xCB",  // 8 八戸
    "\x8A\xE2\x8E\xE8",  // 9 岩手
    "\x8B\x7B\x8F\xE9",  // 10 宮城
    "\x90\xE5\x91\xE4",  // 11 仙台
    "\x95\x9F\x93\x87",  // 12 福島
    "\x82\xA2\x82\xED\x82\xAB",  // 13 いわき
    "\x89\xEF\x92\xC3",  // 14 会津
    "\x8E\x52\x8C\x60",  // 15 山形
    "\x8F\xAF\x93\xE0",  // 16 庄内
    "\x8F\x48\x93\x63",  // 17 秋田
    "\x90\x85\x8C\xCB",  // 18 水戸
    "\x93\x79\x89\x59",  // 19 土浦
    "\x89\xE0\x89\x59",  // 20 霞浦
    "\x93\xC8\x96\xD8",  // 21 栃木
    "\x89\x46\x93\x73\x8B\x7B",  // 22 宇都宮
    "\x82\xC6\x82\xBF\x82\xAC",  // 23 とちぎ
    "\x93\xDF\x90\x7B",  // 24 那須
    "\x8C\x51\x94\x6E",  // 25 群馬
    "\x8D\x82\x8D\xE8",  // 26 高崎
    "\x90\xE7\x97\x74",  // 27 千葉
    "\x96\xEC\x93\x63",  // 28 野田
    "\x8F\x4B\x8E\x75\x96\xEC",  // 29 習志野
    "\x91\xB3\x83\x50\x89\x59",  // 30 袖ケ浦
    "\x90\xAC\x93\x63",  // 31 成田
    "\x94\x90",  // 32 柏
    "\x91\xE5\x8B\x7B",  // 33 大宮
    "\x8C\x46\x92\x4A",  // 34 熊谷
    "\x8F\x74\x93\xFA\x95\x94",  // 35 春日部
    "\x8F\x8A\x91\xF2",  // 36 所沢
    "\x90\xEC\x89\x7A",  // 37 川越
    "\x95\x69\x90\xEC",  // 38 品川
    "\x91\xAB\x97\xA7",  // 39 足立
    "\x97\xFB\x94\x6E",  // 40 練馬
    "\x91\xBD\x96\x80",  // 41 多摩
    "\x94\xAA\x89\xA4\x8E\x71",  // 42 八王子
    "\x89\xA1\x95\x6C",  // 43 横浜
    "\x90\xEC\x8D\xE8",  // 44 川崎
    "\x91\x8A\x96\xCD",  // 45 相模
    "\x8F\xC3\x93\xEC",  // 46 湘南
    "\x8E\x52\x97\x9C",  // 47 山梨
    "\x90\x56\x8A\x83",  // 48 新潟
    "\x92\xB7\x89\xAA",  // 49 長岡
    "\x92\xB7\x96\xEC",  // 50 長野
    "\x8F\xBC\x96\x7B",  // 51 松本
    "\x90\x7A\x96\x4B",  // 52 諏訪
    "\x95\x78\x8E\x52",  // 53 富山
    "\x90\xCE\x90\xEC",  // 54 石川
    "\x8B\xE0\x91\xF2",  // 55 金沢
    "\x96\xBC\x8C\xC3\x89\xAE",  // 56 名古屋
    "\x8E\x4F\x89\xCD",  // 57 三河
    "\x94\xF6\x92\xA3\x8F\xAC\x96\x71",  // 58 尾張小牧
    "\x96\x4C\x8B\xB4",  // 59 豊橋
    "\x96\x4C\x93\x63",  // 60 豊田
    "\x89\xAA\x8D\xE8",  // 61 岡崎
    "\x88\xEA\x8B\x7B",  // 62 一宮
    "\x90\xC3\x89\xAA",  // 63 静岡
    "\x8F\xC0\x92\xC3",  // 64 沼津
    "\x95\x6C\x8F\xBC",  // 65 浜松
    "\x88\xC9\x93\xA4",  // 66 伊豆
    "\x8A\xF2\x95\x8C",  // 67 岐阜
    "\x94\xF2\x91\xCB",  // 68 飛騨
    "\x8E\x4F\x8F\x64",  // 69 三重
    "\x97\xE9\x8E\xAD",  // 70 鈴鹿
    "\x95\x9F\x88\xE4",  // 71 福井
    "\x91\xE5\x8D\xE3",  // 72 大阪
    "\x82\xC8\x82\xC9\x82\xED",  // 73 なにわ
    "\x98\x61\x90\xF2",  // 74 和泉
    "\x8D\xE4",  // 75 堺
    "\x8B\x9E\x93\x73",  // 76 京都
    "\x93\xDE\x97\xC7",  // 77 奈良
    "\x8E\xA0\x89\xEA",  // 78 滋賀
    "\x98\x61\x89\xCC\x8E\x52",  // 79 和歌山
    "\x90\x5F\x8C\xCB",  // 80 神戸
    "\x95\x50\x98\x48",  // 81 姫路
    "\x8D\x4C\x93\x87",  // 82 広島
    "\x95\x9F\x8E\x52",  // 83 福山
    "\x92\xB9\x8E\xE6",  // 84 鳥取
    "\x93\x87\x8D\xAA",  // 85 島根
    "\x89\xAA\x8E\x52",  // 86 岡山
    "\x91\x71\x95\x7E",  // 87 倉敷
    "\x8E\x52\x8C\xFB",  // 88 山口
    "\x89\xBA\x8A\xD6",  // 89 下関
    "\x93\xBF\x93\x87",  // 90 徳島
    "\x8D\x81\x90\xEC",  // 91 香川
    "\x88\xA4\x95\x51",  // 92 愛媛
    "\x8D\x82\x92\x6D",  // 93 高知
    "\x95\x9F\x89\xAA",  // 94 福岡
    "\x96\x6B\x8B\xE3\x8F\x42",  // 95 北九州
    "\x92\x7D\x96\x4C",  // 96 筑豊
    "\x8B\x76\x97\xAF\x95\xC4",  // 97 久留米
    "\x8D\xB2\x89\xEA",  // 98 佐賀
    "\x92\xB7\x8D\xE8",  // 99 長崎
    "\x8D\xB2\x90\xA2\x95\xDB",  // 100 佐世保
    "\x8C\x46\x96\x7B",  // 101 熊本
    "\x91\xE5\x95\xAA",  // 102 大分
    "\x8B\x7B\x8D\xE8",  // 103 宮崎
    "\x8E\xAD\x8E\x99\x93\x87",  // 104 鹿児島
    "\x89\xAB\x93\xEA",  // 105 沖縄
    "\x95\x78\x8E\x6D\x8E\x52",  // 106 富士山
};
const char* const cNumberPlateData::_kanaData[KANA_LETTER_MAX] = {
    "\x82\xA0",  // 0 あ
    "\x82\xA2",  // 1 い
    "\x82\xA4",  // 2 う
    "\x82\xA6",  // 3 え
    "\x82\xA8",  // 4 お
    "\x82\xA9",  // 5 か
    "\x82\xAB",  // 6 き
    "\x82\xAD",  // 7 く
    "\x82\xAF",  // 8 け
    "\x82\xB1",  // 9 こ
    "\x82\xB3",  // 10 さ
    "\x82\xB5",  // 11 し
    "\x82\xB7",  // 12 す
    "\x82\xB9",  // 13 せ
    "\x82\xBB",  // 14 そ
    "\x82\xBD",  // 15 た
    "\x82\xBF",  // 16 ち
    "\x82\xC2",  // 17 つ
    "\x82\xC4",  // 18 て
    "\x82\xC6",  // 19 と
    "\x82\xC8",  // 20 な
    "\x82\xC9",  // 21 に
    "\x82\xCA",  // 22 ぬ
    "\x82\xCB",  // 23 ね
    "\x82\xCC",  // 24 の
    "\x82\xCD",  // 25 は
    "\x82\xD0",  // 26 ひ
    "\x82\xD3",  // 27 ふ
    "\x82\xD6",  // 28 へ
    "\x82\xD9",  // 29 ほ
    "\x82\xDC",  // 30 ま
    "\x82\xDD",  // 31 み
    "\x82\xDE",  // 32 む
    "\x82\xDF",  // 33 め
    "\x82\xE0",  // 34 も
    "\x82\xE2",  // 35 や
    "\x82\xE4",  // 36 ゆ
    "\x82\xE6",  // 37 よ
    "\x82\xE7",  // 38 ら
    "\x82\xE8",  // 39 り
    "\x82\xE9",  // 40 る
    "\x82\xEA",  // 41 れ
    "\x82\xEB",  // 42 ろ
    "\x82\xED",  // 43 わ
    "\x82\xF0",  // 44 を
    "\x82\xF1",  // 45 ん
    "\x82\xAA",  // 46 が
    "\x82\xAC",  // 47 ぎ
    "\x82\xAE",  // 48 ぐ
    "\x82\xB0",  // 49 げ
    "\x82\xB2",  // 50 ご
    "\x82\xB4",  // 51 ざ
    "\x82\xB6",  // 52 じ
    "\x82\xB8",  // 53 ず
    "\x82\xBA",  // 54 ぜ
    "\x82\xBC",  // 55 ぞ
    "\x82\xBE",  // 56 だ
    "\x82\xC0",  // 57 ぢ
    "\x82\xC3",  // 58 づ
    "\x82\xC5",  // 59 で
    "\x82\xC7",  // 60 ど
    "\x82\xCE",  // 61 ば
    "\x82\xD1",  // 62 び
    "\x82\xD4",  // 63 ぶ
    "\x82\xD7",  // 64 べ
    "\x82\xDA",  // 65 ぼ
    "\x82\xCF",  // 66 ぱ
    "\x82\xD2",  // 67 ぴ
    "\x82\xD5",  // 68 ぷ
    "\x82\xD8",  // 69 ぺ
    "\x82\xDB",  // 70 ぽ
};


const char cNumberPlateData::PLAYERCAR_LETTER_BEGIN[] = "\x82\xB3";  // sa
const char cNumberPlateData::PLAYERCAR_LETTER_END[] = "\x82\xEB";    // ro

// {prefecture, 0, first area, area count}; the last entry holds area 106 alone.
const cNumberPlateData::PrefInfo cNumberPlateData::_prefInfoList[PREF_INFO_MAX] = {
    {1, 0, 0, 7},     {2, 0, 7, 2},     {3, 0, 9, 1},     {4, 0, 10, 2},    {5, 0, 12, 3},    {6, 0, 15, 2},
    {7, 0, 17, 1},    {8, 0, 18, 3},    {9, 0, 21, 4},    {10, 0, 25, 2},   {11, 0, 27, 6},   {12, 0, 33, 5},
    {13, 0, 38, 5},   {14, 0, 43, 4},   {15, 0, 47, 1},   {16, 0, 48, 2},   {17, 0, 50, 3},   {18, 0, 53, 1},
    {19, 0, 54, 2},   {20, 0, 56, 7},   {21, 0, 63, 4},   {22, 0, 67, 2},   {23, 0, 69, 2},   {24, 0, 71, 1},
    {25, 0, 72, 4},   {26, 0, 76, 1},   {27, 0, 77, 1},   {28, 0, 78, 1},   {29, 0, 79, 1},   {30, 0, 80, 2},
    {31, 0, 82, 2},   {32, 0, 84, 1},   {33, 0, 85, 1},   {34, 0, 86, 2},   {35, 0, 88, 2},   {36, 0, 90, 1},
    {37, 0, 91, 1},   {38, 0, 92, 1},   {39, 0, 93, 1},   {40, 0, 94, 4},   {41, 0, 98, 1},   {42, 0, 99, 2},
    {43, 0, 101, 1},  {44, 0, 102, 1},  {45, 0, 103, 1},  {46, 0, 104, 1},  {47, 0, 105, 1},  {48, 0, 106, 1},
};

int32_t cNumberPlateData::_idxFirstPlayerKana = 0;
int32_t cNumberPlateData::_nNumPlayerKana = 1;
int32_t cNumberPlateData::_nNumPref = 0;

namespace {
const cNumberPlateData theNumberPlateData;
}  // namespace

cNumberPlateData::cNumberPlateData() {
  int32_t first = 0;
  for (int32_t i = 0; i < KANA_LETTER_MAX; ++i) {
    if (std::strcmp(_kanaData[i], PLAYERCAR_LETTER_BEGIN) == 0) first = i;
    if (std::strcmp(_kanaData[i], PLAYERCAR_LETTER_END) == 0) {
      _idxFirstPlayerKana = first;
      _nNumPlayerKana = i - first + 1;
      break;
    }
  }
  _nNumPref = 47;
}

const char* cNumberPlateData::getNumberPlateString(const cNumberPlate* plate) {
  static char text[32];
  if (plate == nullptr) {
    text[0] = '\0';
    return text;
  }
  const char* area = plate->idArea < AREA_NAME_MAX ? _prefNameTable[plate->idArea] : "?";
  const char* kana = plate->idKana < KANA_LETTER_MAX ? _kanaData[plate->idKana] : "?";
  std::snprintf(text, sizeof text, "%s %ld %s %02ld-%03ld", area, static_cast<long>(plate->nSmlNumber), kana,
                static_cast<long>(plate->nLrgNumber / 1000), static_cast<long>(plate->nLrgNumber % 1000));
  return text;
}

uint32_t cNumberPlateData::crc24(const uint8_t* bytes, uint32_t size) {
  uint32_t crc = 0xB704CEu;
  for (uint32_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(bytes[i]) << 16;
    for (int bit = 0; bit < 8; ++bit) {
      crc <<= 1;
      if (crc & 0x1000000u) crc ^= 0x1864CFBu;
    }
  }
  return crc & 0xFFFFFFu;
}

bool cNumberPlate::set(const char* areaName, int32_t classNumber, const char* kana, int32_t serial) {
  nSmlNumber = static_cast<int16_t>(classNumber % 1000);
  nLrgNumber = serial % 100000;
  int32_t area = -1;
  if (areaName != nullptr) {
    for (int32_t i = 0; i < cNumberPlateData::AREA_NAME_MAX; ++i) {
      if (std::strcmp(cNumberPlateData::_prefNameTable[i], areaName) == 0) area = i;
    }
  }
  if (area < 0) {
    idArea = 0;
    idKana = 0;
    return false;
  }
  idArea = static_cast<uint8_t>(area);
  if (kana == nullptr) return false;
  for (int32_t i = 0; i < cNumberPlateData::KANA_LETTER_MAX; ++i) {
    if (std::strcmp(cNumberPlateData::_kanaData[i], kana) == 0) {
      idKana = static_cast<uint8_t>(i);
      return true;
    }
  }
  return false;
}

int32_t cNumberPlate::smallNumberForFlags(uint32_t flags, int32_t n) {
  const bool b13 = (flags & 0x2000u) != 0;
  const bool b14 = (flags & 0x4000u) != 0;
  const bool b15 = (flags & 0x8000u) != 0;
  if (b14 && b15) return 580 + n;
  if (b14) {
    if (b13) return 530 + n;
    if (n + 55 <= 59) return n + 55;
    if (n + 46 <= 54) return n + 46;
    return n + 68;
  }
  if (b13) return 330 + n;
  return n + 33 < 40 ? n + 33 : n + 24;
}

int32_t cNumberPlate::makeSmallNumber(int32_t carId, int32_t n) {
  const cCarData* car = nullptr;
  if (const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance) car = db->getCarByID(static_cast<uint16_t>(carId));
  return smallNumberForFlags(car != nullptr ? car->ulFlags : 0u, n);
}

void cNumberPlate::create(int32_t area, uint32_t identity, uint16_t carId, int32_t value1, int32_t value2) {
  const uint8_t bytes[8] = {
      static_cast<uint8_t>(identity),
      static_cast<uint8_t>(identity >> 8),
      static_cast<uint8_t>(identity >> 16),
      static_cast<uint8_t>(identity >> 24),
      static_cast<uint8_t>(area),
      static_cast<uint8_t>(((carId >> 4) & 0xF0u) | (carId & 0xFFu)),
      static_cast<uint8_t>(value1),
      static_cast<uint8_t>(value2),
  };
  const uint32_t h = cNumberPlateData::crc24(bytes, sizeof bytes);
  idArea = static_cast<uint8_t>(area);
  nLrgNumber = static_cast<int32_t>(h % 99999u);
  const int32_t q = static_cast<int32_t>(h / 99999u);
  const int32_t kanaCount = cNumberPlateData::_nNumPlayerKana > 0 ? cNumberPlateData::_nNumPlayerKana : 1;
  nSmlNumber = static_cast<int16_t>(makeSmallNumber(carId, q / kanaCount));
  idKana = static_cast<uint8_t>(q % kanaCount + cNumberPlateData::_idxFirstPlayerKana);
}
