// The game's shared free functions: conversions between the two Japanese byte encodings,
// splitting comma lists in place, classifying UTF-8 bytes, URL coding, race-time texts, small
// float tests, scrolling outline-font lines and the scrambling of character ids for the card.
// Texts are NUL-terminated byte strings.
#pragma once

#include <cstdint>

#include "kormelin/String.h"

namespace _sSerial {
struct _sMatrix34;
struct _sMatrix44;
struct _sVector3d;
struct _sVector2d;
}  // namespace _sSerial
class _sFiTFont;

// Encodings and text ---------------------------------------------------------------------

// Shift-JIS to EUC-JP; a null source converts destination in place. Two-byte codes of JIS X
// 0208 are mapped; a lead byte with an invalid trail, and the codes beyond JIS X 0208 (lead
// bytes 0xF0-0xFC), are copied as they stand; other bytes are copied. The output is never longer
// than the input. Returns 0.
int sjis2euc(char* destination, const char* source);
// EUC-JP to Shift-JIS; a null source converts in place. Pairs of 0xA1-0xFE are mapped, a lead
// with any other trail is copied with it, bytes below 0x80 are copied and 0x80-0xA0 and 0xFF
// dropped. The output is never longer than the input. Returns 0.
int euc2sjis(char* destination, const char* source);
// The text at *cursor up to the next separator, which is overwritten with NUL; the cursor moves
// past it. When the text's end, a line feed or a carriage return comes first, that character
// becomes NUL, the cursor becomes null and the last piece is returned. A null cursor gives null
// and changes nothing, so a caller that asks for more pieces than a value holds gets nulls.
char* processCommaString(char** cursor, char separator);
// Continuation bytes after a UTF-8 lead byte: 0 to 5, or -1 for a byte that leads nothing.
int checkBitPatternUTF8(unsigned char byte);
// True for a UTF-8 continuation byte (0x80-0xBF).
bool isCodeUTF8(unsigned char byte);
// Letters, digits and "*-.@_" stay, a blank becomes "+", every other byte "%xx" (lower-case
// hexadecimal). destination holds up to 3 bytes per source byte plus one.
void urlEncode(char* destination, const char* source);
// "%" and two characters become the byte they spell in hexadecimal; "+" stays; a "%" without
// two characters after it is copied as it stands. destination holds strlen(source) + 1 bytes.
// Returns 0.
int urlDecode(char* destination, const char* source);
// Formats into a 4,096-byte buffer (longer texts are cut) and writes it and a line feed to the
// standard error stream.
void strPutConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Race times ------------------------------------------------------------------------------

// mm'ss"ttt of a time in milliseconds, capped at 09'59"999; --'--"--- for 0 or less.
kormelin::String makeTimeString(int32_t milliseconds);
// A sign ("+" for 0 and above) and the absolute difference as a race time (same cap).
kormelin::String makeDiffTimeString(int32_t milliseconds);

// Values ----------------------------------------------------------------------------------

bool FloatValueIsEPSILON(float x);   // |x| below 2^-23
bool FloatValueIsEPSILON2(float x);  // |x| below 2^-69
// The NaN tests are switched off: always false.
bool FloatValueIsNaN(float x);
bool Matrix34ValueIsNan(const _sSerial::_sMatrix34& m);
bool Matrix44ValueIsNan(const _sSerial::_sMatrix44& m);
bool Vector3dValueIsNan(const _sSerial::_sVector3d& v);
bool Vector2dValueIsNan(const _sSerial::_sVector2d& v);
// The first three rows of src into dst; returns dst.
_sSerial::_sMatrix34* CopyMatrix44ToMatrix34(_sSerial::_sMatrix34* dst, const _sSerial::_sMatrix44* src);

// Outline-font text -----------------------------------------------------------------------

// The length checks accept every text.
bool checkStringLength(const char* text, int32_t limit);
bool checkStringLength2(const char* text, const char* text2, int32_t limit);
bool checkStringLength(const unsigned char* text, int32_t limit);
// True when every character of a Shift-JIS text has a glyph in the outline font of slot 0
// (cached on the way); false for an empty text, one of more than kFitCheckMaxCharacters
// characters, or a missing glyph. Leaves the outline-font encoding at Shift-JIS.
inline constexpr int kFitCheckMaxCharacters = 2047;
bool checkFitEnableToWrite(const char* text);
// Measures a text in font: the width and height of its bounding box where the pointers are
// not null. The outline-font encoding becomes UTF-8 or Shift-JIS as the text is, and stays so;
// a UTF-8 text with slot4 switches the font to slot 4. False for an empty text, one of more
// than kFitCheckMaxCharacters characters, or a character without a glyph.
bool getFitStringSize(_sFiTFont* font, const char* text, int32_t* width, int32_t* height, bool utf8, bool slot4);
// The markup of a horizontally scrolling line into destination: the text at x = d when it is
// narrower (width a) than the window (width b), else entering at the right edge and moving left
// one unit per count of c, wrapping every a + b steps; y is e. A transparent "$" and an
// ideographic space follow as an invisible filler. destination holds strlen(text) + 64 bytes.
bool makeScrollStringForFiT(_sFiTFont* font, const char* text, char* destination, int unused, int32_t a, int32_t b,
                            int32_t c, int32_t d, int32_t e);

// Cabinet settings (the configuration of the cabinet system; its defaults without one) -------

bool isRegionJapan();
bool isRegionUSA();
bool isRegionExport();
bool isLanguageJapanese();
bool isLanguageEnglish();

// Card ------------------------------------------------------------------------------------

// The scrambled form of a character id (at most 0x7FFFFF) written to the card: bit 22 kept,
// the low 22 bits as eleven complemented 2-bit groups in other places, a check sum of the
// groups (below 512) in bits 23-31. -1 for a value above 0x7FFFFF.
int shuffle7(int value);
