/*
 * Runs a scrolling news line: dated items are fetched or re-read, parsed into a fixed set of
 * entries, and those due now are joined into one text that moves through a band. A request either
 * queues a job, which downloads into the shared static buffer and parses it on a worker, or parses
 * what the buffer already holds. Both ways set bReady once entries are usable, and calc() does
 * nothing before that. calc() is then called repeatedly; it measures, selects, joins and scrolls,
 * and opens or destroys the effect as items come and go.
 */
#include "game/screens2d/VostAdvMessage.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/app/seam/OnlineService.h"
#include "game/network/NetStatMonitor.h"
#include "game/screens2d/VostAdvNotice.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "game/vostmodules/velm_fit_draw_ex.h"

cAdvNewsBuffer cVostAdvMessage::_newsBuffer;

namespace {

const char kNewsPath[] = "A160_plevo_news_window_m";
const char kSeparator[] = " $u[2606] ";
const char kFiller[] = "$c[FFFFFF00]$$$u[3000]$c";
constexpr uint32_t kNewsTextKept = 510;

// The continuation bytes a UTF-8 lead byte announces; -1 when c is no lead byte.
int utf8Trail(unsigned char c) {
  // Covers the older UTF-8 forms of up to six bytes as well. 0xE3 gives 2; plain ASCII and
  // continuation bytes give -1.
  if (c < 0xC0 || c > 0xFD) return -1;
  if (c < 0xE0) return 1;
  if (c < 0xF0) return 2;
  if (c < 0xF8) return 3;
  if (c < 0xFC) return 4;
  return 5;
}

// The gap between the two ranges, 0xA0 to 0xDF, holds the single-byte half-width katakana, which
// must not swallow the byte after them.
bool isSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isSjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// The length of the character at src[i] (1 or its whole sequence), 0 at the end (NUL or the
// size), -1 for a byte outside the set or a sequence cut short.
using CharLength = long (*)(const unsigned char* src, long i, long size);

long utf8Length(const unsigned char* src, long i, long size) {
  const unsigned char c = src[i];
  if (c == 0) return 0;
  const int trail = utf8Trail(c);
  if (trail < 0) return isASCII(c) ? 1 : -1;
  // E3 81 82 gives 3, but E3 81 at the end of the data gives -1, so nothing is read past size.
  for (int k = 1; k <= trail; ++k) {
    if (i + k >= size) return -1;
    const unsigned char t = src[i + k];
    if (t < 0x80 || t > 0xBF) return -1;
  }
  return 1 + trail;
}

long sjisLength(const unsigned char* src, long i, long size) {
  const unsigned char c = src[i];
  if (c == 0) return 0;
  if (isSjisLead(c)) {
    if (i + 1 >= size || !isSjisTrail(src[i + 1])) return -1;
    return 2;
  }
  return isASCII(c) ? 1 : -1;
}

// Copies one line and returns how far the source was consumed, counting skipped leading breaks but
// not the break that ends the line. "\r\nAB\r\n" gives "AB" and 4; the next call starts at the
// second break and skips it. Blank lines therefore vanish, and an empty dst with a result of 0 or
// more means the text is used up.
long lineCopy(char* dst, const char* source, long limit, long size, CharLength length) {
  if (limit < 1 || dst == nullptr) return 0;
  dst[0] = '\0';
  if (source == nullptr || size <= 0) return 0;
  const auto* src = reinterpret_cast<const unsigned char*>(source);
  long i = 0;
  while (i < size && (src[i] == '\r' || src[i] == '\n')) ++i;
  long used = 0;
  while (i < size) {
    const unsigned char c = src[i];
    if (c == '\r' || c == '\n') break;
    const long n = length(src, i, size);
    if (n == 0) break;
    // What was copied so far stays in dst, terminated, but the caller learns only that the line is
    // bad.
    if (n < 0) {
      dst[used] = '\0';
      return -1;
    }
    // Keeps one byte for the terminator and stops before a character that would not fit whole. The
    // returned position is then inside the line, so the next call continues from there.
    if (used + n > limit - 1) break;
    std::memcpy(dst + used, src + i, static_cast<size_t>(n));
    used += n;
    i += n;
  }
  dst[used] = '\0';
  return i;
}

// The longest prefix of text of at most max bytes that ends on a UTF-8 character boundary.
size_t utf8Prefix(const char* text, size_t max) {
  size_t n = std::strlen(text);
  if (n <= max) return n;
  // text[n] is the first byte dropped. While it is a continuation byte the cut lies inside a
  // character, so n moves back to its lead: two three-byte characters with max 4 give 3.
  n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// dstSize must be at least 1, as one byte is set aside for the terminator.
void copyUtf8(char* dst, size_t dstSize, const char* text, size_t max) {
  const size_t n = utf8Prefix(text, max < dstSize - 1 ? max : dstSize - 1);
  std::memcpy(dst, text, n);
  dst[n] = '\0';
}

void append(char* out, size_t size, const char* text) {
  const size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  std::snprintf(out + used, size - used, "%s", text);
}

// Checks the fixed layout "yyyy/mm/dd hh:mm:ss yyyy/mm/dd hh:mm:ss " with its closing space in
// column 39. A number may be padded with spaces. It reads up to 40 characters, so the caller
// checks the length first.
bool isNewsLine(const char* line) {
  for (int col = 0; col < 40; ++col) {
    const char c = line[col];
    switch (col) {
      case 4: case 7: case 24: case 27:
        if (c != '/') return false;
        break;
      case 13: case 16: case 33: case 36:
        if (c != ':') return false;
        break;
      case 10: case 19: case 30: case 39:
        if (c != ' ') return false;
        break;
      default:
        if (c != ' ' && (c < '0' || c > '9')) return false;
    }
  }
  return true;
}

// mktime() reads the fields as local time and normalises them, so month 13 becomes January of the
// next year. With tm_isdst at 0 the time is taken as standard time.
int32_t localSeconds(long year, long month, long day, long hour, long minute, long second) {
  std::tm t{};
  t.tm_year = static_cast<int>(year - 1900);
  t.tm_mon = static_cast<int>(month - 1);
  t.tm_mday = static_cast<int>(day);
  t.tm_hour = static_cast<int>(hour);
  t.tm_min = static_cast<int>(minute);
  t.tm_sec = static_cast<int>(second);
  t.tm_isdst = 0;
  return static_cast<int32_t>(std::mktime(&t));
}

int32_t nowSeconds() { return static_cast<int32_t>(cSystem::getSystemTimeNow()); }

}  // namespace

// Printable ASCII plus the bytes 0xA1 to 0xDF. Control characters fail, so a tab inside a news
// line makes the line copy return -1.
bool isASCII(unsigned char c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF); }

