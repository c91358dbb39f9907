// The application object's shared part: construction, the command line, the locale path and
// the swallowing debug-text call.
#include "game/app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/system/System.h"
#include "game/app/AppModules.h"
#include "game/input/FeedbackSCI.h"
#include "game/input/UiJVS.h"
#include "game/sequence/boot/SeqStartup.h"
#include "game/sound/seam/SoundLevels.h"
#include "game/util/System.h"

bool g_useFix = true;

cApplication* cApplication::pInst = nullptr;

namespace {

cUi* makeJvsUi() { return new cUiJVS; }
cFeedback* makeSerialFeedback() { return new cFeedbackSCI; }
cSequence* makeStartup() { return new seqStartup; }

constexpr char kIniSuffix[] = ".ini";
constexpr int kExitUnopenedSettings = -1;

}  // namespace

cApplication::cApplication()
    : pModules(&cAppModules::get()), pfnMakeUi(makeJvsUi), pfnMakeFeedback(makeSerialFeedback), pfnMakeStartup(makeStartup) {
  pInst = this;
}

cApplication::~cApplication() {
  // A driver still held (replaced by the force-feedback test in an application that was never
  // torn down) goes with its owner.
  if (pFeedback != nullptr) {
    if (cFeedback::pInstance == pFeedback) cFeedback::pInstance = nullptr;
    delete pFeedback;
    pFeedback = nullptr;
  }
  if (iSoundLevels::get() == pSoundLevels) iSoundLevels::install(nullptr);
  delete pSoundLevels;
  if (pInst == this) pInst = nullptr;
}

void cApplication::checkCmdLine() { checkCmdLine(_sSystem::getCommandLine()); }

void cApplication::checkCmdLine(const char* line) {
  if (line == nullptr) return;
  // The first "-t" counts, and only as a word of its own.
  if (const char* t = std::strstr(line, "-t"); t != nullptr && (t[2] == ' ' || t[2] == '\0')) bTestFlag = true;

  const char* i = std::strstr(line, "-i");
  if (i == nullptr) return;
  const char* name = i + 2;
  while (*name == ' ') ++name;
  if (*name == '\0' || *name == '-') return;
  // The rest of the line is the name (it may hold blanks), less the blank that ends the line.
  size_t length = std::strlen(name);
  if (length > 0 && name[length - 1] == ' ') --length;
  const size_t suffix = sizeof kIniSuffix - 1;
  if (length >= kSettingFileSize || length < suffix || std::memcmp(name + length - suffix, kIniSuffix, suffix) != 0) {
    return;
  }
  char path[kSettingFileSize];
  std::memcpy(path, name, length);
  path[length] = '\0';
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::fprintf(stderr, "the settings file %s cannot be opened\n", path);
    std::exit(kExitUnopenedSettings);
  }
  std::fclose(file);
  std::memcpy(strSettingFile, path, length + 1);
}

const char* cApplication::VOST_LOCALE_PATH() const {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese ? "./data/VELOSTRA/CH/C_" : "./data/VELOSTRA/JP/";
}

void cApplication::screenDummyPut(long, long, _sFix::FIX_COLOR_TYPE, const char*, ...) {}
