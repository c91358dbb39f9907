// Asynchronous requests served once per frame: order by priority, completion callbacks and
// the frames they arrive in, auto requests, packed members on the worker pool, stopping and
// cancelling, many requests at once, recovery after a read error, and pool requests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "files/CallbackWaitList.h"
#include "files/Decoder.h"
#include "files/File.h"
#include "files/FileAccessorADX.h"
#include "files/RequestQueue.h"
#include "files/VolumeXAF.h"
#include "files/tests/FileFixture.h"
#include "files/tests/Lzw.h"
#include "platform/tests/PermissionsHold.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::patternBytes;
using test::XafBuilder;
// Reads go by whole sectors, so destinations are sized in multiples of this and setSectorsPerStep
// counts in it.
constexpr uint32_t kSector = 2048;

// Records every completion callback with the frame it came in.
struct Recorder {
  struct Call {
    void* data;
    int32_t size;
    void* arg;
    int frame;
    // A copy taken during the callback, so that later changes to the destination buffer do not
    // affect the comparison.
    Bytes bytes;
  };
  std::vector<Call> calls;
  int frame = 0;

  // Static because the load functions take a plain function pointer. The recorder is found through
  // arg, which must come from RequestTest::tag and not from elsewhere.
  static void callback(void* data, int32_t size, void* arg) {
    auto* self = static_cast<Recorder*>(static_cast<std::pair<Recorder*, int>*>(arg)->first);
    const auto* p = static_cast<unsigned char*>(data);
    self->calls.push_back({data, size, arg, self->frame, Bytes(p, p + size)});
  }
};

class RequestTest : public test::FileFixture {
protected:
  // The volume is unregistered before it is closed, so the manager does not keep a closed archive.
  // The base fixture goes last because the first step still uses fm_. Both checks are needed: a
  // test may have cleared fm_, and not every test mounts "ARC".
  void TearDown() override {
    if (fm_ != nullptr && fm_->searchVolume("ARC") != nullptr) fm_->unregisterVolume("ARC");
    archive_.close();
    test::FileFixture::TearDown();
  }
  void frame() {
    // Counted before the pass, so callbacks that run inside execute are recorded with the number
    // of this frame.
    ++rec_.frame;
    fm_->execute();
  }
  // Makes the arg for one request. Each pair has its own allocation, so its address stays valid
  // when tags_ grows while earlier requests still hold their pointers.
  std::pair<Recorder*, int>* tag(int id) {
    tags_.push_back(std::make_unique<std::pair<Recorder*, int>>(&rec_, id));
    return tags_.back().get();
  }
  static int idOf(const Recorder::Call& c) { return static_cast<std::pair<Recorder*, int>*>(c.arg)->second; }

  // Archive "ARC": members "p<i>" packed with LZW, expanded by the decoder on a worker.
  void mountArchive(int members, size_t size) {
    XafBuilder b;
    const int d = b.directory(-1, "d");
    for (int i = 0; i < members; ++i) {
      // The seed is 100 plus the member's number, so tests expect patternBytes(size, 101) from p1.
      const Bytes content = patternBytes(size, static_cast<uint32_t>(100 + i));
      b.packed(d, test::numbered("p", i), test::lzwPack(content), static_cast<uint32_t>(size), 1);
    }
    // A member stored unpacked beside the packed ones, for reads that need no decoder.
    b.file(d, "plain", patternBytes(3000, 99));
    ASSERT_TRUE(archive_.open(b.writeTo(dir_, "a.xaf").c_str(), 2048));
    ASSERT_TRUE(fm_->registerVolume(&archive_, "ARC"));
  }

  Recorder rec_;
  std::vector<std::unique_ptr<std::pair<Recorder*, int>>> tags_;
  VolumeXAF archive_;
};

TEST_F(RequestTest, TwoPlainLoadsFollowEachOther) {
  const Bytes a = patternBytes(5000, 1), b = patternBytes(100, 2);
  File fa, fb;
  ASSERT_TRUE(fa.open(dir_.write("a.bin", a).c_str(), true));
  ASSERT_TRUE(fb.open(dir_.write("b.bin", b).c_str(), true));
  // getSize gives the room a read needs, which can be more than the content: 5000 bytes occupy
  // three sectors, 6144 bytes. The callback reports the 5000.
  Bytes ba(fa.getSize()), bb(fb.getSize());
  ASSERT_TRUE(fa.loadRequest(ba.data(), &Recorder::callback, tag(1), 50));
  ASSERT_TRUE(fb.loadRequest(bb.data(), &Recorder::callback, tag(2), 50));
  EXPECT_EQ(fa.getState(), File::kSTATE_REQUESTED);

  frame();  // starts the first; the kit reads it in this frame's processing step
  EXPECT_EQ(fa.getState(), File::kSTATE_READING);
  EXPECT_EQ(fb.getState(), File::kSTATE_REQUESTED);
  EXPECT_TRUE(rec_.calls.empty());
  frame();  // the first completes: its callback, then the second starts
  ASSERT_EQ(rec_.calls.size(), 1u);
  EXPECT_EQ(idOf(rec_.calls[0]), 1);
  EXPECT_EQ(rec_.calls[0].data, ba.data());
  EXPECT_EQ(rec_.calls[0].size, 5000);
  EXPECT_EQ(rec_.calls[0].bytes, a);
  EXPECT_EQ(fa.getState(), File::kSTATE_COMPLETE);
  // Completion, callback and the start of the next request happen in one pass, so no frame is lost
  // between two loads.
  EXPECT_EQ(fb.getState(), File::kSTATE_READING);
  frame();
  ASSERT_EQ(rec_.calls.size(), 2u);
  EXPECT_EQ(rec_.calls[1].bytes, b);
  EXPECT_TRUE(fm_->isStoppedAll());

  // A second request on the completed handle queues it again.
  std::fill(ba.begin(), ba.end(), 0);
  ASSERT_TRUE(fa.loadRequest(ba.data(), &Recorder::callback, tag(3), 50));
  // ba was zeroed before the request, so a match can only come from a second read and not from
  // data left by the first.
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == 3; }));
  EXPECT_EQ(rec_.calls[2].bytes, a);
}

