// The event server stand-in: its event file reader, its request reader and its connection.
#include "tools/servers/EventServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/app/EventReply.h"
#include "game/network/VyntNetClient.h"
#include "game/util/LittleEndian.h"

namespace servers {

namespace {

// Reads a text event file into an event record, holds one such record, and answers enciphered
// requests from it. The file reader takes one line at a time and leaves what depends on other
// lines, such as regions and the free text, until the end. A new record replaces the held one
// under the mutex only once it is complete, and a request for the current event works on its own
// copy. On a connection, serve certifies, deciphers one request, passes it to handle and sends the
// enciphered reply; a failure at any step ends the exchange without a completed mark.
constexpr size_t kMaxLine = 256;
constexpr size_t kMaxTokens = 8;
constexpr size_t kFreeTextSize = 64;

// The views point into the file's bytes, so a Line must not outlive the buffer being read.
struct Line {
  std::string_view tokens[kMaxTokens];
  size_t count = 0;
  std::string_view rest;  // the text after the key
};

// The line's tokens (at most kMaxTokens; false when there are more).
bool split(std::string_view text, Line* line) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (line->count == kMaxTokens) return false;
    // Set when the second token is found, so rest starts at the first value and keeps the inner
    // and trailing blanks that the tokens lose.
    if (line->count == 1) line->rest = text.substr(i);
    line->tokens[line->count++] = text.substr(i, j - i);
    i = j;
  }
  return true;
}

