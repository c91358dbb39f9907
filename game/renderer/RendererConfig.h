// cRendererConfig: the renderer's settings, the sizes and pixel formats of its off-screen frame
// buffer families and two shader switches. The renderer makes one at set-up, fills it from a
// settings file (cSettingFile's syntax) and keeps it until teardown; every value has a default,
// so the renderer runs without the file.
//
// The file has a category per FRAME_BUFFER_ID, named as getFrameBufferName says, with the keys
// "Width", "Height", "ColorFormat", "DepthBits" and "StencilBits", and a category
// "SHADER_CONFIG" with the switches "ENABLE_CUBE_SPECULAR" and "ENABLE_VOLATILE_TEXTURE".
// Numbers read as the cabinet's strtoul did (automatic base, a sign, 32-bit saturation);
// format names through getTextureFormat. Files are read with cSettingFile::load, which names the
// category of "[FRAME_BUFFER_MAIN]" "FRAME_BUFFER_MAIN]": written unspaced, a category is not
// applied; "[ FRAME_BUFFER_MAIN ]" (as cSettingFile::save writes it) is.
//
// ENABLE_CUBE_SPECULAR renders car reflections into a cube map (record 3) in place of a flat
// target (record 2) and compiles the car shader for it; ENABLE_VOLATILE_TEXTURE is kept and
// answered, read by no one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/zirn_scene.h"

class cRendererConfig {
public:
  enum FRAME_BUFFER_ID : int32_t {
    FRAME_BUFFER_MAIN = 0,
    FRAME_BUFFER_SHADOW = 1,
    FRAME_BUFFER_CAR_SPECULAR = 2,
    FRAME_BUFFER_CAR_SPECULAR_CUBE = 3,
    FRAME_BUFFER_ROAD_SPECULAR = 4,
    FRAME_BUFFER_GLARE = 5,
    FRAME_BUFFER_REDUCED = 6,
  };
  static constexpr int32_t kFRAME_BUFFER_ID_COUNT = 7;

  enum BOOL_ID : int32_t {
    ENABLE_CUBE_SPECULAR = 0,
    ENABLE_VOLATILE_TEXTURE = 1,
  };
  static constexpr int32_t kBOOL_ID_COUNT = 2;

  // One target family. For the cube record the width is the edge of each face and the height
  // is not used.
  struct sFrameBufferConfig {
    uint32_t ulWidth;
    uint32_t ulHeight;
    uint32_t ulColorFormat;  // an _sScene::TEXTURE_FORMAT value
    uint32_t ulDepthBits;    // 0: no depth texture; any other value: 24-bit depth
    uint32_t ulStencilBits;  // 8: depth with stencil (D24S8); any other value: D24X8

    bool hasDepth() const { return ulDepthBits != 0; }
    _sScene::TEXTURE_FORMAT getDepthFormat() const {
      return ulStencilBits == 8 ? _sScene::kTEXTUREFORMAT_D24S8 : _sScene::kTEXTUREFORMAT_D24X8;
    }
  };

  // The settings file's name when the command line names none.
  static constexpr const char* kDefaultFileName = "renderer.ini";
  // The name buffer's size: 259 characters and the terminator.
  static constexpr size_t kFileNameSize = 260;

  // Every field zero, both switches off.
  cRendererConfig() = default;
  ~cRendererConfig() = default;

  // The defaults, then the file. True when the file was read; false for a null path or a file
  // that cannot be opened (the defaults stand in both cases).
  bool initialize(const char* path);
  // The defaults of every record and switch.
  void setIntialParam();

  // The record of one family; family 0's for a value outside FRAME_BUFFER_ID (no caller asks
  // for one: the records are indexed by the enumeration's own values).
  const sFrameBufferConfig& getFrameBufferConfig(FRAME_BUFFER_ID id) const;
  // One switch; false for a value outside BOOL_ID.
  bool isEnable(BOOL_ID id) const;
  // Sets one switch, as the file's "SHADER_CONFIG" category does; a value outside BOOL_ID
  // changes nothing.
  void setEnable(BOOL_ID id, bool on);
  // The family's category name; null outside 0 to 6.
  const char* getFrameBufferName(FRAME_BUFFER_ID id) const;
  // The format of a "ColorFormat" name, compared exactly; RGBA8 for any other text or null.
  _sScene::TEXTURE_FORMAT getTextureFormat(const char* name) const;

  // The first name getTextureFormat accepts for a format (so a file written with it reads the
  // same value back); null for a value no name gives.
  static const char* getTextureFormatName(uint32_t format);
  // A switch's key in "SHADER_CONFIG"; null outside BOOL_ID.
  static const char* getBoolName(BOOL_ID id);

  // The settings file the command line names: the token after the first "-renderer" token
  // (tokens split at blanks), copied whole into name; kDefaultFileName when there is no
  // "-renderer" or nothing follows it. A name of more than 259 characters is refused: name is
  // emptied and null returned, so no file is read rather than one of a cut name. A null command
  // line is an empty one.
  static const char* selectFileName(const char* commandLine, char (&name)[kFileNameSize]);

  // A number as the cabinet's strtoul read it, cut to 32 bits: leading blanks and one sign,
  // automatic base, reading up to the first non-digit; no digits give 0, a magnitude past 32
  // bits gives 0xFFFFFFFF, a minus sign negates modulo 2^32.
  static uint32_t toNumber(const char* text);

private:
  sFrameBufferConfig aFrameBuffer[kFRAME_BUFFER_ID_COUNT] = {};
  uint8_t abEnable[kBOOL_ID_COUNT] = {};  // one byte each, 0 off
};
