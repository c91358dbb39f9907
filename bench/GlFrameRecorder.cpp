// The recorder of GlFrameRecorder.h. Each call is kept as a closure of its arguments in one
// arena; the bytes a call hands over by pointer go to a second arena, and the closure keeps
// their offset, so that a replay hands the driver the copy. Output pointers (the gets) are
// given scratch memory on replay: their answers are not used, the work of asking is.
//
// The GL names are defined here with C linkage, so the benchmark program's own calls reach
// these definitions; each one finds the system's entry point of the same name once, with
// dlsym past this program or through the system's glXGetProcAddressARB.
#define GL_GLEXT_PROTOTYPES 1
#include "bench/GlFrameRecorder.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace glrec {
namespace {

// One kept call with its type erased. run knows the closure's real type, which the arena does not
// record, and gets the base of the data arena so that stored offsets become pointers at replay.
struct Op {
  void (*run)(const void* closure, const uint8_t* data);
  // An index rather than a pointer, because the arena may move when it grows.
  size_t at;  // in the closure arena, in 8-byte words
};

// One recording, with the GL state that is mirrored for it. The wrappers keep the bindings and the
// unpack alignment current even while on is false, since a binding made before start still decides
// what a later pointer means.
struct State {
  bool on = false;
  std::vector<Op> ops;
  // Whole 8-byte words, so that each closure starts on an 8-byte boundary.
  std::vector<uint64_t> closures;
  std::vector<uint8_t> data;
  // Names of calls that could not be kept whole. As a set it reports a name once, however often
  // the frame makes the call.
  std::set<std::string> missing;
  // What decides whether a pointer is an offset into a bound buffer.
  GLuint arrayBuffer = 0;
  // Non-zero makes the indices of a draw an offset; zero makes them an address whose bytes have to
  // be copied.
  GLuint elementBuffer = 0;
  // The same choice for the pixels of a texture upload.
  GLuint unpackBuffer = 0;
  // The same choice for the destination of glReadPixels.
  GLuint packBuffer = 0;
  // 4 is GL's initial value, so the mirror is right before the program first calls glPixelStorei.
  GLint unpackAlignment = 4;
  // The mapped buffers of this frame: their target and the address the driver gave.
  struct Mapped {
    // An unmap names only its target, so this is the key by which it finds the address again.
    GLenum target;
    void* address;
  };
  std::vector<Mapped> mapped;
};

// A function-local static is built on first use, so a GL call made during static initialisation
// also finds it ready. Nothing here takes a lock: recording expects the GL calls to come from one
// thread.
State& state() {
  static State s;
  return s;
}

// Replays write what the gets answer here.
uint8_t* scratch(size_t bytes) {
  // Starts at 64 KiB, the amount call asks for, and grows when glReadPixels needs more. Growing
  // can move the memory, so a returned pointer holds only until the next request, and all outputs
  // of one call share the same bytes.
  static std::vector<uint8_t> room(1u << 16);
  if (room.size() < bytes) room.resize(bytes);
  return room.data();
}

using RealGetProc = void* (*)(const GLubyte*);

// Finds the system's function behind a wrapper. The result is null when neither way of looking
// knows the name.
void* systemProc(const char* name) {
  // RTLD_NEXT skips this program's own glXGetProcAddressARB. Without it the search would find the
  // definition at the end of this file, and lookUp would answer with the wrappers themselves.
  static RealGetProc getProc = reinterpret_cast<RealGetProc>(dlsym(RTLD_NEXT, "glXGetProcAddressARB"));
  void* p = dlsym(RTLD_NEXT, name);
  // Extension functions need not be exported by the GL library, so a name dlsym does not find is
  // asked for here.
  if (p == nullptr && getProc != nullptr) p = getProc(reinterpret_cast<const GLubyte*>(name));
  return p;
}

// The cached driver function of one wrapper. Each wrapper holds its own static Slot, so the name
// is searched for once and not at every call.
struct Slot {
  const char* name;
  void* real = nullptr;
  template <class F>
  F get() {
    // A null result is not remembered as an answer: the next use searches again.
    if (real == nullptr) real = systemProc(name);
    return reinterpret_cast<F>(real);
  }
};

template <class T>
void push(const T& closure) {
  // The arena copies closures as raw words when it grows and drops them without destructors in
  // start. Both are valid only for trivially copyable types, so a closure must not capture a
  // string or a vector.
  static_assert(std::is_trivially_copyable_v<T>);
  State& s = state();
  // Rounded up to whole words: a closure of 20 bytes takes (20 + 7) / 8 = 3 words.
  const size_t words = (sizeof(T) + 7) / 8;
  const size_t at = s.closures.size();
  s.closures.resize(at + words);
  new (&s.closures[at]) T(closure);
  // The lambda captures nothing, so it converts to the plain function pointer Op holds. T is fixed
  // inside it, which lets replay run closures of different types from one list.
  s.ops.push_back({[](const void* c, const uint8_t* d) { (*static_cast<const T*>(c))(d); }, at});
}

// The offset of a copy of bytes in the data arena (SIZE_MAX for a null pointer).
size_t copyIn(const void* p, size_t bytes) {
  // Null stays distinguishable from an empty copy, because null can carry meaning, as in
  // glTexImage2D without pixels.
  if (p == nullptr) return SIZE_MAX;
  std::vector<uint8_t>& d = state().data;
  // Each copy starts at a multiple of 16 in the arena: with 20 bytes stored, the next begins at
  // (20 + 15) & ~15 = 32.
  const size_t at = (d.size() + 15) & ~size_t{15};
  d.resize(at + bytes);
  // With no bytes there is nothing to copy, but the offset returned is still a valid position in
  // the arena.
  if (bytes != 0) std::memcpy(d.data() + at, p, bytes);
  return at;
}

void miss(const char* name) { state().missing.insert(name); }

// The same value copyIn returns for null, so call carries a separate flag to tell the two apart.
constexpr size_t kRaw = SIZE_MAX;  // the pointer is an offset into a bound buffer: kept as it is

// One call: forwarded, and while recording kept. The argument at copyIndex hands over bytes
// bytes (copied; kRaw: kept as a value); every other pointer argument must be an output,
// which a replay points at scratch memory; a constant pointer anywhere else leaves the call
// unkept.
template <class R, class... A>
R call(Slot& slot, int copyIndex, size_t bytes, A... a) {
  using F = R (*)(A...);
  // Looked up before the recording test, because the call is forwarded in either case.
  F real = slot.get<F>();
  if (state().on) {
    // Generated names come from the driver. A replay would receive new ones in scratch memory
    // while the later kept calls still use the old ones, so glGen calls are reported and not kept.
    // glGenerateMipmap shares the prefix but creates no names, hence the second test.
    const bool madeOrDeleted = std::strncmp(slot.name, "glGen", 5) == 0 && std::strncmp(slot.name, "glGenerate", 10) != 0;
    // Deleting is left out too: a first replay would destroy objects that the next replay still
    // needs.
    const bool deleted = std::strncmp(slot.name, "glDelete", 8) == 0;
    bool keepable = !madeOrDeleted && !deleted;
    // The fold over the comma operator runs the lambda once for each argument, from left to right,
    // and i counts the positions. A copyIndex of -1 matches none of them.
    int i = 0;
    (
        [&] {
          using T = A;
          // A pointer to const is input. If it is not the one named by copyIndex, its length is
          // unknown here, so the bytes cannot be saved.
          if constexpr (std::is_pointer_v<T> && std::is_const_v<std::remove_pointer_t<T>>) {
            if (i != copyIndex) keepable = false;
          }
          ++i;
        }(),
        ...);
    (void)i;
    // An unkept call still reaches the driver below; only the recording lacks it.
    if (!keepable) {
      miss(slot.name);
    } else {
      // Remains SIZE_MAX when there is nothing to copy, when the pointer is null and when it is
      // kept raw.
      size_t copied = SIZE_MAX;
      int j = 0;
      (
          [&] {
            // The bytes are taken now, because the program may reuse or free its memory as soon as
            // the call returns.
            if (j == copyIndex && bytes != kRaw) {
              if constexpr (std::is_pointer_v<A>) copied = copyIn(a, bytes);
            }
            ++j;
          }(),
          ...);
      (void)j;
      // Captured on its own, since copied is SIZE_MAX for a null pointer as well as for a raw one.
      const bool raw = bytes == kRaw;
      // Everything is captured by value. real is the driver's function and not the wrapper, so
      // replaying records nothing.
      push([real, copyIndex, copied, raw, a...](const uint8_t* data) {
        // Chooses what the driver is given for one argument at replay: the value itself, the copy
        // in the data arena or scratch memory.
        auto pick = [&](auto v, size_t index) {
          using T = decltype(v);
          if constexpr (std::is_pointer_v<T>) {
            if (static_cast<int>(index) == copyIndex) {
              // An offset or a client address goes back exactly as the program passed it.
              if (raw) return v;
              // The pointer is formed only now, from the arena's base at replay, because the arena
              // may have moved after this call was recorded. A null argument is handed over as
              // null again.
              return copied == SIZE_MAX ? T{} : reinterpret_cast<T>(const_cast<uint8_t*>(data + copied));
            }
            // A pointer to non-const counts as output. Passing the recorded address would let a
            // replay write into program memory that may be gone by then, such as a local variable.
            if constexpr (!std::is_const_v<std::remove_pointer_t<T>>) return reinterpret_cast<T>(scratch(1u << 16));
            return v;
          } else {
            return v;
          }
        };
        // The index sequence pairs each argument with its position so that pick can recognise
        // copyIndex. Any return value is dropped.
        [&]<size_t... I>(std::index_sequence<I...>) { real(pick(a, I)...); }(std::index_sequence_for<A...>{});
      });
    }
  }
  // Forwarded after the recording step, with the original arguments, so the program sees the same
  // result whether or not it is being recorded.
  return real(a...);
}

// The size of one element of type. The default of 4 covers GL_UNSIGNED_INT, GL_INT, GL_FLOAT and
// the 8_8_8_8 types.
size_t typeBytes(GLenum type) {
  switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
      return 1;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
      return 2;
    default:
      return 4;
  }
}

