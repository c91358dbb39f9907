/*
 * Keeps the two ends of the list in step with the links that the tasks carry themselves, and runs
 * the handlers from head to tail. An insertion links the task to its neighbour first and then
 * moves pHead or pTail; in an empty list both are null.
 */
#include "game/util/PetitTaskManager.h"

#include "game/util/PetitTask.h"

cPetitTaskManager::~cPetitTaskManager() { removeAll(); }

void cPetitTaskManager::addHead(cPetitTask* task) {
  if (task == nullptr) return;
  if (pHead == nullptr) {
    task->pPrev = task->pNext = nullptr;
    pHead = pTail = task;
    return;
  }
  task->linkAsPrev(pHead);
  pHead = task;
}

void cPetitTaskManager::addTail(cPetitTask* task) {
  if (task == nullptr) return;
  if (pTail == nullptr) {
    task->pPrev = task->pNext = nullptr;
    pHead = pTail = task;
    return;
  }
  task->linkAsNext(pTail);
  pTail = task;
}

void cPetitTaskManager::addBefore(cPetitTask* task, cPetitTask* ref) {
  if (task == nullptr || ref == nullptr) return;
  task->linkAsPrev(ref);
  if (ref == pHead) pHead = task;
}

void cPetitTaskManager::addAfter(cPetitTask* task, cPetitTask* ref) {
  if (task == nullptr || ref == nullptr) return;
  task->linkAsNext(ref);
  if (ref == pTail) pTail = task;
}

void cPetitTaskManager::unlink(cPetitTask* task) {
  if (task == nullptr) return;
  // The ends move before task->unlink(), which clears the links they are read from. For a lone
  // task both become null.
  if (task == pHead) pHead = task->pNext;
  if (task == pTail) pTail = task->pPrev;
  task->unlink();
}

void cPetitTaskManager::tick() {
  if (pHead == nullptr) return;
  for (cPetitTask* task = pHead; task != nullptr; task = task->pNext) {
    if (!task->isFinished()) task->onTick();
  }
  cPetitTask* task = pHead;
  while (task != nullptr) {
    if (!task->isFinished()) {
      task = task->pNext;
      continue;
    }
    task->onDelete();
    // Read after onDelete, so a task that the handler links in behind this one is still reached by
    // this sweep.
    cPetitTask* const next = task->pNext;
    unlink(task);
    delete task;
    task = next;
  }
}

void cPetitTaskManager::update() {
  for (cPetitTask* task = pHead; task != nullptr; task = task->pNext) task->onUpdate();
}

void cPetitTaskManager::draw() {
  for (cPetitTask* task = pHead; task != nullptr; task = task->pNext) task->onDraw();
}

void cPetitTaskManager::removeAll() {
  cPetitTask* task = pHead;
  // Emptied first, so a task's destructor that looks at the list finds no tasks. This loop does
  // not call onDelete.
  pHead = pTail = nullptr;
  while (task != nullptr) {
    cPetitTask* const next = task->pNext;
    delete task;
    task = next;
  }
}
