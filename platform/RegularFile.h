// Opening a file named by data, a script or a setting for a whole read. Such a name may turn
// out to be a folder (which opens for reading and measures as an enormous length), a FIFO
// (whose open waits for a writer for ever) or a device (endless bytes): only a regular file
// of a size the reader can hold is opened, the check made on the opened descriptor itself, so
// that nothing can be put in the file's place between the check and the read.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zuvo {

// The most bytes one whole read can be given: the platform heap's largest block (its sizes are
// 32-bit), beyond which an allocation gives null.
inline constexpr uint64_t kLargestWholeRead = 0xFFFFFFFFu;

// Whether a name that opens nothing at all (missing, not allowed) gets a line on stderr: some
// readers take a missing file as an ordinary answer.
enum class MissingFile { kReport, kQuiet };

// The file at path opened for reading in binary at its start, its size in *bytes; or null when
// it does not open, is not a regular file or holds more than maxBytes. Each refusal but a quiet
// missing file is one "ERROR: <what> <path> ..." line on stderr. *bytes is 0 unless opened.
FILE* openRegularFile(const char* path, const char* what, uint64_t maxBytes, uint64_t* bytes,
                      MissingFile missing = MissingFile::kReport);

}  // namespace zuvo
