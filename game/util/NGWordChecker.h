// cNGWordChecker: whether a player name typed on the name-entry screen holds a forbidden word.
// The name is normalised (characters outside the allowed set dropped, hiragana folded to
// katakana, small kana to large, letters to lower case, full-width characters to ASCII) and
// compared with two lists from the data tree: words forbidden anywhere in a name, and names
// forbidden as a whole. The screen calls
//   hasNGWord("./data/GAME/NGWORD_FULL.txt", "./data/GAME/NGWORD_PARTIAL.txt", name)
// and rejects the name on true. Everything is static; the class keeps no state.
//
// Texts are Shift-JIS: 0x81-0x9F and 0xE0-0xEF lead a two-byte character, every other byte is
// one. Every walk steps by characters and stops at the terminator: a lead byte right before it
// is dropped. The lists hold one word a line in the normalised form; a line is read in at most
// 31 bytes (the rest of a longer line is skipped), its trailing control characters removed,
// empty lines skipped. A list that does not open counts as empty.
#pragma once

#include <cstdint>

class cNGWordChecker {
public:
  static constexpr int32_t kLineBytes = 31;

  static const char s_szHiragana[];
  static const char s_szKatakana[];
  static const char s_szUppercaseLetter[];
  static const char s_szLowercaseLetter[];
  static const char s_szSmallKana[];
  static const char s_szLargeKana[];
  static const char s_szFullWidth[];
  static const char s_szHalfWidth[];  // the ASCII characters of s_szFullWidth, in its order

  // The two-byte code (lead byte in the high 8 bits) occurs in the hiragana, katakana,
  // upper-case or lower-case table, or is the full-width space.
  static bool isValidCharacter(uint16_t code);
  // The allowed characters among the text's two-byte characters.
  static int32_t getValidCharacterNumber(const char* text);
  // Copies the allowed two-byte characters of the text to out, NUL-terminated (out holds
  // 2 x getValidCharacterNumber + 1 bytes).
  static void getValidCharacter(const char* text, char* out);
  // The first occurrence of word in text, stepping by characters; null when absent or empty.
  static char* findString(char* text, const char* word);
  // Every two-byte character of text found in from becomes the character at the same
  // position of to (in place, same length).
  static void replace(const char* from, const char* to, char* text);
  // Every full-width character of the full-width table becomes its ASCII character; the rest
  // of the text moves one byte left each time.
  static void encodeToHalf(char* text);
  // Removes the control characters (below 32) at the end of the text.
  static void removeControlCode(char* text);
  // A line of the list equals the whole text; false when the list does not open.
  static bool hasFullMatching(const char* listFile, const char* text);
  // Each word of the list, in file order, that occurs in the text is cut out of it (its first
  // occurrence); true when any was. False when the list does not open or none occurs.
  static bool removePartialMatching(const char* listFile, char* text);
  // The name normalised, then the partial list, then (when that found nothing) the full list.
  static bool hasNGWord(const char* fullListFile, const char* partialListFile, const char* name);
  // A debugging hook; shows nothing.
  static void dumpHexCode(const char* text);
};
