// gorlan::Manifest: the data tree's list of its own files. tools/mkdata.sh writes it last, as
// data/MANIFEST.txt: every file of the tree by its path below the data folder, and every member
// of the tree's archives as "<archive>:<path inside>", each with its size and its CRC-32 (the
// one of the binary object streams, kormelin::calc_crc). A reader that takes a whole file of
// the tree asks the list whether the bytes it holds are the ones written: a file cut short,
// garbled or given another length is named and refused by its reader even where the file's
// own format cannot tell.
//
// Text form, one entry a line, every line ended by "\n":
//   VANTOR DATA TREE LIST 1
//   <CRC: 8 hex digits> <size: decimal, at most 4294967295> <path>
//   ...
//   END <number of entries> <CRC: 8 hex digits of every byte before this line>
// A path is relative ("/" between its parts, none of them empty, "." or ".."), holds no control
// character, and names an archive member with one ":" after the archive's path; each path once.
// Nothing follows the end line.
//
// The process has one list, read at the program's start (load). Without one, every file is
// taken as it is: an operator's tree may have none (a line says so once). A file the list does
// not name is taken unchecked too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace gorlan {

class Manifest {
public:
  static constexpr const char* kFileName = "MANIFEST.txt";
  static constexpr const char* kHeaderLine = "VANTOR DATA TREE LIST 1";
  // No list of a tree of ours comes near this; a longer file is no list.
  static constexpr uint64_t kMaxFileBytes = 64u << 20;
  static constexpr size_t kMaxLineBytes = 1024;

  struct Entry {
    uint32_t size;
    uint32_t crc;
  };

  // Reads the text form; false, with what is wrong (and on which line) in *why, when it is not
  // a whole list. A refused text leaves the list empty.
  bool parse(const unsigned char* data, size_t size, std::string* why);
  // The entry of a path below the data folder ("COURSE/Ringwood/collision.bin",
  // "VELOSTRA.xaf:VELOSTRA/JP/M010.velx"); null when the list does not name it.
  const Entry* find(const std::string& path) const;
  size_t count() const { return entries_.size(); }
  const std::unordered_map<std::string, Entry>& entries() const { return entries_; }

  // The process's list: <dataDir>/MANIFEST.txt read and parsed, replacing any list before.
  // A list that is missing or refused leaves the process without one, with one WARNING line
  // saying so and that the tree's files are taken unchecked. True when a list was taken.
  static bool load(const char* dataDir);
  // Makes `list` the process's list of the tree in dataDir (null: none); for tests.
  static void install(std::unique_ptr<Manifest> list, const char* dataDir);
  static const Manifest* current();

  // Whether `size` bytes at `data`, read for the file `path`, are what the process's list
  // holds for it. `path` names the file as its reader does ("./data/COURSE/x.bin", an archive
  // member as "<archive's path>:<path inside>"). True without a list, for a file the list does
  // not name or a path outside the tree; false, with why in *why, for other bytes.
  static bool check(const char* path, const void* data, size_t size, std::string* why);
  // The same for a file not held in memory: it is read here when the list names it. A file that
  // cannot be read is left to its reader to name (true).
  static bool checkFile(const char* path, std::string* why);

  // The list's CRC-32 of a block of any length (kormelin::calc_crc's for one below 4 GiB).
  static uint32_t crcOf(const void* data, size_t size);

  // The words a reader gives for bytes that are not the listed ones.
  static std::string mismatch(const Entry& listed, uint64_t size, uint32_t crc);

private:
  // The list's name for a reader's path; empty for one outside the tree.
  static std::string keyOf(const char* path);

  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace gorlan