// Components per pixel. The default of 1 covers the single-component formats, such as
// GL_LUMINANCE, GL_ALPHA and GL_DEPTH_COMPONENT.
size_t formatComponents(GLenum format) {
  switch (format) {
    case GL_RGBA:
    case GL_BGRA:
      return 4;
    case GL_RGB:
    case GL_BGR:
      return 3;
    case GL_LUMINANCE_ALPHA:
      return 2;
    default:
      return 1;
  }
}

// In these types one element holds a whole pixel, so its size must not be multiplied by the number
// of components.
bool packedType(GLenum type) {
  return type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1 ||
         type == GL_UNSIGNED_INT_8_8_8_8 || type == GL_UNSIGNED_INT_8_8_8_8_REV;
}

// The bytes of a width x height image as glTexImage2D reads them (no row length or skips: the
// program sets none).
size_t imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type) {
  // An empty image has no bytes to copy; this also keeps negative sizes out of the unsigned
  // arithmetic below.
  if (width <= 0 || height <= 0) return 0;
  // GL_RGB with GL_UNSIGNED_SHORT_5_6_5 gives 2 bytes, where GL_RGB with GL_UNSIGNED_BYTE gives 3
  // * 1 = 3.
  const size_t pixel = packedType(type) ? typeBytes(type) : formatComponents(format) * typeBytes(type);
  const size_t align = static_cast<size_t>(state().unpackAlignment > 0 ? state().unpackAlignment : 1);
  // GL starts each row at a multiple of the unpack alignment. Five GL_RGB byte pixels take 15
  // bytes, which alignment 4 rounds up to 16, so two such rows count as 32.
  const size_t row = (static_cast<size_t>(width) * pixel + align - 1) / align * align;
  return row * static_cast<size_t>(height);
}

