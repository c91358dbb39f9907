// The sequence framework: a sequence's tick and the manager's registration, run order,
// frame, signals and removal.
#include "game/app/Sequence.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/AppModules.h"
#include "game/util/DelayCallbackManager.h"

namespace {

// The flow log of the tests: with VANTOR_FLOW_LOG naming a file, one line per registered
// sequence ("regist <name>") and per ended one ("end <name> <result>"), and the lines a
// sequence writes itself at a step a driver waits for ("<what> <name>", as "input <name>" when
// a screen starts taking buttons), appended; unset, nothing.
void logFlow(const char* what, cSequence& sequence, bool withResult) {
  const char* path = std::getenv("VANTOR_FLOW_LOG");
  if (path == nullptr || *path == '\0') return;
  if (sequence.strName == nullptr) sequence.makeName();
  FILE* file = std::fopen(path, "a");
  if (file == nullptr) return;
  if (withResult) {
    std::fprintf(file, "%s %s %ld\n", what, sequence.strName, static_cast<long>(sequence.slResult));
  } else {
    std::fprintf(file, "%s %s\n", what, sequence.strName);
  }
  std::fclose(file);
}

}  // namespace

// ---- cSequence ---------------------------------------------------------------------------

void cSequence::onCreate(void*) {}
void cSequence::onTick(void*) {}
void cSequence::onExit(void*) {}
void cSequence::onUpdate(void*) {}
void cSequence::onDraw(void*) {}
void cSequence::childTerminationHandler(long, long) {}
bool cSequence::parentSignalHandler(long, long, void*) { return false; }

cSequence::~cSequence() { delete[] strName; }

void cSequence::logFlowStep(const char* what) { logFlow(what, *this, false); }

bool cSequence::flowLogOn() {
  const char* path = std::getenv("VANTOR_FLOW_LOG");
  return path != nullptr && *path != '\0';
}

void cSequence::setName(const char* name) {
  delete[] strName;
  const size_t n = std::strlen(name) + 1;
  strName = new char[n];
  std::memcpy(strName, name, n);
}

void cSequence::makeName() {
  // "cSequence [" and "]" around a 64-bit address in hexadecimal with its "0x".
  constexpr size_t kNameSize = 40;
  delete[] strName;
  strName = new char[kNameSize];
  std::snprintf(strName, kNameSize, "cSequence [%p]", static_cast<void*>(this));
}

void cSequence::kill() {
  if (slState != kSTATE_NEW && slState != kSTATE_RUNNING) return;
  slPendingState = kSTATE_EXITING;
  bPending = true;
}

void cSequence::stubTick(void* arg) {
  if (bPending) {
    bPending = false;
    slState = slPendingState;
  }
  bPhaseChanged = slPhase != slNextPhase;
  slPhase = slNextPhase;
  if (bPhaseChanged) slStep = 0;
  switch (slState) {
    case kSTATE_NEW:
      makeName();
      onCreate(arg);
      slState = kSTATE_RUNNING;
      bPhaseChanged = true;
      [[fallthrough]];
    case kSTATE_RUNNING:
      onTick(arg);
      if (slState == kSTATE_EXITING) {
        onExit(arg);
        slState = kSTATE_DEAD;
      }
      break;
    case kSTATE_EXITING:
      onExit(arg);
      slState = kSTATE_DEAD;
      break;
    default:
      break;
  }
}

void cSequence::stubUpdate(void* arg) {
  if (slState == kSTATE_RUNNING) onUpdate(arg);
}

void cSequence::stubDraw(void* arg) {
  if (slState == kSTATE_RUNNING) onDraw(arg);
}

// ---- cSequenceManager --------------------------------------------------------------------

cSequenceManager::cSequenceManager(cAppModules* modules) : pModules(modules != nullptr ? modules : &cAppModules::get()) {}

cSequenceManager::~cSequenceManager() {
  // The table's own destructor deletes every sequence still registered, without its exit.
  if (_pInstance == this) _pInstance = nullptr;
}

