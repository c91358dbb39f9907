// The online-service wrapper's seam to the font check.
#include "game/app/seam/OnlineService.h"

#include "game/util/Utility.h"

#include <atomic>

namespace online_seam {

namespace {
std::atomic<const iOnlineFontCheck*> g_fontCheck{nullptr};
}  // namespace

void installFontCheck(const iOnlineFontCheck* check) { g_fontCheck = check; }

bool checkFitEnableToWrite(const char* text) {
  const iOnlineFontCheck* check = g_fontCheck.load();
  return check != nullptr ? check->checkFitEnableToWrite(text) : ::checkFitEnableToWrite(text);
}

}  // namespace online_seam
