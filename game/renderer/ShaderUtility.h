// cShaderUtility: the class operations shared by the shader drivers and the rest of the
// renderer. It decides for every Cg program whether to compile it from source or to load it
// from its compiled file (".asm_kvn", delivered beside the sources and never written here),
// moves the samplers of car and course pixel programs onto fixed texture units, builds engine
// shaders for the post effects, applies a material's fixed-function state, edits a material's
// user parameters and textures, and names the engine's enumerations for diagnostics.
// Compiling, program objects and shaders are the engine shader manager's; this only calls it.
//
// Two rules keep apart from the engine's own ".asm_gl" cache: a compiled file here is stale
// when the source or an include is at or after it (same second included) or an include cannot
// be examined; a source that cannot be examined does not make it stale, so a compiled file
// delivered without its source still loads.
//
// Compiled file: the program text followed by one zero byte; the reader drops that last byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/math/zirn_math.h"
#include "engine/shader/cg/cg.h"

class _sShader;
class _sShaderConstantTable;
class _sShaderManager;
namespace _sSerial {
class _sParameter;
class _sSceneDatabase;
class _sShapeHeader;
class _sState;
class _sTexture;
class _sDisplayList;
}  // namespace _sSerial

class cShaderUtility {
public:
  // Texture unit (0 to 7) to sampler name.
  using SamplerTable = std::map<uint8_t, const char*>;
  // The largest compiled file read; a bigger one is refused.
  static constexpr uint32_t kMaxCompiledFileSize = 4u * 1024u * 1024u;
  static constexpr uint32_t kMaxSamplerNameLength = 64;

  // The engine's GL shader manager, null before the shaders are up.
  static _sShaderManager* getShaderManager();
  // The fixed tables of the car ("car_p.fx") and course ("course_p.fx") pixel programs.
  static const SamplerTable& getCarSamplerTable();
  static const SamplerTable& getCourseSamplerTable();
  // The table a pixel source path calls for: the car's when it contains "car_p.fx", else the
  // course's when it contains "course_p.fx", else none.
  static const SamplerTable* getSamplerTableFor(const char* pixelSourcePath);
  // The register, unit or attribute of the name in a program's table, -1 without one (or
  // without a table or name).
  static int32_t getConstantIndex(const _sShaderConstantTable* table, const char* name);
  // The constant table of the material's vertex or pixel program, null without one.
  static const _sShaderConstantTable* getVertexConstTable(const _sSerial::_sState* state);
  static const _sShaderConstantTable* getPixelConstTable(const _sSerial::_sState* state);

  // ---- Programs through the cache ----
  // The engine's program of that name, compiled (force, or the check not skipped and the
  // compiled file stale) or loaded from compiledPath. defines and includes are null-terminated
  // lists. True when the program stands afterwards.
  static bool addVertexShader(const char* name, const char* sourcePath, const char* vertexDeclName,
                              const char* const* defines, const char* directory, const char* const* includes,
                              const char* compiledPath, CGprofile profile, bool skipSourceCheck, bool forceCompile);
  // The same for a pixel program, its samplers aligned for car and course sources. A compiled
  // program is aligned and registered from the compile's own text; the compiled file is read
  // only when nothing was compiled.
  static bool addPixelShader(const char* name, const char* sourcePath, const char* const* defines,
                             const char* directory, const char* const* includes, const char* compiledPath,
                             CGprofile profile, bool skipSourceCheck, bool forceCompile);
  // The compiled file is stale (see the file comment).
  static bool isExistNewerSource(const char* compiledPath, const char* sourcePath, const char* directory,
                                 const char* const* includes);
  // first's modification time is at or after second's; false when either cannot be examined.
  static bool isUpdatedSourceFile(const char* first, const char* second);
  // A compiled file's text (allocated with malloc, for the caller to free) and the file's
  // size; false with *text null when it cannot be opened or read, or is above 4 MiB. A 0-byte
  // file gives an empty text.
  static bool deserializeShaderCode(const char* path, char** text, uint32_t* length);
  // Writes nothing: compiled files are delivered, not made here.
  static bool serializeShaderCode(const char* path, const char* text, uint32_t length);
  // Rewrites the texture units of the "#var sampler" lines, "texunit n" and "texture[n]" of
  // the program text (length bytes, ending at the first zero byte within them) in place.
  static void alignSampler(char* text, uint32_t length, const SamplerTable& table);
  // The engine name ".asm_kvn" without its dot.
  static const char* getCompiledExtension() { return "asm_kvn"; }