// The whole token has to be a number within low..high, both included; on failure out keeps its
// value. The copy is needed because strtoll reads up to a terminator and a string_view has none.
bool number(std::string_view token, int64_t low, int64_t high, int64_t* out, int base = 10) {
  if (token.empty() || token.size() > 24) return false;
  char buffer[32];
  std::memcpy(buffer, token.data(), token.size());
  buffer[token.size()] = '\0';
  char* end = nullptr;
  // strtoll reports overflow only through errno and never clears it, so an older error would look
  // like one here.
  errno = 0;
  const long long v = std::strtoll(buffer, &end, base);
  // The end check refuses a token with anything after its digits, such as "12x", and one without
  // digits.
  if (errno != 0 || end != buffer + token.size() || v < low || v > high) return false;
  *out = v;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Packed dates: bits 0-4 the day, 5-8 the month, 9-13 the year less 2000.
bool date(std::string_view token, uint16_t* out) {
  // The fixed length and dash places let the parts be cut by position. 2024-03-15 becomes 24 << 9
  // | 3 << 5 | 15, which is 12399; 2031 is the last year that five bits hold.
  if (token.size() != 10 || token[4] != '-' || token[7] != '-') return false;
  int64_t year = 0, month = 0, day = 0;
  if (!number(token.substr(0, 4), 2000, 2031, &year) || !number(token.substr(5, 2), 1, 12, &month) ||
      !number(token.substr(8, 2), 1, 31, &day)) {
    return false;
  }
  *out = static_cast<uint16_t>((year - 2000) << 9 | month << 5 | day);
  return true;
}

// A region line as read, held back until the event's scale is known.
struct RegionLine {
  int32_t entry = 0;
  int32_t values[3] = {0, 0, 0};  // reference, border 2, border 1
  bool hasGraph = false;
  uint8_t graph[cEventDistGraph::kPackedBytes] = {};
};

struct SectionsLine {
  int32_t entry = 0;
  int32_t kind = 0;  // 0 reference, 1 border 2, 2 border 1
  int32_t values[3] = {0, 0, 0};
};

// Fills the caller's record directly while reading, so after a failure the record may be partly
// filled and is not to be used. A reader serves one file, since its seen marks and collected lines
// are not reset.
class FileReader {
public:
  FileReader(int32_t timeZone, cEventInfo* info) : timeZone_(timeZone), info_(info) {}

  bool read(const uint8_t* bytes, size_t size, std::string* reason) {
    if (size > EventServer::kMaxEventFile) return fail(reason, 0, "the file is larger than 16 KiB");
    const std::string_view all(reinterpret_cast<const char*>(bytes), size);
    size_t at = 0;
    int32_t lineNumber = 0;
    while (at < all.size()) {
      // A last line without a newline ends at the end of the file. A newline at the very end
      // starts no further line, because at then equals the size.
      size_t end = all.find('\n', at);
      if (end == std::string_view::npos) end = all.size();
      std::string_view text = all.substr(at, end - at);
      at = end + 1;
      ++lineNumber;
      // Measured before the carriage return and any comment are taken off, so both count towards
      // the limit.
      if (text.size() > kMaxLine) return fail(reason, lineNumber, "the line is longer than 256 bytes");
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      // A free text may hold '#', so a text line is kept whole; in other lines the rest from '#'
      // on is dropped.
      if (const size_t hash = text.find('#'); hash != std::string_view::npos && !startsWith(text, "text")) {
        text = text.substr(0, hash);
      }
      // Comes after the comment is cut, so only the part that is used is checked.
      if (text.find('\0') != std::string_view::npos) return fail(reason, lineNumber, "the line holds a NUL byte");
      Line line;
      if (!split(text, &line)) return fail(reason, lineNumber, "too many values");
      if (line.count == 0) continue;
      const char* problem = take(line);
      if (problem != nullptr) return fail(reason, lineNumber, problem);
    }
    return finish(reason);
  }

private:
  // Looks past leading blanks and wants a blank, a tab or the end after the key: " text a" matches
  // "text", "texts a" does not.
  static bool startsWith(std::string_view text, std::string_view key) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return text.substr(i).substr(0, key.size()) == key &&
           (text.size() == i + key.size() || text[i + key.size()] == ' ' || text[i + key.size()] == '\t');
  }
  static bool fail(std::string* reason, int32_t line, const char* what) {
    if (reason != nullptr) *reason = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
    return false;
  }

  // One value of a key with one number; the problem or null.
  template <class T>
  const char* one(const Line& line, int64_t low, int64_t high, T* field, int base = 10) {
    // The range is checked in 64 bits before the cast, so the limits passed in have to fit the
    // field's type.
    int64_t v = 0;
    if (line.count != 2 || !number(line.tokens[1], low, high, &v, base)) return "a value out of its range";
    *field = static_cast<T>(v);
    return nullptr;
  }

  // Handles one line by its key and returns the problem's text, or null when the line was taken. A
  // plain key given twice keeps the later value; region, sections and text are only stored here
  // and applied by finish.
  const char* take(const Line& line) {
    const std::string_view key = line.tokens[0];
    cEventInfo& e = *info_;
    if (key == "number") {
      seenNumber_ = true;
      return one(line, 1, cEventInfoBase::kNoEvent - 1, &e.ulEventID);
    }
    if (key == "sub") return one(line, 0, 255, &e.usSubID);
    if (key == "flags") {
      const char* problem = one(line, 0, 255, &e.usFlags);
      // A flags line writes the whole field, scale bits included, so it has to come before scale.
      // The value's own problem is reported first.
      if (problem == nullptr && scaleSet_) return "flags after scale would change the scale";
      return problem;
    }
    if (key == "scale") {
      if (line.count != 2) return "scale takes one of single, national, area, prefecture";
      uint16_t scale = 0;
      if (line.tokens[1] == "single") {
        scale = event_flags::kScaleSingle;
      } else if (line.tokens[1] == "national") {
        scale = event_flags::kScaleNational;
      } else if (line.tokens[1] == "area") {
        scale = event_flags::kScaleArea;
      } else if (line.tokens[1] == "prefecture") {
        scale = event_flags::kScalePrefecture;
      } else {
        return "scale takes one of single, national, area, prefecture";
      }
      // Only the scale bits are replaced; the other bits of an earlier flags line stay.
      e.usFlags = static_cast<uint16_t>((e.usFlags & ~event_flags::kScaleMask) | scale);
      scaleSet_ = true;
      return nullptr;
    }
    if (key == "name") {
      if (line.count != 5) return "name takes four bytes";
      for (size_t i = 0; i < 4; ++i) {
        int64_t v = 0;
        if (!number(line.tokens[1 + i], 0, 255, &v)) return "a name byte out of its range";
        e.name.ucData[i] = static_cast<uint8_t>(v);
      }
      return nullptr;
    }
    if (key == "subtitle") return one(line, 0, 255, &e.usSubTitleID);
    if (key == "note") return one(line, 0, 255, &e.usNoteID);
    if (key == "text") {
      if (line.count < 2) return "text without a text";
      if (line.rest.size() > kFreeTextSize) return "the free text is longer than 64 bytes";
      // Held as a copy because its target, subtitle or note, depends on lines that may still
      // follow.
      text_.assign(line.rest);
      return nullptr;
    }
    if (key == "capped") return one(line, 0, 100, &e.slCappedValue);
    // Read digit by digit because number stops at the signed 64-bit limit, while 16 hex digits
    // fill all 64 bits. "1f" gives 1, then 1 << 4 | 15, which is 31.
    if (key == "regulation") {
      if (line.count != 2 || line.tokens[1].empty() || line.tokens[1].size() > 16) return "regulation takes 1-16 hex digits";
      uint64_t v = 0;
      for (const char c : line.tokens[1]) {
        const int d = hexDigit(c);
        if (d < 0) return "regulation takes 1-16 hex digits";
        v = v << 4 | static_cast<uint64_t>(d);
      }
      e.ullRegulation = v;
      return nullptr;
    }
    if (key == "graph-base") return one(line, 0, 0xFFFFFFFFll, &e.ulGraphBase);
    if (key == "first-day" || key == "last-day" || key == "show-from" || key == "show-to" || key == "date5") {
      uint16_t* field = key == "first-day" ? &e.usFirstDay
                        : key == "last-day" ? &e.usLastDay
                        : key == "show-from" ? &e.usShowFrom
                        : key == "show-to" ? &e.usShowTo
                                           : &e.usDate5;
      if (line.count != 2 || !date(line.tokens[1], field)) return "a date is YYYY-MM-DD, the year 2000-2031";
      return nullptr;
    }
    if (key == "days-left") return one(line, 0, 255, &e.slDaysLeft);
    if (key == "hours") {
      // Sent as signed nibbles: from - 1 and to - 13 within -8..7 hours of the time zone.
      int64_t from = 0, to = 0;
      // With time zone 9, from may be 2 to 17 and to may be 14 to 29. The checks against 0 matter
      // for small offsets, where the lower bound is negative and the cast to a byte would wrap.
      if (line.count != 3 || !number(line.tokens[1], timeZone_ - 7, timeZone_ + 8, &from) ||
          !number(line.tokens[2], timeZone_ + 5, timeZone_ + 20, &to) || from < 0 || to < 0) {
        return "hours are FROM TO, within 1-8 before to 8 after the time zone's hour (to: 12 more)";
      }
      e.ucHourFrom = static_cast<uint8_t>(from);
      e.ucHourTo = static_cast<uint8_t>(to);
      return nullptr;
    }
    if (key == "base-time") return one(line, INT32_MIN, INT32_MAX, &e.ulBaseTime);
    if (key == "open-minutes") return one(line, 0, 65535, &e.usOpenMinutes);
    if (key == "close-minutes") return one(line, 0, 65535, &e.usCloseMinutes);
    if (key == "entry-points") return one(line, 0, 65535, &e.slEntryPoints);
    if (key == "cars") {
      if (line.count != 4) return "cars takes three codes";
      for (size_t i = 0; i < 3; ++i) {
        int64_t v = 0;
        if (!number(line.tokens[1 + i], 0, 255, &v)) return "a car code out of its range";
        e.ucCarCode[i] = static_cast<uint8_t>(v);
      }
      return nullptr;
    }
    if (key == "region") {
      if (line.count != 5 && line.count != 6) return "region takes K REF BORDER2 BORDER1 [GRAPH]";
      // Counts lines and not distinct regions, so repeated lines use up the allowance too.
      if (regions_.size() >= cEventInfo::kRegions) return "more region lines than regions";
      RegionLine r;
      int64_t v = 0;
      if (!number(line.tokens[1], 0, cEventInfo::kRegions - 1, &v)) return "a region out of 0-53";
      r.entry = static_cast<int32_t>(v);
      for (size_t i = 0; i < 3; ++i) {
        if (!number(line.tokens[2 + i], INT32_MIN, INT32_MAX, &v)) return "a region value out of its range";
        r.values[i] = static_cast<int32_t>(v);
      }
      if (line.count == 6) {
        const std::string_view g = line.tokens[5];
        // Two digits make a byte, the high half first: "a3" gives 10 << 4 | 3, which is 163.
        if (g.size() != 2 * cEventDistGraph::kPackedBytes) return "a graph is 16 hex digits";
        for (size_t i = 0; i < cEventDistGraph::kPackedBytes; ++i) {
          const int hi = hexDigit(g[2 * i]), lo = hexDigit(g[2 * i + 1]);
          if (hi < 0 || lo < 0) return "a graph is 16 hex digits";
          r.graph[i] = static_cast<uint8_t>(hi << 4 | lo);
        }
        r.hasGraph = true;
      }
      regions_.push_back(r);
      return nullptr;
    }
    if (key == "sections") {
      if (line.count != 6) return "sections takes K ref|border2|border1 S1 S2 S3";
      // One line for each of the three kinds of each region is the most that can be needed.
      if (sections_.size() >= 3 * static_cast<size_t>(cEventInfo::kRegions)) return "more section lines than regions";
      SectionsLine s;
      int64_t v = 0;
      if (!number(line.tokens[1], 0, cEventInfo::kRegions - 1, &v)) return "a region out of 0-53";
      s.entry = static_cast<int32_t>(v);
      const std::string_view kind = line.tokens[2];
      // The numbers are the ones finish uses to pick the target array; -1 marks an unknown word
      // and is refused on the next line.
      s.kind = kind == "ref" ? 0 : kind == "border2" ? 1 : kind == "border1" ? 2 : -1;
      if (s.kind < 0) return "sections are of ref, border2 or border1";
      for (size_t i = 0; i < 3; ++i) {
        if (!number(line.tokens[3 + i], 0, 0xFFFFFF, &v)) return "a section value out of 0-16777215";
        s.values[i] = static_cast<int32_t>(v);
      }
      sections_.push_back(s);
      return nullptr;
    }
    return "an unknown key";
  }

  // Applies what had to wait for the whole file. The region limit comes from the final flags, so
  // region lines may stand before the scale line that allows them.
  bool finish(std::string* reason) {
    cEventInfo& e = *info_;
    if (!seenNumber_) return fail(reason, 0, "the file names no event number");
    const int32_t limit = event_flags::regionLimit(e.usFlags);
    // Applied in file order: for a region given twice the later values win, while a graph from the
    // earlier line stays when the later one has none.
    for (const RegionLine& r : regions_) {
      if (r.entry >= limit) return fail(reason, 0, "a region outside the event's scale");
      cEventRegion& region = e.region[r.entry];
      region.slRef = r.values[0];
      region.slBorder2 = r.values[1];
      region.slBorder1 = r.values[2];
      if (r.hasGraph) {
        // The packed bytes go in first because calcGraph takes no input of its own and works from
        // what the graph holds.
        region.graph.setPacked(r.graph);
        region.graph.calcGraph();
      }
    }
    for (const SectionsLine& s : sections_) {
      if (s.entry >= limit) return fail(reason, 0, "sections outside the event's scale");
      cEventRegion& region = e.region[s.entry];
      int32_t* out = s.kind == 0 ? region.slRefSection : s.kind == 1 ? region.slBorder2Section : region.slBorder1Section;
      for (int i = 0; i < 3; ++i) out[i] = s.values[i];
    }
    // A text line without a value was refused earlier, so an empty text_ means that the file had
    // none.
    if (!text_.empty()) {
      const bool subText = e.usSubTitleID == cEventInfoBase::kFreeText;
      const bool noteText = e.usNoteID == cEventInfoBase::kFreeText;
      // Equal means that both ask for the text or neither does, and in either case there is no
      // single place to put it.
      if (subText == noteText) return fail(reason, 0, "a text needs exactly one of subtitle 255 and note 255");
      char* to = subText ? e.strSubTitle : e.strNote;
      std::memcpy(to, text_.data(), text_.size());
      to[text_.size()] = '\0';
    }
    return true;
  }

  int32_t timeZone_;
  cEventInfo* info_;
  bool seenNumber_ = false;
  bool scaleSet_ = false;
  std::string text_;
  std::vector<RegionLine> regions_;
  std::vector<SectionsLine> sections_;
};

}  // namespace

