/*
 * Lets the player pick race music from a fixed table and draws the title beside a pulsing note
 * sign. The constructor loads the rows into the selector as pointers, and the selector's cursor is
 * the one record of the choice, which getBGMIndex reads back as a music id. start must succeed
 * before tick does anything, since tick returns while bShown is false. A press in tick sets
 * bChosen, and from then on changePreset ignores presets.
 */
#include "game/screens2d/VostBGMSelect.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/math/zirn_matrix34.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostInput.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSjis.h"
#include "game/screens2d/VostSound.h"

const sBGMInfo s_aBGMTable[16] = {
    {3, "$x[14]Night Highway"},   {2, "$x[14]Coastline Drive"}, {4, "$x[14]Mountain Pass"},
    {5, "$x[14]Neon Avenue"},     {6, "$x[14]Red Zone"},        {7, "$x[14]Harbour Lights"},
    {10, "$x[14]Full Throttle"},  {11, "$x[14]Last Corner"},    {8, "$x[14]Midnight Loop"},
    {9, "$x[14]Downhill Rain"},   {12, "$x[14]City Circuit"},   {13, "$x[14]Overdrive"},
    {14, "$x[14]Slipstream"},     {15, "$x[14]Final Lap"},      {-1, "$x[14]--- NO BGM ---"},
    {0, nullptr},
};

namespace {

constexpr const char* kResource = "CRS000_course_m_R8";
constexpr long kTrunk = 7;
constexpr int32_t kLineKey = 0;
constexpr int32_t kCaptionKey = 1;
constexpr int32_t kNoMusic = -1;
constexpr float kDegree = 0.017453292f;

}  // namespace

cVostBGMSelect::cVostBGMSelect() : pSelector(new BGMSelector()) {
  // The null title ends the walk, so that row must stay last; the -1 row for no music is added
  // like the others.
  for (const sBGMInfo* row = s_aBGMTable; row->pszTitle != nullptr; ++row) {
    pSelector->addItem(row->pszTitle, const_cast<sBGMInfo*>(row), true);
  }
}

cVostBGMSelect::~cVostBGMSelect() {
  stop();
  delete pSelector;
}

void cVostBGMSelect::showTitle() {
  if (pEffect == nullptr || pSelector == nullptr) return;
  const sBGMInfo* row = pSelector->getCurrentData();
  pEffect->setFitTextArray2SJIS(kLineKey, 1, row != nullptr ? row->pszTitle : " ");
}

void cVostBGMSelect::start(int32_t optionMode) {
  if (optionMode == kOPTION_APPLY || optionMode == kOPTION_NONE) return;
  if (pEffect == nullptr) pEffect = new cVostEffect(VOST_GAMEPATH(kResource));
  pEffect->initialize(kTrunk);
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
  static const std::string note = vostSjis("♪");
  pEffect->setFitTextArray2SJIS(kLineKey, 0, note.c_str());
  showTitle();
  bShown = true;
}

void cVostBGMSelect::changePreset(int32_t key) {
  if (bChosen || bLocked || pSelector == nullptr) return;
  const int32_t n = pSelector->getSize();
  if (key == kRandomKey) {
    // Drawn again until a piece comes up; a list without one changes nothing.
    bool playable = false;
    // Without a playable row the draw loop below would never end, and an empty list would make
    // rand() % n divide by zero.
    for (int32_t i = 0; i < n; ++i) playable = playable || pSelector->getItem(i)->pData->slId != kNoMusic;
    if (!playable) return;
    int32_t i;
    do {
      i = std::rand() % n;
    } while (pSelector->getItem(i)->pData->slId == kNoMusic);
    pSelector->setCursor(i);
  } else {
    for (int32_t i = 0; i < n; ++i) {
      // A key that no row carries leaves the cursor where it was; -1 selects the no-music row.
      if (pSelector->getItem(i)->pData->slId != key) continue;
      pSelector->setCursor(i);
      break;
    }
  }
  showTitle();
}

void cVostBGMSelect::setDecided(int32_t optionMode, int32_t key) {
  // start returns at once for kOPTION_APPLY, so that mode only moves the cursor, while
  // kOPTION_DECIDED also makes and shows the effect.
  if (optionMode == kOPTION_DECIDED || optionMode == kOPTION_APPLY) {
    start(optionMode);
    changePreset(key);
  }
  if (pEffect != nullptr) pEffect->setFitTextArray2SJIS(kCaptionKey, 0, "");
}

int32_t cVostBGMSelect::getBGMIndex() const {
  if (pSelector == nullptr) return -1;
  const sBGMInfo* row = pSelector->getCurrentData();
  return row != nullptr ? row->slId : -1;
}

void cVostBGMSelect::stop() {
  if (pEffect != nullptr) {
    pEffect->destroy();
    delete pEffect;
    pEffect = nullptr;
  }
  bShown = false;
}

void cVostBGMSelect::pulseScale(float counter, bool noMusic, float* x, float* y) {
  if (noMusic) {
    *x = 1.0f;
    *y = 1.4f;
    return;
  }
  // Twelve degrees per tick is one cycle in 30 ticks, so the wrap at 120 falls on a whole cycle
  // and shows no jump. The width grows as the height shrinks: counter 0 gives a = 0.2 and a scale
  // of 1.2 by 1.2, counter 7.5 gives a = 0.4 and 1.4 by 1.0.
  const float s = std::sin(counter * 12.0f * kDegree);
  const float a = 0.2f * s + 0.2f;
  *x = 1.0f + a;
  *y = 1.4f - a;
}

void cVostBGMSelect::tick() {
  if (!bShown) return;
  if (!bLocked && (vostPressed() & kButton) != 0 && pSelector != nullptr && pSelector->getSize() > 0) {
    pSelector->move(1);
    bChosen = true;
    showTitle();
    vostPlayCue("button02");
  }
  const bool noMusic = getBGMIndex() == kNoMusic;
  // The counter holds its value while no music is chosen, so the pulse resumes from there.
  if (!noMusic) {
    fPulse += 1.0f;
    if (fPulse >= kPulseTicks) fPulse = 0.0f;
  }
  float sx, sy;
  pulseScale(fPulse, noMusic, &sx, &sy);
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  for (int row = 0; row < 3; ++row) {
    m.m[row][0] *= sx;
    m.m[row][1] *= sy;
  }
  if (pEffect != nullptr) pEffect->setFitTextArray2_PostMatrix(kLineKey, 0, &m);
}
