/*
 * Draws a clickable rectangle with play and skip variants, and tracks mouse drags as a small state
 * machine. The owner calls initialize once, then execute and draw each frame: execute rebuilds
 * ulFlags from the mouse, and draw picks the look from those flags or from slState. Shapes go
 * through cPrimitive as one begin, setVertex, end sequence each. The drag tracker is separate from
 * the buttons and keeps its state in its own ulFlags between calls.
 */
#include "game/util/ui/SimpleButton.h"

#include "engine/system/Interface.h"
#include "game/util/Primitive.h"
#include "game/util/ui/UIControl_local.h"

cSimpleButton::~cSimpleButton() = default;
cSimpleButtonPlay::~cSimpleButtonPlay() = default;
cSimpleButtonSkip::~cSimpleButtonSkip() = default;

void cSimpleButton::initialize(float left, float top, float right, float bottom) {
  fLeft = left;
  fTop = top;
  fRight = right;
  fBottom = bottom;
}

// Clearing ulFlags first makes each flag last one frame, so a caller has to read it before the
// next execute. Edges given in the wrong order, with fLeft above fRight for instance, can never be
// hit.
void cSimpleButton::execute() {
  ulFlags = 0;
  const _sSerial::_sVector2d m = ui_local::mousePosition();
  if (fLeft <= m.x && m.x <= fRight && fTop <= m.y && m.y <= fBottom) {
    if (ui_local::mouseWentDown()) ulFlags |= kFLAG_TRIGGER;
    if (ui_local::mouseHeld()) ulFlags |= kFLAG_HOLD;
  }
}

// The corners go row by row, left then right, not around the outline as in drawFrame.
void cSimpleButton::drawRectangle(_sSceneManager* sceneManager, const _sSerial::_sColor8& colour, float z) const {
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setColor(colour);
  cPrimitive::setVertex(fLeft, fTop, z);
  cPrimitive::setVertex(fRight, fTop, z);
  cPrimitive::setVertex(fLeft, fBottom, z);
  cPrimitive::setVertex(fRight, fBottom, z);
  cPrimitive::end(sceneManager);
}

void cSimpleButton::drawFilled(_sSceneManager* sceneManager) const {
  drawRectangle(sceneManager, _sSerial::_sColor8::white, 0.0f);
}

// The black backing has depth 0.1 and the outline 0, so the two do not lie in one plane. The line
// repeats its first corner as a fifth vertex to close the rectangle.
void cSimpleButton::drawFrame(_sSceneManager* sceneManager) const {
  drawRectangle(sceneManager, _sSerial::_sColor8::black, 0.1f);
  cPrimitive::begin(cPrimitive::kPRIM_LINE_2D);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  cPrimitive::setVertex(fLeft, fTop, 0.0f);
  cPrimitive::setVertex(fRight, fTop, 0.0f);
  cPrimitive::setVertex(fRight, fBottom, 0.0f);
  cPrimitive::setVertex(fLeft, fBottom, 0.0f);
  cPrimitive::setVertex(fLeft, fTop, 0.0f);
  cPrimitive::end(sceneManager);
}

void cSimpleButton::drawWhite(_sSceneManager* sceneManager, const float (*points)[2], uint32_t count) {
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  for (uint32_t i = 0; i < count; ++i) cPrimitive::setVertex(points[i][0], points[i][1], 0.0f);
  cPrimitive::end(sceneManager);
}

void cSimpleButton::draw(_sSceneManager* sceneManager, _sScene::SCENE_CALLBACK_ATTR) {
  if ((ulFlags & (kFLAG_TRIGGER | kFLAG_HOLD)) != 0) {
    drawFilled(sceneManager);
  } else {
    drawFrame(sceneManager);
  }
}

// The base call has to come first, since it sets the flag tested here. Only the press toggles, so
// holding the button down changes slState once: 0 to 1, and on the next press 1 to 0.
void cSimpleButtonPlay::execute() {
  cSimpleButton::execute();
  if ((ulFlags & kFLAG_TRIGGER) != 0) slState = (slState + 1) % 2;
}

