// cPetitTask: the base of a small self-contained activity (a fade, a timed effect, a one-shot
// action) that lives for a few frames in a cPetitTaskManager list and removes itself by setting
// its finished mark. Subclasses override the four handlers, which do nothing here.
#pragma once

#include <cstdint>

class cPetitTask {
public:
  static constexpr uint32_t kFLAG_FINISHED = 0x2;  // the other bits are the subclass's

  cPetitTask() = default;
  virtual ~cPetitTask() = default;
  cPetitTask(const cPetitTask&) = delete;
  cPetitTask& operator=(const cPetitTask&) = delete;

  virtual void onTick() {}
  virtual void onUpdate() {}
  virtual void onDraw() {}
  virtual void onDelete() {}

  // Links this task in front of ref, or behind it; unlink joins the neighbours to each other
  // and clears both links.
  void linkAsPrev(cPetitTask* ref);
  void linkAsNext(cPetitTask* ref);
  void unlink();

  void setFinished() { ulFlags |= kFLAG_FINISHED; }
  bool isFinished() const { return (ulFlags & kFLAG_FINISHED) != 0; }
  cPetitTask* getPrev() const { return pPrev; }
  cPetitTask* getNext() const { return pNext; }

  cPetitTask* pPrev = nullptr;
  cPetitTask* pNext = nullptr;
  uint32_t ulFlags = 0;
};
