// The report of a fatal signal: a program that faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) or
// aborts (SIGABRT, which the C library's heap checks raise) writes the signal, the thread and a
// backtrace to stderr before it ends, so that a crash seen once in a log can be read without a
// core file. The process still ends by the signal (exit status 128 + signal), as it would have.
#pragma once

namespace zuvo {

// The line that opens a report, followed by the signal's number and name.
inline constexpr const char* kFatalSignalMark = "fatal signal ";

// Installs the report for the five signals, once per process, before any thread starts (the
// calling thread gets an alternate signal stack, so that a stack overflow still reports).
void installFatalSignalReport();

}  // namespace zuvo
