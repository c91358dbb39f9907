// The cabinet platform's start, frame and end; the release version and the board id.
#include "game/util/Arcade.h"

#include "cabinet/ArcadeManager.h"
#include "game/util/FileUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

char g_strDeliverVersion[128] = "";
int32_t g_nDeliverVersion = -1;

const char cArcade::kVersionFile[] = "/mnt/fdc/deliver/version.txt";

cArcade::cArcade() : m_strBoardId{} {}

cArcade::~cArcade() = default;

// Both globals are reset first, so an unreadable file leaves the empty text and -1 and not an
// earlier version.
void cArcade::readReleaseVersion(const char* path) {
  g_strDeliverVersion[0] = '\0';
  g_nDeliverVersion = -1;
  FILE* file = cFileUtil::fopen(path, "rb");
  if (file == nullptr) return;
  // One byte more than is read, so the terminator fits even after a full 128 bytes.
  char text[129] = {};
  const size_t got = std::fread(text, 1, 128, file);
  std::fclose(file);
  text[got] = '\0';
  // A file without a leading number gives 0, not -1, and the text " 0.000".
  const int32_t v = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  g_nDeliverVersion = v;
  const uint32_t u = static_cast<uint32_t>(v);
  // The last three digits follow the point, padded with zeros: 12034 becomes 12.034.
  std::snprintf(g_strDeliverVersion, sizeof g_strDeliverVersion, "%2lu.%03lu", static_cast<unsigned long>(u / 1000),
                static_cast<unsigned long>(u % 1000));
}

void cArcade::initialize() {
  arcade::_sArcadeManager::initialize();

  // kVersionFile begins with a slash, so deliverRoot is joined to it without one.
  const std::string path = arcade::_sArcadeManager::settings().deliverRoot + kVersionFile;
  readReleaseVersion(path.c_str());

  // The id without its separator (the fifth character); a shorter id is taken as far as it goes.
  const char* id = arcade::_sArcadeManager::_arcadeContext.sysStatic.mainBoardId;
  // The bounded length keeps the loop inside the field even if the id fills it without a
  // terminator.
  const size_t length = strnlen(id, sizeof arcade::_sArcadeManager::_arcadeContext.sysStatic.mainBoardId);
  size_t out = 0;
  for (size_t i = 0; i < 12 && i < length; ++i) {
    // At most 11 characters are kept: ABCD-EFGHIJK becomes ABCDEFGHIJK. With the terminator that
    // fits the 16 bytes.
    if (i == 4) continue;
    m_strBoardId[out++] = id[i];
  }
  m_strBoardId[out] = '\0';
}

void cArcade::execute() { arcade::_sArcadeManager::execute(); }

void cArcade::terminate() {
  // Comes before terminate, while the platform manager is still running.
  arcade::_sArcadeManager::prepareJumpToTestMode();
  arcade::_sArcadeManager::terminate();
}
