// _sVertexDeclaration: the GL form of a vertex declaration, sixteen binding slots numbered
// like the entries of _sVertexAttribute (slots 11 to 15 stay empty), so that the renderer pairs
// slot i with the bound program's attribute entry i.
#pragma once

#include <cstdint>

#include "engine/shader/zirn_vertex_declaration_base.h"

class _sVertexDeclaration {
public:
  static constexpr uint32_t kNameSize = 256;
  static constexpr int32_t kSlots = 16;
  struct Slot {
    int32_t offset;  // -1: empty
    int32_t components;  // GL_BGRA for a colour word
    uint32_t type;  // GL component type, 0 when empty
    bool normalized;
  };

  _sVertexDeclaration();
  explicit _sVertexDeclaration(const _sVertexDeclarationBase* base);

  const Slot* getDeclArray() const { return aSlot; }
  uint32_t getStrideSize() const { return pBase != nullptr ? pBase->getStrideSize() : 0; }
  uint32_t getElementNum() const { return pBase != nullptr ? pBase->getElementNum() : 0; }
  const char* getName() const { return strName; }
  void destroy() {}

private:
  char strName[kNameSize];
  Slot aSlot[kSlots];
  const _sVertexDeclarationBase* pBase;
};
