// cGIFImage: small pictures byte for byte, the colour reduction, the palette tree, and large
// pictures decoded by giflib (the independent decoder) for their palette, indices and code
// runs; compress run twice and as a job on the job thread pool.
#include "game/util/GIFImage.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes output(const cGIFImage& gif) { return Bytes(gif.getOutput(), gif.getOutput() + gif.getOutputBytes()); }

Bytes compressed(uint32_t width, uint32_t height, const Bytes& pixels) {
  cGIFImage gif;
  unsigned char* buffer = gif.initialize(width, height);
  EXPECT_NE(buffer, nullptr);
  if (!pixels.empty()) std::memcpy(buffer, pixels.data(), pixels.size());
  gif.compress();
  return output(gif);
}

// The packed bytes of the image data: the sub-blocks after offset 792 joined, with their
// lengths checked (255 but the last, which holds 1 to 255).
Bytes imageData(const Bytes& gif) {
  Bytes data;
  size_t at = 792;
  while (at < gif.size() && gif[at] != 0) {
    const size_t length = gif[at];
    EXPECT_LE(at + 1 + length, gif.size());
    data.insert(data.end(), gif.begin() + static_cast<long>(at) + 1, gif.begin() + static_cast<long>(at + 1 + length));
    at += 1 + length;
    if (at < gif.size() && gif[at] != 0) {
      EXPECT_EQ(length, 255u) << "a sub-block before the last is not full";
    }
  }
  EXPECT_EQ(at + 2, gif.size());  // the terminator and the trailer
  return data;
}

// Decoding through giflib's memory reader.
struct Reader {
  const Bytes* bytes;
  size_t at;
};

int readBytes(GifFileType* file, GifByteType* out, int length) {
  Reader* r = static_cast<Reader*>(file->UserData);
  const size_t n = std::min(static_cast<size_t>(length), r->bytes->size() - r->at);
  std::memcpy(out, r->bytes->data() + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> palette;  // red, green, blue
  std::vector<uint8_t> indices;
};

Decoded decode(const Bytes& gif) {
  Decoded d;
  Reader reader{&gif, 0};
  int error = 0;
  GifFileType* file = DGifOpen(&reader, readBytes, &error);
  EXPECT_NE(file, nullptr) << error;
  if (file == nullptr) return d;
  EXPECT_EQ(DGifSlurp(file), GIF_OK) << file->Error;
  EXPECT_EQ(file->ImageCount, 1);
  d.width = file->SWidth;
  d.height = file->SHeight;
  if (file->SColorMap != nullptr) {
    EXPECT_EQ(file->SColorMap->ColorCount, 256);
    for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
      d.palette.push_back(file->SColorMap->Colors[i].Red);
      d.palette.push_back(file->SColorMap->Colors[i].Green);
      d.palette.push_back(file->SColorMap->Colors[i].Blue);
    }
  }
  if (file->ImageCount == 1) {
    const SavedImage& image = file->SavedImages[0];
    EXPECT_EQ(image.ExtensionBlockCount, 0);
    EXPECT_EQ(image.ImageDesc.Interlace, false);
    EXPECT_EQ(image.ImageDesc.ColorMap, nullptr);
    d.indices.assign(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
  }
  DGifCloseFile(file, &error);
  return d;
}

// The LZW codes as giflib reads them, clear codes included, up to the end code (which giflib
// reports as -1 and leaves out).
std::vector<int> codes(const Bytes& gif) {
  std::vector<int> out;
  Reader reader{&gif, 0};
  int error = 0;
  GifFileType* file = DGifOpen(&reader, readBytes, &error);
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return out;
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  EXPECT_EQ(DGifGetRecordType(file, &type), GIF_OK);
  EXPECT_EQ(type, IMAGE_DESC_RECORD_TYPE);
  EXPECT_EQ(DGifGetImageDesc(file), GIF_OK);
  int code = 0;
  while (DGifGetLZCodes(file, &code) == GIF_OK && code != -1) out.push_back(code);
  EXPECT_EQ(code, -1);
  DGifCloseFile(file, &error);
  return out;
}

TEST(GameUtilGIF, OnePixelByteForByte) {
  cGIFImage gif;
  unsigned char* pixels = gif.initialize(1, 1);
  ASSERT_NE(pixels, nullptr);
  pixels[0] = 200;
  pixels[1] = 100;
  pixels[2] = 50;
  gif.compress();
  EXPECT_EQ(pixels[0], 200);
  EXPECT_EQ(pixels[1], 96);
  EXPECT_EQ(pixels[2], 48);
  const Bytes out = output(gif);
  ASSERT_EQ(out.size(), 799u);
  const Bytes head = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0xF7, 0, 0, 48, 96, 200};
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), head);
  // The entries no leaf uses are zero.
  for (size_t i = 16; i < 781; ++i) ASSERT_EQ(out[i], 0) << i;
  const Bytes descriptor = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8};
  EXPECT_EQ(Bytes(out.begin() + 781, out.begin() + 792), descriptor);
  EXPECT_EQ(Bytes(out.end() - 7, out.end()), (Bytes{0x04, 0x00, 0x01, 0x04, 0x04, 0x00, 0x3B}));
  const Decoded d = decode(out);
  EXPECT_EQ(d.indices, Bytes{0});
  EXPECT_EQ(codes(out), (std::vector<int>{256, 0}));
}

