// kormelin::String: the framework's growable, zero-terminated byte string. The element count
// includes the terminator ("abc" holds 4); an empty string holds nothing and reads as "".
// Bytes are not interpreted: comparisons are byte-wise.
#pragma once

#include <cstdint>

#include "kormelin/Extensible.h"

namespace kormelin {

class String : public Extensible<char, 4> {
public:
  // The text every empty string reads as.
  static const char _ZLSL[1];

  // Longest text that format stores; longer results are cut to this many characters.
  static constexpr int kFormatLimit = 255;

  String() = default;
  String(const char* text);  // NOLINT: a text converts to a String wherever one is expected
  String(const String& other) = default;
  String& operator=(const String& other) = default;
  ~String() override = default;

  // Null or "" empties the string and keeps its storage.
  void set(const char* text);

  // Formats at most kFormatLimit characters; gives the stored length, or the formatter's
  // result when it is 0 or negative (the string is then empty).
  int format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

  String& operator+=(const String& other);
  bool operator==(const String& other) const;
  bool operator!=(const String& other) const { return !(*this == other); }

  const char* getText() const { return _used != 0 ? _pData : _ZLSL; }
  uint32_t getLength() const { return _used != 0 ? _used - 1 : 0; }
  bool isEmpty() const { return _used == 0; }
};

bool operator<(const String& a, const String& b);
String operator+(const String& a, const String& b);

}  // namespace kormelin
