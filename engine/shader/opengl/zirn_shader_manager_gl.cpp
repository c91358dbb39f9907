// The shader manager: registry, defaults, selection by key, binding and the end.
#include "engine/shader/opengl/zirn_shader_manager_gl.h"

#include <cstring>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/zirn_shader.h"

// The programs last bound through the load methods. They are static because they mirror the GL's
// state and not one manager's tables. Null makes the next load bind again.
_sVertexShader* _sShaderManager::bk_pVertexShader = nullptr;
_sPixelShader* _sShaderManager::bk_pPixelShader = nullptr;
_sVertexAttribute* _sShaderManager::pVertexAttr = nullptr;
int32_t _sShaderManager::slFogKind = 0;
// The fog variant that went with bk_pPixelShader at its last bind. One pixel shader object answers
// with a program per variant, so the pointer alone does not tell what is bound.
int32_t _sShaderManager::slBoundFogVariant = 0;

const char* const _sShaderManager::aDefaultVertexShaderName[kDefaultVertexShaders] = {
    "vs",       "vs_C",      "vs_L",       "vs_T",        "vs_T2",       "vs_C_T",   "vs_C_T2",
    "vs_L_C",   "vs_L_T",    "vs_L_T2",    "vs_L_C_T",    "vs_L_C_T2",   "vs_L_W2",  "vs_L_W4",
    "vs_L_T_W2", "vs_L_T_W4", "vs_L_B_T",  "vs_L_B_T2",   "vs_L_B_T_W2", "vs_L_B_T_W4",
};

const char* const _sShaderManager::aDefaultPixelShaderName[kDefaultPixelShaders] = {
    "ps_C", "ps_C_T", "ps_C_T2", "ps_N_T", "ps_N_T2",
};

// The order is the order of the text in the compile buffer, and compileShader looks for the
// version tag in the first entry only. The closing null ends the loops that walk the list without
// a count.
const char* const _sShaderManager::aIncludeFileName[kIncludeFiles + 1] = {
    "zirn_shd_base.cg", "zirn_shd_vsout.cg", "zirn_shd_vsin.cg", "zirn_shd_lgt.cg",
    "zirn_shd_tex.cg",  "zirn_shd_trans.cg", "zirn_shd_fog.cg",  nullptr,
};

const _sShaderManager::DefaultShader _sShaderManager::aDefaultShader[kDefaultShaders] = {
    {"s", "vs", "ps_C"},
    {"s_C", "vs_C", "ps_C"},
    {"s_L", "vs_L", "ps_C"},
    {"s_T", "vs_T", "ps_C_T"},
    {"s_T2", "vs_T2", "ps_C_T2"},
    {"s_L_C", "vs_L_C", "ps_C"},
    {"s_C_T", "vs_C_T", "ps_C_T"},
    {"s_C_T2", "vs_C_T2", "ps_C_T2"},
    {"s_L_T", "vs_L_T", "ps_C_T"},
    {"s_L_T2", "vs_L_T2", "ps_C_T2"},
    {"s_L_C_T", "vs_L_C_T", "ps_C_T"},
    {"s_L_C_T2", "vs_L_C_T2", "ps_C_T2"},
    {"s_L_W2", "vs_L_W2", "ps_C"},
    {"s_L_W4", "vs_L_W4", "ps_C"},
    {"s_L_T_W2", "vs_L_T_W2", "ps_C_T"},
    {"s_L_T_W4", "vs_L_T_W4", "ps_C_T"},
    {"s_L_B_T", "vs_L_B_T", "ps_N_T"},
    {"s_L_B_T2", "vs_L_B_T2", "ps_N_T2"},
    {"s_L_B_T_W2", "vs_L_B_T_W2", "ps_N_T"},
    {"s_L_B_T_W4", "vs_L_B_T_W4", "ps_N_T"},
};

