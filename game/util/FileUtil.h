// cFileUtil: the game's one way to open plain files and to load scene databases. Settings
// files, tables and sprite sheets are all opened here, so that where files come from is
// decided in one place: a scene database comes through the file manager's volumes (archives
// and images of the data tree) whenever a file manager exists.
#pragma once

#include <cstdio>
#include <string>

namespace _sSerial {
class _sSceneDatabase;
}

class cFileUtil {
public:
  // The standard fopen with the given mode ("r"/"w" for text, "rb"/"wb" for binary files);
  // the stream, or null. Safe from job threads (it only relies on the C library).
  static FILE* fopen(const char* path, const char* mode);
  // The scene database of the file, in bank 0 and the first free slot, owned by the caller:
  // read straight from the file without a file manager, else loaded whole through the file
  // manager and read from memory. Null when the file cannot be loaded or read.
  static _sSerial::_sSceneDatabase* createSceneDatabaseFromFile(const char* path);
  // Why a file gave its reader nothing it could use, for the line that names it: "it cannot be
  // opened (<the system's reason>)" when it does not open, else "it holds no <holds> the game
  // can read".
  static std::string whyUnread(const char* path, const char* holds);
};
