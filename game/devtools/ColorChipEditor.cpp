// cColorChipEditor: the panel, the colour table copied from the car database, and the frame's
// exchange between the sliders and the current colour.
#include "game/devtools/ColorChipEditor.h"

#include <cstdio>

#include "game/playerdata/CarDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

using Vec2 = _sSerial::_sVector2d;

namespace {

constexpr const char* kName = "color chip";
constexpr Vec2 kTabPosition{1240.0f, 60.0f};
constexpr Vec2 kTabSize{384.0f, 464.0f};
constexpr float kX = 8.0f;
constexpr float kSliderHeight = 12.0f;
constexpr float kSliderMax = 255.0f;
constexpr size_t kLabelSize = 1024;

// The panel's rows below the name label, top down: the slider, its label, its y.
struct Row {
  cColorChipEditor::SLIDER_ID id;
  const char* label;
  float y;
};
constexpr Row kRows[] = {
    {cColorChipEditor::kSLIDER_ID_REFLECT, "reflect", 64.0f},
    {cColorChipEditor::kSLIDER_ID_BASE_R, "base color r", 112.0f},
    {cColorChipEditor::kSLIDER_ID_BASE_G, "base color g", 144.0f},
    {cColorChipEditor::kSLIDER_ID_BASE_B, "base color b", 176.0f},
    {cColorChipEditor::kSLIDER_ID_HIGHLIGHT_R, "high light color r", 224.0f},
    {cColorChipEditor::kSLIDER_ID_HIGHLIGHT_G, "high light color g", 256.0f},
    {cColorChipEditor::kSLIDER_ID_HIGHLIGHT_B, "high light color b", 288.0f},
    {cColorChipEditor::kSLIDER_ID_HIGHLIGHT_A, "high light color a", 320.0f},
    {cColorChipEditor::kSLIDER_ID_2ND_TONE_R, "2nd tone color r", 368.0f},
    {cColorChipEditor::kSLIDER_ID_2ND_TONE_G, "2nd tone color g", 400.0f},
    {cColorChipEditor::kSLIDER_ID_2ND_TONE_B, "2nd tone color b", 432.0f},
};

// The colour value each slider shows: values are base red, green, blue, reflect, highlight red,
// green, blue, alpha, second tone red, green, blue.
constexpr int32_t kChannelOf[cColorChipEditor::kSLIDER_ID_NUMBER] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 3};

const cCarDB* carDB() { return cCarDB::getInstance(); }

// The editor's copy: the flag word, the name and the eleven values; nothing else of the table.
std::unique_ptr<cCarColor> copyOf(const cCarColor& source) {
  auto copy = std::make_unique<cCarColor>();
  copy->ulValue4 = source.ulValue4;
  copy->pszName = tablevalue::copyText(source.pszName.get());
  for (int32_t i = 0; i < 11; ++i) copy->afChannel[i] = source.afChannel[i];
  return copy;
}

}  // namespace

cColorChipEditor::cColorChipEditor() = default;

cColorChipEditor::~cColorChipEditor() { destroy(); }

void cColorChipEditor::initialize() {
  destroy();
  buildPanel();
  fillTable();
  bReload = true;
}

void cColorChipEditor::buildPanel() {
  pTab = new cTabUI;
  pTab->setName(kName);
  pTab->setSize(kTabSize);
  pTab->setPosition(kTabPosition);
  pTab->minimize(true);
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pTab, iUIControl::kAPPEND);
  }
  auto* page = new cNullUI;
  page->setName(kName);
  pTab->addChild(page, iUIControl::kAPPEND);
  pName = new cTextUI;
  pName->setText("name");
  pName->setTextScale({0.75f, 1.0f});
  pName->setPosition({kX, 32.0f});
  page->addChild(pName, iUIControl::kAPPEND);
  for (const Row& row : kRows) {
    auto* slider = new cSliderUI;
    slider->setText(row.label);
    slider->setPosition({kX, row.y});
    slider->setSize({kTabSize.x - 2.0f * kX, kSliderHeight});
    slider->setRange(0.0f, kSliderMax);
    slider->setEnableSnap(true, 1.0f);
    page->addChild(slider, iUIControl::kAPPEND);
    apSlider[row.id] = slider;
  }
}

