// cDemoViewerController: the cut list tab of the demo viewer.
#include "game/devviewers/DemoViewerController.h"

#include <cstdio>
#include <cstring>

#include "files/VolumeXAF.h"
#include "game/character/DemoDatabase.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Builds a small tab in the renderer's debug UI that lists the cut names found in the demo
// archive, with a load button and a course switch. initialize() builds the controls and then fills
// the list from the archive's file list; it calls destroy() first, so a second run starts afresh.
// The list and vecName grow together, which lets getCutName() turn the selected index into a name.
constexpr const char* kCourseOff = "COURSE OFF";
constexpr const char* kCourseOn = "COURSE ON";
constexpr size_t kExtensionAt = 35;

}  // namespace

cDemoViewerController::cDemoViewerController() { initialize(); }

cDemoViewerController::~cDemoViewerController() { destroy(); }

void cDemoViewerController::initialize() {
  // Besides removing an earlier tab, this resets bFileList. Below, the flag may be true only if
  // createFileList() succeeded in this run, since it guards the use of archive, which can be null.
  destroy();
  gorlan::VolumeXAF* archive = cDemoDatabase::pXafVolume;
  uint32_t count = 0;
  if (archive != nullptr && archive->createFileList()) {
    bFileList = true;
    count = archive->headerFileCount();
  }
  build();
  if (bFileList) fill(archive->getFileList(), count);
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->bEnableAA = true;
    renderer->bMainAlphaDepth = true;
  }
}

void cDemoViewerController::build() {
  pTab = new cTabUI;
  pTab->setName("demo");
  pTab->setPosition({10.0f, 120.0f});
  pTab->setSize({200.0f, 65.0f});
  pTab->minimize(false);
  auto* page = new cNullUI;
  page->setName("demo");
  pList = new cListBoxUI;
  pList->setPosition({10.0f, 40.0f});
  pList->setSize({180.0f, 18.0f});
  pList->setOpenedHeight(256.0f);
  pLoad = new cButtonUI;
  pLoad->setText("LOAD");
  pLoad->setPosition({10.0f, 10.0f});
  pLoad->setSize({80.0f, 20.0f});
  pCourse = new cButtonUI;
  pCourse->setText(kCourseOff);
  pCourse->setPosition({100.0f, 10.0f});
  pCourse->setSize({90.0f, 20.0f});
  page->addChild(pList, iUIControl::kAPPEND);
  page->addChild(pLoad, iUIControl::kAPPEND);
  page->addChild(pCourse, iUIControl::kAPPEND);
  pTab->addChild(page, iUIControl::kAPPEND);
  // Without a debugger or top UI the tab stays unattached, but pTab still holds it and destroy()
  // deletes it.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) {
      top->addChild(pTab, iUIControl::kAPPEND);
      top->setEnableVisible(true);
    }
  }
}

void cDemoViewerController::fill(const char* const* paths, uint32_t count) {
  if (pList == nullptr || paths == nullptr) return;
  for (uint32_t i = 0; i < count && vecName.size() < kNameMax; ++i) {
    const char* path = paths[i];
    // Only a path long enough to hold the extension at its place names a cut.
    if (path == nullptr || std::strlen(path) < kExtensionAt + 4) continue;
    // The extension is compared at a fixed place, not at the path's end, so characters after it do
    // not matter.
    if (std::memcmp(path + kExtensionAt, ".dcc", 4) != 0) continue;
    const std::string name(path + kPrefixLength, kCutNameLength);
    pList->addItem(name.c_str(), i, true);
    // Skipped paths get no entry, so a position in vecName can be lower than i, the place in the
    // archive's list.
    vecName.push_back(name);
  }
  if (pList->getItemNumber() > 0) pList->setSelectedItemByIndex(0);
}

void cDemoViewerController::destroy() {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      // The tab leaves its parent before it is deleted, so that the top UI is not left holding it.
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;  // its page and controls with it
    pTab = nullptr;
    pList = nullptr;
    pLoad = nullptr;
    pCourse = nullptr;
    if (cRenderer* renderer = cRenderer::getInstance()) {
      renderer->bEnableAA = false;
      renderer->bMainAlphaDepth = false;
    }
  }
  vecName.clear();
  if (bFileList && cDemoDatabase::pXafVolume != nullptr) cDemoDatabase::pXafVolume->destroyFileList();
  bFileList = false;
}

bool cDemoViewerController::isOnButtonLoad() const { return pLoad != nullptr && pLoad->isOnReleased(); }

bool cDemoViewerController::isOnButtonCourse() {
  if (pCourse == nullptr || !pCourse->isOnReleased()) return false;
  // The caption doubles as the switch's state, so a call that returns true has also flipped it.
  pCourse->setText(pCourse->getText() == kCourseOff ? kCourseOn : kCourseOff);
  return true;
}

void cDemoViewerController::getCutName(char* out, size_t size) const {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  if (pList == nullptr || vecName.empty()) return;
  const uint32_t index = pList->getSelectedItemIndex();
  // An index without a name leaves the empty string set above; a name too long for out is cut to
  // size - 1 characters.
  if (index >= vecName.size()) return;
  std::snprintf(out, size, "%s", vecName[index].c_str());
}
