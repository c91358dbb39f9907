// cCarViewerController: the pages of the car viewer's panel and its "reset".
#include "game/devtools/CarViewerController.h"

#include <cstdio>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

using Vec2 = _sSerial::_sVector2d;
using Id = cCarViewerController::SLIDER_ID;
using Box = cCarViewerController::CHECK_BOX_ID;

namespace {

// Creates the car viewer's tab, fills its pages with sliders, check boxes and a colour list, and
// keeps pointers to them in arrays indexed by id. The four stroke limits taken from the car are
// stored too, since they set the sliders' ranges and are the values draw writes back once the
// reset button is released. destroy drops the control tree and the pointers together, so draw can
// take a non-null pReset as proof that the sliders exist. No value is applied to the car here.
constexpr Vec2 kTabPosition{1240.0f, 72.0f};
constexpr Vec2 kTabSize{400.0f, 482.0f};
constexpr float kX = 8.0f;
// The car record's soft parameters hold the stroke limits after the four wheel-geometry values.
constexpr int32_t kFirstStroke = 4;

// Bits of a colour's kind word.
constexpr uint32_t kAllPaint = 0x2u;
constexpr uint32_t kTwoTone = 0x4u;
constexpr uint32_t kMetallic = 0x8u;
// The one bit that is also named when clear: a colour without it is labelled "Light/".
constexpr uint32_t kDark = 0x10u;

cNullUI* makePage(cTabUI* tab, const char* name, bool visible) {
  auto* page = new cNullUI;
  page->setName(name);
  page->setEnableVisible(visible);
  tab->addChild(page, iUIControl::kAPPEND);
  return page;
}

cSliderUI* makeSlider(iUIControl* page, const char* label, float y, float min, float max, float value) {
  auto* slider = new cSliderUI;
  slider->setText(label);
  slider->setPosition({kX, y});
  // The slider spans the tab less a margin of kX on both sides: 400 - 2 * 8 = 384.
  slider->setSize({kTabSize.x - 2.0f * kX, 12.0f});
  slider->setRange(min, max);
  slider->setValue(value);
  page->addChild(slider, iUIControl::kAPPEND);
  return slider;
}

cCheckBoxUI* makeCheckBox(iUIControl* page, const char* label, float y, bool checked) {
  auto* box = new cCheckBoxUI;
  box->setText(label);
  box->setPosition({kX, y});
  box->setCheck(checked);
  page->addChild(box, iUIControl::kAPPEND);
  return box;
}

}  // namespace

// Virtual dispatch does not reach a derived override during destruction; the qualified name makes
// plain which destroy runs.
cCarViewerController::~cCarViewerController() { cCarViewerController::destroy(); }