int32_t cSequenceManager::regist(cSequence* sequence, long parent, bool resetCursor) {
  bDirty = true;
  if (sequence == nullptr) return -1;
  const int32_t handle = tPointerManager::regist(sequence, resetCursor);
  if (handle < 0) {
    // Nothing can hold it, and nobody else owns it.
    sequence->slHandle = -1;
    delete sequence;
    return -1;
  }
  sequence->slHandle = handle;
  logFlow("regist", *sequence, false);
  cSequence* owner = parent >= 0 ? getSequence(parent) : nullptr;
  if (owner != nullptr && owner != sequence) {
    sequence->slParent = static_cast<int32_t>(parent);
    sequence->slNextSibling = owner->slFirstChild;
    owner->slFirstChild = handle;
  }
  return handle;
}

void cSequenceManager::sort() {
  // The order the neighbour-swapping bubble sort gives: by priority, and among equal
  // priorities in ascending slot order. A stable merge sort of the slots in ascending order
  // gives the same order in n log n steps, on the manager's own scratch tables.
  int32_t count = 0;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (pSlot[slot] != nullptr) {
      slOrder[count] = slot;
      slKey[count] = pSlot[slot]->slPriority;
      ++count;
    }
  }
  bool sorted = true;
  for (int32_t i = 1; i < count && sorted; ++i) sorted = slKey[i - 1] <= slKey[i];
  if (!sorted) {
    int32_t* from = slOrder;
    int32_t* to = slScratch;
    int32_t* fromKey = slKey;
    int32_t* toKey = slScratchKey;
    for (int32_t width = 1; width < count; width *= 2) {
      for (int32_t left = 0; left < count; left += 2 * width) {
        const int32_t mid = left + width < count ? left + width : count;
        const int32_t right = left + 2 * width < count ? left + 2 * width : count;
        int32_t a = left;
        int32_t b = mid;
        int32_t out = left;
        // Ties take the left run first: the earlier slot stays in front.
        while (a < mid && b < right) {
          if (fromKey[b] < fromKey[a]) {
            toKey[out] = fromKey[b];
            to[out++] = from[b++];
          } else {
            toKey[out] = fromKey[a];
            to[out++] = from[a++];
          }
        }
        while (a < mid) {
          toKey[out] = fromKey[a];
          to[out++] = from[a++];
        }
        while (b < right) {
          toKey[out] = fromKey[b];
          to[out++] = from[b++];
        }
      }
      int32_t* held = from;
      from = to;
      to = held;
      held = fromKey;
      fromKey = toKey;
      toKey = held;
    }
    if (from != slOrder) std::memcpy(slOrder, from, sizeof(int32_t) * static_cast<size_t>(count));
  }
  slOrderCount = count;
  bDirty = false;
}

void cSequenceManager::callback(Handler handler, void* arg) {
  if (bDirty) sort();
  const int32_t count = slOrderCount;
  for (int32_t i = 0; i < count; ++i) {
    cSequence* sequence = pSlot[slOrder[i]];
    if (sequence != nullptr) (sequence->*handler)(arg);
  }
}

void cSequenceManager::sweep() {
  const int32_t count = slOrderCount;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t handle = slOrder[i];
    cSequence* sequence = pSlot[handle];
    if (sequence == nullptr) continue;
    if (sequence->slState == cSequence::kSTATE_RUNNING && sequence->slParent >= 0) {
      const cSequence* parent = pSlot[sequence->slParent];
      if (parent != nullptr &&
          (parent->slState == cSequence::kSTATE_EXITING || parent->slState == cSequence::kSTATE_DEAD)) {
        sequence->kill();
      }
    }
    if (sequence->slState == cSequence::kSTATE_DEAD && sequence->slFirstChild < 0) _doTerminate(handle);
  }
}

