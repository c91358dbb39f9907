// _sFiTFontStringParser: reads a UCS-2 text with inline markup for the outline-font text
// objects and yields one item per getNext: a character with the attributes in force, a named
// user glyph (gaiji), a change of colours, a newline or an embedded sprite. Markup that only
// changes attributes yields nothing and the call goes on to the next item.
//
// Markup is the escape character, a command letter (either case) and optional arguments in
// square brackets separated by ":". The table-variable form ([index:format:flags]) formats an
// entry of the caller's table into an inserted text that is read before the rest of the
// caller's text. Markup inside an inserted text works as elsewhere, except a further table
// variable, which inserts nothing there: a string entry holding its own table variable would
// otherwise expand for ever within one getNext.
//
// The parser allocates nothing: arguments go to fixed 64-byte buffers, names straight into the
// CmdInfo, and an expansion into the parser's own 1024-unit buffer.
#pragma once

#include <cstdint>

#include "engine/font/zirn_font_def.h"
#include "engine/math/zirn_color.h"

class _sFiTFontStringParser {
public:
  // Item kinds.
  enum : uint32_t {
    kKIND_CHARACTER = 0,
    kKIND_GAIJI = 1,
    kKIND_COLOR = 2,
    kKIND_NEWLINE = 3,
    kKIND_SPRITE = 4,
  };
  // Style bits the markup changes.
  enum : uint32_t {
    kSTYLE_HINT = 0x1,
    kSTYLE_OUTLINE = 0x2,
    kSTYLE_ITALIC0 = 0x4,
    kSTYLE_ITALIC1 = 0x8,
    kSTYLE_ITALIC2 = 0x10,
    kSTYLE_BOLD = 0x20,
    kSTYLE_SHADOW = 0x40000,
  };
  static constexpr uint32_t kInsertedUnits = 1024;
  static constexpr uint32_t kArgumentBytes = 64;  // 63 characters and the terminator
  static constexpr uint32_t kFormatBytes = 1024;  // the formatted value: 1023 bytes

  // The request: the text and the attributes it starts from (and returns to).
  struct ParseObj {
    const uint16_t* pText = nullptr;
    int32_t slLength = 0;
    uint32_t ulSlot = 0;
    uint32_t ulStyle = 0;
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
    int32_t slOffsetX = 0;
    int32_t slOffsetY = 0;
    const _sSerial::_sColor8* pColor = nullptr;  // four colours; null: four times white
    int32_t slBold = 0;
    uint32_t ulOutline = 0;
    _sSerial::_sColor8 outlineColor = {0};
    int32_t slSpacing = 0;
    const _sFontDef::Variant* pVariant = nullptr;
    uint32_t ulVariantCount = 0;
    uint32_t ulEncoding = 0;  // of the byte text a variable formats: 0 UTF-8, 1 Shift-JIS, 2 EUC-JP
    uint32_t ulEscape = '$';  // a UCS-2 unit in a 32-bit word
  };

  // One item.
  struct CmdInfo {
    uint32_t ulKind = 0;
    uint16_t usCode = 0;
    uint16_t usSlot = 0;
    uint32_t ulStyle = 0;
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
    int32_t slOffsetX = 0;
    int32_t slOffsetY = 0;
    char name[64] = {0};
    const _sSerial::_sColor8* pColor = nullptr;  // kind 2: four colours inside the parser
    int32_t slBold = 0;
    uint32_t ulOutline = 0;
    _sSerial::_sColor8 outlineColor = {0};
    int32_t slSpacing = 0;
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
  };

  // A null request leaves the parser without text.
  explicit _sFiTFontStringParser(const ParseObj* request);
  virtual ~_sFiTFontStringParser();

  // Starts a new pass over the request's text; false for a null request (nothing changed) or
  // a request without text.
  bool setWideString(const ParseObj* request);
  // True with one item in out; false at the end of the text.
  bool getNext(CmdInfo& out);
  // Expands entry index: format is the NUL-terminated prefix ("%" and the caller's flags,
  // width and precision) with room for one more character, flags the flag letters. False,
  // with nothing inserted, without a table, for an index not below the count, for a prefix
  // holding more than flags, width and precision, or for an entry that formats to nothing.
  bool embedTableVariable(uint32_t index, char* format, const char* flags);
  // Reads narrowed characters into buffer until one of count terminators (count 0: none), a
  // NUL or the end; consumes the terminator and returns it (0 at a NUL or the end). Characters
  // past size - 1 are read and dropped.
  uint16_t getString(const uint16_t* terminators, uint32_t count, char* buffer, uint32_t size);
  uint16_t getFloat(const uint16_t* terminators, uint32_t count, float* out);
  // An unsigned 32-bit number in base 10 or 16: leading spaces, one sign (minus negates modulo
  // 2^32), for base 16 an optional 0x; stops at the first other character; empty gives 0.
  uint16_t getNumber(const uint16_t* terminators, uint32_t count, uint32_t base, uint32_t* out);

private:
  struct Attributes {
    uint32_t ulStyle = 0;
    uint32_t ulSlot = 0;  // a 16-bit slot in a 32-bit word
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
    int32_t slOffsetX = 0;
    int32_t slOffsetY = 0;
    _sSerial::_sColor8 color[4] = {};
    int32_t slBold = 0;
    uint32_t ulOutline = 0;
    _sSerial::_sColor8 outlineColor = {0};
    int32_t slSpacing = 0;
  };

  bool atEnd() const { return slInsertRemain < 0 && slMainRemain <= 0; }
  // The next character (false at the end) and the one-step put-back into its source.
  bool read(uint16_t* c);
  void unread();
  // Reads the character after a command letter: true when it is "[", else puts it back.
  bool openArgument();
  void fillAttributes(CmdInfo& out) const;
  // One command after the escape; true when it yielded an item.
  bool command(uint16_t letter, CmdInfo& out);
  void tableVariable();

  const uint16_t* pMain = nullptr;
  int32_t slMainRemain = 0;
  const uint16_t* pInsert = nullptr;
  int32_t slInsertRemain = -1;  // characters left less one; -1: none
  uint16_t usInsert[kInsertedUnits] = {0};
  Attributes current;
  Attributes initial;
  const _sFontDef::Variant* pVariant = nullptr;
  uint32_t ulVariantCount = 0;
  uint32_t ulEncoding = 0;
  uint32_t ulEscape = '$';
  // Where the last character came from, for the put-back; and whether the escape being
  // handled came from an inserted text.
  bool bLastFromInsert = false;
  bool bCommandFromInsert = false;
};
