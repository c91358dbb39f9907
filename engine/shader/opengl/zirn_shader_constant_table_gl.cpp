// The constant table: the "#var" parse, the slots and the uploads.
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"

namespace {

using Param = _sShaderConstantTable::ShaderParam;

// The decimal number at the start of s (after optional spaces), 0 when there is none.
long leadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // Further digits are read but ignored once the value reaches 100000000, so it stays below
    // 1000000000 and fits a 32-bit long. "123456789012" gives 123456789.
    if (value < 100000000) value = value * 10 + (s[i] - '0');
  }
  return negative ? -value : value;
}

// Drops everything up to and including the first ch; false (s emptied) without one.
bool dropThrough(std::string_view& s, char ch) {
  const size_t at = s.find(ch);
  if (at == std::string_view::npos) {
    // Emptying s lets parseLine chain these calls without checks: a line with too few fields ends
    // as an empty last field, which reads as 0 and drops the line.
    s = {};
    return false;
  }
  s.remove_prefix(at + 1);
  return true;
}

// Pairs a vertex input semantic with its attribute number. The words keep a blank on both sides,
// so " ATTR1 " does not match inside " ATTR10 ".
struct Input {
  const char* word;
  int32_t index;
};
const Input kInputs[] = {
    {" POSITION ", 0},   {" NORMAL ", 2},     {" COLOR0 ", 3},     {" COLOR1 ", 4},     {" WEIGHT ", 1},
    {" TEXCOORD0 ", 8},  {" TEXCOORD1 ", 9},  {" TEXCOORD2 ", 10}, {" TEXCOORD3 ", 11}, {" TEXCOORD4 ", 12},
    {" TEXCOORD5 ", 13}, {" TEXCOORD6 ", 14}, {" TEXCOORD7 ", 15}, {" ATTR0 ", 0},      {" ATTR1 ", 1},
    {" ATTR2 ", 2},      {" ATTR3 ", 3},      {" ATTR4 ", 4},      {" ATTR5 ", 5},      {" ATTR6 ", 6},
    {" ATTR7 ", 7},      {" ATTR8 ", 8},      {" ATTR9 ", 9},      {" ATTR10 ", 10},    {" ATTR11 ", 11},
    {" ATTR12 ", 12},    {" ATTR13 ", 13},    {" ATTR14 ", 14},    {" ATTR15 ", 15},
};

uint32_t target(bool vertex) { return vertex ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB; }

}  // namespace

_sShaderConstantTable::~_sShaderConstantTable() {
  mParam.clear();
  delete[] pSlot;
}

// Parses first, since the slot array is sized from the number of parameters found. Slots hold
// copies of the map entries, so later changes to the map do not show in them.
bool _sShaderConstantTable::initialize(const char* text, bool vertex) {
  parseAsm(text);
  bVertex = vertex;
  delete[] pSlot;
  // The engine constants take the first kEngineSlots ids; the rest leaves room for one id per
  // parsed parameter, to be filled through addShaderParamID.
  ulSlotCount = static_cast<uint32_t>(mParam.size()) + kEngineSlots;
  pSlot = new ShaderParam[ulSlotCount];
  // Index -1 means unused, and the senders of engine constants skip such slots.
  for (uint32_t i = 0; i < ulSlotCount; ++i) pSlot[i] = {-1, 0, 0, 0, kNone};
  for (uint32_t i = 0; i < kEngineSlots; ++i) {
    const auto it = mParam.find(_sShaderConstant::aConstantName[i]);
    if (it != mParam.end() && it->second.index != -1) pSlot[i] = it->second;
  }
  return true;
}

// Walks the text line by line without copying it. Null text adds no parameters, so initialize then
// leaves the engine slots as unused unless the map already has entries.
void _sShaderConstantTable::parseAsm(const char* text) {
  if (text == nullptr) return;
  const char* p = text;
  while (*p != '\0') {
    const char* nl = std::strchr(p, '\n');
    const size_t length = nl != nullptr ? static_cast<size_t>(nl - p) : std::strlen(p);
    const std::string_view line(p, length);
    if (line.find("#var ") != std::string_view::npos) parseLine(p, length);
    // The last line may lack a line end; there is nothing to step past then.
    if (nl == nullptr) break;
    p = nl + 1;
  }
}

void _sShaderConstantTable::parseLine(const char* line) {
  if (line != nullptr) parseLine(line, std::strlen(line));
}

