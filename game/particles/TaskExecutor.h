// cTaskExecutor: a few numbered tasks run one after the other on one job of the game's job pool
// (cJobThread), or on the calling thread while that job is not started. The owner signals a
// task, the runner runs every signalled task once in ascending id order and marks it finished,
// and the owner polls the finished flag. The particle system runs its update and chain tasks
// on it, so both share one worker and never run at the same time.
//
// No lock: the owner and the worker hand a task over through its state word and finished flag.
// The owner writes a task only while it is idle (signalling); the runner writes it only while it
// is signalled or running. The runner's store of finished and of idle are releases and the
// owner's reads acquires, so whatever the task wrote is visible to an owner that has seen it
// finished; the data a task works on is the task's from its signal until then. The task table's
// shape changes only while the job is not started.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "game/util/JobDesc.h"

class cTaskExecutor {
public:
  using TaskFunc = void (*)(void* userData);

  // A task's state word; getTaskState answers kTASK_STATE_ABSENT for an id without a task.
  enum TASK_STATE : uint32_t {
    kTASK_STATE_IDLE = 0,
    kTASK_STATE_RUNNING = 1,
    kTASK_STATE_SIGNALLED = 2,
    kTASK_STATE_ABSENT = 3,
  };

  struct sTask {
    std::atomic<uint32_t> ulState{kTASK_STATE_IDLE};
    // Set after every completed run; cleared when the task is signalled.
    std::atomic<bool> bFinished{false};
    TaskFunc pFunction = nullptr;
    void* pUserData = nullptr;
  };

  // The job idle with no function, an empty table.
  cTaskExecutor() = default;
  // Erases the table only: the owner stops the job first.
  ~cTaskExecutor();
  cTaskExecutor(const cTaskExecutor&) = delete;
  cTaskExecutor& operator=(const cTaskExecutor&) = delete;

  // The job descriptor made anew (its mutex too) around _onUpdate with this executor as its
  // argument, idle; the table emptied. The name is not used.
  void initialize(const char* name);
  // Only while the job is not started, and only for a new id.
  bool addTask(uint32_t id, TaskFunc function, void* userData);
  // Only while the job is not started, and only for an existing id.
  bool removeTask(uint32_t id);
  // An idle task becomes signalled with its finished flag cleared; false (nothing changed) for
  // an absent, running or signalled task.
  bool signalTask(uint32_t id);
  // False for an absent id.
  bool isTaskFinished(uint32_t id) const;
  // kTASK_STATE_ABSENT for an absent id.
  uint32_t getTaskState(uint32_t id) const;

  // Queues the job on the pool; false while it is started (or without a pool).
  bool start();
  // Cancels the queued job, or has the running one terminate and waits for it, polling every
  // 1 ms; false when the pool refuses the termination (or there is no pool to ask).
  bool stop();
  // Queued, running or terminate requested.
  bool isStarted() const;
  // Running.
  bool isExecuting() const;
  // Runs the signalled tasks on the calling thread whatever the job's state (the owner must not
  // while the job is started); the number run.
  uint32_t execute();
  // As execute, but only while the job is not started.
  bool update();
  // Stops the job as stop does, then erases every task.
  void destroy();

  // The job function: walks the signalled tasks until termination is requested, sleeping 1 ms
  // after every walk that ran nothing.
  static int32_t _onUpdate(cJobDesc* job);

  cJobDesc job;
  std::map<uint32_t, sTask> tasks;

private:
  uint32_t runSignalledTasks();
};
