/*
 * Keeps the control tree sorted, moves the focus on a mouse press, walks the tree for updates and
 * drawing, and issues the 2D primitives. update, on the root, hit-tests first and then runs
 * onUpdate downwards; draw merely queues _onDraw, which later runs onDraw downwards. These walks
 * share one list order, front control first, which sortChildren derives from the sort keys.
 * Positions are relative to the parent, so each walk carries the offset down with it. The
 * pendingDraws table ties queued callbacks to controls that still exist.
 */
#include "game/util/ui/UIControl.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/math/zirn_vector4d.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_render_model_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/shader/zirn_shader_manager_base.h"
#include "engine/system/Interface.h"

namespace {

// Must stay equal to ui_local::kMouseLeft, or the focus would react to a different button than the
// controls' own press tests.
constexpr uint32_t kMouseLeft = 0x20000000u;

// Controls whose draw callback is queued and not yet run, with the number queued. The scene
// managers run the callbacks at the start of the next engine frame: a control deleted in between
// leaves this table, and its callbacks are skipped.
std::unordered_map<const iUIControl*, uint32_t>& pendingDraws() {
  static std::unordered_map<const iUIControl*, uint32_t> table;
  return table;
}

// The ancestors that record a focused descendant take or drop the sub-focus bit.
void markAncestors(iUIControl* control, bool on) {
  // Starts at the parent, because the control itself carries kSORT_FOCUS. An ancestor with update
  // order disabled is passed over and keeps its place among its siblings, but the walk goes on
  // above it.
  for (iUIControl* p = control->getParent(); p != nullptr; p = p->getParent()) {
    if (p->isEnableUpdateOrder()) p->setSubFocusBit(on);
  }
}

}  // namespace

const _sSerial::_sColor8 iUIControl::s_cInvalid{0xff606060u};

iUIControl::iUIControl(const char* type) : strType(type != nullptr ? type : "") {}

iUIControl::~iUIControl() {
  // Runs before the children go, so that a callback still holding this address finds no entry and
  // never dereferences it.
  pendingDraws().erase(this);
  iUIControl::destroy();
}

cNullUI::~cNullUI() = default;

void iUIControl::setName(const char* name) { strName = name != nullptr ? name : ""; }

void iUIControl::destroy() {
  // The list is emptied before the first delete, so code that reaches this control from a child's
  // destructor sees no half-deleted children.
  std::vector<iUIControl*> children;
  children.swap(vecChild);
  for (iUIControl* child : children) delete child;
}

// Takes ownership: destroy deletes the child, so it must be non-null and in no other control's
// list. With three children, index 1 makes it the second, while 3 or kAPPEND puts it last. The
// place holds only among equal sort keys, since the next sortChildren orders by key.
bool iUIControl::addChild(iUIControl* child, unsigned long index) {
  child->pParent = this;
  if (index < vecChild.size()) {
    vecChild.insert(vecChild.begin() + static_cast<std::ptrdiff_t>(index), child);
  } else {
    vecChild.push_back(child);
  }
  return true;
}

// Hands the child back without deleting it; from then on the caller owns it.
bool iUIControl::removeChild(iUIControl* child) {
  if (child == nullptr || child->pParent != this) return false;
  const auto it = std::find(vecChild.begin(), vecChild.end(), child);
  // setParent changes only the pointer, so a control can name this one as its parent without being
  // in the list.
  if (it == vecChild.end()) return false;
  vecChild.erase(it);
  return true;
}

void iUIControl::setSize(const _sSerial::_sVector2d& size) { v2Size = size; }

void iUIControl::setEnableReactUser(bool on) { bReactUser = on; }

bool iUIControl::isOverlapped(const _sSerial::_sVector2d& local) const {
  return isOverlapped(local, _sSerial::_sVector2d{0.0f, 0.0f}, v2Size);
}

// The point is in the parent's coordinates: at position (10, 20), point (15, 25) becomes (5, 5)
// for the children and the own test. Children are asked first, so the deepest control wins, and a
// child reaching outside this rectangle can still be hit. A hidden control hides its whole subtree
// from the mouse.
iUIControl* iUIControl::getOverlapped(const _sSerial::_sVector2d& point) {
  if (!bVisible) return nullptr;
  const _sSerial::_sVector2d local = uiSub(point, v2Position);
  sortChildren();
  for (iUIControl* child : vecChild) {
    if (iUIControl* hit = child->getOverlapped(local)) return hit;
  }
  return isOverlapped(local) ? this : nullptr;
}

bool iUIControl::isEnableReactWheel() const { return false; }

void iUIControl::dump(unsigned long indent) const {
  for (const iUIControl* child : vecChild) child->dump(indent + 1);
}

void iUIControl::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  sortChildren();
  const _sSerial::_sVector2d own = uiAdd(base, v2Position);
  // A child's update may not change this list; iterate over a copy all the same, so that a
  // control that reorders its siblings cannot invalidate the loop.
  const std::vector<iUIControl*> children = vecChild;
  // The copy holds raw pointers, so a child's onUpdate must not delete a sibling that comes later
  // in it.
  for (iUIControl* child : children) child->onUpdate(own);
}

