// mkmanifest <data dir> [<run start>]: writes the data tree's list, <data dir>/MANIFEST.txt
// (files/Manifest.h), last of the tree's writers (tools/mkdata.sh). <run start> is a file the
// run made before its first writer: a file already listed that has not changed since that
// file's time keeps its entry (ManifestWriter.h says why). Without it, or without a readable
// list before, every file is listed as it is.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/Manifest.h"
#include "kormelin/System.h"
#include "tools/mkmanifest/ManifestWriter.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: mkmanifest <data dir> [<run start>]\n");
    return 2;
  }
  kormelin::System::initializeSystem(0, nullptr);
  const std::filesystem::path data = argv[1];
  timespec since{};
  bool haveSince = false;
  if (argc == 3) {
    struct stat info;
    if (::stat(argv[2], &info) == 0) {
      since = info.st_mtim;
      haveSince = true;
    }
  }
  gorlan::Manifest previous;
  bool havePrevious = false;
  {
    std::ifstream in(data / gorlan::Manifest::kFileName, std::ios::binary);
    if (in) {
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string why;
      havePrevious = previous.parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &why);
      if (!havePrevious) std::fprintf(stderr, "mkmanifest: the list before cannot be used (%s): every file is listed anew\n", why.c_str());
    }
  }
  std::vector<manifestwriter::Entry> entries;
  std::string error;
  const bool ok = manifestwriter::listTree(data, havePrevious ? &previous : nullptr, haveSince ? &since : nullptr, entries, &error) &&
                  manifestwriter::writeList(data, entries, &error);
  if (!ok) std::fprintf(stderr, "mkmanifest: %s\n", error.c_str());
  kormelin::System::terminateSystem();
  return ok ? 0 : 1;
}
