// The notice modules on writer-made trunks with a recording message callback: the frame
// notices' intervals and repeats, one notice a frame, and the animation-frame notices over
// passes, jumps and every-call notices with their node matrix.
#include <gtest/gtest.h>

#include <vector>

#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/ModuleRecordSupport.h"

namespace {

using namespace module_test;

class NoticeModule : public RecordingFramework {
protected:
  // The counters (frame - 1) at which messages arrived over n frames.
  std::vector<float> dueAt(VelkTrunk* t, int frames, float step = 1.0f) {
    std::vector<float> out;
    float counter = 0.0f;
    for (int i = 0; i < frames; ++i) {
      const size_t before = messages_.size();
      frame(t, step);
      for (size_t k = before; k < messages_.size(); ++k) out.push_back(counter);
      counter += step;
    }
    return out;
  }
  VelkTrunk* onObject(std::vector<Mom> moms) { return startWith(moduleTrunk({moduleLeaf(std::move(moms))}), &object_); }
  // One frame with the object's animation at f; the messages of that frame.
  std::vector<Message> at(VelkTrunk* t, float f) {
    object_._frame = f;
    messages_.clear();
    frame(t);
    return messages_;
  }

  XolObject3D object_{nullptr, nullptr};
};

const std::vector<TimedNotice> kTenFiveFive = {{10, 1, 2, 0}, {5, 3, 4, 0}, {5, 5, 6, 0}};

std::vector<float> values(const std::vector<Message>& m) {
  std::vector<float> out;
  for (const Message& x : m) out.push_back(x.value);
  return out;
}

}  // namespace

TEST_F(NoticeModule, FrameNoticesFollowAsIntervalsAndRepeat) {
  VelkTrunk* once = startRecorded({moduleOf(606, noticeByFrameBlock(0, kTenFiveFive))});
  EXPECT_EQ(dueAt(once, 60), (std::vector<float>{10, 15, 20}));
  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_EQ(messages_[1].code, 3u);
  EXPECT_EQ(messages_[1].value, 5.0f);
  EXPECT_EQ(messages_[1].a, 3);
  EXPECT_EQ(messages_[1].b, 4);
  EXPECT_NE(chainModule(once, 0)->_flags & kVelkFlagEnded, 0u) << "the list done, the module ends itself";

  messages_.clear();
  VelkTrunk* twice = startRecorded({moduleOf(606, noticeByFrameBlock(1, kTenFiveFive))});
  EXPECT_EQ(dueAt(twice, 80), (std::vector<float>{10, 15, 20, 30, 35, 40}));

  messages_.clear();
  VelkTrunk* endless = startRecorded({moduleOf(606, noticeByFrameBlock(-1, kTenFiveFive))});
  EXPECT_EQ(dueAt(endless, 62), (std::vector<float>{10, 15, 20, 30, 35, 40, 50, 55, 60}));

  messages_.clear();
  VelkTrunk* never = startRecorded({moduleOf(606, noticeByFrameBlock(-2, kTenFiveFive))});
  EXPECT_TRUE(dueAt(never, 30).empty());
}

TEST_F(NoticeModule, OnlyOneNoticeFallsDueInAFrame) {
  VelkTrunk* t = startRecorded({moduleOf(606, noticeByFrameBlock(0, kTenFiveFive))});
  for (int i = 0; i < 9; ++i) frame(t);
  frame(t, 12.0f);  // counter 9; the next frame's is 21
  EXPECT_TRUE(messages_.empty());
  frame(t);
  EXPECT_EQ(values(messages_), (std::vector<float>{10}));
  for (int i = 0; i < 30; ++i) frame(t);
  EXPECT_EQ(messages_.size(), 1u) << "the next due time lies behind the counter";
}

