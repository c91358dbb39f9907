// Small tasks: one recording task type shows the tick, update and draw rules and the moves of
// head and tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/PetitTask.h"
#include "game/util/PetitTaskManager.h"

namespace {

// Every Task keeps a pointer to the fixture and writes into its one log, so a test can check the
// order of events across all tasks, deletions included.
class PetitTaskTest : public ::testing::Test {
protected:
  // Logs every handler call as "<event><id>"; what it does besides is chosen per task.
  class Task : public cPetitTask {
  public:
    Task(PetitTaskTest* test, char id) : test_(test), id_(id) {}
    // A task the manager removes as finished logs x and then ~, while removeAll and a plain delete
    // log only ~, so the two ways out can be told apart.
    ~Task() override { test_->log.push_back(std::string("~") + id_); }
    void onTick() override {
      log("t");
      if (finishInTick) setFinished();
      if (spawnInTick != 0) {
        Task* spawned = new Task(test_, spawnInTick);
        // Cleared so that the task spawns once; left set, each later tick would insert another
        // task with the same id.
        spawnInTick = 0;
        test_->manager.addAfter(spawned, this);
      }
    }
    void onUpdate() override { log("u"); }
    void onDraw() override {
      log("d");
      if (finishInDraw) setFinished();
    }
    void onDelete() override { log("x"); }

    bool finishInTick = false;
    bool finishInDraw = false;
    char spawnInTick = 0;

  private:
    // The id has to become a string first: adding a char to a const char* would move the pointer
    // instead of joining text.
    void log(const char* event) { test_->log.push_back(event + std::string(1, id_)); }
    PetitTaskTest* test_;
    char id_;
  };

  // The manager deletes the task, so the returned pointer is valid only until a tick removes it or
  // removeAll runs.
  Task* add(char id) {
    Task* task = new Task(this, id);
    manager.addTail(task);
    return task;
  }

  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  // Declared before the manager: the manager's destructor deletes the tasks, which log here.
  std::vector<std::string> log;
  cPetitTaskManager manager;
};

using Log = std::vector<std::string>;

TEST_F(PetitTaskTest, TickOnAnEmptyListDoesNothing) {
  manager.tick();
  manager.update();
  manager.draw();
  EXPECT_EQ(manager.getHead(), nullptr);
  EXPECT_EQ(manager.getTail(), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(PetitTaskTest, ATaskMarkedInItsTickIsRemovedAfterEveryTaskIsTicked) {
  Task* a = add('a');
  Task* b = add('b');
  Task* c = add('c');
  b->finishInTick = true;
  // b is deleted inside this call, so only a and c may be used afterwards.
  manager.tick();
  EXPECT_EQ(take(), (Log{"ta", "tb", "tc", "xb", "~b"}));
  EXPECT_EQ(manager.getHead(), a);
  EXPECT_EQ(manager.getTail(), c);
  EXPECT_EQ(a->getNext(), c);
  EXPECT_EQ(c->getPrev(), a);
}

TEST_F(PetitTaskTest, ATaskMarkedInDrawIsStillUpdatedAndDrawnUntilTheNextTick) {
  Task* a = add('a');
  add('b');
  a->finishInDraw = true;
  manager.update();
  manager.draw();
  manager.update();  // marked, still there
  manager.draw();
  EXPECT_EQ(take(), (Log{"ua", "ub", "da", "db", "ua", "ub", "da", "db"}));
  manager.tick();  // a is finished: not ticked, removed
  // a is the head, yet its xa follows tb: removal waits until the tick pass is over.
  EXPECT_EQ(take(), (Log{"tb", "xa", "~a"}));
}

TEST_F(PetitTaskTest, TasksInsertedBehindTheRunningOneAreTickedInTheSamePass) {
  Task* a = add('a');
  add('c');
  // b is linked between a and c while a's onTick runs, so the walk must reach the new neighbour; a
  // next pointer taken before onTick would lead straight to c.
  a->spawnInTick = 'b';
  manager.tick();
  EXPECT_EQ(take(), (Log{"ta", "tb", "tc"}));
  manager.update();
  EXPECT_EQ(take(), (Log{"ua", "ub", "uc"}));
}

TEST_F(PetitTaskTest, MarkingTheOnlyTaskEmptiesTheList) {
  Task* a = add('a');
  a->finishInTick = true;
  manager.tick();
  EXPECT_EQ(manager.getHead(), nullptr);
  EXPECT_EQ(manager.getTail(), nullptr);
  EXPECT_EQ(take(), (Log{"ta", "xa", "~a"}));
}

TEST_F(PetitTaskTest, HeadAndTailMoves) {
  Task* b = add('b');
  Task* a = new Task(this, 'a');
  manager.addBefore(a, b);  // before the head: the new head
  EXPECT_EQ(manager.getHead(), a);
  Task* d = new Task(this, 'd');
  manager.addAfter(d, b);  // after the tail: the new tail
  EXPECT_EQ(manager.getTail(), d);
  Task* c = new Task(this, 'c');
  manager.addAfter(c, b);  // inside: head and tail stay
  Task* z = new Task(this, 'z');
  manager.addHead(z);
  manager.update();
  EXPECT_EQ(take(), (Log{"uz", "ua", "ub", "uc", "ud"}));

  manager.unlink(z);  // the head: the next becomes head, nothing deleted
  manager.unlink(d);  // the tail
  EXPECT_EQ(manager.getHead(), a);
  EXPECT_EQ(manager.getTail(), c);
  EXPECT_EQ(z->getPrev(), nullptr);
  EXPECT_EQ(z->getNext(), nullptr);
  EXPECT_EQ(a->getPrev(), nullptr);
  EXPECT_EQ(c->getNext(), nullptr);
  EXPECT_TRUE(take().empty());
  // Unlinking took z and d out of the manager's care, so the test has to delete them.
  delete z;
  delete d;
  // Drops ~z and ~d, which would otherwise stand in front of the removeAll events.
  take();

  manager.removeAll();
  EXPECT_EQ(take(), (Log{"~a", "~b", "~c"}));
  EXPECT_EQ(manager.getHead(), nullptr);
  EXPECT_EQ(manager.getTail(), nullptr);
}

TEST_F(PetitTaskTest, LinksOfTasksOutsideAList) {
  cPetitTask first;
  cPetitTask second;
  cPetitTask middle;
  second.linkAsNext(&first);
  // middle goes in front of second and is joined to second's old predecessor too, giving first,
  // middle, second.
  middle.linkAsPrev(&second);
  EXPECT_EQ(first.getNext(), &middle);
  EXPECT_EQ(middle.getPrev(), &first);
  EXPECT_EQ(middle.getNext(), &second);
  EXPECT_EQ(second.getPrev(), &middle);
  middle.unlink();
  EXPECT_EQ(first.getNext(), &second);
  EXPECT_EQ(second.getPrev(), &first);
  EXPECT_EQ(middle.getPrev(), nullptr);
  EXPECT_EQ(middle.getNext(), nullptr);
  EXPECT_EQ(middle.ulFlags, 0u);
}

}  // namespace
