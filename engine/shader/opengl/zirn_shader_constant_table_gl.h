// _sShaderConstantTable: where the variables of one ARB program live, read from the "#var"
// comment lines of its assembly text, with a slot array indexed by small ids (0 to 41 the
// engine constants, from 42 up the game's own), and the uploads into the program's parameter
// registers.
//
// Parameter spaces. Single-register uploads go to environment parameters where the GL offers
// the NV parameter entry point (programs are then loaded with "program.local" rewritten to
// "program.env"), else to local parameters. Multi-register uploads use the same space: in one
// call where GL_EXT_gpu_program_parameters is offered, else one register at a time. So a
// matrix reaches the registers the program reads on every GL.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/math/zirn_math.h"

namespace _sSerial {
class _sTexture;
}

class _sShaderConstantTable {
public:
  struct ShaderParam {
    int32_t index;      // first register, texture unit or attribute; -1 none
    uint32_t elements;  // array elements (1 for a plain variable)
    uint32_t size;      // components, 1 to 4
    uint32_t count;     // registers per element
    uint32_t kind;      // kTexUnit, kVertexInput, kConstant, kNone
  };
  static constexpr uint32_t kTexUnit = 0;
  static constexpr uint32_t kVertexInput = 1;
  static constexpr uint32_t kConstant = 2;
  static constexpr uint32_t kNone = 3;
  // Slots 0 to 41 are the engine constants.
  static constexpr uint32_t kEngineSlots = 42;
  static constexpr uint32_t kMaxIntArray = 256;

  _sShaderConstantTable() = default;
  ~_sShaderConstantTable();
  _sShaderConstantTable(const _sShaderConstantTable&) = delete;
  _sShaderConstantTable& operator=(const _sShaderConstantTable&) = delete;

  // Parses text and builds the slots; true (a null text parses as empty).
  bool initialize(const char* text, bool vertex);
  // Every line of text that holds "#var " goes to parseLine.
  void parseAsm(const char* text);
  // One "#var" line (its length bounded by the end of the text or length).
  void parseLine(const char* line);
  void parseLine(const char* line, size_t length);

  // Copies the entry for name; without one only out->index becomes -1.
  void getParameter(const char* name, ShaderParam* out) const;
  // Slot id = the entry for name (index -1 without one). False, nothing changed, for an id at
  // or above the slot count.
  bool addShaderParamID(const char* name, uint32_t id);

  void setInt(const ShaderParam* param, long value) const;
  void setFloat(const ShaderParam* param, float value) const;
  // At most kMaxIntArray values; more are not sent.
  void setIntArray(const ShaderParam* param, uint32_t n, const long* values) const;
  void setIntArray(const ShaderParam* param, uint32_t n, const int32_t* values) const;
  void setFloatArray(const ShaderParam* param, uint32_t n, const float* values) const;
  void setVectorArray(const ShaderParam* param, uint32_t n, const _sSerial::_sVector4d* vectors) const;
  // Register index + r = column r of matrix; flag is not read.
  void setMatrix44(const ShaderParam* param, bool flag, const _sSerial::_sMatrix44* matrix) const;
  void setTexture(const ShaderParam* /*param*/, _sSerial::_sTexture* /*texture*/) const {}

  void destroy();

  const ShaderParam* getSlot(uint32_t id) const { return id < ulSlotCount ? &pSlot[id] : nullptr; }
  const ShaderParam* getSlots() const { return pSlot; }
  uint32_t getSlotCount() const { return ulSlotCount; }
  bool isVertex() const { return bVertex; }
  const std::map<std::string, ShaderParam>& getParameters() const { return mParam; }

  // The two upload forms, for the engine constants: one register, and n consecutive ones.
  void upload(int32_t index, const float* v) const;
  void uploadMany(int32_t index, uint32_t n, const float* v) const;

private:
  std::map<std::string, ShaderParam> mParam;
  ShaderParam* pSlot = nullptr;
  uint32_t ulSlotCount = 0;
  bool bVertex = false;
};
static_assert(sizeof(_sShaderConstantTable::ShaderParam) == 20);