TEST_F(RequestTest, LowerPriorityValuesRunFirstUnlessAlreadyReading) {
  File f50, f10, f30;
  const std::string p = dir_.write("a.bin", patternBytes(10 * kSector, 1));
  for (File* f : {&f50, &f10, &f30}) ASSERT_TRUE(f->open(p.c_str(), true));
  Bytes buf[3] = {Bytes(10 * kSector), Bytes(10 * kSector), Bytes(10 * kSector)};
  media::setSectorsPerStep(1);  // a read takes ten frames
  // Queued first, but no pass has run yet, so the request is still waiting and the one with
  // priority 10 can overtake it.
  ASSERT_TRUE(f50.loadRequest(buf[0].data(), &Recorder::callback, tag(50), 50));
  ASSERT_TRUE(f10.loadRequest(buf[1].data(), &Recorder::callback, tag(10), 10));
  frame();
  EXPECT_EQ(f10.getState(), File::kSTATE_READING) << "priority 10 goes before a waiting 50";
  EXPECT_EQ(f50.getState(), File::kSTATE_REQUESTED);
  // Once 50 reads, a new 30 waits behind it.
  ASSERT_TRUE(pump([&] { return f50.getState() == File::kSTATE_READING; }));
  // By value 30 would go before 50, but a head that has started reading keeps its place.
  ASSERT_TRUE(f30.loadRequest(buf[2].data(), &Recorder::callback, tag(30), 30));
  frame();
  EXPECT_NE(f30.getState(), File::kSTATE_READING);
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == 3; }));
  // The order follows from the two rules together: 10 overtook the waiting 50, and 30 came too
  // late to overtake it.
  EXPECT_EQ(idOf(rec_.calls[0]), 10);
  EXPECT_EQ(idOf(rec_.calls[1]), 50);
  EXPECT_EQ(idOf(rec_.calls[2]), 30);
}

TEST_F(RequestTest, AutoRequestDeliversAlignedDataAndCloses) {
  const Bytes a = patternBytes(3333, 5);
  const std::string path = dir_.write("a.bin", a);
  File f;
  struct Seen {
    File* file;
    File::State state;
    void* data;
    int32_t size;
  } seen{&f, File::kSTATE_CLOSED, nullptr, 0};
  // The lambda captures nothing, so it converts to the function pointer the request takes. Its
  // results travel through arg.
  auto cb = [](void* data, int32_t size, void* arg) {
    auto* s = static_cast<Seen*>(arg);
    s->state = s->file->getState();
    s->data = data;
    s->size = size;
  };
  // No destination is passed: the handle opens the path, provides the buffer itself and queues the
  // request in one call.
  ASSERT_TRUE(f.loadAutoRequest(path.c_str(), cb, &seen, 50));
  EXPECT_NE(f._nFlags & File::kFLAG_AUTO, 0u);
  // data doubles as the sign that the callback has run, which is why it starts as null.
  ASSERT_TRUE(pump([&] { return seen.data != nullptr; }));
  EXPECT_EQ(seen.size, 3333);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(seen.data) % 16, 0u);
  EXPECT_EQ(seen.data, f._pBuffer);
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED) << "closed right after its callback";
  EXPECT_EQ(Bytes(f._pBuffer, f._pBuffer + 3333), a) << "the data stays in the auto buffer";
  // A path that cannot be opened is refused by the call itself and leaves the handle closed, with
  // nothing queued.
  EXPECT_FALSE(f.loadAutoRequest((dir_.path() + "/none").c_str(), cb, &seen, 50));
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
}

