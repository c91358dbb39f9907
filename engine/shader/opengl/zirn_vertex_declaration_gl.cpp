// The binding slots of a vertex declaration, from its usage and type codes.
#include "engine/shader/opengl/zirn_vertex_declaration_gl.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/shader/zirn_shader.h"

namespace {

struct TypeForm {
  int32_t components;  // 0: no GL form
  uint32_t type;
  bool normalized;
};

// By type code 0 to 17. Code 4 is a colour word 0xAARRGGBB (in memory blue, green, red,
// alpha), which GL reads so with GL_BGRA in place of the count; code 8 is four plain bytes.
const TypeForm kTypes[18] = {
    {1, GL_FLOAT, false},          {2, GL_FLOAT, false},              {3, GL_FLOAT, false},
    {4, GL_FLOAT, false},          {GL_BGRA, GL_UNSIGNED_BYTE, true}, {4, GL_UNSIGNED_BYTE, false},
    {2, GL_SHORT, false},          {4, GL_SHORT, false},              {4, GL_UNSIGNED_BYTE, true},
    {2, GL_SHORT, true},           {4, GL_SHORT, true},               {2, GL_UNSIGNED_SHORT, true},
    {4, GL_UNSIGNED_SHORT, true},  {0, 0, false},                     {0, 0, false},
    {2, 0x140B, false},            {4, 0x140B, false},                {0, 0, false},
};

}  // namespace

_sVertexDeclaration::_sVertexDeclaration() : pBase(nullptr) {
  zirn::copyShaderName(strName, kNameSize, "UNNAME");
  for (Slot& s : aSlot) s = {-1, 0, 0, false};
}

_sVertexDeclaration::_sVertexDeclaration(const _sVertexDeclarationBase* base) : _sVertexDeclaration() {
  pBase = base;
  if (base == nullptr || base->getDeclArray() == nullptr) return;
  const ZIRNVERTEXDECL* e = base->getDeclArray();
  int32_t texcoords = 0;
  int32_t weights = 0;
  int32_t slot = 0;  // an element without a slot of its own takes the previous element's
  for (uint32_t i = 0; i < base->getElementNum(); ++i) {
    switch (e[i].usage) {
      case 0: slot = 0; break;
      case 1:
        if (weights < 2) slot = 9 + weights;
        ++weights;
        break;
      case 3: slot = 1; break;
      case 5:
        if (texcoords < 4) slot = 4 + texcoords;
        ++texcoords;
        break;
      case 6: slot = 3; break;
      case 7: slot = 2; break;
      case 10: slot = 8; break;
      default: break;
    }
    aSlot[slot].offset = static_cast<int32_t>(e[i].offset);
    if (e[i].type < 18 && kTypes[e[i].type].components != 0) {
      aSlot[slot].components = kTypes[e[i].type].components;
      aSlot[slot].type = kTypes[e[i].type].type;
      aSlot[slot].normalized = kTypes[e[i].type].normalized;
    }
  }
}
