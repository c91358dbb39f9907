// dastel::CodeUtils: the text library's code pages. Lengths and copies of zero-terminated byte
// and UCS-2 strings, and conversions between Shift-JIS (code page 932), EUC-JP, UTF-8 and
// UCS-2 (16-bit units, the Basic Multilingual Plane only). The game's texts are code page 932,
// so its NEC and IBM rows display, and the single bytes 0x5C and 0x7E are ASCII (backslash and
// tilde), not the yen sign and the overline.
//
// Rules shared by the conversions:
// - A null source is an empty text. A null destination only counts: nothing is stored, no
//   limit applies, and the result is the size of the whole converted text (as a destination
//   large enough would get it), so a caller can size its buffer first.
// - Codes without a mapping give 0 (a 0 unit or a 0 byte) in the output and are counted; a
//   reader of the output then sees the text end there.
// - A malformed multi-byte sequence gives one 0 for its longest valid start, and decoding goes
//   on at the first byte that does not fit it. A sequence cut short by the terminator (or, for
//   UTF-8, by the end of the given length) is dropped: the text ends before it. No conversion
//   reads past the source's terminator or length, nor writes past the destination's capacity.
#pragma once

namespace dastel {

class CodeUtils {
public:
  // Bytes before the terminating zero byte; 0 for null.
  static int strlen(const char* text);
  // UCS-2 units before the terminating 0; 0 for null.
  static int wstrlen(const unsigned short* text);
  // Copies source with its terminator into destination (which must hold it) and returns
  // destination. A null source copies an empty text; a null destination copies nothing.
  static unsigned short* wstrcpy(unsigned short* destination, const unsigned short* source);

  // UCS-2 of one Shift-JIS code: a one-byte code as its byte, a two-byte code as
  // lead * 256 + trail. 0 for a code without a mapping and for anything that is no code.
  static unsigned short convertCharSJIStoUCS2(unsigned short code);

  // Shift-JIS text up to its terminator into UCS-2: writes at most size - 1 units and always
  // a terminating 0 (when size >= 1). Returns the units written before the terminator, or -1
  // when the text was cut at the limit (size <= 0 gives -1 and writes nothing).
  static int convertStrSJIStoUCS2(unsigned short* out, const char* text, int size);

  // Decodes at most length bytes of UTF-8 (one- to three-byte sequences) into UCS-2, stopping
  // at a zero byte or when no further unit fits in outBytes bytes of output. Returns the bytes
  // written (2 per unit). A zero byte within length becomes a 0 unit that the result counts
  // when it fits; an output cut at outBytes is not terminated. A well-formed four-byte
  // sequence (a character beyond UCS-2) gives one 0 unit; overlong forms, surrogates and stray
  // bytes are malformed.
  static int decodeStrUTF8toUCS2(unsigned short* out, const char* text, int length, unsigned int outBytes);

  // EUC-JP text up to its terminator into Shift-JIS: writes at most size - 1 bytes and always a
  // terminating zero (when size >= 1). Returns the bytes written before the terminator, or -1
  // when the text was cut at the limit. Two-byte codes stay two bytes, 0x8E half-width kana
  // become one byte, 0x8F three-byte (JIS X 0212) codes become the code page's two-byte code
  // where it has one (IBM extension kanji, a few symbols), else a 0 byte.
  static int convertStrEUCtoSJIS(char* out, const char* text, int size);

  // UCS-2 text up to its terminator into Shift-JIS. A character that would bring the output to
  // capacity bytes stops the conversion: the result is then -1, and the bytes before it are
  // kept and terminated (when capacity >= 1). Otherwise returns the bytes written, followed by
  // a 0. A character without a Shift-JIS code gives a 0 byte.
  static int convertStrUCS2toSJIS(char* out, const unsigned short* text, int capacity);
};

}  // namespace dastel
