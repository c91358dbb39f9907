/*
 * Builds the binary records and files of cut scenes in memory, as little-endian words and
 * fixed-width names, and writes byte buffers to disk. The track builders fill their frames with
 * values computed from the frame number and the item's index or bit. cutPack then joins such
 * finished records into one pack and notes where each begins. Where a position is not known in
 * advance, a zero word is reserved and set32 fills it in once the data's place is reached, so the
 * reserving and the filling must agree on the slot. Offsets inside a record count from that
 * record's own start, which lets cutPack place it anywhere.
 */
#include "tools/demowriter/DemoWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace demowriter {

void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and goes out as 00 00
// 80 3F.
void putf(Bytes& b, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(b, bits);
}
// Fills exactly width bytes, the last of them zero, so a name is cut to width - 1 characters: a
// field of 8 holds at most 7. The fixed width is what lets the callers compute positions.
void putName(Bytes& b, const std::string& name, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < name.size() && i + 1 < width ? static_cast<uint8_t>(name[i]) : 0);
}
// Overwrites four bytes that must already exist; nothing here grows the buffer or checks the
// position.
void set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The frame count, node count and flags come first, then the names, then the poses frame by frame,
// then one block for each optional track whose flag bit is set. A frame count of 0 leaves out the
// per-frame data but not the names.
Bytes animRecord(int32_t frames, const std::vector<std::string>& nodes, uint32_t flags) {
  Bytes b;
  put32(b, static_cast<uint32_t>(frames));
  put32(b, static_cast<uint32_t>(nodes.size()));
  put32(b, flags);
  for (const std::string& n : nodes) putName(b, n, 64);
  for (int32_t f = 0; f < frames; ++f) {
    for (size_t n = 0; n < nodes.size(); ++n) {
      // The first two floats tell which frame and node a pose belongs to: frame 2 of node 1 gives
      // 2, 1, 0, 0, 0, 0, 1. Bit 0 adds three floats, so a pose grows from 28 to 40 bytes.
      for (float v : {static_cast<float>(f), static_cast<float>(n), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}) putf(b, v);
      if ((flags & 1u) != 0) {
        for (int i = 0; i < 3; ++i) putf(b, 1.0f);
      }
    }
  }
  // The blocks do not follow the bit numbers: bit 4 comes after bit 6, and bit 7 is last. Values
  // carry their bit in the thousands, so bit 3 at frame 2 gives 3002.
  for (uint32_t bit : {1u, 2u, 3u, 5u, 6u}) {
    if ((flags & (1u << bit)) == 0) continue;
    for (int32_t f = 0; f < frames; ++f) put32(b, static_cast<uint32_t>(f + static_cast<int32_t>(bit) * 1000));
  }
  if ((flags & (1u << 4)) != 0) {
    // These three floats stand once before the per-frame triples, so the block takes 12 + 12 *
    // frames bytes.
    for (float v : {0.1f, 2.0f, 0.5f}) putf(b, v);
    for (int32_t f = 0; f < frames; ++f) {
      for (float v : {static_cast<float>(f), 0.0f, 0.0f}) putf(b, v);
    }
  }
  if ((flags & (1u << 7)) != 0) {
    for (int32_t f = 0; f < frames; ++f) put32(b, static_cast<uint32_t>(f + 7000));
  }
  return b;
}

Bytes shapeRecord(int32_t frames, int32_t keys, int32_t defaultKey, const std::vector<WeightHeader>& headers) {
  Bytes b;
  put32(b, static_cast<uint32_t>(frames));
  put32(b, static_cast<uint32_t>(keys));
  // Two 16-bit halves share a word, the key number low and the number plus 100 high: key 2 gives
  // 0x00660002.
  for (int32_t k = 0; k < keys; ++k) put32(b, static_cast<uint32_t>(k) | static_cast<uint32_t>(k + 100) << 16);
  put32(b, static_cast<uint32_t>(headers.size()));
  put32(b, static_cast<uint32_t>(defaultKey));
  for (const WeightHeader& h : headers) {
    put32(b, static_cast<uint32_t>(h.key));
    put32(b, static_cast<uint32_t>(h.start));
    put32(b, static_cast<uint32_t>(h.end));
    // Both ends are included, and the ramp starts at 0 and stays below 1: frames 10 to 13 give 0,
    // 0.25, 0.5, 0.75. An end before the start writes no weights, so the division never meets a
    // zero.
    for (int32_t f = h.start; f <= h.end; ++f) putf(b, static_cast<float>(f - h.start) / static_cast<float>(h.end - h.start + 1));
  }
  return b;
}

