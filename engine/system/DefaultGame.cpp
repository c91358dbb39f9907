// The program's default game, linked only into `vantor` until the game's own hooks take its
// place: it starts the engine at the configured size with one worker, clears the window each
// frame to a colour that moves through the hues, and ends on Escape.
#include <GL/gl.h>

#include <cstdio>

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/System.h"

namespace {

constexpr uint32_t kHueCycleMs = 6000;

// Fully saturated colour of a hue in [0, 1).
void hueToRgb(float hue, float* r, float* g, float* b) {
  const float h = hue * 6.0f;
  const int sector = static_cast<int>(h) % 6;
  const float f = h - static_cast<float>(static_cast<int>(h));
  const float rise = f;
  const float fall = 1.0f - f;
  const float table[6][3] = {{1, rise, 0}, {fall, 1, 0}, {0, 1, rise}, {0, fall, 1}, {rise, 0, 1}, {1, 0, fall}};
  *r = table[sector][0];
  *g = table[sector][1];
  *b = table[sector][2];
}

}  // namespace

void _sSystem::userInitialize() {
  std::snprintf(strTitleName, kTitleSize, "%s", "Vantor");
  nWorkerThreads = 1;
  ulFlags |= kFLAG_THREAD_SAFE_X;
  initialize(nullptr, 0);
  _sMatrixStack::reset();
}

void _sSystem::userExecute() {
  _sFix::clear();
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) {
    terminate();
    return;
  }
  if ((ulFlags & kFLAG_GRAPHICS_UP) == 0) return;
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  hueToRgb(static_cast<float>(getFrameTime() % kHueCycleMs) / static_cast<float>(kHueCycleMs), &r, &g, &b);
  glClearColor(r * 0.8f, g * 0.8f, b * 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void _sSystem::userTerminate() {}
