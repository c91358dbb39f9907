// iShaderDriver: the base of the shader drivers. A driver owns one family of material types;
// a material type is a named engine shader (_sShader) pairing a vertex and a pixel program
// compiled from the Cg sources under "./data/V5SHADER/". The driver compiles or loads the
// programs of all its types through the compiled-program cache (cShaderUtility), registers
// them with the engine's shader manager, and prepares every material whose shader name is one
// of its types: the engine shader, a cShaderState (textures by sampler, packed constants,
// write and blend switches) and the driver's render callback, which then draws every shape of
// that material.
//
// A concrete driver's updateMaterial sets the material's callBack to its static draw function
// and callBackArg to its data, sets value 2 of renderFlags (the engine then neither loads the
// state nor draws the display list: the callback does both), calls updateShaderState and then
// adjusts the cShaderState where it needs to. Its render callback reads the current material,
// model and display list from _sRender and, in this order, applies the cull mode, calls
// loadDepthBias, loads the textures, binds the programs, loads the constants, applies the
// colour mask (the write state while isEnableWriteColor holds, all channels off otherwise),
// loads the alpha-blend state (with isEnableForcedWriteDepth) and draws the display list.
//
// Every name, file, define and constant ID is resolved at start-up or attach time; the
// callbacks only apply prepared data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/shader/cg/cg.h"
#include "game/renderer/ShaderOptions.h"

class _sAttribute;
class _sShader;
class _sShaderConstantTable;
namespace _sSerial {
class _sState;
}

class iShaderDriver {
public:
  // How one material type writes and blends.
  struct sWriteState {
    bool isEnableWriteColor = true;
    bool isEnableWriteAlpha = true;
    bool isEnableSeparateBlend = false;
    _sScene::BLEND_MODE blendMode = _sScene::kBLENDMODE_ADD;  // the alpha blend when separate
    _sScene::BLEND_FACTOR blendSrc = _sScene::kBLENDFACTOR_SRCALPHA;
    _sScene::BLEND_FACTOR blendDst = _sScene::kBLENDFACTOR_INVSRCALPHA;
  };

  // One material type to compile.
  struct sSource {
    std::string strName;              // the engine shader's name; materials name it
    std::string strBaseName;          // base of the program and include names
    std::string strVertexDeclName;    // the engine vertex declaration ("vd_PT", ...)
    std::string strVertexShaderName;  // empty: "v" + base
    std::string strPixelShaderName;   // empty: "p" + base
    sWriteState writeState;

    sSource(const char* name, const char* baseName, const char* vertexDeclName, const sWriteState& state)
        : strName(name != nullptr ? name : ""),
          strBaseName(baseName != nullptr ? baseName : ""),
          strVertexDeclName(vertexDeclName != nullptr ? vertexDeclName : ""),
          writeState(state) {}
  };

  // A constant binding: a program parameter's name (static text) under a small ID.
  struct sParam {
    const char* name;
    uint32_t id;
  };

  // Buffer size of parseDefine's name: 127 characters and the terminator.
  static constexpr size_t kDefineNameSize = 128;

  explicit iShaderDriver(const char* name);
  // The lists and the name go; the engine shaders are the engine's.
  virtual ~iShaderDriver();
  iShaderDriver(const iShaderDriver&) = delete;
  iShaderDriver& operator=(const iShaderDriver&) = delete;

  // ---- The contract of a concrete driver ----
  virtual void initialize() = 0;
  virtual void destroy() = 0;
  // Builds the sources and calls addShaders, then assignShaderConstID; clears writeStates
  // first. force asks for compiling from source whatever the cache says.
  virtual void compile(bool force) = 0;
  virtual void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) = 0;
  // At the start of every scene pass.
  virtual void resetStatus() {}
  // The pixel program's sampler for textures of the type, null when the driver has none.
  virtual const char* getSamplerName(_sScene::TEXTURE_TYPE type) const = 0;
  // The letter that stands for a define in compiled file names, 0 for none.
  virtual char getDefinePrefix(const char* name) const;

  // ---- What the base provides ----
  const char* getName() const { return strName.c_str(); }
  // The first registered shader of that name, null when none.
  _sShader* getShader(const char* name) const;
  bool isExist(const _sShader* shader) const;
  const std::vector<_sShader*>& getShaders() const { return shaders; }
  const std::map<uint32_t, sWriteState>& getWriteStates() const { return writeStates; }

  // Makes (or repoints) the engine shader of both programs and records it with its write
  // state; nothing when the engine has not both programs.
  void addShader(const char* name, const char* vertexShaderName, const char* pixelShaderName,
                 const sWriteState& writeState);
  // The vertex program the engine shader of a type with that vertex program draws with: the
  // car's types share "vcarDSC1GFA" (dry) and "vcarDSC1GFAW" (wet); any other name is itself.
  // The names compare exactly.
  static const char* getSharedVertexShaderName(const char* vertexShaderName);
  // Compiles or loads the programs of every source and makes their shaders. defines: a
  // null-terminated list of define lines given to the compiler (not to the file names), or
  // null. Profile 0 leaves the engine's default. The flags go to cShaderUtility unchanged.
  void addShaders(const char* vertexSourcePath, const char* pixelSourcePath, const char* directory,
                  const std::vector<sSource>& sources, const char* const* defines, CGprofile vertexProfile,
                  CGprofile pixelProfile, bool skipSourceCheck, bool forceCompile);
  // The compiled file's name (without directory): program + "_" + profile in hexadecimal +
  // "_" + the codes of the defines found in the include file and then in extraDefines (a
  // null-terminated list or null) + ".asm_kvn".
  std::string getCompiledFileName(const char* programName, const char* includePath, const char* const* extraDefines,
                                  CGprofile profile) const;
  // A "#define NAME [value]" line: the name (at most 127 characters kept) and the value (the
  // first run of digits after the name, 32-bit and wrapping; 1 when there is none).
  bool parseDefine(const char* line, char (&name)[kDefineNameSize], uint32_t& value) const;
  // Binds the IDs of the tables to the programs' parameters of every shader; the vertex IDs 0
  // to 41 are unbound first.
  void assignShaderConstID(const sParam* vertexParams, uint32_t vertexCount, const sParam* pixelParams,
                           uint32_t pixelCount);
  // The common part of every updateMaterial: textures by sampler, constants, write state and
  // user-parameter IDs into the material's cShaderState.
  void updateShaderState(_sSerial::_sState* state, const sParam* userParams, uint32_t userParamCount);
  // The material's depth bias and slope applied to GL (through the engine's cache).
  static void loadDepthBias(const _sSerial::_sState* state);
  // The sampler's unit in the table; -1 without a sampler for the type, the table's negative
  // "not found" index when the program lacks it.
  int32_t getSamplerIndexByTextureType(const _sShaderConstantTable* table, _sScene::TEXTURE_TYPE type) const;

  // The attribute of the primitive packet whose callback runs next.
  static void setCurrentAttribute(_sAttribute* attribute) { s_pCurrentAttribute = attribute; }
  static _sAttribute* getCurrentAttribute() { return s_pCurrentAttribute; }

  // Set by the driver manager for all drivers at once.
  bool isEnableWriteColor = true;
  bool isEnableForcedWriteDepth = false;

protected:
  std::string strName;
  std::vector<_sShader*> shaders;               // registration order; the engine's
  std::map<uint32_t, sWriteState> writeStates;  // by engine shader ID

  static _sAttribute* s_pCurrentAttribute;
};