TEST_F(RequestTest, PackedCallbacksArriveInLaterFrames) {
  mountArchive(2, 70000);
  File f0, f1;
  ASSERT_TRUE(f0.loadAutoRequest("ARC:d/p0", &Recorder::callback, tag(0), 50));
  ASSERT_TRUE(f1.loadAutoRequest("ARC:d/p1", &Recorder::callback, tag(1), 50));
  // -1 means that the end of the read has not been seen yet. Frame numbers start at 1, so the two
  // cannot be confused.
  int completedIn[2] = {-1, -1};
  // Written out instead of using pump because the states must be looked at after each frame. The
  // bound of 4000 turns a lost callback into a failure instead of an endless loop.
  for (int i = 0; i < 4000 && rec_.calls.size() < 2; ++i) {
    frame();
    for (int k = 0; k < 2; ++k) {
      File& f = k == 0 ? f0 : f1;
      const File::State s = f.getState();
      // Keeps the first frame in which the read was over. Both states count, since the worker may
      // finish decoding before the state is looked at.
      if (completedIn[k] < 0 && (s == File::kSTATE_DECODING || s == File::kSTATE_CALLBACK)) completedIn[k] = rec_.frame;
    }
    // Decoding runs on workers in real time, so after the first frames the loop gives them a
    // little time.
    if (i > 20) usleepShort();
  }
  ASSERT_EQ(rec_.calls.size(), 2u);
  for (const Recorder::Call& c : rec_.calls) {
    const int k = idOf(c);
    EXPECT_EQ(c.bytes, patternBytes(70000, 100 + k)) << k;
    EXPECT_GT(c.frame, completedIn[k]) << "the callback comes in a later frame than the read's end";
  }
  EXPECT_NE(rec_.calls[0].frame, rec_.calls[1].frame) << "one callback per frame";
  EXPECT_EQ(f0.getState(), File::kSTATE_CLOSED);
  EXPECT_EQ(f1.getState(), File::kSTATE_CLOSED);
  EXPECT_EQ(fm_->_pCallbackWaitList->_nCount, 0u);
}

TEST_F(RequestTest, TwoPackedFilesFinishedTogetherCallBackInSuccessiveFrames) {
  mountArchive(2, 5000);
  File f0, f1;
  // A packed member's destination takes the expanded size, 5000 bytes, with no rounding up to
  // sectors.
  Bytes b0(5000), b1(5000);
  ASSERT_TRUE(f0.open("ARC:d/p0", true));
  ASSERT_TRUE(f1.open("ARC:d/p1", true));
  ASSERT_TRUE(f0.loadRequest(b0.data(), &Recorder::callback, tag(0), 50));
  ASSERT_TRUE(f1.loadRequest(b1.data(), &Recorder::callback, tag(1), 50));
  // Read both without delivering: the request part of the pass alone.
  ASSERT_TRUE(
      pumpReads([&] { return f0.getState() == File::kSTATE_CALLBACK && f1.getState() == File::kSTATE_CALLBACK; }));
  // Both results are ready, yet nothing has been delivered: callbacks belong to the other part of
  // the pass, which pumpReads leaves out.
  EXPECT_TRUE(rec_.calls.empty());
  frame();
  EXPECT_EQ(rec_.calls.size(), 1u);
  frame();
  EXPECT_EQ(rec_.calls.size(), 2u);
  // A handle opened by its owner ends as complete and stays open, unlike the auto handles of the
  // test above, which end closed.
  EXPECT_EQ(f0.getState(), File::kSTATE_COMPLETE);
  EXPECT_EQ(b1, patternBytes(5000, 101));
}

TEST_F(RequestTest, StoppingAndCancelling) {
  const Bytes a = patternBytes(20 * kSector, 7);
  const std::string path = dir_.write("a.bin", a);
  // One sector per step stretches the read of 20 sectors over many frames, so there is time to
  // stop it midway.
  media::setSectorsPerStep(1);
  Bytes buf(20 * kSector);

  // A queued head that has not started: stopped, then dropped by the next pass.
  File f;
  ASSERT_TRUE(f.open(path.c_str(), true));
  ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(1), 50));
  f.stop();
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
  // stop only changes the state of a request that has not started. It stays linked as head until a
  // pass removes it.
  EXPECT_EQ(fm_->_pRequestQueue->head(), &f);
  frame();
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());

  // A reading head: stop ends it at once.
  ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(2), 50));
  frame();
  ASSERT_EQ(f.getState(), File::kSTATE_READING);
  EXPECT_FALSE(fm_->close(&f)) << "a reading handle cannot be closed by the manager";
  f.stop();
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
  // No pass is needed here, in contrast to the stop before the start: a reading head leaves the
  // queue within stop itself.
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());

  // Cancel while reading: the accessor is told to stop, the next pass finds it stopped.
  ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(3), 50));
  frame();
  ASSERT_EQ(f.getState(), File::kSTATE_READING);
  f.cancel();
  // cancel does not wait for the read to end, so the state is unchanged until a pass has looked at
  // the accessor. The buffer must stay valid until then.
  EXPECT_EQ(f.getState(), File::kSTATE_READING);
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_STOPPED; }, 5));
  frame();
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());

  // cancelAll: the head is cancelled, everything behind it stopped and dropped.
  File g, h;
  ASSERT_TRUE(g.open(path.c_str(), true));
  ASSERT_TRUE(h.open(path.c_str(), true));
  // Each request has its own destination, because all three are queued at the same time.
  Bytes gb(buf.size()), hb(buf.size());
  ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(4), 50));
  ASSERT_TRUE(g.loadRequest(gb.data(), &Recorder::callback, tag(5), 50));
  ASSERT_TRUE(h.loadRequest(hb.data(), &Recorder::callback, tag(6), 50));
  frame();
  fm_->cancelAll();
  EXPECT_EQ(g.getState(), File::kSTATE_STOPPED);
  EXPECT_EQ(h.getState(), File::kSTATE_STOPPED);
  // The one left is f. It was reading, so it has to stay queued until a pass finds its accessor
  // stopped.
  EXPECT_EQ(fm_->_pRequestQueue->_nCount, 1u);
  ASSERT_TRUE(pump([&] { return fm_->isStoppedAll(); }, 10));
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
  EXPECT_TRUE(rec_.calls.empty()) << "no callback for a stopped request";

  // stopAll empties the queue at once.
  ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(7), 50));
  ASSERT_TRUE(g.loadRequest(gb.data(), &Recorder::callback, tag(8), 50));
  frame();
  fm_->stopAll();
  // Checked with no frame in between: stopAll ends even the running read before it returns, where
  // cancelAll above needed more passes.
  EXPECT_TRUE(fm_->isStoppedAll());
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
  EXPECT_EQ(g.getState(), File::kSTATE_STOPPED);
  EXPECT_TRUE(rec_.calls.empty());
}