  // ---- Shaders of the post effects ----
  // Compiles both programs without the cache (when forced or when the engine lacks them) with
  // the given define lines, then makes the shader.
  static _sShader* createShader(const char* shaderName, const char* vertexDeclName, const char* vertexShaderName,
                                const char* vertexSourcePath, const char* pixelShaderName, const char* pixelSourcePath,
                                const char* const* defines, uint32_t defineCount, CGprofile vertexProfile,
                                CGprofile pixelProfile, bool force);
  // Through the cache beside the vertex source (directory + program + ".asm_kvn").
  static _sShader* createShader(const char* shaderName, const char* vertexDeclName, const char* vertexShaderName,
                                const char* vertexSourcePath, const char* pixelShaderName, const char* pixelSourcePath,
                                CGprofile vertexProfile, CGprofile pixelProfile, bool force);
  // The directory of a path: up to and including its last "/" or "\", else "./".
  static std::string getDirectory(const char* path);

  // ---- Materials ----
  // Primes GL with the material outside a render callback: cull mode, textures, depth bias
  // and (inside a scene manager's pass) alpha-to-coverage for punch-through shapes drawn into
  // a multisampled target (opengl/ShaderUtility_gl.cpp).
  static void loadState(const _sSerial::_sState* state);
  static _sSerial::_sTexture* getTextureBySamplerName(const _sSerial::_sState* state, const char* samplerName);
  // Sets the vector parameter of that name (user ID 0), appending it when the material lacks it.
  static void setShaderState(_sSerial::_sState* state, const char* name, const _sSerial::_sVector4d& value);
  static void setUserParameter(_sSerial::_sState* state, const _sSerial::_sParameter& parameter);
  // Every slot holding oldTexture, in the distinct materials of the header's shapes.
  static void replaceTexture(_sSerial::_sShapeHeader* header, _sSerial::_sTexture* oldTexture,
                             _sSerial::_sTexture* newTexture);
  // The character after the next line feed; null when the text ends first.
  static const char* getNextLine(const char* text);

  // ---- Names for diagnostics ("UNKNOWN" for any other value) ----
  static const char* getBlendModeString(uint8_t mode);
  static const char* getBlendFactorString(uint8_t factor);
  static const char* getFillTypeString(uint8_t fillType);
  static const char* getCullModeString(int32_t cullMode);
  static const char* getTextureTypeString(uint8_t textureType);
  static const char* getGLBlendFactorString(uint32_t glFactor);

  // ---- Diagnostics that print nothing ----
  static void dumpState(const _sSerial::_sState* state);
  static void dumpSceneDatabase(const _sSerial::_sSceneDatabase* database);
  static void dumpShaderDesc(uint32_t) {}
  static void dumpVertexDesc(uint32_t) {}
  static void dumpDisplayList(const _sSerial::_sDisplayList*) {}
  static void dumpShapeHeader(const _sSerial::_sShapeHeader*) {}
  static void dumpTexture(const _sSerial::_sTexture*) {}

private:
  // The engine's compile profile for a profile named by a driver: the NV profiles become 0,
  // the engine's ARB default, since every program here is ARB text and the Cg layer refuses
  // the NV profiles.
  static CGprofile engineProfile(CGprofile profile);
};
