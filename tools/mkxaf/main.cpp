// mkxaf <folder> <archive>: writes an archive holding the folder as its one top-level
// directory (named as the folder), with every file below it; entries in name order, so the
// same tree always gives the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/xafwriter/XafWriter.h"

namespace fs = std::filesystem;

namespace {

bool addTree(xafwriter::XafWriter& xaf, int parent, const fs::path& dir) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) entries.push_back(e.path());
  if (ec) return false;
  std::sort(entries.begin(), entries.end());
  for (const fs::path& p : entries) {
    const std::string name = p.filename().string();
    if (name.empty() || name[0] == '.') continue;  // temporary files of the generators
    if (fs::is_directory(p)) {
      if (!addTree(xaf, xaf.directory(parent, name), p)) return false;
      continue;
    }
    // Read whole at its size: the tree's archives hold some hundred megabytes, and a byte-wise
    // copy through stream iterators made the slowest step of the tree in a sanitizer build.
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(p, sizeError);
    if (sizeError) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    xafwriter::Bytes content(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(content.data()), std::streamsize(size))) return false;
    xaf.file(parent, name, content);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkxaf <folder> <archive>\n");
    return 2;
  }
  std::string given = argv[1];
  while (given.size() > 1 && given.back() == '/') given.pop_back();
  const fs::path folder(given);
  if (!fs::is_directory(folder)) {
    std::fprintf(stderr, "mkxaf: %s is not a folder\n", argv[1]);
    return 1;
  }
  xafwriter::XafWriter xaf;
  const int top = xaf.directory(-1, fs::absolute(folder).lexically_normal().filename().string());
  if (!addTree(xaf, top, folder) || !xaf.writeFile(argv[2])) {
    std::fprintf(stderr, "mkxaf: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