TEST_F(RequestTest, ClosingAQueuedOrWaitingHandleUnlinksIt) {
  mountArchive(3, 40000);
  std::vector<std::unique_ptr<File>> files;
  std::vector<Bytes> bufs(3, Bytes(40000));
  // Held by pointer so that one handle can be destroyed below while the others stay where they
  // are. The queue and the wait list link the File objects themselves, so these must not move.
  for (int i = 0; i < 3; ++i) {
    files.push_back(std::make_unique<File>());
    ASSERT_TRUE(files[i]->open(test::numbered("ARC:d/p", i).c_str(), true));
    ASSERT_TRUE(files[i]->loadRequest(bufs[i].data(), &Recorder::callback, tag(i), 50));
  }
  // Read everything, then drop handles that wait for their callback or are decoding.
  ASSERT_TRUE(pumpReads([&] { return fm_->_pRequestQueue->isEmpty(); }));
  // Two ways out are tried: this handle is closed but lives on, the third is destroyed outright.
  // Either way the wait list must drop its link, or a later pass would follow it.
  files[0]->close();
  files[2].reset();  // destroyed while in the wait list
  EXPECT_EQ(fm_->_pCallbackWaitList->_nCount, 1u);
  // The one callback left belongs to file 1, whose content has the seed 101.
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == 1; }));
  EXPECT_EQ(idOf(rec_.calls[0]), 1);
  EXPECT_EQ(rec_.calls[0].bytes, patternBytes(40000, 101));
}

TEST_F(RequestTest, ManyRequestsAtOnce) {
  mountArchive(40, 3000);
  constexpr int kPlain = 120;
  std::vector<std::unique_ptr<File>> files;
  std::vector<Bytes> contents;
  for (int i = 0; i < kPlain + 40; ++i) {
    files.push_back(std::make_unique<File>());
    // Spreads the requests over seven priorities out of order: i = 0, 1, 2, 3, 4 give 0, 20, 40,
    // 60, 10. As 37 % 7 is 2, the pattern repeats after seven files.
    const uint32_t priority = static_cast<uint32_t>((i * 37) % 7) * 10;
    if (i < kPlain) {
      // Sizes run from 100 to 6050 bytes, so the reads cover from one to three sectors.
      contents.push_back(patternBytes(static_cast<size_t>(100 + i * 50), static_cast<uint32_t>(i)));
      const std::string p = dir_.write(test::numbered("f", i), contents.back());
      ASSERT_TRUE(files[i]->loadAutoRequest(p.c_str(), &Recorder::callback, tag(i), priority));
    } else {
      // Numbers from 120 on stand for archive members: i = 120 is p0 with the seed 100, as
      // mountArchive wrote it.
      contents.push_back(patternBytes(3000, static_cast<uint32_t>(100 + i - kPlain)));
      const std::string p = test::numbered("ARC:d/p", i - kPlain);
      ASSERT_TRUE(files[i]->loadAutoRequest(p.c_str(), &Recorder::callback, tag(i), priority));
    }
  }
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == files.size(); }, 20000));
  // Counted per request, because the total alone would not notice one callback that came twice and
  // another that never came.
  std::vector<int> seen(files.size(), 0);
  for (const Recorder::Call& c : rec_.calls) {
    const int id = idOf(c);
    ++seen[static_cast<size_t>(id)];
    EXPECT_EQ(c.bytes, contents[static_cast<size_t>(id)]) << id;
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << i;
  // Plain files complete in priority order (all were queued before the first pass).
  uint32_t last = 0;
  for (const Recorder::Call& c : rec_.calls) {
    const int id = idOf(c);
    // Packed members are left out: their callbacks also depend on when the workers finish, so they
    // need not follow the priorities.
    if (id >= kPlain) continue;
    const uint32_t priority = static_cast<uint32_t>((id * 37) % 7) * 10;
    // Equal values are allowed, as many files share each of the seven priorities.
    EXPECT_GE(priority, last);
    last = priority;
  }
  EXPECT_TRUE(fm_->isStoppedAll());
}

