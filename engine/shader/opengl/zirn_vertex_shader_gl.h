// _sVertexShader: one ARB vertex program with its constant table and its vertex-attribute
// binding (which generic attribute receives each vertex input), made from assembly text or
// from the compiled text of a Cg program.
#pragma once

#include <cstdint>
#include <string>

#include "engine/shader/cg/cg.h"

class _sShaderConstantTable;

// The eleven vertex inputs in their fixed order, each: components, an unused word, the
// generic attribute index (-1 when the program lacks the input).
struct _sVertexAttribute {
  enum : int32_t {
    kPosition = 0,
    kNormal = 1,
    kBinormal = 2,
    kTangent = 3,
    kTexCoord0 = 4,
    kColor = 8,
    kWeight0 = 9,
    kWeight1 = 10,
    kEntries = 11,
  };
  struct Entry {
    int32_t size;
    int32_t unused;
    int32_t index;
  };
  Entry entry[kEntries];
  static const char* const aInputName[kEntries];
};
static_assert(sizeof(_sVertexAttribute) == 11 * 12);

class _sVertexShader {
public:
  static constexpr uint32_t kNameSize = 256;

  _sVertexShader(int32_t id, const char* name, CGprogram program);
  ~_sVertexShader();
  _sVertexShader(const _sVertexShader&) = delete;
  _sVertexShader& operator=(const _sVertexShader&) = delete;

  int32_t getID() const { return slID; }
  const char* getName() const { return strName; }
  uint32_t getProgramID() const { return ulProgramID; }
  _sShaderConstantTable* getShaderConstTable() const { return pConstTable; }
  void setProgram(CGprogram program) { pProgram = program; }
  CGprogram getProgram() const { return pProgram; }
  _sVertexAttribute* getVertexAttr() { return &vertexAttr; }
  void createDefaultVertexAttr();

  // Loads text (or, when null, the Cg program's compiled text) into GL and builds the table.
  // With why given, a program the driver refuses fails it, why saying what the driver said;
  // without, the refusal is printed and the program kept.
  bool initialize(const char* text, std::string* why = nullptr);
  void destroy();

private:
  int32_t slID;
  char strName[kNameSize];
  CGprogram pProgram;
  _sShaderConstantTable* pConstTable = nullptr;
  uint32_t ulProgramID = 0;
  _sVertexAttribute vertexAttr{};
};

namespace zirn {
// The GL side of both program kinds: a new program bound to target and loaded with text (with
// "program.local" turned into "  program.env" where the NV flag asks for environment
// parameters). Returns the program name. Without error a load error is printed and the program
// kept; with it, the driver's position and words go into *error, the program is deleted and 0
// returned.
uint32_t loadArbProgram(uint32_t target, const char* text, std::string* error = nullptr);
}  // namespace zirn
