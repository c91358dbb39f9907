// The slot viewer's conditions and slot panels.
#include "game/devviewers/SlotViewerPanels.h"

#include <cstdio>

#include "game/devtools/DevText.h"
#include "game/devviewers/SeqSlotViewer.h"
#include "game/playerdata/AvatarItem.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Builds two tabbed panels of list boxes and a button, and reads the user's choices back as
// integers. Both panels share the helpers below: makeTab and dropTab handle the tab's life, while
// page, label, list and button fill it. Each list entry carries a parameter, and paramOf turns the
// current selection into that number. The panels keep plain pointers to controls that belong to
// the tab, so they are valid only between initialize and destroy.
struct sEntry {
  const char* text;  // UTF-8
  int32_t param;
};

// One list of the conditions panel: its label, the label's text offset, the box's y and its
// entries (at most five).
struct sCondition {
  const char* label;
  float labelX, labelY;
  float y;
  sEntry entries[5];
  int32_t count;
};

// Rows stand in the order of cTestController::LIST. initialize uses one index for the row, the
// kept setting and apList, so a row moved alone would show and return another condition's value.
const sCondition kConditions[cTestController::kLISTS] = {
    {"性別", 20.0f, 60.0f, 40.0f, {{"男", 0}, {"女", 1}}, 2},
    {"課金", 20.0f, 80.0f, 60.0f, {{"なし", 0}, {"あり", 1}}, 2},
    {"パッチ開放", 20.0f, 100.0f, 80.0f, {{"第１弾", 0}, {"第２弾", 1}, {"第３弾", 2}, {"第４弾", 3}, {"第５弾", 4}}, 5},
    {"プレゼント系", 20.0f, 120.0f, 100.0f, {{"なし", 0}, {"あり", 1}}, 2},
    {"初期アバター", 20.0f, 140.0f, 120.0f, {{"デフォルト", 0}, {"キャラなし", 1}, {"ランダム", 2}}, 3},
};

constexpr float kListX = 150.0f;
constexpr float kListHeight = 18.0f;
constexpr float kConditionWidth = 210.0f;
constexpr float kConditionOpened = 128.0f;
constexpr float kItemWidth = 500.0f;
constexpr float kItemOpened = 400.0f;
// Indexed by the rarity that setItem has clamped to 0..2.
const char kRarity[3] = {'C', 'U', 'R'};

// A new tab at the panels' place, hung on the debugger's top control when there is one.
cTabUI* makeTab(const char* name, float width, float height) {
  auto* tab = new cTabUI;
  tab->setName(name);
  tab->setPosition({10.0f, 120.0f});
  tab->setSize({width, height});
  tab->setEnableVisible(true);
  tab->minimize(false);
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) {
      top->addChild(tab, iUIControl::kAPPEND);
      top->setEnableVisible(true);
    }
  }
  return tab;
}

// Off the top control (when it holds it) and deleted with its controls.
void dropTab(cTabUI*& tab) {
  if (tab == nullptr) return;
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    // The tab leaves its parent before it is deleted, so the top control keeps no pointer to freed
    // memory.
    if (iUIControl* top = debugger->getTopUI()) top->removeChild(tab);
  }
  delete tab;
  // tab is a reference to the panel's own pointer, so clearing it here turns a second destroy into
  // a no-op.
  tab = nullptr;
}

iUIControl* page(cTabUI* tab, const char* utf8) {
  auto* p = new cNullUI;
  p->setName(devtext::forControls(utf8).c_str());
  tab->addChild(p, iUIControl::kAPPEND);
  return p;
}

void label(iUIControl* parent, const char* utf8, float x, float y) {
  auto* t = new cTextUI;
  t->setTextScale({1.0f, 1.0f});
  t->setText(devtext::forControls(utf8).c_str());
  t->setTextOffset({x, y});
  parent->addChild(t, iUIControl::kAPPEND);
}

cListBoxUI* list(iUIControl* parent, float y, float width, float opened) {
  auto* l = new cListBoxUI;
  l->setPosition({kListX, y});
  l->setSize({width, kListHeight});
  l->setOpenedHeight(opened);
  parent->addChild(l, iUIControl::kAPPEND);
  return l;
}

cButtonUI* button(iUIControl* parent, const char* utf8) {
  auto* b = new cButtonUI;
  b->setText(devtext::forControls(utf8).c_str());
  b->setPosition({10.0f, 10.0f});
  b->setSize({140.0f, 20.0f});
  parent->addChild(b, iUIControl::kAPPEND);
  return b;
}

// Without a list or a valid selection the result is 0, which is also a real parameter, so callers
// cannot tell the two apart. The cast back to 32 bits restores negative parameters: kRANDOM,
// stored as an unsigned long with all bits set, comes out as -1 again.
int32_t paramOf(const cListBoxUI* l) {
  if (l == nullptr || l->getSelectedItemIndex() >= l->getItemNumber()) return 0;
  cListBoxUI::sItem item;
  l->getItem(l->getSelectedItemIndex(), item);
  return static_cast<int32_t>(item.ulParam);
}