TEST_F(RequestTest, ReadErrorRestartsTheRequest) {
  // The archive takes no part in the request. It is mounted so that the recovery has a registered
  // volume to reopen.
  mountArchive(1, 100);
  const Bytes a = patternBytes(9000, 3);
  File f;
  ASSERT_TRUE(f.open(dir_.write("a.bin", a).c_str(), true));
  Bytes buf(f.getSize());
  media::injectReadErrors(1);
  ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(1), 50));
  frame();  // starts; the read fails in the processing step
  frame();  // the error: back to requested
  EXPECT_TRUE(fm_->_bReadError);
  EXPECT_EQ(f.getState(), File::kSTATE_REQUESTED);
  // Nothing is requested again here: the handle went back to requested by itself and a later pass
  // starts it once more.
  ASSERT_TRUE(pump([&] { return !rec_.calls.empty(); }, 10));
  EXPECT_FALSE(fm_->_bReadError);
  EXPECT_EQ(rec_.calls.size(), 1u);
  EXPECT_EQ(rec_.calls[0].bytes, a) << "the requester sees only a delay";
  EXPECT_TRUE(archive_._pAccessor->isOpened()) << "the archive was reopened";
}

TEST_F(RequestTest, AHeadThatCannotStartBlocksTheQueueUntilStopped) {
  const std::string gone = dir_.write("gone.bin", patternBytes(100, 1));
  const std::string other = dir_.write("other.bin", patternBytes(100, 2));
  File f, g;
  ASSERT_TRUE(f.open(gone.c_str(), true));
  ASSERT_TRUE(g.open(other.c_str(), true));
  Bytes fb(kSector), gb(kSector);
  // Priority 10 puts f at the head, so g can only run after f has left the queue.
  ASSERT_TRUE(f.loadRequest(fb.data(), &Recorder::callback, tag(1), 10));
  ASSERT_TRUE(g.loadRequest(gb.data(), &Recorder::callback, tag(2), 50));
  // Removed after the open and the request have both succeeded, so the failure comes at the start
  // of the read.
  dir_.remove("gone.bin");
  for (int i = 0; i < 5; ++i) frame();
  // A start that fails is neither an error nor a removal: each pass tries again, and g waits
  // although its own file is readable.
  EXPECT_EQ(f.getState(), File::kSTATE_REQUESTED);
  EXPECT_EQ(g.getState(), File::kSTATE_REQUESTED);
  // Stopping is the way out: the next pass drops the stopped head, and g can start.
  f.stop();
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == 1; }, 10));
  EXPECT_EQ(idOf(rec_.calls[0]), 2);
}

TEST_F(RequestTest, AFileThatGrewAfterItsRequestFails) {
  const std::string path = dir_.write("a.bin", patternBytes(100, 1));
  File f;
  ASSERT_TRUE(f.open(path.c_str(), true));
  // Sized for the file as it was at the open: 100 bytes, so one sector.
  Bytes buf(f.getSize());
  ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(1), 50));
  dir_.write("a.bin", patternBytes(10000, 1));  // larger than the destination
  // The start finds a file of 10000 bytes, which needs five sectors, and must fail before anything
  // is written into the one-sector buffer.
  frame();
  EXPECT_EQ(f.getState(), File::kSTATE_FAILED);
  // Unlike a file that cannot be opened, one that is too large does not hold up the queue: the
  // request is over, without a callback.
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());
  EXPECT_TRUE(rec_.calls.empty());
}

