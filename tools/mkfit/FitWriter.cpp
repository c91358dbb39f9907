// The FiT and FiT1K image writer.
#include "tools/mkfit/FitWriter.h"

#include <algorithm>
#include <map>

namespace fitwriter {

namespace {

// The name field starts at byte 20 and has 512 bytes, the notice starts at 532 and has 1024: 532 +
// 1024 = 1556.
constexpr uint32_t kHeaderSize = 1556;
// The block header's last word, the largest program size, stands at byte 80, so the stem classes
// can follow at 84.
constexpr uint32_t kBlockHeaderSize = 84;

// Writes in place without growing the vector: both bytes must already exist.
void putBE16(std::vector<uint8_t>& image, size_t offset, uint16_t v) {
  image[offset] = static_cast<uint8_t>(v >> 8);
  image[offset + 1] = static_cast<uint8_t>(v);
}

// One bit per declared stem, four to a nibble, stem 0 in the highest bit; a glyph without stems
// still gets one zero nibble. With 6 stems and stems 0 and 5 on, the nibbles are 8 and 4. A stem
// number has to be below the declared count, since it indexes the nibbles directly.
void maskNibbles(Nibbles& n, int stems, const std::vector<int>& onStems) {
  const int m = stems == 0 ? 1 : (stems + 3) / 4;
  std::vector<int> nib(m, 0);
  for (int s : onStems) nib[s / 4] |= 8 >> (s % 4);
  for (int v : nib) n.nibble(v);
}

}  // namespace

// The first nibble of a pair is the high half. An odd count leaves the last low half zero: A, B, C
// become AB C0.
std::vector<uint8_t> Nibbles::bytes() const {
  std::vector<uint8_t> out((n_.size() + 1) / 2, 0);
  for (size_t i = 0; i < n_.size(); ++i) out[i / 2] |= static_cast<uint8_t>((i & 1) == 0 ? n_[i] << 4 : n_[i]);
  return out;
}

// The width takes 12 bits, high part first: 600 (0x258) is the byte 0x25 and the nibble 8. The
// commands therefore start in the middle of a byte.
F1kProgram::F1kProgram(int stemClass, int width) {
  n_.byte(stemClass);
  n_.byte(width >> 4);
  n_.nibble(width & 15);
}

F1kProgram& F1kProgram::command(int c) {
  n_.nibble(c);
  return *this;
}

// The short form is a 7-bit two's complement number with the top bit clear, so -1 is 0x7F. That
// clear bit tells it from the three-nibble form, whose top bit is set.
F1kProgram& F1kProgram::number(int v) {
  if (v >= -64 && v <= 63) {
    n_.byte(v & 0x7F);
    return *this;
  }
  return number3(v);
}

// Eleven bits of two's complement, for -1024 to 1023; values beyond lose their high bits. 64
// becomes 0x840 and -65 becomes 0xFBF. Called directly, it writes a small number in the long form
// too.
F1kProgram& F1kProgram::number3(int v) {
  const int field = 0x800 | (v & 0x7FF);
  n_.nibble(field >> 8);
  n_.nibble(field >> 4);
  n_.nibble(field);
  return *this;
}

F1kProgram& F1kProgram::hstems(const std::vector<Stem>& stems) { return stemGroup(0, stems); }

F1kProgram& F1kProgram::vstems(const std::vector<Stem>& stems) { return stemGroup(1, stems); }

// Selector 15 announces a width of its own after it; with other selectors no width is written. The
// running total in stems_ sets the length of later masks and numbers the stems across both groups
// in the order they were declared, so declare the stems before the first mask.
F1kProgram& F1kProgram::stemGroup(int c, const std::vector<Stem>& stems) {
  command(c);
  n_.byte(static_cast<int>(stems.size()));
  for (const Stem& s : stems) {
    number(s.edge);
    n_.nibble(s.selector);
    if (s.selector == 15) number(s.width);
  }
  stems_ += static_cast<int>(stems.size());
  return *this;
}

// A move along one axis drops the zero coordinate and has its own command; a move of (0, 0) counts
// as horizontal and is written as command 3 with 0.
F1kProgram& F1kProgram::move(int dx, int dy) {
  if (dy == 0) return command(3).number(dx);
  if (dx == 0) return command(4).number(dy);
  return command(7).number(dx).number(dy);
}

F1kProgram& F1kProgram::line(int dx, int dy) {
  if (dy == 0) return command(5).number(dx);
  if (dx == 0) return command(6).number(dy);
  return command(8).number(dx).number(dy);
}

F1kProgram& F1kProgram::curve(int dx1, int dy1, int dx2, int dy2, int dx3, int dy3) {
  return command(11).number(dx1).number(dy1).number(dx2).number(dy2).number(dx3).number(dy3);
}

F1kProgram& F1kProgram::curveVH(int a, int b, int c, int d) { return command(9).number(a).number(b).number(c).number(d); }

F1kProgram& F1kProgram::curveHV(int a, int b, int c, int d) {
  return command(10).number(a).number(b).number(c).number(d);
}

F1kProgram& F1kProgram::mask(const std::vector<int>& onStems) {
  command(12);
  maskNibbles(n_, stems_, onStems);
  return *this;
}

FitProgram::FitProgram(int width) { n_.byte(width); }

FitProgram& FitProgram::command(int c) {
  n_.nibble(c);
  return *this;
}

// One byte, with no longer form as in F1kProgram::number, so each coordinate and count has to fit
// eight bits.
FitProgram& FitProgram::value(int v) {
  n_.byte(v);
  return *this;
}

FitProgram& FitProgram::values(const std::vector<int>& v) {
  for (int x : v) value(x);
  return *this;
}

FitProgram& FitProgram::hstems(const std::vector<Stem>& stems) { return stemGroup(0, stems); }

FitProgram& FitProgram::vstems(const std::vector<Stem>& stems) { return stemGroup(1, stems); }

FitProgram& FitProgram::stemGroup(int c, const std::vector<Stem>& stems) {
  command(c);
  value(static_cast<int>(stems.size()));
  for (const Stem& s : stems) {
    value(s.edge);
    n_.nibble(s.selector);
    if (s.selector == 15) value(s.width);
  }
  stems_ += static_cast<int>(stems.size());
  return *this;
}

FitProgram& FitProgram::moveTo(int x, int y) { return command(7).value(x).value(y); }

FitProgram& FitProgram::lineTo(int x, int y) { return command(8).value(x).value(y); }

// Made for four fields of w bits, which fill exactly w nibbles. Command 14 has 5-bit fields: 1,
// -1, 0, 2 become the nibbles 0 F C 0 2. Command 11 has 8-bit fields and fills all 32 bits, so a
// lower command number would overflow them. Negative fields are cut to w bits of two's complement.
FitProgram& FitProgram::packed(int c, int x, int y, const std::vector<int>& fields) {
  command(c).value(x).value(y);
  const int w = 19 - c;
  uint32_t bits = 0;
  for (int f : fields) bits = bits << w | static_cast<uint32_t>(f & ((1 << w) - 1));
  for (int i = w - 1; i >= 0; --i) n_.nibble(static_cast<int>(bits >> (4 * i)));
  return *this;
}

FitProgram& FitProgram::mask(const std::vector<int>& onStems) {
  command(15);
  maskNibbles(n_, stems_, onStems);
  return *this;
}

// The offset counts from the start of the image, so buildFont adds the block's base to block
// offsets; the four bytes must already exist.
void putBE32(std::vector<uint8_t>& image, size_t offset, uint32_t v) {
  image[offset] = static_cast<uint8_t>(v >> 24);
  image[offset + 1] = static_cast<uint8_t>(v >> 16);
  image[offset + 2] = static_cast<uint8_t>(v >> 8);
  image[offset + 3] = static_cast<uint8_t>(v);
}

uint32_t getBE32(const std::vector<uint8_t>& image, size_t offset) {
  return static_cast<uint32_t>(image[offset]) << 24 | static_cast<uint32_t>(image[offset + 1]) << 16 |
         static_cast<uint32_t>(image[offset + 2]) << 8 | image[offset + 3];
}

// Sorts the glyphs by code, groups them by high byte, fixes all offsets, lays out the programs and
// then fills in the tables. An empty vector means the glyphs cannot be laid out, and layoutOut is
// then left as it was. Except for layout.block, the offsets in Layout count from the start of the
// block.
std::vector<uint8_t> buildFont(const FontSpec& spec, Layout* layoutOut) {
  const uint32_t classCount = spec.fit1k ? 256 : 16;
  std::vector<int> order(spec.glyphs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return spec.glyphs[a].code < spec.glyphs[b].code; });
  // Two glyphs of one code would break the look-up's binary search.
  for (size_t k = 1; k < order.size(); ++k)
    if (spec.glyphs[order[k]].code == spec.glyphs[order[k - 1]].code) return {};
  std::map<int, std::vector<int>> groups;
  // Going through the sorted order leaves each group sorted by code as well.
  for (int i : order) groups[spec.glyphs[i].code >> 8].push_back(i);

