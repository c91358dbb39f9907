// cOcclusionQuery: the ring and its text. The GL calls are opengl/OcclusionQuery_gl.cpp.
#include "game/renderer/OcclusionQuery.h"

#include <cinttypes>
#include <cstdio>

#include "game/renderer/Renderer.h"

// destroy deletes GL queries, so the object has to go while its GL context is still current.
cOcclusionQuery::~cOcclusionQuery() { destroy(); }

int32_t cOcclusionQuery::find(sQuery::STATE_ID state) const {
  for (uint32_t step = 0; step < ulCount; ++step) {
    // The index wraps past the end: a head of 3 in a ring of 4 visits 3, 0, 1, 2. An empty ring
    // skips the loop, so no modulo by zero is taken.
    const uint32_t i = (ulHead + step) % ulCount;
    if (pQueries[i].state == state) return static_cast<int32_t>(i);
  }
  return -1;
}

uint32_t cOcclusionQuery::getActiveQueryNumber() const {
  uint32_t n = 0;
  for (uint32_t i = 0; i < ulCount; ++i) {
    if (pQueries[i].state != sQuery::kSTATE_ID_FREE) ++n;
  }
  return n;
}

// Takes a plain number so that values outside the enum can be asked for too.
const char* cOcclusionQuery::getStateName(uint32_t state) {
  switch (state) {
    case sQuery::kSTATE_ID_FREE: return "kSTATE_ID_FREE";
    case sQuery::kSTATE_ID_BEGIN: return "kSTATE_ID_BEGIN";
    case sQuery::kSTATE_ID_END: return "kSTATE_ID_END";
  }
  return "UNKNOWN";
}

std::string cOcclusionQuery::getDumpText() const {
  char line[96];
  // An address has no portable printf form of a fixed width: its value is printed as hex.
  std::snprintf(line, sizeof line, "%08" PRIxPTR "\n", reinterpret_cast<uintptr_t>(this));
  std::string text = line;
  std::snprintf(line, sizeof line, "\theader: %u\n", ulHead);
  text += line;
  for (uint32_t i = 0; i < ulCount; ++i) {
    std::snprintf(line, sizeof line, "\t%u %s\n", i, getStateName(pQueries[i].state));
    text += line;
  }
  return text;
}

// The text goes through "%s" so that it is not itself read as a format.
void cOcclusionQuery::dump() const { cRenderer::outputDebugString("%s", getDumpText().c_str()); }