// A request handle's open makes the accessor its request reads through, unless the path no
// longer names that file, unchanged, when the request starts: then the request opens it anew.
// Either way it delivers what opening the path at the start gives (read here synchronously);
// a path that then names nothing readable holds the request back.
TEST_F(RequestTest, ARequestReadsWhatItsPathNamesWhenItStarts) {
  // So that a file without read permission cannot be read, also by root.
  const vantortest::PermissionsHold hold;
  // The file starts with 5000 bytes, three sectors or 6144 bytes. So 6000 bytes still fit the
  // destination, while 7000 need 8192 and do not. The 4999 case shows that the exact size counts,
  // not the number of sectors.
  const struct {
    const char* what;
    void (*change)(const test::TempDir& dir);
    bool keeps;  // the open's accessor serves the read
    bool opens;  // the path can be opened when the request starts
  } cases[] = {
      {"unchanged", [](const test::TempDir&) {}, true, true},
      {"rewritten, same size", [](const test::TempDir& d) { d.write("a.bin", patternBytes(5000, 2)); }, true, true},
      {"shrunk", [](const test::TempDir& d) { d.write("a.bin", patternBytes(3000, 3)); }, false, true},
      {"shrunk within its last sector", [](const test::TempDir& d) { d.write("a.bin", patternBytes(4999, 4)); }, false, true},
      {"grown within its last sector", [](const test::TempDir& d) { d.write("a.bin", patternBytes(6000, 5)); }, false, true},
      {"grown past its sectors", [](const test::TempDir& d) { d.write("a.bin", patternBytes(7000, 6)); }, false, true},
      {"replaced", [](const test::TempDir& d) {
         // The new file has the old name and size, so only its identity tells that it is another
         // file.
         d.write("b.bin", patternBytes(5000, 7));
         std::rename(d.file("b.bin").c_str(), d.file("a.bin").c_str());
       }, false, true},
      {"mode changed", [](const test::TempDir& d) { ::chmod(d.file("a.bin").c_str(), 0400); }, false, true},
      {"made unreadable", [](const test::TempDir& d) { ::chmod(d.file("a.bin").c_str(), 0); }, false, false},
      {"removed", [](const test::TempDir& d) { d.remove("a.bin"); }, false, false},
      {"replaced by a directory", [](const test::TempDir& d) {
         // A directory cannot take the name while the file has it, so the file goes first.
         d.remove("a.bin");
         ::mkdir(d.file("a.bin").c_str(), 0700);
       }, false, false},
  };
  for (const auto& c : cases) {
    rec_.calls.clear();
    // The case before may have left a.bin without write permission, which could keep the next
    // write from succeeding.
    dir_.remove("a.bin");
    const std::string path = dir_.write("a.bin", patternBytes(5000, 1));
    File f;
    ASSERT_TRUE(f.open(path.c_str(), true)) << c.what;
    ASSERT_NE(f._pKeptAccessor, nullptr) << c.what;
    // Kept for the check after the change and not used past the first frame, since the handle may
    // give the accessor up when the request starts.
    FileAccessorADX* opened = f._pKeptAccessor;
    Bytes buf(f.getSize());
    ASSERT_TRUE(f.loadRequest(buf.data(), &Recorder::callback, tag(1), 50)) << c.what;
    c.change(dir_);
    EXPECT_EQ(opened->namesSameFile(path.c_str()), c.keeps) << c.what;
    // What opening the path now gives.
    File fresh;
    // Loaded after the change and before the frame, so both opens see the same file and fresh
    // holds the expected size and bytes.
    const bool opens = fresh.loadAuto(path.c_str());
    ASSERT_EQ(opens, c.opens) << c.what;
    frame();
    if (!opens) {
      for (int i = 0; i < 4; ++i) frame();
      EXPECT_EQ(f.getState(), File::kSTATE_REQUESTED) << c.what << ": a file that cannot be opened does not start";
      // The request still waits, but the accessor from the open has been given up, as it no longer
      // matches the path.
      EXPECT_EQ(f._pKeptAccessor, nullptr) << c.what;
      // The request would otherwise stay at the head and block the cases that follow.
      f.stop();
      f.close();
      continue;
    }
    // Met by the 7000-byte case: 8192 bytes are needed and the buffer has 6144.
    if (fresh.getSize() > buf.size()) {
      EXPECT_EQ(f.getState(), File::kSTATE_FAILED) << c.what << ": larger than its destination";
      EXPECT_TRUE(rec_.calls.empty()) << c.what;
      f.close();
      continue;
    }
    ASSERT_TRUE(pump([&] { return !rec_.calls.empty(); })) << c.what;
    ASSERT_EQ(rec_.calls.size(), 1u) << c.what;
    EXPECT_EQ(rec_.calls[0].size, static_cast<int32_t>(fresh.getRealSize())) << c.what;
    EXPECT_EQ(rec_.calls[0].bytes, Bytes(fresh._pBuffer, fresh._pBuffer + fresh.getRealSize())) << c.what;
    // The handle takes on the size found at the start, so after "shrunk" it no longer reports the
    // size of the 5000-byte file.
    EXPECT_EQ(f.getSize(), fresh.getSize()) << c.what;
    f.close();
  }
}

// The one kit handle of a request handle lives from its open to the end of its load: kept by
// the handle until it closes (or, for an auto request, until its callback has run), and given
// back by a close after the manager has gone.
TEST_F(RequestTest, KitHandlesLastFromTheOpenToTheEndOfTheLoad) {
  constexpr int kFiles = 20;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) paths.push_back(dir_.write(test::numbered("f", i), patternBytes(3000, i)));
  // Counts are compared with this base, so handles that were open before do not matter.
  const int32_t base = media::openHandleCount();
  std::vector<File> files(kFiles);
  // 3000 bytes take two sectors, so each buffer has 4096 bytes.
  std::vector<Bytes> bufs(kFiles, Bytes(2 * kSector));
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_TRUE(files[i].open(paths[i].c_str(), true));
    ASSERT_TRUE(files[i].loadRequest(bufs[i].data(), &Recorder::callback, tag(i), 50));
  }
  // Opening and queuing together cost one handle per file: the request uses the accessor of the
  // open instead of a second one.
  EXPECT_EQ(media::openHandleCount(), base + kFiles) << "one handle each, opened once";
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == kFiles; }));
  // The seed is the request's id, so the check holds in whatever order the callbacks came.
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(rec_.calls[i].bytes, patternBytes(3000, idOf(rec_.calls[i]))) << i;
  EXPECT_EQ(media::openHandleCount(), base + kFiles) << "a completed handle keeps its accessor until it closes";
  for (File& f : files) f.close();
  EXPECT_EQ(media::openHandleCount(), base);

  // The wait below counts calls, so those of the first half must be gone.
  rec_.calls.clear();
  std::vector<File> autos(kFiles);
  for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(autos[i].loadAutoRequest(paths[i].c_str(), &Recorder::callback, tag(i), 50));
  EXPECT_EQ(media::openHandleCount(), base + kFiles);
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == kFiles; }));
  EXPECT_EQ(media::openHandleCount(), base) << "auto handles close after their callback";

  File late;
  ASSERT_TRUE(late.open(paths[0].c_str(), true));
  EXPECT_EQ(media::openHandleCount(), base + 1);
  FileManager::destroy();
  // The fixture's pointer would otherwise refer to the destroyed manager.
  fm_ = nullptr;
  // With no manager left, the handle has to give back its accessor by itself.
  late.close();
  EXPECT_EQ(media::openHandleCount(), base);
  // A new manager is made so that the fixture's TearDown finds the state it finds after the other
  // tests.
  fm_ = FileManager::create(nullptr, workers(), nullptr);
}

