// The data tree's list: walking the tree, keeping the entries of files no writer touched in
// this run, measuring the others and the members of their archives, and writing the text.
#include "tools/mkmanifest/ManifestWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <unordered_map>

#include "files/OnMemoryXAF.h"
#include "files/VolumeXAF.h"
#include "files/XafFormat.h"

namespace manifestwriter {

namespace fs = std::filesystem;

namespace {

uint32_t crcOf(const unsigned char* data, size_t size) { return gorlan::Manifest::crcOf(data, size); }

// Whether the list can name the path: no ":" (it parts an archive from its member) and no
// control character (the list is one line an entry).
bool listable(const std::string& path) {
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7F || c == ':') return false;
  }
  return !path.empty();
}

// A file's times move in the kernel's clock ticks: one a writer wrote in the tick the run began
// bears the start's very time, and counts as written in the run (a good file kept at its old
// entry would be refused).
bool changedSince(const fs::path& file, const timespec* since) {
  if (since == nullptr) return true;
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) return true;
  const timespec& c = info.st_ctim;
  return c.tv_sec > since->tv_sec || (c.tv_sec == since->tv_sec && c.tv_nsec >= since->tv_nsec);
}

// The whole file; false when it cannot be read at its size.
bool readWhole(const fs::path& file, uint64_t size, std::unique_ptr<unsigned char[]>& bytes) {
  bytes.reset(new (std::nothrow) unsigned char[size > 0 ? static_cast<size_t>(size) : 1]);
  if (bytes == nullptr) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size)));
}

// The archive's members stored as they are delivered, "<archive>:<member>" each. `image` is
// taken by the volume. An archive the file library cannot open lists no members.
void addMembers(const std::string& archive, unsigned char* image, uint64_t size, std::vector<Entry>& out) {
  gorlan::OnMemoryXAF* volume = gorlan::OnMemoryXAF::create();
  if (volume == nullptr) {
    delete[] image;
    return;
  }
  if (size > UINT32_MAX || !volume->attachFileImage(image, static_cast<unsigned>(size)) || !volume->createFileList()) {
    if (size > UINT32_MAX) delete[] image;
    std::fprintf(stderr, "mkmanifest: %s does not open as an archive: its members are not listed\n", archive.c_str());
    gorlan::OnMemoryXAF::destroy(volume);
    return;
  }
  char** names = volume->getFileList();
  for (uint32_t i = 0; i < volume->_nFileListCount; ++i) {
    const std::string member = names[i];
    gorlan::VolumeXAF::XAF_RECORD* record = volume->searchRecordByPath(member.c_str());
    // A packed or enciphered member is delivered otherwise than it is stored: not listed.
    if (record == nullptr || gorlan::xaf::compressKind(record->nKind) != 0 || gorlan::xaf::encryptKind(record->nKind) != 0) {
      continue;
    }
    uint32_t bytes = 0;
    const auto* data = static_cast<const unsigned char*>(volume->getFileData(member.c_str(), bytes));
    if (data == nullptr || !listable(member)) continue;
    out.push_back({archive + ":" + member, bytes, crcOf(data, bytes)});
  }
  volume->destroyFileList();
  gorlan::OnMemoryXAF::destroy(volume);
}

bool isArchive(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".xaf") == 0; }

// An archive packed again in this run from a folder of the tree holds that folder's files as
// they lie: a file damaged on the disc since its writer wrote it (its entry kept) would be
// listed as whole inside the archive. Such a member, the same bytes as the damaged file, takes
// the file's kept entry, so that it stays refused as the file does.
void keepMembersOfDamagedFiles(const fs::path& data, const std::unordered_map<std::string, Entry>& kept,
                               const std::vector<size_t>& measured, std::vector<Entry>& out) {
  for (const size_t i : measured) {
    Entry& member = out[i];
    const size_t colon = member.path.find(':');
    const auto file = kept.find(member.path.substr(colon + 1));
    if (file == kept.end()) continue;
    const Entry& written = file->second;
    if (member.size == written.size && member.crc == written.crc) continue;
    std::error_code ec;
    const fs::path loose = data / written.path;
    const uint64_t size = fs::file_size(loose, ec);
    std::unique_ptr<unsigned char[]> bytes;
    if (ec || size != member.size || !readWhole(loose, size, bytes) ||
        crcOf(bytes.get(), static_cast<size_t>(size)) != member.crc) {
      continue;
    }
    std::fprintf(stderr,
                 "mkmanifest: %s is listed as %s was written: the archive was packed from that file, which changed "
                 "on the disc since\n",
                 member.path.c_str(), written.path.c_str());
    member.size = written.size;
    member.crc = written.crc;
  }
}

}  // namespace

