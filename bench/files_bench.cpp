// The file library's throughput: many plain files through the request queue served once per
// frame (with the media kit's processing step, or its server thread, moving the reads), plain
// POSIX reads of the same files as the yardstick (also for fewer, larger files), the system
// calls the load cannot do without made alone (interleaved, in the load's own order, and in that
// order with the closes given back together as the load gives them back, also against the plain
// read), the fewest calls a load that checks its paths when it starts could make (against the
// plain read), what each of those calls costs, and LZW-packed archive members expanded by the
// decoder on pools of 1 and 4 workers.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/File.h"
#include "files/FileManager.h"
#include "files/VolumeXAF.h"
#include "files/tests/Lzw.h"
#include "files/tests/TempDir.h"
#include "files/tests/XafBuilder.h"
#include "platform/media/ADXF_local.h"
#include "platform/media/ADXM.h"

namespace {

using gorlan::File;
using gorlan::FileManager;
using gorlan::test::Bytes;

constexpr int kFileCount = 1000;
constexpr size_t kFileSize = 64 * 1024;
// Fewer, larger files: the same bytes per load in a sixteenth of the files.
constexpr int kLargeFileCount = 64;
constexpr size_t kLargeFileSize = 1024 * 1024;

std::string name(const char* format, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, i);
  return buf;
}

struct PlainFiles {
  gorlan::test::TempDir dir;
  size_t size;
  std::vector<std::string> paths;
  // Descriptors a peer holds from one pass to the next, as the manager's handles do.
  std::vector<int> held;
  std::vector<struct stat> heldStats;
  PlainFiles(int count, size_t bytes)
      : size(bytes), held(static_cast<size_t>(count), -1), heldStats(static_cast<size_t>(count)) {
    for (int i = 0; i < count; ++i) {
      paths.push_back(dir.write(name("f%d.bin", i), gorlan::test::patternBytes(size, static_cast<uint32_t>(i))));
    }
  }
  ~PlainFiles() { closeHeld(); }
  int count() const { return static_cast<int>(paths.size()); }
  void closeHeld() {
    for (int& fd : held) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }
};

PlainFiles& plainFiles() {
  static PlainFiles files(kFileCount, kFileSize);
  return files;
}

PlainFiles& largeFiles() {
  static PlainFiles files(kLargeFileCount, kLargeFileSize);
  return files;
}

void countDone(void*, int32_t, void* arg) { ++*static_cast<int*>(arg); }

// All 1,000 requests are queued at once; each frame runs FileManager::execute. Returns the
// frames it took.
int64_t loadAll(PlainFiles& files, std::vector<File>& handles, std::vector<Bytes>& buffers) {
  int done = 0;
  const int count = files.count();
  for (int i = 0; i < count; ++i) {
    handles[i].open(files.paths[i].c_str(), true);
    handles[i].loadRequest(buffers[i].data(), &countDone, &done, 50);
  }
  int64_t frames = 0;
  while (done < count) {
    FileManager::_pInstance->execute();
    ++frames;
  }
  benchmark::DoNotOptimize(buffers.back().data());
  return frames;
}