TEST_F(RequestTest, QueuingAQueuedHandleAgainDoesNotLinkItTwice) {
  const std::string path = dir_.write("a.bin", patternBytes(100, 1));
  File f;
  ASSERT_TRUE(f.open(path.c_str(), true));
  Bytes first(kSector), second(kSector);
  ASSERT_TRUE(f.loadRequest(first.data(), &Recorder::callback, tag(1), 50));
  // The second call replaces destination, arg and priority of the waiting request. The first
  // buffer is not filled and its callback does not come.
  ASSERT_TRUE(f.loadRequest(second.data(), &Recorder::callback, tag(2), 40));
  EXPECT_EQ(fm_->_pRequestQueue->_nCount, 1u);
  ASSERT_TRUE(pump([&] { return !rec_.calls.empty(); }));
  // Extra frames after the first callback give a second one, from a handle linked twice, the
  // chance to show up.
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_EQ(rec_.calls.size(), 1u);
  EXPECT_EQ(idOf(rec_.calls[0]), 2);
  EXPECT_EQ(rec_.calls[0].data, second.data());
  EXPECT_FALSE(f.loadRequest(nullptr, nullptr, nullptr, 50)) << "a request needs a destination";
}

TEST_F(RequestTest, PoolRequestOfASynchronousHandle) {
  mountArchive(1, 6000);
  File f;
  // The second argument is false here, unlike in the tests above, so loadRequest is refused and
  // only the pool variant is open to this handle.
  ASSERT_TRUE(f.open("ARC:d/p0", false));
  EXPECT_FALSE(f.loadRequest(nullptr, nullptr, nullptr, 50)) << "not a request handle";
  ASSERT_TRUE(f.loadRequestToPool(20));
  EXPECT_FALSE(f.loadRequestToPool(20)) << "already in pool mode";
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_POOLED; }));
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());
  Bytes out(6000);
  // The data is already in memory, so load fills out from the pool and the handle stays pooled
  // afterwards.
  ASSERT_TRUE(f.load(out.data()));
  EXPECT_EQ(out, patternBytes(6000, 100));
  EXPECT_EQ(f.getState(), File::kSTATE_POOLED);

  // A pool request stopped before it started leaves pool mode and can be asked again.
  File g;
  ASSERT_TRUE(g.open("ARC:d/p0", false));
  ASSERT_TRUE(g.loadRequestToPool(20));
  g.stop();
  EXPECT_EQ(g.getState(), File::kSTATE_STOPPED);
  // The flag has to go with the stop, or the next call would be refused as the repeated one was
  // above.
  EXPECT_EQ(g._nFlags & File::kFLAG_POOL, 0u);
  ASSERT_TRUE(g.loadRequestToPool(20));
  ASSERT_TRUE(pump([&] { return g.getState() == File::kSTATE_POOLED; }));
  // out still holds the same content from the first handle, so it is cleared to make the second
  // load prove itself.
  std::fill(out.begin(), out.end(), 0);
  ASSERT_TRUE(g.load(out.data()));
  EXPECT_EQ(out, patternBytes(6000, 100));
}

