// _sPixelShader: one ARB fragment program with its constant table. Mesa applies GL fog after
// a fragment program only when the program asks for it by an option, so each program is also
// loaded in three fog variants (linear, exp, exp2: the option after the header line); the
// manager binds the one for the current fog state.
#pragma once

#include <cstdint>
#include <string>

#include "engine/shader/cg/cg.h"

class _sShaderConstantTable;

class _sPixelShader {
public:
  static constexpr uint32_t kNameSize = 256;
  static constexpr int32_t kFogVariants = 3;

  _sPixelShader(int32_t id, const char* name, CGprogram program);
  ~_sPixelShader();
  _sPixelShader(const _sPixelShader&) = delete;
  _sPixelShader& operator=(const _sPixelShader&) = delete;

  int32_t getID() const { return slID; }
  const char* getName() const { return strName; }
  uint32_t getProgramID() const { return ulProgramID; }
  // The program for a fog kind (0 none, 1 linear, 2 exp, 3 exp2); the plain one for 0 or a
  // variant that could not be made.
  uint32_t getProgramID(int32_t fogKind) const;
  _sShaderConstantTable* getShaderConstTable() const { return pConstTable; }
  void setProgram(CGprogram program) { pProgram = program; }
  CGprogram getProgram() const { return pProgram; }

  // As _sVertexShader::initialize; a fog variant the driver refuses leaves the plain program.
  bool initialize(const char* text, std::string* why = nullptr);
  void destroy();

private:
  int32_t slID;
  char strName[kNameSize];
  CGprogram pProgram;
  _sShaderConstantTable* pConstTable = nullptr;
  uint32_t ulProgramID = 0;
  uint32_t ulFogProgramID[kFogVariants] = {0, 0, 0};
};
