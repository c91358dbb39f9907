// cDemoController's streaming entries: a scene sequence of loose-file cuts, or the boxes of a
// rival's pack, played after loading only the first cut; each later cut loads in the background
// (one load step a tick after the current cut has played) while the one before it plays.
//
// Both entries make a cut array (of the sequence's scenes, or of the real cuts of the boxes)
// so that tick and draw play them; a box without cuts keeps its place in the cut list and is
// passed over, and a scenario of more than 15 cuts streams its first 15.
#include "game/character/DemoController.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoScenario.h"
#include "game/screens2d/VostManager.h"

namespace {

void clearFontCaches() {
  if (cVostManager* vost = cVostManager::g_pVostManager) vost->clearFontCacheAll();
}

}  // namespace

void cDemoController::initialize(const char* sequence, const char* course) {
  flags = 0;
  bStreaming = true;
  setUpScreen();
  clearFontCaches();
  createRivalScene();
  groundHeight = cDemoDatabase::getGroundHeight(course);
  slSequence = static_cast<int32_t>(cDemoDatabase::getSequenceInfoHandle(sequence));
  const cDemoDatabase::SEQINFO* row = slSequence >= 0 ? &cDemoDatabase::pSeqInfoTbl[slSequence] : nullptr;
  slCutCount = row != nullptr ? row->nbScene : 0;
  pScenario = nullptr;
  for (int32_t i = 0; i < slCutCount; ++i) {
    if (row->pScene[i] < 0) continue;
    cDemoContents contents;
    contents.initialize(cDemoDatabase::createSceneContentsFileName(row->pScene[i]));
    for (int32_t c = 0; c < contents.getCharacterCount(); ++c) preloaders[i & 1].create(contents.getCharacterName(c));
  }
  cuts.create(slCutCount, pRivalScene, preloaders, groundHeight);
  slNextScene = 0;
  if (cuts.getCount() > 0) {
    cuts.slCurrent = 0;
    flags |= kFLAG_CUTS;
    cuts.getCurrent()->load(row->pScene[0], true);
  }
  slNextScene = 1;
  pfnPreplay = &cDemoController::fnPreplay_fadeIn;
  pfnPostplay = nullptr;
  slFrame = slPrevFrame = 0;
  slClockRunning = 0;
  slStepCounter = 0;
  slStartTime = 0;
  bClockStarted = false;
  flags |= kFLAG_PLAYING;
}

void cDemoController::initialize(cRival* rival, cDemoScenario* scenario, const char* course) {
  flags = 0;
  bStreaming = true;
  setUpScreen();
  createRivalScene();
  flags |= kFLAG_PACK;
  cuts.destroy();
  cuts.slCurrent = -1;
  groundHeight = cDemoDatabase::getGroundHeight(course);
  slSkipReported = -1;
  initResourcePackage(rival, scenario);
  const bool fadeIn = scenario != nullptr && (scenario->getFlags() & cDemoScenario::kFLAG_FADE_IN) != 0;
  pfnPreplay = fadeIn ? &cDemoController::fnPreplay_fadeIn : &cDemoController::fnPreplay_firstFrame;
  pfnPostplay = nullptr;
  slFrame = slPrevFrame = 0;
  slClockRunning = 0;
  slStepCounter = 0;
  slStartTime = 0;
  bClockStarted = false;
  flags |= kFLAG_PLAYING;
}

void cDemoController::initResourcePackage(cRival* rival, cDemoScenario* scenario) {
  pack.initialize();
  pack.attach(rival);
  pScenario = scenario;
  for (CUTENTRY& e : aCutList) e = CUTENTRY{};
  for (cDemoCharacterPreloader& p : preloaders) p.clear();
  int32_t n = 0;
  int32_t entries = 0;
  const int32_t boxes = boxCount();
  for (int32_t k = 0; k < boxes && entries < kCutListSize - 1; ++k) {
    selectBox(k);
    const int32_t count = pack.getCutCount();
    if (count == 0) {
      aCutList[entries++] = {k, 0};
      continue;
    }
    for (int32_t p = 0; p < count && entries < kCutListSize - 1; ++p) {
      aCutList[entries++] = {k, p};
      cDemoPack::PRELOADCHARACTER it;
      pack.initPreloadCharacter(&it, p);
      char name[cDemoPack::kPreloadNameSize];
      while (pack.getPreloadCharacterName(&it, name)) preloaders[n & 1].create(name);
      ++n;
    }
  }
  aCutList[entries] = CUTENTRY{};
  slCutCount = n;
  cuts.create(n, pRivalScene, preloaders, groundHeight);
  pCutCursor = aCutList;
  if (cuts.getCount() == 0) return;
  cuts.slCurrent = 0;
  flags |= kFLAG_CUTS;
  // The first real cut: a box without cuts has none to load.
  for (; pCutCursor->box >= 0; ++pCutCursor) {
    selectBox(pCutCursor->box);
    if (pack.getCutCount() > 0) break;
  }
  if (pCutCursor->box < 0) return;
  cuts.getCurrent()->setCutPack(pack.loadCut(pCutCursor->cut), true);
  ++pCutCursor;
}

