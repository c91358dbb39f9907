// kormelin::String: setting, formatting, appending and comparing framework strings.
#include "kormelin/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kormelin {

const char String::_ZLSL[1] = {0};

String::String(const char* text) { set(text); }

void String::set(const char* text) {
  if (text == nullptr || text[0] == 0) {
    _used = 0;
    return;
  }
  const size_t length = std::strlen(text);
  if (length >= UINT32_MAX) {
    _grow(static_cast<uint64_t>(length) + 1);  // reports that no block can hold it
    return;
  }
  // copy also takes a text that lies in this string's own block.
  copy(text, static_cast<uint32_t>(length + 1));
}

int String::format(const char* fmt, ...) {
  char buffer[kFormatLimit + 1];
  va_list args;
  va_start(args, fmt);
  int length = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  if (length <= 0) {
    _used = 0;
    return length;
  }
  // vsnprintf never writes past the buffer; a longer result has been cut and terminated.
  if (length > kFormatLimit) length = kFormatLimit;
  copy(buffer, static_cast<uint32_t>(length) + 1);
  return length;
}

String& String::operator+=(const String& other) {
  if (other._used == 0) return *this;
  if (&other == this) {
    // Growing would move the very text being read: append a copy.
    const String text(other);
    return *this += text;
  }
  const uint32_t at = _used != 0 ? _used - 1 : 0;
  _grow(static_cast<uint64_t>(at) + other._used);
  fastMemCopy(_pData + at, other._pData, other._used);
  _used = at + other._used;
  return *this;
}

bool String::operator==(const String& other) const {
  return std::strcmp(getText(), other.getText()) == 0;
}

bool operator<(const String& a, const String& b) {
  return std::strcmp(a.getText(), b.getText()) < 0;
}

String operator+(const String& a, const String& b) {
  String result(a);
  result += b;
  return result;
}

}  // namespace kormelin