long strLineCpy(char* dst, const char* src, long limit, long srcSize) {
  return lineCopy(dst, src, limit, srcSize, &utf8Length);
}

long strLineCpyOld(char* dst, const char* src, long limit, long srcSize) {
  return lineCopy(dst, src, limit, srcSize, &sjisLength);
}

cVostAdvMessage::cVostAdvMessage() {
  job.setState(cJobDesc::kSTATE_IDLE);
  job.slResult = 0;
  job.pJobFunc = &cVostAdvMessage::getNewsThread;
  job.pArg = this;
  // Only the object is made here; calc() initializes it when there is something to show, and
  // isOpen() tells the two states apart.
  pEffect = new cVostEffect(VOST_GAMEPATH(kNewsPath));
  clearNews();
}

cVostAdvMessage::~cVostAdvMessage() {
  cJobThread* pool = cJobThread::getInstance();
  // The worker uses this object, its address buffer and the job itself, so nothing may be freed
  // until the job has finished. A queued job is cancelled; one already started is asked to stop,
  // which getNewsFromServer() notices only between attempts, so the wait can last as long as a
  // download.
  while (!job.isFinished()) {
    usleep(50 * 1000);
    if (pool == nullptr) continue;
    if (job.getState() == cJobDesc::kSTATE_QUEUED) {
      pool->cancelJob(&job);
    } else {
      pool->terminateJob(&job);
    }
  }
  pEffect->destroy();
  delete pEffect;
}

bool cVostAdvMessage::isOpen() const { return pEffect->bInitialized; }

void cVostAdvMessage::clearNews() {
  // Only the flag is cleared; it marks the entry as free for readNewsFromMemory() and addNews().
  for (sNews& news : aNews) news.bValid = false;
}

