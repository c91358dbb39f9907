// The engine's own Cg layer: the calls and values the shader manager uses, with the
// compilation reduced to a pass-through. The programs are written in ARB assembly behind a
// block of define lines and include files, so "compiling" first carries out the preprocessor
// directives (cg_preprocess.h: defines and conditional groups) and then keeps the text from
// the first line that begins with the profile's header ("!!ARBvp1.0" or "!!ARBfp1.0") to the
// end. A source with a bad directive, without that header, of the other profile, or without
// an "END" line after it, fails like a compile error: the error is recorded and the callback
// called.
//
// Handles are checked against the live sets, so a freed or foreign handle is never
// dereferenced.
#pragma once

#include <cstdint>

struct _CGcontext;
struct _CGprogram;
using CGcontext = _CGcontext*;
using CGprogram = _CGprogram*;
using CGbool = int;
using CGerrorCallbackFunc = void (*)();

enum CGprofile : int32_t {
  CG_PROFILE_UNKNOWN = 6145,
  CG_PROFILE_VP20 = 6146,
  CG_PROFILE_FP20 = 6147,
  CG_PROFILE_VP30 = 6148,
  CG_PROFILE_FP30 = 6149,
  CG_PROFILE_ARBVP1 = 6150,
  CG_PROFILE_FP40 = 6151,
  CG_PROFILE_ARBFP1 = 7000,
  CG_PROFILE_VP40 = 7001,
};

enum CGenum : int32_t {
  CG_SOURCE = 4112,
  CG_OBJECT = 4113,
  CG_COMPILED_PROGRAM = 4106,
  CG_PROGRAM_SOURCE = 4102,
  CG_PROGRAM_ENTRY = 4103,
  CG_PROGRAM_PROFILE = 4104,
};

enum CGerror : int32_t {
  CG_NO_ERROR = 0,
  CG_COMPILER_ERROR = 1,
  CG_INVALID_PARAMETER_ERROR = 2,
  CG_INVALID_PROFILE_ERROR = 3,
  CG_INVALID_CONTEXT_HANDLE_ERROR = 16,
  CG_INVALID_PROGRAM_HANDLE_ERROR = 17,
  CG_INVALID_ENUMERANT_ERROR = 22,
};

CGcontext cgCreateContext();
// Frees the context's programs with it.
void cgDestroyContext(CGcontext context);
CGbool cgIsContext(CGcontext context);
CGbool cgIsProgram(CGprogram program);

void cgSetErrorCallback(CGerrorCallbackFunc func);
CGerrorCallbackFunc cgGetErrorCallback();
// The last error, cleared by the call.
CGerror cgGetError();
const char* cgGetErrorString(CGerror error);

// program_type CG_SOURCE, entry "main", args ignored. Null on failure, with the reason in the
// context's listing.
CGprogram cgCreateProgram(CGcontext context, CGenum program_type, const char* program, CGprofile profile,
                          const char* entry, const char** args);
void cgDestroyProgram(CGprogram program);
// What the context's last cgCreateProgram said: empty after a compile that went through, the
// reason after one that failed. Null for a handle that is no context.
const char* cgGetLastListing(CGcontext context);
// CG_COMPILED_PROGRAM: the assembly text, valid until cgDestroyProgram. Null otherwise.
const char* cgGetProgramString(CGprogram program, CGenum pname);

// ARBVP1 and ARBFP1 where the GL's extension string names "GL_ARB_vertex_program" and
// "GL_ARB_fragment_program"; the other profiles are never supported.
CGbool cgGLIsProfileSupported(CGprofile profile);
// Where cgGLIsProfileSupported reads the GL's extension string (the GL side installs it;
// without it no profile is supported).
void cgGLSetExtensionSource(const char* (*source)());

// Test hook: how many times cgCreateProgram has been called in the process.
uint32_t cgStandInCreateProgramCalls();
