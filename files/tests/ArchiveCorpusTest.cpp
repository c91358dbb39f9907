// The seed corpus of the archive fuzz target: archives made with the format writer, valid and
// damaged. The test checks that both readers accept or refuse each seed as expected and that
// the committed corpus holds exactly these bytes; with GORLAN_WRITE_CORPUS=1 it writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/OnMemoryXAF.h"
#include "files/VolumeXAF.h"
#include "files/tests/Lzw.h"
#include "files/tests/TempDir.h"
#include "files/tests/XafBuilder.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::lzwPack;
using test::patternBytes;
using test::XafBuilder;

struct Seed {
  std::string name;
  Bytes bytes;
  bool image;  // the image reader accepts it
  bool file;   // the file reader accepts it
};

XafBuilder tree(XafBuilder::Options o) {
  XafBuilder b(o);
  const int a = b.directory(-1, "a");
  const int sub = b.directory(a, "sub");
  b.file(sub, "f.txt", patternBytes(300, 1));
  b.file(-1, "t.dds", patternBytes(1025, 2));
  const Bytes text(5000, 'z');
  b.packed(a, "packed.kbz", lzwPack(text), 5000, 1);
  const int holder = b.directory(-1, "holder");
  b.innerFile(holder, "inner", patternBytes(10, 3));
  b.record(-1, "odd", 7);
  return b;
}

std::vector<Seed> seeds() {
  std::vector<Seed> out;
  XafBuilder::Options v2;
  XafBuilder::Options v1;
  v1.major = 1;
  v1.minor = 2;
  v1.bigEndian = true;
  const XafBuilder a = tree(v2);
  const XafBuilder b = tree(v1);
  out.push_back({"v2_le.xaf", a.build()[0], true, true});
  out.push_back({"v1_be.xaf", b.build()[0], true, true});
  XafBuilder::Options split;
  split.partCount = 2;
  XafBuilder s(split);
  s.directory(-1, "d");
  s.file(0, "p", patternBytes(50, 4), 1);
  out.push_back({"split_main.xaf", s.build()[0], false, false});

  Bytes noName = a.build()[0];
  std::memset(&noName[a.recordOffset(3)], 'n', 128);
  out.push_back({"name_unterminated.xaf", noName, false, false});
  Bytes cycle = a.build()[0];
  a.put32(cycle, a.recordOffset(1) + 140, 0);  // sub's first child: the top record
  out.push_back({"tree_cycle.xaf", cycle, false, false});
  Bytes range = a.build()[0];
  a.put64(range, a.recordOffset(3) + 160, 5000);
  out.push_back({"member_past_end.xaf", range, false, false});
  Bytes counts = a.build()[0];
  a.put32(counts, 16, 0xFFFFFFFFu);
  out.push_back({"counts_wrap.xaf", counts, false, false});
  Bytes blocks = a.build()[0];
  a.put64(blocks, 32, 0x7FFFFFFF);
  // An image does not read the header block count; a file must hold the blocks it names.
  out.push_back({"header_blocks_huge.xaf", blocks, true, false});

  // Enciphered members stored padded to the cipher's block (within the member's last block
  // and across blocks), in both layouts; and one whose stored size is short of its size.
  for (const bool layout1 : {false, true}) {
    XafBuilder p(layout1 ? v1 : v2);
    const int d = p.directory(-1, "d");
    p.packed(d, "padded.bin", patternBytes(2064, 5), 2050, 0, 1);
    p.packed(d, "far.bin", patternBytes(2 * 2048 + 16, 6), 100, 0, 1);
    p.file(d, "after.bin", patternBytes(40, 7));
    const Bytes padded = p.build()[0];
    out.push_back({layout1 ? "enciphered_padded_v1_be.xaf" : "enciphered_padded.xaf", padded, true, true});
    if (layout1) continue;
    Bytes cut = padded;
    p.put32(cut, p.recordOffset(1) + 152, 2049);  // stored size below the size
    out.push_back({"enciphered_short.xaf", cut, false, false});
  }
  return out;
}

std::string corpusDir() { return std::string(GORLAN_SOURCE_DIR) + "/fuzz/corpus/files_archive"; }

TEST(ArchiveCorpus, SeedsMatchTheFormatWriter) {
  const bool write = std::getenv("GORLAN_WRITE_CORPUS") != nullptr;
  if (write) std::filesystem::create_directories(corpusDir());
  test::TempDir dir;
  for (const Seed& seed : seeds()) {
    SCOPED_TRACE(seed.name);
    OnMemoryXAF image;
    auto* copy = new unsigned char[seed.bytes.size()];
    std::memcpy(copy, seed.bytes.data(), seed.bytes.size());
    EXPECT_EQ(image.attachFileImage(copy, static_cast<unsigned>(seed.bytes.size())), seed.image);
    VolumeXAF file;
    EXPECT_EQ(file.open(dir.write(seed.name, seed.bytes).c_str(), 2048), seed.file);

    const std::string path = corpusDir() + "/" + seed.name;
    if (write) {
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(seed.bytes.data()),
                                                   static_cast<std::streamsize>(seed.bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing seed; run with GORLAN_WRITE_CORPUS=1";
    const Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, seed.bytes) << "stale seed; run with GORLAN_WRITE_CORPUS=1";
  }
}

}  // namespace
}  // namespace gorlan