namespace {

// A key is matched as a whole value, not bit by bit, so a combination without a row of its own
// finds nothing. Several keys may lead to one shader: 0x102 and 0x202 both give s_L.
struct KeyRow {
  uint32_t key;
  const char* shader;
};

// Every vertex-layout key the defaults serve.
const KeyRow kKeys[] = {
    {0x2, "s"},
    {0x402, "s_C"},
    {0x102, "s_L"},          {0x202, "s_L"},
    {0x10002, "s_T"},
    {0x20002, "s_T2"},
    {0x502, "s_L_C"},        {0x602, "s_L_C"},
    {0x10402, "s_C_T"},
    {0x20402, "s_C_T2"},
    {0x10102, "s_L_T"},      {0x10202, "s_L_T"},
    {0x20102, "s_L_T2"},     {0x20202, "s_L_T2"},
    {0x10502, "s_L_C_T"},    {0x10602, "s_L_C_T"},
    {0x20502, "s_L_C_T2"},   {0x20602, "s_L_C_T2"},
    {0x106, "s_L_W2"},       {0x206, "s_L_W2"},       {0x10A, "s_L_W2"},       {0x20A, "s_L_W2"},
    {0x10E, "s_L_W4"},       {0x20E, "s_L_W4"},       {0x112, "s_L_W4"},       {0x212, "s_L_W4"},
    {0x10106, "s_L_T_W2"},   {0x10206, "s_L_T_W2"},   {0x1010A, "s_L_T_W2"},   {0x1020A, "s_L_T_W2"},
    {0x210106, "s_L_T_W2"},  {0x210206, "s_L_T_W2"},  {0x21010A, "s_L_T_W2"},  {0x21020A, "s_L_T_W2"},
    {0x1010E, "s_L_T_W4"},   {0x1020E, "s_L_T_W4"},   {0x10112, "s_L_T_W4"},   {0x10212, "s_L_T_W4"},
    {0x21010E, "s_L_T_W4"},  {0x21020E, "s_L_T_W4"},  {0x210112, "s_L_T_W4"},  {0x210212, "s_L_T_W4"},
    {0x110102, "s_L_B_T"},   {0x110202, "s_L_B_T"},
    {0x120102, "s_L_B_T2"},  {0x120202, "s_L_B_T2"},
    {0x110106, "s_L_B_T_W2"}, {0x110206, "s_L_B_T_W2"}, {0x11010A, "s_L_B_T_W2"}, {0x11020A, "s_L_B_T_W2"},
    {0x11010E, "s_L_B_T_W4"}, {0x11020E, "s_L_B_T_W4"}, {0x110112, "s_L_B_T_W4"}, {0x110212, "s_L_B_T_W4"},
};

// Linear search that returns the first match. The entries below count must not be null, which
// holds because the add methods raise a count only together with a stored object.
template <class T>
T* byName(T* const* list, uint32_t count, const char* name) {
  if (name == nullptr) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    if (std::strcmp(list[i]->getName(), name) == 0) return list[i];
  }
  return nullptr;
}

}  // namespace

_sShaderManager::_sShaderManager() = default;

// Releases nothing by itself: terminate comes first.
_sShaderManager::~_sShaderManager() = default;

_sVertexShader* _sShaderManager::getVertexShaderByID(uint32_t id) const {
  return id < ulVertexShaderNum ? pVertexShaderList[id] : nullptr;
}

_sPixelShader* _sShaderManager::getPixelShaderByID(uint32_t id) const {
  return id < ulPixelShaderNum ? pPixelShaderList[id] : nullptr;
}

_sShader* _sShaderManager::getShaderByID(uint32_t id) const { return id < ulShaderNum ? pShaderList[id] : nullptr; }

_sVertexShader* _sShaderManager::getVertexShaderByName(const char* name) const {
  return byName(pVertexShaderList, ulVertexShaderNum, name);
}

_sPixelShader* _sShaderManager::getPixelShaderByName(const char* name) const {
  return byName(pPixelShaderList, ulPixelShaderNum, name);
}

_sShader* _sShaderManager::getShaderByName(const char* name) const { return byName(pShaderList, ulShaderNum, name); }

// Both programs are looked up before anything changes, so a missing one leaves the table as it
// was. For a name already present the object is kept and only its programs are exchanged, so its
// id and pointers to it stay valid.
bool _sShaderManager::addShader(const char* name, const char* vertexName, const char* pixelName) {
  _sVertexShader* vertex = getVertexShaderByName(vertexName);
  _sPixelShader* pixel = getPixelShaderByName(pixelName);
  if (vertex == nullptr || pixel == nullptr) return false;
  if (_sShader* shader = getShaderByName(name)) {
    shader->setVertexShader(vertex);
    shader->setPixelShader(pixel);
    return true;
  }
  if (ulShaderNum >= kMaxShaders) return false;
  pShaderList[ulShaderNum] = new _sShader(ulShaderNum, name, vertex, pixel);
  ++ulShaderNum;
  return true;
}

bool _sShaderManager::setDefaultShader() {
  for (const DefaultShader& row : aDefaultShader) {
    if (!addShader(row.name, row.vertex, row.pixel)) return false;
  }
  return true;
}

_sShader* _sShaderManager::getShaderByDesc(uint32_t description) {
  for (const KeyRow& row : kKeys) {
    if (row.key == description) return getShaderByName(row.shader);
  }
  return nullptr;
}