// Vertex arrays read from the program's memory at the draw are not copied: such a frame is not
// kept whole.
bool clientArrays = false;

// With no array buffer bound the pointer is an address in program memory, and how much is read
// there is known only at the draw. The name is reported; the caller still keeps the call with its
// raw pointer.
void vertexPointer(const char* name) {
  if (state().on && state().arrayBuffer == 0) {
    clientArrays = true;
    miss(name);
  }
}

// Number of values behind a parameter vector: four for the colour parameter, one for any other.
size_t vectorCount(GLenum pname, GLenum colour) { return pname == colour ? 4 : 1; }

}  // namespace

// Begins an empty recording and drops the previous one. The buffer bindings and the unpack
// alignment are left alone on purpose: they mirror GL state that lasts from frame to frame, and
// clearing them would make the next pointer be misread.
void start() {
  State& s = state();
  s.ops.clear();
  s.closures.clear();
  s.data.clear();
  s.missing.clear();
  s.mapped.clear();
  s.on = true;
}

// The recording stays available to replay, calls, bytes and unsupported until the next start.
void stop() { state().on = false; }
bool recording() { return state().on; }

// Runs the kept calls in their original order and can be repeated, since it changes neither arena.
// The GL objects the calls name must still exist, and the context they were recorded in must be
// current.
void replay() {
  const State& s = state();
  // Can be taken once for the whole loop, because the closures add nothing to the arena.
  const uint8_t* data = s.data.data();
  for (const Op& op : s.ops) op.run(&s.closures[op.at], data);
}

