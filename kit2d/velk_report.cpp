// The kit's refusal lines, plain or naming their source.
#include "kit2d/velk_report.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Platform.h"

namespace {

// Formats messages into fixed local buffers and sends them to the console. VelkReport and
// VelkReportVersion both end in line(), which picks the stream and the prefix by whether a source
// is given.
constexpr unsigned kDateOfFormat = 20040831;
constexpr unsigned kRevisionOfFormat = 2;

void line(const char* source, const char* text) {
  if (source == nullptr) {
    zuvo::Platform::printf("%s\n", text);
    return;
  }
  std::fprintf(stderr, "ERROR: %s cannot be used: %s\n", source, text);
}

}  // namespace

void VelkReport(const char* source, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the text at 511 characters plus the terminator, so a long message is shortened
  // rather than overrunning the buffer.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  line(source, text);
}

void VelkReportVersion(const char* source, const char* kind, const char* longName, unsigned version) {
  char first[128];
  char ours[64];
  char theirs[64];
  std::snprintf(first, sizeof first, "[Velk][Err]%s(%s) Version is incorrect.", kind, longName);
  std::snprintf(ours, sizeof ours, "[Velk][Err] -> Morvine : Ver%8d R%d.", static_cast<int>(kDateOfFormat),
                static_cast<int>(kRevisionOfFormat));
  // The version packs date and revision in decimal: 2004083102 splits into 20040831 and 2.
  std::snprintf(theirs, sizeof theirs, "[Velk][Err] -> %-8s: Ver%8d R%d.", kind, static_cast<int>(version / 100),
                static_cast<int>(version % 100));
  if (source == nullptr) {
    line(nullptr, first);
    line(nullptr, ours);
    line(nullptr, theirs);
    return;
  }
  VelkReport(source, "%s %s %s", first, ours, theirs);
}