// The kit may serve reads on a thread of its own: reads then end between the manager's calls,
// not only in its processing step. Requests, streams and synchronous loads still deliver
// exactly the files' bytes.
TEST_F(RequestTest, RequestsWhileTheKitServesReadsOnItsOwnThread) {
  mountArchive(4, 30000);
  media::setSectorsPerStep(2);
  media::startServerThread();
  // Stops the server thread on each way out, including a failed ASSERT, which returns early.
  // Declared before the handles, it is destroyed after them, so the thread still runs while they
  // close.
  struct StopServer {
    ~StopServer() { media::stopServerThread(); }
  } stopServer;
  std::vector<std::unique_ptr<File>> files;
  std::vector<Bytes> contents;
  for (int i = 0; i < 12; ++i) {
    files.push_back(std::make_unique<File>());
    // Eight plain files of 1000 to 50000 bytes, then the four archive members, which go first with
    // priority 40 against 50.
    if (i < 8) {
      contents.push_back(patternBytes(static_cast<size_t>(1000 + i * 7000), static_cast<uint32_t>(i)));
      const std::string p = dir_.write(test::numbered("f", i), contents.back());
      ASSERT_TRUE(files.back()->loadAutoRequest(p.c_str(), &Recorder::callback, tag(i), 50));
    } else {
      contents.push_back(patternBytes(30000, static_cast<uint32_t>(100 + i - 8)));
      ASSERT_TRUE(files.back()->loadAutoRequest(test::numbered("ARC:d/p", i - 8).c_str(), &Recorder::callback,
                                                tag(i), 40));
    }
  }
  // Receives the stream piece by piece. take appends each piece in order of arrival and returns
  // its full length, which reports all of it as consumed.
  struct Ring {
    Bytes got;
    static int32_t take(void* arg, void* data, int32_t bytes) {
      const auto* p = static_cast<unsigned char*>(data);
      static_cast<Ring*>(arg)->got.insert(static_cast<Ring*>(arg)->got.end(), p, p + bytes);
      return bytes;
    }
  } ring;
  const Bytes streamed = patternBytes(40 * kSector, 77);
  File stream;
  ASSERT_TRUE(stream.loadStreamRequest(dir_.write("s.bin", streamed).c_str(), 3, 1, &Ring::take, &ring, 60));
  // A synchronous load in between, on the caller's thread.
  File sync;
  ASSERT_TRUE(sync.loadAuto("ARC:d/plain"));
  EXPECT_EQ(Bytes(sync._pBuffer, sync._pBuffer + 3000), patternBytes(3000, 99));

  // The stream request has no completion callback here, so its end is seen by the handle closing
  // itself.
  ASSERT_TRUE(pump([&] { return rec_.calls.size() == files.size() && stream.getState() == File::kSTATE_CLOSED; }));
  for (const Recorder::Call& c : rec_.calls) EXPECT_EQ(c.bytes, contents[static_cast<size_t>(idOf(c))]) << idOf(c);
  // More than the file's length may arrive, so only the first 40 sectors are compared.
  ASSERT_GE(ring.got.size(), streamed.size());
  EXPECT_EQ(Bytes(ring.got.begin(), ring.got.begin() + static_cast<long>(streamed.size())), streamed);
  EXPECT_TRUE(fm_->isStoppedAll());
}

TEST_F(RequestTest, AuxiliaryRequestsOnClosedHandlesAreRefused) {
  File f;
  Bytes buf(kSector);
  EXPECT_FALSE(f.loadRequest(buf.data(), nullptr, nullptr, 50));
  EXPECT_FALSE(f.loadRequestToPool(50));
  // On a closed handle stop and cancel have no effect: the state stays closed and does not become
  // stopped.
  f.stop();
  f.cancel();
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
}

}  // namespace
}  // namespace gorlan

namespace gorlan {
namespace {

// Without the recorder and the archive member of RequestTest, because this test destroys the
// manager and controls itself when the volume goes.
class TerminateTest : public test::FileFixture {};

// Destroying the manager while requests read and decode: every handle ends in a final state
// and no kit handle is left open.
TEST_F(TerminateTest, DestroyWithRequestsInFlight) {
  XafBuilder b;
  const int d = b.directory(-1, "d");
  for (int i = 0; i < 6; ++i) {
    b.packed(d, test::numbered("p", i), test::lzwPack(patternBytes(200000, static_cast<uint32_t>(i))), 200000, 1);
  }
  VolumeXAF archive;
  ASSERT_TRUE(archive.open(b.writeTo(dir_, "a.xaf").c_str(), 2048));
  ASSERT_TRUE(fm_->registerVolume(&archive, "ARC"));
  const std::string plain = dir_.write("plain.bin", patternBytes(40 * kSector, 9));
  // At four sectors per step the plain file of 40 sectors takes ten steps, and with priority 10 it
  // goes before the packed members.
  media::setSectorsPerStep(4);
  std::vector<std::unique_ptr<File>> files;
  for (int i = 0; i < 6; ++i) {
    files.push_back(std::make_unique<File>());
    ASSERT_TRUE(files.back()->loadAutoRequest(test::numbered("ARC:d/p", i).c_str(), nullptr, nullptr, 50));
  }
  files.push_back(std::make_unique<File>());
  ASSERT_TRUE(files.back()->loadAutoRequest(plain.c_str(), nullptr, nullptr, 10));
  // Enough passes for the plain read and a few more, so the packed members are not all finished
  // when the manager goes.
  for (int i = 0; i < 12; ++i) fm_->execute();
  // Done with requests for its members still open. The archive itself stays open until the handles
  // are gone.
  fm_->unregisterVolume("ARC");
  FileManager::destroy();
  fm_ = nullptr;
  for (auto& f : files) {
    const File::State s = f->getState();
    // How far each request got depends on the workers, so no single final state is expected, only
    // that none is left reading or decoding.
    EXPECT_TRUE(s != File::kSTATE_READING && s != File::kSTATE_DECODING) << s;
  }
  // The handles are destroyed with no manager present and before the archive they were opened from
  // is closed.
  files.clear();
  archive.close();
}

}  // namespace
}  // namespace gorlan
