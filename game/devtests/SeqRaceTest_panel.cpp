// seqRaceTest: the panel's pages on the car selector ("card" and "effect") and what they do
// each frame.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "game/app/Actor.h"
#include "game/app/Race.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/devtools/ShaderConfigBlenderEditor.h"
#include "game/devtools/SimpleCarSelector.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/Renderer.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

using Vec2 = _sSerial::_sVector2d;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kNote = 0xFFFF8080u;
constexpr Vec2 kNoteScale{0.75f, 1.0f};
constexpr float kPageWidth = 432.0f;

// The cursor y is the top of this control on entry and of the next one on return: a height of 20
// at y 8 leaves y at 28. The height is only the step down the page and doesn't size the control.
template <class T>
T* place(cNullUI* page, T* control, float& y, float height) {
  control->setPosition({8.0f, y});
  page->addChild(control, iUIControl::kAPPEND);
  y += height;
  return control;
}

// Buttons start locked; updateCardControls decides each frame which of them react.
cButtonUI* button(cNullUI* page, const char* label, float& y) {
  auto* b = place(page, new cButtonUI, y, 20.0f);
  b->setText(label);
  b->setEnableReactUser(false);
  return b;
}

cNullUI* newPage(const char* name) {
  auto* page = new cNullUI;
  page->setName(name);
  page->setEnableVisible(false);
  return page;
}

}  // namespace

// Falls back to the ID in hex, such as "car 001A", when there is no car table, no entry or an
// empty name, so messages built with it have something to show.
std::string seqRaceTest::carName(uint16_t id) {
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* data = cars != nullptr ? cars->getCarByID(id) : nullptr;
  if (data != nullptr && data->pszName != nullptr && data->pszName[0] != '\0') return data->pszName.get();
  char text[16];
  std::snprintf(text, sizeof text, "car %04X", id);
  return text;
}

// Takes printf arguments. The message is dropped when the card page isn't built, and text beyond
// 255 bytes is cut off.
void seqRaceTest::addCardMessage(const char* format, ...) {
  if (pCardText == nullptr) return;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  pCardText->addLine(_sSerial::_sColor8{kWhite}, kNoteScale, text);
}

// Tears down the previous panel first, so it can be called again. The selector has to be
// initialized before the card and effect pages, because both are added to its tab.
void seqRaceTest::initializeUI() {
  destroyUI();
  buildShaderPages();
  pSelector = std::make_unique<cSimpleCarSelector>();
  pSelector->initialize(true);
  buildCardPage();
  buildEffectPage();
}

// Without a tab nothing is built and the control pointers stay null, which is why the update
// methods test them before use.
void seqRaceTest::buildCardPage() {
  cTabUI* tab = pSelector->getTabUI();
  if (tab == nullptr) return;
  cNullUI* page = newPage("card");
  float y = 8.0f;
  apCardButton[kCARD_LOAD] = button(page, "load", y);
  apCardButton[kCARD_SAVE] = button(page, "save", y);
  apCardButton[kCARD_ADD] = button(page, "add", y);
  apStatus[0] = place(page, new cTextUI, y, 36.0f);
  apStatus[0]->setText("カード挿入待ち");
  apStatus[0]->setTextScale({1.0f, 2.0f});
  apStatus[1] = place(page, new cTextUI, y, 20.0f);
  apStatus[1]->setText("しばらくおまちください");
  apCardButton[kCARD_WRITE] = button(page, "write to card & eject", y);
  pCardText = place(page, new cTextBoxUI, y, 196.0f);
  pCardText->setSize({kPageWidth - 16.0f, 188.0f});
  const struct {
    const char* text;
    uint32_t colour;
  } notes[] = {
      {"[カードの使い方]", kWhite},
      {"ALT + SHIFT + ←, →: カード選択 (画面の右下の \"VyntCrdxxx.crd\" を参照してください)", kWhite},
      {"ALT + SHIFT + INSERT: カード挿入", kWhite},
      {"ALT + SHIFT + END:    カード排出 (保存されません)", kNote},
      {" ", kWhite},
      {"\"load\" 選択されているスロットの車を生成します", kWhite},
      {"\"save\" 現在の構成の車を、選択されているスロットに保存します", kWhite},
      {"\"write to card & eject\" カードに書き込みます。カードは書き込み後に排出されます", kWhite},
      {" ", kWhite},
      {"カードへのアクセス中は Race Test を終了できません。予めご了承下さい。", kNote},
      {" ", kWhite},
  };
  for (const auto& n : notes) pCardText->addLine(_sSerial::_sColor8{n.colour}, kNoteScale, n.text);
  auto* heading = place(page, new cTextUI, y, 16.0f);
  heading->setText("** car slot **");
  heading->setTextScale({1.0f, 0.75f});
  // The slot group built with the stub moves into the page, which owns it from now on.
  if (pCarSlot == nullptr) pCarSlot = new cRadioButtonUI;
  place(page, pCarSlot, y, 64.0f);
  // Goes together with the placement above: the group is now a child of the page, and destroyUI
  // only drops the pointer to it.
  bCarSlotOwned = false;
  tab->addChild(page, iUIControl::kAPPEND);
  // Fills the list and the status lines at once, because updateCardPage refreshes them only when
  // something changes.
  updateCarSlot();
  updateCardIFInfo();
}