Bytes cameraRecord(int32_t frames) {
  Bytes b;
  put32(b, static_cast<uint32_t>(frames));
  for (int32_t f = 0; f < frames; ++f) {
    const float x = static_cast<float>(f);
    for (float v : {x, 0.0f, 10.0f, x, 0.0f, 0.0f, 0.8f}) putf(b, v);
    // An integer word between floats, alternating 0 and 1. It makes a camera frame 11 words, or 44
    // bytes.
    put32(b, f % 2);
    for (float v : {1.0f, 0.0f, 0.5f}) putf(b, v);
  }
  return b;
}

Bytes lightRecord(int32_t frames, bool constant) {
  Bytes b;
  put32(b, static_cast<uint32_t>(frames));
  put32(b, constant ? 1u : 0u);
  // A constant light has a single record however many frames the header states, even for 0 frames.
  const int32_t records = constant ? 1 : frames;
  for (int32_t f = 0; f < records; ++f) {
    for (float v : {constant ? 0.5f : static_cast<float>(f), -1.0f, 0.0f}) putf(b, v);
  }
  return b;
}

Bytes materialRecord(int32_t frames, const std::vector<std::pair<std::string, uint32_t>>& materials) {
  Bytes b;
  put32(b, static_cast<uint32_t>(frames));
  put32(b, static_cast<uint32_t>(materials.size()));
  // The offset table comes before the names, and the names before the data, so the entries can
  // only be filled in during the second loop.
  const size_t table = b.size();
  for (size_t m = 0; m < materials.size(); ++m) put32(b, 0);
  for (const auto& m : materials) putName(b, m.first, 64);
  for (size_t m = 0; m < materials.size(); ++m) {
    set32(b, table + 4 * m, static_cast<uint32_t>(b.size()));
    const uint32_t channels = materials[m].second;
    put32(b, channels);
    // Bit 0 brings one float per frame and bit 1 three, so channels 3 gives four. Other bits are
    // stored in the channel word but add no data.
    const int32_t S = ((channels & 1u) != 0 ? 1 : 0) + ((channels & 2u) != 0 ? 3 : 0);
    for (int32_t f = 0; f < frames; ++f) {
      // The fraction is the progress through the frames and the whole part the float's index:
      // frame 1 of 4 at index 2 gives 2.25.
      for (int32_t i = 0; i < S; ++i) putf(b, static_cast<float>(f) / static_cast<float>(frames) + static_cast<float>(i));
    }
  }
  return b;
}

Bytes carRecord(int32_t frames, const std::vector<std::string>& cars) {
  Bytes b;
  put32(b, static_cast<uint32_t>(frames));
  put32(b, static_cast<uint32_t>(cars.size()));
  for (const std::string& c : cars) putName(b, c, 68);
  for (int32_t f = 0; f < frames; ++f) {
    for (size_t q = 0; q < cars.size(); ++q) {
      // The car's index appears both as the third float and as the closing integer word, which
      // makes 32 bytes per car and frame.
      for (float v : {static_cast<float>(f), 0.0f, static_cast<float>(q), 0.0f, 0.0f, 0.0f, 1.0f}) putf(b, v);
      put32(b, static_cast<uint32_t>(q));
    }
  }
  return b;
}

