// The client's system layer: clocks, calendar counts, locks, strings, backup and zlib hooks.
#include "service/ovAbExSys.h"

#include "cabinet/Backup.h"
#include "service/ServiceSettings.h"
#include "service/gbMalloc.h"

#include <sched.h>
#include <sys/time.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>

void* abgZlibHeapH = nullptr;
void* abgCommpressHeapH = nullptr;

namespace {

ovAbExSysTmrSource g_tmr = nullptr;
ovAbExSysRtcSource g_rtc = nullptr;

// Days before each month in a common year.
const int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 1950-01-01 to the first of January of year.
int64_t yearStart(int32_t year) {
  int64_t days = static_cast<int64_t>(year) * 365 + (year - 1948) / 4 - 711750;
  if (year % 4 == 0) days -= 1;  // the year's own leap day has not passed on 1 January
  return days;
}

}  // namespace

void ovAbExSysSetClock(ovAbExSysTmrSource tmr, ovAbExSysRtcSource rtc) {
  g_tmr = tmr;
  g_rtc = rtc;
}

void ovAbExSysGetTmrCount(int32_t t[2]) {
  if (g_tmr != nullptr) {
    g_tmr(t);
    return;
  }
  timeval tv{};
  gettimeofday(&tv, nullptr);
  t[0] = static_cast<int32_t>(tv.tv_sec);
  t[1] = static_cast<int32_t>(tv.tv_usec);
}

int32_t ovAbExSysTmrDiff(int32_t s0, int32_t us0, int32_t s1, int32_t us1) {
  const int64_t ms = (static_cast<int64_t>(s1) - s0) * 1000 + (static_cast<int64_t>(us1) - us0) / 1000;
  return static_cast<int32_t>(ms);
}

void ovAbExSysGetRtc(ovAbExRtcDate* date) {
  if (date == nullptr) return;
  if (g_rtc != nullptr) {
    g_rtc(date);
    return;
  }
  const time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  date->year = t.tm_year + 1900;
  date->month = t.tm_mon + 1;
  date->day = t.tm_mday;
  date->hour = t.tm_hour;
  date->minute = t.tm_min;
  date->second = t.tm_sec;
}

bool ovAbExSysRtcDateToCount(const ovAbExRtcDate* d, uint32_t* count) {
  if (d == nullptr || count == nullptr) return false;
  if (d->year < 1950 || d->year > 2099 || d->month < 1 || d->month > 12) return false;
  const bool leap = d->year % 4 == 0;
  const int32_t monthDays = kMonthDays[d->month - 1] + (leap && d->month == 2 ? 1 : 0);
  if (d->day < 1 || d->day > monthDays || d->hour < 0 || d->hour > 23 || d->minute < 0 || d->minute > 59 ||
      d->second < 0 || d->second > 59)
    return false;
  int64_t days = static_cast<int64_t>(d->year) * 365 + (d->year - 1948) / 4 - 711750;
  if (leap && d->month <= 2) days -= 1;
  days += kDaysBefore[d->month - 1] + d->day - 1;
  const int64_t seconds = ((days * 24 + d->hour) * 60 + d->minute) * 60 + d->second;
  *count = static_cast<uint32_t>(seconds);  // wraps in February 2086 by design of the count
  return true;
}

void ovAbExSysRtcCountToDate(uint32_t count, ovAbExRtcDate* d) {
  if (d == nullptr) return;
  d->second = static_cast<int32_t>(count % 60);
  d->minute = static_cast<int32_t>(count / 60 % 60);
  d->hour = static_cast<int32_t>(count / 3600 % 24);
  const int64_t days = count / 86400;
  int32_t year = 1950 + static_cast<int32_t>(days / 365);
  while (year > 1950 && yearStart(year) > days) --year;
  int32_t dayOfYear = static_cast<int32_t>(days - yearStart(year));
  const bool leap = year % 4 == 0;
  int32_t month = 0;
  for (; month < 11; ++month) {
    const int32_t len = kMonthDays[month] + (leap && month == 1 ? 1 : 0);
    if (dayOfYear < len) break;
    dayOfYear -= len;
  }
  d->year = year;
  d->month = month + 1;
  d->day = dayOfYear + 1;
}

