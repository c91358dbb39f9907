// The shader driver base's compiling: the material types' programs through the cache, the
// shared car vertex programs, the compiled file names from the include files' defines, and the
// define parser.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderUtility.h"
#include "game/util/FileUtil.h"

namespace {

// The car's material types share two vertex programs: every name of the first list draws
// with "vcarDSC1GFA", every name of the second with "vcarDSC1GFAW" (the wet look). Each
// program is still compiled or loaded in its own right.
const char* const kSharedDry[] = {
    "vcarAddVT",     "vcarAddV",  "vglassSpecular", "vglass",      "vcarSF",       "vlamp",
    "vlampSpecular", "vconstant", "vconstantV",     "vconstantC1", "vconstantC1A", "vinterior",
    "vcarDC1",       "vcarDSC1G", "vcarDF",         "vcarDSF",     "vcarDSGF",     "vcarDC1F",
    "vcarDC1FA",     "vcarDC1GF", "vcarDSC1A",      "vcarDSC1F",   "vcarDSC1GF",   "vcarDSC1GFA",
};
const char* const kSharedWet[] = {
    "vcarAddVTW",     "vcarAddVW",  "vglassSpecularW", "vglassW",      "vcarSFW",       "vlampW",
    "vlampSpecularW", "vconstantW", "vconstantVW",     "vconstantC1W", "vconstantC1AW", "vinteriorW",
    "vcarDC1W",       "vcarDSC1GW", "vcarDFW",         "vcarDSFW",     "vcarDSGFW",     "vcarDC1FW",
    "vcarDC1FAW",     "vcarDC1GFW", "vcarDSC1AW",      "vcarDSC1FW",   "vcarDSC1GFW",   "vcarDSC1GFAW",
};
static_assert(sizeof kSharedDry / sizeof kSharedDry[0] == 24 && sizeof kSharedWet / sizeof kSharedWet[0] == 24);

bool inList(const char* const* list, size_t n, const char* name) {
  for (size_t i = 0; i < n; ++i) {
    if (std::strcmp(name, list[i]) == 0) return true;
  }
  return false;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

}  // namespace

const char* iShaderDriver::getSharedVertexShaderName(const char* vertexShaderName) {
  if (vertexShaderName == nullptr) return nullptr;
  if (inList(kSharedDry, 24, vertexShaderName)) return "vcarDSC1GFA";
  if (inList(kSharedWet, 24, vertexShaderName)) return "vcarDSC1GFAW";
  return vertexShaderName;
}

bool iShaderDriver::parseDefine(const char* line, char (&name)[kDefineNameSize], uint32_t& value) const {
  static const char kDefine[] = "#define ";
  constexpr size_t kDefineLength = sizeof kDefine - 1;
  name[0] = '\0';
  if (line == nullptr || std::strncmp(line, kDefine, kDefineLength) != 0) return false;
  // The name: the first character whatever it is, then up to a blank, a control character or
  // a byte of 128 or more. A line ending right after "#define " has an empty name.
  const char* p = line + kDefineLength;
  size_t kept = 0;
  if (*p != '\0') {
    auto delimits = [](unsigned char c) { return c <= 32 || c >= 128; };
    do {
      if (kept < kDefineNameSize - 1) name[kept++] = *p;
      ++p;
    } while (!delimits(static_cast<unsigned char>(*p)));
  }
  name[kept] = '\0';
  // The value: the first run of digits after the one delimiter, before the line's end.
  value = 1;
  if (*p == '\0') return true;
  ++p;
  while (*p != '\0' && *p != '\r' && *p != '\n' && !(*p >= '0' && *p <= '9')) ++p;
  if (!(*p >= '0' && *p <= '9')) return true;
  uint32_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) v = v * 10u + static_cast<uint32_t>(*p - '0');
  value = v;
  return true;
}

std::string iShaderDriver::getCompiledFileName(const char* programName, const char* includePath,
                                               const char* const* extraDefines, CGprofile profile) const {
  std::vector<uint32_t> codes;
  auto collect = [&](const char* line) {
    char name[kDefineNameSize];
    uint32_t value = 0;
    if (!parseDefine(line, name, value)) return;
    const uint32_t letter = static_cast<uint8_t>(getDefinePrefix(name));
    codes.push_back((letter << 24) | (value & 0xFFFFFFu));
  };
  if (includePath != nullptr) {
    if (FILE* fp = cFileUtil::fopen(includePath, "r")) {
      char line[128];
      while (std::fgets(line, sizeof line, fp) != nullptr) collect(line);
      std::fclose(fp);
    }
  }
  for (const char* const* d = extraDefines; d != nullptr && *d != nullptr; ++d) collect(*d);

  std::string out =
      std::string(programName != nullptr ? programName : "") + "_" + hex(static_cast<uint32_t>(profile)) + "_";
  for (uint32_t code : codes) {
    const char letter = static_cast<char>(code >> 24);
    const uint32_t value = code & 0xFFFFFFu;
    if (letter == 0) {
      out += hex(value);
    } else if (value == 1) {
      out += letter;
    } else if (value > 1) {
      out += letter;
      out += hex(value);
    }
  }
  out += ".";
  out += cShaderUtility::getCompiledExtension();
  return out;
}

void iShaderDriver::addShaders(const char* vertexSourcePath, const char* pixelSourcePath, const char* directory,
                               const std::vector<sSource>& sources, const char* const* defines, CGprofile vertexProfile,
                               CGprofile pixelProfile, bool skipSourceCheck, bool forceCompile) {
  // 1. The caller's define lines, then the GL mode, then the end.
  std::vector<const char*> defineList;
  for (const char* const* d = defines; d != nullptr && *d != nullptr; ++d) defineList.push_back(*d);
  defineList.push_back("#define MODE_GL\r\n");
  defineList.push_back(nullptr);
  const std::string dir = directory != nullptr ? directory : "";

  for (const sSource& source : sources) {
    // 2.1.
    const std::string vertexName =
        !source.strVertexShaderName.empty() ? source.strVertexShaderName : "v" + source.strBaseName;
    const std::string pixelName =
        !source.strPixelShaderName.empty() ? source.strPixelShaderName : "p" + source.strBaseName;
    // 2.2.
    const std::string includeName = source.strBaseName + "_inc.fx";
    const char* includes[] = {includeName.c_str(), nullptr};
    const std::string includePath = dir + includeName;
    // 2.3, 2.4.
    const std::string vertexFile =
        dir + getCompiledFileName(vertexName.c_str(), includePath.c_str(), includes, vertexProfile);
    cShaderUtility::addVertexShader(vertexName.c_str(), vertexSourcePath, source.strVertexDeclName.c_str(),
                                    defineList.data(), dir.c_str(), includes, vertexFile.c_str(), vertexProfile,
                                    skipSourceCheck, forceCompile);
    // 2.5, 2.6.
    const std::string pixelFile =
        dir + getCompiledFileName(pixelName.c_str(), includePath.c_str(), includes, pixelProfile);
    cShaderUtility::addPixelShader(pixelName.c_str(), pixelSourcePath, defineList.data(), dir.c_str(), includes,
                                   pixelFile.c_str(), pixelProfile, skipSourceCheck, forceCompile);
    // 2.7, 2.8.
    addShader(source.strName.c_str(), getSharedVertexShaderName(vertexName.c_str()), pixelName.c_str(),
              source.writeState);
  }
}
