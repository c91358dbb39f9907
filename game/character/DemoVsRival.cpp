/*
 * Runs the versus banner as two lanes, each with a state that goes from 0 (start) through 1
 * (coming in), 2 (hold) and 3 (fading out) to 4 (done). update first lets finished animators move
 * their lane to its next state, then steps the animators; draw only reads their current values.
 * Lane A places and colours the rival, course and order panels together, while lane B only colours
 * the explanation panel, which stands still.
 */
#include "game/character/DemoVsRival.h"

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/character/DemoDatabase.h"
#include "game/devviewers/ActLinear.h"
#include "game/renderer/Renderer.h"
#include "game/util/Primitive.h"

const float cDemoVsRival::xStart = -256.0f;
const float cDemoVsRival::xEnd = 492.0f;
// The course panel's distance from the rival's panel: at rest it stands at 492 - 472 = 20, and it
// starts the slide at -728.
const float cDemoVsRival::xOffset = -472.0f;
const _sSerial::_sColor8 cDemoVsRival::colStart{0x00FFFFFFu};
const _sSerial::_sColor8 cDemoVsRival::colEnd{0xFFFFFFFFu};

cDemoVsRival::cDemoVsRival()
    : pPositionA(&positionA), pColorA(&colorA), pPositionB(&positionB), pColorB(&colorB) {}

// Rewinds the count and puts the value at the start, so an animator can be reused for the next
// state and a draw before its next update already reads the new start.
void cDemoVsRival::set(cActFloatLinear& a, float start, float end, int32_t frames, bool stop) {
  a.fStart = start;
  a.fEnd = end;
  a.slDuration = frames;
  a.slCount = 0;
  a.fValue = start;
  a.bStop = stop;
}

void cDemoVsRival::set(cActColor8Linear& a, _sSerial::_sColor8 start, _sSerial::_sColor8 end, int32_t frames) {
  a.colStart = start;
  a.colEnd = end;
  a.slDuration = frames;
  a.slCount = 0;
  a.colValue = start;
}

// Animators reset by a state change take their first step in the same call, because the stepping
// comes last. Without lane A the early return also leaves lane B where it is.
void cDemoVsRival::update() {
  // 1.
  if (!hasLaneA()) {
    slStateA = 4;
    return;
  }
  // 2.
  switch (slStateA) {
    case 0:
      set(*pPositionA, xStart, xEnd, kSlideFrames, true);
      set(*pColorA, colStart, colEnd, kSlideFrames);
      slStateA = 1;
      break;
    case 1:
      // Position and colour were started together over the same 15 frames, so the position alone
      // decides the end of the slide. It is then reused as the hold's timer, running from xEnd to
      // xEnd.
      if (act_linear::isFinished(*pPositionA)) {
        set(*pPositionA, xEnd, xEnd, kHoldFrames, true);
        slStateA = 2;
      }
      break;
    case 2:
      if (act_linear::isFinished(*pPositionA)) {
        set(*pColorA, colEnd, colStart, kFadeFrames);
        slStateA = 3;
      }
      break;
    case 3:
      if (act_linear::isFinished(*pColorA)) slStateA = 4;
      break;
    default:
      break;
  }
  // 3.
  if (pPositionB != nullptr && pColorB != nullptr) {
    switch (slStateB) {
      case 0:
        set(*pPositionB, xEnd, xEnd, kSlideFrames, true);
        set(*pColorB, colStart, colEnd, kSlideFrames);
        slStateB = 1;
        break;
      case 1:
        if (act_linear::isFinished(*pColorB)) {
          set(*pPositionB, xEnd, xEnd, kHoldFrames, true);
          set(*pColorB, colEnd, colEnd, kHoldFrames);
          slStateB = 2;
        }
        break;
      case 2:
        // draw never reads lane B's position; it only counts the 450 frames of the hold, during
        // which the colour stays at colEnd.
        if (act_linear::isFinished(*pPositionB)) {
          set(*pColorB, colEnd, colStart, kFadeFrames);
          slStateB = 3;
        }
        break;
      case 3:
        if (act_linear::isFinished(*pColorB)) slStateB = 4;
        break;
      default:
        break;
    }
  }
  // 4.
  pPositionA->update();
  pColorA->update();
  if (pPositionB != nullptr) pPositionB->update();
  if (pColorB != nullptr) pColorB->update();
}

// During the hold this moves a lane to state 3 with a fresh 30-frame fade, and update then waits
// for the colour as usual. A lane already in state 3 or 4 is left alone, so calling it again does
// not restart the fade.
void cDemoVsRival::setOut() {
  // 1.
  if (!hasLaneA()) {
    slStateA = 4;
    return;
  }
  // 2.
  if (slStateA <= 2) {
    ++slStateA;
    set(*pColorA, colEnd, colStart, kFadeFrames);
  }
  // 3.
  if (pColorB != nullptr && slStateB <= 2) {
    ++slStateB;
    set(*pColorB, colEnd, colStart, kFadeFrames);
  }
}

namespace {

void panel(_sSerial::_sTexture* texture, float x, float y, _sSerial::_sColor8 colour) {
  if (texture == nullptr) return;
  const float w = texture->width, h = texture->height;
  // Shows the top 64 rows of the texture unscaled: a height of 128 gives v = 0.5. A height of 0
  // falls back to the full range instead of dividing by zero.
  const float v = h > 0.0f ? cDemoVsRival::kPanelHeight / h : 1.0f;
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setTexture(texture);
  cPrimitive::setColor(colour);
  cPrimitive::setSortGroup(1);
  cPrimitive::enableAlphaBlend(true);
  const float z = cDemoVsRival::kDepth, bottom = y + cDemoVsRival::kPanelHeight;
  cPrimitive::setVertex(x, y, z, 0.0f, 0.0f);
  cPrimitive::setVertex(x + w, y, z, 1.0f, 0.0f);
  cPrimitive::setVertex(x, bottom, z, 0.0f, v);
  cPrimitive::setVertex(x + w, bottom, z, 1.0f, v);
  cPrimitive::end(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D));
}

}  // namespace

void cDemoVsRival::draw() {
  if (!hasLaneA()) return;
  const int32_t rival = cDemoDatabase::rivalId;
  // The order panel's offset depends on the rival; a rival number outside the table gets 0, which
  // puts the panel at the course panel's x.
  const float order = rival >= 0 && rival < cDemoDatabase::kRivalRows ? cDemoDatabase::vsOrderOffsetTbl[rival] : 0.0f;
  // 1. to 3.
  fPanelY = kPanelY;
  const float rivalX = pPositionA->fValue, courseX = rivalX + xOffset, orderX = courseX + order;
  panel(cDemoDatabase::pTexVsRival, rivalX, fPanelY, pColorA->colValue);
  panel(cDemoDatabase::pTexVsCourse, courseX, fPanelY, pColorA->colValue);
  panel(cDemoDatabase::pTexVsOrder, orderX, fPanelY, pColorA->colValue);
  // 4.
  if (pColorB != nullptr) panel(cDemoDatabase::pTexVsExplanation, kExplanationX, kExplanationY, pColorB->colValue);
}