  Layout layout;
  layout.block = kHeaderSize + spec.blockGap;
  layout.stemClasses = kBlockHeaderSize;
  layout.groupTable = layout.stemClasses + classCount * 8;
  layout.codeLists = layout.groupTable + 256 * 8;
  uint32_t listBytes = 0;
  // Each group's list has one word more than its glyphs, the end of its last program, and an empty
  // group has that word too. A FiT font with a single glyph has its lists at 84 + 128 + 2048 =
  // 2260, 257 words of them, and its programs at 3288.
  for (int g = 0; g < 256; ++g) listBytes += (static_cast<uint32_t>(groups.count(g) ? groups[g].size() : 0) + 1) * 4;
  layout.programs = layout.codeLists + listBytes;

  // Programs of each group one after another, in code order.
  std::vector<uint8_t> programs;
  // Indexed by the glyph's place in spec.glyphs, as sharesWith is, not by its place in code order.
  std::vector<uint32_t> start(spec.glyphs.size(), 0), end(spec.glyphs.size(), 0);
  uint32_t largest = 0;
  for (int i : order) {
    const Glyph& g = spec.glyphs[i];
    if (g.sharesWith >= 0) continue;
    start[i] = layout.programs + static_cast<uint32_t>(programs.size());
    programs.insert(programs.end(), g.program.begin(), g.program.end());
    end[i] = layout.programs + static_cast<uint32_t>(programs.size());
    largest = std::max<uint32_t>(largest, static_cast<uint32_t>(g.program.size()));
  }
  // A second pass, because a glyph may share the program of one with a higher code. sharesWith
  // should name a glyph with a program of its own; one that itself shares is resolved only if it
  // comes earlier in code order.
  for (int i : order) {
    const Glyph& g = spec.glyphs[i];
    if (g.sharesWith < 0) continue;
    start[i] = start[g.sharesWith];
    end[i] = end[g.sharesWith];
  }