void BM_FileManagerLoad(benchmark::State& state) {
  PlainFiles& files = plainFiles();
  const bool serverThread = state.range(0) != 0;
  if (serverThread) media::startServerThread();
  FileManager::create(nullptr, 1, nullptr);
  std::vector<File> handles(kFileCount);
  std::vector<Bytes> buffers(kFileCount, Bytes(kFileSize));
  int64_t frames = 0;
  for (auto _ : state) frames += loadAll(files, handles, buffers);
  for (File& f : handles) f.close();
  FileManager::destroy();
  if (serverThread) media::stopServerThread();
  state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<int64_t>(kFileSize));
  state.counters["frames_per_load"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FileManagerLoad)->ArgName("server_thread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files with open, read and close.
void readPlainly(PlainFiles& files, std::vector<Bytes>& buffers) {
  for (int i = 0; i < files.count(); ++i) {
    const int fd = ::open(files.paths[i].c_str(), O_RDONLY);
    size_t got = 0;
    while (got < files.size) {
      const ssize_t n = ::read(fd, buffers[i].data() + got, files.size - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
  }
  benchmark::DoNotOptimize(buffers.back().data());
}

void BM_PlainRead(benchmark::State& state) {
  PlainFiles& files = plainFiles();
  std::vector<Bytes> buffers(kFileCount, Bytes(kFileSize));
  for (auto _ : state) readPlainly(files, buffers);
  state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

using PeerRead = void (*)(PlainFiles&, std::vector<Bytes>&);

// Both in each iteration, one after the other: our read of all files and a peer's reads of the
// same files; bytes per second of each (as oursName and peerName) and ours over the peer's.
template <class OursRead>
void timeVersus(benchmark::State& state, PlainFiles& files, std::vector<Bytes>& buffers, OursRead oursRead,
                const char* oursName, PeerRead peerRead, const char* peerName) {
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, peer{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    oursRead();
    const auto t1 = Clock::now();
    peerRead(files, buffers);
    const auto t2 = Clock::now();
    ours += t1 - t0;
    peer += t2 - t1;
  }
  const double bytes = static_cast<double>(state.iterations()) * files.count() * static_cast<double>(files.size);
  const double oursSeconds = std::chrono::duration<double>(ours).count();
  const double peerSeconds = std::chrono::duration<double>(peer).count();
  state.counters[oursName] = bytes / oursSeconds;
  state.counters[peerName] = bytes / peerSeconds;
  state.counters["ratio"] = peerSeconds / oursSeconds;
}

// The manager's load of all files (frames run on the main thread) against a peer's reads.
void loadVersus(benchmark::State& state, PlainFiles& files, PeerRead peerRead, const char* peerName) {
  FileManager::create(nullptr, 1, nullptr);
  std::vector<File> handles(static_cast<size_t>(files.count()));
  std::vector<Bytes> buffers(static_cast<size_t>(files.count()), Bytes(files.size));
  timeVersus(
      state, files, buffers, [&] { loadAll(files, handles, buffers); }, "ours_bytes_per_s", peerRead, peerName);
  for (File& f : handles) f.close();
  files.closeHeld();
  FileManager::destroy();
}

void BM_LoadVersusPlainRead(benchmark::State& state) {
  loadVersus(state, plainFiles(), &readPlainly, "read_bytes_per_s");
}
BENCHMARK(BM_LoadVersusPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes in 64 files of 1 MiB: the calls made per file weigh a sixteenth as much, so
// this shows how close the per-byte path comes to a plain read.
void BM_LoadVersusPlainReadLargeFiles(benchmark::State& state) {
  loadVersus(state, largeFiles(), &readPlainly, "read_bytes_per_s");
}
BENCHMARK(BM_LoadVersusPlainReadLargeFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads size bytes from the start of the file, or up to its end.
void preadWhole(int fd, unsigned char* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, out + got, size - got, static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
}

// The same files read with the system calls the manager's load cannot do without: the open
// that sizes the destination and its fstat (size, kind, identity), the stat by path when the
// load starts (the path must still name that file, unchanged, or a stale descriptor would be
// read), the read and the close. Plain reads need three of these five calls; this is the
// floor of the load's own cost.
void readWithChecks(PlainFiles& files, std::vector<Bytes>& buffers) {
  for (int i = 0; i < files.count(); ++i) {
    const char* path = files.paths[i].c_str();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat opened, now;
    if (fd < 0 || ::fstat(fd, &opened) != 0 || ::stat(path, &now) != 0 || now.st_ino != opened.st_ino) {
      if (fd >= 0) ::close(fd);
      continue;
    }
    preadWhole(fd, buffers[i].data(), files.size);
    ::close(fd);
  }
  benchmark::DoNotOptimize(buffers.back().data());
}

// The manager's load against the five calls alone.
void BM_LoadVersusCheckedRead(benchmark::State& state) {
  loadVersus(state, plainFiles(), &readWithChecks, "checked_read_bytes_per_s");
}
BENCHMARK(BM_LoadVersusCheckedRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// Descriptors closed one call each.
struct SingleCloses {
  void add(int fd) { ::close(fd); }
  void release() {}
};

// Descriptors closed together by the media kit's own batch: each run of consecutive numbers in
// one call.
struct BatchedCloses {
  media::detail::CloseBatch batch;
  void add(int fd) {
    batch.fds[batch.count++] = fd;
    if (batch.full()) release();
  }
  void release() { media::detail::closeBatch(&batch); }
};

// The same five calls in the order the manager's load makes them: every file opened and sized
// first (all requests are queued before the first frame), then each one checked by path and
// read, and closed (through Closes) when its handle is opened again. Holding a thousand
// descriptors between the open and the read costs the kernel more than opening each one just
// before it is read, so this, not the interleaved form above, is the floor of the load's
// pattern.
template <class Closes>
void readWithChecksQueuedBy(PlainFiles& files, std::vector<Bytes>& buffers) {
  const int count = files.count();
  Closes closes;
  for (int i = 0; i < count; ++i) {
    int& fd = files.held[static_cast<size_t>(i)];
    if (fd >= 0) closes.add(fd);
    fd = ::open(files.paths[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &files.heldStats[static_cast<size_t>(i)]) != 0) {
      closes.add(fd);
      fd = -1;
    }
  }
  closes.release();
  for (int i = 0; i < count; ++i) {
    const int fd = files.held[static_cast<size_t>(i)];
    struct stat now;
    if (fd < 0 || ::stat(files.paths[i].c_str(), &now) != 0 ||
        now.st_ino != files.heldStats[static_cast<size_t>(i)].st_ino) {
      continue;
    }
    preadWhole(fd, buffers[i].data(), files.size);
  }
  benchmark::DoNotOptimize(buffers.back().data());
}

// Each close a call of its own.
void readWithChecksQueued(PlainFiles& files, std::vector<Bytes>& buffers) {
  readWithChecksQueuedBy<SingleCloses>(files, buffers);
}

// The manager's load against the five calls made in its own order.
void BM_LoadVersusQueuedCheckedRead(benchmark::State& state) {
  loadVersus(state, plainFiles(), &readWithChecksQueued, "queued_checked_read_bytes_per_s");
}
BENCHMARK(BM_LoadVersusQueuedCheckedRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calls of the load's own order with the closes given back in batches, as the load gives
// them back: open and fstat per file at the queueing, the stat by path and the read per file in
// the frames, and a call per run of closed descriptors. This is the floor of the load as it now
// calls the system.
void readWithChecksQueuedBatchedCloses(PlainFiles& files, std::vector<Bytes>& buffers) {
  readWithChecksQueuedBy<BatchedCloses>(files, buffers);
}

// The manager's load against its floor: the same calls, closes given back together.
void BM_LoadVersusQueuedCheckedReadBatchedCloses(benchmark::State& state) {
  loadVersus(state, plainFiles(), &readWithChecksQueuedBatchedCloses, "batched_checked_read_bytes_per_s");
}
BENCHMARK(BM_LoadVersusQueuedCheckedReadBatchedCloses)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor against the plain read, both as peers of one run: how close the load could come to
// the plain read with the calls it cannot do without.
void BM_BatchedCheckedReadVersusPlainRead(benchmark::State& state) {
  PlainFiles& files = plainFiles();
  std::vector<Bytes> buffers(static_cast<size_t>(files.count()), Bytes(files.size));
  timeVersus(
      state, files, buffers, [&] { readWithChecksQueuedBatchedCloses(files, buffers); },
      "batched_checked_read_bytes_per_s", &readPlainly, "read_bytes_per_s");
  files.closeHeld();
}
BENCHMARK(BM_BatchedCheckedReadVersusPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fewest calls any load can make that sizes a file when its request is made and reads what
// its path names when the request starts: a stat per file at the queueing (size, kind), then per
// file an open and one read to the end of the file (a spare byte past the destination shows a
// file grown since), the closes given back in batches; no fstat, no second stat. Two path
// look-ups a file stay (the stat and the open) where a plain read makes one, and a look-up
// costs more than a close: this is the bound such a load cannot pass.
void readWithTwoLookups(PlainFiles& files, std::vector<Bytes>& buffers) {
  const int count = files.count();
  BatchedCloses closes;
  for (int i = 0; i < count; ++i) {
    struct stat& st = files.heldStats[static_cast<size_t>(i)];
    if (::stat(files.paths[i].c_str(), &st) != 0 || !S_ISREG(st.st_mode)) st.st_size = -1;
  }
  for (int i = 0; i < count; ++i) {
    if (files.heldStats[static_cast<size_t>(i)].st_size < 0) continue;
    const int fd = ::open(files.paths[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    unsigned char spare = 0;
    struct iovec parts[2] = {{buffers[i].data(), files.size}, {&spare, 1}};
    benchmark::DoNotOptimize(::preadv(fd, parts, 2, 0));
    closes.add(fd);
  }
  closes.release();
  benchmark::DoNotOptimize(buffers.back().data());
}

// That bound against the plain read, both as peers of one run.
void BM_TwoLookupsVersusPlainRead(benchmark::State& state) {
  PlainFiles& files = plainFiles();
  std::vector<Bytes> buffers(static_cast<size_t>(files.count()), Bytes(files.size));
  timeVersus(
      state, files, buffers, [&] { readWithTwoLookups(files, buffers); }, "two_lookups_bytes_per_s", &readPlainly,
      "read_bytes_per_s");
}
BENCHMARK(BM_TwoLookupsVersusPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// What each system call of the loads above costs here, per file of the 1,000, in microseconds
// (counters): a call that does nothing, the stat by path, the open, the fstat of an open file,
// the read of its 64 KiB, the close of one descriptor, and its share of the kit's batched close
// of a run. A load that checks its paths when it starts makes, beside a plain read's open, read
// and close, a stat and an fstat, and gives the close back in a run: stat + fstat + share -
// close more than the plain read, which these counters price (the held descriptors and the
// order of the calls add little: BM_LoadVersusCheckedRead against the queued forms).
void BM_FileCallCosts(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  PlainFiles& files = plainFiles();
  const int count = files.count();
  std::vector<Bytes> buffers(static_cast<size_t>(count), Bytes(files.size));
  std::vector<int> fds(static_cast<size_t>(count), -1);
  enum { kNothing, kStat, kOpen, kFstat, kRead, kClose, kBatchedClose, kCalls };
  Clock::duration spent[kCalls] = {};
  auto time = [&](int call, auto&& body) {
    const auto t0 = Clock::now();
    for (int i = 0; i < count; ++i) body(i);
    spent[call] += Clock::now() - t0;
  };
  struct stat st;
  for (auto _ : state) {
    time(kNothing, [&](int) { benchmark::DoNotOptimize(::getppid()); });
    time(kStat, [&](int i) { benchmark::DoNotOptimize(::stat(files.paths[i].c_str(), &st)); });
    time(kOpen, [&](int i) { fds[i] = ::open(files.paths[i].c_str(), O_RDONLY | O_CLOEXEC); });
    time(kFstat, [&](int i) { benchmark::DoNotOptimize(::fstat(fds[i], &st)); });
    time(kRead, [&](int i) { preadWhole(fds[i], buffers[i].data(), files.size); });
    time(kClose, [&](int i) { ::close(fds[i]); });
    for (int i = 0; i < count; ++i) fds[i] = ::open(files.paths[i].c_str(), O_RDONLY | O_CLOEXEC);
    const auto t0 = Clock::now();
    BatchedCloses closes;
    for (int i = 0; i < count; ++i) closes.add(fds[i]);
    closes.release();
    spent[kBatchedClose] += Clock::now() - t0;
  }
  static const char* const names[kCalls] = {"nothing_us", "stat_us", "open_us", "fstat_us",
                                            "read_64k_us", "close_us", "batched_close_us"};
  const double calls = static_cast<double>(state.iterations()) * count;
  for (int c = 0; c < kCalls; ++c) {
    state.counters[names[c]] = std::chrono::duration<double, std::micro>(spent[c]).count() / calls;
  }
}
BENCHMARK(BM_FileCallCosts)->Unit(benchmark::kMillisecond)->UseRealTime();

// An archive of LZW-packed members of 256 KiB each (text-like, so that they pack well).
constexpr int kMemberCount = 64;
constexpr size_t kMemberSize = 256 * 1024;

struct PackedArchive {
  gorlan::test::TempDir dir;
  std::string path;
  PackedArchive() {
    static const char* const words[] = {"wheel ", "drift ", "course ", "lap ", "boost ", "gear ", "pit "};
    gorlan::test::XafBuilder b;
    const int d = b.directory(-1, "d");
    for (int i = 0; i < kMemberCount; ++i) {
      Bytes content;
      uint32_t x = static_cast<uint32_t>(i) + 1;
      while (content.size() < kMemberSize) {
        x = x * 1103515245u + 12345u;
        for (const char* p = words[(x >> 16) % 7]; *p != '\0' && content.size() < kMemberSize; ++p) {
          content.push_back(static_cast<unsigned char>(*p));
        }
      }
      b.packed(d, name("m%d", i), gorlan::test::lzwPack(content), static_cast<uint32_t>(kMemberSize), 1);
    }
    path = b.writeTo(dir, "packed.xaf");
  }
};

PackedArchive& packedArchive() {
  static PackedArchive archive;
  return archive;
}

// All members are requested at once; the decoder's jobs run on the manager's own pool.
void BM_ExpandPackedMembers(benchmark::State& state) {
  PackedArchive& archive = packedArchive();
  const auto workers = static_cast<uint32_t>(state.range(0));
  FileManager* fm = FileManager::create(nullptr, workers, nullptr);
  gorlan::VolumeXAF volume;
  volume.open(archive.path.c_str(), 2048);
  fm->registerVolume(&volume, "PACK");
  std::vector<File> handles(kMemberCount);
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < kMemberCount; ++i) {
      handles[i].loadAutoRequest(name("PACK:d/m%d", i).c_str(), &countDone, &done, 50);
    }
    while (done < kMemberCount) {
      fm->execute();
      if (fm->_pRequestQueue == nullptr) break;
      ::usleep(50);  // a frame's other work: the workers run meanwhile
    }
  }
  for (File& f : handles) f.freeAutoBuffer();
  fm->unregisterVolume("PACK");
  FileManager::destroy();
  state.SetBytesProcessed(state.iterations() * kMemberCount * static_cast<int64_t>(kMemberSize));
}
BENCHMARK(BM_ExpandPackedMembers)->ArgName("workers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