void seqRaceTest::buildEffectPage() {
  cTabUI* tab = pSelector->getTabUI();
  if (tab == nullptr) return;
  cNullUI* page = newPage("effect");
  float y = 8.0f;
  pBrakeRotor = place(page, new cCheckBoxUI, y, 20.0f);
  pBrakeRotor->setText("enable brake rotor");
  const char* wheels[4] = {"FL", "FR", "RL", "RR"};
  for (int32_t i = 0; i < 4; ++i) {
    apBrake[i] = place(page, new cSliderUI, y, 20.0f);
    apBrake[i]->setText(wheels[i]);
    apBrake[i]->setSize({240.0f, 8.0f});
    apBrake[i]->setRange(0.0f, 1.0f);
    // The sliders start locked because the rotor box starts as a plain display of the heat;
    // ticking it unlocks them in updateEffectControls.
    apBrake[i]->setEnableReactUser(false);
  }
  pAura = place(page, new cCheckBoxUI, y, 20.0f);
  pAura->setText("emit aura");
  pClass = place(page, new cRadioButtonUI, y, 120.0f);
  const char* classes[] = {"SS", "S1", "S2", "S3", "A1", "A2", "A3"};
  // The parameter is the class code, counted from 1: "SS" is 1 and "A3" is 7. The selection below
  // by parameter 2 therefore picks "S1", the second item.
  for (uint32_t i = 0; i < std::size(classes); ++i) pClass->addItem(classes[i], i + 1, true);
  pClass->setSelectedItemByParam(2);
  tab->addChild(page, iUIControl::kAPPEND);
}

// Copies the running values into the controls, the opposite way to updateUI. Without an own actor
// or its car state nothing is copied, not even the light values.
void seqRaceTest::setParamToUI() {
  const cActor* own = ownActor();
  if (own == nullptr || own->pCurrentCarState == nullptr) return;
  for (int32_t i = 0; i < 4; ++i) {
    if (apBrake[i] != nullptr) apBrake[i]->setValue(own->pCurrentCarState->brakeHeat[i]);
  }
  if (pEditor != nullptr) {
    const auto* crs = dynamic_cast<const cCourse*>(pRace != nullptr ? pRace->pCourse : nullptr);
    // The course and its model are held through base types, so a course of another kind gives null
    // here and the editor gets path position 0.
    const auto* model = crs != nullptr ? dynamic_cast<const cCourseModel*>(crs->pModel) : nullptr;
    pEditor->setAppParamToUI(model != nullptr ? model->_fPathPosition : 0.0f);
  }
  showSelectedLight();
}

// The selector is updated before the pages read their controls. Without a selector the shader
// pages aren't updated either.
void seqRaceTest::updateUI() {
  if (pSelector == nullptr) return;
  pSelector->update();
  updateShaderPages();
  updateEffectControls();
  updateCardControls();
}

void seqRaceTest::updateEffectControls() {
  cActor* own = ownActor();
  cCarState* state = own != nullptr ? own->pCurrentCarState : nullptr;
  if (pBrakeRotor != nullptr) {
    // The sliders are locked or unlocked only on the frame the box is released.
    if (pBrakeRotor->isOnReleased()) {
      for (cSliderUI* s : apBrake) {
        if (s != nullptr) s->setEnableReactUser(pBrakeRotor->isChecked());
      }
    }
    for (int32_t i = 0; i < 4 && state != nullptr; ++i) {
      if (apBrake[i] == nullptr) continue;
      // The box sets the direction of the copy: ticked, the slider drives the wheel's brake heat,
      // held within 0 to 1; unticked, the slider follows the heat.
      if (pBrakeRotor->isChecked()) {
        state->brakeHeat[i] = std::clamp(apBrake[i]->getValue(), 0.0f, 1.0f);
      } else {
        apBrake[i]->setValue(state->brakeHeat[i]);
      }
    }
  }
  if (pAura != nullptr && state != nullptr) state->bAura = pAura->isChecked();
  if (pClass != nullptr && own != nullptr && pClass->getItemNumber() > 0) {
    if (auto* simple = dynamic_cast<cSimpleCharacter*>(own->pCharacter)) {
      cRadioButtonUI::sItem item;
      pClass->getItem(pClass->getSelectedItemIndex(), item);
      // Written on each update, so a class code set elsewhere lasts only until the next one.
      simple->slClassCode = static_cast<int32_t>(item.ulParam);
    }
  }
}

