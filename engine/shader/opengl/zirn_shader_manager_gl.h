// _sShaderManager: the engine's one shader manager. It owns every vertex program, fragment
// program and shader in fixed tables in registration order (an object's id is its index, and
// one replaced by name keeps its place), makes the twenty default shaders from the default
// programs (compiled from "$ZUVO_DIR/shader/Cg" or read from the ".asm_gl" files beside the
// sources), picks a default shader from a vertex-layout key, and binds shaders with as few GL
// calls as it can, uploading the engine constants at every bind.
//
// Compiling (zirn_shader_manager_gl_compile.cpp): the source is put behind the profile's
// define lines and the seven include files in one buffer and handed to the Cg layer; a failed
// compile leaves that buffer in "err.cg" in the working directory. A cache file is used while
// neither the source nor an include is newer and the driver takes its program; it is written
// under a temporary name and renamed, so a torn write never stands.
#pragma once

#include <cstdint>
#include <string>

#include "engine/shader/cg/cg.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader_manager_base.h"

class _sPixelShader;
class _sShader;
class _sShaderConstant;
class _sVertexDeclaration;

class _sShaderManager : public _sShaderManagerBase {
public:
  static constexpr uint32_t kMaxVertexShaders = 1024;
  static constexpr uint32_t kMaxPixelShaders = 512;
  static constexpr uint32_t kMaxShaders = 1024;
  static constexpr uint32_t kDefaultVertexShaders = 20;
  static constexpr uint32_t kDefaultPixelShaders = 5;
  static constexpr uint32_t kDefaultShaders = 20;
  static constexpr uint32_t kIncludeFiles = 7;
  static constexpr uint32_t kCompileBufferSize = 1048576;

  static const char* const aDefaultVertexShaderName[kDefaultVertexShaders];
  static const char* const aDefaultPixelShaderName[kDefaultPixelShaders];
  static const char* const aIncludeFileName[kIncludeFiles + 1];  // ends with null
  struct DefaultShader {
    const char* name;
    const char* vertex;
    const char* pixel;
  };
  static const DefaultShader aDefaultShader[kDefaultShaders];

  _sShaderManager();
  ~_sShaderManager() override;

  // ---- Life cycle (the base's slots) ----
  bool initialize() override;
  void terminate() override;
  _sShader* getShaderByDesc(uint32_t description) override;
  void loadShader(const _sShader* shader) override;

  // ---- Registry ----
  uint32_t getVertexShaderNumber() const { return ulVertexShaderNum; }
  uint32_t getPixelShaderNumber() const { return ulPixelShaderNum; }
  uint32_t getShaderNumber() const { return ulShaderNum; }
  uint32_t getVertexDeclarationNumber() const { return ulVertexDeclarationNum; }
  _sVertexShader* getVertexShaderByID(uint32_t id) const;
  _sPixelShader* getPixelShaderByID(uint32_t id) const;
  _sShader* getShaderByID(uint32_t id) const;
  // Vertex declarations are never registered here.
  _sVertexDeclaration* getVertexDeclarationByID(uint32_t /*id*/) const { return nullptr; }
  _sVertexShader* getVertexShaderByName(const char* name) const;
  _sPixelShader* getPixelShaderByName(const char* name) const;
  _sShader* getShaderByName(const char* name) const;
  bool addShader(const char* name, const char* vertexName, const char* pixelName);
  CGcontext getCgContext() const { return pCgContext; }
  CGprofile getVertexProfile() const { return vertexProfile; }
  CGprofile getFragmentProfile() const { return fragmentProfile; }
  // Step 1 of initialize alone: a Cg context when there is none, with the error callback.
  void initializeContext();
  // The profiles set directly (0 lets chooseProfile start from the defaults).
  void setProfiles(CGprofile vertex, CGprofile fragment) {
    vertexProfile = vertex;
    fragmentProfile = fragment;
  }
  _sShaderConstant* getShaderConstant() const { return pShaderConstant; }

  // ---- Defaults and selection ----
  bool setDefaultVertexShader();
  bool setDefaultPixelShader();
  bool setDefaultShader();
  _sShader* getReplacementShader(uint32_t description);