  // Filled with zeros, which pad short names and notices and stand for stem classes the spec
  // doesn't give.
  std::vector<uint8_t> image(layout.block + layout.programs + programs.size(), 0);
  const uint32_t base = layout.block;
  image[0] = 'F';
  image[1] = 'W';
  image[2] = 'J';
  image[3] = spec.fit1k ? '1' : 'M';
  putBE32(image, 4, spec.headerWord);
  putBE32(image, 8, layout.block);
  putBE32(image, 12, spec.codeSet);
  // Code set 1 stores two bytes per character. The limits of 255 and 511 leave the last pair of
  // each field zero; the one-byte form below may fill its fields completely.
  if (spec.codeSet == 1) {
    for (size_t i = 0; i < spec.name.size() && i < 255; ++i) putBE16(image, 20 + 2 * i, static_cast<uint8_t>(spec.name[i]));
    for (size_t i = 0; i < spec.notice.size() && i < 511; ++i) putBE16(image, 532 + 2 * i, static_cast<uint8_t>(spec.notice[i]));
  } else {
    for (size_t i = 0; i < spec.name.size() && i < 512; ++i) image[20 + i] = static_cast<uint8_t>(spec.name[i]);
    for (size_t i = 0; i < spec.notice.size() && i < 1024; ++i) image[532 + i] = static_cast<uint8_t>(spec.notice[i]);
  }

