// The command queue and the ring buffer: the documented sequences, the refusals, and a writer
// thread feeding the ring while the main thread reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "game/util/CommandQueue.h"
#include "game/util/RingQueueBuffer.h"

namespace {

using Command = cCommandQueue::sCommand;

// getCommand and getLastCommand only copy the oldest and newest command; the remove calls take
// them out. With one command left, both ends give the same one.
TEST(CommandQueue, OldestNewestAndRemoval) {
  cCommandQueue queue;
  queue.initialize(4);
  queue.postCommand('a', 1, -1);
  queue.postCommand('b', 2, -2);
  queue.postCommand('c', 3, -3);
  Command command{};
  ASSERT_TRUE(queue.getCommand(command));
  EXPECT_EQ(command.ulType, uint32_t{'a'});
  ASSERT_TRUE(queue.getLastCommand(command));
  EXPECT_EQ(command.ulType, uint32_t{'c'});
  EXPECT_EQ(command.ulParam, 3u);
  EXPECT_EQ(command.slParam2, -3);
  queue.removeCommand();
  ASSERT_TRUE(queue.getCommand(command));
  EXPECT_EQ(command.ulType, uint32_t{'b'});
  queue.removeLastCommand();
  ASSERT_TRUE(queue.getLastCommand(command));
  EXPECT_EQ(command.ulType, uint32_t{'b'});
  // a, b and c took slots 0, 1 and 2; removing c moves the end index back to 2, the slot after b,
  // where the next post goes.
  EXPECT_EQ(queue.getEndIndex(), 2u);
  EXPECT_EQ(queue.getCommandNumber(), 1u);
  EXPECT_EQ(queue.getCommandMaxNumber(), 4u);
}

TEST(CommandQueue, WrapsAndRefusesWhenFull) {
  cCommandQueue queue;
  queue.initialize(3);
  for (uint32_t i = 0; i < 3; ++i) queue.postCommand(i, 0, 0);
  queue.removeCommand();
  queue.removeCommand();
  queue.postCommand(3, 0, 0);  // slot 0
  queue.postCommand(4, 0, 0);  // slot 1
  EXPECT_EQ(queue.getCommandNumber(), 3u);
  // Slot 2 still holds command 2, the oldest, so in a full queue the end index meets the start and
  // only the count tells full from empty.
  EXPECT_EQ(queue.getEndIndex(), 2u);
  queue.postCommand(5, 0, 0);  // full: nothing stored
  EXPECT_EQ(queue.getCommandNumber(), 3u);
  std::vector<uint32_t> order;
  Command command{};
  while (queue.getCommand(command)) {
    order.push_back(command.ulType);
    // getCommand leaves the command in place, so without this the loop would read the same one for
    // ever.
    queue.removeCommand();
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 3, 4}));
}

TEST(CommandQueue, EmptyAndUninitialisedQueues) {
  cCommandQueue queue;
  queue.postCommand(1, 2, 3);  // capacity 0: stores nothing
  EXPECT_EQ(queue.getCommandNumber(), 0u);
  EXPECT_EQ(queue.getEndIndex(), 0u);
  // Filled beforehand to show that a refused read leaves the caller's command as it was.
  Command command{7, 8, 9};
  EXPECT_FALSE(queue.getCommand(command));
  EXPECT_FALSE(queue.getLastCommand(command));
  EXPECT_EQ(command.ulType, 7u);
  EXPECT_EQ(command.slParam2, 9);
  queue.removeCommand();
  queue.removeLastCommand();
  EXPECT_EQ(queue.getCommandNumber(), 0u);
  queue.initialize(2);
  queue.postCommand(1, 0, 0);
  queue.initialize(2);  // a new array, empty again
  EXPECT_EQ(queue.getCommandNumber(), 0u);
  queue.destroy();
  EXPECT_EQ(queue.getCommandMaxNumber(), 0u);
}

// memcpy reads the number out of raw bytes without an aliasing or alignment problem; the slot must
// hold at least four bytes.
int32_t valueOf(const std::vector<unsigned char>& slot) {
  int32_t v;
  std::memcpy(&v, slot.data(), sizeof v);
  return v;
}

