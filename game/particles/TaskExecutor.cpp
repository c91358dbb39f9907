// The particle task executor: its task table, the job on the pool and the walk over the
// signalled tasks.
#include "game/particles/TaskExecutor.h"

#include "game/util/JobThread.h"
#include "platform/Platform.h"

namespace {

constexpr unsigned kPollMs = 1;

bool isStartedState(uint32_t state) {
  return state == cJobDesc::kSTATE_QUEUED || state == cJobDesc::kSTATE_RUNNING ||
         state == cJobDesc::kSTATE_TERMINATE_REQUESTED;
}

}  // namespace

cTaskExecutor::~cTaskExecutor() { tasks.clear(); }

void cTaskExecutor::initialize(const char* name) {
  (void)name;
  job.reset();
  job.pJobFunc = &cTaskExecutor::_onUpdate;
  job.pArg = this;
  tasks.clear();
}

bool cTaskExecutor::addTask(uint32_t id, TaskFunc function, void* userData) {
  if (isStarted()) return false;
  const auto [it, made] = tasks.try_emplace(id);
  if (!made) return false;
  it->second.pFunction = function;
  it->second.pUserData = userData;
  return true;
}

bool cTaskExecutor::removeTask(uint32_t id) {
  if (isStarted()) return false;
  return tasks.erase(id) != 0;
}

bool cTaskExecutor::signalTask(uint32_t id) {
  const auto it = tasks.find(id);
  if (it == tasks.end()) return false;
  sTask& task = it->second;
  if (task.ulState.load(std::memory_order_acquire) != kTASK_STATE_IDLE) return false;
  task.bFinished.store(false, std::memory_order_relaxed);
  // The release hands the task's data to the runner together with the cleared flag.
  task.ulState.store(kTASK_STATE_SIGNALLED, std::memory_order_release);
  return true;
}

bool cTaskExecutor::isTaskFinished(uint32_t id) const {
  const auto it = tasks.find(id);
  return it != tasks.end() && it->second.bFinished.load(std::memory_order_acquire);
}

uint32_t cTaskExecutor::getTaskState(uint32_t id) const {
  const auto it = tasks.find(id);
  return it != tasks.end() ? it->second.ulState.load(std::memory_order_acquire) : uint32_t{kTASK_STATE_ABSENT};
}

bool cTaskExecutor::start() {
  cJobThread* pool = cJobThread::getInstance();
  if (pool == nullptr || isStarted()) return false;
  return pool->addJob(&job);
}

bool cTaskExecutor::stop() {
  cJobThread* pool = cJobThread::getInstance();
  if (pool == nullptr) return !isStarted();
  if (pool->cancelJob(&job)) return true;
  if (!pool->terminateJob(&job)) return false;
  while (!job.isFinished()) {
    // A worker that had just taken the job from the queue when it was neither cancellable nor
    // running yet has started it since: it is asked again, or it would never end.
    if (job.getState() == cJobDesc::kSTATE_RUNNING) pool->terminateJob(&job);
    zuvo::Platform::sleep(kPollMs);
  }
  return true;
}

bool cTaskExecutor::isStarted() const { return isStartedState(job.getState()); }

bool cTaskExecutor::isExecuting() const { return job.getState() == cJobDesc::kSTATE_RUNNING; }

uint32_t cTaskExecutor::execute() { return runSignalledTasks(); }

bool cTaskExecutor::update() {
  if (isStarted()) return false;
  runSignalledTasks();
  return true;
}

void cTaskExecutor::destroy() {
  stop();
  tasks.clear();
}

uint32_t cTaskExecutor::runSignalledTasks() {
  uint32_t ran = 0;
  for (auto& [id, task] : tasks) {
    (void)id;
    if (task.ulState.load(std::memory_order_acquire) != kTASK_STATE_SIGNALLED) continue;
    task.ulState.store(kTASK_STATE_RUNNING, std::memory_order_relaxed);
    if (task.pFunction != nullptr) task.pFunction(task.pUserData);
    // Both releases: an owner that sees either has the task's writes.
    task.bFinished.store(true, std::memory_order_release);
    task.ulState.store(kTASK_STATE_IDLE, std::memory_order_release);
    ++ran;
  }
  return ran;
}

int32_t cTaskExecutor::_onUpdate(cJobDesc* job) {
  auto* self = static_cast<cTaskExecutor*>(job->pArg);
  while (job->getState() != cJobDesc::kSTATE_TERMINATE_REQUESTED) {
    if (self->runSignalledTasks() != 0) continue;
    zuvo::Platform::sleep(kPollMs);
  }
  return 0;
}
