// _sScene: the engine's scene service (static members only). For now it holds the enumerations
// that the scene schema's textures store: texture formats, cube-map faces and the roles of a
// texture in a material. The scene tables, managers and creators of the renderer join it.
#pragma once

#include <cstdint>

class _sScene {
public:
  // Pixel formats of textures, by number. _sRender::convertFormat gives their GL internal
  // formats; value 27 has no name.
  enum TEXTURE_FORMAT : int32_t {
    kTEXTUREFORMAT_RGB565 = 0,
    kTEXTUREFORMAT_RGBA8 = 1,
    kTEXTUREFORMAT_RGBA4 = 2,
    kTEXTUREFORMAT_RGB5A1 = 3,
    kTEXTUREFORMAT_IA8 = 4,
    kTEXTUREFORMAT_I8 = 5,
    kTEXTUREFORMAT_DXT1 = 6,
    kTEXTUREFORMAT_DXT2 = 7,
    kTEXTUREFORMAT_DXT3 = 8,
    kTEXTUREFORMAT_DXT4 = 9,
    kTEXTUREFORMAT_DXT5 = 10,
    kTEXTUREFORMAT_CMPR = 11,
    kTEXTUREFORMAT_A8 = 12,
    kTEXTUREFORMAT_C8 = 13,
    kTEXTUREFORMAT_D16 = 14,
    kTEXTUREFORMAT_D32 = 15,
    kTEXTUREFORMAT_RGBX8 = 16,
    kTEXTUREFORMAT_C4 = 17,
    kTEXTUREFORMAT_R16F = 18,
    kTEXTUREFORMAT_G16R16F = 19,
    kTEXTUREFORMAT_A16B16G16R16F = 20,
    kTEXTUREFORMAT_R32F = 21,
    kTEXTUREFORMAT_G32R32F = 22,
    kTEXTUREFORMAT_A32B32G32R32F = 23,
    kTEXTUREFORMAT_D24X8 = 24,
    kTEXTUREFORMAT_D24S8 = 25,
    kTEXTUREFORMAT_G16R16 = 26,
  };
  static constexpr int32_t kTEXTUREFORMAT_COUNT = 28;

  // Cube-map faces in the order +X, -X, +Y, -Y, +Z, -Z; face n is rendered into
  // GL_TEXTURE_CUBE_MAP_POSITIVE_X + n.
  enum CUBEMAP_FACENO : int32_t {
    kCUBEMAP_FACENO_POSITIVE_X = 0,
    kCUBEMAP_FACENO_NEGATIVE_X = 1,
    kCUBEMAP_FACENO_POSITIVE_Y = 2,
    kCUBEMAP_FACENO_NEGATIVE_Y = 3,
    kCUBEMAP_FACENO_POSITIVE_Z = 4,
    kCUBEMAP_FACENO_NEGATIVE_Z = 5,
  };

  // The role of a texture in a material; the shader drivers choose its sampler by it (the
  // base texture is the colour map "s2ColorMap").
  enum TEXTURE_TYPE : int32_t {
    kTEXTURE_TYPE_DEFAULT = 0,
    kTEXTURE_TYPE_BASE = 1,
    kTEXTURE_TYPE_BUMP = 2,
    kTEXTURE_TYPE_NORMAL = 3,
    kTEXTURE_TYPE_ENVIRONMENT = 4,
    kTEXTURE_TYPE_SPECULAR = 5,
    kTEXTURE_TYPE_TEXTURE_LIGHTING = 6,
    kTEXTURE_TYPE_EX0 = 7,
    kTEXTURE_TYPE_EX1 = 8,
    kTEXTURE_TYPE_EX2 = 9,
    kTEXTURE_TYPE_EX3 = 10,
    kTEXTURE_TYPE_EX4 = 11,
    kTEXTURE_TYPE_EX5 = 12,
    kTEXTURE_TYPE_EX6 = 13,
    kTEXTURE_TYPE_EX7 = 14,
  };
};
