// The shader utility's material edits, the line helper, the enumeration names and the
// diagnostics that print nothing.
#include <cstring>
#include <set>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/renderer/ShaderUtility.h"

namespace {

// Sets the parameter of the name to the value and ID, or appends it; the other parameters
// keep their order, names, values and IDs.
void setOrAppend(_sSerial::_sState* state, const char* name, const _sSerial::_sVariant& value, unsigned long id) {
  // A null state or name leaves everything as it was, so the public setters need no check of their
  // own for these.
  if (state == nullptr || name == nullptr) return;
  kormelin::Vector<_sSerial::_sParameter>& list = state->userParameter;
  for (int32_t i = 0; i < list.getSize(); ++i) {
    // Exact, case-sensitive match; the first entry with the name is replaced and the search ends
    // there.
    if (std::strcmp(list[i].getName(), name) == 0) {
      // Reset to a default parameter first, so nothing of the old entry outlasts the three values
      // set below.
      list[i] = _sSerial::_sParameter();
      list[i].setName(name);
      list[i].setValue(value);
      list[i].setUserID(id);
      return;
    }
  }
  // The list is replaced as a whole when it grows.
  const kormelin::Vector<_sSerial::_sParameter> old = list;
  // With 3 parameters the list is resized to 4, entries 0 to 2 are copied back from old, and the
  // new one goes to index 3. Copying them back means the code need not rely on the resize keeping
  // the contents.
  list.setArraySize(old.getSize() + 1);
  // If the list did not reach the wanted size, the old one is put back and the parameter is not
  // added. The caller gets no sign of this.
  if (list.getSize() != old.getSize() + 1) {
    list = old;
    return;
  }
  for (int32_t i = 0; i < old.getSize(); ++i) list[i] = old[i];
  _sSerial::_sParameter& added = list[old.getSize()];
  added.setName(name);
  added.setValue(value);
  added.setUserID(id);
}

// count must equal the length of names, since it is the only bound on the index. The arrays below
// are indexed by enumeration value, so their order must follow the engine's.
const char* nameOf(const char* const* names, size_t count, uint32_t value) {
  return value < count ? names[value] : "UNKNOWN";
}

}  // namespace

// The sampler's unit in the pixel program doubles as the texture slot of the material. In a car
// program whose "s2Shadow" sits on unit 3, this returns texture 3, provided the material has at
// least four.
_sSerial::_sTexture* cShaderUtility::getTextureBySamplerName(const _sSerial::_sState* state, const char* samplerName) {
  const int32_t index = cShaderUtility::getConstantIndex(cShaderUtility::getPixelConstTable(state), samplerName);
  // A null state gives a null table and so index -1, which returns here before state is
  // dereferenced.
  if (index < 0 || index >= state->getTextureNumber()) return nullptr;
  return state->getTexture(index);
}

// An existing parameter of this name loses its former user ID as well as its value, whatever type
// that value had.
void cShaderUtility::setShaderState(_sSerial::_sState* state, const char* name, const _sSerial::_sVector4d& value) {
  setOrAppend(state, name, _sSerial::_sVariant(value), 0);
}

// Takes over name, value and user ID, so unlike setShaderState it keeps the ID the caller chose.
void cShaderUtility::setUserParameter(_sSerial::_sState* state, const _sSerial::_sParameter& parameter) {
  setOrAppend(state, parameter.getName(), parameter.getValue(), parameter.getUserID());
}

void cShaderUtility::replaceTexture(_sSerial::_sShapeHeader* header, _sSerial::_sTexture* oldTexture,
                                    _sSerial::_sTexture* newTexture) {
  if (header == nullptr) return;
  // Several shapes may share one material. The set lets each material be searched once, however
  // many shapes point to it.
  std::set<_sSerial::_sState*> seen;
  const uint32_t shapes = static_cast<uint16_t>(header->shape.getSize());
  for (uint32_t i = 0; i < shapes; ++i) {
    const _sSerial::_sShape* shape = header->getShape(i);
    _sSerial::_sState* state = shape != nullptr ? shape->getState() : nullptr;
    if (state == nullptr || !seen.insert(state).second) continue;
    const int textures = state->getTextureNumber();
    for (int t = 0; t < textures; ++t) {
      // There is no early exit, because a material may hold the same texture in more than one
      // slot. The match is by pointer, so an equal texture at another address is left alone, and a
      // null oldTexture would match empty slots.
      if (state->texture[t] == oldTexture) state->texture.set(t, newTexture);
    }
  }
}