void iUIControl::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const _sSerial::_sVector2d own = uiAdd(base, v2Position);
  // Reverse order draws the front child last, on top of its siblings, which matches getOverlapped
  // asking it first.
  for (auto it = vecChild.rbegin(); it != vecChild.rend(); ++it) (*it)->onDraw(own);
}

// Flag and key bit change together. The bit outranks the order: a focused control of order 5 has
// key 0x80000005 and sorts before a sibling with 0x0000ffff. A previous holder is not cleared
// here; update does that.
void iUIControl::setEnableFocus(bool on) {
  bFocus = on;
  if (on) {
    ulSortKey |= kSORT_FOCUS;
  } else {
    ulSortKey &= ~kSORT_FOCUS;
  }
}

// Leaves bFocus alone, so getFocused does not mistake an ancestor for the holder.
void iUIControl::setSubFocusBit(bool on) {
  if (on) {
    ulSortKey |= kSORT_SUBFOCUS;
  } else {
    ulSortKey &= ~kSORT_SUBFOCUS;
  }
}

iUIControl* iUIControl::getFocused() {
  if (bFocus) return this;
  for (iUIControl* child : vecChild) {
    if (iUIControl* found = child->getFocused()) return found;
  }
  return nullptr;
}

const iUIControl* iUIControl::getFocused() const { return const_cast<iUIControl*>(this)->getFocused(); }

void iUIControl::update() {
  // Only the root moves the focus, and only on a press. It does so before onUpdate, so the
  // controls already see the new holder in this frame.
  if (pParent == nullptr && _sInterface::checkTrgOn(_sInterface::kPORT_1, kMouseLeft)) {
    const _sSerial::_sVector2d mouse{static_cast<float>(_sInterface::getMousePosX()),
                                     static_cast<float>(_sInterface::getMousePosY())};
    iUIControl* oldHolder = getFocused();
    iUIControl* newHolder = getOverlapped(mouse);
    if (oldHolder != newHolder) {
      if (oldHolder != nullptr) {
        // The old chain is cleared before the new one is marked, because the two can share
        // ancestors; the other way round, those would lose the bit just set. A press that hits
        // nothing simply drops the focus.
        oldHolder->setEnableFocus(false);
        markAncestors(oldHolder, false);
      }
      if (newHolder != nullptr) {
        newHolder->setEnableFocus(true);
        markAncestors(newHolder, true);
      }
    }
  }
  onUpdate(_sSerial::_sVector2d{0.0f, 0.0f});
}

void iUIControl::draw(_sSceneManager* sceneManager) {
  if (!bVisible || sceneManager == nullptr) return;
  // Counts rather than flags: a control queued twice keeps its entry until its second callback has
  // run.
  ++pendingDraws()[this];
  sceneManager->addCallBack(0, &iUIControl::_onDraw, this);
}

void iUIControl::_onDraw(void* control) {
  auto& pending = pendingDraws();
  const auto it = pending.find(static_cast<const iUIControl*>(control));
  if (it == pending.end()) return;
  // The entry is settled before onDraw, because drawing code that queues or deletes controls
  // changes this table and could invalidate the iterator.
  if (--it->second == 0) pending.erase(it);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(0), _sScene::kCMPKIND_LESSEQUAL, false);
  static_cast<iUIControl*>(control)->onDraw(_sSerial::_sVector2d::zero);
}

// Stability keeps siblings with equal keys from swapping places. Sorting moves the entries
// themselves, so a getChild index is valid only until the next sort.
void iUIControl::sortChildren() { std::stable_sort(vecChild.begin(), vecChild.end(), sortUI()); }

bool iUIControl::isOverlapped(const _sSerial::_sVector2d& point, const _sSerial::_sVector2d& position,
                              const _sSerial::_sVector2d& size) {
  // With x 10 and width 20, any point strictly between 9 and 31 hits.
  return position.x - 1.0f < point.x && point.x < position.x + size.x + 1.0f && position.y - 1.0f < point.y &&
         point.y < position.y + size.y + 1.0f;
}

bool iUIControl::isVisible(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size) {
  bool on = false;
  _sRender::getEnableScissorTest(&on);
  if (!on) return true;
  _sScreenCoord s;
  _sRender::getScissor(&s);
  const auto px = static_cast<int32_t>(position.x);
  const auto py = static_cast<int32_t>(position.y);
  const auto pw = static_cast<int32_t>(size.x);
  const auto ph = static_cast<int32_t>(size.y);
  // Two spans overlap when their joint extent is shorter than the sum of their lengths. Spans
  // 0..10 and 5..15 give 15 < 20, a hit; 0..10 and 10..20 give 20 < 20, so merely touching counts
  // as a miss.
  const bool h = std::max(px + pw, s.slX + s.slWidth) - std::min(px, s.slX) < pw + s.slWidth;
  const bool v = std::max(py + ph, s.slY + s.slHeight) - std::min(py, s.slY) < ph + s.slHeight;
  return h && v;
}

