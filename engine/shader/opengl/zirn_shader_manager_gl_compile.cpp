// The shader manager's compiling: profiles, define lines, the compile buffer and "err.cg",
// the ".asm_gl" cache, adding programs, and the start-up.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/system/Storage.h"

namespace {

char g_strShaderBase[1024] = {};

// The define lists, rebuilt at each request: 2 fixed + 7 vertex + 9 fragment lines.
constexpr int kLineSize = 48;
// Each line fits its 48 bytes: the longest, the MODE_CREATE_FROM_MEMORY define, takes 36
// characters and the zero. A longer one would be cut by snprintf without notice.
char g_vertexLines[18][kLineSize];
char g_pixelLines[18][kLineSize];
const char* g_vertexMacro[100];
// Room for all 18 lines and the closing null. The lists are static, so a returned list stays valid
// until the same stage's macro is requested again.
const char* g_pixelMacro[19];

// The positions are the indexes that vertexModes and pixelModes set: vertex index 3 is MODE_VP40,
// fragment index 5 is MODE_FP40. The tables and those switches must change together.
const char* const kVertexModes[7] = {"MODE_VS_1_1", "MODE_VS_2_0", "MODE_VS_2_X", "MODE_VP40",
                                     "MODE_VP30",   "MODE_VP20",   "MODE_ARBVP1"};
const char* const kPixelModes[9] = {"MODE_PS_1_1", "MODE_PS_1_2", "MODE_PS_1_3", "MODE_PS_2_0", "MODE_PS_2_X",
                                    "MODE_FP40",   "MODE_FP30",   "MODE_FP20",   "MODE_ARBFP1"};

// Builds lines into list: the two fixed lines, then the vertex lines (when vertexOn is not
// null) with values from vertexOn, then the fragment lines likewise. Returns the list.
const char** buildMacro(char (*lines)[kLineSize], const char** list, const bool* vertexOn, const bool* pixelOn) {
  int n = 0;
  int l = 0;
  auto add = [&](const char* text) {
    std::snprintf(lines[l], kLineSize, "%s", text);
    list[n++] = lines[l++];
  };
  auto addMode = [&](const char* name, bool on) {
    std::snprintf(lines[l], kLineSize, "#define\t%s\t(%d)\n", name, on ? 1 : 0);
    list[n++] = lines[l++];
  };
  add("#define\tMODE_CREATE_FROM_MEMORY\t(1)\n");
  add("#define\tMODE_GL\t\t\t(1)\n");
  // A null array leaves the stage's names undefined, whereas an array of false defines them as
  // (0). With both given the list has 2 + 7 + 9 = 18 entries before the null.
  if (vertexOn != nullptr)
    for (int i = 0; i < 7; ++i) addMode(kVertexModes[i], vertexOn[i]);
  if (pixelOn != nullptr)
    for (int i = 0; i < 9; ++i) addMode(kPixelModes[i], pixelOn[i]);
  list[n] = nullptr;
  return list;
}

bool vertexModes(CGprofile profile, bool (&on)[7]) {
  for (bool& b : on) b = false;
  switch (profile) {
    case CG_PROFILE_VP40: on[3] = true; return true;
    case CG_PROFILE_VP30: on[4] = true; return true;
    case CG_PROFILE_VP20: on[5] = true; return true;
    case CG_PROFILE_ARBVP1: on[6] = true; return true;
    default: return false;
  }
}

bool pixelModes(CGprofile profile, bool (&on)[9]) {
  for (bool& b : on) b = false;
  switch (profile) {
    case CG_PROFILE_FP20: on[7] = true; return true;
    case CG_PROFILE_FP30: on[1] = on[6] = true; return true;
    case CG_PROFILE_FP40: on[5] = true; return true;
    case CG_PROFILE_ARBFP1: on[8] = true; return true;
    default: return false;
  }
}

// The size of a file through the storage; -1 when it cannot be opened or read.
int32_t fileSize(const char* path) {
  _sFileInfo info;
  _sStorage::openFile(path, &info);
  if (info.fp == nullptr) return -1;
  const int32_t size = _sStorage::getFileSize(&info);
  _sStorage::closeFile(&info);
  return size;
}

// Appends the whole file at path to out (its size known as size); false when it cannot be read.
bool appendFile(const char* path, int32_t size, std::vector<char>* out) {
  if (size < 0) return false;
  _sFileInfo info;
  _sStorage::openFile(path, &info);
  if (info.fp == nullptr) return false;
  const size_t at = out->size();
  out->resize(at + static_cast<size_t>(size));
  const bool ok = size == 0 || _sStorage::readFile(&info, out->data() + at, static_cast<unsigned long>(size)) ==
                                   static_cast<unsigned long>(size);
  _sStorage::closeFile(&info);
  return ok;
}

// Modification time in whole seconds; false when the file cannot be examined.
bool modifiedTime(const char* path, long long* seconds) {
  // Asks the file system directly and not the storage. In whole seconds, two files written within
  // the same second compare as equal.
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0) return false;
  *seconds = static_cast<long long>(st.st_mtim.tv_sec);
  return true;
}