bool cVostAdvMessage::isNetworkReady() {
  const cNetStatMonitor* monitor = cNetStatMonitor::getInstance();
  return monitor != nullptr && monitor->isEthernetLinkUp() && !monitor->isNetworkErrorPending() &&
         monitor->isStoreNetworkLinked() && monitor->isOstravAuthorized() && monitor->isDBServerAlive();
}

int32_t cVostAdvMessage::resultOf(long count) {
  if (count < 0) return kRESULT_MALFORMED;
  if (count == 0) return kRESULT_NONE;
  return count >= kEntries ? kRESULT_FULL : kRESULT_SOME;
}

long cVostAdvMessage::checkNewsUpdate(long now) {
  if (!isNetworkReady()) return 0;
  // Zero means nothing has been downloaded yet, so the first request does not wait.
  if (_newsBuffer.ulLastTime == 0) return 1;
  const iOnlineValues* values = iOnlineValues::get();
  // Delays each place by its own 0 to 3599 seconds, so that cabinets do not all ask at once: place
  // 7265 waits 65 seconds longer than the refresh time.
  const uint32_t spread = values != nullptr ? values->getPlaceId() % 3600u : 0u;
  const int64_t due = int64_t{_newsBuffer.ulLastTime} + kRefreshSeconds + spread;
  return static_cast<int64_t>(static_cast<uint32_t>(now)) > due ? 1 : 0;
}

void cVostAdvMessage::getNewsFromServerRequest(const char* address) {
  cJobThread* pool = cJobThread::getInstance();
  if (pool != nullptr && job.isFinished() && checkNewsUpdate(static_cast<long>(cSystem::getSystemTimeNow())) != 0) {
    std::snprintf(strAddress, sizeof strAddress, "%s", address != nullptr ? address : "");
    const size_t n = std::strlen(strAddress);
    // Overwrites the two characters before the last four with the language code: in "newsXX.txt",
    // length 10, positions 4 and 5. The length test keeps n - 6 from going below zero.
    if (n > 5) {
      const char* code = vostIsChinese() ? "CN" : "EX";
      strAddress[n - 6] = code[0];
      strAddress[n - 5] = code[1];
    }
    // The job object is reused for each request, so its state is reset and its function and
    // argument set before it is queued again. The address lives in a member because the worker
    // reads it after this method has returned.
    job.reset();
    job.pJobFunc = &cVostAdvMessage::getNewsThread;
    job.pArg = this;
    pool->addJob(&job);
    return;
  }
  getNewsFromMemory();
}

void cVostAdvMessage::getNewsFromMemory() {
  // The stored size is capped at the buffer's capacity before the text is parsed.
  const long size = _newsBuffer.ulSize < cAdvNewsBuffer::kTextSize ? static_cast<long>(_newsBuffer.ulSize)
                                                                    : static_cast<long>(cAdvNewsBuffer::kTextSize);
  job.slResult = resultOf(readNewsFromMemory(_newsBuffer.strText, size));
  if (job.slResult >= 0) bReady.store(true, std::memory_order_release);
}

void cVostAdvMessage::getNewsFromFile(const char* path) { (void)path; }

void cVostAdvMessage::getNewsFromServer(const char* address) {
  for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
    if (job.getState() == cJobDesc::kSTATE_TERMINATE_REQUESTED) {
      job.slResult = kRESULT_STOPPED;
      return;
    }
    const long got = cHttpHelper::openURL(address, _newsBuffer.strText, static_cast<long>(cAdvNewsBuffer::kTextSize));
    // An empty reply counts as a failed attempt, like an error, and leaves the stored size and
    // time alone.
    if (got > 0) {
      _newsBuffer.ulSize = static_cast<uint32_t>(got);
      // Set before the text is parsed, so even a malformed download puts off the next one by the
      // full refresh time.
      _newsBuffer.ulLastTime = cSystem::getSystemTimeNow();
      job.slResult = resultOf(readNewsFromMemory(_newsBuffer.strText, got));
      return;
    }
    usleep(kRetryMs * 1000);
  }
  job.slResult = kRESULT_FAILED;
}