void cColorChipEditor::fillTable() {
  const cCarDB* db = carDB();
  if (db == nullptr) return;
  for (int32_t m = 0; m < db->getMakerCount(); ++m) {
    for (int32_t n = 0; n < db->getModelCount(m); ++n) {
      const cCarData* car = db->getCarByID(static_cast<uint16_t>(m << 8 | n));
      if (car == nullptr) continue;
      for (size_t k = 0; k < car->colors.size(); ++k) {
        if (car->colors[k] == nullptr) continue;
        // A later copy under a key already taken replaces the earlier one.
        mapColor[keyOf(car->getCarID(), static_cast<uint32_t>(k))] = copyOf(*car->colors[k]);
      }
    }
  }
}

void cColorChipEditor::setCarID(unsigned short id) {
  usCarID = id;
  bReload = true;
}

void cColorChipEditor::setColorIndex(unsigned long index) {
  ulColorIndex = static_cast<uint32_t>(index);
  bReload = true;
}

const cCarColor* cColorChipEditor::getColor(unsigned short id, unsigned long index) const {
  // The key holds 16 bits of the index: a larger one would name another car's colour.
  if (index > 0xFFFFu) return nullptr;
  const auto it = mapColor.find(keyOf(id, static_cast<uint32_t>(index)));
  return it != mapColor.end() ? it->second.get() : nullptr;
}

cCarColor* cColorChipEditor::currentColor() const {
  if (ulColorIndex > 0xFFFFu) return nullptr;
  const auto it = mapColor.find(keyOf(usCarID, ulColorIndex));
  return it != mapColor.end() ? it->second.get() : nullptr;
}

void cColorChipEditor::draw() {
  cCarColor* colour = currentColor();
  if (colour == nullptr || pTab == nullptr) return;
  if (bReload) {
    loadSliders(*colour);
    bReload = false;
    return;
  }
  for (int32_t i = 0; i < kSLIDER_ID_NUMBER; ++i) {
    colour->afChannel[kChannelOf[i]] = apSlider[i]->getValue() * kSliderToColour;
  }
}

void cColorChipEditor::loadSliders(const cCarColor& colour) {
  const cCarDB* db = carDB();
  const cCarData* car = db != nullptr ? db->getCarByID(usCarID) : nullptr;
  const char* colourName = colour.pszName != nullptr ? colour.pszName.get() : "";
  char label[kLabelSize];
  if (car != nullptr) {
    std::snprintf(label, sizeof label, "%s (%s)", car->pszName != nullptr ? car->pszName.get() : "", colourName);
  } else {
    // A colour kept under an id whose record has gone: the id stands for the car's name.
    std::snprintf(label, sizeof label, "%04X (%s)", static_cast<unsigned>(usCarID), colourName);
  }
  pName->setText(label);
  for (int32_t i = 0; i < kSLIDER_ID_NUMBER; ++i) apSlider[i]->setValue(kSliderMax * colour.afChannel[kChannelOf[i]]);
  const bool secondTone = (colour.ulValue4 & kFLAG_2ND_TONE) != 0;
  for (SLIDER_ID id : {kSLIDER_ID_2ND_TONE_R, kSLIDER_ID_2ND_TONE_G, kSLIDER_ID_2ND_TONE_B}) {
    apSlider[id]->setEnableReactUser(secondTone);
  }
}

void cColorChipEditor::destroy() {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  pName = nullptr;
  for (cSliderUI*& slider : apSlider) slider = nullptr;
  mapColor.clear();
}
