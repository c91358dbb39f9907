// The Cg layer: live sets of contexts and programs, the pass-through compile and the errors.
#include "engine/shader/cg/cg.h"

#include "engine/shader/cg/cg_preprocess.h"

#include <cstring>
#include <set>
#include <string>

// The context pointer lets cgDestroyProgram unlink a program from its owner. It stays valid for
// the program's whole life, because cgDestroyContext deletes a context's programs before the
// context.
struct _CGprogram {
  CGcontext context;
  CGprofile profile;
  std::string compiled;
};

// The set names the programs that are freed with the context. The listing belongs to the latest
// cgCreateProgram on this context, not to one program.
struct _CGcontext {
  std::set<CGprogram> programs;
  std::string listing;
};

namespace {

// A function-local static is built on first use, so a call made during another unit's static
// initialisation still finds a constructed set.
std::set<CGcontext>& contexts() {
  static std::set<CGcontext> live;
  return live;
}

std::set<CGprogram>& programs() {
  static std::set<CGprogram> live;
  return live;
}

CGerrorCallbackFunc g_callback = nullptr;
CGerror g_error = CG_NO_ERROR;
const char* (*g_extensionSource)() = nullptr;
uint32_t g_createCalls = 0;

void raise(CGerror error) {
  // The error is stored before the callback runs, so the callback can read it with cgGetError. A
  // later error overwrites one that nobody has read yet.
  g_error = error;
  if (g_callback != nullptr) g_callback();
}

// Whether the line starting at p (ending at the next newline or end) is exactly word, up to
// trailing spaces, tabs and a carriage return.
bool lineIs(const char* p, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(end - p) < n || std::memcmp(p, word, n) != 0) return false;
  // Checking the tail makes "END" followed by spaces and a carriage return match, while "ENDIF"
  // does not.
  for (p += n; p < end && *p != '\n'; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r') return false;
  }
  return true;
}

// The compiled text of source for the header, or false with why: the header at the start of a
// line, then an "END" line after it.
bool passThrough(const char* source, const char* header, std::string* out, std::string* why) {
  const size_t headerLength = std::strlen(header);
  const char* end = source + std::strlen(source);
  const char* start = nullptr;
  for (const char* line = source; line < end;) {
    const char* next = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
    const char* lineEnd = next != nullptr ? next : end;
    if (start == nullptr) {
      // This is a prefix match, so more text may follow the header on its line. Only the first
      // such line sets start; from then on the loop looks just for "END".
      if (static_cast<size_t>(lineEnd - line) >= headerLength && std::memcmp(line, header, headerLength) == 0)
        start = line;
    } else if (lineIs(line, lineEnd, "END")) {
      // The copy runs to the end of the source, not to the "END" line, so lines after "END" are
      // kept while those before the header are dropped. The why text stays untouched on success.
      out->assign(start, end);
      return true;
    }
    if (next == nullptr) break;
    line = next + 1;
  }
  *why = start == nullptr ? std::string("no line begins with \"") + header + "\""
                          : std::string("no \"END\" line follows its \"") + header + "\" line";
  return false;
}

}  // namespace

CGcontext cgCreateContext() {
  CGcontext context = new _CGcontext;
  contexts().insert(context);
  return context;
}

void cgDestroyContext(CGcontext context) {
  // Erasing by pointer value is both the check and the removal, so an unknown, null or already
  // destroyed handle raises the error without being dereferenced.
  if (contexts().erase(context) == 0) {
    raise(CG_INVALID_CONTEXT_HANDLE_ERROR);
    return;
  }
  // The programs are deleted directly because cgDestroyProgram would erase from the very set this
  // loop is walking.
  for (CGprogram program : context->programs) {
    programs().erase(program);
    delete program;
  }
  delete context;
}

CGbool cgIsContext(CGcontext context) { return contexts().count(context) != 0 ? 1 : 0; }

CGbool cgIsProgram(CGprogram program) { return programs().count(program) != 0 ? 1 : 0; }

void cgSetErrorCallback(CGerrorCallbackFunc func) { g_callback = func; }

CGerrorCallbackFunc cgGetErrorCallback() { return g_callback; }

CGerror cgGetError() {
  const CGerror error = g_error;
  g_error = CG_NO_ERROR;
  return error;
}

