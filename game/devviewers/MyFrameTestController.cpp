// cMyFrameTestController: the frame test's panel, its lists, previews and grid.
#include "game/devviewers/MyFrameTestController.h"

#include <cstdio>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/math/zirn_random_core.h"
#include "engine/system/Interface.h"
#include "game/devtools/TextureUI.h"
#include "game/playerdata/Avatar.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/screens2d/VostMyFrame.h"
#include "game/util/LittleEndian.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Builds three debugger tabs for looking at the frame designs and keeps their pictures current.
// initialize() lays out the controls and fills the lists, update() does the work of one frame, and
// destroy() stores the list selections before it frees textures and tabs. An update fills one grid
// cell, follows the mouse, reads the keys and, if the chosen design or the avatar kind changed,
// makes a new preview. Preview and grid share the avatar kind and the two item sets, so a key used
// in one tab also changes what the other makes next.
constexpr int32_t kDesignsExamined = 256;
constexpr float kCell = 64.0f;
constexpr float kCellPitch = 67.0f;
constexpr float kStripSize = 256.0f;

// One generator step per call, so the number and order of calls decide which avatar a given
// generator state yields.
uint32_t draw16() { return _sRandom::getRandMT_U32() & 0xFFFFu; }

// An item that stays only when, with rolls, a second draw's (y mod 99) + 1 lies above the bar.
int32_t kept(int32_t item, uint32_t bar, bool rolls) { return rolls && (draw16() % 99u) + 1u <= bar ? 0 : item; }

// Word i of the six little-endian words in a header; i must lie in 0 to 5.
int32_t value(const uint8_t header[24], int i) { return static_cast<int32_t>(le::get32(header + 4 * i)); }

// The result is never null: a design outside the name table, or one without a name, gets an empty
// string.
const char* designName(int32_t design) {
  const char* name = design >= 0 && design < cVostMyFrame::kDesigns ? cVostMyFrame::_pTextureName[design].pick() : nullptr;
  return name != nullptr ? name : "";
}

// The tab is made even without a debugger to hang it on, so the caller holds the pointer either
// way and gives it back through detach(). Controls belong on the page returned through the last
// argument, not on the tab itself.
cTabUI* tab(const char* name, float x, float y, float w, float h, const char* pageName, iUIControl** page) {
  auto* t = new cTabUI;
  t->setName(name);
  t->setPosition({x, y});
  t->setSize({w, h});
  t->setEnableVisible(true);
  t->minimize(false);
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) {
      top->setEnableVisible(true);
      top->addChild(t, iUIControl::kAPPEND);
    }
  }
  auto* p = new cNullUI;
  p->setName(pageName);
  t->addChild(p, iUIControl::kAPPEND);
  *page = p;
  return t;
}

cListBoxUI* listBox(iUIControl* page, float x, float y, float w) {
  auto* l = new cListBoxUI;
  l->setPosition({x, y});
  l->setSize({w, 18.0f});
  l->setOpenedHeight(256.0f);
  page->addChild(l, iUIControl::kAPPEND);
  return l;
}

cTextureUI* view(iUIControl* page, float x, float y, float size) {
  auto* v = new cTextureUI;
  v->setPosition({x, y});
  v->setSize({size, size});
  v->setFlipV(true);
  page->addChild(v, iUIControl::kAPPEND);
  return v;
}

// Clears the caller's pointer as well, which makes a second call do nothing.
void releaseTexture(_sSerial::_sTexture*& texture) {
  if (texture == nullptr) return;
  cRenderer::destroyTexture(texture);
  texture->unlink();
  texture = nullptr;
}

// The tab leaves the debugger's top control before it is deleted; otherwise that control would
// keep a dead child.
void detach(cTabUI*& t) {
  if (t == nullptr) return;
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->removeChild(t);
  }
  delete t;
  t = nullptr;
}

// The frame id an item of the design list carries (0 past its end).
int32_t designFrame(const cListBoxUI* list, uint32_t index) {
  if (list == nullptr || index >= list->getItemNumber()) return 0;
  cListBoxUI::sItem item;
  list->getItem(index, item);
  return static_cast<int32_t>(item.ulParam);
}

bool triggered(unsigned long bit) { return _sInterface::checkTrgOn(_sInterface::kPORT_1, bit); }

}  // namespace

