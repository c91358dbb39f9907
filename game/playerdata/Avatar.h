// Avatars: a 256 x 256 portrait composed from up to seven dress-up items over an optional
// background frame (the player's my-frame), shown as a texture and printed in black and white
// on the card face. cAvatarData keeps a player's item ids and the built textures; buildAvatar
// and build_avatar compose the picture from the avatar file of the body type and the frame
// file.
//
// Avatar file, little-endian: i32 -1 for a 256 x 256 file (anything else: 128 x 128), i32 base
// offset of the image data, 24 bytes unused, then 32-byte directory records up to one whose
// first byte is 0xF0 (or the end of the file): 0xEF the default body {variant at 1, image
// offset at 4}; 0xE0-0xEE an item {layer in the low nibble, variant at 1, u16 id at 2, image
// offset at 4, 24 bytes of placement at 8}; 0x00-0x0F a colour record {layer, variant at 1, 26
// bytes of colour at 6}. An item image is a chain of chunks {u8 continue (0xFF: another
// follows), u8 plane, u16 x, y, width, height} each followed by its pixels.
// Frame file: u32 count, then 56-byte entries {i32 id, u32 back offset, i32 has back, u32
// front offset, i32 has front, 36 bytes}; a frame image is 256 x 256 pixels.
// Pixels everywhere: R << 24 | G << 16 | B << 8 | A. Every offset, chunk and entry is checked
// against its file; chunks are clipped to their 256 x 256 plane.
#pragma once

#include <cstdint>
#include <cstdio>

namespace _sSerial {
class _sTexture;
}

constexpr int kAVATAR_ITEMS = 7;
constexpr int kAVATAR_SIZE = 256;
constexpr int kAVATAR_PIXELS = kAVATAR_SIZE * kAVATAR_SIZE;
constexpr uint32_t kMYFRAME_IMAGE_SIZE = 0x40000;

struct AVATAR_RESOLUTION {
  uint8_t layer;  // the low nibble of the item's directory record
  uint8_t variant;
  int32_t offset;  // of the image from the base offset; -1 unresolved
  uint8_t color[26];
  uint8_t placement[24];
};

struct AVATAR_CATALOGUE {
  int32_t items[kAVATAR_ITEMS];  // 0 = none
  AVATAR_RESOLUTION resolved[kAVATAR_ITEMS];
};

struct MYFRAME_ENTRY {
  int32_t id;
  uint32_t backOffset;
  int32_t hasBack;
  uint32_t frontOffset;
  int32_t hasFront;
};

struct AVATAR_CONTEXT {
  FILE* avatar = nullptr;
  FILE* frame = nullptr;
  long avatarSize = 0;
  long frameSize = 0;
  uint8_t header[32] = {};
  uint32_t frameCount = 0;
  int size = 0;  // 256 or 128
};

// Where the avatar and frame files are looked for ("./data/"; tests point elsewhere).
void setAvatarDataRoot(const char* root);
const char* avatarFilePath(int bodyType);
const char* myFrameFilePath();

// A picture of kAVATAR_PIXELS (new[]) or null: the ids sorted (positive ascending, zeros
// last) into the catalogue, composed over fill 0xFFFFFF00, frame 255 built as frame 0 and -1
// as none. A 128 x 128 file fills the top-left of the picture.
uint32_t* buildAvatar(int bodyType, const int32_t* items, AVATAR_CATALOGUE* catalogue, int frameId);
uint32_t* buildMannequin(int bodyType, int32_t value);
// Textures of 256 x 256 RGBA8 through the renderer; an empty one when the build fails, null
// when no texture could be made.
_sSerial::_sTexture* createAvatar(int bodyType, const int32_t* items, int frameId);
_sSerial::_sTexture* createMannequin(int bodyType, int32_t value);
// The picture into the texture's image, each pixel as (v << 24) | (v >> 8).
void renderAvatar(_sSerial::_sTexture* texture, const uint32_t* picture);
// kAVATAR_PIXELS bytes (new[]), each the smallest of the pixel's colour bytes; null for none.
uint8_t* convert2bwAvatar(const uint32_t* picture);

// The first 24 bytes of frame entry n of the frame file; false when there is no such entry.
bool getMyFrameDataHeader(int n, uint8_t out[24]);
int getMyFrameNum(FILE* file);
// 1 and the entry with that id, or -1 and an entry of id -1, offsets and flags 0.
int getMyFrame(FILE* file, MYFRAME_ENTRY* entry, int id);
// 0x40000 bytes at offset (0: on from the current position) into buffer as pixels; false when
// the file does not hold them.
bool load_myframe(FILE* file, uint32_t* buffer, uint32_t offset);
// Blends the back (or front) image of the entry onto the picture; false when it cannot be read.
bool build_myframe(uint32_t* picture, FILE* file, const MYFRAME_ENTRY& entry, bool back);
bool open_avatar(AVATAR_CONTEXT* context, const char* avatarPath, const char* framePath);
void close_avatar(AVATAR_CONTEXT* context);
int32_t aslongtype(const uint8_t* p);
uint32_t* build_avatar(AVATAR_CONTEXT* context, AVATAR_CATALOGUE* catalogue, uint32_t fill, bool mannequin,
                       int frameId);
// s over d: nothing for a transparent s, s onto a transparent d, else the colours mixed by s's
// alpha and the alpha opaque.
uint32_t blendAvatarPixel(uint32_t d, uint32_t s);

class cAvatarData {
public:
  cAvatarData() = default;
  virtual ~cAvatarData();
  cAvatarData(const cAvatarData&) = delete;
  cAvatarData& operator=(const cAvatarData&) = delete;

  // Builds the plain and the framed texture and the print image; 1 when the framed texture
  // exists. count is always 7.
  int setup(int bodyType, const int32_t* items, int frameId, int count);
  int setup();
  void destroy();
  bool havePartsID(int32_t id) const;

  uint16_t bodyType = 0;
  uint8_t frameId = 255;
  uint8_t built = 0;
  AVATAR_CATALOGUE catalogue = {};
  _sSerial::_sTexture* pTexture = nullptr;        // without frame
  _sSerial::_sTexture* pFramedTexture = nullptr;  // over the frame
  uint8_t* pPrintImage = nullptr;                 // kAVATAR_PIXELS bytes for the card face
  uint8_t ownedItems[50] = {};
  int32_t ownedCount = 0;
  int32_t wonItem = -1;
  uint8_t slotState[32] = {};
  int32_t slotStateValue = 0;
  // The frames collected: bit id mod 8 of byte id / 8.
  uint8_t frameCollection[32] = {};
  uint8_t changed = 0;
  uint8_t framedBuilt = 0;
};
