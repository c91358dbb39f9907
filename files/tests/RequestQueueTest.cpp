// The request queue and the callback wait list: order by priority with a running head kept in
// front, removal rules, and the intrusive links.
#include <gtest/gtest.h>

#include <vector>

#include "files/CallbackWaitList.h"
#include "files/File.h"
#include "files/RequestQueue.h"

namespace gorlan {
namespace {

class RequestQueueTest : public ::testing::Test {
protected:
  RequestQueueTest() : queue_(File::create()) {
    for (File& f : files_) f.setState(File::kSTATE_REQUESTED);
  }
  ~RequestQueueTest() override {
    // The handles are not really queued files: leave them closed so that they do not try to
    // reach a file manager.
    for (File& f : files_) f.setState(File::kSTATE_CLOSED);
  }
  void add(int i, uint32_t priority) {
    files_[i].setState(File::kSTATE_REQUESTED);
    files_[i]._nPriority = priority;
    queue_.addRequest(&files_[i]);
  }
  std::vector<uint32_t> priorities() const {
    std::vector<uint32_t> out;
    for (File* f = queue_._pHead->_pNext; f != queue_._pHead; f = f->_pNext) out.push_back(f->_nPriority);
    return out;
  }
  RequestQueue queue_;
  File files_[6];
};

TEST_F(RequestQueueTest, SortsByPriorityKeepingTheOrderOfEqualOnes) {
  add(0, 50);
  add(1, 50);
  EXPECT_FALSE(queue_._bUnsorted) << "equal priorities do not break the order";
  add(2, 30);
  EXPECT_TRUE(queue_._bUnsorted);
  add(3, 10);
  add(4, 30);
  queue_.sort();
  EXPECT_FALSE(queue_._bUnsorted);
  EXPECT_EQ(priorities(), (std::vector<uint32_t>{10, 30, 30, 50, 50}));
  // Stable: the two 50s and the two 30s keep the order in which they came.
  File* f = queue_._pHead->_pNext;
  EXPECT_EQ(f, &files_[3]);
  EXPECT_EQ(f->_pNext, &files_[2]);
  EXPECT_EQ(f->_pNext->_pNext, &files_[4]);
  EXPECT_EQ(f->_pNext->_pNext->_pNext, &files_[0]);
  EXPECT_EQ(queue_._pHead->_pPrev, &files_[1]);
  EXPECT_EQ(queue_._nCount, 5u);
}

TEST_F(RequestQueueTest, ARunningHeadKeepsItsPlace) {
  for (File::State running : {File::kSTATE_READING, File::kSTATE_DECODING, File::kSTATE_CALLBACK}) {
    RequestQueue q(File::create());
    File a, b, c;
    a._nPriority = 50;
    b._nPriority = 30;
    c._nPriority = 10;
    q.addRequest(&a);
    a.setState(running);
    q.addRequest(&b);
    q.addRequest(&c);
    q.sort();
    EXPECT_EQ(q.head(), &a);
    EXPECT_EQ(a._pNext, &c);
    EXPECT_EQ(c._pNext, &b);
    a.setState(File::kSTATE_CLOSED);
  }
  // A head that has not started is sorted like the others.
  add(0, 50);
  add(1, 10);
  queue_.sort();
  EXPECT_EQ(queue_.head(), &files_[1]);
}

TEST_F(RequestQueueTest, RemovalRules) {
  EXPECT_EQ(queue_.removeRequest(), nullptr) << "empty";
  add(0, 1);
  queue_.remove(&files_[0]);
  EXPECT_EQ(queue_._nCount, 1u) << "the only handle is not removed";
  add(1, 2);
  add(2, 3);
  queue_.remove(&files_[0]);
  EXPECT_EQ(queue_._nCount, 3u) << "the head is not removed";
  queue_.remove(&files_[4]);
  EXPECT_EQ(queue_._nCount, 3u) << "not queued";
  queue_.remove(&files_[2]);
  EXPECT_EQ(queue_._nCount, 2u);
  EXPECT_EQ(files_[2]._pNext, nullptr);
  EXPECT_EQ(files_[2]._pPrev, nullptr);
  EXPECT_TRUE(queue_.contains(&files_[1]));
  EXPECT_FALSE(queue_.contains(&files_[2]));
  EXPECT_EQ(queue_.removeRequest(), &files_[0]);
  EXPECT_EQ(queue_.head(), &files_[1]);
  EXPECT_EQ(queue_.removeRequest(), &files_[1]);
  EXPECT_TRUE(queue_.isEmpty());
  EXPECT_EQ(queue_._pHead->_pNext, queue_._pHead);
  EXPECT_EQ(queue_._pHead->_pPrev, queue_._pHead);
}

TEST_F(RequestQueueTest, RemoveAllExceptHeadCutsTheRing) {
  add(0, 1);
  add(1, 2);
  add(2, 3);
  queue_.removeAllExceptHead();
  EXPECT_EQ(queue_._nCount, 1u);
  EXPECT_EQ(queue_.head(), &files_[0]);
  EXPECT_EQ(files_[0]._pNext, queue_._pHead);
  EXPECT_EQ(queue_._pHead->_pPrev, &files_[0]);
  // The dropped handles still point at each other.
  EXPECT_EQ(files_[1]._pNext, &files_[2]);
}

// Membership is asked of the queue itself, without a walk: a head taken off keeps its links
// but is no longer queued, handles dropped behind the head are not either, and a handle of one
// list is a stranger to every other, also to a list made later at the same address.
TEST_F(RequestQueueTest, MembershipFollowsTheQueueNotTheLinks) {
  add(0, 10);
  add(1, 20);
  add(2, 30);
  add(3, 40);
  const struct {
    int file;
    bool queued;
  } before[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}};
  for (const auto& c : before) EXPECT_EQ(queue_.contains(&files_[c.file]), c.queued) << c.file;
  EXPECT_FALSE(queue_.contains(nullptr));
  File* head = queue_.removeRequest();
  ASSERT_EQ(head, &files_[0]);
  EXPECT_NE(head->_pNext, nullptr) << "the links are left as they were";
  EXPECT_FALSE(queue_.contains(head));
  queue_.remove(head);  // not queued: nothing happens
  EXPECT_EQ(queue_._nCount, 3u);
  queue_.remove(&files_[1]);  // the head is never removed this way
  EXPECT_EQ(queue_._nCount, 3u);
  queue_.removeAllExceptHead();
  EXPECT_TRUE(queue_.contains(&files_[1]));
  EXPECT_FALSE(queue_.contains(&files_[2]));
  EXPECT_FALSE(queue_.contains(&files_[3]));
  queue_.remove(&files_[3]);  // dropped: its links still point at its old neighbours
  EXPECT_EQ(queue_._nCount, 1u);
  EXPECT_EQ(files_[3]._pPrev, &files_[2]);