void iUIControl::trimRect(_sScreenCoord& rect, const _sScreenCoord& clip) {
  const int32_t u = std::max(rect.slX + rect.slWidth, clip.slX + clip.slWidth) - std::min(rect.slX, clip.slX);
  if (u < rect.slWidth + clip.slWidth) {
    rect.slX = std::max(rect.slX, clip.slX);
    // The overlap is the sum of the lengths minus the joint extent: 0..10 cut by 5..15 starts at 5
    // with width 20 - 15 = 5. A disjoint rectangle gets width 0.
    rect.slWidth = rect.slWidth + clip.slWidth - u;
  } else {
    rect.slWidth = 0;
  }
  const int32_t v = std::max(rect.slY + rect.slHeight, clip.slY + clip.slHeight) - std::min(rect.slY, clip.slY);
  if (v < rect.slHeight + clip.slHeight) {
    rect.slY = std::max(rect.slY, clip.slY);
    rect.slHeight = rect.slHeight + clip.slHeight - v;
  } else {
    rect.slHeight = 0;
  }
}

// Sets the complete state it depends on for each call, so the result does not hinge on what was
// drawn before. The blend mode and factors matter only with alphaBlend on.
void iUIControl::drawPrimitive(const void* vertices, uint32_t count, _sScene::PRIMITIVE_TYPE primitiveType,
                               uint32_t vertexFormat, const _sSerial::_sColor8& colour, _sSerial::_sTexture* texture,
                               bool alphaBlend, _sScene::BLEND_MODE blendMode, _sScene::BLEND_FACTOR srcFactor,
                               _sScene::BLEND_FACTOR dstFactor) {
  // 1.
  _sRender::set2DScreenMatrix();
  // 2.
  _sRender::setEnableAlphaBlend(alphaBlend);
  if (alphaBlend) _sRender::setBlendMode(blendMode, srcFactor, dstFactor);
  // 3.
  _sRender::setEnablePunchThrough(false, 0);
  // 4.
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_LESSEQUAL, false);
  // 5.
  int32_t bias = 0;
  float slope = 0.0f;
  _sRender::getDepthBias(&bias, &slope);
  // The slope is compared with the float epsilon, so rounding residue does not trigger a reset.
  if (bias != 0 || std::abs(slope) > 1.1920929e-7f) _sRender::applyDepthBias(0, 0.0f);
  // 6.
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  // 7.
  _sRender::setColorMask(true, true, true, true);
  // 8.
  constexpr float kByte = 0.003921569f;
  // Scales bytes to 0..1; 255 * kByte is about 1.
  _sRender::setMaterialColor(_sSerial::_sVector4d{colour.getRed() * kByte, colour.getGreen() * kByte,
                                                  colour.getBlue() * kByte, colour.getAlpha() * kByte});
  // 9.
  _sRender::loadTexture(0, texture);
  // 10.
  _sRenderModel::setUVAnim(_sSerial::_sVector2d{1.0f, 1.0f}, _sSerial::_sVector2d{0.0f, 0.0f}, 0);
  // 11.
  uint32_t description = (vertexFormat & 0x2u) != 0 ? 0x102u : 0x2u;
  if ((vertexFormat & 0x8u) != 0) description += 0x400u;
  if ((vertexFormat & 0x20u) != 0) description += 0x10000u;
  _sRender::loadShader(static_cast<unsigned long>(description), 0);
  // 12.
  _sRender::drawVerticesUP(primitiveType, count, vertices, vertexFormat);
}

void iUIControl::fillRectangle(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size,
                               const _sSerial::_sColor8& colour, bool alphaBlend, _sScene::BLEND_MODE blendMode,
                               _sScene::BLEND_FACTOR srcFactor, _sScene::BLEND_FACTOR dstFactor) {
  const float x = position.x;
  const float y = position.y;
  const float w = size.x;
  const float h = size.y;
  // Strip order: both triangles share the diagonal from the second to the third vertex. The
  // winding is irrelevant as culling is off.
  const float v[4][3] = {{x, y, 0.0f}, {x, y + h, 0.0f}, {x + w, y, 0.0f}, {x + w, y + h, 0.0f}};
  drawPrimitive(v, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 1, colour, nullptr, alphaBlend, blendMode, srcFactor,
                dstFactor);
}

void iUIControl::drawFrame(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size,
                           const _sSerial::_sColor8& a, const _sSerial::_sColor8& b, bool, _sScene::BLEND_MODE) {
  const auto pc = [](float x, float y, const _sSerial::_sColor8& c) {
    return _sPolyVertexPC{x, y, 0.0f, c.ulColor};
  };
  const float x = position.x;
  const float y = position.y;
  const float w = size.x;
  const float h = size.y;
  // The corner (x + w, y) appears twice, once per colour, so the colour switches there instead of
  // fading along an edge. Left and top take a, right and bottom take b.
  const _sPolyVertexPC v[6] = {pc(x, y + h, a), pc(x, y, a),         pc(x + w, y, a),
                               pc(x + w, y, b), pc(x + w, y + h, b), pc(x, y + h, b)};
  drawPrimitive(v, 6, _sScene::kPRIMITIVETYPE_LINESTRIP, 9, _sSerial::_sColor8::white, nullptr, false,
                _sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
}
