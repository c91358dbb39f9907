// cPetitTaskManager: an ordered, intrusive list of small tasks that it owns, driven once per
// frame in three passes. tick() calls onTick on every unfinished task from head to tail (a task
// inserted behind the running one is ticked in the same pass), then gives every finished task
// onDelete, takes it out and deletes it. update() and draw() call onUpdate and onDraw on every
// task, finished or not. Main thread only.
#pragma once

class cPetitTask;

class cPetitTaskManager {
public:
  cPetitTaskManager() = default;
  ~cPetitTaskManager();
  cPetitTaskManager(const cPetitTaskManager&) = delete;
  cPetitTaskManager& operator=(const cPetitTaskManager&) = delete;

  void addHead(cPetitTask* task);
  void addTail(cPetitTask* task);
  // Next to a task of the list; the head or tail moves when ref was the head or tail.
  void addBefore(cPetitTask* task, cPetitTask* ref);
  void addAfter(cPetitTask* task, cPetitTask* ref);
  // Takes a task out without deleting it.
  void unlink(cPetitTask* task);

  void tick();
  void update();
  void draw();

  // Delete every task, head to tail, and empty the list.
  void removeAll();
  void initialize() { removeAll(); }
  void terminate() { removeAll(); }

  cPetitTask* getHead() const { return pHead; }
  cPetitTask* getTail() const { return pTail; }

private:
  cPetitTask* pHead = nullptr;
  cPetitTask* pTail = nullptr;
};