// Has no per-frame data: after two header words, each clip is a fixed 72 bytes, its start, end and
// 64-byte name.
Bytes audioRecord(const std::vector<Clip>& clips) {
  Bytes b;
  put32(b, 0);
  put32(b, static_cast<uint32_t>(clips.size()));
  for (const Clip& c : clips) {
    put32(b, static_cast<uint32_t>(c.start));
    put32(b, static_cast<uint32_t>(c.end));
    putName(b, c.name, 64);
  }
  return b;
}

Bytes vostRecord(int32_t frames, const std::vector<int32_t>& kinds) {
  Bytes b;
  put32(b, static_cast<uint32_t>(frames));
  put32(b, static_cast<uint32_t>(kinds.size()));
  const size_t table = b.size();
  for (size_t i = 0; i < kinds.size(); ++i) put32(b, 0);
  for (size_t i = 0; i < kinds.size(); ++i) {
    set32(b, table + 4 * i, static_cast<uint32_t>(b.size()));
    put32(b, static_cast<uint32_t>(kinds[i]));
    for (int32_t f = 0; f < frames; ++f) {
      // Kind 2 has one word per frame, the others ten floats and a word. The blocks therefore
      // differ in length, and only the offset table tells where the next one starts.
      if (kinds[i] == 2) {
        put32(b, static_cast<uint32_t>(f % 2));
        continue;
      }
      for (float v : {static_cast<float>(f), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}) putf(b, v);
      put32(b, f == 0 ? 1u : 0u);
    }
  }
  return b;
}

// The fixed part has a header up to byte 148, five track slots up to 168, then 136 bytes per
// character and per extra, and the overlay table. The records follow it. The slot positions below
// are computed from these sizes, so a changed field width must be changed there too.
Bytes cutPack(const Cut& cut) {
  Bytes b(8, 0);
  put32(b, static_cast<uint32_t>(cut.characters.size()));
  put32(b, static_cast<uint32_t>(cut.extras.size()));
  put32(b, static_cast<uint32_t>(cut.overlays.size()));
  b.resize(148, 0);
  for (int i = 0; i < 5; ++i) put32(b, 0);
  for (const CutCharacter& c : cut.characters) {
    putName(b, c.name, 128);
    // These two words are the slots at bytes 128 and 132 of the entry, for the animation and the
    // shape.
    put32(b, 0);
    put32(b, 0);
  }
  for (const CutExtra& e : cut.extras) {
    putName(b, e.file, 128);
    put32(b, 0);
    put32(b, 0);
  }
  const size_t overlayTable = b.size();
  for (size_t i = 0; i < cut.overlays.size(); ++i) put32(b, 0);
  // An empty record leaves its slot at 0, which cannot be a real offset because records start at
  // 168 or later. The offset is taken after the padding and before the insertion, so it points to
  // the record's first byte on a four-byte boundary.
  auto place = [&b](const Bytes& record, size_t slot) {
    if (record.empty()) return;
    while (b.size() % 4 != 0) b.push_back(0);
    set32(b, slot, static_cast<uint32_t>(b.size()));
    b.insert(b.end(), record.begin(), record.end());
  };
  // The order here assigns the slots: camera 148, light 152, car 156, voice 160, music 164.
  const Bytes* tracks[] = {&cut.camera, &cut.light, &cut.car, &cut.voice, &cut.music};
  for (int i = 0; i < 5; ++i) place(*tracks[i], 148 + 4 * static_cast<size_t>(i));
  for (size_t i = 0; i < cut.characters.size(); ++i) {
    place(cut.characters[i].anim, 168 + 136 * i + 128);
    place(cut.characters[i].shape, 168 + 136 * i + 132);
  }
  for (size_t i = 0; i < cut.extras.size(); ++i) {
    // Extras continue the same 136-byte grid after the characters: with two characters the first
    // extra is at 168 + 272 = 440.
    const size_t at = 168 + 136 * (cut.characters.size() + i);
    place(cut.extras[i].anim, at + 128);
    place(cut.extras[i].material, at + 132);
  }
  for (size_t i = 0; i < cut.overlays.size(); ++i) place(cut.overlays[i], overlayTable + 4 * i);
  return b;
}