const char* cgGetErrorString(CGerror error) {
  switch (error) {
    case CG_NO_ERROR: return "CG ERROR : No error has occurred.";
    case CG_COMPILER_ERROR: return "CG ERROR : The compile returned an error.";
    case CG_INVALID_PARAMETER_ERROR: return "CG ERROR : The parameter used is invalid.";
    case CG_INVALID_PROFILE_ERROR: return "CG ERROR : The profile is not supported.";
    case CG_INVALID_CONTEXT_HANDLE_ERROR: return "CG ERROR : Invalid context handle.";
    case CG_INVALID_PROGRAM_HANDLE_ERROR: return "CG ERROR : Invalid program handle.";
    case CG_INVALID_ENUMERANT_ERROR: return "CG ERROR : Invalid enumerant.";
  }
  return "CG ERROR : Unknown error.";
}

CGprogram cgCreateProgram(CGcontext context, CGenum program_type, const char* program, CGprofile profile,
                          const char* entry, const char** /*args*/) {
  // Counted before any check, so calls that fail are included.
  ++g_createCalls;
  if (!cgIsContext(context)) {
    raise(CG_INVALID_CONTEXT_HANDLE_ERROR);
    return nullptr;
  }
  // Cleared up front because nothing writes the listing on success. Each failure below fills it
  // before raising the error, so the callback can already read the reason.
  context->listing.clear();
  if (program_type != CG_SOURCE || program == nullptr) {
    context->listing = "no source text";
    raise(CG_INVALID_ENUMERANT_ERROR);
    return nullptr;
  }
  const char* header = nullptr;
  if (profile == CG_PROFILE_ARBVP1) header = "!!ARBvp1.0";
  if (profile == CG_PROFILE_ARBFP1) header = "!!ARBfp1.0";
  if (header == nullptr) {
    context->listing = "the profile " + std::to_string(static_cast<int32_t>(profile)) + " is not supported";
    raise(CG_INVALID_PROFILE_ERROR);
    return nullptr;
  }
  if (entry == nullptr || std::strcmp(entry, "main") != 0) {
    context->listing = "the entry is not \"main\"";
    raise(CG_COMPILER_ERROR);
    return nullptr;
  }
  // The directives first: the header and the program may sit inside conditional groups.
  std::string preprocessed;
  if (!zirn_cg::preprocess(program, &preprocessed)) {
    context->listing = "a preprocessor directive cannot be carried out";
    raise(CG_COMPILER_ERROR);
    return nullptr;
  }
  std::string compiled;
  if (!passThrough(preprocessed.c_str(), header, &compiled, &context->listing)) {
    raise(CG_COMPILER_ERROR);
    return nullptr;
  }
  CGprogram made = new _CGprogram{context, profile, std::move(compiled)};
  // Both sets must hold the program: the context's set so that it is freed with its owner, the
  // global one so that cgIsProgram accepts the handle.
  context->programs.insert(made);
  programs().insert(made);
  return made;
}

void cgDestroyProgram(CGprogram program) {
  if (programs().erase(program) == 0) {
    raise(CG_INVALID_PROGRAM_HANDLE_ERROR);
    return;
  }
  // The program was live, so its context is too, and this access is valid. Without the unlinking,
  // cgDestroyContext would delete the program a second time.
  program->context->programs.erase(program);
  delete program;
}

const char* cgGetLastListing(CGcontext context) {
  if (!cgIsContext(context)) return nullptr;
  // The pointer looks into the context's string, so the next cgCreateProgram on the context or its
  // destruction invalidates it.
  return context->listing.c_str();
}

const char* cgGetProgramString(CGprogram program, CGenum pname) {
  if (!cgIsProgram(program)) {
    raise(CG_INVALID_PROGRAM_HANDLE_ERROR);
    return nullptr;
  }
  if (pname != CG_COMPILED_PROGRAM) {
    raise(CG_INVALID_ENUMERANT_ERROR);
    return nullptr;
  }
  return program->compiled.c_str();
}

CGbool cgGLIsProfileSupported(CGprofile profile) {
  // The string is fetched anew on each call and not cached, so the answer follows the currently
  // installed source.
  const char* extensions = g_extensionSource != nullptr ? g_extensionSource() : nullptr;
  if (extensions == nullptr) return 0;
  if (profile == CG_PROFILE_ARBVP1) return std::strstr(extensions, "GL_ARB_vertex_program") != nullptr ? 1 : 0;
  if (profile == CG_PROFILE_ARBFP1) return std::strstr(extensions, "GL_ARB_fragment_program") != nullptr ? 1 : 0;
  return 0;
}

void cgGLSetExtensionSource(const char* (*source)()) { g_extensionSource = source; }

uint32_t cgStandInCreateProgramCalls() { return g_createCalls; }