const char* cShaderUtility::getNextLine(const char* text) {
  if (text == nullptr) return nullptr;
  const char* nl = std::strchr(text, '\n');
  // For "a\nb" this points to "b". For "a\n" it points to the terminating zero, not null, so a
  // loop over lines must also be ready for an empty last line.
  return nl != nullptr ? nl + 1 : nullptr;
}

const char* cShaderUtility::getBlendModeString(uint8_t mode) {
  static const char* const kNames[] = {"kBLENDMODE_ADD", "kBLENDMODE_SUB", "kBLENDMODE_REVSUB", "kBLENDMODE_OPMIN",
                                       "kBLENDMODE_OPMAX"};
  // The count is written by hand and must change together with the array; 5 and above give
  // "UNKNOWN".
  return nameOf(kNames, 5, mode);
}

const char* cShaderUtility::getBlendFactorString(uint8_t factor) {
  static const char* const kNames[] = {
      "kBLENDFACTOR_ZERO",          "kBLENDFACTOR_ONE",         "kBLENDFACTOR_SRCCOLOR",    "kBLENDFACTOR_INVSRCCOLOR",
      "kBLENDFACTOR_SRCALPHA",      "kBLENDFACTOR_INVSRCALPHA", "kBLENDFACTOR_DSTCOLOR",    "kBLENDFACTOR_INVDSTCOLOR",
      "kBLENDFACTOR_DSTALPHA",      "kBLENDFACTOR_INVDSTALPHA", "kBLENDFACTOR_SRCALPHASAT", "kBLENDFACTOR_BLENDFACTOR",
      "kBLENDFACTOR_INVBLENDFACTOR"};
  return nameOf(kNames, 13, factor);
}

const char* cShaderUtility::getFillTypeString(uint8_t fillType) {
  static const char* const kNames[] = {"kFILL_OPAQUE", "kFILL_PUNCHTHROUGH", "kFILL_TRANSPARENT"};
  return nameOf(kNames, 3, fillType);
}

const char* cShaderUtility::getCullModeString(int32_t cullMode) {
  static const char* const kNames[] = {"kCULLMODE_CW", "kCULLMODE_CCW", "kCULLMODE_NONE"};
  // The parameter is signed, so negative values are turned away before the conversion to unsigned.
  return cullMode >= 0 ? nameOf(kNames, 3, static_cast<uint32_t>(cullMode)) : "UNKNOWN";
}

const char* cShaderUtility::getTextureTypeString(uint8_t textureType) {
  static const char* const kNames[] = {"kTEXTURE_TYPE_DEFAULT",
                                       "kTEXTURE_TYPE_BASE",
                                       "kTEXTURE_TYPE_BUMP",
                                       "kTEXTURE_TYPE_NORMAL",
                                       "kTEXTURE_TYPE_ENVIRONMENT",
                                       "kTEXTURE_TYPE_SPECULAR",
                                       "kTEXTURE_TYPE_TEXTURE_LIGHTING",
                                       "kTEXTURE_TYPE_EX0",
                                       "kTEXTURE_TYPE_EX1",
                                       "kTEXTURE_TYPE_EX2",
                                       "kTEXTURE_TYPE_EX3",
                                       "kTEXTURE_TYPE_EX4",
                                       "kTEXTURE_TYPE_EX5",
                                       "kTEXTURE_TYPE_EX6",
                                       "kTEXTURE_TYPE_EX7"};
  // Valid values are 0 to 14; a name added above also needs this count raised.
  return nameOf(kNames, 15, textureType);
}