int32_t cVostAdvMessage::getNewsThread(cJobDesc* desc) {
  auto* self = static_cast<cVostAdvMessage*>(desc->pArg);
  self->getNewsFromServer(self->strAddress);
  // The release store comes after the entries are filled, so a thread that loads the flag with
  // acquire order sees them complete. The outcome is in slResult; the return value is always 0.
  if (self->job.slResult >= 0) self->bReady.store(true, std::memory_order_release);
  return 0;
}

// Adds the items of a text to the free entries and returns how many lines it accepted, or -1 at
// the first malformed one. Entries that are already valid are kept, including those added before a
// malformed line, so clearNews() has to come first where a fresh list is wanted.
long cVostAdvMessage::readNewsFromMemory(const char* text, long size) {
  if (text == nullptr || size <= 0) return 0;
  char line[kLineSize + 1];
  long pos = 0;
  long count = 0;
  while (count < kEntries && pos < size) {
    const long stop = strLineCpy(line, text + pos, static_cast<long>(sizeof line), size - pos);
    // A bad byte or the end of the text ends the loop normally, and the items read so far count.
    if (stop < 0 || line[0] == '\0') break;
    pos += stop;
    // Lines starting with '#' are skipped and not counted.
    if (line[0] == '#') continue;
    if (std::strlen(line) < 40 || !isNewsLine(line)) return -1;
    long v[12] = {};
    if (std::sscanf(line, "%ld/%ld/%ld %ld:%ld:%ld %ld/%ld/%ld %ld:%ld:%ld", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]) != 12) {
      return -1;
    }
    for (sNews& news : aNews) {
      if (news.bValid) continue;
      news.slStart = localSeconds(v[0], v[1], v[2], v[3], v[4], v[5]);
      news.slEnd = localSeconds(v[6], v[7], v[8], v[9], v[10], v[11]);
      copyUtf8(news.strText, sizeof news.strText, line + 40, kNewsTextKept);
      // -1 marks the widths as not yet measured; calc() fills them in once the effect is open.
      news.slWidth = -1;
      news.slWidthSep = -1;
      news.bValid = true;
      break;
    }
    ++count;
  }
  return count;
}

// Returns the entry used, or -1 when all are taken. A null text is stored as an empty one.
long cVostAdvMessage::addNews(long start, long end, const char* text) {
  for (int32_t i = 0; i < kEntries; ++i) {
    sNews& news = aNews[i];
    if (news.bValid) continue;
    news.slStart = static_cast<int32_t>(start);
    news.slEnd = static_cast<int32_t>(end);
    copyUtf8(news.strText, sizeof news.strText, text != nullptr ? text : "", kTextSize - 1);
    news.slWidth = -1;
    news.slWidthSep = -1;
    news.bValid = true;
    return i;
  }
  return -1;
}

bool cVostAdvMessage::holdsNow(const sNews& news, int32_t now) const {
  // Both ends belong to the period.
  return news.slStart <= now && now <= news.slEnd;
}

