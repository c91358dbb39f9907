// seqReplayCameraEdit: the ghost it holds (cResource) and the ghost panel (cResourceSelector).
#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/carmodel/CarModel.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/devtests/ReplayPanel.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Holds a recorded race with the car models built for it, and runs the panel that offers the
// recordings fitting the course. The panel only lists files and owns the buttons;
// seqReplayCameraEdit reads them and has cResource load or drop the ghost. A file is listed when
// the little-endian words at its start name the course's number and direction. Both classes need
// initialize() with the course first, since the models' setup and the file filter depend on it.
uint32_t word32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// ---- cResource

seqReplayCameraEdit::cResource::cResource() = default;

seqReplayCameraEdit::cResource::~cResource() { destroy(); }

// The old ghost goes too, as its models were set up for the previous course's key. The course
// itself is not owned.
void seqReplayCameraEdit::cResource::initialize(const cCourse* course) {
  destroy();
  pCourse = course;
}

void seqReplayCameraEdit::cResource::destroy() {
  // The models point at the car records in the ghost's header: they go first.
  for (cCarModel* model : vecModel) delete model;
  // Emptying the list and clearing pGhost lets destroy() run again without harm, as load(),
  // initialize() and the destructor all call it.
  vecModel.clear();
  delete pGhost;
  pGhost = nullptr;
}

// The previous ghost is dropped before the new file is tried, so a failed load leaves none rather
// than the old one.
void seqReplayCameraEdit::cResource::load(const char* path) {
  destroy();
  pGhost = new cGhostResource;
  if (path == nullptr || !pGhost->load(path)) {
    delete pGhost;
    pGhost = nullptr;
    return;
  }
  const uint32_t id = pCourse != nullptr ? pCourse->getCourseKey() : 0u;
  // Bits 20 to 23 of the course key are the time and bits 24 to 27 the weather: 0x11200005 gives
  // time 2 and weather 1. Without a course both are 0.
  const uint32_t time = (id >> 20) & 0xFu;
  const uint32_t weather = (id >> 24) & 0xFu;
  const int32_t cars = pGhost->getCarCount();
  for (int32_t i = 0; i < cars && i < cGhostResource::kMaxCars; ++i) {
    auto* model = new cCarModel(&pGhost->aPlayerInfo[i].carSpec);
    model->create(i, time != 0 ? static_cast<unsigned long>(i) : 0ul, true, false, true, nullptr, nullptr, 0, false);
    model->setEnableDrawMirroredModel(time == 1 || weather == 1);
    // Models are added in car order; the drawing relies on index i being car i.
    vecModel.push_back(model);
  }
}

// ---- cResourceSelector

seqReplayCameraEdit::cResourceSelector::cResourceSelector() = default;

seqReplayCameraEdit::cResourceSelector::~cResourceSelector() { destroy(); }

void seqReplayCameraEdit::cResourceSelector::initialize(const cCourse* course) {
  using namespace replaypanel;
  destroy();
  pCourse = course;
  pPanel = tab("ghost", 1240.0f, 163.0f, 520.0f, 44.0f);
  cNullUI* c = page(pPanel, "ghost");
  pList = new cListBoxUI;
  pList->setPosition({8.0f, 8.0f});
  pList->setSize({340.0f, 15.0f});
  pList->setTextScale({1.0f, kTextScaleY});
  c->addChild(pList, iUIControl::kAPPEND);
  // Each control starts where its left neighbour ends: load at 352, unload at 393 and refresh at
  // 450, which ends at 514 within the panel's width of 520.
  const float x = pList->getPosition().x + pList->getSize().x + 4.0f;
  pLoad = button(c, "load", x, 8.0f, 40.0f, 15.0f, false);
  pUnload = button(c, "unload", pLoad->getPosition().x + pLoad->getSize().x + 1.0f, 8.0f, 56.0f, 15.0f, false);
  pRefresh = button(c, "refresh", pUnload->getPosition().x + pUnload->getSize().x + 1.0f, 8.0f, 64.0f, 15.0f, true);
  pStatus = new cTextUI;
  pStatus->setText(kNoGhost);
  pStatus->setPosition({13.0f, 40.0f});
  pStatus->setTextScale({1.0f, kTextScaleY});
  pStatus->setColor(_sSerial::_sColor8{0xFF808080u});
  c->addChild(pStatus, iUIControl::kAPPEND);
  // The listing comes last because it fills pList and enables or disables pLoad.
  enumGhost();
}

