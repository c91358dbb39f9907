// The demo script's entities: their setters and their actions when a time block fires.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/camera/XsiCamera.h"
#include "game/devviewers/AdvCamera.h"
#include "game/devviewers/AdvCar.h"
#include "game/devviewers/AdvCarPlayer.h"
#include "game/devviewers/AdvFade.h"
#include "game/devviewers/AdvPoly2d.h"
#include "game/devviewers/AdvSound.h"
#include "game/devviewers/AdvTask.h"
#include "game/devviewers/AdvTime.h"
#include "game/sound/Manager.h"
#include "game/util/ActionParam.h"
#include "game/util/PetitTaskManager.h"
#include "platform/media/SoundKit.h"

namespace {

// Only the first character counts: "12abc" passes and toInt reads 12, while "-5", " 7" and null
// fail and leave the caller to its fallback.
bool beginsWithDigit(const char* text) { return text != nullptr && text[0] >= '0' && text[0] <= '9'; }

int32_t toInt(const char* text) {
  const long v = std::strtol(text, nullptr, 10);
  // Too large a number is held, not wrapped: "3000000000" becomes 2147483647, which equals kNever
  // in cAdvCar and cAdvCamera and so counts there as no start frame.
  if (v > 2147483647L) return 2147483647;
  if (v < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

// Copies at most size - 1 characters and terminates.
void copyName(char* out, size_t size, const char* text) {
  if (text == nullptr) text = "";
  // size must be at least 1, or size - 1 wraps around. For a 128-byte array 127 characters are
  // kept, and strnlen reads no further than that.
  const size_t n = strnlen(text, size - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

// Case is ignored. A null a matches nothing, but b must not be null.
bool same(const char* a, const char* b) { return a != nullptr && strcasecmp(a, b) == 0; }

template <class T>
void replace(T*& slot, T* op) {
  // op must not be the operator already held, as that one is deleted before the slot takes op. A
  // null op just empties the slot.
  delete slot;
  slot = op;
}

}  // namespace

// ---- cAdvTime ---------------------------------------------------------------------------------

void cAdvTime::setTime(const char* text) {
  // Digits are tried first, then INITIAL; null or another word ends as kNever.
  if (beginsWithDigit(text)) {
    slTime = toInt(text);
  } else if (same(text, "INITIAL")) {
    slTime = kInitial;
  } else {
    slTime = kNever;
  }
}

void cAdvTime::exec() {
  // Children run in list order, so a later one sees what earlier ones changed. next is read after
  // exec returns, so a child must still exist and be linked by then.
  for (cAdvEntity* c = child; c != nullptr; c = c->next) c->exec();
}

// ---- cAdvSound --------------------------------------------------------------------------------

void cAdvSound::setBgm(const char* name, caPlayADX** player) {
  copyName(szName, sizeof szName, name);
  // Keeps the address of the caller's slot, not the player in it, so the slot must stay valid for
  // as long as init or exec may run.
  ppPlayer = player;
}

namespace {
// The slot may be unset, empty, or hold a player without an adxt. The pointer in it stays, for the
// caller to replace or clear.
void stopSlot(caPlayADX** slot) {
  if (slot == nullptr || *slot == nullptr) return;
  if ((*slot)->adxt != nullptr) ADXT_Stop((*slot)->adxt);
}
}  // namespace

void cAdvSound::init() {
  stopSlot(ppPlayer);
  if (ppPlayer != nullptr) *ppPlayer = nullptr;
}

void cAdvSound::exec() {
  if (ppPlayer == nullptr) return;
  // The old track stops before the checks below, so a missing application, sound or cue sheet
  // leaves the slot empty and not pointing at the earlier player.
  stopSlot(ppPlayer);
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pCueSheetADX == nullptr || app->pMusicADX == nullptr) {
    *ppPlayer = nullptr;
    return;
  }
  *ppPlayer = sound->play(app->pCueSheetADX, app->pMusicADX, szName, false);
}

// ---- cAdvFade ---------------------------------------------------------------------------------

void cAdvFade::setDuration(const char* text) {
  slDuration = beginsWithDigit(text) ? toInt(text) : kDefaultDuration;
}

void cAdvFade::exec() {
  if (pTasks == nullptr) return;
  auto* fader = new cAdvTaskFader();
  const _sSerial::_sColor8 black = _sSerial::_sColor8::black;
  const _sSerial::_sColor8 clear{0u};
  // Direction 0 runs from black to the all-zero colour; any other value runs the other way.
  if (slDirection == 0) {
    fader->initialize(black, clear, slDuration);
  } else {
    fader->initialize(clear, black, slDuration);
  }
  pTasks->addTail(fader);
}

// ---- cAdvCar ----------------------------------------------------------------------------------

cAdvEntity::ENTITYID cAdvCar::identify() const {
  // The index is one less than the script's car number, so 5 gives CAR6. Index 0 and any unlisted
  // one give CAR1.
  switch (slIndex) {
    case 1:
      return kENTITYID_CAR2;
    case 3:
      return kENTITYID_CAR4;
    case 5:
      return kENTITYID_CAR6;
    default:
      return kENTITYID_CAR1;
  }
}

void cAdvCar::setResource(const char* path) { copyName(szPath, sizeof szPath, path); }
void cAdvCar::setStartFrame(const char* text) { slStartFrame = beginsWithDigit(text) ? toInt(text) : kNever; }
void cAdvCar::setFrameStep(const char* text) {
  // "0.5" gives 0.5, but ".5" and "-1" do not begin with a digit and give 1, so a step from the
  // script is not negative.
  fFrameStep = beginsWithDigit(text) ? static_cast<float>(std::strtod(text, nullptr)) : 1.0f;
}
void cAdvCar::setHeadLight(const char* word) {
  // Both flags are written on each call, so null or another word after "ON" gives the lights back
  // to the clip.
  bHeadLightControlled = same(word, "ON") || same(word, "OFF");
  bHeadLightOn = same(word, "ON");
}

void cAdvCar::exec() {
  // Checked before anything changes: a car that never starts leaves the player's present clip and
  // playback alone.
  if (pPlayer == nullptr || slStartFrame == kNever) return;
  // A failed load is not an error here: the path point becomes 0, the frame count is 0, and the
  // player's first tick ends play.
  pPlayer->clip.initialize(szPath);
  pPlayer->slPathPoint = static_cast<int32_t>(pPlayer->clip.getStartPathPoint());
  // Clearing all three bits drops what an earlier car entity set on this player. KEEP_POPUP is not
  // set again, so controlled headlights move the pop-ups too.
  uint32_t flags = pPlayer->ulLightFlags & ~(cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED | cAdvCarPlayer::kLIGHT_FLAG_ON |
                                             cAdvCarPlayer::kLIGHT_FLAG_KEEP_POPUP);
  if (bHeadLightControlled) flags |= cAdvCarPlayer::kLIGHT_FLAG_CONTROLLED;
  if (bHeadLightOn) flags |= cAdvCarPlayer::kLIGHT_FLAG_ON;
  pPlayer->ulLightFlags = flags;
  pPlayer->start(slStartFrame, fFrameStep);
}

// ---- cAdvCamera -------------------------------------------------------------------------------

cAdvCamera::cAdvCamera(cMultiViewCamera* camera) : pCamera(camera) {
  // The pointers are copied once, so later changes to _pCarStateTbl do not reach this camera; its
  // entries must be set before the camera is constructed.
  for (int32_t i = 0; i < kCarSlots; ++i) apCarState[i] = _pCarStateTbl[i];
}

cAdvCamera::~cAdvCamera() {
  // exec nulls the operators it hands over, so these deletes free only those still held here.
  delete pPosition;
  delete pInterest;
  delete pFov;
  delete pRoll;
}

void cAdvCamera::setCameraMode(const char* word) {
  struct sWord {
    const char* word;
    int32_t mode;
    int32_t target;  // slot index of the chased car, -1 none
  };
  static constexpr sWord kWords[] = {
      {"STILL", cMultiViewCamera::kMODE_FIXED, -1},
      {"XSI", cMultiViewCamera::kMODE_USER, -1},
      {"BACKVIEW_CAR1", cMultiViewCamera::kMODE_BACK_VIEW, 0},
      {"BACKVIEW_CAR2", cMultiViewCamera::kMODE_BACK_VIEW, 1},
      {"BACKVIEW_CAR4", cMultiViewCamera::kMODE_BACK_VIEW, 3},
      {"BACKVIEW_CAR6", cMultiViewCamera::kMODE_BACK_VIEW, 5},
      {"CUSTOM", cMultiViewCamera::kMODE_CUSTOM, -1},
      {"ANIMATION", cMultiViewCamera::kMODE_ANIMATION, -1},
  };
  for (const sWord& w : kWords) {
    if (!same(word, w.word)) continue;
    slMode = w.mode;
    // "BACKVIEW_CAR4" takes apCarState[3]. Modes without a target keep the earlier pTarget, which
    // exec reads only for the chase view.
    if (w.target >= 0) pTarget = apCarState[w.target];
    return;
  }
}

void cAdvCamera::setResource(const char* path) { copyName(szPath, sizeof szPath, path); }
void cAdvCamera::setStartFrame(const char* text) { slStartFrame = beginsWithDigit(text) ? toInt(text) : kNever; }
void cAdvCamera::setFrameStep(const char* text) {
  fFrameStep = beginsWithDigit(text) ? static_cast<float>(std::strtod(text, nullptr)) : 1.0f;
}
void cAdvCamera::setPositionOperator(cActVector* op) { replace(pPosition, op); }
void cAdvCamera::setInterestOperator(cActVector* op) { replace(pInterest, op); }
void cAdvCamera::setFovOperator(cActFloat* op) { replace(pFov, op); }
void cAdvCamera::setRollOperator(cActFloat* op) { replace(pRoll, op); }

void cAdvCamera::exec() {
  if (pCamera == nullptr) return;
  pCamera->slMode = slMode;
  pCamera->bModeChanged = true;
  // Detaching in every mode keeps the operators of an earlier custom shot from acting on this one.
  pCamera->attachPositionOperator(nullptr, true);
  pCamera->attachInterestOperator(nullptr, true);
  pCamera->attachFovOperator(nullptr, true);
  pCamera->attachRollOperator(nullptr, true);
  pCamera->fRoll = 0.0f;
  switch (slMode) {
    case cMultiViewCamera::kMODE_BACK_VIEW:
      pCamera->pCarState = pTarget;
      break;
    case cMultiViewCamera::kMODE_CUSTOM:
      pCamera->attachPositionOperator(pPosition, true);
      pCamera->attachInterestOperator(pInterest, true);
      pCamera->attachFovOperator(pFov, true);
      pCamera->attachRollOperator(pRoll, true);
      // The camera owns the operators now; keeping the pointers would make the destructor delete
      // them again. Another custom exec attaches nulls unless the setters have run in between.
      pPosition = pInterest = nullptr;
      pFov = pRoll = nullptr;
      break;
    case cMultiViewCamera::kMODE_ANIMATION: {
      pCamera->clip.initialize(szPath);
      // A start frame that was no number would read past the clip: it is held to the last frame.
      float frame = static_cast<float>(slStartFrame);
      // The count is valid only after the load above. With 10 frames last is 9, and a kNever start
      // becomes 9; without a clip last is -1 and the frame is 0.
      const int32_t last = pCamera->clip.getFrameCount() - 1;
      if (slStartFrame == kNever) frame = static_cast<float>(last < 0 ? 0 : last);
      pCamera->fClipFrame = frame;
      pCamera->fClipStep = fFrameStep;
      break;
    }
    default:
      break;
  }
}

// ---- cAdvPoly2d -------------------------------------------------------------------------------

cAdvPoly2d::~cAdvPoly2d() {
  delete pColor;
  delete pPosition;
  delete pWidth;
  delete pHeight;
  for (cActVector2d* op : apTexCoord) delete op;
}

void cAdvPoly2d::setOrigin(const char* word) {
  static constexpr const char* kWords[] = {"UPPER_LEFT",   "CENTER_LEFT",   "LOWER_LEFT",
                                           "UPPER_CENTER", "CENTER_CENTER", "LOWER_CENTER",
                                           "UPPER_RIGHT",  "CENTER_RIGHT",  "LOWER_RIGHT"};
  // The stored value is the word's place in the table, column * 3 + row: "CENTER_LEFT" is 1,
  // "UPPER_RIGHT" is 6. The order must therefore stay, and an unknown word gives 0, the upper
  // left.
  slOrigin = 0;
  for (int32_t i = 0; i < 9; ++i) {
    if (same(word, kWords[i])) slOrigin = i;
  }
}

void cAdvPoly2d::setBlendMode(const char* word) {
  // An unknown word keeps the present blend mode, unlike setOrigin, which falls back to 0.
  if (same(word, "BLEND")) slBlendMode = 0;
  if (same(word, "ADD")) slBlendMode = 1;
}

void cAdvPoly2d::setDuration(const char* text) {
  slDuration = beginsWithDigit(text) ? toInt(text) : kDefaultDuration;
}
void cAdvPoly2d::setTexture(const char* path) { copyName(szTexture, sizeof szTexture, path); }

cActFloat* cAdvPoly2d::createSizeOperator(const char* const* words, int32_t count) {
  // The count is tested before words[0] is read. "FIX" with "64" gives a constant 64, "FIX" alone
  // gives 0, and anything else gives null. The caller owns the new operator.
  if (count < 1 || !same(words[0], "FIX")) return nullptr;
  auto* op = new cActFloatFix();
  op->fValue = count >= 2 ? convertAsciiToFloat(words[1], kFLOATCONVMODE_AS_WRITTEN) : 0.0f;
  return op;
}

void cAdvPoly2d::setColorOperator(cActColor8* op) { replace(pColor, op); }
void cAdvPoly2d::setPositionOperator(cActVector2d* op) { replace(pPosition, op); }
void cAdvPoly2d::setWidthOperator(cActFloat* op) { replace(pWidth, op); }
void cAdvPoly2d::setHeightOperator(cActFloat* op) { replace(pHeight, op); }
void cAdvPoly2d::setTexCoordOperator(CORNER corner, cActVector2d* op) {
  if (corner < 0 || corner >= kCorners) {
    // The call takes op over even for a bad corner, so it is freed here.
    delete op;
    return;
  }
  replace(apTexCoord[corner], op);
}

void cAdvPoly2d::exec() {
  if (pTasks == nullptr) return;
  const bool textured = szTexture[0] != '\0';
  cAdvTaskPoly2d* task = textured ? new cAdvTaskPoly2dTex() : new cAdvTaskPoly2d();
  task->clearOperators();
  task->attachColorOperator(pColor, true);
  task->attachPositionOperator(pPosition, true);
  task->attachWidthOperator(pWidth, true);
  task->attachHeightOperator(pHeight, true);
  // The task has the operators now, so they are cleared to keep the destructor from deleting them
  // too. A second exec passes nulls unless they are set again.
  pColor = nullptr;
  pPosition = nullptr;
  pWidth = pHeight = nullptr;
  // Only the low 16 bits survive: a sort group of 65537 would arrive as 1.
  task->usSortGroup = static_cast<uint16_t>(slSortGroup);
  task->slBlendMode = slBlendMode;
  task->slOrigin = slOrigin;
  task->slDuration = slDuration;
  if (textured) {
    // The cast holds because the same flag chose the task's type above. Without a texture the
    // corner operators stay with this entity, and its destructor frees them.
    auto* tex = static_cast<cAdvTaskPoly2dTex*>(task);
    tex->loadTexture(szTexture);
    tex->attachTexCoordOperator(apTexCoord[kUL], apTexCoord[kUR], apTexCoord[kLL], apTexCoord[kLR], true);
    for (cActVector2d*& op : apTexCoord) op = nullptr;
  }
  // Queued last, once the task is fully set up.
  pTasks->addTail(task);
}
