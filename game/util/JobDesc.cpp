#include "game/util/JobDesc.h"

cJobDesc::cJobDesc() { pthread_mutex_init(&mutex, nullptr); }

cJobDesc::~cJobDesc() { pthread_mutex_destroy(&mutex); }

void cJobDesc::reset() {
  // Initialising a mutex that is already initialised is undefined: destroy it first.
  pthread_mutex_destroy(&mutex);
  pthread_mutex_init(&mutex, nullptr);
  pJobFunc = nullptr;
  pArg = nullptr;
  pArg2 = nullptr;
  slCode = -1;
  ulParam = 0;
  slResult = 0;
  bFlag = false;
  setState(kSTATE_IDLE);
}

bool cJobDesc::isFinished() const {
  const uint32_t state = getState();
  return state == kSTATE_IDLE || state == kSTATE_CANCELLED || state == kSTATE_DONE;
}

bool cJobDesc::isStopRequested() const {
  const uint32_t state = getState();
  return state == kSTATE_TERMINATE_REQUESTED || state == kSTATE_CANCELLED || state == kSTATE_IDLE;
}
