// The online-service wrapper's seams to the font check and the player database.
#include "game/app/seam/OnlineService.h"

#include <atomic>

namespace online_seam {

namespace {
std::atomic<const iOnlineFontCheck*> g_fontCheck{nullptr};
std::atomic<iOnlinePlayerReport*> g_report{nullptr};
}  // namespace

void installFontCheck(const iOnlineFontCheck* check) { g_fontCheck = check; }
void installPlayerReport(iOnlinePlayerReport* report) { g_report = report; }

bool checkFitEnableToWrite(const char* text) {
  const iOnlineFontCheck* check = g_fontCheck.load();
  return check == nullptr || check->checkFitEnableToWrite(text);
}

void reportSLS(cJobDesc* job) {
  if (iOnlinePlayerReport* report = g_report.load(); report != nullptr) report->reportSLS(job);
}

}  // namespace online_seam