EventServer::EventServer() = default;

// Stops here, while the mutex, the event and the serve override still exist; the base's destructor
// runs only after this class's members are gone.
EventServer::~EventServer() { stopWithEcho(); }

// Starts the request listener first and the echo second. When the echo cannot start, both are
// stopped, so false leaves no half-started server.
bool EventServer::startWithEcho(const char* address, uint16_t port) {
  // A cabinet's alive check probes the port above the one it was given: an ephemeral port has
  // no such partner.
  if (port == 0 || port == 65535 || !start(address, port)) return false;
  if (echo_.start(static_cast<uint16_t>(port + 1), {}, address)) return true;
  stopWithEcho();
  return false;
}

// Also runs from the destructor and after a failed start, so both stops have to accept a part that
// is not running.
void EventServer::stopWithEcho() {
  echo_.stop();
  stop();
}

void EventServer::setEvent(const cEventInfo& event) {
  // Copied before the lock is taken, so requests wait only for the pointer to change hands.
  auto copy = std::make_unique<cEventInfo>(event);
  std::lock_guard<std::mutex> hold(mutex_);
  event_ = std::move(copy);
}

void EventServer::clearEvent() {
  std::lock_guard<std::mutex> hold(mutex_);
  event_.reset();
}

bool EventServer::hasEvent() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return event_ != nullptr;
}

