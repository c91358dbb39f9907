// arcade::writeFileAtomically: replaces a file so that a crash or a kill at any moment leaves
// either the old contents or the new ones whole, never a mixture: the bytes go to a temporary
// file beside it, which is flushed to the disk, renamed over the file, and then the folder is
// flushed so that the rename itself survives a power cut.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace arcade {

// The pieces of one replacement, in order; a test hook is called before each.
enum ATOMIC_WRITE_PIECE : int {
  kATOMIC_WRITE_TEMPORARY = 0,  // the temporary file created and its bytes written
  kATOMIC_WRITE_FLUSH = 1,      // the temporary file flushed
  kATOMIC_WRITE_RENAME = 2,     // renamed over the file
  kATOMIC_WRITE_FOLDER = 3,     // the folder flushed
  kATOMIC_WRITE_PIECES = 4,
};

// Removes the temporaries of path that writers killed during their replacement left beside it
// ("<path>.tmp.<process id>" of a process no longer running, untouched for ten seconds):
// regular files of our own only, never through a link, and never a running writer's.
void removeStaleTemporaries(const std::string& path);

// What a failed replacement ran into: the piece that failed and the system's error number.
struct AtomicWriteFailure {
  int piece = -1;
  int error = 0;
};

// False (the old file untouched, the temporary one removed) when any step fails; failure, when
// given, says which and why. Stale temporaries of the file go first.
bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         const std::function<void(int piece)>& beforePiece = {}, AtomicWriteFailure* failure = nullptr);

}  // namespace arcade