TEST(GameUtilGIF, SmallPicturesCodeAsTheirCodes) {
  // Black and white: the spreads tie, the third byte splits at 248.
  Bytes out = compressed(2, 1, {0, 0, 0, 255, 255, 255});
  ASSERT_EQ(out.size(), 800u);
  EXPECT_EQ(Bytes(out.begin() + 13, out.begin() + 19), (Bytes{0, 0, 0, 248, 248, 248}));
  EXPECT_EQ(imageData(out), (Bytes{0x00, 0x01, 0x04, 0x08, 0x08}));
  EXPECT_EQ(codes(out), (std::vector<int>{256, 0, 1}));
  EXPECT_EQ(decode(out).indices, (Bytes{0, 1}));

  // Three equal pixels: the last code covers two indices, and exactly three come out.
  out = compressed(3, 1, {10, 200, 90, 10, 200, 90, 10, 200, 90});
  EXPECT_EQ(imageData(out), (Bytes{0x00, 0x01, 0x08, 0x0C, 0x08}));
  EXPECT_EQ(codes(out), (std::vector<int>{256, 0, 258}));
  EXPECT_EQ(decode(out).indices, (Bytes{0, 0, 0}));

  // No pixels: the end code alone, in one sub-block of two bytes.
  out = compressed(0, 0, {});
  ASSERT_EQ(out.size(), 13u + 768u + 11u + 3u + 2u);
  EXPECT_EQ(Bytes(out.begin() + 791, out.end()), (Bytes{8, 2, 0x01, 0x01, 0x00, 0x3B}));
  out = compressed(7, 0, {});
  EXPECT_EQ(out[6], 7);
  EXPECT_EQ(imageData(out), (Bytes{0x01, 0x01}));
}

TEST(GameUtilGIF, ColourReductionKeepsFiveBits) {
  cGIFImage gif;
  unsigned char* pixels = gif.initialize(2, 1);
  ASSERT_NE(pixels, nullptr);
  const unsigned char in[6] = {31, 32, 255, 0, 39, 40};
  std::memcpy(pixels, in, 6);
  gif.compress();
  const unsigned char want[6] = {0, 32, 248, 0, 32, 40};
  EXPECT_EQ(0, std::memcmp(pixels, want, 6));
  // A single colour makes one leaf: only entry 0 is set and every index is 0.
  Bytes flat;
  for (int i = 0; i < 50; ++i) flat.insert(flat.end(), {64, 128, 192});
  const Bytes out = compressed(10, 5, flat);
  const Decoded d = decode(out);
  EXPECT_EQ(Bytes(d.palette.begin(), d.palette.begin() + 3), (Bytes{192, 128, 64}));
  for (size_t i = 3; i < d.palette.size(); ++i) ASSERT_EQ(d.palette[i], 0) << i;
  EXPECT_EQ(d.indices, Bytes(50, 0));
}