  CallbackWaitList waiting(File::create());
  EXPECT_FALSE(waiting.contains(&files_[1]));
  waiting.unlink(&files_[1]);  // queued elsewhere: the queue keeps it
  EXPECT_EQ(queue_.head(), &files_[1]);
  EXPECT_EQ(waiting._nCount, 0u);
  waiting.append(&files_[4]);
  EXPECT_FALSE(queue_.contains(&files_[4]));
  queue_.remove(&files_[4]);
  EXPECT_EQ(queue_._nCount, 1u);
  EXPECT_TRUE(waiting.contains(&files_[4]));
  {
    RequestQueue other(File::create());
    EXPECT_FALSE(other.contains(&files_[1]));
    other.addRequest(&files_[5]);
    EXPECT_TRUE(other.contains(&files_[5]));
    EXPECT_FALSE(queue_.contains(&files_[5]));
    other.removeRequest();
  }
  // A queue made where the last one lay does not take its handles for its own.
  auto* reused = new RequestQueue(File::create());
  reused->addRequest(&files_[5]);
  delete reused;
  auto* later = new RequestQueue(File::create());
  EXPECT_FALSE(later->contains(&files_[5]));
  delete later;
  waiting.unlink(&files_[4]);
  EXPECT_FALSE(waiting.contains(&files_[4]));
}

TEST(CallbackWaitList, AppendAndUnlink) {
  CallbackWaitList list(File::create());
  File a, b, c, stranger;
  EXPECT_EQ(list.first(), nullptr);
  list.append(&a);
  list.append(&b);
  list.append(&c);
  EXPECT_EQ(list._nCount, 3u);
  EXPECT_EQ(list._pTail, &c);
  EXPECT_EQ(c._pNext, nullptr);
  list.unlink(&b);
  EXPECT_EQ(a._pNext, &c);
  EXPECT_EQ(c._pPrev, &a);
  EXPECT_EQ(b._pNext, nullptr);
  list.unlink(&c);
  EXPECT_EQ(list._pTail, &a);
  EXPECT_EQ(a._pNext, nullptr);
  // Links that only look like membership are not trusted.
  stranger._pPrev = &a;
  list.unlink(&stranger);
  EXPECT_EQ(list._nCount, 1u);
  list.unlink(&a);
  list.unlink(&a);
  EXPECT_EQ(list._nCount, 0u);
  EXPECT_EQ(list._pTail, list._pHead);
  EXPECT_EQ(list.first(), nullptr);
  stranger._pPrev = nullptr;
}

}  // namespace
}  // namespace gorlan