bool seqReplayCameraEdit::cResourceSelector::readCourseWord(const uint8_t* bytes, size_t size, uint32_t& word) {
  if (bytes == nullptr || size < kHeaderBytes) return false;
  const uint32_t version = word32(bytes);
  // Set before the version test, so an unknown version still returns true but with a word that
  // matches no course.
  word = kNoCourseWord;
  if (version == 0x20000u || version == 0x20100u) {
    word = word32(bytes + 8);
  } else if (version == 0x10500u) {
    word = word32(bytes + 4);
  }
  return true;
}

bool seqReplayCameraEdit::cResourceSelector::matchesCourse(uint32_t word, int32_t courseNumber, bool reverse) {
  if (word == kNoCourseWord) return false;
  // The low byte is the course number and the top four bits the direction: 0x10000005 is course 5
  // in reverse. A top value above 1 matches neither direction.
  return static_cast<int32_t>(word & 0xFFu) == courseNumber && (word >> 28) == (reverse ? 1u : 0u);
}

void seqReplayCameraEdit::cResourceSelector::enumGhost() {
  if (pList == nullptr) return;
  pList->removeAllItems();
  std::vector<std::string> kept;
  // A folder that cannot be opened gives an empty list.
  if (DIR* dir = opendir(kFolder)) {
    while (const dirent* entry = readdir(dir)) {
      // The test finds ".gst" anywhere in the name, not just at its end.
      if (std::strstr(entry->d_name, ".gst") != nullptr) kept.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
  const cCourseData* data = pCourse != nullptr ? pCourse->getData() : nullptr;
  const bool reverse = pCourse != nullptr && (pCourse->getCourseKey() & 0x10000000u) != 0;
  for (const std::string& name : kept) {
    const std::string path = std::string(kFolder) + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) continue;
    uint8_t head[kHeaderBytes];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    uint32_t word = kNoCourseWord;
    if (!readCourseWord(head, got, word)) continue;
    // The item holds the bare file name; updateGhostPanel puts the folder in front again. Without
    // a course nothing is listed.
    if (data != nullptr && matchesCourse(word, data->slNumber, reverse)) pList->addItem(name.c_str(), 0, true);
  }
  pLoad->setEnableReactUser(pList->getItemNumber() > 0);
}

void seqReplayCameraEdit::cResourceSelector::update() {
  if (pRefresh != nullptr && pRefresh->isOnReleased()) enumGhost();
}

cButtonUI* seqReplayCameraEdit::cResourceSelector::getButton(BUTTON_ID id) const {
  switch (id) {
    case kBUTTON_LOAD:
      return pLoad;
    case kBUTTON_UNLOAD:
      return pUnload;
    case kBUTTON_REFRESH:
      return pRefresh;
  }
  return nullptr;
}

void seqReplayCameraEdit::cResourceSelector::setEnableReactUser(BUTTON_ID id, bool enable) {
  if (cButtonUI* b = getButton(id)) b->setEnableReactUser(enable);
}

cListBoxUI* seqReplayCameraEdit::cResourceSelector::getListBox(LIST_ID) const { return pList; }

void seqReplayCameraEdit::cResourceSelector::setText(TEXT_ID, const std::string& text) {
  if (pStatus != nullptr) pStatus->setText(text.c_str());
}

void seqReplayCameraEdit::cResourceSelector::destroy() {
  if (pPanel == nullptr) return;
  replaypanel::release(pPanel);
  // The controls died with the panel; the pointers are not used until the next initialize.
  pLoad = pUnload = pRefresh = nullptr;
  pList = nullptr;
  pStatus = nullptr;
}