// ---- Locks ---------------------------------------------------------------------------------

void ovAbExSysCsInit(ovAbExSysCs* cs) { pthread_mutex_init(&cs->m, nullptr); }
void ovAbExSysCsIn(ovAbExSysCs* cs) { pthread_mutex_lock(&cs->m); }
bool ovAbExSysCsTryIn(ovAbExSysCs* cs) { return pthread_mutex_trylock(&cs->m) == 0; }
void ovAbExSysCsOut(ovAbExSysCs* cs) { pthread_mutex_unlock(&cs->m); }
void ovAbExSysCsDestroy(ovAbExSysCs* cs) { pthread_mutex_destroy(&cs->m); }
void ovAbExSysCndInit(ovAbExSysCnd* cnd) { pthread_cond_init(&cnd->c, nullptr); }
void ovAbExSysCndSignal(ovAbExSysCnd* cnd) { pthread_cond_broadcast(&cnd->c); }
void ovAbExSysCndDestroy(ovAbExSysCnd* cnd) { pthread_cond_destroy(&cnd->c); }

int32_t ovAbExSysCndTimedWait(ovAbExSysCnd* cnd, ovAbExSysCs* cs, uint32_t ms) {
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += ms / 1000;
  until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  return pthread_cond_timedwait(&cnd->c, &cs->m, &until) == ETIMEDOUT ? 110 : 0;
}

void ovAbExFirmSysSwitchTask() { sched_yield(); }

// ---- Strings and memory --------------------------------------------------------------------

int32_t ovAbExSysStrLen(const char* s) { return s == nullptr ? 0 : static_cast<int32_t>(std::strlen(s)); }

int32_t ovAbExSysMemCpy(void* dst, const void* src, int32_t len) {
  if (dst != nullptr && src != nullptr && len > 0) std::memmove(dst, src, static_cast<size_t>(len));
  return len;
}

int32_t ovAbExSysMemSet(void* dst, int value, int32_t len) {
  if (dst != nullptr && len > 0) std::memset(dst, value, static_cast<size_t>(len));
  return len;
}

int32_t ovAbExSysStrCaseCmp(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : -1;
  for (;; ++a, ++b) {
    char x = *a;
    char y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return -1;
    if (x == '\0') return 0;
  }
}

// ---- Backup --------------------------------------------------------------------------------

int32_t ovAbExBuInit() { return 0; }
int32_t ovAbExBuFinish() { return 0; }
int32_t ovAbExSysBackupInit(void*) { return ovAbExBuInit(); }
int32_t ovAbExSysBackupFinish() { return ovAbExBuFinish(); }
bool ovAbSysCheckBackupSystem() { return true; }

int32_t ovAbExBuRead(void* buf, int32_t offset, int32_t len) {
  if (buf == nullptr || offset < 0 || len < 0) return -1;
  const int32_t rc = amBackupRead(&amBackupDevInfo_BbBuSram, kOvAbExBackupBase + static_cast<uint32_t>(offset), buf,
                                  static_cast<uint32_t>(len));
  return rc < 0 ? -1 : 0;
}

int32_t ovAbExBuWrite(const void* buf, int32_t offset, int32_t len) {
  if (buf == nullptr || offset < 0 || len < 0) return -1;
  const int32_t rc = amBackupWrite(&amBackupDevInfo_BbBuSram, buf, kOvAbExBackupBase + static_cast<uint32_t>(offset),
                                   static_cast<uint32_t>(len));
  return rc < 0 ? -1 : rc;
}

int32_t ovAbExSysReadSystemInfo(void* buf) { return ovAbExBuRead(buf, 0, 64) < 0 ? -1 : 0; }
int32_t ovAbExSysWriteSystemInfo(const void* buf) { return ovAbExBuWrite(buf, 0, 64) < 0 ? -1 : 0; }
int32_t ovAbExSysReadDebugLog(void* buf) { return ovAbExBuRead(buf, 64, 64) < 0 ? -1 : 0; }
int32_t ovAbExSysWriteDebugLog(const void* buf) { return ovAbExBuWrite(buf, 64, 64) < 0 ? -1 : 0; }
int32_t ovAbExSysReadSt(void* buf) { return ovAbExBuRead(buf, 128, 288) < 0 ? -1 : 0; }
int32_t ovAbExSysWriteSt(const void* buf) { return ovAbExBuWrite(buf, 128, 288) < 0 ? -1 : 0; }

