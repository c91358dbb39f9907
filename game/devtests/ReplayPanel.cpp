/*
 * Builds the replay panels' controls and ties a panel's life to the renderer debugger. Each
 * builder sets up a new control, appends it to its parent and returns it, so a caller keeps the
 * pointer only to reach it. tab makes the root of such a tree and release takes the whole tree
 * down.
 */
#include "game/devtests/ReplayPanel.h"

#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"

namespace replaypanel {

// The scale is set but the offset is multiplied, so a second call shrinks the offset again: 8
// becomes 6, then 4.5.
void smallText(cTextUI* control, bool scaleOffsetX) {
  control->setTextScale({1.0f, kTextScaleY});
  const _sSerial::_sVector2d o = control->getTextOffset();
  control->setTextOffset({scaleOffsetX ? o.x * kTextScaleY : o.x, o.y * kTextScaleY});
}

cButtonUI* button(iUIControl* parent, const char* label, float x, float y, float w, float h, bool react) {
  auto* b = new cButtonUI;
  b->setText(label);
  b->setPosition({x, y});
  b->setSize({w, h});
  smallText(b);
  b->setEnableReactUser(react);
  parent->addChild(b, iUIControl::kAPPEND);
  return b;
}

// Sets neither a size nor the small text; a caller that wants them applies them afterwards.
cCheckBoxUI* checkBox(iUIControl* parent, const char* label, float x, float y, bool checked) {
  auto* c = new cCheckBoxUI;
  c->setText(label);
  c->setPosition({x, y});
  c->setCheck(checked);
  parent->addChild(c, iUIControl::kAPPEND);
  return c;
}

cSliderUI* slider(iUIControl* parent, const char* label, float x, float y, float w, float h, float min, float max,
                  float snap, float value) {
  auto* s = new cSliderUI;
  s->setText(label);
  s->setPosition({x, y});
  s->setSize({w, h});
  s->setRange(min, max);
  // A snap of zero or less switches snapping off and passes 1 as the step.
  s->setEnableSnap(snap > 0.0f, snap > 0.0f ? snap : 1.0f);
  s->setValue(value);
  smallText(s);
  parent->addChild(s, iUIControl::kAPPEND);
  return s;
}

cTabUI* tab(const char* name, float x, float y, float w, float h) {
  auto* t = new cTabUI;
  t->setName(name);
  t->setPosition({x, y});
  t->setSize({w, h});
  t->minimize(true);
  // Without a debugger or top control the tab is still returned, attached to nothing, and release
  // still deletes it.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(t, iUIControl::kAPPEND);
  }
  return t;
}

cNullUI* page(iUIControl* parent, const char* name) {
  auto* p = new cNullUI;  // made with the name "NullUI"
  p->setName(name);
  parent->addChild(p, iUIControl::kAPPEND);
  return p;
}

void release(cTabUI*& tab) {
  if (tab == nullptr) return;
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    // Detached before the delete, so the top control keeps no pointer to a dead child.
    if (iUIControl* top = debugger->getTopUI()) top->removeChild(tab);
  }
  tab->destroy();
  delete tab;
  tab = nullptr;
}

}  // namespace replaypanel
