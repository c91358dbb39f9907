/*
 * Reads a settings file of demo clips into a list, shows it as a menu and runs the chosen clip as
 * a child sequence. Each category becomes a clip whose course and conditions are packed into one
 * integer, which makeDemo later unpacks into the child's scene. The menu items point at the clips
 * inside the list, so the menu has to be refilled whenever the list is read again. The phase
 * decides what input does: selecting moves, decides or leaves, while playing only passes the leave
 * key on to the child. The return to selecting comes from the child's termination, not from the
 * key press.
 */
#include "game/devviewers/SeqAdvClipPlayer.h"

#include <cstring>

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/devviewers/SeqOutOfKontrol.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/SettingFile.h"

namespace {

constexpr uint32_t kBTN_UP = 0x2000u;
constexpr uint32_t kBTN_DOWN = 0x4000u;
constexpr uint32_t kBTN_DECIDE = 0x1u;
constexpr unsigned long kKEY_LEAVE = 0x10u;

// The first entry's value of the category's key, exactly; the empty text when absent.
const char* valueOf(const cSettingFile& file, const char* category, const char* key) {
  // The result is never null, so callers can compare it or append it directly; an absent key
  // behaves like an empty value.
  const char* v = file.getValue(category, key);
  return v != nullptr ? v : "";
}

uint32_t courseIndexOf(const char* name) {
  const cCourseDB* courses = cCourseDB::_pInstance;
  if (courses == nullptr || name == nullptr) return seqAdvClipPlayer::kNoCourse;
  // The search stops before 255 because the index must fit the code's low byte and 255 itself is
  // kNoCourse.
  for (int32_t i = 0; i < courses->getCourseCount() && i < 255; ++i) {
    const char* n = courses->getCourseName(i);
    if (n != nullptr && std::strcmp(n, name) == 0) return static_cast<uint32_t>(i);
  }
  return seqAdvClipPlayer::kNoCourse;
}

}  // namespace

// ---- cClipList --------------------------------------------------------------------------------

uint32_t seqAdvClipPlayer::cClipList::courseCode(uint32_t index, const char* direction, const char* time,
                                                 const char* weather) {
  // Index 3 with "forward", "night" and "dry" gives 0x3 | 0xF0000 | 0x100000 = 0x1F0003. Each text
  // is tested against one word only, so an absent or misspelt value sets the bit just as the
  // opposite word would.
  uint32_t code = (index & 0xFFu) | (15u << 16);
  if (std::strcmp(time, "day") != 0) code |= 1u << 20;
  if (std::strcmp(weather, "dry") != 0) code |= 1u << 24;
  if (std::strcmp(direction, "forward") != 0) code |= 1u << 28;
  return code;
}

bool seqAdvClipPlayer::cClipList::readFrom(const cSettingFile& file) {
  // The keys count cars from 1 and the slots from 0. Slots 2 and 4 have no key here, and makeDemo
  // keeps them without a car.
  static constexpr struct {
    const char* key;
    int32_t slot;
  } kCars[] = {{"car1", 0}, {"car2", 1}, {"car4", 3}, {"car6", 5}};
  for (SETTING_ENTRY* e = file.openFirstCategory(); e != nullptr; e = file.openNextCategory(e)) {
    const char* category = e->first->category;
    sClip clip;
    clip.strName = category;
    clip.strPath = kFolder;
    const char* course = valueOf(file, category, "course");
    const char* direction = valueOf(file, category, "direction");
    const char* time = valueOf(file, category, "time");
    const char* weather = valueOf(file, category, "weather");
    clip.strPath += valueOf(file, category, "mixfile");
    for (const auto& c : kCars) {
      // A car without a key gets no map entry at all, which makeDemo turns into kNoCar.
      if (const char* key = file.getValue(category, c.key)) clip.mapCarKey[c.slot] = key;
    }
    clip.ulCourseCode = courseCode(courseIndexOf(course), direction, time, weather);
    vecClip.push_back(std::move(clip));
  }
  // A file without categories still counts as read; the caller gets true and an empty list.
  return true;
}

bool seqAdvClipPlayer::cClipList::initialize(const char* path) {
  // Clearing first means a failed load leaves an empty list rather than the old clips.
  destroy();
  cSettingFile file;
  if (path == nullptr || !file.load(path)) return false;
  return readFrom(file);
}

bool seqAdvClipPlayer::cClipList::initializeFromMemory(const char* data, size_t size) {
  destroy();
  cSettingFile file;
  if (!file.loadFromMemory(data, size)) return false;
  return readFrom(file);
}

// ---- cSelector --------------------------------------------------------------------------------