// Clears the record first, so keys missing from the file keep their cleared values and nothing of
// an earlier event remains. An empty file gets as far as the missing event number and fails there.
bool EventServer::readEventFile(const uint8_t* bytes, size_t size, int32_t timeZone, cEventInfo* info,
                                std::string* reason) {
  if (info == nullptr || (bytes == nullptr && size != 0)) {
    if (reason != nullptr) *reason = "no file";
    return false;
  }
  info->clear();
  FileReader reader(timeZone, info);
  return reader.read(bytes, size, reason);
}

// Reads the file, parses it into a fresh record and swaps that in only on success. The hours are
// checked against the time zone set at this moment, so setTimeZone belongs before this call.
bool EventServer::loadEvent(const std::string& path, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (reason != nullptr) *reason = "cannot open the event file " + path + ": " + std::strerror(errno);
    return false;
  }
  // One byte past the limit tells a file that is too large.
  std::vector<uint8_t> bytes(kMaxEventFile + 1);
  size_t got = 0;
  // read may return fewer bytes than asked for, so it repeats until the end of the file or a full
  // buffer; a full buffer holds 16385 bytes, which the reader refuses.
  while (got < bytes.size()) {
    const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
    // A signal interrupted the call before any data came, so the same read is tried again.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      // The reason is put together before the close, which could change errno.
      if (reason != nullptr) *reason = "cannot read the event file " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  auto event = std::make_unique<cEventInfo>();
  std::string why;
  if (!readEventFile(bytes.data(), got, timeZone_.load(), event.get(), &why)) {
    if (reason != nullptr) *reason = path + ": " + why;
    return false;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  event_ = std::move(event);
  return true;
}

// A command outside the array's nine places counts as 0.
int32_t EventServer::answered(int16_t command) const {
  return command >= 0 && command < 9 ? answered_[command].load() : 0;
}

// Checks the request's size by its command, sizes a zeroed reply for the matching answer and lets
// that answer's writer fill it. The reply may have been changed even when false is returned, so it
// is to be used only after true.
bool EventServer::handle(const uint8_t* in, size_t size, std::vector<uint8_t>* reply) {
  if (in == nullptr || reply == nullptr || size < 2) return false;
  const int16_t command = static_cast<int16_t>(le::get16(in));
  const int16_t needed = getCommandSize_Event(command);
  // A size of 0 or less marks a command that is no request. Bytes past the needed size are
  // ignored.
  if (needed <= 0 || size < static_cast<size_t>(needed)) return false;
  event_reply::sCabinet cabinet;
  cabinet.slTimeZone = timeZone_.load();
  size_t written = 0;
  switch (command) {
    case event_reply::kREQ_CURRENT: {
      cabinet.slRegionNumber = in[2];
      reply->assign(static_cast<size_t>(getCommandSize_Event(event_reply::kREP_CURRENT)), 0);
      // Starts as a new record and stays so when no event is held, which is how the writer gets
      // "none".
      auto event = std::make_unique<cEventInfo>();
      {
        std::lock_guard<std::mutex> hold(mutex_);
        // Copied under the lock so that setEvent or clearEvent on another thread cannot free the
        // event while the reply is being written.
        if (event_ != nullptr) *event = *event_;
      }
      written = event_reply::writeCurrentEvent(reply->data(), reply->size(), cabinet, *event);
      break;
    }
    case event_reply::kREQ_ADVERTISE: {
      // No next event is announced and no last result is kept.
      cabinet.slRegionNumber = in[2];
      reply->assign(static_cast<size_t>(getCommandSize_Event(event_reply::kREP_ADVERTISE)), 0);
      const auto next = std::make_unique<cEventInfo>();
      const auto last = std::make_unique<cEventResult>();
      written = event_reply::writeAdvertise(reply->data(), reply->size(), cabinet, *next, *last);
      break;
    }
    case event_reply::kREQ_PERSONAL: {
      // No player's result is kept.
      reply->assign(static_cast<size_t>(getCommandSize_Event(event_reply::kREP_PERSONAL)), 0);
      const auto none = std::make_unique<cEventInfo>();
      written = event_reply::writePersonal(reply->data(), reply->size(), *none, sPlayerLastEvent{});
      break;
    }
    default: return false;
  }
  if (written == 0) return false;
  // Reached only after a reply was written, so refused requests are not counted.
  ++answered_[command];
  return true;
}

// One request per connection, in a fixed order: block out, answer in, request in, reply out. Each
// early return leaves completed as it was.
void EventServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
  if (!sendBlock(fd, script, record, Vynt_Crypt::kBlockSize)) return;
  uint8_t answer[Vynt_Crypt::kAnswerSize];
  if (!readExactly(fd, answer, sizeof answer)) return;
  // The first cipher block holds the command, and with it the size of the whole request. In ECB
  // mode a block can be deciphered alone, so this one is enough to know how much more to read.
  uint8_t first[16];
  if (!readExactly(fd, first, sizeof first)) return;
  std::vector<uint8_t> plain = aesEcb(record->key, first, sizeof first, false);
  const int16_t size = getCommandSize_Event(static_cast<int16_t>(le::get16(plain.data())));
  if (size <= 0) return;
  // The request travels in whole 16-byte blocks: a size of 20 gives (20 + 15) / 16 * 16, which is
  // 32, while 16 stays 16.
  std::vector<uint8_t> wire(static_cast<size_t>((size + 15) / 16 * 16));
  std::memcpy(wire.data(), first, sizeof first);
  // A request that fits in the first block has nothing left to read, and waiting for more would
  // hold up the reply.
  if (wire.size() > sizeof first && !readExactly(fd, wire.data() + sizeof first, wire.size() - sizeof first)) return;
  plain = aesEcb(record->key, wire.data(), wire.size(), false);
  // Drops the padding, so handle sees exactly the command's size.
  plain.resize(static_cast<size_t>(size));
  std::vector<uint8_t> reply;
  if (!handle(plain.data(), plain.size(), &reply)) return;
  // The cipher takes whole blocks, so the reply is filled up with zeros to the next multiple of
  // 16.
  reply.resize((reply.size() + 15) / 16 * 16, 0);
  const std::vector<uint8_t> out = aesEcb(record->key, reply.data(), reply.size(), true);
  if (!sendAll(fd, out.data(), out.size())) return;
  // Waits for the other side to close before the exchange counts as completed.
  waitForClose(fd);
  record->completed = true;
}

}  // namespace servers