// The "//#version" check of the first include's bytes: false for a number other than 0 and
// 0x20050712.
bool versionAccepted(const char* p, size_t n) {
  // Text without the tag is accepted, and so is a tag without a number, which reads as 0. Digits
  // are taken as hexadecimal with or without 0x: "//#version 20050712" passes like "//#version
  // 0x20050712", while 0x20050713 is refused.
  static const char kTag[] = "//#version";
  const size_t tag = sizeof kTag - 1;
  if (n < tag || std::memcmp(p, kTag, tag) != 0) return true;
  size_t i = tag;
  while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
  if (i + 1 < n && p[i] == '0' && (p[i + 1] == 'x' || p[i + 1] == 'X')) i += 2;
  unsigned long long value = 0;
  for (; i < n; ++i) {
    const char c = p[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    // Once past 32 bits the value stops growing, so a long number can neither overflow nor wrap
    // round to the accepted one.
    if (value <= 0xFFFFFFFFull) value = value * 16 + static_cast<unsigned>(digit);
  }
  return value == 0 || value == 0x20050712ull;
}

void writeErrorFile(const char* path, const std::vector<char>& buffer) {
  FILE* fp = std::fopen("err.cg", "w");
  if (fp == nullptr) return;
  std::fputs("// *********************************************************************** \n", fp);
  std::fputs("//                 This file was generated by zirnSDK2.                      \n", fp);
  std::fputs("//                                                                         \n", fp);
  std::fprintf(fp, "//   orig src: %s \n", path);
  std::fputs("// *********************************************************************** \n", fp);
  std::fputs("\n\n", fp);
  // Without the terminating zero.
  if (buffer.size() > 1) std::fwrite(buffer.data(), 1, buffer.size() - 1, fp);
  std::fclose(fp);
}

const char* extensionsOfTheGL() { return zirn::g_glh_helper.extensions; }

// The Cg layer reads the profiles' extensions from the driver record.
struct CgExtensionInstaller {
  CgExtensionInstaller() { cgGLSetExtensionSource(extensionsOfTheGL); }
};
// Constructed during static initialization, so no manager has to install it. It hands over a
// function and not the string, so the extensions are read when the Cg layer asks for them.
const CgExtensionInstaller kCgExtensionInstaller;

}  // namespace

// The variable is read at each call. The result belongs to the environment or to the static
// buffer, so callers must not free it.
const char* _sShaderManager::getShaderFilePath() {
  const char* base = std::getenv("ZUVO_DIR");
  if (base != nullptr) return base;
  std::memset(g_strShaderBase, 0, sizeof g_strShaderBase);
  return g_strShaderBase;
}

