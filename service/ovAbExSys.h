// The online-service client's system layer: clocks and calendar counts, locks, the backup
// records' CRC, Base64 with a selectable alphabet, the billing byte scramble, URL decoding,
// string and memory primitives, the client's region of the backup SRAM and zlib on the
// client's own pools (gbMalloc.h). Nothing here allocates from the system heap.
#pragma once

#include <pthread.h>

#include <cstdint>

// A calendar date, month 1-12.
struct ovAbExRtcDate {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
};

// The reflected CRC-32 table (the platform's one, arcade::crc32Table); set by
// ovAbExSysInitCrcTable.
extern const uint32_t* abgCrcTable;
// The standard Base64 alphabet and the client's own order of it (billing bodies only).
extern const char abgBase64[65];
extern const char* abgSbase64;

// ---- Clocks and calendar -------------------------------------------------------------------
// Tests replace the wall clock and the local calendar; null restores the system's.
using ovAbExSysTmrSource = void (*)(int32_t t[2]);
using ovAbExSysRtcSource = void (*)(ovAbExRtcDate* date);
void ovAbExSysSetClock(ovAbExSysTmrSource tmr, ovAbExSysRtcSource rtc);

void ovAbExSysGetTmrCount(int32_t t[2]);  // seconds, microseconds
int32_t ovAbExSysTmrDiff(int32_t s0, int32_t us0, int32_t s1, int32_t us1);  // ms
void ovAbExSysGetRtc(ovAbExRtcDate* date);
// Seconds since 1950-01-01 00:00:00, every fourth year a leap year. The count is 32 bits: it
// wraps in February 2086 although the day arithmetic holds to 2099. False for a date outside
// 1950..2099 or a field out of range (nothing is written then).
bool ovAbExSysRtcDateToCount(const ovAbExRtcDate* date, uint32_t* count);
void ovAbExSysRtcCountToDate(uint32_t count, ovAbExRtcDate* date);

// ---- Locks ---------------------------------------------------------------------------------
struct ovAbExSysCs {
  pthread_mutex_t m;
};
struct ovAbExSysCnd {
  pthread_cond_t c;
};
void ovAbExSysCsInit(ovAbExSysCs* cs);
void ovAbExSysCsIn(ovAbExSysCs* cs);
bool ovAbExSysCsTryIn(ovAbExSysCs* cs);  // false only when busy
void ovAbExSysCsOut(ovAbExSysCs* cs);
void ovAbExSysCsDestroy(ovAbExSysCs* cs);
void ovAbExSysCndInit(ovAbExSysCnd* cnd);
void ovAbExSysCndSignal(ovAbExSysCnd* cnd);  // wakes every waiter
int32_t ovAbExSysCndTimedWait(ovAbExSysCnd* cnd, ovAbExSysCs* cs, uint32_t ms);  // 0, or 110 on time-out
void ovAbExSysCndDestroy(ovAbExSysCnd* cnd);
void ovAbExFirmSysSwitchTask();

// ---- Checks and encodings ------------------------------------------------------------------
void ovAbExSysInitCrcTable();
uint32_t ovAbExSysCheckCrcValue(const void* data, uint32_t crc, uint32_t len);
int32_t ovAbExSysBase64EncodeEx(char* out, const void* in, int32_t len, const char* alphabet);
int32_t ovAbExSysBase64DecodeEx(char* out, const char* in, int32_t len, const char* alphabet);
int32_t ovAbExSysCrypt(char* out, const char* in, int32_t len);
void ovAbExSysUrlDecode(char* text);
// Installs the scramble's bit order (source[i]: the bit that bit i comes from); settings only.
void ovAbExSysSetCryptOrder(const unsigned char source[8]);

// ---- Strings and memory --------------------------------------------------------------------
int32_t ovAbExSysStrLen(const char* s);
int32_t ovAbExSysMemCpy(void* dst, const void* src, int32_t len);
int32_t ovAbExSysMemSet(void* dst, int value, int32_t len);
int32_t ovAbExSysStrCaseCmp(const char* a, const char* b);

// ---- Backup (the client's records in the base board's SRAM from 0x4400) ----------------------
constexpr uint32_t kOvAbExBackupBase = 0x4400;
int32_t ovAbExSysBackupInit(void* area);
int32_t ovAbExSysBackupFinish();
int32_t ovAbExBuInit();
int32_t ovAbExBuFinish();
bool ovAbSysCheckBackupSystem();
int32_t ovAbExBuRead(void* buf, int32_t offset, int32_t len);
int32_t ovAbExBuWrite(const void* buf, int32_t offset, int32_t len);
int32_t ovAbExSysReadSystemInfo(void* buf64);
int32_t ovAbExSysWriteSystemInfo(const void* buf64);
int32_t ovAbExSysReadDebugLog(void* buf64);
int32_t ovAbExSysWriteDebugLog(const void* buf64);
int32_t ovAbExSysReadSt(void* buf288);
int32_t ovAbExSysWriteSt(const void* buf288);

// ---- zlib on the client's pools ------------------------------------------------------------
extern void* abgZlibHeapH;
extern void* abgCommpressHeapH;
int32_t ovAbExZlibMallocInit(void* area, int32_t size);
void* ovAbExZlibMallocFinish();
void* ovAbExZlibMalloc(void* pool, unsigned items, unsigned size);
void ovAbExZlibFree(void* pool, void* p);
int32_t ovAbExZlibCompress(void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen);
int32_t ovAbExZlibCompress2(void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen, void* area,
                            int32_t areaSize);
int32_t ovAbExZlibUncompress(void* dst, int32_t* dstLen, const void* src, int32_t srcLen);
