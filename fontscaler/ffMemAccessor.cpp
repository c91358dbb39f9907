// The memory accessor's physical operations. The logical layer has checked every request
// against the window already; the physical read and write still clip to the block, so a
// window narrowed below the position, or a write past the end, cannot leave it.
#include "fontscaler/ffMemAccessor.h"

#include "fontscaler/PI.h"

namespace {

tagCfMemoryAccessor* mem(tagCfAccessor* ac) { return static_cast<tagCfMemoryAccessor*>(ac); }

// Bytes left between the position and the end of the block.
int32_t remaining(const tagCfMemoryAccessor* m) {
  return m->position >= 0 && m->position < m->size ? m->size - m->position : 0;
}

}  // namespace

const tagCfAccessorFuncs sfMemoryAccessor = {
    ffAc_dt,           ffMemAc_dup,        ffAcGetName,         ffMemAcPhyOpen,     ffMemAcPhyClose,
    ffMemAcPhySeek,    ffMemAcPhyRead,     ffMemAcPhyWrite,     ffMemAcPhyPosition, ffMemAcPhyGetLength,
};

int32_t ffMemAc_ct(tagCfAccessor* ac, const void* data, int32_t size) {
  tagCfMemoryAccessor* m = mem(ac);
  if (size < 0) size = 0;
  ffAcInit(m, &sfMemoryAccessor, size);
  // The block is read-only unless the accessor is opened for writing by its owner.
  m->data = static_cast<uint8_t*>(const_cast<void*>(data));
  m->position = 0;
  m->size = size;
  return kFsOk;
}

tagCfAccessor* ffMemAc_dup(const tagCfAccessor* ac) {
  const auto* m = static_cast<const tagCfMemoryAccessor*>(ac);
  auto* copy = static_cast<tagCfMemoryAccessor*>(PIAlloc(sizeof(tagCfMemoryAccessor)));
  if (copy == nullptr) return nullptr;
  ffMemAc_ct(copy, m->data, m->size);
  // The duplicate stands for the same logical file, so it keeps the window: offsets learned
  // through one accessor mean the same bytes through the other.
  copy->rangeStart = m->rangeStart;
  copy->rangeEnd = m->rangeEnd;
  if (m->rangeStart >= 0) copy->position = m->rangeStart;
  return copy;
}

int32_t ffMemAcPhyOpen(tagCfAccessor*, uint8_t) { return kFsOk; }

int32_t ffMemAcPhyClose(tagCfAccessor*) { return kFsOk; }

int32_t ffMemAcPhySeek(tagCfAccessor* ac, int32_t offset) {
  mem(ac)->position = offset;
  return kFsOk;
}

int32_t ffMemAcPhyRead(tagCfAccessor* ac, int32_t* count, void* dst) {
  tagCfMemoryAccessor* m = mem(ac);
  const int32_t wanted = *count;
  const int32_t n = wanted < remaining(m) ? wanted : remaining(m);
  if (n > 0) PIBlockMove(m->data + m->position, dst, static_cast<uint32_t>(n));
  if (n > 0) m->position += n;
  *count = n > 0 ? n : 0;
  return *count < wanted ? kFsEndOfFile : kFsOk;
}

int32_t ffMemAcPhyWrite(tagCfAccessor* ac, int32_t* count, const void* src) {
  tagCfMemoryAccessor* m = mem(ac);
  const int32_t wanted = *count;
  const int32_t n = wanted < remaining(m) ? wanted : remaining(m);
  if (n > 0) {
    PIBlockMove(src, m->data + m->position, static_cast<uint32_t>(n));
    m->position += n;
  }
  *count = n > 0 ? n : 0;
  return *count < wanted ? kFsEndOfFile : kFsOk;
}

int32_t ffMemAcPhyPosition(tagCfAccessor* ac, int32_t* pos) {
  *pos = mem(ac)->position;
  return kFsOk;
}

int32_t ffMemAcPhyGetLength(tagCfAccessor* ac, int32_t* len) {
  *len = mem(ac)->size;
  return kFsOk;
}
