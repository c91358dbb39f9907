// The shader utility's programs: compile or load, the staleness rule, compiled files, the
// sampler alignment and the post-effect shaders.
#include "game/renderer/ShaderUtility.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "game/renderer/Renderer.h"
#include "platform/RegularFile.h"

namespace {

// Modification time in whole seconds; false when the file cannot be examined.
bool modifiedTime(const char* path, long long* seconds) {
  // Zero-initialised, though it is read only after stat succeeds. On failure *seconds keeps its
  // old value, so callers must test the result before they use the time.
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0) return false;
  *seconds = static_cast<long long>(st.st_mtime);
  return true;
}

// A lone null is an empty null-terminated list. Both createShader versions pass it where a program
// has no includes, and the cached one also passes it for its defines.
const char* const kEmptyList[] = {nullptr};

}  // namespace

// Gives null as long as the engine has no manager, and the program and shader functions below test
// for that before anything else. The static_cast does no run-time check, so the object behind the
// pointer must really be the GL manager.
_sShaderManager* cShaderUtility::getShaderManager() {
  // The GL manager is the only one the engine makes.
  return static_cast<_sShaderManager*>(_sScene::pShaderManager);
}

// Built on the first call and kept for the rest of the run, so getSamplerTableFor can hand out its
// address. Names are matched by content and case in alignSampler; one that matches no entry is
// moved to a free unit, which for this table means 4 to 7.
const cShaderUtility::SamplerTable& cShaderUtility::getCarSamplerTable() {
  static const SamplerTable table = {{0, "s2ColorMap"}, {1, "scDiffuse"}, {2, "sSpecular"}, {3, "s2Shadow"}};
  return table;
}

const cShaderUtility::SamplerTable& cShaderUtility::getCourseSamplerTable() {
  static const SamplerTable table = {{0, "s2ColorMap"}, {1, "s2StageShadowMap"}, {2, "s2Shadow0"}, {3, "s2Shadow1"}};
  return table;
}

// A plain, case-sensitive substring search over the whole path: "shader/car_p.fx" gets the car
// table, "shader/Car_p.fx" gets none. A null result means the program's samplers stay where the
// compile put them.
const cShaderUtility::SamplerTable* cShaderUtility::getSamplerTableFor(const char* pixelSourcePath) {
  if (pixelSourcePath == nullptr) return nullptr;
  if (std::strstr(pixelSourcePath, "car_p.fx") != nullptr) return &getCarSamplerTable();
  if (std::strstr(pixelSourcePath, "course_p.fx") != nullptr) return &getCourseSamplerTable();
  return nullptr;
}

// Applied at each compile call to the manager, so drivers may name an NV profile freely. Anything
// outside the listed cases passes through unchanged.
CGprofile cShaderUtility::engineProfile(CGprofile profile) {
  switch (profile) {
    case CG_PROFILE_VP20:
    case CG_PROFILE_VP30:
    case CG_PROFILE_VP40:
    case CG_PROFILE_FP20:
    case CG_PROFILE_FP30:
    case CG_PROFILE_FP40:
      return static_cast<CGprofile>(0);
    default:
      return profile;
  }
}

bool cShaderUtility::isUpdatedSourceFile(const char* first, const char* second) {
  long long a = 0, b = 0;
  if (!modifiedTime(first, &a) || !modifiedTime(second, &b)) return false;
  return a >= b;
}

// True sends addVertexShader and addPixelShader to the compiler, false to the compiled file. Times
// are whole seconds, so equal times count as stale: an edit made in the same second as the compile
// could not be told apart otherwise.
bool cShaderUtility::isExistNewerSource(const char* compiledPath, const char* sourcePath, const char* directory,
                                        const char* const* includes) {
  long long compiled = 0;
  // Without a compiled file there is nothing to load, so compiling is the only way left.
  if (!modifiedTime(compiledPath, &compiled)) return true;
  long long t = 0;
  if (modifiedTime(sourcePath, &t) && t >= compiled) return true;
  const std::string dir = directory != nullptr ? directory : "";
  for (const char* const* inc = includes; inc != nullptr && *inc != nullptr; ++inc) {
    // Directory and include name are joined without a separator, so directory must end in a slash,
    // as the results of getDirectory do.
    const std::string path = dir + *inc;
    // The order matters: when the time cannot be read, t still holds the previous file's time, and
    // the short circuit keeps it from being compared.
    if (!modifiedTime(path.c_str(), &t) || t >= compiled) return true;
  }
  return false;
}