// A profile already set is kept while the GL supports it; otherwise the first supported one in the
// list is taken, the ARB profile last. When none fits, the profile stays 0. The result speaks for
// the fragment profile alone, so the vertex outcome must be read from vertexProfile.
bool _sShaderManager::chooseProfile() {
  if (vertexProfile == 0) vertexProfile = CG_PROFILE_VP40;
  if (fragmentProfile == 0) fragmentProfile = CG_PROFILE_FP40;
  if (!cgGLIsProfileSupported(vertexProfile)) {
    const CGprofile order[] = {CG_PROFILE_VP40, CG_PROFILE_VP30, CG_PROFILE_VP20, CG_PROFILE_ARBVP1};
    vertexProfile = static_cast<CGprofile>(0);
    for (CGprofile p : order) {
      if (cgGLIsProfileSupported(p)) {
        vertexProfile = p;
        break;
      }
    }
  }
  if (!cgGLIsProfileSupported(fragmentProfile)) {
    const CGprofile order[] = {CG_PROFILE_FP40, CG_PROFILE_FP30, CG_PROFILE_FP20, CG_PROFILE_ARBFP1};
    fragmentProfile = static_cast<CGprofile>(0);
    for (CGprofile p : order) {
      if (cgGLIsProfileSupported(p)) {
        fragmentProfile = p;
        break;
      }
    }
  }
  return fragmentProfile != 0 && cgGLIsProfileSupported(fragmentProfile);
}

const char** _sShaderManager::getVertexShaderMacro() {
  bool v[7];
  const bool pixel[9] = {};
  const bool known = vertexModes(vertexProfile, v);
  return buildMacro(g_vertexLines, g_vertexMacro, known ? v : nullptr, pixel);
}

const char** _sShaderManager::getPixelShaderMacro() {
  const bool vertex[7] = {};
  bool p[9];
  const bool known = pixelModes(fragmentProfile, p);
  return buildMacro(g_pixelLines, g_pixelMacro, vertex, known ? p : nullptr);
}

void _sShaderManager::sCgErrorCallbackFunc() {
  const CGerror error = cgGetError();
  (void)cgGetErrorString(error);
}

// Joins the define lines, the includes and the source, in this order, into one text and compiles
// that. The program made is handed over through program, and the caller becomes responsible for
// destroying it; profile is only read.
bool _sShaderManager::compileShader(const char* path, const char* entry, const char** defines,
                                    const char* includeDir, const char** includes, CGprofile* profile,
                                    CGprogram* program, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (path == nullptr || profile == nullptr) return fail("no source named");
  // The buffer is sized to what goes in, so no file is ever cut.
  std::vector<std::string> includePaths;
  std::vector<int32_t> includeSizes;
  size_t total = 1;
  for (const char** d = defines; d != nullptr && *d != nullptr; ++d) total += std::strlen(*d);
  for (const char** inc = includes; inc != nullptr && *inc != nullptr; ++inc) {
    includePaths.push_back(std::string(includeDir != nullptr ? includeDir : "") + *inc);
    const int32_t size = fileSize(includePaths.back().c_str());
    if (size < 0) return fail("its include file " + includePaths.back() + " cannot be read");
    includeSizes.push_back(size);
    total += static_cast<size_t>(size);
  }
  // A source that cannot be opened is not reported here: its size of -1 makes appendFile fail
  // below, after the includes have been checked.
  const int32_t sourceSize = fileSize(path);
  if (sourceSize >= 0) total += static_cast<size_t>(sourceSize);

  std::vector<char> buffer;
  // kCompileBufferSize is a starting capacity, not a limit: a total of 2000000 bytes reserves just
  // that.
  buffer.reserve(total < kCompileBufferSize ? kCompileBufferSize : total);
  for (const char** d = defines; d != nullptr && *d != nullptr; ++d) buffer.insert(buffer.end(), *d, *d + std::strlen(*d));
  for (size_t i = 0; i < includePaths.size(); ++i) {
    const size_t at = buffer.size();
    if (!appendFile(includePaths[i].c_str(), includeSizes[i], &buffer))
      return fail("its include file " + includePaths[i] + " cannot be read");
    if (i == 0 && !versionAccepted(buffer.data() + at, buffer.size() - at))
      return fail("its include file " + includePaths[i] + " names a version other than 0x20050712");
  }
  if (!appendFile(path, sourceSize, &buffer)) return fail("it cannot be read");
  buffer.push_back('\0');

  // With the callback off, a compile error shows up here as a null program, and its text is taken
  // from the context's listing below.
  cgSetErrorCallback(nullptr);
  CGprogram made = cgCreateProgram(pCgContext, CG_SOURCE, buffer.data(), *profile, entry, nullptr);
  if (program != nullptr) *program = made;
  if (made != nullptr) {
    cgSetErrorCallback(sCgErrorCallbackFunc);
    return true;
  }
  writeErrorFile(path, buffer);
  const char* listing = cgGetLastListing(pCgContext);
  return fail(std::string("it does not compile: ") + (listing != nullptr && *listing != '\0' ? listing : "no reason given") +
              " (the text compiled is in err.cg)");
}

