// The renderer settings: defaults, the settings file and the "-renderer" option.
#include "game/renderer/RendererConfig.h"

#include <cstring>
#include <memory>

#include "game/playerdata/TableValue.h"
#include "game/util/SettingFile.h"

namespace {

// Indexed by FRAME_BUFFER_ID, so the order must follow the enumeration: initialize opens the
// category named by entry id and stores what it finds in aFrameBuffer[id]. Two swapped names would
// load each family's sizes into the other's record.
const char* const kFrameBufferNames[cRendererConfig::kFRAME_BUFFER_ID_COUNT] = {
    "FRAME_BUFFER_MAIN",  "FRAME_BUFFER_SHADOW", "FRAME_BUFFER_CAR_SPECULAR", "FRAME_BUFFER_CAR_SPECULAR_CUBE",
    "FRAME_BUFFER_ROAD_SPECULAR", "FRAME_BUFFER_GLARE", "FRAME_BUFFER_REDUCED",
};

// Indexed by BOOL_ID in the same way; these are keys inside "SHADER_CONFIG", not categories.
const char* const kBoolNames[cRendererConfig::kBOOL_ID_COUNT] = {"ENABLE_CUBE_SPECULAR", "ENABLE_VOLATILE_TEXTURE"};

// Several names may share one format ("RGBA8" and "FRAMEBUFFER_UI8"), so name to format has one
// answer while format to name takes the first row that fits.
struct FormatName {
  const char* name;
  _sScene::TEXTURE_FORMAT format;
};

// Searched in this order: the 26 named formats by value (23 has no plain name), then the
// frame-buffer aliases, the only way to 23.
const FormatName kFormatNames[] = {
    {"RGB565", _sScene::kTEXTUREFORMAT_RGB565},
    {"RGBA8", _sScene::kTEXTUREFORMAT_RGBA8},
    {"RGBA4", _sScene::kTEXTUREFORMAT_RGBA4},
    {"RGB5A1", _sScene::kTEXTUREFORMAT_RGB5A1},
    {"IA8", _sScene::kTEXTUREFORMAT_IA8},
    {"I8", _sScene::kTEXTUREFORMAT_I8},
    {"DXT1", _sScene::kTEXTUREFORMAT_DXT1},
    {"DXT2", _sScene::kTEXTUREFORMAT_DXT2},
    {"DXT3", _sScene::kTEXTUREFORMAT_DXT3},
    {"DXT4", _sScene::kTEXTUREFORMAT_DXT4},
    {"DXT5", _sScene::kTEXTUREFORMAT_DXT5},
    {"CMPR", _sScene::kTEXTUREFORMAT_CMPR},
    {"A8", _sScene::kTEXTUREFORMAT_A8},
    {"C8", _sScene::kTEXTUREFORMAT_C8},
    {"D16", _sScene::kTEXTUREFORMAT_D16},
    {"D32", _sScene::kTEXTUREFORMAT_D32},
    {"RGBX8", _sScene::kTEXTUREFORMAT_RGBX8},
    {"C4", _sScene::kTEXTUREFORMAT_C4},
    {"R16F", _sScene::kTEXTUREFORMAT_R16F},
    {"G16R16F", _sScene::kTEXTUREFORMAT_G16R16F},
    {"A16B16G16R16F", _sScene::kTEXTUREFORMAT_A16B16G16R16F},
    {"R32F", _sScene::kTEXTUREFORMAT_R32F},
    {"G32R32F", _sScene::kTEXTUREFORMAT_G32R32F},
    {"D24X8", _sScene::kTEXTUREFORMAT_D24X8},
    {"D24S8", _sScene::kTEXTUREFORMAT_D24S8},
    {"G16R16", _sScene::kTEXTUREFORMAT_G16R16},
    {"FRAMEBUFFER_UI8", _sScene::kTEXTUREFORMAT_RGBA8},
    {"FRAMEBUFFER_F16", _sScene::kTEXTUREFORMAT_A16B16G16R16F},
    {"FRAMEBUFFER_F32", _sScene::kTEXTUREFORMAT_A32B32G32R32F},
    {"FRAMEBUFFER_D32", _sScene::kTEXTUREFORMAT_D32},
};

// The value of a key among one category's entries (the first, in the file's sorted order).
const char* findValue(const SETTING_ENTRY& list, const char* key) {
  // The entries are a half-open range, so an empty category, where first equals end, finds
  // nothing.
  for (const settingKeyData* entry = list.first; entry != list.end; ++entry) {
    if (std::strcmp(entry->key, key) == 0) return entry->value;
  }
  // Null means the key is absent, which initialize takes as "keep the default"; a key that is
  // present replaces the default even when its number is 0.
  return nullptr;
}

// The caller owns the list openList returns; this frees it at the end of each loop turn in
// initialize, after its values have been converted.
struct ListDeleter {
  void operator()(SETTING_ENTRY* list) const { delete list; }
};
using EntryList = std::unique_ptr<SETTING_ENTRY, ListDeleter>;

}  // namespace