// A 640 x 480 picture: a colour gradient with a hash of noise, its buffer's last row (the top
// of the picture) pure red.
Bytes bigPicture(uint32_t width, uint32_t height) {
  Bytes pixels(static_cast<size_t>(width) * height * 3);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      const uint32_t noise = (x * 2654435761u ^ y * 40503u) >> 27;
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height + noise);
      p[2] = static_cast<uint8_t>((x + y) & 0xFF);
      if (y == height - 1) {
        p[0] = 0;
        p[1] = 0;
        p[2] = 255;
      }
    }
  }
  return pixels;
}

TEST(GameUtilGIF, LargePictureDecodesToOurPaletteAndIndices) {
  constexpr uint32_t kWidth = 640;
  constexpr uint32_t kHeight = 480;
  cGIFImage gif;
  unsigned char* pixels = gif.initialize(kWidth, kHeight);
  ASSERT_NE(pixels, nullptr);
  const Bytes original = bigPicture(kWidth, kHeight);
  std::memcpy(pixels, original.data(), original.size());
  gif.compress();
  const Bytes out = output(gif);
  const Decoded d = decode(out);
  ASSERT_EQ(d.width, 640);
  ASSERT_EQ(d.height, 480);
  ASSERT_EQ(d.indices.size(), static_cast<size_t>(kWidth) * kHeight);
  EXPECT_EQ(d.palette, Bytes(out.begin() + 13, out.begin() + 781));

  // Every palette entry is the rounded mean of the reduced pixels giflib gives its index, and
  // the picture's row r is the buffer's row height - 1 - r.
  std::map<uint8_t, std::array<uint64_t, 4>> sums;
  for (uint32_t r = 0; r < kHeight; ++r) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      const uint8_t index = d.indices[static_cast<size_t>(r) * kWidth + x];
      const unsigned char* p = pixels + (static_cast<size_t>(kHeight - 1 - r) * kWidth + x) * 3;
      auto& s = sums[index];
      s[0] += p[2];
      s[1] += p[1];
      s[2] += p[0];
      s[3] += 1;
    }
  }
  EXPECT_GT(sums.size(), 100u);
  EXPECT_LE(sums.size(), 128u);
  for (const auto& [index, s] : sums) {
    ASSERT_LT(index, 128);
    for (int c = 0; c < 3; ++c) {
      const uint32_t mean = static_cast<uint32_t>(static_cast<double>(s[c]) / static_cast<double>(s[3]) + 0.5);
      EXPECT_EQ(d.palette[index * 3 + c], mean) << "entry " << int(index) << " channel " << c;
    }
  }
  for (size_t i = 128 * 3; i < d.palette.size(); ++i) ASSERT_EQ(d.palette[i], 0) << i;
  // The top row is the buffer's last row: one red leaf (shared with a few reds of the gradient).
  const uint8_t top = d.indices[0];
  EXPECT_GT(d.palette[top * 3], 200);
  EXPECT_EQ(d.palette[top * 3 + 1], 0);
  EXPECT_EQ(d.palette[top * 3 + 2], 0);
  for (uint32_t x = 0; x < kWidth; ++x) ASSERT_EQ(d.indices[x], top);

  // Clear, 253 codes, clear, ..., the last run (1 to 253 codes), then the end code.
  const std::vector<int> stream = codes(out);
  ASSERT_GE(stream.size(), 3u);
  size_t runs = 0;
  size_t at = 0;
  while (at < stream.size()) {
    ASSERT_EQ(stream[at], 256) << at;
    size_t next = at + 1;
    while (next < stream.size() && stream[next] != 256) {
      ASSERT_LT(stream[next], 511);
      ASSERT_NE(stream[next], 257);
      ++next;
    }
    const size_t length = next - at - 1;
    ++runs;
    if (next < stream.size()) {
      EXPECT_EQ(length, 253u) << "run " << runs;
    } else {
      EXPECT_GE(length, 1u);
    }
    at = next;
  }
  EXPECT_GT(runs, 10u);
  imageData(out);  // the sub-block lengths

  // Again: the buffer is already reduced, so the bytes are the same.
  gif.compress();
  EXPECT_EQ(output(gif), out);
}

