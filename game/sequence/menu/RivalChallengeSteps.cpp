// The rival challenge's shared steps: the table reader, the panel and the question.
#include "game/sequence/menu/RivalChallengeSteps.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "game/app/RivalChallengeInfo.h"
#include "game/input/Ui.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostRivalChallenge.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/Selector.h"
#include "game/util/SettingFile.h"

namespace rivalchallenge {

namespace {

// Reads one rival's values from the challenge table, fills the challenge information, and runs the
// panel and the yes/no question shown for it. A failed read stays in the reader, so a caller can
// read a whole category and test ok() once. The panel needs its calls in order: request the load,
// poll until it is complete, open the panel, tick the card, release both. Pointers, step and
// deadline stay with the caller; nothing is kept here between calls.
constexpr unsigned long kLoadBudget = 10;
constexpr int32_t kCardLampMs = 3000;
constexpr int32_t kCardDialogMs = 2000;
const char* const kChallengeSounds[3] = {"SE:RIVAL_CHALLANGE_SE_A", "SE:RIVAL_CHALLANGE_SE_B", "SE:RIVAL_CHALLANGE_SE_C"};

}  // namespace

const char* cRivalReader::text(const char* key) {
  // After a failure the lookup is skipped, so a later good key cannot hide an earlier missing one.
  const char* v = ok_ ? file_.getValue(category_, key) : nullptr;
  if (v == nullptr) ok_ = false;
  return v;
}

uint32_t cRivalReader::number(const char* key) {
  const char* v = text(key);
  if (v == nullptr) return 0;
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success; a stale ERANGE would fail a
  // good value.
  errno = 0;
  // Base 0 lets the prefix choose: "10" gives 10, "0x10" gives 16, "010" gives 8.
  const unsigned long n = std::strtoul(v, &end, 0);
  if (end == v || errno == ERANGE) ok_ = false;
  return static_cast<uint32_t>(n);
}

float cRivalReader::real(const char* key) {
  const char* v = text(key);
  if (v == nullptr) return 0.0f;
  char* end = nullptr;
  const float f = std::strtof(v, &end);
  // The 0 returned for text without a number looks like a real 0; only ok() tells them apart.
  if (end == v) ok_ = false;
  return f;
}

bool cRivalReader::pairOfInts(const char* key, int32_t& a, int32_t& b) {
  const char* v = text(key);
  if (v == nullptr) return false;
  char* end = nullptr;
  const long x = std::strtol(v, &end, 10);
  // The comma must follow the first number directly: "3,-4" gives 3 and -4, "3 ,4" fails.
  if (end == v || *end != ',') return ok_ = false;
  const char* second = end + 1;
  const long y = std::strtol(second, &end, 10);
  if (end == second) return ok_ = false;
  // Written only after both halves converted, so a failure leaves the caller's values alone.
  a = static_cast<int32_t>(x);
  b = static_cast<int32_t>(y);
  return true;
}

bool cRivalReader::pairOfFloats(const char* key, float& a, float& b) {
  const char* v = text(key);
  if (v == nullptr) return false;
  char* end = nullptr;
  const float x = std::strtof(v, &end);
  if (end == v || *end != ',') return ok_ = false;
  const char* second = end + 1;
  const float y = std::strtof(second, &end);
  if (end == second) return ok_ = false;
  a = x;
  b = y;
  return true;
}

uint32_t floatBits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

void fillChallenger(cRivalChallengeInfo& info, const char* comment, const char* const (&lines)[kMessageLines],
                    uint32_t challenger, int32_t faceA, int32_t faceB, int32_t& type) {
  menucommon::copyText(info.szComment, cRivalChallengeInfo::kKeySize, comment);
  for (int32_t i = 0; i < kMessageLines; ++i) {
    // Line i starts at byte i * 48 (0, 48, 96, 144) and keeps at most 47 bytes of text; openPanel
    // reads with the same stride.
    menucommon::copyText(reinterpret_cast<char*>(info.aucBlock) + i * kMessageSize, kMessageSize, lines[i]);
  }
  info.aslWord[0] = static_cast<int32_t>(challenger);
  info.aslWord[1] = faceA;
  info.aslWord[2] = faceB;
  type = static_cast<int32_t>(challenger);
  info.setupPlayerData();
}

cResourceStorage* requestPanelLoad(int32_t type, const char* key) {
  cResourceList list;
  cVostRivalChallenge::addResourceList(type, key, &list);
  auto* storage = new cResourceStorage();
  storage->initialize(&list);
  return storage;
}

bool isPanelLoaded(cResourceStorage* storage) {
  if (storage == nullptr) return false;
  // Loading advances only by these calls, so the caller must keep polling; asking again below
  // reports a load that finishes in this very step.
  if (!storage->isCompletedLoad()) storage->updateLoadingState(kLoadBudget);
  return storage->isCompletedLoad();
}

cVostRivalChallenge* openPanel(int32_t type, const char* key, cResourceStorage* storage, const cRivalChallengeInfo* info) {
  auto* panel = new cVostRivalChallenge();
  panel->initialize(type, key, storage);
  for (int32_t i = 0; i < kMessageLines && info != nullptr; ++i) {
    panel->setText(i, reinterpret_cast<const char*>(info->aucBlock) + i * kMessageSize);
  }
  panel->open();
  // A type outside 0 to 2 has no entry in the sound table and opens silently.
  if (type >= 0 && type < 3) {
    seqcommon::playSong(seqcommon::kSONG_SECOND, kChallengeSounds[type], menucommon::musicVolumeByte(), false);
  }
  return panel;
}

void releasePanel(cVostRivalChallenge*& panel, cResourceStorage*& storage) {
  // The panel goes first because it was initialised on the storage.
  if (panel != nullptr) {
    panel->destroy();
    delete panel;
    panel = nullptr;
  }
  if (storage != nullptr) {
    storage->destroy();
    delete storage;
    storage = nullptr;
  }
}

bool tickCard(int32_t& step, int32_t& deadline, cVostRivalChallenge* panel) {
  if (step == 0) {
    step = 1;
    deadline = seqcommon::deadlineIn(kCardLampMs);
    return false;
  }
  if (step == 1) {
    // Start is not looked at in these first 3 s, so the dialog comes after 3 s at the earliest and
    // about 5 s at the latest.
    if (!seqcommon::isTimeReached(deadline)) return false;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    deadline = seqcommon::deadlineIn(kCardDialogMs);
    step = 2;
    return false;
  }
  if (!seqcommon::isTimeReached(deadline) && !seqcommon::isStartPressed()) return false;
  if (panel != nullptr) panel->showDialog();
  // step stays at 2, so a caller that goes on ticking would show the dialog again.
  return true;
}

void openAcceptDialog() {
  menucommon::openDialog(rscDialogMessagesUTF8::rival_challenge);
  if (cVostMessageDialog* d = menucommon::dialog()) {
    d->setTranslate(0.0f, -116.0f);
    d->setYes();
  }
}

void stepAcceptCursor(uint32_t trg, tSelector<long>& selector) {
  int32_t step = 0;
  if ((trg & cUi::kBTN_STEP_LEFT) != 0) {
    step = -1;
  } else if ((trg & cUi::kBTN_STEP_RIGHT) != 0) {
    step = 1;
  }
  // A move the selector refuses gives no cue and leaves the answer as it is.
  if (step == 0 || !selector.move(step, false)) return;
  seqcommon::playCue("cursol_move");
  if (cVostMessageDialog* d = menucommon::dialog()) {
    if (selector.getCursor() == 1) {
      d->setNo();
    } else {
      d->setYes();
    }
  }
}

}  // namespace rivalchallenge