// Overwrites every record and switch, so a second initialize keeps nothing from an earlier file or
// from setEnable.
void cRendererConfig::setIntialParam() {
  const uint32_t rgba8 = _sScene::kTEXTUREFORMAT_RGBA8;
  // Fields in order: width, height, colour format, depth bits, stencil bits. This record must be
  // set before FRAME_BUFFER_REDUCED, which reads it: 1360 / 4 = 340 and 768 >> 2 = 192. Its 8
  // stencil bits make getDepthFormat answer D24S8.
  aFrameBuffer[FRAME_BUFFER_MAIN] = {1360, 768, rgba8, 24, 8};
  aFrameBuffer[FRAME_BUFFER_SHADOW] = {512, 512, rgba8, 24, 0};
  aFrameBuffer[FRAME_BUFFER_CAR_SPECULAR] = {512, 256, rgba8, 24, 0};
  aFrameBuffer[FRAME_BUFFER_CAR_SPECULAR_CUBE] = {128, 128, rgba8, 24, 0};
  aFrameBuffer[FRAME_BUFFER_ROAD_SPECULAR] = {64, 64, rgba8, 24, 0};
  // The one default with 0 depth bits, so hasDepth is false for it.
  aFrameBuffer[FRAME_BUFFER_GLARE] = {400, 300, rgba8, 0, 0};
  // A quarter of the main size, taken from the defaults before any file is read, so a main
  // "Height" in the file leaves it.
  aFrameBuffer[FRAME_BUFFER_REDUCED] = {aFrameBuffer[FRAME_BUFFER_MAIN].ulWidth / 4,
                                        aFrameBuffer[FRAME_BUFFER_MAIN].ulHeight >> 2, rgba8, 24, 0};
  abEnable[ENABLE_CUBE_SPECULAR] = 0;
  abEnable[ENABLE_VOLATILE_TEXTURE] = 1;
}

// The file is laid over the defaults key by key, so it may hold just the settings that differ.
// True tells that the file was read, even if it held no known category.
bool cRendererConfig::initialize(const char* path) {
  setIntialParam();
  // Tested after the defaults are set, so the null that selectFileName returns for an overlong
  // name still leaves usable settings.
  if (path == nullptr) return false;
  cSettingFile file;
  if (!file.load(path)) return false;
  for (int32_t id = 0; id < kFRAME_BUFFER_ID_COUNT; ++id) {
    const EntryList list(file.openList(kFrameBufferNames[id]));
    if (list == nullptr) continue;
    sFrameBufferConfig& record = aFrameBuffer[id];
    if (const char* v = findValue(*list, "Width")) record.ulWidth = toNumber(v);
    if (const char* v = findValue(*list, "Height")) record.ulHeight = toNumber(v);
    // An unknown format name is not skipped: getTextureFormat turns it into RGBA8, which is also
    // the default of every family.
    if (const char* v = findValue(*list, "ColorFormat")) record.ulColorFormat = static_cast<uint32_t>(getTextureFormat(v));
    if (const char* v = findValue(*list, "DepthBits")) record.ulDepthBits = toNumber(v);
    if (const char* v = findValue(*list, "StencilBits")) record.ulStencilBits = toNumber(v);
  }
  const EntryList shader(file.openList("SHADER_CONFIG"));
  if (shader != nullptr) {
    for (int32_t id = 0; id < kBOOL_ID_COUNT; ++id) {
      // Any number but 0 is stored as 1, so "2" and "-1" both switch on; text without digits reads
      // as 0 and switches off.
      if (const char* v = findValue(*shader, kBoolNames[id])) abEnable[id] = toNumber(v) != 0 ? 1 : 0;
    }
  }
  return true;
}

