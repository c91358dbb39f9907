// The GL object counts: one atomic count per kind (the loader threads make textures while
// the main thread draws).
#include "engine/scene/GL/zirn_gl_objects.h"

#include <atomic>
#include <cstdio>

namespace zirn {

namespace {

// Keeps a running total per kind: creation and deletion calls add or subtract the number of
// nonzero names they were given, and the readers load single totals or print them all in one line.
// Relaxed order is enough because no other data depends on a count.
std::atomic<int64_t> g_live[kGL_OBJECT_KINDS] = {};

constexpr const char* kWords[kGL_OBJECT_KINDS] = {"textures",     "buffers",       "programs", "shaders",
                                                  "framebuffers", "renderbuffers", "queries"};

// Names {5, 0, 7} with n = 3 count as 2.
int64_t nonzero(int32_t n, const unsigned int* names) {
  if (names == nullptr || n <= 0) return 0;
  int64_t count = 0;
  for (int32_t i = 0; i < n; ++i) count += names[i] != 0 ? 1 : 0;
  return count;
}

// A kind outside the enum falls back to index 0, the textures, so the arrays are never read out of
// bounds.
size_t indexOf(gl_object kind) { return static_cast<size_t>(kind) < kGL_OBJECT_KINDS ? static_cast<size_t>(kind) : 0; }

}  // namespace

void gl_objects_made(gl_object kind, int32_t n, const unsigned int* names) {
  g_live[indexOf(kind)].fetch_add(nonzero(n, names), std::memory_order_relaxed);
}

void gl_objects_deleted(gl_object kind, int32_t n, const unsigned int* names) {
  g_live[indexOf(kind)].fetch_sub(nonzero(n, names), std::memory_order_relaxed);
}

int64_t gl_objects_live(gl_object kind) { return g_live[indexOf(kind)].load(std::memory_order_relaxed); }

const char* gl_object_word(gl_object kind) { return kWords[indexOf(kind)]; }

int gl_objects_line(char* out, size_t size) {
  char line[256];
  int length = std::snprintf(line, sizeof line, "gl");
  for (size_t i = 0; i < kGL_OBJECT_KINDS; ++i) {
    // The text cannot outgrow the buffer: the fixed words and blanks take 78 characters and seven
    // numbers at most 20 each, 218 in all.
    length += std::snprintf(line + length, sizeof line - static_cast<size_t>(length), " %s %lld", kWords[i],
                            static_cast<long long>(g_live[i].load(std::memory_order_relaxed)));
  }
  return std::snprintf(out, size, "%s", line);
}

}  // namespace zirn