// Takes a line that begins with "#var ", as those five bytes are dropped unread. "#var float4x4
// mtxWorld :  : c[4], 4 : 2 : 1" is stored under mtxWorld with index 4, size 4, count 4 and kind
// kConstant.
void _sShaderConstantTable::parseLine(const char* line, size_t length) {
  if (line == nullptr || length < 5) return;
  std::string_view s(line, length);
  s.remove_prefix(5);  // "#var "
  const size_t typeEnd = s.find(' ');
  if (typeEnd == std::string_view::npos) return;
  const std::string_view type = s.substr(0, typeEnd);
  s.remove_prefix(typeEnd + 1);
  const size_t nameEnd = s.find(' ');
  std::string_view name = s.substr(0, nameEnd == std::string_view::npos ? s.size() : nameEnd);
  // The rest of the name field, the semantic, the resource, the parameter number.
  dropThrough(s, ':');
  dropThrough(s, ':');
  std::string_view resource;
  {
    const size_t at = s.find(':');
    if (at == std::string_view::npos) {
      resource = s;
      s = {};
    } else {
      resource = s.substr(0, at);
      s.remove_prefix(at + 1);
    }
  }
  dropThrough(s, ':');
  // The last field is 0 for a parameter the program does not use. Such a line is dropped, so a
  // lookup of its name finds nothing and no upload is made for it.
  if (leadingNumber(s) == 0) return;

  const size_t bracket = name.find('[');
  if (bracket != std::string_view::npos) {
    // Array elements share one entry under the bare name. "aLighting[0]" creates it with its
    // register and the next three lines raise elements to 4. Only the first register is kept, so
    // uploads count on the elements lying in consecutive registers.
    name = name.substr(0, bracket);
    const auto it = mParam.find(std::string(name));
    if (it != mParam.end()) {
      ++it->second.elements;
      return;
    }
  }
  uint32_t size = 1;
  // The first digit tested wins, not the first in the text: float4x3 gives 3 and sampler2D gives
  // 2. A type with none of the three digits keeps size 1.
  if (type.find('2') != std::string_view::npos) {
    size = 2;
  } else if (type.find('3') != std::string_view::npos) {
    size = 3;
  } else if (type.find('4') != std::string_view::npos) {
    size = 4;
  }
  uint32_t count = 1;
  const size_t comma = resource.find(',');
  if (comma != std::string_view::npos) {
    // The number after the comma is how many registers the parameter spans, 4 in "c[4], 4".
    count = static_cast<uint32_t>(leadingNumber(resource.substr(comma + 1)));
    resource = resource.substr(0, comma);
  }
  int32_t index = -1;
  uint32_t kind = kVertexInput;
  const size_t open = resource.find('[');
  const size_t texunit = resource.find("texunit");
  if (open != std::string_view::npos) {
    index = static_cast<int32_t>(leadingNumber(resource.substr(open + 1)));
    kind = kConstant;
  } else if (texunit != std::string_view::npos) {
    index = static_cast<int32_t>(leadingNumber(resource.substr(texunit + 7)));
    kind = kTexUnit;
  } else {
    // A resource with neither a bracket nor a texture unit is looked up as a vertex input. If no
    // word matches, index stays -1 and the parameter counts as unused.
    for (const Input& input : kInputs) {
      if (resource.find(input.word) != std::string_view::npos) {
        index = input.index;
        break;
      }
    }
  }
  // emplace leaves an existing entry alone, so the first line for a name wins.
  mParam.emplace(std::string(name), ShaderParam{index, 1, size, count, kind});
}

// On a miss only index is written; the other fields of out keep their old values and must not be
// read.
void _sShaderConstantTable::getParameter(const char* name, ShaderParam* out) const {
  if (out == nullptr) return;
  const auto it = name != nullptr ? mParam.find(name) : mParam.end();
  if (it == mParam.end()) {
    out->index = -1;
    return;
  }
  *out = it->second;
}

// True says that id is in range, not that the name was found. An unknown name leaves the slot with
// index -1.
bool _sShaderConstantTable::addShaderParamID(const char* name, uint32_t id) {
  if (id >= ulSlotCount) return false;
  getParameter(name, &pSlot[id]);
  return true;
}

// Needs an index other than -1, which the cast would turn into a huge register number. Environment
// parameters are shared by the programs of a target, while local ones belong to the program bound
// at the time of the call, so the right program has to be bound first.
void _sShaderConstantTable::upload(int32_t index, const float* v) const {
  const zirn::glh_helper& h = zirn::g_glh_helper;
  const uint32_t t = target(bVertex);
  if (h.is_program_parameters_nv) {
    h.glProgramEnvParameter4fv(t, static_cast<GLuint>(index), v);
  } else {
    h.glProgramLocalParameter4fv(t, static_cast<GLuint>(index), v);
  }
}

