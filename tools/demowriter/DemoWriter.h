// demowriter: byte images of the cut-scene files and the rival's story files, as the readers
// in game/character expect them (all little-endian): track records, cut packs, pack headers,
// preload lists, caption files, compiled scenario scripts (from a readable form by a small
// assembler) and monologue line files. Used by tools/mkdemo for the data tree and by the tests
// and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demowriter {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& b, uint32_t v);
void putf(Bytes& b, float v);
void putName(Bytes& b, const std::string& name, size_t width);
void set32(Bytes& b, size_t at, uint32_t v);

// A node animation of F frames and the node names; flags as the record's (bit 0 scale, bits 1
// to 7 the blocks). Node n of frame f is at (f, n, 0) with the identity rotation and scale 1;
// block values are f; lip points (f, 0, 0).
Bytes animRecord(int32_t frames, const std::vector<std::string>& nodes, uint32_t flags);
// Shape keys: K keys (expression k, mouth k), weight headers {key, start, end} with weights
// (f - s) / (e - s + 1).
struct WeightHeader {
  int32_t key, start, end;
};
Bytes shapeRecord(int32_t frames, int32_t keys, int32_t defaultKey, const std::vector<WeightHeader>& headers);
// A camera moving along x: eye (f, 0, 10), target (f, 0, 0), fov 0.8.
Bytes cameraRecord(int32_t frames);
// A light: a constant one, or directions (f, -1, 0).
Bytes lightRecord(int32_t frames, bool constant);
// Materials with channel flags each; value i of frame f is f / F + i.
Bytes materialRecord(int32_t frames, const std::vector<std::pair<std::string, uint32_t>>& materials);
// Cars of the names; car q of frame f at (f, 0, q), state bits q.
Bytes carRecord(int32_t frames, const std::vector<std::string>& cars);
struct Clip {
  int32_t start, end;
  std::string name;
};
Bytes audioRecord(const std::vector<Clip>& clips);
// Overlay objects of the kinds (0 glare, 1 mirrored glare, 2 focus lines).
Bytes vostRecord(int32_t frames, const std::vector<int32_t>& kinds);

// A cut pack: characters {name, animation, shape keys}, extra models {file, animation,
// material}, overlays, and the five tracks (camera, light, car, voice, music); an empty record
// is an absent track.
struct CutCharacter {
  std::string name;
  Bytes anim, shape;
};
struct CutExtra {
  std::string file;
  Bytes anim, material;
};
struct Cut {
  std::vector<CutCharacter> characters;
  std::vector<CutExtra> extras;
  std::vector<Bytes> overlays;
  Bytes camera, light, car, voice, music;
};
Bytes cutPack(const Cut& cut);

struct Box {
  std::string name;
  std::vector<uint32_t> cuts;
};
struct Scene {
  std::string name;
  std::vector<Box> boxes;
};
Bytes packHeader(const std::vector<Scene>& scenes);
Bytes preloadList(const std::vector<std::string>& names);

// A caption file: entries {lines (UTF-16 text, at most 32 units each), speaker, identifier};
// an entry without lines has no text; `searched` entries are searched by identifier.
struct CaptionEntry {
  std::vector<std::u16string> lines;
  int32_t speaker = 0;
  int32_t identifier = 0;
};
Bytes captionFile(const std::vector<CaptionEntry>& entries, int32_t searched);

// The scenario assembler. One statement a line; "#" starts a comment:
//   entry NAME LABEL   an entry of that name whose code starts at the label
//   entry NAME none    an entry without code
//   LABEL:             a position in the code
//   nop | end          opcodes 0 and 6
//   push K             push variable K
//   eval P             evaluate predicate P
//   jz LABEL|N         jump when the accumulator is 0 (a number: the word itself)
//   jmp LABEL|N        jump
//   box K              append box K of the box table
//   word N             a raw word
// Empty on an error, with the message in error.
Bytes assembleScript(const std::string& source, std::string* error);

// A line file: lines {flags, condition words (after n), parts {cue, face}}.
struct LinePart {
  std::string cue;
  int32_t face = 0;
};
struct Line {
  uint32_t flags = 0;
  std::vector<int32_t> condition;
  std::vector<LinePart> parts;
};
Bytes lineFile(const std::vector<Line>& lines);

// A balloon file ".bln": screen shakes and fades (first, last frame; a fade's flags: bit 0 in,
// bit 1 out) and balloons, each with its characters {show frame, UCS-2 code, flags} and its
// shaking intervals.
struct FrameSpan {
  int32_t first = 0, last = 0;
  uint32_t flags = 0;
};
struct BalloonChar {
  int32_t frame = 0;
  uint16_t code = 0;
  int16_t flags = 0;
};
struct Balloon {
  int32_t first = 0, last = 0;
  std::string texture;
  float x = 0.0f, y = 0.0f, textX = 0.0f, textY = 0.0f;
  int32_t startAnimation = 0;
  uint32_t flags = 0;
  std::vector<BalloonChar> chars;
  std::vector<FrameSpan> vibrations;
};
Bytes balloonFile(const std::vector<FrameSpan>& shakes, const std::vector<FrameSpan>& fades,
                  const std::vector<Balloon>& balloons);

// A loose-file cut's contents file: the counts, the six track names (camera, light, car,
// background, voice, music; 128 bytes each), the characters {name, animation, shape keys}
// (388 bytes each, 4 not read first), the extra models {model, animation, material} (384) and
// the overlay track names (128).
struct ContentsCharacter {
  std::string name, anim, shape;
};
struct ContentsExtra {
  std::string model, anim, material;
};
struct Contents {
  std::string camera, light, car, background, voice, music;
  std::vector<ContentsCharacter> characters;
  std::vector<ContentsExtra> extras;
  std::vector<std::string> overlays;
};
Bytes contentsFile(const Contents& contents);
bool writeFile(const std::string& path, const Bytes& bytes);
bool writeText(const std::string& path, const std::string& text);

}  // namespace demowriter