// The kinds stand in the order body 0, none, body 1, and the ends hold. Up takes 0 to -1 and -1 to
// 1 and leaves 1 alone; down takes 1 to -1 and -1 to 0 and leaves 0 alone.
int32_t cMyFrameTestController::stepKind(int32_t kind, bool up) {
  // Along 0, -1, 1.
  if (up) return kind == kKIND_BODY0 ? kKIND_NONE : kKIND_BODY1;
  return kind == kKIND_BODY1 ? kKIND_NONE : kKIND_BODY0;
}

int32_t cMyFrameTestController::stripCell(int32_t n, int32_t k, int32_t count) {
  if (count <= 0) return 0;
  // View 2 is the hovered cell itself. A remainder in C++ keeps the sign of the dividend, so count
  // is added before the second one: n = 0, k = 0, count = 140 gives -2, then 138. With fewer than
  // five designs cells repeat.
  return ((n + k - 2) % count + count) % count;
}

// Each item has its own id range: 1-23, 25-140, 142-178, 180-224, 226-263, 265-277 and 279-389.
// With rolls, items 1, 4 and 5 become 0 for 4, 79 and 69 of the 99 possible remainders, and the
// set costs ten draws instead of seven.
void cMyFrameTestController::drawBody0(int32_t items[kAvatarItems], bool rolls) {
  items[0] = static_cast<int32_t>(draw16() % 23u) + 1;
  items[1] = kept(static_cast<int32_t>(draw16() % 116u) + 25, 4, rolls);
  items[2] = static_cast<int32_t>(draw16() % 37u) + 142;
  items[3] = static_cast<int32_t>(draw16() % 45u) + 180;
  items[4] = kept(static_cast<int32_t>(draw16() % 38u) + 226, 79, rolls);
  items[5] = kept(static_cast<int32_t>(draw16() % 13u) + 265, 69, rolls);
  items[6] = static_cast<int32_t>(draw16() % 111u) + 279;
}

// Same scheme as drawBody0() with the ranges 1-20, 22-142, 144-181, 183-215, 217-255, 257-269 and
// 271-387. The two sets of ids overlap, so an id means little without its body type.
void cMyFrameTestController::drawBody1(int32_t items[kAvatarItems], bool rolls) {
  items[0] = static_cast<int32_t>(draw16() % 20u) + 1;
  items[1] = kept(static_cast<int32_t>(draw16() % 121u) + 22, 4, rolls);
  items[2] = static_cast<int32_t>(draw16() % 38u) + 144;
  items[3] = static_cast<int32_t>(draw16() % 33u) + 183;
  items[4] = kept(static_cast<int32_t>(draw16() % 39u) + 217, 79, rolls);
  items[5] = kept(static_cast<int32_t>(draw16() % 13u) + 257, 69, rolls);
  items[6] = static_cast<int32_t>(draw16() % 117u) + 271;
}

void cMyFrameTestController::randomAvatar() {
  if (slKind == kKIND_BODY1) {
    drawBody1(aslBody1, true);
  } else {
    drawBody0(aslBody0, true);
  }
}

