// zuvo::trace: the developer's traces (a card record's bytes as they go to the unit, the
// unit's answer words, a field's set-up, a sound stream's ids). They tell how the parts work,
// which an operator's console has no use for: they are written only when the environment has
// VANTOR_TRACE=1 (read once, at the first trace). Each call writes one line, whole, in one
// write to the standard error stream, so that the lines of several threads never run into
// each other (a line without its newline gets one).
#pragma once

#include <cstdarg>

namespace zuvo {

// Whether traces are written (VANTOR_TRACE=1).
bool traceOn();
// One trace line.
void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void vtrace(const char* fmt, va_list args);
// Reads VANTOR_TRACE again at the next trace (for the tests, which set it).
void traceReread();

}  // namespace zuvo
