// The scaler's code-page bridge: Shift-JIS to UCS-2 and back. The text library owns the real
// converters; it installs them here at start-up through PISetCodePageBridge (the scaler sits
// below the text library and cannot call it directly). Until then a small internal converter
// answers, which knows ASCII, the half-width katakana and the ideographic space only.
#pragma once

#include <cstdint>

// Converts the 0-terminated Shift-JIS string src into UCS-2 at dst: at most capacity - 1
// characters and a 0 terminator. Returns the number of characters written, or -1 when the text
// does not fit.
int32_t ConvertStrSJIStoUCS2(uint16_t* dst, const char* src, int32_t capacity);

// Converts the 0-terminated UCS-2 string src into Shift-JIS bytes at dst. A character that
// would bring the output to capacity bytes stops the conversion with -1 (the output is then not
// always terminated); otherwise returns the number of bytes written, followed by a 0. A
// character without a Shift-JIS code yields a 0 byte. With no destination it only counts.
int32_t ConvertStrUCS2toSJIS(char* dst, const uint16_t* src, int32_t capacity);

// The converters behind the two bridge functions.
struct tagSfCodePageBridge {
  int32_t (*sjisToUcs2)(uint16_t* dst, const char* src, int32_t capacity);
  int32_t (*ucs2ToSjis)(char* dst, const uint16_t* src, int32_t capacity);
};

// Installs converters (null restores the internal ones); returns the previous table.
const tagSfCodePageBridge* PISetCodePageBridge(const tagSfCodePageBridge* bridge);
