// The frame-cost benchmarks' recorder of GL calls. Linked into a benchmark program, it stands in
// front of every GL entry point the program calls (the program's own definitions of the GL
// names win over the system library's, and the GLX look-up of entry points hands out the
// recorder's): each call goes on to the system's GL, and while a recording runs it is also
// kept with its arguments and with copies of the bytes it hands over (buffer and texture
// uploads, parameter vectors, index lists), so that the frame can be replayed later on the same
// context without the program: the GL work of the frame alone.
//
// A call whose pointers the recorder does not know how to copy is not kept; its name is
// listed by unsupported(), and a benchmark treats such a recording as no peer. Objects the
// frame made or deleted itself (glGen*, glDelete*) count as unsupported as well: a replay
// would find other names.
#pragma once

#include <cstddef>
#include <string>

namespace glrec {

// Forgets the last recording and keeps every call from now on.
void start();
void stop();
bool recording();
// The kept calls in their order, on the current context.
void replay();
size_t calls();
size_t bytes();  // the copied bytes the calls hand over
// The names of the calls that could not be kept, one of each, separated by blanks; empty
// when the recording is whole.
std::string unsupported();

}  // namespace glrec
