// seqVelostra: the list of screen objects, released at exit.
#include "game/devviewers/SeqVelostra.h"

#include <algorithm>

#include "game/screens2d/VostObject.h"

// Publishes the running sequence through a static pointer, and frees the listed objects in onExit
// or, failing that, in the destructor.
seqVelostra* seqVelostra::_pMy = nullptr;

seqVelostra::seqVelostra() = default;

seqVelostra::~seqVelostra() {
  // Finds nothing after onExit, which empties the list; deleting a null object is harmless.
  for (sEntry& e : vEntry) delete e.pObject;
  if (_pMy == this) _pMy = nullptr;
}

void seqVelostra::onCreate(void*) {
  _pMy = this;
  vEntry.clear();
  std::fill(std::begin(aslState), std::end(aslState), 0);
}

void seqVelostra::onTick(void*) { kill(); }

void seqVelostra::onExit(void*) {
  for (sEntry& e : vEntry) {
    if (e.pObject == nullptr) continue;
    e.pObject->destroy();
    delete e.pObject;
    e.pObject = nullptr;
  }
  vEntry.clear();
  _pMy = nullptr;
}
