// cSequence and cSequenceManager: all game flow is a tree of sequences. A sequence is one step
// of the flow (the start-up chain, the attract loop, a race mode, a result screen); the manager
// owns at most 256 of them in a fixed slot table, runs them once per frame in order of
// priority, relays signals from parents to children, and removes finished sequences, telling
// each parent when one of its children has ended. A parent makes its next child itself,
// usually in its child-termination handler.
//
// Handles are slot indices (0 to 255); -1 is none. Life states: 0 new, 1 running, 2 exiting,
// 4 dead. A sequence ends itself by setting slResult and calling kill(); it leaves (onExit) in
// its next tick and is removed by a later frame's sweep once it has no children.
#pragma once

#include <cstdint>

#include "game/util/PointerManager.h"
#include "game/util/SingletonSupport.h"

class cAppModules;

class cSequence {
public:
  enum STATE : int32_t {
    kSTATE_NEW = 0,
    kSTATE_RUNNING = 1,
    kSTATE_EXITING = 2,
    kSTATE_DEAD = 4,
  };
  static constexpr int32_t kNoHandle = -1;
  static constexpr int32_t kInitialPhase = -10;
  static constexpr int32_t kDefaultPriority = 50;

  cSequence() = default;
  cSequence(const cSequence&) = delete;
  cSequence& operator=(const cSequence&) = delete;

  // The handlers; the manager passes a null argument to the first five.
  virtual void onCreate(void* arg);
  virtual void onTick(void* arg);
  virtual void onExit(void* arg);
  virtual void onUpdate(void* arg);
  virtual void onDraw(void* arg);
  // A child was removed: its (now free) handle and its result.
  virtual void childTerminationHandler(long child, long result);
  // A signal from an ancestor; true consumes it for this subtree.
  virtual bool parentSignalHandler(long sender, long signal, void* data);
  virtual ~cSequence();
  // The name for debugging: "cSequence [<address>]", kept in strName.
  virtual void makeName();
  // Replaces strName with a copy of name (the derived sequences' makeName).
  void setName(const char* name);

  // "<what> <name>" appended to the flow log (VANTOR_FLOW_LOG; nothing when unset): a step of
  // the sequence that whoever drives the game from outside must wait for, as "input" on the
  // frame a screen starts taking buttons (a button pressed before it is lost).
  void logFlowStep(const char* what);
  // Whether the flow log is on: a step whose text takes work to make need not make it when not.
  static bool flowLogOn();
  // Asks the sequence to end at its next tick; nothing in states 2 and 4.
  void kill();
  // The phase setting every sequence uses: the requested phase becomes current at the start
  // of the next tick; before creation it is current at once and the per-phase step restarts.
  void setPhase(int32_t phase) {
    slNextPhase = phase;
    if (slState == kSTATE_NEW) {
      slPhase = phase;
      slStep = 0;
    }
  }

  // The manager's entry points.
  void stubTick(void* arg);
  void stubUpdate(void* arg);
  void stubDraw(void* arg);

  int32_t slPhase = kInitialPhase;
  int32_t slNextPhase = kInitialPhase;  // written by derived classes to change phase
  bool bPhaseChanged = false;            // during the tick in which the phase changed
  bool bFlag = false;
  int32_t slWork0 = 0;
  int32_t slStep = 0;  // reset whenever the phase changes
  int32_t slWork1 = 0;
  int32_t slWork2 = 0;
  int32_t slHandle = kNoHandle;
  int32_t slParent = kNoHandle;
  int32_t slFirstChild = kNoHandle;   // the newest child
  int32_t slNextSibling = kNoHandle;  // the next older child of the same parent
  int32_t slResult = 0;
  int32_t slPriority = kDefaultPriority;  // lower runs first
  uint32_t ulTimeMark = 0;                // a game time kept for waits
  char* strName = nullptr;
  int32_t slState = kSTATE_NEW;
  int32_t slPendingState = kSTATE_NEW;
  bool bPending = false;
};

class cSequenceManager : private tPointerManager<cSequence, 8>, public tSingletonSupport<cSequenceManager> {
public:
  using Handler = void (cSequence::*)(void*);
  static constexpr int32_t kSlotCount = tPointerManager<cSequence, 8>::kSlotCount;

  // modules: where the frame's renderer, camera and 2D-layer calls go (the installed set when
  // null).
  explicit cSequenceManager(cAppModules* modules = nullptr);
  virtual ~cSequenceManager();

  // The sequence's new handle; -1 when the table is full, and the sequence is then deleted
  // (the manager owns what it is given). A parent handle that names no registered sequence
  // counts as none.
  int32_t regist(cSequence* sequence, long parent, bool resetCursor);
  // One frame of the whole tree.
  void routine(bool paused);
  // Delivers the signal to the descendants of handle, newest child first, depth first.
  void relaySignal(long sender, long handle, long signal, void* data);
  // Removes every descendant of handle at once without notifications; handle itself stays.
  void forceTerminate(long handle);
  // Removes a sequence that has no children at once.
  void killSequence(long handle);
  // Removes one sequence: its exit (when it ever ran), the parent's notice, its deletion.
  void _doTerminate(long handle);
  // Rebuilds the run order and clears bDirty.
  void sort();
  // Rebuilds the order when dirty, then calls handler on every sequence in run order.
  void callback(Handler handler, void* arg);

  // The sequence with that handle; null for a handle outside the table (a long wider than
  // the 32-bit handles is never cut down to one that names a slot).
  cSequence* getSequence(long handle) const {
    return handle >= 0 && handle < kSlotCount ? get(static_cast<int32_t>(handle)) : nullptr;
  }
  int32_t getCursor() const { return slCursor; }

  int32_t slOrder[kSlotCount] = {};
  int32_t slOrderCount = 0;
  bool bDirty = false;
  bool bNoNotify = false;
  int32_t slForceDepth = 0;

private:
  void sweep();
  cAppModules* pModules;
  // The sort's working tables: the priorities beside slOrder and a second pair to merge into.
  int32_t slKey[kSlotCount] = {};
  int32_t slScratch[kSlotCount] = {};
  int32_t slScratchKey[kSlotCount] = {};
  // The sequences whose removal is under way: a handler run by that removal (the parent's
  // notice, the sequence's own exit) that force-terminates the same line leaves them to it.
  bool bRemoving[kSlotCount] = {};
};

// callback on the manager's singleton with a null argument.
void callThreads(cSequenceManager::Handler handler);