void cVostAdvMessage::calc(long phase) {
  if (!isReady()) return;
  const int32_t now = nowSeconds();
  const bool chinese = vostIsChinese();
  _velmFiTDrawEx* module = isOpen() ? vostadv::noticeTextModule(pEffect) : nullptr;

  // Every entry measured once, alone and with the separator; one the font cannot draw goes.
  if (module != nullptr) {
    // Widths come from the open effect's font, so entries stay unmeasured until it has been
    // opened.
    for (sNews& news : aNews) {
      if (!news.bValid || news.slWidth != -1) continue;
      char withSep[kTextSize + sizeof kSeparator];
      std::snprintf(withSep, sizeof withSep, "%s%s", news.strText, kSeparator);
      int32_t alone = 0;
      int32_t joined = 0;
      if (vostadv::measure(module->getFont(), news.strText, &alone, chinese) &&
          vostadv::measure(module->getFont(), withSep, &joined, chinese)) {
        news.slWidth = alone;
        news.slWidthSep = joined;
      } else {
        news.bValid = false;
      }
    }
  }

  // The first item has left the band: the next one due takes over at the band's right edge.
  bool advanced = false;
  if (slJoinedWidth != -1 && slCurrent >= 0 && slCurrent < kEntries) {
    const sNews& current = aNews[slCurrent];
    // With two or more items the separator belongs to the part that must leave the band before the
    // next item takes over.
    const int32_t width = slItems >= 2 ? current.slWidthSep : current.slWidth;
    if (slScroll > width + kBandWidth) {
      int32_t next = -1;
      for (int32_t i = slCurrent + 1; i < kEntries; ++i) {
        if (aNews[i].bValid && holdsNow(aNews[i], now)) {
          next = i;
          break;
        }
      }
      if (next >= 0) {
        slCurrent = next;
        // When the first item has just gone, the next one stands at the band's left edge. A scroll
        // of kBandWidth puts a text's start at that same place, so dropping the old item from the
        // joined text causes no jump.
        slScroll = kBandWidth;
      } else {
        // With no later item due, the round starts again from entry 0, entering from the right.
        slCurrent = 0;
        slScroll = 0;
      }
      advanced = true;
    }
  }

  uint32_t set = 0;
  if (phase > 0 && phase != 11 && slCurrent <= 15) {
    int32_t length = 0;
    // Starting at slCurrent leaves out the items already scrolled past, so an advance to the next
    // item changes the set and forces a new joined text below.
    for (int32_t i = slCurrent < 0 ? 0 : slCurrent; i < kEntries; ++i) {
      sNews& news = aNews[i];
      if (!news.bValid) continue;
      length += static_cast<int32_t>(std::strlen(news.strText)) + 11;
      // An entry outside its period is released, not just skipped, and returns only by being added
      // again.
      if (!holdsNow(news, now)) {
        news.bValid = false;
        continue;
      }
      if (length > kVisibleLimit) break;
      // One bit per entry, so kEntries must not exceed 32.
      set |= 1u << i;
    }
  }

  if (set != ulShown) {
    if (set == 0) {
      if (isOpen()) pEffect->destroy();
      slJoinedWidth = -1;
      slCurrent = 0;
      slItems = 0;
      ulShown = 0;
      return;
    }
    if (!isOpen()) {
      pEffect->initialize(0L);
      slCurrent = 0;
      // After an advance the scroll position chosen above is kept; otherwise the new text starts
      // from the right edge.
      if (!advanced) slScroll = 0;
    } else if (!advanced) {
      pEffect->swapMomlist(0, 0, 0, 1);
      slScroll = 0;
    }
    strJoined[0] = '\0';
    int32_t items = 0;
    int32_t first = -1;
    for (int32_t i = 0; i < kEntries; ++i) {
      if ((set & (1u << i)) == 0) continue;
      if (items++ > 0) append(strJoined, sizeof strJoined, kSeparator);
      append(strJoined, sizeof strJoined, aNews[i].strText);
      if (first < 0) first = i;
    }
    slCurrent = first;
    slItems = items;
    // Forces the new text to be measured below.
    slJoinedWidth = -1;
  }
  ulShown = set;
  if (set == 0 || !isOpen()) return;
  // Looked up again because the effect may have been opened since the start of this call.
  module = vostadv::noticeTextModule(pEffect);
  if (module == nullptr) return;

  module->bSnap = false;
  bool changed = false;
  bool measured = true;
  if (slJoinedWidth == -1) {
    int32_t width = 0;
    measured = vostadv::measure(module->getFont(), strJoined, &width, chinese);
    if (measured) {
      slJoinedWidth = width;
      // Added after measuring, so the filler does not count in slJoinedWidth or the scroll period.
      append(strJoined, sizeof strJoined, kFiller);
      changed = true;
    }
  }
  slScroll += isLanguageJapanese() ? 1 : 2;
  // ulShown keeps the set, so the effect stays closed until the choice of items changes.
  if (!measured) {
    pEffect->destroy();
    return;
  }
  vostadv::clipToBand(module, kBandLeft, kBandLeft + kBandWidth);
  const int32_t period = slJoinedWidth + kBandWidth;
  // The remainder of a negative number is zero or negative in C++, so the text moves left and then
  // starts over. If the band were 600 wide and the text 500, the period would be 1100: scroll 0
  // gives a gap of 604, scroll 600 gives 4, scroll 1099 gives -495, and 1100 gives 604 again.
  const int32_t travelled = period > 0 ? (-slScroll) % period : 0;
  module->fGapX = static_cast<float>(travelled + kBandWidth) + 4.0f;
  module->fGapY = -1.0f;
  // The text is handed over only when it was rebuilt; in other calls just the gap moves.
  if (changed) pEffect->setFitTextEx(1, strJoined, false);
}