Bytes packHeader(const std::vector<Scene>& scenes) {
  Bytes b;
  put32(b, 0);
  put32(b, static_cast<uint32_t>(scenes.size()));
  const size_t table = b.size();
  for (size_t i = 0; i < scenes.size(); ++i) put32(b, 0);
  // Scenes vary in length with their boxes and cuts, so each offset, counted from the start of the
  // buffer, is set just before its scene is written.
  for (size_t i = 0; i < scenes.size(); ++i) {
    set32(b, table + 4 * i, static_cast<uint32_t>(b.size()));
    putName(b, scenes[i].name, 128);
    put32(b, static_cast<uint32_t>(scenes[i].boxes.size()));
    for (const Box& box : scenes[i].boxes) {
      putName(b, box.name, 8);
      put32(b, static_cast<uint32_t>(box.cuts.size()));
      for (uint32_t c : box.cuts) put32(b, c);
      // One zero word per cut follows the cut numbers, so a box with two cuts takes 8 + 4 + 8 + 8
      // = 28 bytes.
      for (size_t c = 0; c < box.cuts.size(); ++c) put32(b, 0);
    }
  }
  return b;
}

Bytes preloadList(const std::vector<std::string>& names) {
  Bytes b;
  put32(b, static_cast<uint32_t>(names.size()));
  for (const std::string& n : names) putName(b, n, 128);
  return b;
}

// A 12-byte header and 16 bytes per entry come before all the text. The searched value is written
// as given and not compared with the number of entries.
Bytes captionFile(const std::vector<CaptionEntry>& entries, int32_t searched) {
  Bytes b;
  put32(b, 0);
  put32(b, static_cast<uint32_t>(searched));
  put32(b, static_cast<uint32_t>(entries.size()));
  const size_t table = b.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    put32(b, 0);
    put32(b, static_cast<uint32_t>(entries[i].lines.size()));
    put32(b, static_cast<uint32_t>(entries[i].speaker));
    put32(b, static_cast<uint32_t>(entries[i].identifier));
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    // An entry without lines keeps offset 0 and adds no text.
    if (entries[i].lines.empty()) continue;
    set32(b, table + 16 * i, static_cast<uint32_t>(b.size()));
    for (const std::u16string& line : entries[i].lines) {
      // Each line fills 64 bytes, at most 31 UTF-16 units and a closing zero, so line n of an
      // entry starts 64 * n bytes after its offset.
      for (size_t u = 0; u < 32; ++u) {
        const char16_t c = u < line.size() && u < 31 ? line[u] : u'\0';
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
      }
    }
  }
  return b;
}

