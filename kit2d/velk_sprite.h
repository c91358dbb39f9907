// Two small records of the kit core: the draw attribute that the render layer applies to
// everything drawn while it is current (scene environments keep a stack of them; trunks,
// branches and leaves push and change them; 3D objects and immediate primitives read them),
// and the sprite resource of a 2D leaf. No sprite object exists in this system, so
// _velkSprite is a shell whose operations are safe on a sprite without data.
#pragma once

#include <cstdint>

#include "kit2d/velk_base.h"

struct QetMatrix;
class XolSprite;
class XolTexture;

// A colour of four floats, red, green, blue, alpha; nothing clamps it until a leaf hands its
// colour to the draw attribute.
struct XolColorReal {
  float r;
  float g;
  float b;
  float a;
};

// Bits of XolAttribute::flags that the core reads or writes.
constexpr uint32_t kXolAttributeFilter = 0x00000001u;       // filter colour on (with bit 28)
constexpr uint32_t kXolAttributeForcedBlend = 0x00000004u;  // forced blend code and forced alpha
constexpr uint32_t kXolAttributeForcedAlpha = 0x00000008u;
constexpr uint32_t kXolAttributeBranch = 0x00000040u;        // set and restored by branches
constexpr uint32_t kXolAttributeLeafNotice = 0x00800000u;    // set by leaves whose flag bit 0 is set
constexpr uint32_t kXolAttributeNoForcedAlpha = 0x08000000u;
constexpr uint32_t kXolAttributeFilterOn = 0x10000000u;
// What a leaf writes when it hands its colour over: the filter, and with it forced alpha.
constexpr uint32_t kXolAttributeLeafFilter = 0x10000001u;
constexpr uint32_t kXolAttributeLeafFilterAlpha = 0x10000009u;

// The members after flags belong to the render layer, which gives them their meaning; the
// core only sets their defaults. Those marked "no default" have none of their own; they start
// at 0 here, so that copying an attribute never copies undefined bytes.
struct XolAttribute {
  XolAttribute()
      : color{1.0f, 1.0f, 1.0f, 1.0f},
        flags(0),
        uWord20(0),
        uWord24(0),
        fValue28(1.0f),
        iIndex32(-1),
        uWords36{0, 0, 0, 0},
        iIndex52(-1),
        uWord56(0),
        blendCode(0),
        uByte61(0),
        uByte62(0x7F) {}

  XolColorReal color;  // filter colour and transparency (alpha)
  uint32_t flags;
  uint32_t uWord20;  // no default
  uint32_t uWord24;
  float fValue28;
  int32_t iIndex32;
  uint32_t uWords36[4];  // no default
  int32_t iIndex52;
  uint32_t uWord56;
  uint8_t blendCode;  // XolBlendMode, 0 to 9
  uint8_t uByte61;    // no default
  uint8_t uByte62;
};

// The data record of a sprite: its first word is the sprite's texture.
struct _velkSpriteData {
  XolTexture* pTexture;
};

class _velkSprite : public _velkBase {
public:
  // The texture goes into the sprite data when there is any (never in this system); the
  // sprite argument is not kept.
  _velkSprite(XolSprite* sprite, XolTexture* texture, int32_t nodeNum);
  ~_velkSprite() override;

  // colour := *c when the sprite has data; otherwise nothing.
  void SetColor(const XolColorReal* c);
  void Draw();
  void SetSprite(XolSprite* sprite, int32_t pattern);
  // True when the sprite has data and out is given; nothing is written into out.
  bool GetNodeMatrix(QetMatrix* out, int32_t node);

  _velkSpriteData* pSpriteData = nullptr;
  int32_t nodeNum;
  uint32_t uWord = 1;  // not read by the core
  XolColorReal color = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t iWord = 0;  // not read by the core
};