// For a/vs_C.cg the last match is the g at index 8, keep is 6 and the result is a/vs_C.asm_gl. The
// fixed step back of two characters fits names that end in .cg; other endings lose part of the
// name.
bool _sShaderManager::getCachePath(const char* path, char* out, uint32_t size) {
  if (path == nullptr) return false;
  const size_t length = std::strlen(path);
  size_t last = length;
  for (size_t i = 0; i < length; ++i) {
    if (path[i] == '.' || path[i] == 'c' || path[i] == 'g') last = i;
  }
  if (last == length) return false;
  // The guard keeps the unsigned subtraction from wrapping when the match is at index 0 or 1.
  const size_t keep = last >= 2 ? last - 2 : 0;
  const int n = std::snprintf(out, size, "%.*s.asm_gl", static_cast<int>(keep), path);
  return n > 0 && static_cast<uint32_t>(n) < size;
}

// Loads the cache for path when it is current. On success *text is a zero-terminated block the
// caller must free, and *size counts the zero, unlike the size copyCompiled gives.
bool _sShaderManager::searchCompileShader(const char* path, char** text, uint32_t* size, const char* includeDir,
                                          const char** includes) {
  // Cleared first, so that a caller can free it after any failure.
  if (text != nullptr) *text = nullptr;
  char cache[_sStorage::kPathSize];
  if (!getCachePath(path, cache, sizeof cache)) return false;
  const int32_t cacheSize = fileSize(cache);
  if (cacheSize < 0) return false;
  long long cacheTime = 0, otherTime = 0;
  // Only a time that can be read and is newer rejects the cache. A missing source or include does
  // not, so a cache can serve without its source; equal seconds count as current.
  const bool cacheTimed = modifiedTime(cache, &cacheTime);
  if (cacheTimed && modifiedTime(path, &otherTime) && otherTime > cacheTime) return false;
  if (includeDir != nullptr && includes != nullptr) {
    for (const char** inc = includes; *inc != nullptr; ++inc) {
      const std::string incPath = std::string(includeDir) + *inc;
      if (cacheTimed && modifiedTime(incPath.c_str(), &otherTime) && otherTime > cacheTime) return false;
    }
  }
  std::vector<char> data;
  if (!appendFile(cache, cacheSize, &data)) return false;
  char* out = static_cast<char*>(std::calloc(static_cast<size_t>(cacheSize) + 1, 1));
  if (out == nullptr) return false;
  if (cacheSize > 0) std::memcpy(out, data.data(), static_cast<size_t>(cacheSize));
  if (text == nullptr) {
    std::free(out);
  } else {
    *text = out;
  }
  if (size != nullptr) *size = static_cast<uint32_t>(cacheSize) + 1;
  return true;
}

bool _sShaderManager::writeCompileShaderCode(const char* path, const char* text) {
  char cache[_sStorage::kPathSize];
  if (text == nullptr || !getCachePath(path, cache, sizeof cache)) return false;
  // Written beside it under a temporary name and renamed: a torn write never stands.
  const std::string temporary = std::string(cache) + ".tmp";
  // The temporary file lies in the same directory, so the rename stays within one file system and
  // replaces an old cache in one step.
  FILE* fp = std::fopen(temporary.c_str(), "wb");
  if (fp == nullptr) return false;
  const size_t length = std::strlen(text);
  bool ok = length == 0 || std::fwrite(text, 1, length, fp) == length;
  // fclose stands first so that the file is closed even after a short write, and its own result
  // counts because buffered data may fail only then.
  ok = std::fclose(fp) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), cache) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