  // ---- Binding ----
  _sVertexShader* loadVertexShader(_sVertexShader* program);
  _sPixelShader* loadPixelShader(_sPixelShader* program);
  bool setShaderConstant(const _sShader* shader);
  static void clearShadowingShader();
  static _sVertexShader* getCurrentVertexShader() { return bk_pVertexShader; }
  static _sPixelShader* getCurrentPixelShader() { return bk_pPixelShader; }
  static _sVertexAttribute* getVertexAttr() { return pVertexAttr; }
  static void setVertexAttr(_sVertexAttribute* binding) { pVertexAttr = binding; }
  // The fog mode (FOG_KIND) the GL fog is set to; with _sRender::bk_isFog it chooses the fog
  // variant of the fragment programs. A change makes the next bind rebind.
  static void setFogKind(int32_t kind);
  static int32_t getFogKind() { return slFogKind; }

  // ---- Compiling and the cache ----
  static const char* getShaderFilePath();
  bool chooseProfile();
  const char** getVertexShaderMacro();
  const char** getPixelShaderMacro();
  // why, when given, gets the reason of a failure, naming the file at fault.
  bool compileShader(const char* path, const char* entry, const char** defines, const char* includeDir,
                     const char** includes, CGprofile* profile, CGprogram* program, std::string* why = nullptr);
  bool searchCompileShader(const char* path, char** text, uint32_t* size, const char* includeDir,
                           const char** includes);
  bool writeCompileShaderCode(const char* path, const char* text);
  bool checkFileUpdate(const char* pathA, const char* pathB, int32_t* order);
  // The adds with why given also fail on a program the driver refuses (as the programs'
  // initialize), why saying why; without it such a program is kept after the driver's words.
  bool addVertexShader(const char* name, const char* path, const char* unused, const char** defines,
                       const char* includeDir, const char** includes, CGprofile profile, char** text, uint32_t* size,
                       std::string* why = nullptr);
  bool addPixelShader(const char* name, const char* path, const char** defines, const char* includeDir,
                      const char** includes, CGprofile profile, char** text, uint32_t* size,
                      std::string* why = nullptr);
  bool addVertexShaderFromCompiledCode(const char* name, const char* text, const char* unused = nullptr,
                                       std::string* why = nullptr);
  bool addPixelShaderFromCompiledCode(const char* name, const char* text, std::string* why = nullptr);
  static void sCgErrorCallbackFunc();
  // The cache path of a source path (its last ".", "c" or "g" and the two characters before
  // it replaced by ".asm_gl"); false when it has none of them.
  static bool getCachePath(const char* path, char* out, uint32_t size);

  // Why the last default program could not be made (its source named), after initialize or a
  // setDefault...Shader failed; empty otherwise.
  const std::string& getLoadError() const { return strLoadError; }

  static _sVertexShader* bk_pVertexShader;
  static _sPixelShader* bk_pPixelShader;
  static _sVertexAttribute* pVertexAttr;

private:
  // One default program through the cache: from the cache text, or compiled and cached. A
  // cache file that cannot be used is named in a WARNING line and made again from its source;
  // a source that fails leaves its reason in strLoadError.
  bool loadThroughCache(bool vertex, const char* name, const char* path, const char** defines, const char* includeDir);

  CGcontext pCgContext = nullptr;
  CGprofile vertexProfile = static_cast<CGprofile>(0);
  CGprofile fragmentProfile = static_cast<CGprofile>(0);
  _sVertexShader* pVertexShaderList[kMaxVertexShaders] = {};
  _sPixelShader* pPixelShaderList[kMaxPixelShaders] = {};
  _sShader* pShaderList[kMaxShaders] = {};
  uint32_t ulVertexShaderNum = 0;
  uint32_t ulPixelShaderNum = 0;
  uint32_t ulVertexDeclarationNum = 0;
  uint32_t ulShaderNum = 0;
  _sShaderConstant* pShaderConstant = nullptr;
  std::string strLoadError;

  static int32_t slFogKind;
  static int32_t slBoundFogVariant;
};
