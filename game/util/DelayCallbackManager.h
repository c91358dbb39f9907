// cDelayCallbackManager: 64 slots of named callbacks that fire once, a number of game
// milliseconds after they were requested (sound cues timed against screen animations). The
// sequence manager's frame routine calls update(); the application creates the manager and
// publishes it as tSingletonSupport<cDelayCallbackManager>::_pInstance. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/SingletonSupport.h"

// A request's kind; 0 marks a free slot, so requests use other values (the game passes 2).
enum DELAY_CALLBACK_TYPE : int32_t {
  DELAY_CALLBACK_TYPE_NONE = 0,
  DELAY_CALLBACK_TYPE_DEFAULT = 1,
  DELAY_CALLBACK_TYPE_SOUND = 2,
};

class cDelayCallbackManager : public tSingletonSupport<cDelayCallbackManager> {
public:
  static constexpr int32_t kSlotCount = 64;
  static constexpr int32_t kNameSize = 32;  // 31 characters and a terminator

  using Callback = void (*)(void* user, int32_t type, const char* name);

  struct Slot {
    DELAY_CALLBACK_TYPE type;
    char name[kNameSize];
    Callback callback;
    void* user;
    int32_t due;  // game time in milliseconds
    bool bFresh;  // requested during the running update: not looked at before the next one
  };

  cDelayCallbackManager();
  virtual ~cDelayCallbackManager() = default;

  // Takes the first free slot: due = game time now + delay. False when all 64 are in use, or for
  // type 0 or a null callback, which could never be told apart from a free slot or called.
  bool requestCallback(const char* name, int32_t delay, Callback callback, void* user, DELAY_CALLBACK_TYPE type);
  // Fires, once each, the callbacks whose due time has passed (strictly) by this frame's game
  // time. A callback requested from a callback fires in a later frame at the earliest.
  void update();
  // Frees every slot of that name (the first 31 characters compared) or of that type.
  void cancelCallback(const char* name);
  void cancelCallback(DELAY_CALLBACK_TYPE type);
  void cancelCallbackAll();

  int32_t getUsedCount() const { return slUsed; }
  const Slot& getSlot(int32_t index) const { return aSlot[index]; }

private:
  void freeSlot(Slot& slot);

  Slot aSlot[kSlotCount];
  int32_t slUsed = 0;
  bool bUpdating = false;
};
