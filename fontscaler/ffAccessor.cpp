// The byte accessor's base table and its logical operations: the open count, the logical
// window and the checks that keep every seek and read inside the source.
#include "fontscaler/ffAccessor.h"

#include "fontscaler/PI.h"

namespace {

// The end of the readable window: the length, or the smaller of length and range end.
int32_t windowLimit(const tagCfAccessor* ac) {
  if (ac->rangeStart < 0) return ac->length;
  return ac->rangeEnd < ac->length ? ac->rangeEnd : ac->length;
}

int32_t refreshLength(tagCfAccessor* ac) {
  if (!ac->lengthStale) return kFsOk;
  int32_t len = 0;
  const int32_t err = ac->funcs->phyGetLength(ac, &len);
  if (err != kFsOk) return err;
  ac->length = len;
  ac->lengthStale = 0;
  return kFsOk;
}

}  // namespace

const tagCfAccessorFuncs sfAccessor = {
    ffAc_dt,         ffAc_dup,      ffAcGetName,     ffAcPhyOpen,     ffAcPhyClose,
    ffAcPhySeek,     ffAcPhyRead,   ffAcPhyWrite,    ffAcPhyPosition, ffAcPhyGetLength,
};

void ffAcInit(tagCfAccessor* ac, const tagCfAccessorFuncs* funcs, int32_t length) {
  ac->funcs = funcs;
  ac->length = length;
  ac->rangeStart = -1;
  ac->rangeEnd = -1;
  ac->openCount = 0;
  ac->writable = 0;
  ac->lengthStale = 0;
}

int32_t ffAc_ct(tagCfAccessor* ac) {
  ffAcInit(ac, &sfAccessor, 0);
  return kFsOk;
}

void ffAc_dt(tagCfAccessor*) {}

tagCfAccessor* ffAc_dup(const tagCfAccessor*) { return nullptr; }

int32_t ffAcGetName(const tagCfAccessor*, char* dst, int32_t capacity) {
  if (capacity > 0) dst[0] = 0;
  return kFsOk;
}

int32_t ffAcPhyOpen(tagCfAccessor*, uint8_t) { return kFsRefused; }
int32_t ffAcPhyClose(tagCfAccessor*) { return kFsRefused; }
int32_t ffAcPhySeek(tagCfAccessor*, int32_t) { return kFsRefused; }
int32_t ffAcPhyRead(tagCfAccessor*, int32_t*, void*) { return kFsRefused; }
int32_t ffAcPhyWrite(tagCfAccessor*, int32_t*, const void*) { return kFsRefused; }
int32_t ffAcPhyPosition(tagCfAccessor*, int32_t*) { return kFsRefused; }
int32_t ffAcPhyGetLength(tagCfAccessor*, int32_t*) { return kFsRefused; }

int32_t ffAcOpen(tagCfAccessor* ac, int32_t forWrite) {
  ac->writable = static_cast<uint8_t>(forWrite);
  if (ac->openCount == 0) {
    const int32_t err = ac->funcs->phyOpen(ac, ac->writable);
    if (err != kFsOk) return err;
  }
  ac->openCount += 1;
  ac->lengthStale = 0;
  return kFsOk;
}

int32_t ffAcClose(tagCfAccessor* ac) {
  if (ac->lengthStale) {
    int32_t len = 0;
    const int32_t err = ac->funcs->phyGetLength(ac, &len);
    if (err != kFsOk) {
      ac->funcs->phyClose(ac);
      ac->openCount = 0;
      return err;
    }
    ac->length = len;
    ac->lengthStale = 0;
  }
  if (ac->openCount <= 0) return kFsOk;
  ac->openCount -= 1;
  return ac->openCount == 0 ? ac->funcs->phyClose(ac) : kFsOk;
}

int32_t ffAcSeek(tagCfAccessor* ac, int32_t offset) {
  const int32_t err = refreshLength(ac);
  if (err != kFsOk) return err;
  const int64_t target = static_cast<int64_t>(offset) + (ac->rangeStart >= 0 ? ac->rangeStart : 0);
  // A target before the start of the window is as far outside it as one past its end.
  if (offset < 0 || target > windowLimit(ac)) return kFsEndOfFile;
  return ac->funcs->phySeek(ac, static_cast<int32_t>(target));
}

int32_t ffAcRead(tagCfAccessor* ac, int32_t* count, void* dst) {
  if (ac->lengthStale) {
    int32_t len = 0;
    const int32_t err = ac->funcs->phyGetLength(ac, &len);
    ac->lengthStale = 0;
    if (err != kFsOk) return err;
    ac->length = len;
  }
  const int32_t wanted = *count;
  if (wanted < 0) {
    *count = 0;
    return kFsRefused;
  }
  int32_t pos = 0;
  const int32_t perr = ac->funcs->phyPosition(ac, &pos);
  if (perr != kFsOk) return perr;
  const int64_t room = static_cast<int64_t>(windowLimit(ac)) - pos;
  int32_t ask = wanted;
  if (room < ask) ask = room > 0 ? static_cast<int32_t>(room) : 0;
  int32_t got = ask;
  int32_t err = kFsOk;
  if (ask > 0) {
    err = ac->funcs->phyRead(ac, &got, dst);
  }
  *count = got;
  if (got < wanted) return kFsEndOfFile;
  return err;
}

int32_t ffAcWrite(tagCfAccessor* ac, int32_t* count, const void* src) {
  if (!ac->writable) return kFsNotWritable;
  const int32_t err = ac->funcs->phyWrite(ac, count, src);
  ac->lengthStale = 1;
  return err;
}

int32_t ffAcPosition(tagCfAccessor* ac, int32_t* pos) {
  const int32_t err = refreshLength(ac);
  if (err != kFsOk) return err;
  int32_t p = 0;
  const int32_t perr = ac->funcs->phyPosition(ac, &p);
  if (perr != kFsOk) return perr;
  int32_t bound = ac->length;
  if (ac->rangeStart >= 0) {
    p -= ac->rangeStart;
    bound = windowLimit(ac) - ac->rangeStart;
  }
  if (p < 0 || p > bound) return kFsRefused;
  *pos = p;
  return kFsOk;
}

int32_t ffAcGetLength(tagCfAccessor* ac, int32_t* len) {
  refreshLength(ac);
  *len = ac->rangeEnd >= 0 ? ac->rangeEnd - ac->rangeStart : ac->length;
  return kFsOk;
}

void ffAcSetLogRange(tagCfAccessor* ac, int32_t start, int32_t size) {
  if (start == -1) {
    ac->rangeStart = -1;
    ac->rangeEnd = -1;
    return;
  }
  refreshLength(ac);
  const int64_t end = static_cast<int64_t>(start) + size;
  // A negative size would make a window that ends before it starts.
  if (start < 0 || start > ac->length || size < 0 || end > ac->length) return;
  ac->rangeStart = start;
  ac->rangeEnd = static_cast<int32_t>(end);
}

int32_t ffAcGetEOF(const tagCfAccessor* ac) { return ac->length; }

int32_t ffMemAcReadByte(tagCfAccessor* ac, uint8_t* dst) {
  int32_t n = 1;
  return ffAcRead(ac, &n, dst);
}

int32_t ffMemAcReadWord(tagCfAccessor* ac, uint16_t* dst) {
  int32_t n = 2;
  return ffAcRead(ac, &n, dst);
}

int32_t ffMemAcReadLong(tagCfAccessor* ac, uint32_t* dst) {
  int32_t n = 4;
  return ffAcRead(ac, &n, dst);
}