// Works in two passes, because a jump may name a label further down: the first emits code words
// and notes where labels are used, the second fills them in. Failure returns an empty buffer,
// which success never does since the entry count is always written. The error text is set only on
// failure.
Bytes assembleScript(const std::string& source, std::string* error) {
  struct Entry {
    std::string name, label;
  };
  std::vector<Entry> entries;
  std::vector<int32_t> code;
  std::map<std::string, int32_t> labels;
  std::vector<std::pair<size_t, std::string>> fixups;
  std::istringstream in(source);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + what;
    return Bytes();
  };
  while (std::getline(in, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string op;
    if (!(words >> op)) continue;
    if (op.back() == ':') {
      // A label stands for the index of the next code word, not a byte offset: after one push it
      // is 2. A repeated label takes the later position.
      labels[op.substr(0, op.size() - 1)] = static_cast<int32_t>(code.size());
      continue;
    }
    std::string arg;
    const bool hasArg = static_cast<bool>(words >> arg);
    auto operand = [&](bool label) -> bool {
      if (!hasArg) return false;
      char* end = nullptr;
      const long v = std::strtol(arg.c_str(), &end, 10);
      // Only a decimal number that uses up the whole word counts as one; 12x is taken as a label
      // where labels are allowed and refused elsewhere.
      if (end != nullptr && *end == '\0') {
        code.push_back(static_cast<int32_t>(v));
      } else if (label) {
        // The index must be noted before the placeholder is pushed, or the fixup would hit the
        // following word.
        fixups.emplace_back(code.size(), arg);
        code.push_back(0);
      } else {
        return false;
      }
      return true;
    };
    if (op == "entry") {
      std::string label;
      if (!hasArg || !(words >> label)) return fail("entry needs a name and a label");
      // Emits no code and leaves the label unresolved, so entries may stand above the code they
      // name.
      entries.push_back({arg, label});
    } else if (op == "nop" || op == "end") {
      code.push_back(op == "nop" ? 0 : 6);
    } else if (op == "push" || op == "eval" || op == "box" || op == "jz" || op == "jmp") {
      const int32_t opcode = op == "push" ? 1 : op == "eval" ? 2 : op == "jz" ? 3 : op == "jmp" ? 4 : 5;
      code.push_back(opcode);
      // Only the two jumps accept a label; a plain number is also allowed there and is used as the
      // target unchanged.
      if (!operand(op == "jz" || op == "jmp")) return fail(op + " needs an operand");
    } else if (op == "word") {
      if (!operand(false)) return fail("word needs a number");
    } else {
      return fail("unknown statement " + op);
    }
  }
  // With jmp a, nop and then a:, the code 4, 0, 0 becomes 4, 3, 0.
  for (const auto& [at, label] : fixups) {
    const auto it = labels.find(label);
    if (it == labels.end()) return fail("unknown label " + label);
    code[at] = it->second;
  }
  Bytes b;
  put32(b, static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    putName(b, e.name, 64);
    int32_t start = -1;
    // The word none is reserved here: it gives start -1 without a lookup, even if a label of that
    // name exists.
    if (e.label != "none") {
      const auto it = labels.find(e.label);
      if (it == labels.end()) return fail("unknown label " + e.label);
      start = it->second;
    }
    put32(b, static_cast<uint32_t>(start));
  }
  for (int32_t w : code) put32(b, static_cast<uint32_t>(w));
  return b;
}

// Two kinds of offset are used: the table counts from the start of the file, while the condition
// and part offsets count from the start of their own line.
Bytes lineFile(const std::vector<Line>& lines) {
  Bytes b;
  put32(b, 0);
  put32(b, static_cast<uint32_t>(lines.size()));
  const size_t table = b.size();
  for (size_t i = 0; i < lines.size(); ++i) put32(b, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    const size_t start = b.size();
    set32(b, table + 4 * i, static_cast<uint32_t>(start));
    put32(b, static_cast<uint32_t>(l.parts.size()));
    put32(b, l.flags);
    put32(b, 0);
    const size_t parts = b.size();
    for (size_t j = 0; j < l.parts.size(); ++j) put32(b, 0);
    // Fills the third word of the line. With two parts the condition starts at 12 + 8 = 20.
    set32(b, start + 8, static_cast<uint32_t>(b.size() - start));
    put32(b, static_cast<uint32_t>(l.condition.size()));
    for (int32_t w : l.condition) put32(b, static_cast<uint32_t>(w));
    for (size_t j = 0; j < l.parts.size(); ++j) {
      set32(b, parts + 4 * j, static_cast<uint32_t>(b.size() - start));
      putName(b, l.parts[j].cue, 64);
      put32(b, static_cast<uint32_t>(l.parts[j].face));
    }
  }
  // The first word holds the size of the whole file, so it can only be set at the end.
  set32(b, 0, static_cast<uint32_t>(b.size()));
  return b;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
  std::error_code ec;
  // An error here is not reported by itself; whether the file can then be opened decides the
  // result.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // An empty file is written too: fwrite is not handed the null data of an empty buffer.
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed after a short write too, and so that a failure
  // to flush buffered data also returns false.
  return std::fclose(f) == 0 && ok;
}

