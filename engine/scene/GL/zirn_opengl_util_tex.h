// zirn::glh_util: the GL utility of the engine, stateless, reached through sGetGLU(). Its
// program and shader half is zirn_opengl_util.cpp; this is its texture half: GL textures from
// DDS images (laid out by zirn::dds, engine/scene/zirn_dds.h) or plain 32-bit pixels, in memory
// or in a file, and the empty storage of a DDS image whose levels are uploaded later.
//
// Every function generates a texture name, binds it on the active unit (not through the
// renderer's record of bound units), sets clamp-to-edge wrapping and linear filtering (and base
// level 0 with GL_SGIS_texture_lod), and leaves GL_UNPACK_ALIGNMENT at 1. An image that cannot
// be used (refused by the reader, or a side above the driver's limit) leaves that texture
// without an image and reports 0 levels: it is not an error to the caller.
#pragma once

#include <cstdint>

namespace zirn {

class glh_util {
public:
  // ---- Programs and shaders (zirn_opengl_util.cpp) ----
  // ARB assembly programs. *program: a non-zero name of an existing program is reused, else
  // one is generated; on success it holds the program. A load error returns false and leaves
  // *program as it was (a program generated here is deleted again). Nothing is printed.
  bool generateShader_LowLevel(unsigned int target, int length, const char* text, unsigned int* program) const;
  bool createVertexShader_LowLevel(int length, const char* text, unsigned int* program) const;
  bool createPixelShader_LowLevel(int length, const char* text, unsigned int* program) const;
  bool generateShaderFromFile_LowLevel(unsigned int target, const char* path, unsigned int* program) const;
  bool createVertexShaderFromFile_LowLevel(const char* path, unsigned int* program) const;
  bool createPixelShaderFromFile_LowLevel(const char* path, unsigned int* program) const;
  // GLSL shader objects, likewise (an object passed in survives a failed compile).
  bool generateShader_HighLevel(unsigned int type, int length, const char* text, unsigned int* shader) const;
  bool createVertexShader_HighLevel(int length, const char* text, unsigned int* shader) const;
  bool createPixelShader_HighLevel(int length, const char* text, unsigned int* shader) const;
  bool generateShaderFromFile_HighLevel(unsigned int type, const char* path, unsigned int* shader) const;
  bool createVertexShaderFromFile_HighLevel(const char* path, unsigned int* shader) const;
  bool createPixelShaderFromFile_HighLevel(const char* path, unsigned int* shader) const;
  bool linkShader_HighLevel(unsigned int program) const;
  void putConsoleSeparate(const char* /*text*/, char /*separator*/) const {}

  // ---- Textures (zirn_opengl_util_tex.cpp) ----
  // data: a DDS file of size bytes, or width x height plain texels of four bytes (alpha, red,
  // green, blue). target becomes GL_TEXTURE_CUBE_MAP for a DDS cube map, else GL_TEXTURE_2D;
  // mipCount the level count the upload reports (0 for plain pixels and refused images).
  void createTextureFromMem(const void* data, uint32_t size, int width, int height, unsigned int& target,
                            unsigned int& name, int& mipCount) const;
  // dds: the 128-byte header of a DDS file whose levels follow later, laid out in the
  // separate mode. Allocates every level of every face without data (block-compressed levels
  // below 4 texels are not allocated) and reports: the size unit (bytes of a 4 by 4 block: 8
  // for DXT1, 16 for DXT3 and DXT5, else 16 times the bytes of a texel), the level count, the
  // size of level 0, whether the data are block-compressed, and the GL format and type of the
  // uploads (for compressed data the compressed internal format). A refused header reports a
  // size unit and a level count of 0.
  void createEmptyTextureFromMem(const void* dds, unsigned int& target, unsigned int& name, unsigned long& blockBytes,
                                 unsigned long& mipCount, unsigned long& width, unsigned long& height, bool& compressed,
                                 unsigned int& format, int& type) const;
  // The whole file read through the engine storage: a DDS file as createTextureFromMem does,
  // else width x height plain texels from byte 50. A file that cannot be read creates no
  // texture and leaves the outputs unchanged.
  void createTextureFromFile(const char* path, int width, int height, unsigned int& target, unsigned int& name) const;
};

// The one GL utility.
glh_util* sGetGLU();

}  // namespace zirn