void cMyFrameTestController::initialize() {
  // "My Frame": the four frame lists and the decide button.
  iUIControl* page = nullptr;
  pFrameTab = tab("My Frame", 10.0f, 120.0f, 230.0f, 125.0f, " SELECT ", &page);
  int32_t listed = 0;
  for (int32_t l = 0; l < kLists; ++l) apList[l] = listBox(page, 10.0f, 40.0f + 20.0f * static_cast<float>(l), 210.0f);
  uint8_t header[24];
  // The walk ends at the first design without a header, so a gap in the numbering hides whatever
  // follows it.
  for (int32_t design = 0; design < kDesignsExamined && getMyFrameDataHeader(design, header); ++design) {
    if ((value(header, 2) == 0 && value(header, 4) == 0) || value(header, 0) == -1 || listed >= kMaxFrames) continue;
    // The row number in the four lists equals this index, because every listed design is added to
    // all of them; getMyFrameNo() relies on that.
    aslFrameId[listed] = value(header, 0);
    for (cListBoxUI* l : apList) l->addItem(designName(design), static_cast<unsigned long>(listed), true);
    ++listed;
  }
  for (int32_t l = 0; l < kLists; ++l) {
    // A stored selection beyond the rows listed this time is dropped, and the list keeps its own
    // default.
    if (gSelectMyFrame[l] >= 0 && gSelectMyFrame[l] < listed) apList[l]->setSelectedItemByIndex(static_cast<uint32_t>(gSelectMyFrame[l]));
  }
  pDecide = new cButtonUI;
  pDecide->setText("決(｀・ω・´)定");
  pDecide->setPosition({10.0f, 10.0f});
  pDecide->setSize({140.0f, 20.0f});
  page->addChild(pDecide, iUIControl::kAPPEND);

  // "My Frame View": the preview, the design list and the size list.
  pViewTab = tab("My Frame View", 250.0f, 120.0f, 334.0f, 354.0f, " VIWE ", &page);
  pPreview = view(page, 12.0f, 32.0f, static_cast<float>(kMaxSize));
  pDesigns = listBox(page, 10.0f, 10.0f, 210.0f);
  for (int32_t design = 0; design < kDesignsExamined && getMyFrameDataHeader(design, header); ++design) {
    if (value(header, 2) == 0 && value(header, 4) == 0) continue;
    // Here the item carries the frame id itself, not a row number as in the four lists above.
    // Designs with id -1 are not skipped, so rows of the two kinds of list need not match.
    pDesigns->addItem(designName(design), static_cast<unsigned long>(value(header, 0)), true);
  }
  pDesigns->setSelectedItemByIndex(0);
  pSizes = listBox(page, 230.0f, 10.0f, 50.0f);
  // Row i stands for size 128 + i, which getMyFrameSize() reverses; the first selection, row 128,
  // is therefore size 256.
  for (int32_t size = kMinSize; size <= kMaxSize; ++size) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", size);
    pSizes->addItem(text, static_cast<unsigned long>(size), true);
  }
  pSizes->setSelectedItemByIndex(kFirstSizeIndex);

  // "My Frame View2": the grid and the magnified strip.
  pGridTab = tab("My Frame View2", 20.0f, 30.0f, 1360.0f, 768.0f, " VIWE2 ", &page);
  // Twenty cells to a row: cell 21 falls in column 1, row 1, at x = 10 + 67 = 77 and y = 276 + 67
  // = 343.
  for (int32_t n = 0; n < kGridCells; ++n) {
    apGrid[n] = view(page, 10.0f + kCellPitch * static_cast<float>(n % kGridColumns),
                     276.0f + kCellPitch * static_cast<float>(n / kGridColumns), kCell);
  }
  for (int32_t k = 0; k < kStrip; ++k) apStrip[k] = view(page, 10.0f + 270.0f * static_cast<float>(k), 10.0f, kStripSize);

  const uint32_t designs = pDesigns->getItemNumber();
  // Only the first 140 designs get a cell. This count also bounds the hover test and the strip's
  // wrap-around.
  slDesigns = designs < static_cast<uint32_t>(kGridCells) ? static_cast<int32_t>(designs) : kGridCells;
  slPending = slDesigns;
  // Without rolls no item is emptied, so both body types start with a complete set.
  drawBody0(aslBody0, false);
  drawBody1(aslBody1, false);
}

void cMyFrameTestController::destroy() {
  for (int32_t l = 0; l < kLists; ++l) {
    // The selection has to be read while the list still exists, thus before detach() deletes the
    // tabs.
    if (apList[l] != nullptr) gSelectMyFrame[l] = static_cast<int32_t>(apList[l]->getSelectedItemIndex());
    apList[l] = nullptr;
  }
  releaseTexture(pPreviewTexture);
  for (_sSerial::_sTexture*& t : apGridTexture) releaseTexture(t);
  detach(pFrameTab);
  detach(pViewTab);
  detach(pGridTab);
  // These controls were children of the deleted tabs, so the pointers are only cleared, not
  // deleted.
  pDecide = nullptr;
  pPreview = nullptr;
  pDesigns = pSizes = nullptr;
  for (cTextureUI*& v : apStrip) v = nullptr;
  for (cTextureUI*& v : apGrid) v = nullptr;
}

bool cMyFrameTestController::isOnButton() const { return pDecide != nullptr && pDecide->isOnReleased(); }

int32_t cMyFrameTestController::getMyFrameNo(int list) const {
  if (list < 0 || list >= kLists || apList[list] == nullptr || apList[list]->getItemNumber() == 0) return 0;
  const uint32_t index = apList[list]->getSelectedItemIndex();
  return index < static_cast<uint32_t>(kMaxFrames) ? aslFrameId[index] : 0;
}

int32_t cMyFrameTestController::getMyFrameSize() const {
  return (pSizes != nullptr ? static_cast<int32_t>(pSizes->getSelectedItemIndex()) : 0) + kMinSize;
}