void cSimpleButtonPlay::draw(_sSceneManager* sceneManager, _sScene::SCENE_CALLBACK_ATTR) {
  drawFrame(sceneManager);
  const float mid = (fTop + fBottom) / 2.0f;
  if (slState == 0) {
    const float triangle[3][2] = {{fLeft, fTop}, {fRight, mid}, {fLeft, fBottom}};
    drawWhite(sceneManager, triangle, 3);
  } else if (slState == 1) {
    // The pause bars stand at one and two thirds of the width and grow outwards by a fixed 4
    // units. From 100 to 130, x1 is 110 and x2 is 120, giving bars 106 to 110 and 120 to 124.
    // Below a width of 12 they stick out of the frame.
    const float x1 = fLeft + (fRight - fLeft) / 3.0f;
    const float x2 = fLeft + 2.0f * (fRight - fLeft) / 3.0f;
    const float left[4][2] = {{x1, fTop}, {x1, fBottom}, {x1 - 4.0f, fTop}, {x1 - 4.0f, fBottom}};
    const float right[4][2] = {{x2, fTop}, {x2, fBottom}, {x2 + 4.0f, fTop}, {x2 + 4.0f, fBottom}};
    drawWhite(sceneManager, left, 4);
    drawWhite(sceneManager, right, 4);
  }
}

void cSimpleButtonSkip::draw(_sSceneManager* sceneManager, _sScene::SCENE_CALLBACK_ATTR) {
  if ((ulFlags & (kFLAG_TRIGGER | kFLAG_HOLD)) != 0) {
    drawFilled(sceneManager);
    return;
  }
  drawFrame(sceneManager);
  const float mid = (fTop + fBottom) / 2.0f;
  if (slState == 0) {
    // The bar and the triangle's tip meet at a quarter of the width: from 100 to 140, b is 110 and
    // the bar spans 106 to 110. State 1 mirrors this, with b at 130.
    const float b = fLeft + (fRight - fLeft) / 4.0f;
    const float bar[4][2] = {{b, fTop}, {b, fBottom}, {b - 4.0f, fTop}, {b - 4.0f, fBottom}};
    const float triangle[3][2] = {{fRight, fTop}, {b, mid}, {fRight, fBottom}};
    drawWhite(sceneManager, bar, 4);
    drawWhite(sceneManager, triangle, 3);
  } else if (slState == 1) {
    const float b = fLeft + 3.0f * (fRight - fLeft) / 4.0f;
    const float bar[4][2] = {{b, fTop}, {b, fBottom}, {b + 4.0f, fTop}, {b + 4.0f, fBottom}};
    const float triangle[3][2] = {{fLeft, fTop}, {b, mid}, {fLeft, fBottom}};
    drawWhite(sceneManager, bar, 4);
    drawWhite(sceneManager, triangle, 3);
  }
}

void cMouseDrag::initialize() {
  slStartX = 0;
  slStartY = 0;
  slCurrentX = 0;
  slCurrentY = 0;
  ulFlags = 0;
}

// A drag needs the button held in two evaluations running: the first sets PENDING, the second
// records the start and sets DRAG and START, later ones keep DRAG alone. A button released after
// one evaluation drops back to no flags, so a short click never becomes a drag.
void cMouseDrag::evaluate() {
  const bool held = ui_local::mouseHeld();
  if ((ulFlags & kFLAG_DRAG) != 0) {
    if (!held) {
      ulFlags &= ~kFLAG_DRAG;
      ulFlags |= kFLAG_END;
    }
    ulFlags &= ~kFLAG_START;
    slCurrentX = _sInterface::getMousePosX();
    slCurrentY = _sInterface::getMousePosY();
  } else if ((ulFlags & kFLAG_PENDING) != 0) {
    ulFlags &= ~kFLAG_PENDING;
    if (held) {
      slStartX = _sInterface::getMousePosX();
      slStartY = _sInterface::getMousePosY();
      ulFlags |= kFLAG_DRAG | kFLAG_START;
    }
  } else {
    // A plain assignment, so END from the previous evaluation is cleared here.
    ulFlags = held ? kFLAG_PENDING : 0u;
  }
}