// order gets -1 when A is older, 1 when it is newer and 0 when they are equal: times 100 and 200
// give -1. A file that cannot be examined also gives 0, so the return value must be read first.
bool _sShaderManager::checkFileUpdate(const char* pathA, const char* pathB, int32_t* order) {
  long long a = 0, b = 0;
  if (!modifiedTime(pathA, &a) || !modifiedTime(pathB, &b)) {
    if (order != nullptr) *order = 0;
    return false;
  }
  if (order != nullptr) *order = a < b ? -1 : (a > b ? 1 : 0);
  return true;
}

namespace {

// The compiled text of program copied for the caller (who frees it).
void copyCompiled(CGprogram program, char** text, uint32_t* size) {
  // Does nothing unless both text and size are wanted, and leaves them untouched when memory runs
  // out, so callers must set text to null beforehand.
  if (text == nullptr || size == nullptr) return;
  const char* compiled = cgGetProgramString(program, CG_COMPILED_PROGRAM);
  if (compiled == nullptr) compiled = "";
  const size_t length = std::strlen(compiled);
  char* out = static_cast<char*>(std::malloc(length + 1));
  if (out == nullptr) return;
  std::memcpy(out, compiled, length + 1);
  *text = out;
  *size = static_cast<uint32_t>(length);
}

// A compiled program is text of printable ASCII, tabs and line ends (its "#var" lines too,
// which the driver skips as comments but the constant table reads): any other byte, a zero
// among them, is damage the driver may never see. False with why naming the first.
bool onlyProgramText(const char* text, uint32_t length, std::string* why) {
  // Runs over length and not up to a zero, so a zero inside is found too: one at byte 40 is
  // reported as 0x00 at byte 40. why must not be null here.
  for (uint32_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r' || c == '\t') continue;
    char said[96];
    std::snprintf(said, sizeof said, "it holds a byte no compiled program holds (0x%02X at byte %u)", c,
                  static_cast<unsigned>(i));
    *why = said;
    return false;
  }
  return true;
}

}  // namespace

bool _sShaderManager::addVertexShader(const char* name, const char* path, const char* /*unused*/,
                                      const char** defines, const char* includeDir, const char** includes,
                                      CGprofile profile, char** text, uint32_t* size, std::string* why) {
  if (profile == 0) profile = vertexProfile;
  CGprogram program = nullptr;
  // The compile comes before any change to the table, so a source that fails leaves an existing
  // program of this name as it was.
  if (!compileShader(path, "main", defines, includeDir, includes, &profile, &program, why)) return false;
  if (_sVertexShader* existing = getVertexShaderByName(name)) {
    // The object keeps its address while its GL program is replaced, so without this reset
    // loadVertexShader would skip the bind.
    if (existing == bk_pVertexShader) bk_pVertexShader = nullptr;
    existing->destroy();
    existing->setProgram(program);
    if (!existing->initialize(nullptr, why)) return false;
  } else {
    if (ulVertexShaderNum >= kMaxVertexShaders) {
      // No shader object has taken the program yet, so it must be destroyed here.
      cgDestroyProgram(program);
      if (why != nullptr) *why = "the table of vertex programs is full";
      return false;
    }
    auto* made = new _sVertexShader(static_cast<int32_t>(ulVertexShaderNum), name, program);
    if (!made->initialize(nullptr, why)) {
      made->destroy();
      delete made;
      return false;
    }
    // Stored only once initialize has succeeded, so the index matches the id given above and a
    // failure leaves no gap in the table.
    pVertexShaderList[ulVertexShaderNum++] = made;
  }
  copyCompiled(program, text, size);
  return true;
}

