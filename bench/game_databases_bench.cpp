// Start-up cost of the game databases: the course, car and rival databases prepared over the
// data tree's tables (written once into a temporary folder by the tables' writer), beside the
// peer: every file those databases read, read whole with fread into one buffer. The counter
// "ratio" is ours / peer (the budget is 5).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The files a Japanese cabinet's databases open: the course and rival tables, their jp
// twins, and the tables below CAR/info_csv.
std::vector<std::string> readFiles() {
  std::vector<std::string> files;
  for (const auto& [name, text] : mkgamedata::gameTables()) {
    if (name.rfind("CAR/eng_info_csv/", 0) == 0 || name.find("utf8_cn_") != std::string::npos) continue;
    files.push_back("data/" + name);
  }
  return files;
}

double peerRead(const std::vector<std::string>& files, std::vector<char>& buffer) {
  const auto start = Clock::now();
  size_t total = 0;
  for (const std::string& f : files) {
    FILE* fp = std::fopen(f.c_str(), "rb");
    if (fp == nullptr) continue;
    total += std::fread(buffer.data(), 1, buffer.size(), fp);
    std::fclose(fp);
  }
  benchmark::DoNotOptimize(total);
  return millisecondsSince(start);
}

double oursPrepare() {
  const auto start = Clock::now();
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  std::unique_ptr<cRivalDB_Dynamic> rivals(cRivalDB_Dynamic::create());
  benchmark::DoNotOptimize(rivals->getRivalCount());
  const double ms = millisecondsSince(start);
  return ms;
}

void BM_DatabasesPrepare(benchmark::State& state) {
  vantortest::TempDir dir("vantor-bench-databases-");
  char here[4096];
  if (!dir.made() || getcwd(here, sizeof here) == nullptr ||
      !mkgamedata::writeGameTables(dir.file("data")) || chdir(dir.path().c_str()) != 0) {
    state.SkipWithError("cannot write the tables");
    return;
  }
  const std::vector<std::string> files = readFiles();
  std::vector<char> buffer(1 << 17);
  oursPrepare();
  peerRead(files, buffer);
  double ours = 0;
  double peer = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    ours += oursPrepare();
    peer += peerRead(files, buffer);
    ++runs;
  }
  const double n = static_cast<double>(runs);
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["ours_ms"] = ours / n;
  state.counters["peer_ms"] = peer / n;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  if (chdir(here) != 0) state.SkipWithError("cannot return to the working folder");
}
BENCHMARK(BM_DatabasesPrepare)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
