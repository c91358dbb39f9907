// Vertex declarations: a custom vertex layout as a list of element records (offset, type,
// an unread word, usage), ended by a record whose offset is all ones. The base keeps the
// caller's array without copying it; the GL form (zirn_vertex_declaration_gl) turns it into
// binding slots.
#pragma once

#include <cstdint>

struct ZIRNVERTEXDECL {
  uint32_t offset;  // 0xFFFFFFFF ends an array
  uint32_t type;
  uint32_t reserved;  // not read
  uint32_t usage;
};
static_assert(sizeof(ZIRNVERTEXDECL) == 16);

// The end record of the engine's own declarations.
#define ZIRNDECL_END() {0xFFFFFFFFu, 17u, 0u, 14u}

class _sVertexDeclarationBase {
public:
  static constexpr uint32_t kNameSize = 256;
  static constexpr uint32_t kEndOffset = 0xFFFFFFFFu;

  _sVertexDeclarationBase();
  // elements must hold an end record.
  _sVertexDeclarationBase(const char* name, const ZIRNVERTEXDECL* elements, uint32_t stride);

  const char* getName() const { return strName; }
  const ZIRNVERTEXDECL* getDeclArray() const { return pElements; }
  uint32_t getStrideSize() const { return ulStride; }
  uint32_t getElementNum() const { return ulElementNum; }
  void destroy() { pElements = nullptr; }

private:
  char strName[kNameSize];
  const ZIRNVERTEXDECL* pElements;
  uint32_t ulStride;
  uint32_t ulElementNum;
};