const char* cShaderUtility::getGLBlendFactorString(uint32_t glFactor) {
  // The GL enumerants by value (this folder includes no GL header).
  struct Row {
    uint32_t value;
    const char* name;
  };
  // The values are too sparse to index an array (0 and 1, then 0x0300 onward, then 0x8001), so the
  // rows are searched in turn: 0x0303 gives "GL_ONE_MINUS_SRC_ALPHA".
  static const Row kRows[] = {
      {0x0000, "GL_ZERO"},
      {0x0001, "GL_ONE"},
      {0x0300, "GL_SRC_COLOR"},
      {0x0301, "GL_ONE_MINUS_SRC_COLOR"},
      {0x0302, "GL_SRC_ALPHA"},
      {0x0303, "GL_ONE_MINUS_SRC_ALPHA"},
      {0x0304, "GL_DST_ALPHA"},
      {0x0305, "GL_ONE_MINUS_DST_ALPHA"},
      {0x0306, "GL_DST_COLOR"},
      {0x0307, "GL_ONE_MINUS_DST_COLOR"},
      {0x0308, "GL_SRC_ALPHA_SATURATE"},
      {0x8001, "GL_CONSTANT_COLOR"},
      {0x8002, "GL_ONE_MINUS_CONSTANT_COLOR"},
  };
  for (const Row& row : kRows) {
    if (row.value == glFactor) return row.name;
  }
  return "UNKNOWN";
}

void cShaderUtility::dumpState(const _sSerial::_sState* state) {
  if (state == nullptr) return;
  // Walks what a diagnostic would show; nothing is printed.
  const _sShaderConstantTable* vertex = cShaderUtility::getVertexConstTable(state);
  const _sShaderConstantTable* pixel = cShaderUtility::getPixelConstTable(state);
  for (int32_t i = 0; i < state->userParameter.getSize(); ++i) {
    const _sSerial::_sParameter& p = state->userParameter[i];
    // A parameter counts as used when either program knows its name; the pixel table is asked only
    // if the vertex table lacks it.
    const bool used = cShaderUtility::getConstantIndex(vertex, p.getName()) >= 0 ||
                      cShaderUtility::getConstantIndex(pixel, p.getName()) >= 0;
    const _sSerial::_sVariant& v = p.getValue();
    float shown = 0.0f;
    // Only these three types are read, each with its matching getter, and a colour is represented
    // by its x component alone. Other types leave shown at 0.
    switch (v.getVariantType()) {
      case _sSerial::_sVariant::kVARIANT_TYPE_F32:
        shown = v.getF32();
        break;
      case _sSerial::_sVariant::kVARIANT_TYPE_S32:
        shown = static_cast<float>(v.getS32());
        break;
      case _sSerial::_sVariant::kVARIANT_TYPE_COLOR:
        shown = v.getColor().x;
        break;
      default:
        break;
    }
    (void)used;
    (void)shown;
  }
}

void cShaderUtility::dumpSceneDatabase(const _sSerial::_sSceneDatabase* database) {
  if (database == nullptr) return;
  const int16_t states = database->getStateNumber();
  // dumpState returns at once on null, so an empty state slot needs no test here.
  for (int16_t i = 0; i < states; ++i) dumpState(database->getState(i));
}

// Null is answered here, so callers can pass the result of getVertexConstTable or
// getPixelConstTable straight in.
int32_t cShaderUtility::getConstantIndex(const _sShaderConstantTable* table, const char* name) {
  if (table == nullptr || name == nullptr) return -1;
  _sShaderConstantTable::ShaderParam p{};
  // p starts zeroed and 0 is a usable index, so it is up to getParameter to report a name the
  // table lacks.
  table->getParameter(name, &p);
  return p.index;
}

const _sShaderConstantTable* cShaderUtility::getVertexConstTable(const _sSerial::_sState* state) {
  // Tests each link from material to shader to program before following it, so a half-built
  // material gives null.
  if (state == nullptr || state->shader == nullptr || state->shader->getVertexShader() == nullptr) return nullptr;
  return state->shader->getVertexShader()->getShaderConstTable();
}

// Same chain for the pixel program. getTextureBySamplerName relies on the null for a missing
// state.
const _sShaderConstantTable* cShaderUtility::getPixelConstTable(const _sSerial::_sState* state) {
  if (state == nullptr || state->shader == nullptr || state->shader->getPixelShader() == nullptr) return nullptr;
  return state->shader->getPixelShader()->getShaderConstTable();
}