// ---- zlib on the pools ---------------------------------------------------------------------

namespace {

voidpf zlibAlloc(voidpf pool, uInt items, uInt size) { return ovAbExZlibMalloc(pool, items, size); }
void zlibFree(voidpf pool, voidpf p) { ovAbExZlibFree(pool, p); }

int32_t deflateOnce(void* pool, void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen) {
  if (dst == nullptr || dstLen == nullptr || (src == nullptr && srcLen != 0)) return Z_STREAM_ERROR;
  z_stream s{};
  s.zalloc = zlibAlloc;
  s.zfree = zlibFree;
  s.opaque = pool;
  int rc = deflateInit_(&s, Z_DEFAULT_COMPRESSION, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
  if (rc != Z_OK) return rc;
  s.next_in = static_cast<Bytef*>(const_cast<void*>(src));
  s.avail_in = srcLen;
  s.next_out = static_cast<Bytef*>(dst);
  s.avail_out = *dstLen;
  rc = deflate(&s, Z_FINISH);
  if (rc != Z_STREAM_END) {
    deflateEnd(&s);
    return rc == Z_OK ? Z_BUF_ERROR : rc;
  }
  *dstLen = static_cast<uint32_t>(s.total_out);
  rc = deflateEnd(&s);
  return rc;
}

}  // namespace

int32_t ovAbExZlibMallocInit(void* area, int32_t size) {
  abgZlibHeapH = size > 0 ? gbMallocCreate(area, static_cast<uint32_t>(size)) : nullptr;
  return 0;
}

void* ovAbExZlibMallocFinish() { return abgZlibHeapH; }

void* ovAbExZlibMalloc(void* pool, unsigned items, unsigned size) {
  const uint64_t bytes = static_cast<uint64_t>(items) * size;
  if (bytes > 0xFFFFFFFFu) return nullptr;
  return gbMalloc(pool, static_cast<uint32_t>(bytes));
}

void ovAbExZlibFree(void* pool, void* p) { gbFree(pool, p); }

int32_t ovAbExZlibCompress(void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen) {
  return deflateOnce(abgZlibHeapH, dst, dstLen, src, srcLen);
}

int32_t ovAbExZlibCompress2(void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen, void* area,
                            int32_t areaSize) {
  abgCommpressHeapH = areaSize > 0 ? gbMallocCreate(area, static_cast<uint32_t>(areaSize)) : nullptr;
  if (abgCommpressHeapH == nullptr) return Z_MEM_ERROR;
  return deflateOnce(abgCommpressHeapH, dst, dstLen, src, srcLen);
}

int32_t ovAbExZlibUncompress(void* dst, int32_t* dstLen, const void* src, int32_t srcLen) {
  if (dst == nullptr || dstLen == nullptr || *dstLen < 0 || src == nullptr || srcLen < 0) return Z_STREAM_ERROR;
  z_stream s{};
  s.zalloc = zlibAlloc;
  s.zfree = zlibFree;
  s.opaque = abgZlibHeapH;
  int rc = inflateInit_(&s, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
  if (rc != Z_OK) return rc;
  s.next_in = static_cast<Bytef*>(const_cast<void*>(src));
  s.avail_in = static_cast<uInt>(srcLen);
  s.next_out = static_cast<Bytef*>(dst);
  s.avail_out = static_cast<uInt>(*dstLen);
  rc = inflate(&s, Z_FINISH);
  if (rc != Z_STREAM_END) {
    inflateEnd(&s);
    return rc == Z_OK || (rc == Z_BUF_ERROR && s.avail_in == 0) ? Z_BUF_ERROR : rc;
  }
  *dstLen = static_cast<int32_t>(s.total_out);
  return inflateEnd(&s);
}
