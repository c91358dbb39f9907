/*
 * Loads title pictures, places them in the effect's data and then shows the demotion. The owner
 * calls startLoadResource, steps updateLoadResource until isCompletedLoad, and then calls
 * initAndSet, all with the same old level, from which the new one follows as one lower. After that
 * setClass fills in the texts and open makes the effect visible. pStorage is both the owned loader
 * and the mark that a load was started; it lives until the destructor.
 */
#include "game/race_screens/VostClassDemote.h"

#include <cstdio>

#include "game/race_screens/VostClassEvents.h"
#include "game/race_screens/VostClassLevel.h"
#include "game/race_screens/VostClassPanel.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostPath.h"
#include "kit2d/velk_data_instance.h"

namespace {

bool hasTitle(long level) { return level >= 1 && level <= vostclass::kTopLevel; }

}  // namespace

cVostClassDemote::cVostClassDemote() {
  bVisible = false;
  bUpdating = false;
}

cVostClassDemote::~cVostClassDemote() {
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

void cVostClassDemote::open() { classpanel::open(*this, 0); }

void cVostClassDemote::close() { classpanel::swap(*this, 9); }

// Takes the level being left, and the message names the one below. Level 16 gives sub-levels 0 and
// 1 and the S1 message; level 1 has no class below, so its second pattern is 0 and its message
// empty.
void cVostClassDemote::setClass(long oldLevel) {
  char text[kTextSize];
  text[0] = '\0';
  // Tested on the long, before the casts below could narrow an out-of-range value into a valid
  // level.
  if (oldLevel <= 0 || oldLevel > vostclass::kTopLevel) {
    setUvControl(3, 0, true);
    setUvControl(4, 0, true);
    setFitText2(0, text, true);
    return;
  }
  const vostclass::sLevel before = vostclass::levelOf(static_cast<int32_t>(oldLevel));
  const vostclass::sLevel after = vostclass::levelOf(static_cast<int32_t>(oldLevel - 1));
  setUvControl(3, before.subLevel, true);
  setUvControl(4, after.subLevel, true);
  vostclass::formatMessage(vostclass::downMessage(after.letter), after.subLevel, text, sizeof text);
  setFitText2(0, text, true);
}

std::string cVostClassDemote::titlePath(long level) {
  if (!hasTitle(level)) return "";
  const char letter = vostclass::levelOf(static_cast<int32_t>(level)).titleLetter;
  const std::string folder = VOST_PATH("Resource", "Z410/");
  char path[1024];
  std::snprintf(path, sizeof path, "%sZcla120_class_title_%c_n_R8.zfo", folder.c_str(), letter);
  return path;
}

// Level 13 (S3) lists the A title and then the S one. Level 16 lists a single file, since SS and S
// share the title letter.
void cVostClassDemote::titleList(long oldLevel, cResourceList& list) {
  if (!hasTitle(oldLevel)) return;
  const std::string before = titlePath(oldLevel);
  // From level 1 this is empty, as level 0 has no title, and only the old title is listed.
  const std::string after = titlePath(oldLevel - 1);
  // A demotion from the lowest sub-level of a letter crosses into the letter below.
  if (!after.empty() && after != before) list.addFile(after.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  list.addFile(before.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
}

// For a level without a title the list is empty but the storage is still created, so a second call
// returns false in that case too.
bool cVostClassDemote::startLoadResource(long oldLevel) {
  if (pStorage != nullptr) return false;
  cResourceList list;
  titleList(oldLevel, list);
  pStorage = new cResourceStorage;
  pStorage->initialize(&list);
  return true;
}

void cVostClassDemote::updateLoadResource() {
  if (pStorage == nullptr || pStorage->isCompletedLoad()) return;
  pStorage->updateLoadingState(kLoadBudgetMs);
}

// False before startLoadResource as well, so it can't tell a load not started from one still
// running.
bool cVostClassDemote::isCompletedLoad() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

void cVostClassDemote::initAndSet(VelkDataInst* data, long oldLevel) {
  if (data != nullptr && pStorage != nullptr && hasTitle(oldLevel)) {
    std::string before = titlePath(oldLevel);
    std::string after = titlePath(oldLevel - 1);
    // A demotion from level 1 shows the old title in both places.
    if (after.empty()) after = before;
    _sSerial::_sSceneDatabase* oldTitle = pStorage->getSceneDatabase(before.c_str());
    _sSerial::_sSceneDatabase* newTitle = pStorage->getSceneDatabase(after.c_str());
    // Indexed by virtual id. A title whose database is null leaves its ids as they were.
    _sSerial::_sSceneDatabase* const order[] = {oldTitle, newTitle, oldTitle, newTitle};
    for (long id = 0; id < 4; ++id) {
      if (order[id] != nullptr) data->OverwriteResourceInstance(order[id], id, false, false);
    }
  }
  // The pictures are replaced before this starts the effect on the data. The flags are cleared
  // after it, so the screen is hidden whatever initialize does to them.
  cRawVostEffect::initialize(data, 0, 1.0f);
  bVisible = false;
  bUpdating = false;
}
