// The element list of a vertex declaration.
#include "engine/shader/zirn_vertex_declaration_base.h"

#include "engine/shader/zirn_shader.h"

// Keeps a pointer to the caller's element records and counts them once, at construction.
_sVertexDeclarationBase::_sVertexDeclarationBase() : pElements(nullptr), ulStride(0), ulElementNum(0) {
  zirn::copyShaderName(strName, kNameSize, "UNNAME");
}

// The end record is not counted: two elements and the end record give 2. Without an array the
// count stays 0.
_sVertexDeclarationBase::_sVertexDeclarationBase(const char* name, const ZIRNVERTEXDECL* elements, uint32_t stride)
    : pElements(elements), ulStride(stride), ulElementNum(0) {
  zirn::copyShaderName(strName, kNameSize, name);
  if (elements == nullptr) return;
  while (elements[ulElementNum].offset != kEndOffset) ++ulElementNum;
}
