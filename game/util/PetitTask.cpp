/*
 * Splices a task into or out of a doubly linked list by rewriting the neighbours' pointers; moving
 * the list's head and tail is left to the caller.
 */
#include "game/util/PetitTask.h"

void cPetitTask::linkAsPrev(cPetitTask* ref) {
  if (ref == nullptr) return;
  pPrev = ref->pPrev;
  pNext = ref;
  if (ref->pPrev != nullptr) ref->pPrev->pNext = this;
  ref->pPrev = this;
}

void cPetitTask::linkAsNext(cPetitTask* ref) {
  if (ref == nullptr) return;
  pNext = ref->pNext;
  pPrev = ref;
  if (ref->pNext != nullptr) ref->pNext->pPrev = this;
  ref->pNext = this;
}

void cPetitTask::unlink() {
  if (pPrev != nullptr) pPrev->pNext = pNext;
  if (pNext != nullptr) pNext->pPrev = pPrev;
  pPrev = nullptr;
  pNext = nullptr;
}
