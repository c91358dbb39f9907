// cUIFix: measures and draws the developer GUI's text with the debug overlay's small bitmap font.
// The glyph pages are the ones the overlay put into scene database 511; the metrics come from a
// font database loaded here (the full font file when the overlay shows it, else the built-in
// ASCII font). Controls call addText for each piece of text and flush, inside their draw
// callback, to draw what was collected: every character twice, once in the shadow colour and
// once two scaled pixels up and to the left in the text colour.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_color.h"
#include "engine/system/Fix.h"
#include "game/util/SingletonSupport.h"

class _sFontDatabase;
class cStrip;
namespace _sSerial {
class _sState;
class _sTexture;
}  // namespace _sSerial

class cUIFix : public tSingletonSupport<cUIFix> {
public:
  static constexpr const char* szDefaultDir = "fix/";
  static constexpr const char* szFixNameKANJI = "fix_pc_k.dfz";
  static constexpr uint32_t kSceneDatabaseID = 511;
  static constexpr int32_t kShaderPreset = 4;

  cUIFix() = default;
  ~cUIFix();
  cUIFix(const cUIFix&) = delete;
  cUIFix& operator=(const cUIFix&) = delete;

  void initialize(unsigned long maxChars, const char* dir);
  void destroy();
  void addText(const _sSerial::_sVector2d& pen, const _sSerial::_sVector2d& scale, const _sSerial::_sColor8& colour,
               const _sSerial::_sColor8& shadow, const char* format, ...) __attribute__((format(printf, 6, 7)));
  void flush();
  void clear() { ulVertexCount = 0; }
  void getSize(_sSerial::_sVector2d& size, float& ascent, const _sSerial::_sVector2d& scale, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  void getOffset(_sSerial::_sVector2d& offset, const _sSerial::_sVector2d& scale, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  float getWidth(float scaleX, const char* format, ...) __attribute__((format(printf, 3, 4)));

  static unsigned long encodeToUNICODE(_sFix::FIX_ENCODING_TYPE type, const char* text, unsigned long length,
                                       unsigned short* out, unsigned long outCount);

  bool isReady() const { return bReady; }
  bool isKanji() const { return bKanji; }
  uint32_t getVertexCount() const { return ulVertexCount; }
  uint32_t getMaxChars() const { return ulMaxChars; }
  _sSerial::_sState* getState() const { return pState; }
  _sSerial::_sTexture* getTexture() const { return pTexture; }
  cStrip* getStrip() const { return pStrip; }
  _sFontDatabase* getFontDatabase() const { return pFontDatabase; }

private:
  // Formats into pszText and converts to pwText; the number of characters, 0 for a rejected
  // or empty text.
  uint32_t format(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

  // The ink's left, top and right (unscaled) of a formatted text; false when it has none.
  bool measure(const char* format, va_list args, float& left, float& top, float& right)
      __attribute__((format(printf, 2, 0)));

  bool bReady = false;
  bool bKanji = false;
  _sFontDatabase* pFontDatabase = nullptr;
  uint32_t ulMaxChars = 0;
  unsigned short* pwText = nullptr;
  cStrip* pStrip = nullptr;
  uint32_t ulVertexCount = 0;
  _sSerial::_sState* pState = nullptr;
  _sSerial::_sTexture* pTexture = nullptr;
  char* pszText = nullptr;
};
