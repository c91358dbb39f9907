/*
 * Fills a one-column debugger panel with check boxes and tells whether a box is ticked by looking
 * its label up in a map. A new box is placed from the row counter and handed to the panel, and
 * only then does the counter move on and the tab grow. The destructor takes the tab from the
 * debugger's top control before deleting it.
 */
#include "game/devtests/GUIPack.h"

#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIControl.h"

cGUIPack::~cGUIPack() {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  pPanel = nullptr;
  mCheckBoxes.clear();
  mSliders.clear();
}

void cGUIPack::resize() {
  if (pTab != nullptr) pTab->setSize({kWidth, static_cast<float>(slRow) * kRowHeight});
}

void cGUIPack::addEmptyRow() {
  ++slRow;
  resize();
}

void cGUIPack::addCheckBoxes(const char* label) {
  const std::string key = label != nullptr ? label : "";
  if (mCheckBoxes.count(key) != 0) return;
  auto* box = new cCheckBoxUI;
  mCheckBoxes[key] = box;
  // With slRow at 2 the box sits at y 32, and the tab then grows to 3 rows, 54 pixels.
  box->setPosition({kBoxX, static_cast<float>(slRow) * kBoxRowStep});
  box->setText(key.c_str());
  box->setCheck(true);
  if (pPanel != nullptr) {
    pPanel->addChild(box, iUIControl::kAPPEND);
  } else {
    // Without a panel nothing would own it.
    mCheckBoxes.erase(key);
    delete box;
    return;
  }
  addEmptyRow();
}

bool cGUIPack::isChecked(const char* label) const {
  const auto it = mCheckBoxes.find(label != nullptr ? label : "");
  return it != mCheckBoxes.end() && it->second->isChecked();
}