// The outputs are cleared first, so after any failure *text is null and the caller has nothing to
// free. A path that cannot be opened is an ordinary outcome here and is asked for quietly.
bool cShaderUtility::deserializeShaderCode(const char* path, char** text, uint32_t* length) {
  if (text != nullptr) *text = nullptr;
  if (length != nullptr) *length = 0;
  if (path == nullptr || text == nullptr) return false;
  uint64_t size = 0;
  FILE* fp = zuvo::openRegularFile(path, "compiled shader", kMaxCompiledFileSize, &size, zuvo::MissingFile::kQuiet);
  if (fp == nullptr) return false;
  // The last byte is the file's terminating zero and never reaches the text; an empty file
  // gives an empty text.
  const size_t n = static_cast<size_t>(size);
  // An empty file still needs one byte for the terminating zero written below.
  char* out = static_cast<char*>(std::malloc(n > 0 ? n : 1));
  if (out == nullptr) {
    std::fclose(fp);
    return false;
  }
  // A 101-byte file gives 100 bytes of text, a zero written at out[100], and a reported length of
  // 101. That length counts the terminator, as alignSampler expects. An empty file skips the read
  // and reports length 0, which alignSampler returns on at once.
  const size_t body = n > 0 ? n - 1 : 0;
  const bool read = body == 0 || std::fread(out, 1, body, fp) == body;
  std::fclose(fp);
  if (!read) {
    std::free(out);
    return false;
  }
  out[body] = '\0';
  *text = out;
  if (length != nullptr) *length = static_cast<uint32_t>(n);
  return true;
}

bool cShaderUtility::serializeShaderCode(const char* /*path*/, const char* /*text*/, uint32_t /*length*/) {
  return true;
}

// The compiler numbers samplers as it likes, while the renderer binds textures by fixed unit. This
// reads which name sits on which compiled unit, picks a new unit for each, and then rewrites the
// unit digits. Each change swaps one digit for another, so the text never grows or moves.
void cShaderUtility::alignSampler(char* text, uint32_t length, const SamplerTable& table) {
  if (text == nullptr || length == 0) return;
  // 1. A terminated copy, cut at the first zero byte.
  std::string copy(text, length);
  // c_str() is terminated even when the given bytes hold no zero, so strlen stays inside the copy.
  copy.resize(std::strlen(copy.c_str()));
  struct Slot {
    std::string name;
    uint8_t unit = 0;
  };
  // Indexed by the compiled unit; an empty name marks a unit that no sampler line mentions.
  Slot slots[8];

  // 2. The samplers' compiled units from their "#var sampler..." lines.
  for (size_t at = 0; at < copy.size();) {
    size_t end = copy.find('\n', at);
    if (end == std::string::npos) end = copy.size();
    const std::string_view line(copy.data() + at, end - at);
    at = end + 1;
    // Skips the 12 characters of "#var sampler", then the rest of the type word, such as "2D", up
    // to the space before the name. Lines that do not have this shape are passed over.
    if (line.compare(0, 12, "#var sampler") != 0 || line.size() <= 12) continue;
    const size_t space = line.find(' ', 12);
    if (space == std::string_view::npos) continue;
    const size_t nameStart = space + 1;
    size_t nameEnd = line.find(' ', nameStart);
    if (nameEnd == std::string_view::npos) nameEnd = line.size();
    // In "#var sampler2D s2Shadow : TEXUNIT1 : texunit 1 : 2 : 1" the name is s2Shadow and the
    // compiled unit 1. The search is case-sensitive, so the capital TEXUNIT1 is not taken for the
    // unit.
    const size_t texunit = line.find("texunit ", nameEnd);
    if (texunit == std::string_view::npos || texunit + 8 >= line.size()) continue;
    const char digit = line[texunit + 8];
    if (digit < '0' || digit > '7') continue;
    const size_t n = nameEnd - nameStart < kMaxSamplerNameLength ? nameEnd - nameStart : kMaxSamplerNameLength;
    slots[digit - '0'].name.assign(line.substr(nameStart, n));
  }

  // 3. Named samplers take their table unit; the others the free units in order.
  std::vector<uint8_t> freeUnits;
  // Units owned by the table are held back even when the program lacks that sampler, so an
  // unlisted sampler cannot land on a unit the renderer reserves.
  for (uint8_t u = 0; u < 8; ++u) {
    if (table.count(u) == 0) freeUnits.push_back(u);
  }
  size_t unnamed = 0;
  for (Slot& slot : slots) {
    if (slot.name.empty()) continue;
    bool found = false;
    for (const auto& [unit, name] : table) {
      if (name != nullptr && slot.name == name) {
        slot.unit = unit;
        found = true;
        break;
      }
    }
    if (found) continue;
    // Unlisted samplers are served in order of compiled unit: with the car table the first gets 4,
    // the second 5. Once the free units run out, the rest get 0.
    slot.unit = unnamed < freeUnits.size() ? freeUnits[unnamed] : 0;
    ++unnamed;
  }

  // 4. Every unit digit after "texunit " and after "texture[".
  for (const char* marker : {"texunit ", "texture["}) {
    const size_t m = std::strlen(marker);
    for (size_t at = copy.find(marker); at != std::string::npos; at = copy.find(marker, at + 1)) {
      if (at + m >= copy.size()) break;
      char& digit = copy[at + m];
      if (digit < '0' || digit > '7') continue;
      const Slot& slot = slots[digit - '0'];
      digit = static_cast<char>('0' + (slot.name.empty() ? 0 : slot.unit));
    }
  }

  // 5. Back over the text; the digits changed in place, so the length is the same.
  std::memcpy(text, copy.data(), copy.size());
}

