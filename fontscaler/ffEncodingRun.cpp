// Encoding runs.
#include "fontscaler/ffEncodingRun.h"

#include "fontscaler/PI.h"

namespace {

constexpr uint32_t kEntriesInitial = 16;
constexpr uint32_t kEntriesStep = 16;

tagSfEncodingEntry* entries(const tagCfEncodingRun* run) {
  return static_cast<tagSfEncodingEntry*>(run->entries.data);
}

// Index of the first entry whose first code lies above code.
uint32_t upperBound(const tagCfEncodingRun* run, uint16_t code) {
  const tagSfEncodingEntry* e = entries(run);
  uint32_t lo = 0;
  uint32_t hi = run->entries.count;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (e[mid].firstCode <= code) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

int32_t ffEncRun_ct(tagCfEncodingRun* run) {
  run->word = 0;
  return f_dy_ar_ct(&run->entries, sizeof(tagSfEncodingEntry), kEntriesInitial, kEntriesStep, 0);
}

void ffEncRun_dt(tagCfEncodingRun* run) { run->entries.funcs->dt(&run->entries); }

bool ffEncRunIsEmpty(const tagCfEncodingRun* run) { return run->entries.count == 0; }

int32_t ffEncRunAdd(tagCfEncodingRun* run, uint16_t code, uint16_t glyph) {
  const uint32_t next = upperBound(run, code);
  const uint32_t count = run->entries.count;
  tagSfEncodingEntry* e = entries(run);
  tagSfEncodingEntry* before = next > 0 ? &e[next - 1] : nullptr;
  tagSfEncodingEntry* after = next < count ? &e[next] : nullptr;
  if (before != nullptr && code <= before->firstCode + before->further) return kFsOk;
  const bool extends = before != nullptr && code == before->firstCode + before->further + 1 &&
                       glyph == before->firstGlyph + before->further + 1;
  const bool precedes = after != nullptr && code + 1 == after->firstCode && glyph + 1 == after->firstGlyph;
  if (extends && precedes) {
    before->further = static_cast<uint16_t>(before->further + 1 + after->further + 1);
    run->entries.funcs->erase(&run->entries, next, nullptr);
    return kFsOk;
  }
  if (extends) {
    before->further += 1;
    return kFsOk;
  }
  if (precedes) {
    after->firstCode = code;
    after->firstGlyph = glyph;
    after->further += 1;
    return kFsOk;
  }
  const tagSfEncodingEntry entry = {code, glyph, 0, 0};
  return run->entries.funcs->insert(&run->entries, next, &entry, nullptr);
}

uint16_t ffEncRunGetGlyphIndex(const tagCfEncodingRun* run, uint16_t code) {
  const uint32_t next = upperBound(run, code);
  if (next == 0) return 0xFFFF;
  const tagSfEncodingEntry& e = entries(run)[next - 1];
  if (code > e.firstCode + e.further) return 0xFFFF;
  return static_cast<uint16_t>(e.firstGlyph + (code - e.firstCode));
}
