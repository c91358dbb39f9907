// The shared part of the application object.
#include "game/app/Application.h"

cApplication* cApplication::pInst = nullptr;

cApplication::cApplication() { pInst = this; }

cApplication::~cApplication() {
  if (pInst == this) pInst = nullptr;
}