TEST_F(NoticeModule, AFrameNoticeRestartKeepsItsPlace) {
  VelkTrunk* t = startRecorded({moduleOf(606, noticeByFrameBlock(-1, kTenFiveFive))});
  dueAt(t, 12);
  ASSERT_EQ(messages_.size(), 1u);
  t->setFrame(0.0f);
  // The index stays on the second notice; its due time starts from the first notice's time.
  messages_.clear();
  EXPECT_EQ(dueAt(t, 12), (std::vector<float>{10}));
  EXPECT_EQ(values(messages_), (std::vector<float>{5}));
}

TEST_F(NoticeModule, MotionNoticesOncePerPassAndAfterAJump) {
  VelkTrunk* t = onObject({moduleOf(603, noticeByMotionBlock({{5, 1, 0, 0}, {20, 2, 0, 0}}))});
  EXPECT_TRUE(at(t, 0).empty());
  EXPECT_EQ(values(at(t, 5)), (std::vector<float>{5}));
  EXPECT_TRUE(at(t, 6).empty());
  EXPECT_EQ(values(at(t, 25)), (std::vector<float>{20}));
  EXPECT_TRUE(at(t, 30).empty());
  // A new pass: both again, each once.
  EXPECT_TRUE(at(t, 0).empty());
  EXPECT_EQ(values(at(t, 3)), (std::vector<float>{}));
  EXPECT_EQ(values(at(t, 25)), (std::vector<float>{5, 20})) << "a jump from 3 to 25 delivers both in list order";
  // A pass that ends before frame 20: that notice comes at the start of the next pass.
  at(t, 0);
  at(t, 18);
  EXPECT_EQ(values(at(t, 1)), (std::vector<float>{20}));
}

TEST_F(NoticeModule, WithoutAnObjectOrACallbackNothingIsCalled) {
  VelkTrunk* t = startRecorded({moduleOf(603, noticeByMotionBlock({{5, 1, 0, 0}}))});
  for (int i = 0; i < 3; ++i) frame(t);
  EXPECT_TRUE(messages_.empty());
  // No callback: the notice still counts as delivered.
  VelkTrunk* silent = onObject({moduleOf(603, noticeByMotionBlock({{5, 1, 0, 0}}))});
  silent->SetMessageCallBack(nullptr);
  at(silent, 6);
  silent->SetMessageCallBack(recordMessage);
  EXPECT_TRUE(at(silent, 7).empty());
  // An empty list: never anything.
  VelkTrunk* empty = onObject({moduleOf(603, noticeByMotionBlock({}))});
  EXPECT_TRUE(at(empty, 6).empty());
}

TEST_F(NoticeModule, NodeNoticesWithANegativeFrameComeEveryCallWithTheirMatrix) {
  struct Seen {
    long node;
    QetMatrix matrix;
  };
  static std::vector<Seen>* seen = nullptr;
  std::vector<Seen> log;
  seen = &log;
  NodeNotice every;
  every.frame = -1.0f;
  every.node = 3;
  every.translation = {1, 2, 3};
  every.rotation = {0, 90, 0};
  every.scale = {2, 2, 2};
  VelkTrunk* t = onObject({moduleOf(604, noticeNodeByMotionBlock({every}))});
  t->SetMessageCallBack([](unsigned long, float value, long a, long b) {
    if (seen != nullptr && value == -1.0f) seen->push_back(Seen{b, *reinterpret_cast<const QetMatrix*>(a)});
  });
  for (float f : {4.0f, 0.0f, 9.0f}) {
    object_._frame = f;
    frame(t);
    EXPECT_EQ(object_._frame, f) << "the object's frame is put back";
  }
  ASSERT_EQ(log.size(), 3u);
  QetMatrix want;
  QetMatrixInit(&want);
  QetMatrixTranslateXYZ(&want, 1, 2, 3);
  QetMatrixRotateXYZ(&want, 0, 16384, 0);
  QetMatrixScaleXYZ(&want, 2, 2, 2);
  for (const Seen& s : log) {
    EXPECT_EQ(s.node, 3);
    expectMatrixNear(s.matrix, want, 1e-5f);
  }
  seen = nullptr;
}