// The kept setting as the list's selection: the entry of that parameter, the first otherwise.
void select(cListBoxUI* l, const sCondition& c, int32_t value) {
  // Matches by parameter and not by position, so entries may be reordered: a kept patch of 2
  // selects the third entry because its param is 2.
  for (int32_t i = 0; i < c.count; ++i) {
    if (c.entries[i].param != value) continue;
    l->setSelectedItemByIndex(static_cast<unsigned long>(i));
    return;
  }
  l->setSelectedItemByIndex(0);
}

}  // namespace

// ---- cTestController ----

cTestController::~cTestController() { cTestController::destroy(); }

void cTestController::initialize() {
  // Drops an earlier panel first, so calling initialize twice neither leaks a tab nor shows two.
  destroy();
  pTab = makeTab("1st Setting", 400.0f, 160.0f);
  iUIControl* p = page(pTab, " 条件設定 ");
  // Must follow the LIST order: sex, billing, patch, present, avatar. The bool becomes 0 or 1 to
  // match the entries' parameters.
  const int32_t kept[kLISTS] = {seqSlotViewer::_typeID, seqSlotViewer::_fMobileCharged ? 1 : 0, seqSlotViewer::_patch,
                                seqSlotViewer::_event, seqSlotViewer::_charaType};
  for (int32_t n = 0; n < kLISTS; ++n) {
    const sCondition& c = kConditions[n];
    label(p, c.label, c.labelX, c.labelY);
    cListBoxUI* l = list(p, c.y, kConditionWidth, kConditionOpened);
    for (int32_t i = 0; i < c.count; ++i) {
      l->addItem(devtext::forControls(c.entries[i].text).c_str(), static_cast<unsigned long>(c.entries[i].param), true);
    }
    select(l, c, kept[n]);
    apList[n] = l;
  }
  pButton = button(p, "中身設定に移行");
}

void cTestController::destroy() {
  dropTab(pTab);
  // The list boxes went with the tab, so their pointers are cleared too; getParam then answers 0
  // and isOnButton false.
  for (cListBoxUI*& l : apList) l = nullptr;
  pButton = nullptr;
}

bool cTestController::isOnButton() const { return pButton != nullptr && pButton->isOnReleased(); }

// An index outside 0..kLISTS - 1 gives 0 instead of reading past apList.
int32_t cTestController::getParam(LIST n) const { return n >= 0 && n < kLISTS ? paramOf(apList[n]) : 0; }

// ---- cItemSetter ----

cItemSetter::~cItemSetter() { cItemSetter::destroy(); }

void cItemSetter::initialize() {
  destroy();
  pTab = makeTab("Slot Setting", 700.0f, 100.0f);
  iUIControl* p = page(pTab, " スロット設定 ");
  label(p, "中身の設定", 20.0f, 60.0f);
  pList = list(p, 40.0f, kItemWidth, kItemOpened);
  // The random draw is the first entry and is selected at once, so getParam has a valid answer
  // before setItem adds any item.
  pList->addItem(devtext::forControls("完全ランダム").c_str(), static_cast<unsigned long>(kRANDOM), true);
  pList->setSelectedItemByIndex(0);
  pButton = button(p, "開(´・ω・｀)始");
}

void cItemSetter::destroy() {
  dropTab(pTab);
  pList = nullptr;
  pButton = nullptr;
}

bool cItemSetter::isOnButton() const { return pButton != nullptr && pButton->isOnReleased(); }

int32_t cItemSetter::getParam() const { return pList != nullptr ? paramOf(pList) : kRANDOM; }

void cItemSetter::setItem(const sAvatarItemEntry* item, long index) {
  if (pList == nullptr || item == nullptr) return;
  // The display name in the catalogue's Shift-JIS form, as the list prints it.
  char name[cAvatarItem::kNameSize];
  cAvatarItem::getidxname(name, item->index);
  // Keeps the index inside kRarity: -1 prints as C and 5 as R.
  const int32_t rarity = item->rarity < 0 ? 0 : (item->rarity > 2 ? 2 : item->rarity);
  char text[32 + cAvatarItem::kNameSize];
  // patch counts from 0 and is printed from 1: index 7, rarity 1 and patch 0 give "No.007 U ver.1
  // " and the name. snprintf cuts a text too long for the buffer.
  std::snprintf(text, sizeof text, "No.%03d %c ver.%d %s", static_cast<int>(item->index), kRarity[rarity],
                static_cast<int>(item->patch + 1), name);
  // The text goes in without devtext::forControls, unlike the literals above, because the name
  // already has the controls' encoding.
  pList->addItem(text, static_cast<unsigned long>(index), true);
}