// The LZW stage as the format describes it: each run searches the dictionary's strings by
// length with cDictionary::find, one length after another, and adds with cDictionary::add.
Bytes referenceStream(const Bytes& indices) {
  cGIFImage::cPacker packer;
  packer.initialize(9, 0);
  size_t position = 0;
  while (position < indices.size()) {
    packer.addCode(256);
    cLZWCompressor::cDictionary dictionary;
    dictionary.initialize(258, 511);
    while (position < indices.size()) {
      const size_t remaining = indices.size() - position;
      uint16_t candidate = indices[position];
      size_t length = 1;
      uint16_t code = 0;
      while (length < remaining && dictionary.find(&indices[position], static_cast<uint32_t>(length + 1), code)) {
        candidate = code;
        ++length;
      }
      if (length < remaining && !dictionary.add(&indices[position], static_cast<uint32_t>(length + 1))) break;
      packer.addCode(candidate);
      position += length;
    }
  }
  packer.addCode(257);
  return packer.getBytes();
}

uint64_t fnv1a(const Bytes& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

TEST(GameUtilGIF, IndexedDictionaryCodesAsTheStringSearch) {
  uint32_t seed = 99;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  std::vector<Bytes> maps;
  maps.push_back(Bytes(70000, 3));  // long runs
  Bytes noise(30000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(next() % 128);
  maps.push_back(noise);
  Bytes screen;
  for (uint32_t y = 0; y < 120; ++y) {
    for (uint32_t x = 0; x < 200; ++x) screen.push_back(static_cast<uint8_t>(((x / 3 + y / 2) % 40) + (next() % 7 == 0 ? 1 : 0)));
  }
  maps.push_back(screen);
  maps.push_back(Bytes{5});
  for (const Bytes& map : maps) {
    Bytes packed;
    cGIFImage::compressIndexMap(map.data(), map.size(), packed);
    EXPECT_EQ(packed, referenceStream(map)) << map.size();
  }
  // The whole file of a fixed picture, pinned.
  constexpr uint32_t kWidth = 640;
  constexpr uint32_t kHeight = 480;
  EXPECT_EQ(fnv1a(compressed(kWidth, kHeight, bigPicture(kWidth, kHeight))), 0x636B4683A8AAE041ull);
}

struct CompressJob : cJobDesc {
  cGIFImage image;
};

int32_t compressJob(cJobDesc* job) {
  static_cast<CompressJob*>(job)->image.compress();
  job->slResult = 1;
  return 0;
}

TEST(GameUtilGIF, CompressRunsAsAJob) {
  constexpr uint32_t kWidth = 320;
  constexpr uint32_t kHeight = 200;
  const Bytes picture = bigPicture(kWidth, kHeight);
  cJobThread pool;
  pool.initialize(2);
  std::vector<std::unique_ptr<CompressJob>> jobs;
  for (int i = 0; i < 3; ++i) {
    auto job = std::make_unique<CompressJob>();
    unsigned char* pixels = job->image.initialize(kWidth, kHeight);
    ASSERT_NE(pixels, nullptr);
    std::memcpy(pixels, picture.data(), picture.size());
    job->pJobFunc = &compressJob;
    ASSERT_TRUE(pool.addJob(job.get()));
    jobs.push_back(std::move(job));
  }
  const Bytes expected = compressed(kWidth, kHeight, picture);
  for (auto& job : jobs) {
    while (job->getState() != cJobDesc::kSTATE_DONE) {
      timespec pause{0, 1000000};
      nanosleep(&pause, nullptr);
    }
    EXPECT_EQ(job->slResult, 1);
    EXPECT_EQ(output(job->image), expected);
  }
}

TEST(GameUtilGIF, RefusesSizesAboveTheFields) {
  cGIFImage gif;
  EXPECT_EQ(gif.initialize(65536, 1), nullptr);
  EXPECT_EQ(gif.initialize(1, 70000), nullptr);
  EXPECT_EQ(gif.getPixelBuffer(), nullptr);
  EXPECT_EQ(gif.getWidth(), 0u);
  gif.compress();  // an empty picture
  EXPECT_EQ(imageData(output(gif)), (Bytes{0x01, 0x01}));
  EXPECT_NE(gif.initialize(65535, 0), nullptr);
  gif.destroy();
  EXPECT_EQ(gif.getOutput(), nullptr);
}

TEST(GameUtilGIF, RecordsAndTheirPackedFields) {
  cGIFImage::sGIFHeader header;
  EXPECT_EQ(header.logicalScreenDescriptor.ubPackedFields, 0x77);
  EXPECT_EQ(header.getBytes(), 13u);
  EXPECT_EQ(header.logicalScreenDescriptor.getGCTSize(), 256u);
  header.logicalScreenDescriptor.setEnableGCT(true);
  EXPECT_EQ(header.logicalScreenDescriptor.ubPackedFields, 0xF7);
  header.logicalScreenDescriptor.setEnableSortGCT(true);
  header.logicalScreenDescriptor.setColorResolution(3);
  EXPECT_EQ(header.logicalScreenDescriptor.ubPackedFields, 0xAF);
  struct Size {
    uint32_t entries;
    uint32_t field;
  };
  for (const Size& s : {Size{0, 7}, Size{1, 7}, Size{2, 0}, Size{3, 0}, Size{4, 1}, Size{16, 3}, Size{255, 6},
                        Size{256, 7}, Size{512, 0}}) {
    header.logicalScreenDescriptor.setGCTSize(s.entries);
    EXPECT_EQ(header.logicalScreenDescriptor.ubPackedFields & 7, s.field) << s.entries;
    EXPECT_EQ(header.logicalScreenDescriptor.ubPackedFields & 0xF8, 0xA8) << s.entries;
  }
  header.logicalScreenDescriptor.setGCTSize(4);
  header.createGCT();
  EXPECT_EQ(header.getBytes(), 13u + 12u);

  cGIFImage::sImage image;
  EXPECT_EQ(image.imageDescriptor.ubSeparator, 0x2C);
  EXPECT_EQ(image.getBytes(), 12u);
  image.imageDescriptor.setEnableLCT(true);
  image.imageDescriptor.setEnableInterlace(true);
  image.imageDescriptor.setEnableSortLCT(true);
  image.imageDescriptor.setLCTSize(8);
  EXPECT_EQ(image.imageDescriptor.ubPackedFields, 0xE2);
  EXPECT_EQ(image.imageDescriptor.getLCTSize(), 8u);
  image.imageDescriptor.setEnableInterlace(false);
  EXPECT_EQ(image.imageDescriptor.ubPackedFields, 0xA2);
  const uint8_t data[3] = {7, 8, 9};
  image.addSubBlock(data, 3);
  EXPECT_EQ(image.getBytes(), 12u + 4u);
  uint8_t bytes[16] = {};
  image.write(bytes);
  EXPECT_EQ(Bytes(bytes, bytes + 16), (Bytes{0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0xA2, 0, 3, 7, 8, 9, 0}));
}

TEST(GameUtilGIF, PackerDictionaryTreeAndConversions) {
  cGIFImage::cPacker packer;
  packer.initialize(9, 4);
  for (uint32_t code : {256u, 0u, 258u, 257u}) EXPECT_EQ(packer.addCode(code), 9u);
  EXPECT_EQ(packer.getBytes(), (Bytes{0x00, 0x01, 0x08, 0x0C, 0x08}));
  packer.initialize(3, 0);
  packer.addCode(0xFF);  // only the low three bits
  EXPECT_EQ(packer.getBytes(), Bytes{0x07});
  packer.destroy();
  EXPECT_TRUE(packer.getBytes().empty());

  cLZWCompressor::cDictionary dictionary;
  dictionary.initialize(258, 260);  // room for two strings
  const uint8_t ab[2] = {'a', 'b'};
  const uint8_t abc[3] = {'a', 'b', 'c'};
  EXPECT_TRUE(dictionary.add(ab, 2));
  EXPECT_TRUE(dictionary.add(abc, 3));
  EXPECT_FALSE(dictionary.add(ab, 2));
  uint16_t code = 0;
  EXPECT_TRUE(dictionary.find(abc, 1, code));
  EXPECT_EQ(code, 'a');
  EXPECT_TRUE(dictionary.find(abc, 3, code));
  EXPECT_EQ(code, 259);
  EXPECT_EQ(dictionary.findNext(258, 'c'), 259);
  EXPECT_EQ(dictionary.findNext('a', 'b'), 258);
  EXPECT_EQ(dictionary.findNext('a', 'c'), -1);
  const uint8_t ba[2] = {'b', 'a'};
  EXPECT_FALSE(dictionary.find(ba, 2, code));
  dictionary.initialize(5, 5);
  EXPECT_TRUE(dictionary.add(nullptr, 0));
  EXPECT_FALSE(dictionary.add(ab, 2));
  EXPECT_EQ(dictionary.getString(0)->ulLength, 0u);

  // A run stops when its dictionary is full: 253 codes, each add one string.
  cLZWCompressor coder;
  coder.initialize(cGIFImage::kFirstCode, cGIFImage::kLastCode);
  const Bytes zeros(100000, 0);
  const size_t consumed = coder.compress(zeros.data(), zeros.size());
  EXPECT_EQ(coder.getCodes().size(), 253u);
  EXPECT_EQ(consumed, 253u * 254u / 2u);  // the matches grow by one each time
  EXPECT_EQ(coder.compress(zeros.data(), 5), 5u);
  EXPECT_EQ(coder.getCodes(), (std::vector<uint16_t>{0, 258, 258}));

  cBSPTree tree;
  tree.initialize(0);
  for (uint32_t c : {0x000000u, 0x0000F8u, 0x00F800u, 0xF80000u}) tree.addSample(c);
  EXPECT_FLOAT_EQ(cBSPTree::calcVariance(tree.pSamples), 248.0f * 248.0f * 3.0f / 4.0f);
  EXPECT_EQ(cBSPTree::calcVariance(nullptr), 0.0f);
  tree.split(4);
  EXPECT_NE(tree.getSpace(0xF80000u), tree.getSpace(0x000000u));
  EXPECT_EQ(tree.getSpace(0xF80000u)->ulColor, 0xF80000u);
  EXPECT_EQ(tree.pSamples, nullptr);
  cBSPTree one;
  one.initialize(0);
  one.addSample(0x102030u);
  one.addSample(0x304050u);
  one.split(1);  // a limit of 1: no split, the mean colour
  EXPECT_EQ(one.pLower, nullptr);
  EXPECT_EQ(one.ulColor, 0x203040u);

  EXPECT_EQ(cGIFImage::convRGB2YUV(0x0000FF), 0x1DFF6Bu);  // U above 255 is limited
  EXPECT_EQ(cGIFImage::convRGB2YUV(0xFF0000), 0x4C54FFu);
  EXPECT_EQ(cGIFImage::convRGB2YUV(0x000000), 0x008080u);
  EXPECT_EQ(cGIFImage::convYUV2RGB(0x808080), 0x808080u);
  EXPECT_EQ(cGIFImage::convYUV2RGB(0x0080FF), 0xB20000u);  // red from V, the rest limited to 0
}

}  // namespace