// The caller owns the texture returned. Kind none is body type 0 with all seven items 0.
_sSerial::_sTexture* cMyFrameTestController::makeAvatar(int32_t frameId) const {
  static const int32_t kNone[kAvatarItems] = {};
  switch (slKind) {
    case kKIND_BODY1: return createAvatar(1, aslBody1, frameId);
    case kKIND_BODY0: return createAvatar(0, aslBody0, frameId);
    default: return createAvatar(0, kNone, frameId);
  }
}

void cMyFrameTestController::fillGridCell() {
  if (slPending <= 0) return;
  // Counts down, so a refill of 140 cells makes cell 139 first and cell 0 last, one avatar per
  // update instead of all at once.
  const int32_t n = --slPending;
  releaseTexture(apGridTexture[n]);
  apGridTexture[n] = makeAvatar(designFrame(pDesigns, static_cast<uint32_t>(n)));
  if (apGrid[n] != nullptr) apGrid[n]->setTexture(apGridTexture[n]);
}

void cMyFrameTestController::hover() {
  if (pGridTab == nullptr) return;
  const float mx = static_cast<float>(_sInterface::getMousePosX());
  const float my = static_cast<float>(_sInterface::getMousePosY());
  // Cell positions are relative to the tab, so its present position is added before comparing with
  // the mouse.
  const _sSerial::_sVector2d at = pGridTab->getPosition();
  for (int32_t n = 0; n < slDesigns; ++n) {
    if (apGrid[n] == nullptr) continue;
    const float x = at.x + apGrid[n]->getPosition().x;
    const float y = at.y + apGrid[n]->getPosition().y;
    // Both edges count as inside. Cells are 64 wide at a pitch of 67, so at most one matches; over
    // a gap the strip keeps what it shows.
    if (mx < x || my < y || mx > x + kCell || my > y + kCell) continue;
    for (int32_t k = 0; k < kStrip; ++k) apStrip[k]->setTexture(apGridTexture[stripCell(n, k, slDesigns)]);
  }
}

void cMyFrameTestController::keys(bool& newPreview) {
  if (pViewTab != nullptr && pViewTab->isEnableFocus() && pDesigns != nullptr && pDesigns->getItemNumber() > 0) {
    const uint32_t count = pDesigns->getItemNumber();
    const uint32_t at = pDesigns->getSelectedItemIndex();
    if (triggered(0x1)) {
      pDesigns->setSelectedItemByIndex(at == 0 ? count - 1 : at - 1);
    } else if (triggered(0x2)) {
      pDesigns->setSelectedItemByIndex(at + 1 >= count ? 0 : at + 1);
    } else if (triggered(0x8)) {
      slKind = stepKind(slKind, true);
      // Stepping the kind leaves the frame id as it was, so update() needs this flag to make a new
      // preview.
      newPreview = true;
    } else if (triggered(0x4)) {
      slKind = stepKind(slKind, false);
      newPreview = true;
    } else if (triggered(0x40)) {
      bKeepAvatar = !bKeepAvatar;
    }
  }
  if (pGridTab != nullptr && pGridTab->isEnableFocus() && (triggered(0x8) || triggered(0x4))) {
    slKind = stepKind(slKind, triggered(0x8));
    slPending = slDesigns;
    // Must follow the step, because the set redrawn is that of the current kind. The grid does
    // this whatever bKeepAvatar says.
    randomAvatar();
    // The strip borrows the grid's textures, which the refill releases one by one; hover() fills
    // the strip again.
    for (cTextureUI* v : apStrip) v->setTexture(nullptr);
  }
}

void cMyFrameTestController::update() {
  fillGridCell();
  hover();
  bool newPreview = false;
  keys(newPreview);
  const auto size = static_cast<float>(getMyFrameSize());
  // Only the view is resized; the texture stays, so a new size costs no new avatar.
  if (pPreview != nullptr) pPreview->setSize({size, size});
  const int32_t frameId = pDesigns != nullptr ? designFrame(pDesigns, pDesigns->getSelectedItemIndex()) : 0;
  // slPreviewFrame starts at -1, so the first update makes a preview for any other id.
  if (frameId == slPreviewFrame && !newPreview) return;
  slPreviewFrame = frameId;
  releaseTexture(pPreviewTexture);
  if (!bKeepAvatar) randomAvatar();
  pPreviewTexture = makeAvatar(frameId);
  if (pPreview != nullptr) pPreview->setTexture(pPreviewTexture);
}
