// The car tables as text files below the table directory: each file is read line by line into
// one text, "//" lines left out and line ends dropped, so records may span lines.
#include <cstdio>
#include <cstring>

#include "game/playerdata/CarDB.h"
#include "game/util/Config.h"
#include "game/util/FileUtil.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "platform/Platform.h"

const char cCarDB_CSV::kJapaneseTableDir[] = "./data/CAR/info_csv";
const char cCarDB_CSV::kEnglishTableDir[] = "./data/CAR/eng_info_csv";

namespace {

const char* const kTableFile[CAR_DYN_DB_CMD_MAX] = {
    "parts_maker_info.txt",    "car_maker_info.txt",   "car_info.txt",          "car_parameter_info.txt",
    "car_color_info.txt",      "car_parts_info.txt",   "car_partsset_info.txt", "car_tuning_info.txt",
    "shop_parts_info.txt",     "parts_maker_info.txt", "car_color_info.txt",    "car_parts_info.txt",
    "car_partsset_info.txt",   "car_tuning_info.txt",  "shop_parts_info.txt",
};

// Maker and car codes come from the tables and become parts of file names: a code that could
// leave the table directory (a separator, or a leading dot) names no table.
bool safeCode(const char* code) {
  if (code == nullptr || code[0] == '\0' || code[0] == '.') return false;
  return std::strpbrk(code, "/\\") == nullptr;
}

bool chineseText() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese;
}

}  // namespace

cCarDB_CSV::cCarDB_CSV() { setTableDir(isLanguageJapanese() ? kJapaneseTableDir : kEnglishTableDir); }

cCarDB_CSV* cCarDB_CSV::create() {
  cCarDB_CSV* db = new cCarDB_CSV();
  db->publish();
  db->prepare();
  return db;
}

void cCarDB_CSV::setTableDir(const char* dir) { tablevalue::cutText(szTableDir, sizeof szTableDir, dir); }

int32_t cCarDB_CSV::prepare() {
  getPartsMaker();
  getCarDatabase();
  return 0;
}

bool cCarDB_CSV::makePath(CAR_DYN_DB_CMD cmd, const void* owner, char* path, size_t size) const {
  if (cmd < 0 || cmd >= CAR_DYN_DB_CMD_MAX) return false;
  const char* file = kTableFile[cmd];
  const char* local = chineseText() ? "utf8_cn_" : "utf8_jp_";
  int n = -1;
  if (cmd == CAR_DYN_DB_PARTS_MAKER || cmd == CAR_DYN_DB_CAR_MAKER) {
    n = std::snprintf(path, size, "%s/%s", szTableDir, file);
  } else if (cmd == CAR_DYN_DB_CAR) {
    if (owner == nullptr) return false;
    const uint32_t maker = *static_cast<const uint32_t*>(owner);
    if (maker >= makerCodes.size() || !safeCode(makerCodes[maker].get())) return false;
    n = std::snprintf(path, size, "%s/%s_%s", szTableDir, makerCodes[maker].get(), file);
  } else if (cmd == CAR_DYN_DB_LOCAL_PARTS_MAKER) {
    n = std::snprintf(path, size, "%s/%s%s", szTableDir, local, file);
  } else {
    const cCarData* car = static_cast<const cCarData*>(owner);
    if (car == nullptr || !safeCode(car->pszCode.get())) return false;
    if (cmd <= CAR_DYN_DB_CAR_PARTSSHOP) {
      n = std::snprintf(path, size, "%s/%s_%s", szTableDir, car->pszCode.get(), file);
    } else {
      n = std::snprintf(path, size, "%s/%s%s_%s", szTableDir, local, car->pszCode.get(), file);
    }
  }
  return n >= 0 && static_cast<size_t>(n) < size;
}

int32_t cCarDB_CSV::readDatabase(CAR_DYN_DB_CMD cmd, void* owner, char* buffer, uint32_t capacity) {
  char path[512];
  if (buffer == nullptr || capacity < 3 || !makePath(cmd, owner, path, sizeof path)) return -1;
  FILE* fp = cFileUtil::fopen(path, "rb");
  if (fp == nullptr) return -1;
  // The text and its closing CR, LF and NUL must fit: a cut table would lose records silently.
  const uint32_t room = capacity - 3;
  uint32_t length = 0;
  bool fits = true;
  char line[1024];
  for (;;) {
    // One read: at most 1023 bytes, through a line feed.
    size_t n = 0;
    int c = 0;
    while (n < sizeof line - 1 && (c = getc_unlocked(fp)) != EOF) {
      line[n++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    if (n == 0) break;
    if (n >= 2 && line[0] == '/' && line[1] == '/') continue;
    for (size_t i = 0; i < n && line[i] != '\n'; ++i) {
      if (line[i] == '\r') continue;
      if (length >= room) {
        fits = false;
        break;
      }
      buffer[length++] = line[i];
    }
    if (!fits) break;
  }
  std::fclose(fp);
  if (!fits) {
    zuvo::Platform::diagnosis(zuvo::ERROR, "car database: %s does not fit its %u-byte buffer: not read\n", path,
                              capacity);
    buffer[0] = '\0';
    return -1;
  }
  buffer[length++] = '\r';
  buffer[length++] = '\n';
  buffer[length] = '\0';
  return static_cast<int32_t>(length);
}