// forceCompile outranks skipSourceCheck, and either one avoids looking at file times. With only
// skipSourceCheck set, the compiled file is loaded however old it is. A failed compile returns
// false here without trying the compiled file, unlike addPixelShader.
bool cShaderUtility::addVertexShader(const char* name, const char* sourcePath, const char* vertexDeclName,
                                     const char* const* defines, const char* directory, const char* const* includes,
                                     const char* compiledPath, CGprofile profile, bool skipSourceCheck,
                                     bool forceCompile) {
  _sShaderManager* manager = getShaderManager();
  if (manager == nullptr || name == nullptr) return false;
  const bool compile =
      forceCompile || (!skipSourceCheck && isExistNewerSource(compiledPath, sourcePath, directory, includes));
  if (compile) {
    char* text = nullptr;
    uint32_t size = 0;
    const bool ok =
        manager->addVertexShader(name, sourcePath, vertexDeclName, const_cast<const char**>(defines), directory,
                                 const_cast<const char**>(includes), engineProfile(profile), &text, &size);
    // The compile's text is not needed for a vertex program, but this function owns it. It starts
    // out null, so the free does no harm if the manager left it unset.
    std::free(text);
    if (!ok) {
      cRenderer::outputDebugString("cShaderUtility::addVertexShader: failed to compile vertex shader [%s].",
                                   sourcePath != nullptr ? sourcePath : "");
    }
    return ok;
  }
  char* text = nullptr;
  if (!deserializeShaderCode(compiledPath, &text, nullptr)) return false;
  const bool ok = manager->addVertexShaderFromCompiledCode(name, text, vertexDeclName);
  std::free(text);
  return ok;
}

// Three outcomes: a compile whose text is aligned and registered, a compile that returns no text
// and stands as it is, or the compiled file, read when no compile was wanted or when it failed.
bool cShaderUtility::addPixelShader(const char* name, const char* sourcePath, const char* const* defines,
                                    const char* directory, const char* const* includes, const char* compiledPath,
                                    CGprofile profile, bool skipSourceCheck, bool forceCompile) {
  _sShaderManager* manager = getShaderManager();
  if (manager == nullptr || name == nullptr) return false;
  const SamplerTable* table = getSamplerTableFor(sourcePath);
  const bool compile =
      forceCompile || (!skipSourceCheck && isExistNewerSource(compiledPath, sourcePath, directory, includes));
  if (compile) {
    char* text = nullptr;
    uint32_t size = 0;
    const bool ok = manager->addPixelShader(name, sourcePath, const_cast<const char**>(defines), directory,
                                            const_cast<const char**>(includes), engineProfile(profile), &text, &size);
    if (ok && text != nullptr) {
      // The compile's own text, not the compiled file: that may be the stale one the compile
      // replaced, or missing.
      bool registered = true;
      if (table != nullptr) {
        // size + 1 takes in the terminating zero. alignSampler copies that many bytes before it
        // looks for the zero, so the text must hold them all.
        alignSampler(text, size + 1, *table);
        // Registers the edited text under the same name, and the result of this call decides the
        // return value. Without a table the program from the compile itself stands.
        registered = manager->addPixelShaderFromCompiledCode(name, text);
      }
      std::free(text);
      return registered;
    }
    std::free(text);
    if (!ok) {
      cRenderer::outputDebugString("cShaderUtility::addPixelShader: failed to compile pixel shader [%s].",
                                   sourcePath != nullptr ? sourcePath : "");
    } else {
      return true;
    }
  }
  // Nothing compiled: the delivered file.
  char* text = nullptr;
  uint32_t length = 0;
  if (!deserializeShaderCode(compiledPath, &text, &length)) return false;
  if (table != nullptr) alignSampler(text, length, *table);
  const bool ok = manager->addPixelShaderFromCompiledCode(name, text);
  std::free(text);
  return ok;
}

