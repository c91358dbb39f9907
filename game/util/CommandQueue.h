// cCommandQueue: a fixed-capacity first-in-first-out queue of three-word commands, through which
// staged objects (car models being built, effects, developer viewers) feed themselves one step
// of work per frame. The queued commands occupy the slots from the oldest onwards, wrapping at
// the capacity. Main thread only.
#pragma once

#include <cstdint>

class cCommandQueue {
public:
  struct sCommand {
    uint32_t ulType;
    uint32_t ulParam;
    int32_t slParam2;
  };

  cCommandQueue() = default;
  ~cCommandQueue();
  cCommandQueue(const cCommandQueue&) = delete;
  cCommandQueue& operator=(const cCommandQueue&) = delete;

  // Frees any old array and makes an empty queue of capacity zeroed commands.
  void initialize(uint32_t capacity);
  void destroy();

  // Appends a command behind the newest. A full queue (or one never initialised) stores nothing.
  void postCommand(uint32_t type, uint32_t param, int32_t param2);
  // The oldest or the newest command; false (out untouched) when the queue is empty.
  bool getCommand(sCommand& out) const;
  bool getLastCommand(sCommand& out) const;
  void removeCommand();
  void removeLastCommand();

  uint32_t getCommandNumber() const { return ulCount; }
  uint32_t getCommandMaxNumber() const { return ulCapacity; }
  // The slot after the newest command.
  uint32_t getEndIndex() const;
  void dump() const {}

private:
  uint32_t wrap(uint32_t index) const { return index >= ulCapacity ? index - ulCapacity : index; }

  sCommand* pCommands = nullptr;
  uint32_t ulCapacity = 0;
  uint32_t ulCount = 0;
  uint32_t ulOldest = 0;
};