// The reference is to the live record, so it shows a later initialize and must not outlive this
// object.
const cRendererConfig::sFrameBufferConfig& cRendererConfig::getFrameBufferConfig(FRAME_BUFFER_ID id) const {
  if (id < 0 || id >= kFRAME_BUFFER_ID_COUNT) return aFrameBuffer[FRAME_BUFFER_MAIN];
  return aFrameBuffer[id];
}

bool cRendererConfig::isEnable(BOOL_ID id) const {
  if (id < 0 || id >= kBOOL_ID_COUNT) return false;
  return abEnable[id] != 0;
}

void cRendererConfig::setEnable(BOOL_ID id, bool on) {
  if (id < 0 || id >= kBOOL_ID_COUNT) return;
  abEnable[id] = on ? 1 : 0;
}

const char* cRendererConfig::getFrameBufferName(FRAME_BUFFER_ID id) const {
  if (id < 0 || id >= kFRAME_BUFFER_ID_COUNT) return nullptr;
  return kFrameBufferNames[id];
}

_sScene::TEXTURE_FORMAT cRendererConfig::getTextureFormat(const char* name) const {
  if (name != nullptr) {
    // The comparison is case-sensitive: "D16" gives D16, but "d16" matches no row and falls
    // through to RGBA8.
    for (const FormatName& entry : kFormatNames) {
      if (std::strcmp(entry.name, name) == 0) return entry.format;
    }
  }
  return _sScene::kTEXTUREFORMAT_RGBA8;
}

const char* cRendererConfig::getTextureFormatName(uint32_t format) {
  // The plain names stand before the aliases, so A16B16G16R16F is answered with its own name
  // rather than "FRAMEBUFFER_F16".
  for (const FormatName& entry : kFormatNames) {
    if (static_cast<uint32_t>(entry.format) == format) return entry.name;
  }
  return nullptr;
}

const char* cRendererConfig::getBoolName(BOOL_ID id) {
  if (id < 0 || id >= kBOOL_ID_COUNT) return nullptr;
  return kBoolNames[id];
}

const char* cRendererConfig::selectFileName(const char* commandLine, char (&name)[kFileNameSize]) {
  // Emptied first, so that a refused name leaves an empty string behind.
  name[0] = '\0';
  const char* p = commandLine != nullptr ? commandLine : "";
  bool armed = false;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    // Trailing blanks end here without a token, so "-renderer" followed by blanks alone falls
    // through to the default name.
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && *p != ' ') ++p;
    const size_t length = static_cast<size_t>(p - start);
    if (armed) {
      // 259 characters still fit with the terminator; 260 do not.
      if (length >= kFileNameSize) return nullptr;  // refused whole, never cut into another name
      std::memcpy(name, start, length);
      name[length] = '\0';
      return name;
    }
    // Set afresh for each token, so just the token straight after "-renderer" is the name. The
    // length test makes the match exact ("-renderers" has 10 characters) and keeps memcmp inside
    // the token.
    armed = length == 9 && std::memcmp(start, "-renderer", 9) == 0;
  }
  // The added 1 copies the terminator too.
  std::memcpy(name, kDefaultFileName, std::strlen(kDefaultFileName) + 1);
  return name;
}

uint32_t cRendererConfig::toNumber(const char* text) { return tablevalue::toU32(text); }
