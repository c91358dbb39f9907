// Avatar and frame file encoding and the artwork of the data tree's items.
#include "tools/mkavatar/AvatarWriter.h"

#include "game/playerdata/AvatarItem.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace mkavatar {

namespace {

// Little-endian write in place: the two bytes must already exist in o, and bits of v above 16 are
// dropped.
void put16(std::vector<uint8_t>& o, size_t at, uint32_t v) {
  o[at] = static_cast<uint8_t>(v);
  o[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Low byte first, so the colour 0xD03030FF lies in the file as FF 30 30 D0.
void put32(std::vector<uint8_t>& o, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) o[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void append32(std::vector<uint8_t>& o, uint32_t v) {
  o.resize(o.size() + 4);
  put32(o, o.size() - 4, v);
}

// Each chunk is a 10-byte header (more flag, plane, x, y, width, height) followed by 4 bytes a
// pixel, row by row. A chunk of 80 by 96 takes 10 + 30720 bytes.
std::vector<uint8_t> encodeImage(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < chunks.size(); ++i) {
    const Chunk& c = chunks[i];
    const size_t at = out.size();
    out.resize(at + 10);
    // 0xFF announces another chunk straight after this one's pixels, 0x00 marks the last.
    out[at] = i + 1 < chunks.size() ? 0xFF : 0x00;
    out[at + 1] = c.plane;
    put16(out, at + 2, c.x);
    put16(out, at + 4, c.y);
    put16(out, at + 6, c.width);
    put16(out, at + 8, c.height);
    // The pixel data must match width times height, since the next chunk starts right behind it: a
    // short vector is filled up with 0, a surplus is ignored.
    for (size_t p = 0; p < static_cast<size_t>(c.width) * c.height; ++p) append32(out, p < c.pixels.size() ? c.pixels[p] : 0);
  }
  return out;
}

}  // namespace

// The file is a 32-byte header, 32-byte records (default body, items, colours, end) and then the
// images. Image offsets count from the start of the image area, whose position the header holds at
// byte 4.
std::vector<uint8_t> encodeAvatarFile(bool size256, const Item* defaultBody, const std::vector<Item>& items,
                                      const std::vector<ColourRecord>& colours) {
  // The last 1 is the end record. A default body, 2 items and 42 colours make 46 records, so the
  // images start at 32 + 32 * 46 = 1504.
  const size_t records = (defaultBody != nullptr ? 1 : 0) + items.size() + colours.size() + 1;
  const size_t base = 32 + 32 * records;
  std::vector<uint8_t> out(base, 0);
  std::vector<uint8_t> images;
  put32(out, 0, size256 ? 0xFFFFFFFFu : 0u);
  put32(out, 4, static_cast<uint32_t>(base));
  size_t at = 32;
  // Takes the offset before appending, so it names the image's first byte; the first image gets 0.
  auto image = [&](const Item& item) {
    const uint32_t offset = static_cast<uint32_t>(images.size());
    const std::vector<uint8_t> bytes = encodeImage(item.chunks);
    images.insert(images.end(), bytes.begin(), bytes.end());
    return offset;
  };
  if (defaultBody != nullptr) {
    // The default body has a fixed tag in place of its layer, and its id and placement bytes stay
    // 0.
    out[at] = 0xEF;
    out[at + 1] = static_cast<uint8_t>(defaultBody->variant);
    put32(out, at + 4, image(*defaultBody));
    at += 32;
  }
  for (const Item& item : items) {
    // The high nibble E marks an item and the low one its layer: layer 4 gives 0xE4. Layer 15
    // would collide with the default body's tag.
    out[at] = static_cast<uint8_t>(0xE0 | (item.layer & 0x0F));
    out[at + 1] = static_cast<uint8_t>(item.variant);
    put16(out, at + 2, static_cast<uint32_t>(item.id));
    put32(out, at + 4, image(item));
    std::memcpy(out.data() + at + 8, item.placement, 24);
    at += 32;
  }
  for (const ColourRecord& c : colours) {
    // A high nibble of 0 tells a colour from an item. Its 26 data bytes fill the record from byte
    // 6 to its end.
    out[at] = static_cast<uint8_t>(c.layer & 0x0F);
    out[at + 1] = static_cast<uint8_t>(c.variant);
    std::memcpy(out.data() + at + 6, c.data, 26);
    at += 32;
  }
  // By now at stands on the last reserved record; this tag ends the list.
  out[at] = 0xF0;
  out.insert(out.end(), images.begin(), images.end());
  return out;
}

// A count, one 56-byte entry per frame, then the images. Unlike in the avatar file, offsets count
// from the start of the file: with 4 frames the first image lies at 4 + 56 * 4 = 228.
std::vector<uint8_t> encodeFrameFile(const std::vector<Frame>& frames) {
  std::vector<uint8_t> out(4 + 56 * frames.size(), 0);
  put32(out, 0, static_cast<uint32_t>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    const size_t e = 4 + 56 * i;
    put32(out, e, static_cast<uint32_t>(f.id));
    auto add = [&](const std::vector<uint32_t>& image, size_t field) {
      // A missing image leaves its offset and count at 0.
      if (image.empty()) return;
      // The offset is the current end of the file, so it must be stored before the pixels are
      // appended.
      put32(out, e + field, static_cast<uint32_t>(out.size()));
      put32(out, e + field + 4, 1);
      // An image takes 256 * 256 pixels whatever the vector's length: short ones are padded with
      // 0, longer ones cut.
      for (int p = 0; p < 65536; ++p) append32(out, p < static_cast<int>(image.size()) ? image[p] : 0);
    };
    add(f.back, 4);
    add(f.front, 12);
  }
  return out;
}

// Artwork --------------------------------------------------------------------------------------

namespace {

// Red is in the top byte and alpha in the lowest, here and in the other colour constants.
constexpr uint32_t kVariantColours[6] = {0xD03030FF, 0x3050D0FF, 0x30A040FF, 0x202020FF, 0xF0F0F0FF, 0xD0B030FF};
constexpr uint32_t kSkin[6] = {0xF0D0B0FF, 0xE0B090FF, 0xC89070FF, 0xA07050FF, 0x805038FF, 0xF8E0D0FF};

// A chunk of the box filled where inside(x, y) holds (chunk coordinates), transparent elsewhere.
Chunk shape(int plane, int x, int y, int w, int h, uint32_t colour, const std::function<bool(int, int)>& inside) {
  Chunk c;
  c.plane = static_cast<uint8_t>(plane);
  c.x = static_cast<uint16_t>(x);
  c.y = static_cast<uint16_t>(y);
  c.width = static_cast<uint16_t>(w);
  c.height = static_cast<uint16_t>(h);
  c.pixels.assign(static_cast<size_t>(w) * h, 0);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (inside(i, j)) c.pixels[static_cast<size_t>(j) * w + i] = colour;
  return c;
}

bool ellipse(int i, int j, int w, int h) {
  // Measures from pixel centres, which keeps the shape symmetric: with w = 24 the outer columns 0
  // and 23 give dx of -0.958 and 0.958.
  const double dx = (i + 0.5) / w * 2 - 1, dy = (j + 0.5) / h * 2 - 1;
  return dx * dx + dy * dy <= 1.0;
}

// The chunks of item (layer, part number, variant).
std::vector<Chunk> artwork(int layer, int number, int variant) {
  // The remainder keeps the index inside the six colours, so variant 6 looks like variant 0.
  const uint32_t colour = layer == 1 ? kSkin[variant % 6] : kVariantColours[variant % 6];
  const int d = number * 3;  // parts of a layer differ in size and place
  switch (layer) {
    case 1:  // head and shoulders; the body is stored with plane 15
      // Moving left by d / 2 while widening by d keeps the head centred on x = 128: number 4 gives
      // x 82 and width 92. The second chunk's upper edge slopes down towards both sides, from row
      // 2 at column 79 to row 21 at column 0.
      return {shape(15, 88 - d / 2, 40, 80 + d, 96, colour, [&](int i, int j) { return ellipse(i, j, 80 + d, 96); }),
              shape(15, 48, 176, 160, 40, colour, [&](int i, int j) { return j > 20 - i / 4 && j > 20 - (159 - i) / 4; })};
    case 2:  // clothes
      // The top moves up as the height grows, so the lower edge stays at 256. Every second band of
      // 8 columns starts number % 3 rows lower, which notches the upper edge.
      return {shape(2, 40, 196 - d, 176, 60 + d, colour, [&](int i, int j) { return j >= (number % 3) * ((i / 8) % 2); })};
    case 3:  // eyes and mouth
      // Two bars in the top 8 rows are the eyes. The mouth loses a column on each side per number
      // and is gone from number 12 on.
      return {shape(3, 100, 80 + number, 56, 36, colour, [&](int i, int j) {
        return (j < 8 && (i < 12 || i >= 44)) || (j >= 28 && i >= 16 + number && i < 40 - number);
      })};
    case 4:  // hair
      // Scaling j by 2 / 3 spreads the ellipse's upper part over the whole chunk, so the hair is
      // cut off while still wide; the top 10 rows are filled across.
      return {shape(4, 80 - d / 2, 28, 96 + d, 44 + number, colour,
                    [&](int i, int j) { return ellipse(i, j * 2 / 3, 96 + d, 44 + number) || j < 10; })};
    case 5:  // glasses
      return {shape(5, 96, 82, 64, 16, colour, [&](int i, int j) {
        // Folds both lenses onto one 32-column pattern, so one test draws both rims. Odd numbers
        // also get a filled upper part.
        const int k = i < 32 ? i : i - 32;
        return j < 2 || j > 13 || k < 2 || k > 27 || (number % 2 == 1 && j < 6);
      })};
    case 6:  // hat
      // Rows from 21 down are the brim across the full width; above it the crown covers columns 17
      // to 87 + d.
      return {shape(6, 76 - d / 2, 12, 104 + d, 32, colour, [&](int i, int j) { return j > 20 || (i > 16 && i < 88 + d); })};
    default:  // accessory
      return {shape(7, 176 + number * 2, 120, 24, 24, colour, [&](int i, int j) { return ellipse(i, j, 24, 24); })};
  }
}

}  // namespace

// Builds the items from the game's own table, with the table index as id, so a change of the
// table's order changes the ids in the file. Entry 0 is skipped.
std::vector<uint8_t> makeAvatarFile(int bodyType) {
  const sAvatarItemEntry* table = cAvatarItem::table(bodyType, false);
  const int count = cAvatarItem::count(bodyType);
  std::vector<Item> items;
  // Carried from one entry to the next: parts A, A, B get variants 0, 1, 0. A part's entries must
  // be adjacent, or its count starts again at 0.
  int variant = 0;
  for (int i = 1; i < count; ++i) {
    Item item;
    item.id = i;
    item.layer = table[i].part->layer;
    // The variants of a part follow one another in the table.
    variant = i > 1 && table[i].part == table[i - 1].part ? variant + 1 : 0;
    item.variant = variant;
    item.chunks = artwork(item.layer, table[i].part->number, item.variant);
    item.placement[0] = static_cast<uint8_t>(item.layer);
    items.push_back(std::move(item));
  }
  Item body;
  body.layer = 1;
  body.variant = bodyType == 1 ? 5 : 0;
  body.chunks = artwork(1, 0, body.variant);
  std::vector<ColourRecord> colours;
  // 7 layers of 6 variants, 42 records, from the same colour tables artwork() paints with.
  for (int layer = 1; layer <= 7; ++layer) {
    for (int v = 0; v < 6; ++v) {
      ColourRecord c;
      c.layer = layer;
      c.variant = v;
      const uint32_t rgb = layer == 1 ? kSkin[v] : kVariantColours[v];
      // Repeats red, green, blue, alpha from the top byte down, the reverse of the order put32
      // gives pixels. 26 bytes hold six full groups and a final red and green.
      for (int k = 0; k < 26; ++k) c.data[k] = static_cast<uint8_t>(rgb >> (8 * (3 - k % 4)));
      colours.push_back(c);
    }
  }
  return encodeAvatarFile(true, &body, items, colours);
}

std::vector<uint8_t> makeFrameFile() {
  std::vector<Frame> frames;
  const uint32_t tones[4] = {0x4060A0FF, 0xA04060FF, 0x40A060FF, 0x808080FF};
  for (int id = 0; id < 4; ++id) {
    Frame f;
    f.id = id;
    f.back.assign(65536, 0);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Runs from 0 in the top left corner to 127 in the bottom right. Added to red 0xA0 it
        // would reach 287, hence the clamp: the excess bit would be lost in the shift and red
        // would wrap to dark.
        const uint32_t shade = static_cast<uint32_t>((x + y) / 4);
        const uint32_t t = tones[id];
        const uint32_t r = std::min<uint32_t>(255, ((t >> 24) & 0xFF) + shade), g = (t >> 16) & 0xFF, b = (t >> 8) & 0xFF;
        f.back[static_cast<size_t>(y) * 256 + x] = r << 24 | g << 16 | b << 8 | 0xFF;
      }
    // The front is a white border 8 pixels wide around a transparent middle, half transparent on
    // frame 1.
    if (id != 3) {  // the last frame has a back only
      f.front.assign(65536, 0);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
          if (x < 8 || x >= 248 || y < 8 || y >= 248) f.front[static_cast<size_t>(y) * 256 + x] = 0xFFFFFF00u | (id == 1 ? 0x80 : 0xFF);
    }
    frames.push_back(std::move(f));
  }
  return encodeFrameFile(frames);
}

// The result is within 1 to 12: 2009 gives February, 2010 July and 2011 December.
int emptyCalendarMonth(int year) { return 1 + (year * 5) % 12; }

std::string makeFrameCalendar(int year) {
  const std::string mark = "\x81\x9B";   // the circle
  const std::string cross = "\x81\x7E";  // the cross
  std::string out = "// frame calendar " + std::to_string(year) + "\n// id,kind0,kind1,kind2,kind3,Jan,...,Dec\n";
  // Frames 1 to 3 of the frame file; each kind gets two of them, and the months rotate so that
  // the candidates differ from month to month.
  for (int id = 1; id <= 3; ++id) {
    out += std::to_string(id);
    for (int kind = 0; kind < 4; ++kind) out += "," + ((kind + id) % 3 != 0 ? mark : cross);
    for (int month = 1; month <= 12; ++month) {
      // Outside the empty month the remainder shuts out exactly one of the three frames. In
      // January 2010 that is frame 2, leaving 1 and 3.
      const bool open = month != emptyCalendarMonth(year) && (month + id + year) % 3 != 0;
      out += "," + (open ? mark : cross);
    }
    // These rows end in CR LF, the heading lines and the last row in LF alone, so a reader has to
    // accept both.
    out += "\r\n";
  }
  // Every kind in every month but the empty one: the last line offers frame 1 for all of them.
  out += "0x01";
  for (int kind = 0; kind < 4; ++kind) out += "," + mark;
  for (int month = 1; month <= 12; ++month) out += "," + (month != emptyCalendarMonth(year) ? mark : cross);
  out += "\n";
  return out;
}

// Each file is written under a temporary name and renamed when complete, so a failed write leaves
// an earlier file of that name intact. The first failure stops the run, keeping the files already
// written, and sets error, which must not be null then.
bool writeTree(const std::string& dataDir, std::string* error) {
  auto write = [&](const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close is checked too, because buffered bytes may reach the disk only there.
    if (std::fclose(f) != 0 || !ok) return false;
    return std::rename(temporary.c_str(), path.c_str()) == 0;
  };
  ::mkdir((dataDir + "/AVATAR").c_str(), 0755);
  ::mkdir((dataDir + "/MYFRAME").c_str(), 0755);
  if (!write(dataDir + "/AVATAR/man_256_fix_bis_full.avt", makeAvatarFile(0)) ||
      !write(dataDir + "/AVATAR/wmn_256_fix_bis_full.avt", makeAvatarFile(1)) ||
      !write(dataDir + "/MYFRAME/myfout.dat", makeFrameFile())) {
    *error = "cannot write the avatar files below " + dataDir;
    return false;
  }
  for (int year = 2009; year <= 2011; ++year) {
    const std::string text = makeFrameCalendar(year);
    if (write(dataDir + "/MYFRAME/myfout_" + std::to_string(year) + ".txt", std::vector<uint8_t>(text.begin(), text.end()))) {
      continue;
    }
    *error = "cannot write the frame calendars below " + dataDir;
    return false;
  }
  return true;
}

}  // namespace mkavatar