// Reduces a key to one the table may hold, then falls back to 0x2, the shader s. For 0x10702 the
// bits 0x10000 and 0x300 give 0x10102, which is s_L_T; 0x400 is dropped because it counts only
// when neither bit of 0x300 is set.
_sShader* _sShaderManager::getReplacementShader(uint32_t description) {
  uint32_t key = 0x2;
  if ((description & 0x10000) != 0) key |= 0x10000;
  if ((description & 0x300) != 0) {
    key |= 0x100;
  } else if ((description & 0x400) != 0) {
    key |= 0x400;
  }
  // Either bit of 0x18 becomes 0x10: 0x11A gives 0x112, which is s_L_W4, while 0x1A gives 0x12,
  // which has no row and so ends at s.
  if ((description & 0x18) != 0) key |= 0x10;
  if (_sShader* shader = getShaderByDesc(key)) return shader;
  return getShaderByDesc(0x2);
}

_sVertexShader* _sShaderManager::loadVertexShader(_sVertexShader* program) {
  // A program already bound costs no GL call, and pVertexAttr then keeps its present value. Code
  // that binds a program by other means must call clearShadowingShader, or this test would go by a
  // stale pointer.
  if (program == nullptr || program == bk_pVertexShader) return program;
  bk_pVertexShader = program;
  zirn::g_glh_helper.glBindProgram(GL_VERTEX_PROGRAM_ARB, program->getProgramID());
  if (!_sRender::bk_vertexProgram) {
    _sRender::getGL().enable(GL_VERTEX_PROGRAM_ARB);
    _sRender::bk_vertexProgram = true;
  }
  pVertexAttr = program->getVertexAttr();
  return program;
}

_sPixelShader* _sShaderManager::loadPixelShader(_sPixelShader* program) {
  if (program == nullptr) return program;
  // With the fog off, variant 0 is used whatever the fog kind. If the kind is 2 and the fog is
  // switched off, the same object goes from variant 2 to 0, and the comparison below lets it bind
  // again.
  const int32_t variant = _sRender::bk_isFog ? slFogKind : 0;
  if (program == bk_pPixelShader && variant == slBoundFogVariant) return program;
  bk_pPixelShader = program;
  slBoundFogVariant = variant;
  zirn::g_glh_helper.glBindProgram(GL_FRAGMENT_PROGRAM_ARB, program->getProgramID(variant));
  if (!_sRender::bk_fragmentProgram) {
    _sRender::getGL().enable(GL_FRAGMENT_PROGRAM_ARB);
    _sRender::bk_fragmentProgram = true;
  }
  return program;
}

bool _sShaderManager::setShaderConstant(const _sShader* shader) {
  if (pShaderConstant != nullptr && shader != nullptr) pShaderConstant->load(shader);
  return true;
}

// The programs are bound before the constants go up, because local parameters belong to the
// program bound at the time. The callback runs last, so values it uploads replace engine constants
// in the same registers.
void _sShaderManager::loadShader(const _sShader* shader) {
  if (shader == nullptr) return;
  loadVertexShader(shader->getVertexShader());
  loadPixelShader(shader->getPixelShader());
  setShaderConstant(shader);
  if (shader->getConstantCallbackProc() != nullptr) shader->getConstantCallbackProc()(shader->getConstantCallbackData());
}

void _sShaderManager::clearShadowingShader() {
  bk_pVertexShader = nullptr;
  bk_pPixelShader = nullptr;
}

void _sShaderManager::setFogKind(int32_t kind) {
  if (kind != slFogKind) bk_pPixelShader = nullptr;
  slFogKind = kind;
}

void _sShaderManager::terminate() {
  for (uint32_t i = 0; i < ulVertexShaderNum; ++i) {
    // The shadow must go with the object: a later program allocated at the same address would
    // otherwise pass for the bound one and its bind would be skipped.
    if (pVertexShaderList[i] == bk_pVertexShader) bk_pVertexShader = nullptr;
    pVertexShaderList[i]->destroy();
    delete pVertexShaderList[i];
    pVertexShaderList[i] = nullptr;
  }
  ulVertexShaderNum = 0;
  for (uint32_t i = 0; i < ulPixelShaderNum; ++i) {
    if (pPixelShaderList[i] == bk_pPixelShader) bk_pPixelShader = nullptr;
    pPixelShaderList[i]->destroy();
    delete pPixelShaderList[i];
    pPixelShaderList[i] = nullptr;
  }
  ulPixelShaderNum = 0;
  for (uint32_t i = 0; i < ulShaderNum; ++i) {
    delete pShaderList[i];
    pShaderList[i] = nullptr;
  }
  ulShaderNum = 0;
  pVertexAttr = nullptr;
  delete pShaderConstant;
  pShaderConstant = nullptr;
  // The context goes after the programs that were made in it, and the null lets initializeContext
  // create a new one.
  if (cgIsContext(pCgContext)) cgDestroyContext(pCgContext);
  pCgContext = nullptr;
}
