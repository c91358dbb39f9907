// Team stickers: the 152-byte description a team keeps (layout, background pattern and three
// colours, up to three text lines with font, style, decoration and colours), its expanded form
// for the renderer (sStickerConfig), and cUserTeamSticker, which turns a description into a
// 256 x 96 texture.
//
// The description is stored in player records and messages as 152 little-endian bytes: u32
// reserved at 0, u16 layout at 4, u16 background type at 6, three u32 colours at 8, and the
// line k at 20 + 44 k: u32 style, u32 foreground, u32 background, 32 bytes of Shift-JIS text.
// In memory it is followed by the one texture made from it; a copy of a description never
// copies that pointer (a texture has one owner).
#pragma once

#include <cstdint>

namespace _sSerial {
class _sTexture;
}

struct sStickerConfig {
  struct Line {
    uint8_t enabled;
    uint8_t italic;
    uint8_t bold;
    int32_t font;        // 0..7
    int32_t decoration;  // 0 bordered, 1 outline, 2 shadow
    int32_t align;       // -1 left, 0 centred, 1 right
    uint32_t fgColor;
    uint32_t bgColor;
    char text[64];
  };
  int32_t bgType;
  int32_t layout;
  uint32_t bgColor[3];
  Line line[3];
};

class cUserTeamStickerData {
public:
  static constexpr int kStoredSize = 152;
  static constexpr int kTextSize = 32;
  static const int32_t aNumOfEnabledItem[18];
  static const int32_t aAlignTable[18];

  struct Line {
    uint32_t style;  // bits 0-1 decoration (3: bold, no decoration), bit 2 italic, bits 3-5 font
    uint32_t fgColor;
    uint32_t bgColor;
    char text[kTextSize];  // NUL-terminated unless it fills all 32 bytes
  };

  cUserTeamStickerData() = default;
  cUserTeamStickerData(const cUserTeamStickerData& other);
  cUserTeamStickerData& operator=(const cUserTeamStickerData& other);

  // Fills cfg; true when the layout is not 0.
  bool get(sStickerConfig& cfg) const;
  // Reads the description from a text file ("key = value" lines); true when the layout read
  // is not 0. A file that cannot be opened leaves the description cleared.
  bool read(const char* path);
  // The same over the text of such a file.
  bool readText(const char* text, uint32_t length);

  // The stored form.
  void decode(const uint8_t bytes[kStoredSize]);
  void encode(uint8_t bytes[kStoredSize]) const;
  // Every field 0 (the texture pointer stays).
  void clear();
  bool hasSticker() const { return layout != 0; }

  uint8_t reserved[4] = {};
  uint16_t layout = 0;
  uint16_t bgType = 0;
  uint32_t bgColor[3] = {};
  Line line[3] = {};
  // The texture made from this description, null when none.
  _sSerial::_sTexture* pTexture = nullptr;
};

// Turns a description into its 256 x 96 texture and releases it again. The texture belongs to
// the description; setup on a description that still holds one releases that one first.
class cUserTeamSticker {
public:
  // The six sticker fonts, in "./data/FONT/FiT_FONT/".
  static const char* const stickerFontFiles[6];

  cUserTeamSticker() = default;
  ~cUserTeamSticker() = default;

  void setup(cUserTeamStickerData* data);
  void destroy();
  cUserTeamStickerData* getData() const { return _pData; }

  // Where the font files are looked for ("./data/FONT/FiT_FONT/"; tests point elsewhere).
  static void setFontFolder(const char* folder);
  static const char* fontPath(int index);

private:
  cUserTeamStickerData* _pData = nullptr;
};
