/*
 * Shows a rival's challenge panel, in one of three variants, with the challenger's picture, name
 * and text lines. addResourceList queues the panel and picture files; once they are loaded,
 * initialize looks them up in the storage under the same paths, so both must be given the same
 * type and name. open, showDialog and close then switch the module list and write the texts again.
 */
#include "game/screens2d/VostRivalChallenge.h"

#include <string>

#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostRivalTables.h"

namespace {
constexpr const char* kResources[3] = {"R005_RivalChallenge_A_n_R8", "R005_RivalChallenge_B_n_R8",
                                       "R005_RivalChallenge_C_n_R8"};
constexpr int32_t kTextKey = 0;
}  // namespace

// Null for a type outside 0 to 2; the other methods use that as their validity test.
const char* cVostRivalChallenge::resourceName(int32_t type) { return type >= 0 && type < 3 ? kResources[type] : nullptr; }

void cVostRivalChallenge::addResourceList(int32_t type, const char* sjisName, cResourceList* list) {
  if (list == nullptr || resourceName(type) == nullptr) return;
  list->addFile(VOST_GAMEPATH(resourceName(type)), cResourceList::kTYPE_VELOSTRA);
  list->addFile(vostrival::picturePath("R005", vostrival::challengerPicture(sjisName)), cResourceList::kTYPE_SCENE_DATA_BASE);
}

bool cVostRivalChallenge::initialize(int32_t type, const char* sjisName, cResourceStorage* storage) {
  slType = type;
  pszName = sjisName;
  if (resourceName(type) == nullptr || storage == nullptr) return false;
  // Copied out of the shared path buffer, which the next path built would overwrite.
  const std::string panel = VOST_GAMEPATH(resourceName(type));
  if (!cRawVostEffect::initialize(storage->getVelkDataInst(panel.c_str()), 0, 1.0f)) return false;
  const std::string picture = vostrival::picturePath("R005", vostrival::challengerPicture(sjisName));
  // The picture is optional: without its database the panel keeps its own resource 0 and
  // initialize still succeeds.
  if (_sSerial::_sSceneDatabase* db = storage->getSceneDatabase(picture.c_str())) replaceResource(0, db);
  bVisible = false;
  bUpdating = false;
  return true;
}

// Only stored; it appears at the next putTexts, so set the lines before open or showDialog.
void cVostRivalChallenge::setText(int32_t line, const char* sjis) {
  if (line >= 0 && line < kLines) apszText[line] = sjis;
}

void cVostRivalChallenge::putTexts() {
  if (resourceName(slType) == nullptr) return;
  // The name goes to entry 4 of the same text key whose entries from 0 take the lines.
  setFitTextArray2SJIS(kTextKey, 4, pszName);
  for (int32_t line = 0; line < kLines; ++line) setFitTextArray2SJIS(kTextKey, line, apszText[line]);
}

void cVostRivalChallenge::open() {
  bVisible = true;
  bUpdating = true;
  swapMomlist(0, 0, 0, 1);
  putTexts();
}

void cVostRivalChallenge::showDialog() {
  swapMomlist(0, 0, 1, 1);
  putTexts();
}

// The panel stays visible and updating, so that list 9 can play.
void cVostRivalChallenge::close() {
  swapMomlist(0, 0, 9, 1);
  putTexts();
}