  putBE32(image, base + 0, layout.stemClasses);
  putBE32(image, base + 4, layout.groupTable);
  putBE32(image, base + 8, spec.unitsPerEm);
  // Goes through int32_t so that a negative ascender keeps its sign in all 32 bits.
  putBE32(image, base + 12, static_cast<uint32_t>(static_cast<int32_t>(spec.ascender)));
  for (int i = 0; i < 15; ++i) putBE32(image, base + 16 + 4 * i, static_cast<uint32_t>(spec.stemWidths[i]));
  putBE32(image, base + 76,
          spec.glyphCountOverride != 0xFFFFFFFF ? spec.glyphCountOverride : static_cast<uint32_t>(spec.glyphs.size()));
  // Any override from 0 up replaces the measured size, which is in bytes; a negative one keeps it.
  putBE32(image, base + 80, spec.largestOverride >= 0 ? static_cast<uint32_t>(spec.largestOverride) : largest);
  for (size_t i = 0; i < spec.stemClasses.size() && i < classCount; ++i) {
    putBE32(image, base + layout.stemClasses + 8 * i, static_cast<uint32_t>(spec.stemClasses[i].first));
    putBE32(image, base + layout.stemClasses + 8 * i + 4, static_cast<uint32_t>(spec.stemClasses[i].second));
  }
  uint32_t list = layout.codeLists;
  for (int g = 0; g < 256; ++g) {
    const std::vector<int> members = groups.count(g) ? groups[g] : std::vector<int>{};
    putBE32(image, base + layout.groupTable + 8 * g, list);
    putBE32(image, base + layout.groupTable + 8 * g + 4, static_cast<uint32_t>(members.size()));
    uint32_t endWord = 0;
    for (size_t k = 0; k < members.size(); ++k) {
      const Glyph& gl = spec.glyphs[members[k]];
      // A program more than 20 bits past its group's list cannot be reached, and the reader
      // takes a program's end from the next word: a shared program must end where the group's
      // next glyph begins.
      if (end[members[k]] - list > 0xFFFFF) return {};
      // Within a group each program must start where the one before ends. Two neighbours of a
      // group sharing one non-empty program therefore fail, while a glyph that is alone in its
      // group may share a program from another group.
      if (k + 1 < members.size() && start[members[k + 1]] != end[members[k]]) return {};
      // The code's low byte, four bits of stem class and a 20-bit distance from the group's list,
      // not from the block: code 0x3042 with class 2 and distance 0x120 gives 0x42200120.
      const uint32_t word = static_cast<uint32_t>(gl.code & 0xFF) << 24 |
                            static_cast<uint32_t>(gl.stemClass & 15) << 20 | ((start[members[k]] - list) & 0xFFFFF);
      putBE32(image, base + list + 4 * k, word);
      endWord = (end[members[k]] - list) & 0xFFFFF;
    }
    // Stands where a next glyph's word would, so the last program's end is read like the others.
    // In an empty group it is zero.
    putBE32(image, base + list + 4 * members.size(), endWord);
    // The same step as in the sum of listBytes; if the two differed, the lists would no longer end
    // where the programs begin.
    list += (static_cast<uint32_t>(members.size()) + 1) * 4;
  }
  std::copy(programs.begin(), programs.end(), image.begin() + base + layout.programs);
  if (layoutOut != nullptr) *layoutOut = layout;
  return image;
}

}  // namespace fitwriter