bool listTree(const fs::path& data, const gorlan::Manifest* previous, const timespec* since, std::vector<Entry>& out,
              std::string* error) {
  out.clear();
  std::error_code ec;
  fs::recursive_directory_iterator it(data, fs::directory_options::none, ec);
  if (ec) {
    if (error != nullptr) *error = "cannot read " + data.string() + ": " + ec.message();
    return false;
  }
  // The files whose entries were kept, and the archive members measured in this run.
  std::unordered_map<std::string, Entry> kept;
  std::vector<size_t> measured;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    // The generators' temporary files and folders.
    if (name.empty() || name[0] == '.') {
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) it.disable_recursion_pending();
      continue;
    }
    if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
    const std::string path = entry.path().lexically_relative(data).generic_string();
    if (path == gorlan::Manifest::kFileName) continue;
    if (!listable(path)) {
      std::fprintf(stderr, "mkmanifest: %s is not listed: the list cannot hold its name\n", path.c_str());
      continue;
    }
    const uint64_t size = entry.file_size(ec);
    if (ec || size > UINT32_MAX) {
      std::fprintf(stderr, "mkmanifest: %s is not listed: %s\n", path.c_str(), ec ? ec.message().c_str() : "it is 4 GiB or more");
      ec.clear();
      continue;
    }
    const gorlan::Manifest::Entry* before = previous != nullptr ? previous->find(path) : nullptr;
    if (before != nullptr && !changedSince(entry.path(), since)) {
      out.push_back({path, before->size, before->crc});
      kept.emplace(path, out.back());
      if (isArchive(path)) {
        const std::string prefix = path + ":";
        for (const auto& [key, e] : previous->entries()) {
          if (key.compare(0, prefix.size(), prefix) == 0) out.push_back({key, e.size, e.crc});
        }
      }
      continue;
    }
    std::unique_ptr<unsigned char[]> bytes;
    if (!readWhole(entry.path(), size, bytes)) {
      std::fprintf(stderr, "mkmanifest: %s is not listed: it cannot be read\n", path.c_str());
      continue;
    }
    out.push_back({path, static_cast<uint32_t>(size), crcOf(bytes.get(), static_cast<size_t>(size))});
    if (isArchive(path)) {
      const size_t first = out.size();
      addMembers(path, bytes.release(), size, out);
      for (size_t i = first; i < out.size(); ++i) measured.push_back(i);
    }
  }
  if (ec) {
    if (error != nullptr) *error = "cannot walk " + data.string() + ": " + ec.message();
    return false;
  }
  keepMembersOfDamagedFiles(data, kept, measured, out);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
  return true;
}

std::string listText(const std::vector<Entry>& entries) {
  std::string text = std::string(gorlan::Manifest::kHeaderLine) + "\n";
  char head[32];
  for (const Entry& e : entries) {
    std::snprintf(head, sizeof head, "%08x %u ", static_cast<unsigned>(e.crc), static_cast<unsigned>(e.size));
    text += head + e.path + "\n";
  }
  const uint32_t crc = crcOf(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::snprintf(head, sizeof head, "%08x", static_cast<unsigned>(crc));
  text += "END " + std::to_string(entries.size()) + " " + head + "\n";
  return text;
}

bool writeList(const fs::path& data, const std::vector<Entry>& entries, std::string* error) {
  const std::string text = listText(entries);
  const fs::path temporary = data / ".MANIFEST.tmp.txt";
  const fs::path list = data / gorlan::Manifest::kFileName;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      if (error != nullptr) *error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, list, ec);
  if (ec) {
    if (error != nullptr) *error = "cannot rename " + temporary.string() + " to " + list.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::unique_ptr<gorlan::Manifest> listOf(const fs::path& data, std::string* error) {
  std::vector<Entry> entries;
  if (!listTree(data, nullptr, nullptr, entries, error)) return nullptr;
  const std::string text = listText(entries);
  auto list = std::make_unique<gorlan::Manifest>();
  if (!list->parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), error)) return nullptr;
  return list;
}

}  // namespace manifestwriter