void cCarViewerController::initialize(const cCarData* car, const cCarSpec* spec) {
  // The old tab must go first, because the pointers to it are overwritten below.
  destroy();
  // The record must hold at least eight values, since elements 4 to 7 are read as front max, front
  // min, rear max and rear min. A null car or record gives 0 for all four.
  const float* strokes = car != nullptr && car->pSoftParam != nullptr ? car->pSoftParam.get() + kFirstStroke : nullptr;
  fFrontMax = strokes != nullptr ? strokes[0] : 0.0f;
  fFrontMin = strokes != nullptr ? strokes[1] : 0.0f;
  fRearMax = strokes != nullptr ? strokes[2] : 0.0f;
  fRearMin = strokes != nullptr ? strokes[3] : 0.0f;

  pTab = new cTabUI;
  pTab->setName("car viewer");
  // With no debugger or top control the tab stays without a parent, yet its controls can still be
  // read through the getters and destroy still deletes it.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pTab, iUIControl::kAPPEND);
  }
  pTab->setPosition(kTabPosition);
  pTab->setSize(kTabSize);
  pTab->minimize(true);

  cNullUI* suspension = makePage(pTab, "suspension", true);
  // Each limit ranges from 0 to twice its starting value, so the slider starts in the middle: a
  // limit of 0.1 gives 0 to 0.2. A limit of 0 gives the range 0 to 0. The ids list min before max,
  // unlike the record, so the slots are addressed by name.
  apSlider[Id::kSLIDER_ID_STROKE_FRONT_MAX] = makeSlider(suspension, "stroke front max", 32, 0, 2 * fFrontMax, fFrontMax);
  apSlider[Id::kSLIDER_ID_STROKE_FRONT_MIN] = makeSlider(suspension, "stroke front min", 64, 0, 2 * fFrontMin, fFrontMin);
  apSlider[Id::kSLIDER_ID_STROKE_REAR_MAX] = makeSlider(suspension, "stroke rear max", 96, 0, 2 * fRearMax, fRearMax);
  apSlider[Id::kSLIDER_ID_STROKE_REAR_MIN] = makeSlider(suspension, "stroke rear min", 128, 0, 2 * fRearMin, fRearMin);
  // The per-wheel strokes run from -1 to 1 around a neutral 0; reset leaves them as they are.
  apSlider[Id::kSLIDER_ID_STROKE_FRONT_LEFT] = makeSlider(suspension, "stroke front left", 176, -1, 1, 0);
  apSlider[Id::kSLIDER_ID_STROKE_FRONT_RIGHT] = makeSlider(suspension, "stroke front right", 208, -1, 1, 0);
  apSlider[Id::kSLIDER_ID_STROKE_REAR_LEFT] = makeSlider(suspension, "stroke rear left", 240, -1, 1, 0);
  apSlider[Id::kSLIDER_ID_STROKE_REAR_RIGHT] = makeSlider(suspension, "stroke rear right", 272, -1, 1, 0);
  const float level = spec != nullptr ? static_cast<float>(spec->getLevel(cCarSpec::kTUNE_FOOTWORK)) : 0.0f;
  cSliderUI* footWork = makeSlider(suspension, "foot work level", 320, 0, 7, level);
  // Levels are whole numbers from 0 to 7, so the float slider snaps in steps of 1.
  footWork->setEnableSnap(true, 1.0f);
  apSlider[Id::kSLIDER_ID_FOOT_WORK_LEVEL] = footWork;
  apSlider[Id::kSLIDER_ID_CAR_ROTATION_X] = makeSlider(suspension, "car rotation x", 368, -45, 45, 0);
  apSlider[Id::kSLIDER_ID_CAR_ROTATION_Z] = makeSlider(suspension, "car rotation z", 400, -45, 45, 0);
  // The button belongs to the suspension page and is deleted with the tab; pReset merely refers to
  // it.
  pReset = new cButtonUI;
  pReset->setText("reset");
  pReset->setPosition({kX, 448.0f});
  pReset->setSize({48.0f, 20.0f});
  suspension->addChild(pReset, iUIControl::kAPPEND);

  // The suspension page alone starts visible; this and the later pages are created hidden.
  cNullUI* light = makePage(pTab, "light", false);
  apCheckBox[Box::kCHECK_BOX_ID_HEAD_LIGHT] = makeCheckBox(light, "turn on head light", 16, false);
  apCheckBox[Box::kCHECK_BOX_ID_BRAKE_LAMP] = makeCheckBox(light, "turn on brake lamp", 32, false);
  apSlider[Id::kSLIDER_ID_BRAKE_ROTOR_HEAT] = makeSlider(light, "brake rotor heat", 80, 0, 1, 0);

  cNullUI* colourPage = makePage(pTab, "body color", false);
  auto* colours = new cRadioButtonUI;
  colours->setPosition({kX, 16.0f});
  colourPage->addChild(colours, iUIControl::kAPPEND);
  apRadioButton[kRADIO_BUTTON_ID_BODY_COLOR] = colours;
  if (car != nullptr) {
    char text[512];
    for (size_t i = 0; i < car->colors.size(); ++i) {
      const cCarColor* c = car->colors[i].get();
      // Null colours get no row, so row number and colour index can differ: with colour 1 null,
      // the second row stands for colour 2. The item parameter holds the real index.
      if (c == nullptr) continue;
      const uint32_t kind = c->ulValue4;
      // The set bits are spelled out and followed by the whole word in decimal: a kind of 0xA
      // prints as "AllPaint/Metallic/Light/10" in the brackets.
      std::snprintf(text, sizeof text, "%s (%s%s%s%s%ld)", c->pszName != nullptr ? c->pszName.get() : "",
                    (kind & kAllPaint) != 0 ? "AllPaint/" : "", (kind & kTwoTone) != 0 ? "TwoTone/" : "",
                    (kind & kMetallic) != 0 ? "Metallic/" : "", (kind & kDark) != 0 ? "Dark/" : "Light/",
                    static_cast<long>(kind));
      colours->addItem(text, static_cast<unsigned long>(i), true);
    }
  }
  // Selects by row and not by parameter, so the first listed colour is chosen even if colour 0 was
  // null.
  colours->setSelectedItemIndex(0);

  cNullUI* misc = makePage(pTab, "misc", false);
  apSlider[Id::kSLIDER_ID_STEERING] = makeSlider(misc, "steering", 32, -0.5f, 0.5f, 0);
  apCheckBox[Box::kCHECK_BOX_ID_FRONT_STICKER] = makeCheckBox(misc, "put front sticker", 64, true);
  apCheckBox[Box::kCHECK_BOX_ID_SIDE_STICKER] = makeCheckBox(misc, "put side sticker", 80, true);
  apCheckBox[Box::kCHECK_BOX_ID_REAR_STICKER] = makeCheckBox(misc, "put rear sticker", 96, true);
  apCheckBox[Box::kCHECK_BOX_ID_EVENT_STICKER_00] = makeCheckBox(misc, "put event sticker 00", 128, true);
  apCheckBox[Box::kCHECK_BOX_ID_EVENT_STICKER_01] = makeCheckBox(misc, "put event sticker 01", 144, true);
  apCheckBox[Box::kCHECK_BOX_ID_EVENT_STICKER_02] = makeCheckBox(misc, "put event sticker 02", 160, true);
  apCheckBox[Box::kCHECK_BOX_ID_EVENT_STICKER_03] = makeCheckBox(misc, "put event sticker 03", 176, true);
  apCheckBox[Box::kCHECK_BOX_ID_ROTATE_TIRE] = makeCheckBox(misc, "rotate tire", 208, false);
}

