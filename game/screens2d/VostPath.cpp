/*
 * Formats the paths of the 2D resources into one static buffer and passes each through finish(),
 * which swaps in the archive's name for it when the archive is mounted. Null parts become empty
 * text.
 */
#include "game/screens2d/VostPath.h"

#include <cstdio>
#include <string>

#include "game/screens2d/VostManager.h"
#include "game/util/System.h"

namespace {

char vostpath[kVostPathSize];

// The buffer rewritten into the archive when it is mounted.
char* finish() {
  const cVostManager* manager = cVostManager::g_pVostManager;
  if (manager != nullptr && manager->isXafMounted()) {
    // The archive name is built in a separate string because vostpath is its input; it is then
    // copied back, cut to the buffer's size.
    std::string out;
    manager->getXafName(vostpath, out);
    std::snprintf(vostpath, sizeof vostpath, "%s", out.c_str());
  }
  return vostpath;
}

const char* orEmpty(const char* s) { return s != nullptr ? s : ""; }

}  // namespace

bool vostIsChinese() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese;
}

// Neither argument may be an earlier result of these builders, since the buffer would then be read
// while being overwritten.
char* VOST_PATH(const char* folder, const char* name) {
  std::snprintf(vostpath, sizeof vostpath, "./data/VELOSTRA/%s/%s", orEmpty(folder), orEmpty(name));
  return finish();
}

char* VOST_GAMEPATH_JP(const char* name) {
  std::snprintf(vostpath, sizeof vostpath, "./data/VELOSTRA/JP/%s", orEmpty(name));
  return finish();
}

char* VOST_GAMEPATH(const char* name) {
  if (vostIsChinese()) {
    std::snprintf(vostpath, sizeof vostpath, "./data/VELOSTRA/CH/C_%s", orEmpty(name));
  } else {
    std::snprintf(vostpath, sizeof vostpath, "./data/VELOSTRA/JP/%s", orEmpty(name));
  }
  return finish();
}
