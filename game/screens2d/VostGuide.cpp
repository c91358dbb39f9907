#include "game/screens2d/VostGuide.h"

#include "game/app/GameSession.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"

namespace {

constexpr const char* kResource = "Common_basic_m_R8";
constexpr long kGuideTrunk[cVostGuide::kTypes] = {3, 4, 5};
constexpr int32_t kPointsTextKey = 0;
constexpr unsigned int kPointBuffer = 64;

// The points of the play's player (0 for a guest's new record and outside a play).
int32_t playerPoints() {
  const cGameSession* session = cGameSession::getInstance();
  return session != nullptr && session->pPlayer != nullptr ? session->pPlayer->playerData.drvPoint : 0;
}

}  // namespace

cVostGuide::cVostGuide() {
  pGuide = new cVostEffect(VOST_GAMEPATH(kResource));
  pPoints = new cVostEffect(VOST_GAMEPATH(kResource));
}

cVostGuide::~cVostGuide() {
  destroy();
  delete pGuide;
  delete pPoints;
  pGuide = nullptr;
  pPoints = nullptr;
}

int32_t cVostGuide::pointKey(int32_t type) {
  if (type == 0) return 4;
  if (type == 1) return 0;
  return -1;
}

void cVostGuide::startGuide(GuideType type, GuidePattern pattern) {
  if (type != slType) {
    slType = type;
    pGuide->destroy();
    if (type >= 0 && type < kTypes) pGuide->initialize(kGuideTrunk[type]);
  }
  pGuide->swapMomlist(static_cast<long>(pattern), 1L);
  // The band names the player's points: it opens on them, not on 0, so that a screen whose
  // sequence never writes them (the story's course and rival choice, the car select) still
  // shows what the card holds. A sequence that shows another figure writes it after this.
  setPoint(playerPoints());
  pPoints->destroy();
  pPoints->initialize(kPointsTrunk);
}

void cVostGuide::setGuidePattern(GuidePattern pattern) { pGuide->swapMomlist(static_cast<long>(pattern), 1L); }

void cVostGuide::setPoint(int32_t points) {
  const int32_t key = pointKey(slType);
  if (key < 0) return;
  char buf[kPointBuffer];
  pGuide->setFitText2SJIS(key, cVostObject::createPointString(points, buf, sizeof buf));
}

void cVostGuide::payPoint(unsigned long second, int32_t points) {
  pPoints->swapMomlist(0UL, 0UL, second, 1L);
  char buf[kPointBuffer];
  pPoints->setFitText2SJIS(kPointsTextKey, cVostObject::createPointString(points, buf, sizeof buf));
}

void cVostGuide::stopGuide() {
  pGuide->destroy();
  pPoints->destroy();
  slType = -1;
}

void cVostGuide::destroy() {
  if (pGuide != nullptr) pGuide->destroy();
  if (pPoints != nullptr) pPoints->destroy();
}