// Works as addVertexShader does, on the fragment table and with fragmentProfile standing in for a
// profile of 0. A change to the order of steps in one belongs in the other too.
bool _sShaderManager::addPixelShader(const char* name, const char* path, const char** defines,
                                     const char* includeDir, const char** includes, CGprofile profile, char** text,
                                     uint32_t* size, std::string* why) {
  if (profile == 0) profile = fragmentProfile;
  CGprogram program = nullptr;
  if (!compileShader(path, "main", defines, includeDir, includes, &profile, &program, why)) return false;
  if (_sPixelShader* existing = getPixelShaderByName(name)) {
    if (existing == bk_pPixelShader) bk_pPixelShader = nullptr;
    existing->destroy();
    existing->setProgram(program);
    if (!existing->initialize(nullptr, why)) return false;
  } else {
    if (ulPixelShaderNum >= kMaxPixelShaders) {
      cgDestroyProgram(program);
      if (why != nullptr) *why = "the table of fragment programs is full";
      return false;
    }
    auto* made = new _sPixelShader(static_cast<int32_t>(ulPixelShaderNum), name, program);
    if (!made->initialize(nullptr, why)) {
      made->destroy();
      delete made;
      return false;
    }
    pPixelShaderList[ulPixelShaderNum++] = made;
  }
  copyCompiled(program, text, size);
  return true;
}

// Takes program text instead of a source, so there is no Cg program: the object gets null and
// initialize works from text. With why given, a text the driver refuses makes this fail, which
// loadThroughCache relies on to fall back to the source.
bool _sShaderManager::addVertexShaderFromCompiledCode(const char* name, const char* text, const char* /*unused*/,
                                                      std::string* why) {
  if (text == nullptr) {
    if (why != nullptr) *why = "it has no program text";
    return false;
  }
  if (_sVertexShader* existing = getVertexShaderByName(name)) {
    if (existing == bk_pVertexShader) bk_pVertexShader = nullptr;
    existing->destroy();
    existing->setProgram(nullptr);
    return existing->initialize(text, why);
  }
  if (ulVertexShaderNum >= kMaxVertexShaders) {
    if (why != nullptr) *why = "the table of vertex programs is full";
    return false;
  }
  auto* made = new _sVertexShader(static_cast<int32_t>(ulVertexShaderNum), name, nullptr);
  if (!made->initialize(text, why)) {
    made->destroy();
    delete made;
    return false;
  }
  pVertexShaderList[ulVertexShaderNum++] = made;
  return true;
}

// The fragment counterpart, with the same order: replacing by name comes first and the check for
// room after it, so a full table still takes replacements.
bool _sShaderManager::addPixelShaderFromCompiledCode(const char* name, const char* text, std::string* why) {
  if (text == nullptr) {
    if (why != nullptr) *why = "it has no program text";
    return false;
  }
  if (_sPixelShader* existing = getPixelShaderByName(name)) {
    if (existing == bk_pPixelShader) bk_pPixelShader = nullptr;
    existing->destroy();
    existing->setProgram(nullptr);
    return existing->initialize(text, why);
  }
  if (ulPixelShaderNum >= kMaxPixelShaders) {
    if (why != nullptr) *why = "the table of fragment programs is full";
    return false;
  }
  auto* made = new _sPixelShader(static_cast<int32_t>(ulPixelShaderNum), name, nullptr);
  if (!made->initialize(text, why)) {
    made->destroy();
    delete made;
    return false;
  }
  pPixelShaderList[ulPixelShaderNum++] = made;
  return true;
}