size_t calls() { return state().ops.size(); }
// Includes the padding that copyIn puts between copies.
size_t bytes() { return state().data.size(); }

// The names come out sorted, separated by spaces. An empty string means that no call was reported.
std::string unsupported() {
  std::string out;
  for (const std::string& n : state().missing) out += (out.empty() ? "" : " ") + n;
  return out;
}

}  // namespace glrec

using glrec::call;
using glrec::kRaw;
using glrec::Slot;

// Gives a wrapper its own static Slot. The closing (void)0 takes the semicolon written after the
// macro.
#define GLREC_SLOT(name) \
  static Slot slot{#name};  \
  (void)0

extern "C" {

// Wrappers for calls without input pointers: copyIndex is -1, so any pointer among the arguments
// has to be an output.
#define GLREC_CALL(ret, name, params, args) \
  ret name params {                          \
    static Slot slot{#name};                 \
    return call<ret>(slot, -1, 0 GLREC_ARGS args); \
  }
// args arrives in parentheses, so GLREC_ARGS args becomes a macro call that unwraps the list.
// __VA_OPT__ puts in the leading comma only when there are arguments, which lets functions without
// parameters use the same macro.
#define GLREC_ARGS(...) __VA_OPT__(, ) __VA_ARGS__
// Expands to nothing here, because these functions are written out by hand below. The table at the
// end reads the same list and gives them an entry.
#define GLREC_HAND(ret, name, params, args)
// For calls whose argument 1 is the input vector. That parameter has to be named v, since
// sizeof(*v) supplies the element size.
#define GLREC_VECTOR(ret, name, params, args, n)     \
  ret name params {                                   \
    static Slot slot{#name};                          \
    return call<ret>(slot, 1, (n) * sizeof(*v) GLREC_ARGS args); \
  }
#include "bench/GlFrameCalls.inc"
#undef GLREC_CALL
#undef GLREC_HAND
#undef GLREC_VECTOR

// ---- buffer bindings and uploads ----
#define GLREC_BIND(name)                                                \
  void name(GLenum target, GLuint buffer) {                             \
    GLREC_SLOT(name);                                                   \
    glrec::State& s = glrec::state();                                   \
    if (target == GL_ARRAY_BUFFER) s.arrayBuffer = buffer;              \
    if (target == GL_ELEMENT_ARRAY_BUFFER) s.elementBuffer = buffer;    \
    if (target == GL_PIXEL_UNPACK_BUFFER) s.unpackBuffer = buffer;      \
    if (target == GL_PIXEL_PACK_BUFFER) s.packBuffer = buffer;          \
    call<void>(slot, -1, 0, target, buffer);                            \
  }
// The wrapper updates the mirrored binding whether or not recording is on, and a target other than
// the four it tests is forwarded without being mirrored.
GLREC_BIND(glBindBuffer)
GLREC_BIND(glBindBufferARB)

#define GLREC_BUFFER_DATA(name)                                                          \
  void name(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {           \
    GLREC_SLOT(name);                                                                    \
    call<void>(slot, 2, static_cast<size_t>(size > 0 ? size : 0), target, size, data, usage); \
  }
GLREC_BUFFER_DATA(glBufferData)
GLREC_BUFFER_DATA(glBufferDataARB)

#define GLREC_BUFFER_SUB_DATA(name)                                                          \
  void name(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {            \
    GLREC_SLOT(name);                                                                        \
    call<void>(slot, 3, static_cast<size_t>(size > 0 ? size : 0), target, offset, size, data); \
  }
GLREC_BUFFER_SUB_DATA(glBufferSubData)
GLREC_BUFFER_SUB_DATA(glBufferSubDataARB)

// A mapped buffer is kept as its map, the bytes the program wrote by the unmap and the unmap.
#define GLREC_MAP(name)                                                         \
  void* name(GLenum target, GLenum access) {                                    \
    GLREC_SLOT(name);                                                           \
    using F = void* (*)(GLenum, GLenum);                                        \
    void* p = slot.get<F>()(target, access);                                    \
    if (glrec::state().on) glrec::state().mapped.push_back({target, p});        \
    return p;                                                                   \
  }
GLREC_MAP(glMapBuffer)
GLREC_MAP(glMapBufferARB)

#define GLREC_UNMAP(name)                                                                       \
  GLboolean name(GLenum target) {                                                               \
    GLREC_SLOT(name);                                                                           \
    using F = GLboolean (*)(GLenum);                                                            \
    glrec::State& s = glrec::state();                                                           \
    if (s.on) {                                                                                 \
      void* address = nullptr;                                                                  \
      for (size_t i = s.mapped.size(); i-- > 0;) {                                              \
        if (s.mapped[i].target == target) {                                                     \
          address = s.mapped[i].address;                                                        \
          s.mapped.erase(s.mapped.begin() + static_cast<std::ptrdiff_t>(i));                    \
          break;                                                                                \
        }                                                                                       \
      }                                                                                         \
      GLint size = 0;                                                                           \
      static Slot parameter{"glGetBufferParameteriv"};                                          \
      parameter.get<void (*)(GLenum, GLenum, GLint*)>()(target, GL_BUFFER_SIZE, &size);         \
      if (address == nullptr || size <= 0) {                                                    \
        glrec::miss(#name);                                                                     \
      } else {                                                                                  \
        const size_t at = glrec::copyIn(address, static_cast<size_t>(size));                    \
        static Slot mapper{"glMapBuffer"};                                                      \
        auto map = mapper.get<void* (*)(GLenum, GLenum)>();                                     \
        auto unmap = slot.get<F>();                                                             \
        glrec::push([map, unmap, target, at, size](const uint8_t* data) {                       \
          void* p = map(target, GL_WRITE_ONLY);                                                 \
          if (p != nullptr) std::memcpy(p, data + at, static_cast<size_t>(size));               \
          unmap(target);                                                                        \
        });                                                                                     \
      }                                                                                         \
    }                                                                                           \
    return slot.get<F>()(target);                                                               \
  }
GLREC_UNMAP(glUnmapBuffer)
GLREC_UNMAP(glUnmapBufferARB)

// ---- vertex arrays and draws ----
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer) {
  // The pointer is argument 5, counted from 0. Naming it as copyIndex with kRaw keeps the call
  // although the pointer is const, and replays the offset unchanged.
  GLREC_SLOT(glVertexAttribPointer);
  glrec::vertexPointer("glVertexAttribPointer (client memory)");
  call<void>(slot, 5, kRaw, index, size, type, normalized, stride, pointer);
}
void glVertexAttribPointerARB(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                              const void* pointer) {
  GLREC_SLOT(glVertexAttribPointerARB);
  glrec::vertexPointer("glVertexAttribPointerARB (client memory)");
  call<void>(slot, 5, kRaw, index, size, type, normalized, stride, pointer);
}
// The three array calls with this signature differ only in name; their pointer is argument 3.
#define GLREC_POINTER4(name)                                                  \
  void name(GLint size, GLenum type, GLsizei stride, const void* pointer) {   \
    GLREC_SLOT(name);                                                         \
    glrec::vertexPointer(#name " (client memory)");                           \
    call<void>(slot, 3, kRaw, size, type, stride, pointer);                   \
  }
GLREC_POINTER4(glVertexPointer)
GLREC_POINTER4(glColorPointer)
GLREC_POINTER4(glTexCoordPointer)
void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
  // There is no size parameter here, so the pointer moves up to argument 2.
  GLREC_SLOT(glNormalPointer);
  glrec::vertexPointer("glNormalPointer (client memory)");
  call<void>(slot, 2, kRaw, type, stride, pointer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  GLREC_SLOT(glDrawArrays);
  // Only plain values are passed, so there is nothing to copy.
  call<void>(slot, -1, 0, mode, first, count);
}
void glDrawArraysEXT(GLenum mode, GLint first, GLsizei count) {
  GLREC_SLOT(glDrawArraysEXT);
  call<void>(slot, -1, 0, mode, first, count);
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  GLREC_SLOT(glDrawElements);
  // Without an element buffer the indices are in program memory and are copied: 6 indices of
  // GL_UNSIGNED_SHORT make 12 bytes. With one bound, the pointer is an offset and is kept raw.
  const size_t n = glrec::state().elementBuffer != 0 ? kRaw : static_cast<size_t>(count) * glrec::typeBytes(type);
  call<void>(slot, 3, n, mode, count, type, indices);
}
// start and end only bound the index values, so the bytes to copy depend on count and type alone,
// as in glDrawElements.
#define GLREC_DRAW_RANGE(name)                                                                                   \
  void name(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {             \
    GLREC_SLOT(name);                                                                                            \
    const size_t n = glrec::state().elementBuffer != 0 ? kRaw : static_cast<size_t>(count) * glrec::typeBytes(type); \
    call<void>(slot, 5, n, mode, start, end, count, type, indices);                                              \
  }
GLREC_DRAW_RANGE(glDrawRangeElements)
GLREC_DRAW_RANGE(glDrawRangeElementsEXT)

#define GLREC_DRAW_BUFFERS(name)                                                        \
  void name(GLsizei n, const GLenum* bufs) {                                             \
    GLREC_SLOT(name);                                                                    \
    call<void>(slot, 1, static_cast<size_t>(n > 0 ? n : 0) * sizeof(GLenum), n, bufs);   \
  }
GLREC_DRAW_BUFFERS(glDrawBuffers)
GLREC_DRAW_BUFFERS(glDrawBuffersARB)

// ---- textures and pixels ----
void glPixelStorei(GLenum pname, GLint param) {
  GLREC_SLOT(glPixelStorei);
  // Followed even outside a recording, because imageBytes needs the alignment in force at the
  // upload, which may have been set long before. Other parameters are only forwarded.
  if (pname == GL_UNPACK_ALIGNMENT) glrec::state().unpackAlignment = param;
  call<void>(slot, -1, 0, pname, param);
}
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
  GLREC_SLOT(glTexImage2D);
  // With an unpack buffer bound, pixels is an offset into it. Otherwise the image is copied, and a
  // null pointer, which asks for storage without contents, is replayed as null.
  const size_t n = glrec::state().unpackBuffer != 0 ? kRaw : glrec::imageBytes(width, height, format, type);
  call<void>(slot, 8, n, target, level, internalformat, width, height, border, format, type, pixels);
}
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels) {
  GLREC_SLOT(glTexSubImage2D);
  // The size is that of the updated rectangle and not of the whole texture.
  const size_t n = glrec::state().unpackBuffer != 0 ? kRaw : glrec::imageBytes(width, height, format, type);
  call<void>(slot, 8, n, target, level, xoffset, yoffset, width, height, format, type, pixels);
}
// Compressed data has no rows of pixels to measure, so the caller's imageSize gives the bytes to
// copy, with a negative size counting as 0.
#define GLREC_COMPRESSED_IMAGE(name)                                                                          \
  void name(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border,     \
            GLsizei imageSize, const void* data) {                                                              \
    GLREC_SLOT(name);                                                                                           \
    const size_t n = glrec::state().unpackBuffer != 0 ? kRaw : static_cast<size_t>(imageSize > 0 ? imageSize : 0); \
    call<void>(slot, 7, n, target, level, internalformat, width, height, border, imageSize, data);              \
  }
GLREC_COMPRESSED_IMAGE(glCompressedTexImage2D)
GLREC_COMPRESSED_IMAGE(glCompressedTexImage2DARB)
#define GLREC_COMPRESSED_SUB_IMAGE(name)                                                                      \
  void name(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,           \
            GLenum format, GLsizei imageSize, const void* data) {                                               \
    GLREC_SLOT(name);                                                                                           \
    const size_t n = glrec::state().unpackBuffer != 0 ? kRaw : static_cast<size_t>(imageSize > 0 ? imageSize : 0); \
    call<void>(slot, 8, n, target, level, xoffset, yoffset, width, height, format, imageSize, data);            \
  }
GLREC_COMPRESSED_SUB_IMAGE(glCompressedTexSubImage2D)
GLREC_COMPRESSED_SUB_IMAGE(glCompressedTexSubImage2DARB)

// Read back into a pack buffer (an offset) or into memory, which a replay points at scratch room
// of the same size.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
  GLREC_SLOT(glReadPixels);
  using F = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  // Kept by hand and not through call, which would offer a fixed 64 KiB of scratch memory whatever
  // the size of the image.
  F real = slot.get<F>();
  if (glrec::state().on) {
    // Read at recording time, because the binding may be a different one by the time of the
    // replay.
    const bool packed = glrec::state().packBuffer != 0;
    // Three extra pixels for each row leave space for padding to the default pack alignment of 4.
    // A 5 x 2 GL_RGB image of bytes gets (5 + 3) * 2 * 3 = 48 bytes, and its padded rows need 2 *
    // 16 = 32.
    const size_t room = (static_cast<size_t>(width > 0 ? width : 0) + 3) * static_cast<size_t>(height > 0 ? height : 0) *
                        glrec::formatComponents(format) * glrec::typeBytes(type);
    glrec::push([real, x, y, width, height, format, type, pixels, packed, room](const uint8_t*) {
      // With a pack buffer the recorded value is an offset and is passed on; otherwise the pixels
      // land in scratch memory.
      real(x, y, width, height, format, type, packed ? pixels : glrec::scratch(room));
    });
  }
  real(x, y, width, height, format, type, pixels);
}

// ---- parameter vectors ----
void glFogfv(GLenum pname, const GLfloat* params) {
  GLREC_SLOT(glFogfv);
  // GL_FOG_COLOR copies 4 floats, 16 bytes; the other parameters copy one float.
  call<void>(slot, 1, glrec::vectorCount(pname, GL_FOG_COLOR) * sizeof(GLfloat), pname, params);
}

// The vector is the only argument, and its length is fixed by the function: 16 floats copy 64
// bytes, 16 doubles 128.
#define GLREC_FIXED1(name, T, n)                          \
  void name(const T* v) {                                 \
    GLREC_SLOT(name);                                     \
    call<void>(slot, 0, (n) * sizeof(T), v);              \
  }
GLREC_FIXED1(glLoadTransposeMatrixf, GLfloat, 16)
GLREC_FIXED1(glLoadTransposeMatrixfARB, GLfloat, 16)
GLREC_FIXED1(glLoadTransposeMatrixd, GLdouble, 16)
GLREC_FIXED1(glLoadTransposeMatrixdARB, GLdouble, 16)
GLREC_FIXED1(glMultTransposeMatrixf, GLfloat, 16)
GLREC_FIXED1(glMultTransposeMatrixfARB, GLfloat, 16)
GLREC_FIXED1(glMultTransposeMatrixd, GLdouble, 16)
GLREC_FIXED1(glMultTransposeMatrixdARB, GLdouble, 16)

#define GLREC_MULTI_TEX(name)                             \
  void name(GLenum target, const GLfloat* v) {            \
    GLREC_SLOT(name);                                     \
    call<void>(slot, 1, 2 * sizeof(GLfloat), target, v);  \
  }
GLREC_MULTI_TEX(glMultiTexCoord2fv)
GLREC_MULTI_TEX(glMultiTexCoord2fvARB)

#define GLREC_PROGRAM_PARAMETER(name, T)                              \
  void name(GLenum target, GLuint index, const T* params) {           \
    GLREC_SLOT(name);                                                 \
    call<void>(slot, 2, 4 * sizeof(T), target, index, params);        \
  }
GLREC_PROGRAM_PARAMETER(glProgramEnvParameter4fvARB, GLfloat)
GLREC_PROGRAM_PARAMETER(glProgramLocalParameter4fvARB, GLfloat)
GLREC_PROGRAM_PARAMETER(glProgramEnvParameter4dvARB, GLdouble)
GLREC_PROGRAM_PARAMETER(glProgramLocalParameter4dvARB, GLdouble)

#define GLREC_PROGRAM_PARAMETERS(name)                                                                   \
  void name(GLenum target, GLuint index, GLsizei count, const GLfloat* params) {                         \
    GLREC_SLOT(name);                                                                                    \
    call<void>(slot, 3, static_cast<size_t>(count > 0 ? count : 0) * 4 * sizeof(GLfloat), target, index, count, \
               params);                                                                                  \
  }
GLREC_PROGRAM_PARAMETERS(glProgramEnvParameters4fvEXT)
GLREC_PROGRAM_PARAMETERS(glProgramLocalParameters4fvEXT)

#define GLREC_UNIFORM(name, T, n)                                                                    \
  void name(GLint location, GLsizei count, const T* value) {                                         \
    GLREC_SLOT(name);                                                                                \
    call<void>(slot, 2, static_cast<size_t>(count > 0 ? count : 0) * (n) * sizeof(T), location, count, value); \
  }
GLREC_UNIFORM(glUniform1fv, GLfloat, 1)
GLREC_UNIFORM(glUniform2fv, GLfloat, 2)
GLREC_UNIFORM(glUniform3fv, GLfloat, 3)
GLREC_UNIFORM(glUniform4fv, GLfloat, 4)
GLREC_UNIFORM(glUniform1iv, GLint, 1)
GLREC_UNIFORM(glUniform2iv, GLint, 2)
GLREC_UNIFORM(glUniform3iv, GLint, 3)
GLREC_UNIFORM(glUniform4iv, GLint, 4)
GLREC_UNIFORM(glUniform1fvARB, GLfloat, 1)
GLREC_UNIFORM(glUniform2fvARB, GLfloat, 2)
GLREC_UNIFORM(glUniform3fvARB, GLfloat, 3)
GLREC_UNIFORM(glUniform4fvARB, GLfloat, 4)
GLREC_UNIFORM(glUniform1ivARB, GLint, 1)
GLREC_UNIFORM(glUniform2ivARB, GLint, 2)
GLREC_UNIFORM(glUniform3ivARB, GLint, 3)
GLREC_UNIFORM(glUniform4ivARB, GLint, 4)

#define GLREC_UNIFORM_MATRIX(name, n)                                                                     \
  void name(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {                   \
    GLREC_SLOT(name);                                                                                     \
    call<void>(slot, 3, static_cast<size_t>(count > 0 ? count : 0) * (n) * (n) * sizeof(GLfloat), location, count, \
               transpose, value);                                                                         \
  }
GLREC_UNIFORM_MATRIX(glUniformMatrix2fv, 2)
GLREC_UNIFORM_MATRIX(glUniformMatrix3fv, 3)
GLREC_UNIFORM_MATRIX(glUniformMatrix4fv, 4)
GLREC_UNIFORM_MATRIX(glUniformMatrix2fvARB, 2)
GLREC_UNIFORM_MATRIX(glUniformMatrix3fvARB, 3)
GLREC_UNIFORM_MATRIX(glUniformMatrix4fvARB, 4)

// ---- the buffer swap and the look-up of entry points ----
void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  // Not passed through call, because Display* is a pointer to non-const: call would take it for an
  // output and replay the swap with scratch memory in place of the display.
  GLREC_SLOT(glXSwapBuffers);
  using F = void (*)(Display*, GLXDrawable);
  F real = slot.get<F>();
  // The swap is part of the recording, so a replay also presents the frame. The display has to be
  // open and the drawable alive at that time.
  if (glrec::state().on) glrec::push([real, display, drawable](const uint8_t*) { real(display, drawable); });
  real(display, drawable);
}

}  // extern "C"

namespace {

// Pairs a GL name with its wrapper. The address has the generic function type, so the caller must
// cast it back to the real signature before calling.
struct Entry {
  const char* name;
  void (*address)();
};

// Every name above, so that the entry points the program looks up are the recorder's too.
const Entry kEntries[] = {
#define GLREC_CALL(ret, name, params, args) {#name, reinterpret_cast<void (*)()>(&::name)},
#define GLREC_HAND(ret, name, params, args) {#name, reinterpret_cast<void (*)()>(&::name)},
#define GLREC_VECTOR(ret, name, params, args, n) {#name, reinterpret_cast<void (*)()>(&::name)},
#include "bench/GlFrameCalls.inc"
#undef GLREC_CALL
#undef GLREC_HAND
#undef GLREC_VECTOR
    {"glXSwapBuffers", reinterpret_cast<void (*)()>(&::glXSwapBuffers)},
};

// Answers a look-up with the wrapper if the table has the name, and otherwise asks the system.
// Calls through a system pointer go past the recorder, so a function the program looks up must be
// in the table to be recorded.
__GLXextFuncPtr lookUp(const GLubyte* name, const char* via) {
  for (const Entry& e : kEntries) {
    if (std::strcmp(e.name, reinterpret_cast<const char*>(name)) == 0) return e.address;
  }
  using F = __GLXextFuncPtr (*)(const GLubyte*);
  // RTLD_NEXT again skips this program's own definition, which would lead straight back into
  // lookUp.
  static F real = reinterpret_cast<F>(dlsym(RTLD_NEXT, via));
  return real != nullptr ? real(name) : nullptr;
}

}  // namespace

extern "C" {
// Both look-up functions are defined, so a program that uses either one gets the wrappers.
__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) { return lookUp(name, "glXGetProcAddressARB"); }
__GLXextFuncPtr glXGetProcAddress(const GLubyte* name) { return lookUp(name, "glXGetProcAddress"); }
}
