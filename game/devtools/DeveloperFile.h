// The files the developer tools write into the working directory (the resource report, the
// texture output file). A name that comes from data (a texture's name) is reduced to its last
// path component first, so that it cannot reach another directory; the file is opened without
// following a symbolic link and without blocking on a FIFO, and only a regular file of our own
// is truncated and written.
#pragma once

#include <cstdio>
#include <string>

namespace devfile {

// The last path component of name (after the last '/' or '\'); empty for an empty name, for
// "." and "..", and for a name that ends in a separator.
std::string baseName(const std::string& name);

// The file name the texture output writes for a texture name: its last component, with
// ".dds" appended unless the name contains it; empty when the name gives none.
std::string textureFileName(const std::string& textureName);

// The file opened for writing and emptied ("w"); null when it cannot be opened, is not a
// regular file of our own, or the name is not a plain file name (see baseName).
std::FILE* open(const std::string& fileName);

}  // namespace devfile
