// mkxaf <folder> <archive> [<tree>...]: writes an archive holding the folder as a top-level
// directory (named as the folder), with every file below it; entries in name order, so the
// same tree always gives the same bytes. Each further tree is a path beside the folder (from
// the folder's parent, such as "TEST/VIEWER/COURSE") that the archive holds at that same path
// from its top, its directories made on the way, so that a file of the data root is found
// inside the archive under the name it has outside it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

// The archive's directory for a relative path ("A/B/C"), made on the way below parent; the
// directories already made are reused (by their path), so trees may share a stem.
int directoryOf(xafwriter::XafWriter& xaf, std::vector<std::pair<std::string, int>>& made, int parent,
                const fs::path& relative) {
  std::string path;
  int at = parent;
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    path += "/" + name;
    const auto found = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == path; });
    if (found != made.end()) {
      at = found->second;
      continue;
    }
    at = xaf.directory(at, name);
    made.emplace_back(path, at);
  }
  return at;
}

// A tree argument names a folder below the root: relative, without "..", not empty.
bool plainRelative(const fs::path& p) {
  if (p.empty() || p.is_absolute()) return false;
  for (const fs::path& part : p) {
    if (part == "..") return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mkxaf <folder> <archive> [<tree>...]\n");
    return 2;
  }
  std::string given = argv[1];
  while (given.size() > 1 && given.back() == '/') given.pop_back();
  const fs::path folder(given);
  if (!fs::is_directory(folder)) {
    std::fprintf(stderr, "mkxaf: %s is not a folder\n", argv[1]);
    return 1;
  }
  const fs::path root = fs::absolute(folder).lexically_normal().parent_path();
  xafwriter::XafWriter xaf;
  std::vector<std::pair<std::string, int>> made;
  const fs::path name = fs::absolute(folder).lexically_normal().filename();
  const int top = directoryOf(xaf, made, -1, name);
  if (!addTree(xaf, top, folder)) {
    std::fprintf(stderr, "mkxaf: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> trees = {"/" + name.string()};
  for (int i = 3; i < argc; ++i) {
    const fs::path tree = fs::path(argv[i]).lexically_normal();
    if (!plainRelative(tree) || !fs::is_directory(root / tree)) {
      std::fprintf(stderr, "mkxaf: %s is not a folder beside %s\n", argv[i], argv[1]);
      return 1;
    }
    // A tree inside another one (or holding it) would bring its files twice.
    std::string key = "/" + tree.generic_string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    for (const std::string& held : trees) {
      const auto inside = [](const std::string& a, const std::string& b) {
        return a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/');
      };
      if (inside(key, held) || inside(held, key)) {
        std::fprintf(stderr, "mkxaf: %s overlaps a tree the archive holds already\n", argv[i]);
        return 1;
      }
    }
    trees.push_back(key);
    if (!addTree(xaf, directoryOf(xaf, made, -1, tree), root / tree)) {
      std::fprintf(stderr, "mkxaf: cannot read %s\n", argv[i]);
      return 1;
    }
  }
  if (!xaf.writeFile(argv[2])) {
    std::fprintf(stderr, "mkxaf: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