cDemoCut* cDemoController::loadingCut() const { return cuts.get(cuts.slCurrent + 1); }

void cDemoController::beginNextStreamLoad() {
  cDemoCut* next = loadingCut();
  if ((flags & kFLAG_PACK) != 0) {
    for (; pCutCursor != nullptr && pCutCursor->box >= 0; ++pCutCursor) {
      selectBox(pCutCursor->box);
      if (pack.getCutCount() == 0) continue;
      if (next != nullptr) next->beginBgLoad(&pack, pCutCursor->cut);
      ++pCutCursor;
      break;
    }
    return;
  }
  const cDemoDatabase::SEQINFO* row = slSequence >= 0 && slSequence < cDemoDatabase::nbSeqInfo
                                          ? &cDemoDatabase::pSeqInfoTbl[slSequence]
                                          : nullptr;
  if (row != nullptr && slNextScene < slCutCount && slNextScene < row->nbScene && row->pScene[slNextScene] >= 0 &&
      next != nullptr) {
    next->beginBgLoad(row->pScene[slNextScene]);
  }
  ++slNextScene;
}

// ---- The streaming steps --------------------------------------------------------------------------

void cDemoController::fnPreplay_fadeIn() {
  cDemoCut* cut = cuts.getCurrent();
  if (cut == nullptr) return;
  cut->activate();
  cut->setFade(255, 0);
  if (++slStepCounter > kBlackFrames - 1) {
    cut->setFade(255, -kFadeFrames);
    pfnPreplay = &cDemoController::fnPreplay_firstFrame;
  }
}

void cDemoController::fnPreplay_firstFrame() {
  if (cDemoCut* cut = cuts.getCurrent()) cut->activate();
  startClock();
  beginNextStreamLoad();
  pfnPostplay = &cDemoController::fnPostplay_load;
  pfnPreplay = nullptr;
  flags &= ~kFLAG_CUT_END;
}

void cDemoController::fnPreplay_toggleCut() {
  // The next cut takes over once its load has ended (the post-play step goes on with it).
  if (const cDemoCut* next = loadingCut(); next != nullptr && next->getBgLoadStatus() != -1) return;
  if (cDemoCut* cut = cuts.getCurrent()) {
    cut->inactivate();
    cut->unload(true);
  }
  if ((flags & kFLAG_CUTS) != 0) ++cuts.slCurrent;
  slFrame = 0;
  fnPreplay_firstFrame();
  if (cDemoCut* cut = cuts.getCurrent()) cut->setFade(0, 0);
  pfnPreplay = nullptr;
}

void cDemoController::fnPreplay_fadeOut() {
  if (cDemoCut* cut = cuts.getCurrent()) cut->setFade(cut->getFadeOpacity(), kFadeFrames);
  slStepCounter = 0;
  pfnPreplay = &cDemoController::fnPreplay_blackOut;
}

void cDemoController::fnPreplay_blackOut() {
  const cDemoCut* cut = cuts.getCurrent();
  if (cut == nullptr || cut->getFadeRate() <= 254) return;
  if (++slStepCounter > kBlackFrames - 1) flags |= kFLAG_FADED;
}

void cDemoController::fnPostplay_load() {
  cDemoCut* next = loadingCut();
  if (next == nullptr || next->getBgLoadStatus() == -1) {
    pfnPostplay = nullptr;
    return;
  }
  const int32_t state = next->doBgLoad();
  if (state == cDemoCut::kLOAD_LOOSE_END || state == cDemoCut::kLOAD_PACK_END) {
    next->endBgLoad();
    pfnPostplay = nullptr;
  }
}