void cCarViewerController::destroy() {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      // The tab is detached before deletion, so the top control is not left with a pointer to
      // freed memory.
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  // These point into the tree just deleted. Clearing them makes the getters return null until the
  // next initialize, and the loops do no harm when there was no tab.
  for (cSliderUI*& s : apSlider) s = nullptr;
  for (cCheckBoxUI*& c : apCheckBox) c = nullptr;
  for (cRadioButtonUI*& r : apRadioButton) r = nullptr;
  pReset = nullptr;
}

void cCarViewerController::draw() {
  // The release is polled here, so reset takes effect only while draw is being called. Past this
  // test the sliders need no null checks, since initialize and destroy set and clear them along
  // with pReset.
  if (pReset == nullptr || !pReset->isOnReleased()) return;
  apSlider[Id::kSLIDER_ID_STROKE_FRONT_MAX]->setValue(fFrontMax);
  apSlider[Id::kSLIDER_ID_STROKE_FRONT_MIN]->setValue(fFrontMin);
  apSlider[Id::kSLIDER_ID_STROKE_REAR_MAX]->setValue(fRearMax);
  apSlider[Id::kSLIDER_ID_STROKE_REAR_MIN]->setValue(fRearMin);
  // Both rotations start at 0, so no stored value is needed. The foot-work level and the controls
  // of the other pages are not reset.
  apSlider[Id::kSLIDER_ID_CAR_ROTATION_X]->setValue(0.0f);
  apSlider[Id::kSLIDER_ID_CAR_ROTATION_Z]->setValue(0.0f);
}
