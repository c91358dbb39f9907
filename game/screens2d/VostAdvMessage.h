// cVostAdvMessage: the attract loop's news ticker. Up to sixteen dated news lines, fetched as
// a text over HTTP on a job worker from the address the settings name (or read from the kept
// copy of the last download), shown while each lies within its dates, joined by a white star
// and scrolled from right to left through a 662-pixel band.
//
// Threads: the download and its parse run on a worker of the game's job pool and write the
// entries, the result and then the ready flag (a release); the frame step reads the entries
// only after it has seen the flag (an acquire). The process-wide kept copy _newsBuffer is
// written only by that job. Everything else runs on the main thread.
//
// The news text: lines end at CR or LF (runs and empty lines are skipped), at most 1024 bytes
// each (a longer run is read on as the next line); "#" starts a comment; a news line holds
// "YYYY/MM/DD hh:mm:ss YYYY/MM/DD hh:mm:ss " and the text (local time without daylight saving).
#pragma once

#include <atomic>
#include <cstdint>

#include "game/network/OstravWrapper.h"
#include "game/util/JobDesc.h"

class cVostEffect;
class _velmFiTDrawEx;

// Whether c is a single-byte character of the news texts: 0x20 to 0x7E and 0xA1 to 0xDF.
bool isASCII(unsigned char c);
// One line of src (srcSize bytes, a NUL also ends it) into dst (limit bytes with the
// terminator): leading CR and LF skipped, stopping at CR or LF after text, at the end, at a
// NUL or when dst is full (a character never split). Accepts the single bytes of isASCII and
// whole UTF-8 sequences. The index in src where it stopped, or -1 for a byte outside the set or
// a sequence cut short (dst then holds what was copied). dst is always terminated when limit
// is at least 1; a limit below 1 copies nothing and returns 0.
long strLineCpy(char* dst, const char* src, long limit, long srcSize);
// The same for Shift-JIS texts: lead bytes 0x81 to 0x9F and 0xE0 to 0xFC followed by a trail
// byte 0x40 to 0xFC other than 0x7F.
long strLineCpyOld(char* dst, const char* src, long limit, long srcSize);

class cVostAdvMessage {
public:
  static constexpr int32_t kEntries = 16;
  static constexpr uint32_t kTextSize = 512;
  static constexpr uint32_t kJoinedSize = 1152;
  static constexpr uint32_t kAddressSize = 256;
  static constexpr uint32_t kLineSize = 1024;
  static constexpr int32_t kBandLeft = 572;
  static constexpr int32_t kBandWidth = 662;
  static constexpr int32_t kVisibleLimit = 1125;
  static constexpr int32_t kAttempts = 4;
  static constexpr int32_t kRetryMs = 250;
  static constexpr uint32_t kRefreshSeconds = 10800;

  // Fetch results (the job's result field).
  enum RESULT : int32_t {
    kRESULT_FULL = 1,         // sixteen or more news lines
    kRESULT_SOME = 0,         // one to fifteen
    kRESULT_FAILED = -2,      // four failed downloads
    kRESULT_MALFORMED = -3,
    kRESULT_NONE = -4,        // no news line
    kRESULT_STOPPED = -5,     // stopped on request
  };

  struct sNews {
    bool bValid = false;
    int32_t slStart = 0;
    int32_t slEnd = 0;
    char strText[kTextSize] = {};
    int32_t slWidth = -1;
    int32_t slWidthSep = -1;
  };

  static cAdvNewsBuffer _newsBuffer;

  cVostAdvMessage();
  // Waits for the job (cancelled while queued, asked to stop while running), then closes the
  // window.
  virtual ~cVostAdvMessage();
  cVostAdvMessage(const cVostAdvMessage&) = delete;
  cVostAdvMessage& operator=(const cVostAdvMessage&) = delete;

  void clearNews();
  // Starts a download when the network is ready and one is due, else reads the kept copy.
  void getNewsFromServerRequest(const char* address);
  void calc(long phase);
  // The news lines read (0 to 16), or -1 for a malformed line (the entries before it stay).
  long readNewsFromMemory(const char* text, long size);
  // The download and parse (on the job worker): the result field.
  void getNewsFromServer(const char* address);
  static int32_t getNewsThread(cJobDesc* job);
  long addNews(long start, long end, const char* text);
  // 0 when the network is not ready; 1 when nothing was ever downloaded; else whether a
  // download is due at now.
  long checkNewsUpdate(long now);
  void getNewsFromMemory();
  void getNewsFromFile(const char* path);

  bool isReady() const { return bReady.load(std::memory_order_acquire); }
  bool isOpen() const;
  int32_t getResult() const { return job.slResult; }

  // The network as the news need it: link up, no latched error, store network up, authorised
  // and the player database reachable.
  static bool isNetworkReady();

  int32_t slScroll = 0;
  cVostEffect* pEffect = nullptr;
  sNews aNews[kEntries];
  uint32_t ulShown = 0;
  int32_t slCurrent = 0;
  int32_t slItems = 0;
  std::atomic<bool> bReady{false};
  cJobDesc job;
  char strJoined[kJoinedSize] = {};
  int32_t slJoinedWidth = -1;
  char strAddress[kAddressSize] = {};

private:
  // The result of a parse of count lines (or -1).
  static int32_t resultOf(long count);
  bool holdsNow(const sNews& news, int32_t now) const;
};