// Runs each frame: it first locks or unlocks the buttons for the selected slot, then acts on a
// released one. Load, save and write form one chain, so at most one of them runs per frame, with
// load tested first.
void seqRaceTest::updateCardControls() {
  if (pCarSlot == nullptr || pCarSlot->getItemNumber() == 0) return;
  cRadioButtonUI::sItem selected;
  // Clamps the index to the last item; the empty list was ruled out above, so the subtraction
  // can't wrap below zero.
  const uint32_t index = std::min(pCarSlot->getSelectedItemIndex(), pCarSlot->getItemNumber() - 1);
  pCarSlot->getItem(index, selected);
  for (const CARD_BUTTON id : {kCARD_LOAD, kCARD_SAVE, kCARD_WRITE}) {
    if (apCardButton[id] != nullptr) apCardButton[id]->setEnableReactUser(selected.bEnable);
  }
  const bool canAdd = card.isEnableRead() && card.getCarNumber() <= 2;
  if (apCardButton[kCARD_ADD] != nullptr) apCardButton[kCARD_ADD]->setEnableReactUser(canAdd);

  cActor* own = ownActor();
  // This points at the character's own car, so assigning through it changes the car that
  // reloadActor then builds.
  cCarSpec* current = own != nullptr && own->pCharacter != nullptr ? own->pCharacter->getCurrentCar() : nullptr;
  const auto released = [&](CARD_BUTTON id) { return apCardButton[id] != nullptr && apCardButton[id]->isOnReleased(); };
  if (selected.bEnable && current != nullptr) {
    const uint32_t slot = selected.ulParam;
    if (released(kCARD_LOAD)) {
      cCarSpec spec;
      if (card.getCarSpec(slot, spec)) {
        if (pSelector != nullptr) pSelector->initializePartsList(&spec);
        // Combined textures are split before the car is rebuilt, and the flag is cleared so that
        // they aren't split twice.
        if (bTexturesCombined) {
          pRace->splitTexture();
          bTexturesCombined = false;
        }
        // The copy allows the old car to be put back if the reload fails.
        const cCarSpec before = *current;
        *current = spec;
        if (reloadActor(own)) {
          if (cRenderer::getInstance() != nullptr) pRace->initEffect(false);
          pRace->tick();
          addCardMessage("スロット %d の車 (%s) を生成しました。", static_cast<int>(slot), carName(spec.nCarID).c_str());
        } else {
          *current = before;  // a car the table does not hold is not built
        }
      }
    } else if (released(kCARD_SAVE)) {
      card.setCarSpec(slot, current);
      // Reads the slots again so that the list shows the name of the car just saved.
      updateCarSlot();
      addCardMessage("スロット %d に現在の車 (%s) を保存しました。", static_cast<int>(slot), carName(current->nCarID).c_str());
    } else if (released(kCARD_WRITE)) {
      // Gives no message here; updateCardPage changes the status lines when the card's state
      // changes.
      card.write();
    }
  }
  // Stands outside the block for an enabled slot because an empty card shows only the disabled
  // placeholder, and a first car must still be addable. The car is added last in the condition,
  // after the checks have passed.
  if (released(kCARD_ADD) && current != nullptr && card.getCarNumber() < cCard::kSlots && card.addCarSpec(current)) {
    updateCarSlot();
    // The new car is the last item, so it becomes the selection. If the card now holds 3 cars, the
    // message names slot 2.
    pCarSlot->setSelectedItemIndex(pCarSlot->getItemNumber() - 1);
    apCardButton[kCARD_ADD]->setEnableReactUser(card.getCarNumber() < cCard::kSlots);
    addCardMessage("スロット %d に現在の車 (%s) を追加しました。", static_cast<int>(card.getCarNumber() - 1),
                   carName(current->nCarID).c_str());
  }
}

void seqRaceTest::destroyUI() {
  destroyShaderPages();
  // The pointers are cleared only if a selector existed. A slot group made before the first
  // initializeUI therefore survives the call to destroyUI there and is taken over by the card
  // page.
  if (pSelector != nullptr) {
    pSelector->destroy();
    pSelector.reset();
    // The page and its controls went with the selector's tab.
    pCarSlot = nullptr;
    // With the pointer null, the flag returns to its state before a page took the group.
    bCarSlotOwned = true;
    apStatus[0] = apStatus[1] = nullptr;
    pCardText = nullptr;
    for (cButtonUI*& b : apCardButton) b = nullptr;
    pBrakeRotor = nullptr;
    for (cSliderUI*& s : apBrake) s = nullptr;
    pAura = nullptr;
    pClass = nullptr;
  }
}
