// zirn::gl_objects: the program's count of the GL objects it holds, one per kind. Every place
// in the engine and the renderer that makes GL objects (glGen*, glCreate*) raises the count of
// their kind, and every place that deletes them lowers it, so a count that climbs while the
// game goes round the same screens names the kind that leaks. The counts are read in the flow
// log (a "gl ..." line at each pass of the attract loop) and by the renderer's developers.
//
// Names of 0 are not counted: GL makes none and deletes none (a failed glGen leaves 0, and
// glDelete* skips 0). The counts are the program's own bookkeeping, not the driver's: an
// object the program forgets without deleting stays counted, which is the point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zirn {

enum class gl_object : uint8_t {
  texture,
  buffer,        // vertex and index buffers
  program,       // low-level (ARB assembly) vertex and fragment programs
  shader,        // high-level shader objects
  framebuffer,
  renderbuffer,
  query,         // occlusion and timer queries
};
inline constexpr size_t kGL_OBJECT_KINDS = 7;

// n names just made (or deleted) of one kind; null names or n <= 0 count nothing.
void gl_objects_made(gl_object kind, int32_t n, const unsigned int* names);
void gl_objects_deleted(gl_object kind, int32_t n, const unsigned int* names);
inline void gl_object_made(gl_object kind, unsigned int name) { gl_objects_made(kind, 1, &name); }
inline void gl_object_deleted(gl_object kind, unsigned int name) { gl_objects_deleted(kind, 1, &name); }

// The objects of one kind the program holds now.
int64_t gl_objects_live(gl_object kind);
// The kind's word in the line below, plural ("textures").
const char* gl_object_word(gl_object kind);
// "gl textures N buffers N programs N shaders N framebuffers N renderbuffers N queries N" into
// out (always terminated when size > 0); the length it needs, as snprintf.
int gl_objects_line(char* out, size_t size);

}  // namespace zirn