// With three slots, 4 overwrites 1 and leaves 2, 3, 4. read and readTop copy the oldest and newest
// and keep them; get removes the oldest. getTop takes 4 and discards the unread 3 as well, so
// every call after it fails.
TEST(RingQueueBuffer, KeepsTheNewestWhenItOverflows) {
  cRingQueueBuffer ring(sizeof(int32_t), 3);
  for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(ring.add(&v, sizeof v), static_cast<int32_t>(sizeof v));
  std::vector<unsigned char> slot(sizeof(int32_t));
  ASSERT_TRUE(ring.read(slot.data()));
  EXPECT_EQ(valueOf(slot), 2);
  ASSERT_TRUE(ring.get(slot.data()));
  EXPECT_EQ(valueOf(slot), 2);
  ASSERT_TRUE(ring.readTop(slot.data()));
  EXPECT_EQ(valueOf(slot), 4);
  ASSERT_TRUE(ring.read(slot.data()));
  EXPECT_EQ(valueOf(slot), 3);
  ASSERT_TRUE(ring.getTop(slot.data()));
  EXPECT_EQ(valueOf(slot), 4);
  EXPECT_FALSE(ring.get(slot.data()));
  EXPECT_FALSE(ring.read(slot.data()));
  EXPECT_FALSE(ring.readTop(slot.data()));
  EXPECT_FALSE(ring.getTop(slot.data()));
}

// Two packets a round in three slots shift the starting slot each time, so pairs also fall across
// the end of the ring.
TEST(RingQueueBuffer, GetsInOrderAcrossTheWrap) {
  cRingQueueBuffer ring(sizeof(int32_t), 3);
  std::vector<unsigned char> slot(sizeof(int32_t));
  int32_t next = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 2; ++i) {
      const int32_t v = next + i;
      ring.add(&v, sizeof v);
    }
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(ring.get(slot.data()));
      EXPECT_EQ(valueOf(slot), next + i);
    }
    EXPECT_FALSE(ring.get(slot.data()));
    next += 2;
  }
}

TEST(RingQueueBuffer, Refusals) {
  cRingQueueBuffer ring(4, 2);
  const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  unsigned char out[4] = {9, 9, 9, 9};
  EXPECT_EQ(ring.add(data, 5), -1);
  EXPECT_EQ(ring.add(data, -1), -1);
  EXPECT_FALSE(ring.read(out));
  EXPECT_EQ(out[0], 9);
  // A short packet is copied out as a whole slot: its tail is what the slot held before.
  EXPECT_EQ(ring.add(data, 4), 4);
  EXPECT_EQ(ring.add(data + 4, 4), 4);
  EXPECT_EQ(ring.add(data + 4, 2), 2);  // over the slot that held 1 2 3 4
  ASSERT_TRUE(ring.getTop(out));
  EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{5, 6, 3, 4}));
  // A slot size or slot count of zero or less makes a ring that refuses even an empty packet.
  for (const auto& shape : {std::pair<int32_t, int32_t>{0, 4}, {4, 0}, {-1, 4}, {4, -3}}) {
    cRingQueueBuffer empty(shape.first, shape.second);
    EXPECT_EQ(empty.add(data, 0), -1);
    EXPECT_EQ(empty.add(data, 1), -1);
    EXPECT_FALSE(empty.get(out));
    EXPECT_FALSE(empty.read(out));
    EXPECT_FALSE(empty.readTop(out));
    EXPECT_FALSE(empty.getTop(out));
  }
}

// A packet: its number, then the number repeated over the rest of the slot.
constexpr int32_t kPacketWords = 16;

TEST(RingQueueBuffer, WriterThreadAndReaderSeeWholePacketsInOrder) {
  // Eight slots for 20000 packets let the writer overtake the reader, so packets may be lost; the
  // test can demand only whole packets, rising numbers and the last one.
  cRingQueueBuffer ring(kPacketWords * sizeof(int32_t), 8);
  constexpr int32_t kPackets = 20000;
  std::atomic<bool> finished{false};
  std::thread writer([&] {
    int32_t packet[kPacketWords];
    for (int32_t n = 1; n <= kPackets; ++n) {
      for (int32_t& word : packet) word = n;
      ring.add(packet, sizeof packet);
      if (n % 64 == 0) std::this_thread::yield();
    }
    finished = true;
  });
  int32_t last = 0;
  int32_t received = 0;
  int32_t packet[kPacketWords];
  for (;;) {
    // Read before the ring is drained. If it is true, every packet was already added and the drain
    // gets the last; read afterwards, the writer could add packet 20000 and finish between the
    // empty get and this load, and the loop would end without it.
    const bool done = finished.load();
    while (ring.get(packet)) {
      for (int32_t word : packet) ASSERT_EQ(word, packet[0]) << "a torn packet";
      ASSERT_GT(packet[0], last) << "numbers must only rise";
      last = packet[0];
      ++received;
    }
    if (done) break;
    std::this_thread::yield();
  }
  writer.join();
  EXPECT_EQ(last, kPackets);  // the newest is never lost
  EXPECT_GT(received, 0);
}

}  // namespace
