/*
 * Runs the three-choice continue dialog and the next-rival preview, two classes that each own one
 * effect. In the dialog the stored type and cursor choose the list and the explanation, and a
 * decision switches to a later list. The preview turns a course group and rival number into file
 * names, loads those files into the effect's data instance and only then starts the effect. The
 * destructors release what was made.
 */
#include "game/race_screens/VostContinueDialog.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/camera/CourseCodeNames.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "kit2d/velk_data_instance.h"

namespace msg = rscMessagesUTF8::nscVostContinueDialog;

namespace {

constexpr long kRunNow = 1;
constexpr const char* kStoryResource = "CNT_K010_select3_dialog_m_R8";
constexpr const char* kTimeAttackResource = "CNT_T010_select3_dialog_m_R8";

void show(cVostEffect* e, bool on) {
  if (e == nullptr) return;
  e->bVisible = on;
  e->bUpdating = on;
}

// Takes the pointer by reference and clears it, so releasing the same member twice does nothing
// the second time.
void release(cVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

void release(_sSerial::_sSceneDatabase*& db) {
  if (db == nullptr) return;
  db->destroy();
  db = nullptr;
}

}  // namespace

// ---- cVost3SelectContinueDialog ----

cVost3SelectContinueDialog::~cVost3SelectContinueDialog() { release(pEffect); }

void cVost3SelectContinueDialog::initialize(DIALOG_TYPE type) {
  slType = type;
  // The type is stored before this test, so a repeated call changes the explanations used while
  // the existing effect keeps its resource and branch.
  if (type < kSTORY_WIN || type > kTIME_ATTACK || pEffect != nullptr) return;
  pEffect = new cVostEffect(VOST_GAMEPATH(type == kTIME_ATTACK ? kTimeAttackResource : kStoryResource));
  pEffect->initialize(type == kSTORY_LOSE ? 1L : 0L);
  show(pEffect, false);
}

void cVost3SelectContinueDialog::startDialog() { show(pEffect, true); }
void cVost3SelectContinueDialog::endDialog() { show(pEffect, false); }

const sMsgOne* cVost3SelectContinueDialog::explanation(int32_t type, int32_t cursor) {
  if (type < kSTORY_WIN || type > kTIME_ATTACK) return nullptr;
  if (cursor == 1) return &msg::messeage1;
  if (cursor == 2) return &msg::messeage2;
  // Choices 1 and 2 read the same for each type; only the first choice has a text per type. A
  // cursor outside 0 to 2 also ends up here.
  return type == kSTORY_WIN ? &msg::messeage0 : type == kSTORY_LOSE ? &msg::messeage4 : &msg::messeage5;
}

void cVost3SelectContinueDialog::setCursor(long cursor) {
  // Out-of-range cursors stop at the ends: -1 becomes 0 and 5 becomes 2.
  slCursor = static_cast<int32_t>(std::clamp<long>(cursor, 0, kChoices - 1));
  const sMsgOne* text = explanation(slType, slCursor);
  if (text == nullptr || pEffect == nullptr) return;
  pEffect->swapMomlist(0, 1, static_cast<unsigned long>(slCursor + 1), kRunNow);
  pEffect->setFitTextArray2Bilingual(2, 0, *text, true);
  pEffect->setFitText2Bilingual(1, msg::messeage3, true);
}

void cVost3SelectContinueDialog::decideDialog() {
  if (pEffect == nullptr || explanation(slType, slCursor) == nullptr || slCursor < 0 || slCursor >= kChoices) return;
  // The cursor lists are 1 to 3 and the decided lists 4 to 6, so cursor 2 goes from list 3 to list
  // 6.
  pEffect->swapMomlist(0, 1, static_cast<unsigned long>(4 + slCursor), kRunNow);
}

// ---- cVostContinue_NextRival ----

namespace {

// The rival-name files' course parts and, per course group, its name file and row offset.
constexpr const char* kNameFiles[5] = {"Harrow_Vesper", "Lindmoor_Cobalt", "Sable", "Tallow_Ringwood", "Selector"};
struct sGroupRow {
  int32_t nameFile;
  long rowOffset;
};
// Groups can share a name file, and the offset skips the rows of the other group: group 2 reads
// file 1 from row 3, so its rival 1 has name row 4.
constexpr sGroupRow kGroupRows[cVostContinue_NextRival::kGroups] = {{0, 0}, {1, 0}, {1, 3}, {2, 0},
                                                                      {3, 0}, {0, 2}, {3, 2}, {4, 0}};

// The file of the folder read as a scene database, its texture file bytes freed, put into the
// resource slot of the instance.
_sSerial::_sSceneDatabase* loadInto(VelkDataInst* inst, const char* file, long slot) {
  char path[kVostPathSize];
  std::snprintf(path, sizeof path, "%s%s", VOST_PATH("Resource", "K020/"), file);
  _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(path);
  if (db == nullptr) return nullptr;
  db->deleteTextureFile();
  if (inst != nullptr) inst->OverwriteResourceInstance(db, slot, false, false);
  return db;
}

}  // namespace

bool cVostContinue_NextRival::filesOf(long group, long rivalNumber, bool chinese, sFiles& out) {
  // Returns before out is written, so a caller that passes a zeroed struct gets name row 0 for an
  // unknown group.
  if (group < 0 || group >= kGroups) return false;
  const sGroupRow& row = kGroupRows[group];
  const char* course = course_names::kCodeName[group];
  std::snprintf(out.name, sizeof out.name, "%sCNT_K010_rival_name_L_%s_m_R8.zfo", chinese ? "C_" : "",
                kNameFiles[row.nameFile]);
  std::snprintf(out.portrait, sizeof out.portrait, "K020_rival_portrait_%s_m_R8.zfo", course);
  std::snprintf(out.blur, sizeof out.blur, "CNT_K010_01_next_rival_%s_blur_m_R8.zfo", course);
  out.nameRow = rivalNumber + row.rowOffset;
  return true;
}

cVostContinue_NextRival::~cVostContinue_NextRival() {
  // The effect goes before the databases that were put into its instance's slots.
  release(pEffect);
  release(pNameDB);
  release(pPortraitDB);
  release(pBlurDB);
}

void cVostContinue_NextRival::initialize(long group, long rivalNumber, bool boss) {
  if (pEffect != nullptr) return;
  sFiles files{};
  const bool known = filesOf(group, rivalNumber, vostIsChinese(), files);
  pEffect = new cVostEffect(VOST_GAMEPATH(kStoryResource));
  cVostManager* manager = cVostManager::g_pVostManager;
  cVostData* data = manager != nullptr ? manager->getData(pEffect) : nullptr;
  VelkDataInst* inst = data != nullptr ? data->getDataInst() : nullptr;
  if (known) {
    pNameDB = loadInto(inst, files.name, kNameSlot);
    pPortraitDB = loadInto(inst, files.portrait, kPortraitSlot);
    if (boss) pBlurDB = loadInto(inst, files.blur, kBlurSlot);
  }
  // The use counted above goes back without freeing the entry: the start below takes it again.
  if (data != nullptr && data->slUsers > 0) --data->slUsers;
  pEffect->initialize(2L);
  // Face pictures count from 1, so rival 0 draws picture 1.
  const int32_t face = static_cast<int32_t>(rivalNumber + 1);
  // The layer keys depend on the list: list 1 takes the face once at keys 0 and 2 and three times
  // at key 1, list 0 three times at key 0. Both take the name at key 3.
  if (boss) {
    pEffect->swapMomlist(0, 0, 1, kRunNow);
    pEffect->setLayerDraw2(0, 0, face, true);
    for (int32_t entry : {0, 1, 2}) pEffect->setLayerDraw2(1, entry, face, true);
    pEffect->setLayerDraw2(2, 0, face, true);
  } else {
    pEffect->swapMomlist(0, 0, 0, kRunNow);
    for (int32_t entry : {0, 1, 2}) pEffect->setLayerDraw2(0, entry, face, true);
  }
  for (int32_t entry : {0, 1, 2}) pEffect->setLayerDraw2(3, entry, static_cast<int32_t>(files.nameRow), true);
}