bool _sShaderManager::loadThroughCache(bool vertex, const char* name, const char* path, const char** defines,
                                       const char* includeDir) {
  const char** includes = const_cast<const char**>(aIncludeFileName);
  char* text = nullptr;
  uint32_t size = 0;
  if (searchCompileShader(path, &text, &size, includeDir, includes) && text != nullptr) {
    // A damaged cache (cut short, emptied, overwritten) is only a copy: the source makes the
    // program again and the cache anew, as for a cache that is missing.
    const char* header = vertex ? "!!ARBvp1.0" : "!!ARBfp1.0";
    std::string why;
    bool ok = false;
    // searchCompileShader counts the closing zero, so a size of 1 means an empty file. The text
    // goes to the driver only when this test, the header search and the byte check have all
    // passed.
    if (size <= 1) {
      why = "it is empty";
    } else if (std::strstr(text, header) == nullptr) {
      why = std::string("it has no \"") + header + "\" header";
    } else if (onlyProgramText(text, size - 1, &why)) {
      ok = vertex ? addVertexShaderFromCompiledCode(name, text, nullptr, &why)
                  : addPixelShaderFromCompiledCode(name, text, &why);
    }
    std::free(text);
    text = nullptr;
    if (ok) return true;
    char cache[_sStorage::kPathSize] = {};
    getCachePath(path, cache, sizeof cache);
    std::fprintf(stderr, "WARNING: compiled shader %s cannot be used: %s; it is compiled again from %s\n", cache,
                 why.c_str(), path);
  }
  std::free(text);
  text = nullptr;
  size = 0;
  std::string why;
  // Passing why makes a program the driver refuses count as a failure, so such a program is not
  // written to the cache.
  const bool ok = vertex ? addVertexShader(name, path, nullptr, defines, includeDir, includes, vertexProfile, &text,
                                           &size, &why)
                         : addPixelShader(name, path, defines, includeDir, includes, fragmentProfile, &text, &size, &why);
  if (!ok) {
    strLoadError = std::string("the shader source ") + path + " cannot be used: " + why;
    std::free(text);
    return false;
  }
  // A cache that cannot be written is no failure: a later start compiles the source again.
  if (text != nullptr) writeCompileShaderCode(path, text);
  std::free(text);
  return true;
}

// vertexProfile must be chosen before this, since the define lines are made from it once for all
// the names. The first failure ends the loop, and the programs added before it stay registered.
bool _sShaderManager::setDefaultVertexShader() {
  const char** defines = getVertexShaderMacro();
  const char* base = getShaderFilePath();
  char includeDir[_sStorage::kPathSize];
  std::snprintf(includeDir, sizeof includeDir, "%s/shader/Cg/inc/", base);
  for (const char* name : aDefaultVertexShaderName) {
    char path[_sStorage::kPathSize];
    const std::string file = std::string(name) + ".cg";
    // With ZUVO_DIR set to /opt/z, vs_C is read from /opt/z/shader/Cg/vs/vs_C.cg and cached beside
    // it as vs_C.asm_gl.
    std::snprintf(path, sizeof path, "%s/shader/Cg/vs/%s", base, file.c_str());
    if (!loadThroughCache(true, name, path, defines, includeDir)) return false;
  }
  return true;
}

// Follows the same course as setDefaultVertexShader. loadThroughCache compiles these with
// fragmentProfile, so the define lines must come from that same profile.
bool _sShaderManager::setDefaultPixelShader() {
  const char** defines = getPixelShaderMacro();
  const char* base = getShaderFilePath();
  char includeDir[_sStorage::kPathSize];
  std::snprintf(includeDir, sizeof includeDir, "%s/shader/Cg/inc/", base);
  for (const char* name : aDefaultPixelShaderName) {
    char path[_sStorage::kPathSize];
    const std::string file = std::string(name) + ".cg";
    std::snprintf(path, sizeof path, "%s/shader/Cg/ps/%s", base, file.c_str());
    if (!loadThroughCache(false, name, path, defines, includeDir)) return false;
  }
  return true;
}

// A context that is still valid is kept, with the programs in it, so calling again creates no
// second one.
void _sShaderManager::initializeContext() {
  if (!cgIsContext(pCgContext)) pCgContext = cgCreateContext();
  cgSetErrorCallback(sCgErrorCallbackFunc);
}

// The order matters: choosing profiles needs the extensions in the driver record, so the GL must
// be set up before; programs need the context and the profiles, and the shaders need their
// programs. A second call replaces programs by name, so their ids and the constant object are
// kept.
bool _sShaderManager::initialize() {
  strLoadError.clear();
  initializeContext();
  chooseProfile();
  if (pShaderConstant == nullptr) pShaderConstant = new _sShaderConstant;
  if (!setDefaultVertexShader()) return false;
  if (!setDefaultPixelShader()) return false;
  if (!setDefaultShader()) {
    strLoadError = "a default shader lacks one of its programs";
    return false;
  }
  return true;
}
