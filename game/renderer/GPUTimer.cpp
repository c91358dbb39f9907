// cGPUTimer: the alternation of its two queries. The GL side is opengl/GPUTimer_gl.cpp.
#include "game/renderer/GPUTimer.h"

void cGPUTimer::initialize() {
  destroy();
  pTimerQuery = new cTimerQuery;
  pTimerQuery->initialize(2);
  ulIndex = 0;
  bRunning = false;
  bHasPrevious = false;
}

void cGPUTimer::tick() {
  if (pTimerQuery == nullptr) return;
  if (bRunning) {
    bHasPrevious = true;
    pTimerQuery->endQuery();
  }
  ulIndex = 1 - ulIndex;
  pTimerQuery->beginQuery(ulIndex);
  bRunning = true;
}

void cGPUTimer::stop() {
  if (bRunning && pTimerQuery != nullptr) pTimerQuery->endQuery();
  bRunning = false;
  bHasPrevious = false;
}

void cGPUTimer::destroy() {
  if (pTimerQuery != nullptr) {
    // A query still open is closed before it goes.
    if (bRunning) pTimerQuery->endQuery();
    pTimerQuery->destroy();
    delete pTimerQuery;
    pTimerQuery = nullptr;
  }
  bRunning = false;
  bHasPrevious = false;
}