int32_t seqAdvClipPlayer::cSelector::putList(long x, long y, const char* title, bool) const {
  const int32_t column = static_cast<int32_t>(x);
  const int32_t row = static_cast<int32_t>(y);
  if (title != nullptr) _sFix::put(column, row, _sFix::kFIX_COLOR_WHITE, "%s", title);
  for (int32_t i = 0; i < getSize(); ++i) {
    const tItem* item = getItem(i);
    // Rows off the cursor get a blank in place of ">", so the titles stay in line.
    _sFix::put(column, row + 1 + i, i == slCursor ? _sFix::kFIX_COLOR_YELLOW : _sFix::kFIX_COLOR_WHITE, "%s%s",
               i == slCursor ? ">" : " ", item->strTitle.c_str());
  }
  return getSize();
}

// ---- seqAdvClipPlayer -------------------------------------------------------------------------

void seqAdvClipPlayer::initialize() {
  // The result is not needed: after a failed load the list is empty, the menu has no items and the
  // player still enters the select phase.
  clips.initialize(kListPath);
  selector.clear();
  for (int32_t i = 0; i < clips.getCount(); ++i) {
    // The selector is given addresses of vecClip's elements. It is filled only once the list is
    // complete, because a later push_back could move them.
    selector.addItem(clips.getClip(i).strName.c_str(), &clips.getClip(i), true);
  }
  setPhase(kPHASE_SELECT);
}

void seqAdvClipPlayer::onCreate(void*) { initialize(); }

seqOutOfKontrol* seqAdvClipPlayer::makeDemo() const {
  const cClipList::sClip* clip = selector.getCurrentData();
  if (clip == nullptr) return nullptr;
  const uint32_t code = clip->ulCourseCode;
  const cCourseDB* courses = cCourseDB::_pInstance;
  const uint32_t index = code & 0xFFu;
  if (index == kNoCourse || courses == nullptr) return nullptr;
  const char* course = courses->getCourseName(static_cast<int32_t>(index));
  if (course == nullptr) return nullptr;
  auto* demo = new seqOutOfKontrol();
  seqOutOfKontrol::sScene& s = demo->scene;
  s.strCourse = course;
  // These shifts mirror courseCode: 0x1F0003 gives direction 0, weather 0, time 1 and course index
  // 3. The 15 in bits 16 to 19 is not used here.
  s.slDirection = static_cast<int32_t>(code >> 28 & 0xFu);
  s.slWeather = static_cast<int32_t>(code >> 24 & 0xFu);
  s.slTime = static_cast<int32_t>(code >> 20 & 0xFu);
  s.strScript = clip->strPath;
  for (int32_t i = 0; i < seqOutOfKontrol::kCarSlots; ++i) {
    const auto it = clip->mapCarKey.find(i);
    s.strCar[i] = it != clip->mapCarKey.end() && i != 2 && i != 4 ? it->second : seqOutOfKontrol::kNoCar;
  }
  return demo;
}

void seqAdvClipPlayer::onTick(void*) {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t trg = ui != nullptr ? ui->ulTrg : 0u;
  const bool leave = _sInterface::checkTrgOn(_sInterface::kPORT_1, kKEY_LEAVE);
  if (slPhase == kPHASE_SELECT) {
    // The chain allows one action a tick, with up before down, down before leave, and leave before
    // decide.
    if ((trg & kBTN_UP) != 0) {
      if (selector.getSize() > 0) selector.move(-1);
    } else if ((trg & kBTN_DOWN) != 0) {
      if (selector.getSize() > 0) selector.move(1);
    } else if (leave) {
      kill();
    } else if ((trg & kBTN_DECIDE) != 0) {
      seqOutOfKontrol* demo = makeDemo();
      cSequenceManager* manager = cSequenceManager::getInstance();
      // The phase changes only once the manager has accepted the demo as a child of this sequence,
      // so a clip that cannot be made leaves the menu in place.
      if (demo != nullptr && manager != nullptr && manager->regist(demo, slHandle, false) >= 0) {
        setPhase(kPHASE_PLAY);
      } else if (manager == nullptr) {
        // Without a manager nothing has taken the demo over, so it is freed here; deleting null is
        // harmless.
        delete demo;
      }
    }
  } else if (slPhase == kPHASE_PLAY) {
    if (leave && slFirstChild != kNoHandle) {
      if (cSequence* child = cSequenceManager::getInstance() != nullptr
                                 ? cSequenceManager::getInstance()->getSequence(slFirstChild)
                                 : nullptr) {
        // Only the child is told to end. The phase stays at play until childTerminationHandler
        // runs, which also covers a clip that finishes by itself.
        child->kill();
      }
    }
  }
}

void seqAdvClipPlayer::childTerminationHandler(long, long) {
  if (slPhase == kPHASE_PLAY) setPhase(kPHASE_SELECT);
}

void seqAdvClipPlayer::onDraw(void*) {
  if (slPhase == kPHASE_SELECT) selector.putList(2, 2, "seqAdvClipPlayer", true);
}
