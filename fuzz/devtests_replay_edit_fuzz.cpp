// Fuzzes what the replay-camera editor reads of a ghost file: the ghost list's header read of
// the first bytes, the whole file through the ghost reader, then the status range of the
// followed car and the region search on the circuit's centre path for a few ranges (forward,
// past the path's end, and with begin and end exchanged as on a reverse course). Checked: the
// header read takes 12 bytes or more, a found region is not empty and both its ends are race
// times of the followed car's records, and nothing reads outside the records (the own-car index
// comes from the file).
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_checks.h"
#include "game/carsim/GhostResource.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"

using fuzzcheck::check;

namespace {

const cPathUtil& circuitPath() {
  static const std::unique_ptr<cPathUtil> path = [] {
    auto p = std::make_unique<cPathUtil>();
    const coursewriter::Bytes bytes = coursewriter::pointPath(coursewriter::makeCircuit().center);
    p->loadFromMemory(bytes.data(), bytes.size());
    return p;
  }();
  return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Selector = seqReplayCameraEdit::cResourceSelector;
  uint32_t word = 0;
  check(Selector::readCourseWord(data, size, word) == (size >= Selector::kHeaderBytes));

  cGhostResource ghost;
  if (!ghost.loadFromMemory(data, size)) return 0;
  const cPathUtil& path = circuitPath();
  float min = 0.0f;
  float max = 0.0f;
  check(seqReplayCameraEdit::followedRange(&ghost, &path, min, max));

  const auto n = static_cast<float>(path.getCount());
  const float ranges[][2] = {{10.0f, 15.0f}, {n - 2.5f, n + 2.5f}, {15.0f, 10.0f}, {n + 2.5f, n - 2.5f}};
  for (const auto& r : ranges) {
    for (const bool arc : {false, true}) {
      unsigned long start = 0;
      unsigned long length = 0;
      if (!seqReplayCameraEdit::findRegion(&ghost, &path, arc, r[0], r[1], start, length)) continue;
      check(length > 0);
      // Both ends are race times of the followed car's records.
      bool startSeen = false;
      bool endSeen = false;
      for (int32_t f = 0; f < ghost.getFrameCount(); ++f) {
        const cGhostResource::RECORD* rec = ghost.record(ghost.slPlayerIndex, f);
        check(rec != nullptr);
        const auto t = static_cast<uint32_t>(rec->slTime);
        startSeen = startSeen || t == static_cast<uint32_t>(start);
        endSeen = endSeen || t == static_cast<uint32_t>(start + length);
      }
      check(startSeen && endSeen);
    }
  }
  return 0;
}