// "shader/blur.fx" gives "shader/"; "blur.fx" and null give "./". The trailing slash is kept
// because callers append file names directly.
std::string cShaderUtility::getDirectory(const char* path) {
  const std::string p = path != nullptr ? path : "";
  const size_t slash = p.find_last_of("/\\");
  if (slash == std::string::npos) return "./";
  return p.substr(0, slash + 1);
}

_sShader* cShaderUtility::createShader(const char* shaderName, const char* vertexDeclName, const char* vertexShaderName,
                                       const char* vertexSourcePath, const char* pixelShaderName,
                                       const char* pixelSourcePath, const char* const* defines, uint32_t defineCount,
                                       CGprofile vertexProfile, CGprofile pixelProfile, bool force) {
  _sShaderManager* manager = getShaderManager();
  if (manager == nullptr) return nullptr;
  // 1.
  std::vector<const char*> list;
  // The list holds only pointers, so the caller's define lines must stay valid during this call.
  // The null pushed last ends the list, so no entry of defines may be null.
  list.push_back("\r\n");
  for (uint32_t i = 0; defines != nullptr && i < defineCount; ++i) list.push_back(defines[i]);
  list.push_back("#define MODE_GL\r\n");
  list.push_back(nullptr);
  const char** includes = const_cast<const char**>(kEmptyList);
  // 2.
  if (force || manager->getVertexShaderByName(vertexShaderName) == nullptr) {
    if (!manager->addVertexShader(vertexShaderName, vertexSourcePath, vertexDeclName, list.data(), nullptr, includes,
                                  engineProfile(vertexProfile), nullptr, nullptr)) {
      cRenderer::outputDebugString("cShaderUtility::createShader: failed to compile vertex shader (%s).",
                                   vertexSourcePath != nullptr ? vertexSourcePath : "");
    }
  }
  // 3.
  if (force || manager->getPixelShaderByName(pixelShaderName) == nullptr) {
    if (!manager->addPixelShader(pixelShaderName, pixelSourcePath, list.data(), nullptr, includes,
                                 engineProfile(pixelProfile), nullptr, nullptr)) {
      cRenderer::outputDebugString("cShaderUtility::createShader: failed to compile pixel shader (%s).",
                                   pixelSourcePath != nullptr ? pixelSourcePath : "");
    }
  }
  // 4.
  manager->addShader(shaderName, vertexShaderName, pixelShaderName);
  return manager->getShaderByName(shaderName);
}

// Here force only bypasses the lookup by name. Both add calls pass forceCompile as false, so the
// staleness check still decides between compiling and loading.
_sShader* cShaderUtility::createShader(const char* shaderName, const char* vertexDeclName, const char* vertexShaderName,
                                       const char* vertexSourcePath, const char* pixelShaderName,
                                       const char* pixelSourcePath, CGprofile vertexProfile, CGprofile pixelProfile,
                                       bool force) {
  _sShaderManager* manager = getShaderManager();
  if (manager == nullptr) return nullptr;
  // The vertex source's directory also holds the pixel program's compiled file. With
  // "shader/blur.fx" and a pixel program "blur_p" that file is "shader/blur_p.asm_kvn".
  const std::string dir = getDirectory(vertexSourcePath);
  const char* const* none = kEmptyList;
  if (force || manager->getVertexShaderByName(vertexShaderName) == nullptr) {
    const std::string compiled =
        dir + (vertexShaderName != nullptr ? vertexShaderName : "") + "." + getCompiledExtension();
    addVertexShader(vertexShaderName, vertexSourcePath, vertexDeclName, none, dir.c_str(), none, compiled.c_str(),
                    vertexProfile, false, false);
  }
  if (force || manager->getPixelShaderByName(pixelShaderName) == nullptr) {
    const std::string compiled =
        dir + (pixelShaderName != nullptr ? pixelShaderName : "") + "." + getCompiledExtension();
    addPixelShader(pixelShaderName, pixelSourcePath, none, dir.c_str(), none, compiled.c_str(), pixelProfile, false,
                   false);
  }
  manager->addShader(shaderName, vertexShaderName, pixelShaderName);
  return manager->getShaderByName(shaderName);
}
