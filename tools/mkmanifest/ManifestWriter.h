// The data tree's list (files/Manifest.h) as tools/mkdata.sh writes it last: every regular
// file below the data folder (links, which point at installed files, and names beginning with
// "." are left out) and every plainly stored member of its archives, with size and CRC-32.
//
// The list records the files as the tree's writers made them, not as they lie when it is
// written: a file already listed whose status has not changed since the writers' run began
// keeps its entry (an archive its members' too). A file damaged on the disc between two runs
// of tools/mkdata.sh thus stays refused by the program instead of being listed as it now is,
// and so does its copy in an archive the run packed again from its folder (the member, the
// same bytes as the damaged file, takes the file's kept entry); a file a writer wrote again in
// the run is listed anew. Without a previous list, or without
// the run's start, every file is listed from the disc.
#pragma once

#include <time.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/Manifest.h"

namespace manifestwriter {

struct Entry {
  std::string path;
  uint32_t size;
  uint32_t crc;
};

// The entries of the tree in `data`, sorted by path. `previous` (may be null) is the list
// before this run, `since` (may be null) the time this run of the writers began. A file that
// cannot be listed (a ":" or a control character in its name, 4 GiB or more) is left out with
// a line on stderr; false, with *error, only when the tree cannot be read.
bool listTree(const std::filesystem::path& data, const gorlan::Manifest* previous, const timespec* since,
              std::vector<Entry>& out, std::string* error);
// The list's text of the entries (in the order given).
std::string listText(const std::vector<Entry>& entries);
// Writes the text to <data>/MANIFEST.txt through a temporary file beside it; false with *error.
bool writeList(const std::filesystem::path& data, const std::vector<Entry>& entries, std::string* error);
// The list of the tree as it lies now, read back as the program reads it (for tests); null,
// with *error, when it cannot be made.
std::unique_ptr<gorlan::Manifest> listOf(const std::filesystem::path& data, std::string* error);

}  // namespace manifestwriter
