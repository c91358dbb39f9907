#include "game/screens2d/VostMatchingSubPack.h"

#include <string>

#include "game/course/CourseCondition.h"
#include "game/course/CourseModel.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostWaitCrsSelection.h"
#include "kormelin/Serializer.h"

namespace {

constexpr const char kSelectorEntry[] = "Selector";

void releaseEffect(cRawVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

}  // namespace

cVostMatchingSubPack::~cVostMatchingSubPack() { destroy(); }

void cVostMatchingSubPack::initialize() {
  const cCourseDB* courses = cCourseDB::getInstance();
  const cCourseData* record = courses != nullptr ? courses->getCourse(courses->findCourse(kSelectorEntry)) : nullptr;
  if (record == nullptr) return;
  const char* path = coursecondition::environmentFile(record, kCOURSE_TIME_DAY,
                                                      kCOURSE_WEATHER_DRY,
                                                      cCourseModel::kFILE_SHADER_CONFIG);
  if (path == nullptr || path[0] == '\0') return;
  kormelin::Object* object = nullptr;
  {
    kormelin::Serializer reader;
    object = reader.deserialize(path, nullptr);
  }
  if (object == nullptr) return;
  if (auto* blender = dynamic_cast<SerialShaderConfig::cShaderConfigBlender*>(object)) {
    blender->update(0u);
    blender->load(false);
  }
  object->unlink();
}

bool cVostMatchingSubPack::requestLoadMatchingWait() {
  if (pStorage != nullptr) return false;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kResource), cResourceList::kTYPE_VELOSTRA);
  pStorage = new cResourceStorage();
  pStorage->initialize(&list);
  return true;
}

void cVostMatchingSubPack::update(float) {
  if (pStorage != nullptr && !pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadBudgetMs);
}

bool cVostMatchingSubPack::isMatchingWaitAvaiable() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

void cVostMatchingSubPack::startMatchingWait() {
  if (pStorage == nullptr) return;
  const std::string path = VOST_GAMEPATH(kResource);
  VelkDataInst* inst = pStorage->getVelkDataInst(path.c_str());
  for (unsigned long trunk = 0; trunk < 2; ++trunk) {
    if (pMatching[trunk] != nullptr) continue;
    pMatching[trunk] = new cRawVostEffect;
    pMatching[trunk]->initialize(inst, trunk, 1.0f);
  }
}

void cVostMatchingSubPack::Matching() {
  for (cRawVostEffect* e : pMatching) {
    if (e != nullptr) e->swapMomlist(0, 0, 1, 1);
  }
}

void cVostMatchingSubPack::Missing() {
  if (cVostManager* manager = cVostManager::g_pVostManager) manager->FadeOut(kMissingFadeFrames);
}

void cVostMatchingSubPack::endMatchingWait() {
  releaseEffect(pMatching[1]);
  releaseEffect(pMatching[0]);
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

void cVostMatchingSubPack::startWaitCrsSelection() {
  if (pWaitCrs != nullptr) return;
  pWaitCrs = new cVostWaitCrsSelection;
  pWaitCrs->initialize();
}

void cVostMatchingSubPack::endWaitCrsSelection() {
  if (pWaitCrs != nullptr) pWaitCrs->end();
}

void cVostMatchingSubPack::decideEffect() {
  if (pWaitCrs != nullptr) pWaitCrs->decideEffect();
}

bool cVostMatchingSubPack::isRandomDecide() const {
  return pWaitCrs != nullptr && pWaitCrs->slStage == cVostWaitCrsSelection::kSTOPPED;
}

void cVostMatchingSubPack::startDriverProfile(cVostBattleInfo::BATTLE_TYPE type, bool) {
  if (pDriverProfile == nullptr) pDriverProfile = new cVostBattleInfo(type);
  pDriverProfile->start();
}

void cVostMatchingSubPack::endDriverProfile() {
  if (pDriverProfile != nullptr) pDriverProfile->end();
}

void cVostMatchingSubPack::updateTab(long type, const cPlayerData* player, const cPlayerData* opponent,
                                     const unsigned long& tab) {
  if (pWaitCrs != nullptr) pWaitCrs->updateTab(static_cast<uint32_t>(tab));
  if (pDriverProfile == nullptr) return;
  cVostBattleInfo::Args args;
  args.slTab = static_cast<int32_t>(type);
  args.pMyData = player;
  args.pRivalData = opponent;
  args.bFirst = false;
  pDriverProfile->update(args);
}

void cVostMatchingSubPack::destroy() {
  delete pWaitCrs;
  pWaitCrs = nullptr;
  delete pDriverProfile;
  pDriverProfile = nullptr;
  endMatchingWait();
}