void cSequenceManager::routine(bool paused) {
  iApp2DLayer* layer = pModules->layer2D.pSeam;
  iAppRenderer* renderer = pModules->renderer.pSeam;
  iAppCameras* cameras = pModules->cameras.pSeam;

  if (layer != nullptr) layer->ServerPostExec();
  sort();
  sweep();
  if (!paused) callback(&cSequence::stubTick, nullptr);
  if (renderer != nullptr) renderer->beginUpdate(!paused);
  callback(&cSequence::stubUpdate, nullptr);
  if (cameras != nullptr) cameras->updateChannels(paused);
  const bool pack = layer != nullptr && layer->isPackReady();
  if (pack) {
    if (!paused) layer->packOnTick();
    layer->packOnUpdate();
  }
  if (layer != nullptr) layer->update();
  if (cDelayCallbackManager::_pInstance != nullptr) cDelayCallbackManager::_pInstance->update();
  if (renderer != nullptr) renderer->endUpdate();
  if (slOrderCount == 0) return;

  if (renderer != nullptr) renderer->beginDraw();
  callback(&cSequence::stubDraw, nullptr);
  if (layer != nullptr) {
    layer->begin();
    if (layer->isPackReady()) layer->packOnDraw();
    layer->draw();
    layer->end();
  }
  if (renderer != nullptr) renderer->endDraw();
}

void cSequenceManager::relaySignal(long sender, long handle, long signal, void* data) {
  const cSequence* sequence = getSequence(handle);
  if (sequence == nullptr) return;
  int32_t child = sequence->slFirstChild;
  while (child >= 0) {
    cSequence* target = pSlot[child];
    if (target == nullptr) break;
    const int32_t next = target->slNextSibling;
    if (!target->parentSignalHandler(sender, signal, data)) relaySignal(sender, child, signal, data);
    child = next;
  }
}

void cSequenceManager::forceTerminate(long handle) {
  ++slForceDepth;
  bNoNotify = true;
  const cSequence* sequence = getSequence(handle);
  int32_t child = sequence != nullptr ? sequence->slFirstChild : -1;
  while (child >= 0) {
    const cSequence* target = pSlot[child];
    if (target == nullptr) break;
    const int32_t next = target->slNextSibling;
    forceTerminate(child);
    child = next;
  }
  --slForceDepth;
  if (slForceDepth > 0) {
    _doTerminate(handle);
  } else {
    bNoNotify = false;
  }
}

void cSequenceManager::killSequence(long handle) {
  const cSequence* sequence = getSequence(handle);
  if (sequence != nullptr && sequence->slFirstChild < 0) _doTerminate(handle);
}

void cSequenceManager::_doTerminate(long handle) {
  cSequence* sequence = getSequence(handle);
  if (sequence == nullptr) return;
  const int32_t self = static_cast<int32_t>(handle);
  // Already being removed further up the stack: that removal unlinks and deletes it.
  if (bRemoving[self]) return;
  bRemoving[self] = true;
  if (sequence->slState == cSequence::kSTATE_RUNNING) {
    sequence->slPendingState = cSequence::kSTATE_EXITING;
    sequence->bPending = true;
    sequence->stubTick(nullptr);
  } else if (sequence->slState == cSequence::kSTATE_EXITING || sequence->slState == cSequence::kSTATE_DEAD) {
    sequence->stubTick(nullptr);
  }
  const int32_t parentHandle = sequence->slParent;
  cSequence* parent = getSequence(parentHandle);
  if (parent != nullptr) {
    if (parent->slState != cSequence::kSTATE_DEAD && !bNoNotify) parent->childTerminationHandler(self, sequence->slResult);
    // The handler may have ended the parent's own line (force-terminating an ancestor): the
    // link is undone only in a parent that is still there. It may also have added children in
    // front: the link is looked for afresh.
    if (pSlot[parentHandle] == parent) {
      if (parent->slFirstChild == self) {
        parent->slFirstChild = sequence->slNextSibling;
      } else {
        for (int32_t at = parent->slFirstChild; at >= 0;) {
          cSequence* sibling = pSlot[at];
          if (sibling == nullptr) break;
          if (sibling->slNextSibling == self) {
            sibling->slNextSibling = sequence->slNextSibling;
            break;
          }
          at = sibling->slNextSibling;
        }
      }
    }
  }
  bRemoving[self] = false;
  logFlow("end", *sequence, true);
  delete unregist(self);
}

void callThreads(cSequenceManager::Handler handler) {
  cSequenceManager* manager = cSequenceManager::_pInstance;
  if (manager != nullptr) manager->callback(handler, nullptr);
}