void _sShaderConstantTable::uploadMany(int32_t index, uint32_t n, const float* v) const {
  if (n == 0) return;
  const zirn::glh_helper& h = zirn::g_glh_helper;
  const uint32_t t = target(bVertex);
  const bool env = h.is_program_parameters_nv;
  // One call sends the whole range when the driver offers it; otherwise the loop below sends
  // register by register, with the same result.
  if (h.is_gpu_program_parameters) {
    if (env) {
      h.glProgramEnvParameters4fv(t, static_cast<GLuint>(index), static_cast<GLsizei>(n), v);
    } else {
      h.glProgramLocalParameters4fv(t, static_cast<GLuint>(index), static_cast<GLsizei>(n), v);
    }
    return;
  }
  for (uint32_t i = 0; i < n; ++i) {
    const GLuint r = static_cast<GLuint>(index) + i;
    if (env) {
      h.glProgramEnvParameter4fv(t, r, v + 4 * i);
    } else {
      h.glProgramLocalParameter4fv(t, r, v + 4 * i);
    }
  }
}

void _sShaderConstantTable::setInt(const ShaderParam* param, long value) const {
  const float v[4] = {static_cast<float>(value), 0.0f, 0.0f, 0.0f};
  upload(param->index, v);
}

void _sShaderConstantTable::setFloat(const ShaderParam* param, float value) const {
  const float v[4] = {value, 0.0f, 0.0f, 0.0f};
  upload(param->index, v);
}

// Each value takes a register of its own, in x with y, z and w zero. The clamp keeps n within the
// local buffer, so values past kMaxIntArray are not sent.
void _sShaderConstantTable::setIntArray(const ShaderParam* param, uint32_t n, const long* values) const {
  if (n > kMaxIntArray) n = kMaxIntArray;
  float v[kMaxIntArray * 4] = {};
  for (uint32_t i = 0; i < n; ++i) v[4 * i] = static_cast<float>(values[i]);
  uploadMany(param->index, n, v);
}

// A separate overload because long and int32_t differ in size on some platforms, so an array of
// one cannot be read as the other.
void _sShaderConstantTable::setIntArray(const ShaderParam* param, uint32_t n, const int32_t* values) const {
  if (n > kMaxIntArray) n = kMaxIntArray;
  float v[kMaxIntArray * 4] = {};
  for (uint32_t i = 0; i < n; ++i) v[4 * i] = static_cast<float>(values[i]);
  uploadMany(param->index, n, v);
}

void _sShaderConstantTable::setFloatArray(const ShaderParam* param, uint32_t n, const float* values) const {
  // In pieces of 256 registers, so any length goes out without a buffer of its size.
  constexpr uint32_t kPiece = 256;
  float v[kPiece * 4];
  for (uint32_t done = 0; done < n;) {
    // For 600 values the pieces are 256, 256 and 88, starting at index, index + 256 and index +
    // 512.
    const uint32_t m = n - done < kPiece ? n - done : kPiece;
    std::memset(v, 0, sizeof(float) * 4 * m);
    for (uint32_t i = 0; i < m; ++i) v[4 * i] = values[done + i];
    uploadMany(param->index + static_cast<int32_t>(done), m, v);
    done += m;
  }
}

// Reads the vectors as one run of 4 * n floats. n is not checked against the parameter's size, so
// the caller has to limit it.
void _sShaderConstantTable::setVectorArray(const ShaderParam* param, uint32_t n,
                                           const _sSerial::_sVector4d* vectors) const {
  if (n == 0 || vectors == nullptr) return;
  uploadMany(param->index, n, &vectors->x);
}

// Register r receives column r of the matrix, so m[0][3] arrives in x of the fourth register. Four
// registers are always written.
void _sShaderConstantTable::setMatrix44(const ShaderParam* param, bool /*flag*/,
                                        const _sSerial::_sMatrix44* matrix) const {
  float v[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v[4 * r + c] = matrix->m[c][r];
  uploadMany(param->index, 4, v);
}

// Resetting the pointer and the count lets the destructor run afterwards without freeing the slots
// twice, and makes addShaderParamID refuse every id until the next initialize.
void _sShaderConstantTable::destroy() {
  mParam.clear();
  delete[] pSlot;
  pSlot = nullptr;
  ulSlotCount = 0;
}
