// The renderer's texture record and its format and primitive tables.
#include "engine/scene/opengl/zirn_render_gl.h"

#include <GL/gl.h>
#include <GL/glext.h>

uint32_t _sRender::bk_texture[_sRender::kTextureUnits] = {};
int32_t _sRender::bk_activeTexture = -1;

const uint32_t _sRender::format_table[_sScene::kTEXTUREFORMAT_COUNT] = {
    GL_RGB5,                           // RGB565
    GL_RGBA8,                          // RGBA8
    GL_RGBA4,                          // RGBA4
    GL_RGB5_A1,                        // RGB5A1
    GL_LUMINANCE8_ALPHA8,              // IA8
    GL_INTENSITY8,                     // I8
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT,   // DXT1
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT,   // DXT2
    GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,  // DXT3
    GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,  // DXT4
    GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,  // DXT5
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT,   // CMPR
    GL_ALPHA8,                         // A8
    GL_COLOR_INDEX8_EXT,               // C8
    GL_DEPTH_COMPONENT16,              // D16
    GL_DEPTH_COMPONENT32,              // D32
    GL_RGB8,                           // RGBX8
    GL_COLOR_INDEX4_EXT,               // C4
    GL_FLOAT_R16_NV,                   // R16F
    GL_FLOAT_RG16_NV,                  // G16R16F
    GL_RGBA16F_ARB,                    // A16B16G16R16F
    GL_FLOAT_R32_NV,                   // R32F
    GL_FLOAT_RG32_NV,                  // G32R32F
    GL_RGBA32F_ARB,                    // A32B32G32R32F
    GL_DEPTH_COMPONENT24,              // D24X8
    GL_DEPTH24_STENCIL8_EXT,           // D24S8
    GL_FLOAT_R32_NV,                   // G16R16: the single-channel 32-bit float format
    GL_RGB8,                           // (no name)
};

const uint32_t _sRender::g_PrimitiveTypeList[9] = {
    GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_LINE_LOOP,
    GL_QUAD_STRIP,
};

uint32_t _sRender::convertFormat(_sScene::TEXTURE_FORMAT format) {
  if (format < 0 || format >= _sScene::kTEXTUREFORMAT_COUNT) return 0;
  return format_table[format];
}

uint32_t _sRender::getNativePrimitiveType(unsigned long type) {
  if (type >= sizeof g_PrimitiveTypeList / sizeof g_PrimitiveTypeList[0]) return 0xFFFFFFFFu;
  return g_PrimitiveTypeList[type];
}