// The file is opened in binary mode, so line ends are stored exactly as they are in the text.
bool writeText(const std::string& path, const std::string& text) { return writeFile(path, Bytes(text.begin(), text.end())); }

Bytes balloonFile(const std::vector<FrameSpan>& shakes, const std::vector<FrameSpan>& fades,
                  const std::vector<Balloon>& balloons) {
  Bytes b;
  put32(b, static_cast<uint32_t>(shakes.size()));
  put32(b, static_cast<uint32_t>(fades.size()));
  put32(b, static_cast<uint32_t>(balloons.size()));
  const size_t table = b.size();
  // The table stands before the shakes and fades, so its offsets must count them: with one of each
  // and one balloon, the balloon starts at 12 + 4 + 16 + 12 = 44.
  for (size_t i = 0; i < balloons.size(); ++i) put32(b, 0);
  for (const FrameSpan& s : shakes) {
    put32(b, static_cast<uint32_t>(s.first));
    put32(b, static_cast<uint32_t>(s.last));
    put32(b, 0);
    put32(b, 0);
  }
  for (const FrameSpan& f : fades) {
    put32(b, static_cast<uint32_t>(f.first));
    put32(b, static_cast<uint32_t>(f.last));
    put32(b, f.flags);
  }
  for (size_t i = 0; i < balloons.size(); ++i) {
    const Balloon& o = balloons[i];
    set32(b, table + 4 * i, static_cast<uint32_t>(b.size()));
    put32(b, static_cast<uint32_t>(o.first));
    put32(b, static_cast<uint32_t>(o.last));
    put32(b, static_cast<uint32_t>(o.chars.size()));
    putName(b, o.texture, 64);
    for (float v : {o.x, o.y, o.textX, o.textY}) putf(b, v);
    b.insert(b.end(), 68, 0);
    // The two counts are apart, but their arrays follow the 172-byte fixed part together,
    // characters first. The vibrations thus start at 172 + 8 * characters.
    put32(b, static_cast<uint32_t>(o.vibrations.size()));
    put32(b, static_cast<uint32_t>(o.startAnimation));
    put32(b, o.flags);
    for (const BalloonChar& c : o.chars) {
      put32(b, static_cast<uint32_t>(c.frame));
      b.push_back(static_cast<uint8_t>(c.code & 0xFF));
      b.push_back(static_cast<uint8_t>(c.code >> 8));
      // Converting to 16 bits before the split gives both bytes of the two's-complement pattern,
      // so -2 goes out as FE FF.
      b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(c.flags) & 0xFF));
      b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(c.flags) >> 8));
    }
    for (const FrameSpan& v : o.vibrations) {
      put32(b, static_cast<uint32_t>(v.first));
      put32(b, static_cast<uint32_t>(v.last));
      put32(b, 0);
      put32(b, 0);
    }
  }
  return b;
}

// Holds no offsets: positions follow from the three counts and the fixed widths. The characters
// start at 16 + 6 * 128 = 784 and take 388 bytes each, the extras 384.
Bytes contentsFile(const Contents& c) {
  Bytes b;
  put32(b, static_cast<uint32_t>(c.characters.size()));
  put32(b, static_cast<uint32_t>(c.extras.size()));
  put32(b, static_cast<uint32_t>(c.overlays.size()));
  put32(b, 0);
  // An empty name still takes its 128 zero bytes, which keeps the later names in place.
  for (const std::string* n : {&c.camera, &c.light, &c.car, &c.background, &c.voice, &c.music}) putName(b, *n, 128);
  for (const ContentsCharacter& ch : c.characters) {
    put32(b, 0);
    putName(b, ch.name, 128);
    putName(b, ch.anim, 128);
    putName(b, ch.shape, 128);
  }
  for (const ContentsExtra& e : c.extras) {
    putName(b, e.model, 128);
    putName(b, e.anim, 128);
    putName(b, e.material, 128);
  }
  for (const std::string& o : c.overlays) putName(b, o, 128);
  return b;
}

}  // namespace demowriter
