// Fuzzes the byte-text functions over a terminated copy of the input, with output buffers of
// exactly the sizes their rules give: urlDecode and the two code-page conversions need no
// more than the source (plus the terminator), urlEncode three bytes per byte plus one. Each
// conversion also runs in place. processCommaString takes pieces until its cursor ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/util/Utility.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// A heap copy of text of exactly n + 1 bytes, so that any write past it is seen.
std::unique_ptr<char[]> copyOf(const char* text, size_t n) {
  std::unique_ptr<char[]> out(new char[n + 1]);
  std::memcpy(out.get(), text, n + 1);
  return out;
}

void convert(int (*function)(char*, const char*), const char* text, size_t n) {
  std::unique_ptr<char[]> out(new char[n + 1]);
  function(out.get(), text);
  check(std::strlen(out.get()) <= n);
  std::unique_ptr<char[]> inPlace = copyOf(text, n);
  function(inPlace.get(), nullptr);
  check(std::strcmp(inPlace.get(), out.get()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> owned(new char[size + 1]);
  if (size != 0) std::memcpy(owned.get(), data, size);
  owned[size] = '\0';
  const char* text = owned.get();
  const size_t n = std::strlen(text);

  convert(&urlDecode, text, n);
  convert(&sjis2euc, text, n);
  convert(&euc2sjis, text, n);

  std::unique_ptr<char[]> encoded(new char[n * 3 + 1]);
  urlEncode(encoded.get(), text);
  const size_t encodedLength = std::strlen(encoded.get());
  std::unique_ptr<char[]> decoded(new char[encodedLength + 1]);
  urlDecode(decoded.get(), encoded.get());
  // Decoding undoes encoding except that a blank comes back as "+".
  check(std::strlen(decoded.get()) == n);
  for (size_t i = 0; i < n; ++i) check(decoded[i] == (text[i] == ' ' ? '+' : text[i]));

  std::unique_ptr<char[]> pieces = copyOf(text, n);
  char* cursor = pieces.get();
  size_t taken = 0;
  while (processCommaString(&cursor, ',') != nullptr) {
    check(++taken <= n + 1);
  }
  check(cursor == nullptr && processCommaString(&cursor, ',') == nullptr);
  return 0;
}
