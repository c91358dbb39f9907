// Tests of the LZSS and LZW stream adapters: hand-built compressed streams that must expand
// to known output, compressed bytes that must come out exactly,
// round trips for a table of inputs with the input and output split in many ways (checked
// against small reference decoders that know only the stored formats), headers, and
// damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kormelin/FileStream.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapterLZSS.h"
#include "kormelin/StreamAdapterLZW.h"
#include "kormelin/tests/CompressionSupport.h"
#include "kormelin/tests/FileSupport.h"

using kormelin::FileStream;
using kormelin::MemoryStream;
using kormelin::Stream;
using kormelin::StreamAdapter;
using kormelin::StreamAdapterLZSS;
using kormelin::StreamAdapterLZW;
using namespace kormelin_test;

namespace {

constexpr Method kMethods[] = {Method::kLZSS, Method::kLZW};

// ---------------------------------------------------------------------------------------------
// Reference decoders: plain readings of the two stored formats, sharing no code with the
// adapters.

// LZSS: blocks of a flag byte (bit 0 first, set = literal) and up to eight items; a match is
// b0, b1 with ring position b0 | (b1 & 0xF0) << 4 and length (b1 & 0x0F) + 3. The ring
// starts zero-filled with the output position at 4078.
Bytes referenceLZSS(const Bytes& packed) {
  Bytes out;
  std::vector<unsigned char> ring(4096, 0);
  unsigned r = 4078;
  size_t i = 4;
  while (i < packed.size()) {
    const unsigned flags = packed[i++];
    for (int bit = 0; bit < 8 && i < packed.size(); ++bit) {
      if ((flags >> bit) & 1) {
        out.push_back(packed[i]);
        ring[r] = packed[i++];
        r = (r + 1) % 4096;
        continue;
      }
      if (i + 1 >= packed.size()) return out;
      const unsigned position = packed[i] | ((packed[i + 1] & 0xF0u) << 4);
      const unsigned length = (packed[i + 1] & 0x0Fu) + 3;
      i += 2;
      for (unsigned k = 0; k < length; ++k) {
        const unsigned char c = ring[(position + k) % 4096];
        out.push_back(c);
        ring[r] = c;
        r = (r + 1) % 4096;
      }
    }
  }
  return out;
}

// LZW: codes packed most significant bit first; within a dictionary code j (from 1) is 9
// bits wide for j <= 256, 10 up to 768, 11 up to 1792, 12 up to 3840; code 3841 starts a new
// dictionary. The final byte is completed with zero bits.
struct LZWCodes {
  std::vector<int> codes;
  bool tailClean = true;  // fewer than 8 bits left over, all zero
};

LZWCodes splitLZW(const Bytes& packed) {
  LZWCodes result;
  size_t bit = 32;  // after the header
  const size_t total = packed.size() * 8;
  for (int j = 1;; ++j) {
    const int inDictionary = (j - 1) % 3840 + 1;
    const int width = inDictionary <= 256 ? 9 : inDictionary <= 768 ? 10 : inDictionary <= 1792 ? 11 : 12;
    if (total - bit < static_cast<size_t>(width)) break;
    int code = 0;
    for (int k = 0; k < width; ++k, ++bit) code = code << 1 | ((packed[bit / 8] >> (7 - bit % 8)) & 1);
    result.codes.push_back(code);
  }
  result.tailClean = total - bit < 8;
  for (; bit < total; ++bit) {
    if ((packed[bit / 8] >> (7 - bit % 8)) & 1) result.tailClean = false;
  }
  return result;
}

Bytes referenceLZW(const Bytes& packed) {
  const LZWCodes split = splitLZW(packed);
  Bytes out;
  std::vector<Bytes> dictionary;
  Bytes previous;
  for (size_t j = 0; j < split.codes.size(); ++j) {
    const int code = split.codes[j];
    if (j % 3840 == 0) {
      dictionary.clear();
      for (int b = 0; b < 256; ++b) dictionary.push_back(Bytes{static_cast<unsigned char>(b)});
      if (code > 255) return out;
      previous = dictionary[code];
      out.insert(out.end(), previous.begin(), previous.end());
      continue;
    }
    Bytes entry;
    if (code < static_cast<int>(dictionary.size())) {
      entry = dictionary[code];
    } else if (code == static_cast<int>(dictionary.size())) {
      entry = previous;
      entry.push_back(previous[0]);
    } else {
      return out;
    }
    out.insert(out.end(), entry.begin(), entry.end());
    Bytes added = previous;
    added.push_back(entry[0]);
    dictionary.push_back(added);
    previous = entry;
  }
  return out;
}

Bytes reference(Method m, const Bytes& packed) {
  return m == Method::kLZSS ? referenceLZSS(packed) : referenceLZW(packed);
}

// ---------------------------------------------------------------------------------------------
// Exact compressed bytes and hand-built streams

struct ExactCase {
  Method method;
  const char* name;
  Bytes input;
  Bytes body;  // after the four header bytes
};

std::vector<ExactCase> exactCases() {
  Bytes aToT;
  for (unsigned char c = 'A'; c <= 'T'; ++c) aToT.push_back(c);
  Bytes ab20;
  for (int i = 0; i < 20; ++i) ab20.push_back(i % 2 == 0 ? 'A' : 'B');
  return {
      {Method::kLZSS, "nothing", {}, {}},
      {Method::kLZSS, "A to T", aToT, {0xFF, 'A', 'B', 'C', 'D', 'E', 'F',  'G', 'H', 0xFF, 'I', 'J',
                                       'K',  'L', 'M', 'N', 'O', 'P', 0x0F, 'Q', 'R', 'S',  'T'}},
      {Method::kLZSS, "64 zeros", Bytes(64, 0), {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x0F, 0x23, 0x07}},
      {Method::kLZSS, "ABAB", ab20, {0x03, 'A', 'B', 0xEE, 0xFF}},
      {Method::kLZW, "nothing", {}, {}},
      {Method::kLZW, "A", {'A'}, {0x20, 0x80}},
      {Method::kLZW, "AB", {'A', 'B'}, {0x20, 0x90, 0x80}},
      {Method::kLZW, "twenty A", Bytes(20, 'A'), {0x20, 0xC0, 0x20, 0x30, 0x28, 0x1C, 0x0C}},
      {Method::kLZW,
       "TOBEORNOT",
       textBytes("TOBEORNOTTOBEORTOBEORNOT"),
       {0x2A, 0x13, 0xC8, 0x44, 0x52, 0x79, 0x48, 0x9C, 0x4F, 0x2A, 0x40, 0x20, 0x50, 0x48, 0x4C, 0x0E, 0x0B, 0x07}},
  };
}

TEST(CompressionExact, CompressorProducesTheseBytes) {
  for (const ExactCase& c : exactCases()) {
    EXPECT_EQ(compress(c.method, c.input), withHeader(c.method, c.body)) << methodName(c.method) << " " << c.name;
  }
}

TEST(CompressionExact, HandBuiltStreamsExpandToKnownOutput) {
  for (const ExactCase& c : exactCases()) {
    const Bytes packed = withHeader(c.method, c.body);
    EXPECT_EQ(expand(c.method, packed), c.input) << methodName(c.method) << " " << c.name;
    EXPECT_EQ(expand(c.method, packed, 1), c.input) << methodName(c.method) << " " << c.name << " by bytes";
    EXPECT_EQ(reference(c.method, packed), c.input) << "reference " << methodName(c.method) << " " << c.name;
  }
}

TEST(CompressionExact, LZSSReferencesTheZeroRingBeforeTheData) {
  // A match of 18 at ring position 0, never written: 18 zeros, stored at 4078 to 4095, so the
  // output position wraps to 0. A literal z lands at ring[0]. A match of 3 at position 0 then
  // overlaps its own output: each byte it copies is the one it has just stored.
  const Bytes packed = withHeader(Method::kLZSS, {0x02, 0x00, 0x0F, 'z', 0x00, 0x00});
  Bytes expected(18, 0);
  expected.insert(expected.end(), {'z', 'z', 'z', 'z'});
  EXPECT_EQ(expand(Method::kLZSS, packed), expected);
  EXPECT_EQ(expand(Method::kLZSS, packed, 1), expected);
  EXPECT_EQ(referenceLZSS(packed), expected);
}

TEST(CompressionExact, LZWCodeEqualToTheNextFreeCode) {
  // Codes 65, 256 (not yet defined: A + A), 257 (not yet defined: AA + A).
  const Bytes packed = compress(Method::kLZW, Bytes(6, 'A'));
  EXPECT_EQ(splitLZW(packed).codes, (std::vector<int>{65, 256, 257}));
  EXPECT_EQ(expand(Method::kLZW, packed), Bytes(6, 'A'));
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST(CompressionRoundTrip, TableOfInputs) {
  for (const NamedInput& input : roundTripInputs()) {
    for (Method m : kMethods) {
      SCOPED_TRACE(std::string(methodName(m)) + " " + input.name);
      const Bytes packed = compress(m, input.bytes);
      ASSERT_GE(packed.size(), 4u);
      EXPECT_EQ(expand(m, packed), input.bytes);
      EXPECT_EQ(reference(m, packed), input.bytes);
      if (m == Method::kLZW) {
        EXPECT_TRUE(splitLZW(packed).tailClean);
      }
    }
  }
}

TEST(CompressionRoundTrip, SplitWritesGiveTheSameBytes) {
  const std::vector<std::vector<unsigned>> splits = {{1}, {5, 1, 100}, {1, 2, 3, 500}, {17, 18, 19}, {4096}};
  for (const NamedInput& input : roundTripInputs()) {
    if (input.bytes.size() > 20000) continue;
    for (Method m : kMethods) {
      const Bytes whole = compress(m, input.bytes);
      for (const auto& split : splits) {
        EXPECT_EQ(compress(m, input.bytes, split), whole) << methodName(m) << " " << input.name;
      }
    }
  }
}

TEST(CompressionRoundTrip, SplitReadsGiveTheSameOutput) {
  for (const NamedInput& input : roundTripInputs()) {
    if (input.bytes.size() > 20000) continue;
    for (Method m : kMethods) {
      const Bytes packed = compress(m, input.bytes);
      for (unsigned chunk : {1u, 2u, 7u, 18u, 4095u}) {
        EXPECT_EQ(expand(m, packed, chunk), input.bytes) << methodName(m) << " " << input.name << " " << chunk;
      }
    }
  }
}

TEST(CompressionRoundTrip, LZWRestartsTheDictionaryAfter3840Codes) {
  const Bytes input = randomBytes(5000, 77);
  const Bytes packed = compress(Method::kLZW, input);
  const LZWCodes split = splitLZW(packed);
  ASSERT_GT(split.codes.size(), 3840u);
  // The first code of the fresh dictionary is a single byte again.
  EXPECT_LT(split.codes[3840], 256);
  EXPECT_TRUE(split.tailClean);
  EXPECT_EQ(expand(Method::kLZW, packed), input);
}

TEST(CompressionRoundTrip, ThroughRealFiles) {
  const vantortest::TempDir temp("kormelin_lz");
  ASSERT_TRUE(temp.made());
  const std::string path = temp.file("data.vj");
  const Bytes input = textLike(30000, 11);
  for (Method m : kMethods) {
    {
      auto* file = new FileStream;
      ASSERT_TRUE(file->open(path.c_str(), Stream::kSTREAM_MODE_WRITE));
      StreamAdapter* a = makeAdapter(m);
      a->attach(file, true);
      prepare(a, m, true);
      a->write(input.data(), static_cast<unsigned>(input.size()));
      delete a;  // finishes the data, closes the file
    }
    auto* file = new FileStream;
    ASSERT_TRUE(file->open(path.c_str(), Stream::kSTREAM_MODE_READ));
    StreamAdapter* a = makeAdapter(m);
    a->attach(file, true);
    prepare(a, m, false);
    Bytes out(input.size() + 10);
    unsigned total = 0;
    while (unsigned n = a->read(out.data() + total, 1000)) total += n;
    EXPECT_EQ(total, input.size()) << methodName(m);
    out.resize(total);
    EXPECT_EQ(out, input) << methodName(m);
    EXPECT_TRUE(a->isTerminated());
    delete a;
  }
}

// ---------------------------------------------------------------------------------------------
// Writing: counts and the end of the data

TEST(CompressionWriting, WriteAnswersTheCompressedBytesHandedOn) {
  {
    MemoryStream sink;
    sink.initializeWriteBuffer(0);
    StreamAdapterLZW a;
    a.initialize(Stream::kSTREAM_MODE_NONE);
    a.attach(&sink, false);
    a.initializeWrite();
    const Bytes input(20, 'A');
    EXPECT_EQ(a.write(input.data(), 20), 5u) << "codes 65, 256 ... 259 are out; 259 waits";
    EXPECT_EQ(a.write(input.data(), 0), 0u);
  }
  {
    MemoryStream sink;
    sink.initializeWriteBuffer(0);
    StreamAdapterLZSS a;
    a.initialize(Stream::kSTREAM_MODE_NONE);
    a.attach(&sink, false);
    a.initializeWrite();
    Bytes letters;
    for (unsigned char c = 'A'; c <= 'Z'; ++c) letters.push_back(c);
    EXPECT_EQ(a.write(letters.data(), 24), 0u) << "seven items are coded, the eighth waits";
    EXPECT_EQ(a.write(letters.data() + 24, 1), 9u) << "the eighth item completes the first block";
  }
}

TEST(CompressionWriting, SecondFlushAndLateWritesChangeNothing) {
  for (Method m : kMethods) {
    const Bytes input = textLike(3000, 5);
    const Bytes expected = compress(m, input);
    MemoryStream sink;
    sink.initializeWriteBuffer(0);
    StreamAdapter* a = makeAdapter(m);
    a->attach(&sink, false);
    prepare(a, m, true);
    a->write(input.data(), static_cast<unsigned>(input.size()));
    a->flush();
    a->flush();
    EXPECT_EQ(a->write(input.data(), 10), 0u) << methodName(m);
    delete a;  // flushes once more
    EXPECT_EQ(Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize()), expected) << methodName(m);
  }
}

// ---------------------------------------------------------------------------------------------
// Headers and damaged input

struct Source {
  explicit Source(const Bytes& b) : bytes(b) {
    stream = new MemoryStream;
    stream->initializeReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()));
  }
  Bytes bytes;
  MemoryStream* stream;
};

TEST(CompressionInvalidInput, BadHeadersBreakTheAdapter) {
  for (Method m : kMethods) {
    const Bytes valid = compress(m, textBytes("some data"));
    Bytes wrongTag = valid;
    wrongTag[1] = 'K';
    Bytes wrongMethod = valid;
    wrongMethod[2] = m == Method::kLZSS ? 2 : 1;
    Bytes otherByte = valid;
    otherByte[3] = 0x99;  // ignored by the reader
    Bytes shortHeader(valid.begin(), valid.begin() + 3);
    for (const Bytes* bad : std::initializer_list<const Bytes*>{&wrongTag, &wrongMethod, &shortHeader}) {
      Source source(*bad);
      StreamAdapter* a = makeAdapter(m);
      prepare(a, m, false);
      a->attach(source.stream, true);
      EXPECT_TRUE(a->_bBroken == 1) << methodName(m);
      EXPECT_FALSE(a->isAvailable());
      EXPECT_TRUE(a->isTerminated());
      EXPECT_EQ(a->getStreamMode(), Stream::kSTREAM_MODE_READ) << "the inner stream is still attached";
      unsigned char buf[16];
      EXPECT_EQ(a->read(buf, 16), 0u);
      delete a;
    }
    EXPECT_EQ(expand(m, otherByte), textBytes("some data")) << methodName(m);
  }
}

TEST(CompressionInvalidInput, MissingOrUnreadyInnerStream) {
  for (Method m : kMethods) {
    StreamAdapter* a = makeAdapter(m);
    a->attach(nullptr, false);
    EXPECT_EQ(a->_bBroken, 1);
    MemoryStream unready;
    a->attach(&unready, false);
    EXPECT_EQ(a->_bBroken, 1) << methodName(m);
    EXPECT_FALSE(a->isAvailable());
    unsigned char b[4] = {1, 2, 3, 4};
    EXPECT_EQ(a->write(b, 4), 0u);
    EXPECT_EQ(a->read(b, 4), 0u);
    delete a;
    EXPECT_EQ(unready.getWriteSize(), 0u);
  }
}

TEST(CompressionInvalidInput, UnpreparedDecoderGivesNothingAndSaysSo) {
  // Attached to good data, but initializeRead never called.
  const Bytes packed = compress(Method::kLZW, textBytes("abc"));
  Source source(packed);
  StreamAdapterLZW lzw;
  lzw.attach(source.stream, true);
  EXPECT_FALSE(lzw.isBroken());
  unsigned char buf[4];
  EXPECT_EQ(lzw.read(buf, 4), 0u);
  EXPECT_TRUE(lzw.isTerminated());

  const Bytes packedLZSS = compress(Method::kLZSS, textBytes("abc"));
  Source sourceLZSS(packedLZSS);
  StreamAdapterLZSS lzss;
  lzss.attach(sourceLZSS.stream, true);
  EXPECT_EQ(lzss.read(buf, 4), 0u);
  EXPECT_TRUE(lzss.isTerminated());
}

TEST(CompressionInvalidInput, TruncatedStreamsGiveAPrefix) {
  const Bytes input = textLike(20000, 21);
  for (Method m : kMethods) {
    const Bytes packed = compress(m, input);
    for (size_t cut : {size_t(4), size_t(5), size_t(6), packed.size() / 3, packed.size() - 1}) {
      const Bytes part(packed.begin(), packed.begin() + cut);
      const Bytes out = expand(m, part);
      ASSERT_LE(out.size(), input.size()) << methodName(m) << " " << cut;
      EXPECT_TRUE(std::equal(out.begin(), out.end(), input.begin())) << methodName(m) << " " << cut;
      EXPECT_EQ(out, reference(m, part)) << methodName(m) << " " << cut;
    }
  }
}

TEST(CompressionInvalidInput, AnEmptyReadMeansTheEnd) {
  // A reader that waits for isTerminated must not spin: whenever a read gives nothing, the
  // adapter reports the end, for valid, cut, damaged and padded streams alike.
  for (Method m : kMethods) {
    const Bytes valid = compress(m, textLike(5000, 31));
    std::vector<Bytes> variants = {valid, Bytes(valid.begin(), valid.begin() + valid.size() / 2)};
    for (size_t at = 4; at < valid.size(); at += valid.size() / 7) {
      Bytes damaged = valid;
      damaged[at] ^= 0xA5;
      variants.push_back(damaged);
    }
    Bytes padded = valid;
    padded.insert(padded.end(), 40, 0xFF);
    variants.push_back(padded);
    for (size_t i = 0; i < variants.size(); ++i) {
      Source source(variants[i]);
      StreamAdapter* a = makeAdapter(m);
      prepare(a, m, false);
      a->attach(source.stream, true);
      unsigned char buf[333];
      int reads = 0;
      while (!a->isTerminated() && reads < 100000) {
        if (a->read(buf, sizeof buf) == 0) {
          EXPECT_TRUE(a->isTerminated()) << methodName(m) << " variant " << i;
          break;
        }
        ++reads;
      }
      EXPECT_LT(reads, 100000) << methodName(m) << " variant " << i;
      EXPECT_EQ(a->read(buf, sizeof buf), 0u);
      delete a;
    }
  }
}

TEST(CompressionInvalidInput, LZSSItemCutAfterItsFirstByteYieldsNothingMore) {
  // The last block of A to T has four spare (match) flag bits; a trailing byte starts a match
  // whose second byte never comes.
  Bytes packed = compress(Method::kLZSS, textBytes("ABCDEFGHIJKLMNOPQRST"));
  packed.push_back('X');
  EXPECT_EQ(expand(Method::kLZSS, packed), textBytes("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(expand(Method::kLZSS, packed, 1), textBytes("ABCDEFGHIJKLMNOPQRST"));
}

TEST(CompressionInvalidInput, LZWCodesPastTheNextFreeCodeEndDecoding) {
  // 65 then 300 (9 bits each): 300 is past the next free code 256.
  // 001000001 100101100 -> 0010 0000 1100 1011 00(000000)
  const Bytes packed = withHeader(Method::kLZW, {0x20, 0xCB, 0x00, 0xFF, 0xFF});
  EXPECT_EQ(expand(Method::kLZW, packed), Bytes{'A'});
  EXPECT_EQ(referenceLZW(packed), Bytes{'A'});
  // Once ended, the adapter stays terminated even though bytes are left.
  Source source(packed);
  StreamAdapterLZW a;
  a.initialize(Stream::kSTREAM_MODE_NONE);
  a.initializeRead();
  a.attach(source.stream, true);
  unsigned char buf[8];
  EXPECT_EQ(a.read(buf, 8), 1u);
  EXPECT_TRUE(a.isTerminated());
  EXPECT_EQ(a.read(buf, 8), 0u);
}

TEST(CompressionInvalidInput, LZWFirstCodeAboveTheSingleBytes) {
  // First code 256 (100000000).
  const Bytes packed = withHeader(Method::kLZW, {0x80, 0x00});
  EXPECT_TRUE(expand(Method::kLZW, packed).empty());
}

TEST(CompressionInvalidInput, LZWTrailingBytesDecodeAsFurtherCodes) {
  // "A" then a stray FF: seven zero pad bits and the FF make the 9-bit code 3.
  const Bytes packed = withHeader(Method::kLZW, {0x20, 0x80, 0xFF});
  EXPECT_EQ(expand(Method::kLZW, packed), (Bytes{'A', 0x03}));
}

TEST(CompressionInvalidInput, ReadsStopAtTheCallersLength) {
  // A long match near the end of a small output buffer: the rest waits for the next read.
  const Bytes packed = compress(Method::kLZSS, Bytes(64, 0));
  for (Method m : kMethods) {
    const Bytes p = m == Method::kLZSS ? packed : compress(m, Bytes(5000, 'k'));
    Source source(p);
    StreamAdapter* a = makeAdapter(m);
    prepare(a, m, false);
    a->attach(source.stream, true);
    unsigned char buf[16];
    std::memset(buf, 0xCC, sizeof buf);
    EXPECT_EQ(a->read(buf, 5), 5u);
    for (int i = 5; i < 16; ++i) EXPECT_EQ(buf[i], 0xCC) << "written past the requested length";
    EXPECT_FALSE(a->isTerminated()) << methodName(m);
    delete a;
  }
}

// The seed corpus of the fuzz targets: compressed forms of some round-trip inputs, with a few
// damaged variants. Each seed must expand as the reference decoder says. With
// KORMELIN_LZ_CORPUS_DIR set, the seeds are written to <dir>/kormelin_lzss_fuzzer and
// <dir>/kormelin_lzw_fuzzer.
TEST(CompressionCorpus, SeedsExpandAsTheReferenceSays) {
  const char* dir = std::getenv("KORMELIN_LZ_CORPUS_DIR");
  const std::vector<NamedInput> inputs = roundTripInputs();
  for (Method m : kMethods) {
    std::vector<Bytes> seeds;
    for (const NamedInput& input : inputs) {
      if (input.bytes.size() > 9000) continue;
      seeds.push_back(compress(m, input.bytes));
    }
    const Bytes base = compress(m, textLike(2000, 8));
    seeds.push_back(Bytes(base.begin(), base.begin() + base.size() / 2));
    Bytes flipped = base;
    flipped[flipped.size() / 2] ^= 0x5A;
    seeds.push_back(flipped);
    Bytes trailing = base;
    trailing.insert(trailing.end(), {0xFF, 0x00, 0xFF});
    seeds.push_back(trailing);
    for (size_t i = 0; i < seeds.size(); ++i) {
      EXPECT_EQ(expand(m, seeds[i]), reference(m, seeds[i])) << methodName(m) << " seed " << i;
      if (dir == nullptr) continue;
      const std::string name = std::string(dir) + "/" +
                               (m == Method::kLZSS ? "kormelin_lzss_fuzzer" : "kormelin_lzw_fuzzer") + "/seed" +
                               std::to_string(i);
      kormelin_test::writeFile(name, seeds[i]);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The fast decoding paths beside the general ones: LZSS whole items by word copies beside the
// byte loop, LZW strings copied from the block of decoded strings beside the prefix chain.

// Expands packed through LZSS with the whole-item loop on or off, reading chunk bytes a time.
Bytes expandLZSS(const Bytes& packed, unsigned chunk, bool fast) {
  auto* source = new MemoryStream;
  source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
  StreamAdapterLZSS a;
  a.initialize(Stream::kSTREAM_MODE_NONE);
  a.initializeRead();
  a.attach(source, true);
  a._fastPath = fast;
  Bytes out;
  std::vector<unsigned char> buf(chunk + 1, 0xCC);
  for (;;) {
    const unsigned n = a.read(buf.data(), chunk);
    // Nothing past the caller's length is touched, by either path.
    EXPECT_EQ(buf[chunk], 0xCC);
    if (n == 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n);
  }
  return out;
}

// Expands packed through LZW with the block of decoded strings limited to limit bytes.
Bytes expandLZW(const Bytes& packed, unsigned chunk, uint32_t limit) {
  auto* source = new MemoryStream;
  source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
  StreamAdapterLZW a;
  a.initialize(Stream::kSTREAM_MODE_NONE);
  a.attach(source, true);
  a.initializeRead();
  a._arenaLimit = limit;
  Bytes out;
  std::vector<unsigned char> buf(chunk + 1, 0xCC);
  for (;;) {
    const unsigned n = a.read(buf.data(), chunk);
    EXPECT_EQ(buf[chunk], 0xCC);
    if (n == 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n);
  }
  return out;
}

// An LZSS stream of the given items, each a literal (length 0) or a match of length 3 to 18 at
// the given distance behind the output position (4096: the slot about to be written).
struct LZSSItem {
  unsigned length;
  unsigned distance;
};

Bytes buildLZSS(const std::vector<LZSSItem>& items, uint32_t seed) {
  Bytes body;
  unsigned r = 4078;
  uint32_t x = seed * 2654435761u + 7;
  size_t flagAt = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i % 8 == 0) {
      flagAt = body.size();
      body.push_back(0);
    }
    if (items[i].length == 0) {
      x = x * 1103515245u + 12345u;
      body[flagAt] = static_cast<unsigned char>(body[flagAt] | (1u << (i % 8)));
      body.push_back(static_cast<unsigned char>(x >> 16));
      r = (r + 1) % 4096;
      continue;
    }
    const unsigned position = (r + 4096 - items[i].distance % 4096) % 4096;
    body.push_back(static_cast<unsigned char>(position & 0xFF));
    body.push_back(static_cast<unsigned char>(((position >> 4) & 0xF0) | (items[i].length - 3)));
    r = (r + items[i].length) % 4096;
  }
  return withHeader(Method::kLZSS, body);
}

TEST(CompressionFastPaths, LZSSWholeItemsMatchTheByteLoop) {
  // Matches of every length at the distances around their own length (overlapping their own
  // output below it), around a word, and the farthest ones, with literals between so that
  // the output position passes the ring's end in the middle of matches.
  std::vector<LZSSItem> items;
  for (unsigned i = 0; i < 40; ++i) items.push_back({0, 0});
  for (int round = 0; round < 6; ++round) {
    for (unsigned length = 3; length <= 18; ++length) {
      for (unsigned distance : {1u, 2u, length - 1, length, length + 1, 8u, 16u, 17u, 4095u, 4096u}) {
        items.push_back({length, distance});
        if ((length + distance) % 3 == 0) items.push_back({0, 0});
      }
    }
  }
  std::vector<std::pair<std::string, Bytes>> streams;
  streams.push_back({"table of matches", buildLZSS(items, 1)});
  // Compressed data longer than the input block (4096 bytes), so that items are cut by it.
  streams.push_back({"text", compress(Method::kLZSS, textLike(60000, 5))});
  streams.push_back({"binary", compress(Method::kLZSS, binaryLike(60000, 6))});
  streams.push_back({"random", compress(Method::kLZSS, randomBytes(9000, 7))});
  streams.push_back({"zeros", compress(Method::kLZSS, Bytes(70000, 0))});
  Bytes cut = streams[1].second;
  cut.resize(4097);
  streams.push_back({"cut after the first block", cut});
  for (const auto& [name, packed] : streams) {
    const Bytes expected = referenceLZSS(packed);
    ASSERT_FALSE(expected.empty()) << name;
    // The loop needs room for the longest match (18) and a read's length may fall either side.
    for (unsigned chunk : {1u, 2u, 17u, 18u, 19u, 35u, 36u, 37u, 4095u, 4096u, 4097u, 65536u}) {
      EXPECT_EQ(expandLZSS(packed, chunk, true), expected) << name << " chunk " << chunk;
      EXPECT_EQ(expandLZSS(packed, chunk, false), expected) << name << " chunk " << chunk << " byte loop";
    }
  }
  // An empty read gives nothing and changes nothing.
  StreamAdapterLZSS a;
  a.initialize(Stream::kSTREAM_MODE_NONE);
  a.initializeRead();
  const Bytes packed = streams[0].second;
  auto* source = new MemoryStream;
  source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
  a.attach(source, true);
  unsigned char buf[64];
  EXPECT_EQ(a.read(buf, 0), 0u);
  EXPECT_EQ(a.read(buf, 40), 40u);
  EXPECT_TRUE(std::equal(buf, buf + 40, referenceLZSS(packed).begin()));
}

TEST(CompressionFastPaths, LZWBlockCopiesMatchTheChain) {
  // Runs of one byte make strings of every length, each the code that makes its own entry
  // (copied from a few bytes behind, below and above a word); text and random data make
  // short strings and a restart of the dictionary.
  std::vector<std::pair<std::string, Bytes>> inputs;
  inputs.push_back({"run", Bytes(30000, 'k')});
  inputs.push_back({"text", textLike(60000, 9)});
  inputs.push_back({"binary", binaryLike(60000, 10)});
  inputs.push_back({"random", randomBytes(12000, 11)});
  Bytes mixed = Bytes(500, 0);
  const Bytes t = textLike(9000, 12);
  mixed.insert(mixed.end(), t.begin(), t.end());
  mixed.insert(mixed.end(), 3000, 0xAB);
  inputs.push_back({"mixed", mixed});
  // Limits 0 and 1 restart the block before nearly every code (the chain spells almost all
  // strings); 15 to 17 lie around the word copied; the default holds many strings.
  const uint32_t limits[] = {0, 1, 15, 16, 17, 4095, 4096, 4097, StreamAdapterLZW::kArenaCapacity};
  for (const auto& [name, input] : inputs) {
    const Bytes packed = compress(Method::kLZW, input);
    ASSERT_EQ(referenceLZW(packed), input) << name;
    for (uint32_t limit : limits) {
      for (unsigned chunk : {1u, 15u, 16u, 17u, 4096u, 65536u}) {
        EXPECT_EQ(expandLZW(packed, chunk, limit), input) << name << " limit " << limit << " chunk " << chunk;
      }
    }
  }
}

// A memory stream that hands out at most `step` bytes a read, so that the expander's input block
// ends at every place in the codes.
class TrickleStream : public MemoryStream {
public:
  explicit TrickleStream(unsigned step) : _step(step) {}

protected:
  unsigned _read(unsigned char* data, unsigned len) override { return MemoryStream::_read(data, std::min(len, _step)); }

private:
  unsigned _step;
};

TEST(CompressionFastPaths, LZWCodesTakenWholeMatchTheByteByByteRefill) {
  // Inner reads of 1 byte keep every code on the byte-by-byte refill, 2 and 3 put the block's
  // end one or two bytes into a code of 9 to 12 bits, 4096 leaves the refill to the block's
  // ends; run, text and random data cover every width and a restart of the dictionary.
  std::vector<std::pair<std::string, Bytes>> inputs;
  inputs.push_back({"run", Bytes(20000, 'q')});
  inputs.push_back({"text", textLike(40000, 21)});
  inputs.push_back({"random", randomBytes(9000, 22)});
  for (const auto& [name, input] : inputs) {
    const Bytes packed = compress(Method::kLZW, input);
    ASSERT_EQ(referenceLZW(packed), input) << name;
    for (unsigned step : {1u, 2u, 3u, 5u, 4095u, 4096u}) {
      for (unsigned chunk : {1u, 17u, 65536u}) {
        auto* source = new TrickleStream(step);
        source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
        StreamAdapterLZW a;
        a.initialize(Stream::kSTREAM_MODE_NONE);
        a.attach(source, true);
        a.initializeRead();
        Bytes out;
        std::vector<unsigned char> buf(chunk);
        for (unsigned n; (n = a.read(buf.data(), chunk)) != 0;) out.insert(out.end(), buf.begin(), buf.begin() + n);
        EXPECT_EQ(out, input) << name << " step " << step << " chunk " << chunk;
      }
    }
  }
}

// What an LZW expansion shows after each read: what the read gave, whether the adapter reports
// the end, and where the decoder stands in the codes and in the inner stream.
struct LZWReadStep {
  unsigned count;
  bool terminated;
  uint32_t bits;
  int32_t bitCount;
  int32_t next;
  int32_t width;
  int32_t previous;
  bool first;
  uint32_t innerPosition;
  bool operator==(const LZWReadStep&) const = default;
};

struct LZWTrace {
  Bytes out;
  std::vector<LZWReadStep> steps;
};

// Expands packed over an inner stream that hands out at most step bytes a read, reading chunk
// bytes at a time; with direct off every code takes the byte-by-byte refill. The decoder is
// prepared again before read number reinitializeAt (-1: never).
LZWTrace traceLZW(const Bytes& packed, unsigned step, unsigned chunk, bool direct, int reinitializeAt = -1) {
  auto* source = new TrickleStream(step);
  source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
  StreamAdapterLZW a;
  a.initialize(Stream::kSTREAM_MODE_NONE);
  a.attach(source, true);
  a.initializeRead();
  a._directCodes = direct;
  LZWTrace trace;
  std::vector<unsigned char> buf(chunk + 1, 0xCC);
  for (int i = 0;; ++i) {
    if (i == reinitializeAt) a.initializeRead();
    const unsigned n = a.read(buf.data(), chunk);
    EXPECT_EQ(buf[chunk], 0xCC) << "written past the requested length";
    trace.out.insert(trace.out.end(), buf.begin(), buf.begin() + n);
    trace.steps.push_back({n, a.isTerminated(), a._bitBuffer, a._bitCount, a._next, a._width, a._previousCode,
                           a._bFirst, source->getReadPosition()});
    if (n == 0) break;
  }
  return trace;
}

TEST(CompressionFastPaths, LZWCodesTakenFromTheBlockMatchTheByteRefill) {
  // Codes are read straight from the input block (4096 bytes) while it holds the widest code;
  // the byte-by-byte refill takes the rest. Bodies of 0, 1, 2 bytes and around one and two
  // blocks end the direct reading at every place in a code; random data crosses every width
  // change and restarts the dictionary; a run makes strings that refer to the code being
  // defined; all-ones codes (past the next free code) end decoding inside a block, across its
  // end and after a restart; trailing bytes decode as further codes.
  const Bytes text = compress(Method::kLZW, textLike(40000, 41));
  ASSERT_GT(text.size(), 4u + 8193u);
  std::vector<std::pair<std::string, Bytes>> streams;
  streams.push_back({"text", text});
  streams.push_back({"run", compress(Method::kLZW, Bytes(20000, 'q'))});
  streams.push_back({"random", compress(Method::kLZW, randomBytes(12000, 42))});
  for (size_t body : {0u, 1u, 2u, 4095u, 4096u, 4097u, 8191u, 8192u, 8193u}) {
    streams.push_back({"text cut to " + std::to_string(body), Bytes(text.begin(), text.begin() + 4 + body)});
  }
  for (size_t at : {1000u, 4094u, 4095u, 4096u, 4097u}) {
    Bytes damaged = text;
    for (size_t k = 0; k < 3; ++k) damaged[4 + at + k] = 0xFF;
    streams.push_back({"all ones at " + std::to_string(at), damaged});
  }
  {
    // Random data restarts the dictionary after 3840 codes: a damaged code a little later.
    Bytes damaged = streams[2].second;
    const size_t at = 4 + 3840 * 12 / 8 + 40;
    ASSERT_LT(at + 3, damaged.size());
    for (size_t k = 0; k < 3; ++k) damaged[at + k] = 0xFF;
    streams.push_back({"all ones after a restart", damaged});
  }
  Bytes padded = text;
  padded.insert(padded.end(), 5, 0xA5);
  streams.push_back({"trailing bytes", padded});

  for (const auto& [name, packed] : streams) {
    const Bytes expected = referenceLZW(packed);
    for (unsigned step : {1u, 2u, 3u, 4095u, 4096u, 4097u}) {
      for (unsigned chunk : {1u, 3u, 17u, 4096u, 65536u}) {
        // Small reads over small inner reads of long outputs add nothing here but time.
        if (expected.size() > 10000 && chunk < 17 && step < 4) continue;
        SCOPED_TRACE(name + " step " + std::to_string(step) + " chunk " + std::to_string(chunk));
        const LZWTrace direct = traceLZW(packed, step, chunk, true);
        const LZWTrace refill = traceLZW(packed, step, chunk, false);
        EXPECT_EQ(direct.out, expected);
        EXPECT_EQ(refill.out, expected);
        EXPECT_TRUE(direct.steps == refill.steps);
      }
    }
    // Prepared again half way through a code: the rest of the input is a fresh dictionary,
    // from the same bits either way.
    for (int at : {1, 3, 7}) {
      SCOPED_TRACE(name + " prepared again before read " + std::to_string(at));
      const LZWTrace direct = traceLZW(packed, 4096, 17, true, at);
      const LZWTrace refill = traceLZW(packed, 4096, 17, false, at);
      EXPECT_EQ(direct.out, refill.out);
      EXPECT_TRUE(direct.steps == refill.steps);
    }
  }
}

TEST(CompressionFastPaths, LZWCopiesAroundTheWordMatchTheChain) {
  // Strings are copied a word (16 bytes) at a time from where they were decoded before, byte
  // by byte when they lie less than a word behind. Patterns repeated with periods around the
  // word make strings of 15 to 17 bytes and more at distances around it; each is checked
  // against the reference and against the prefix chain (a block limit of 0 spells nearly
  // every string).
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (size_t period : {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u}) {
    const Bytes pattern = randomBytes(period, static_cast<uint32_t>(period));
    Bytes b;
    while (b.size() < 20000) b.insert(b.end(), pattern.begin(), pattern.end());
    inputs.push_back({"period " + std::to_string(period), b});
  }
  // Every byte value once, then again: the single bytes are copied from before the block,
  // 255 last, whose word reaches past them.
  Bytes all;
  for (int round = 0; round < 3; ++round) {
    for (int c = 255; c >= 0; --c) all.push_back(static_cast<unsigned char>(c));
  }
  inputs.push_back({"every byte", all});
  for (const auto& [name, input] : inputs) {
    const Bytes packed = compress(Method::kLZW, input);
    ASSERT_EQ(referenceLZW(packed), input) << name;
    for (uint32_t limit : {0u, 16u, StreamAdapterLZW::kArenaCapacity}) {
      for (unsigned chunk : {1u, 15u, 16u, 17u, 65536u}) {
        EXPECT_EQ(expandLZW(packed, chunk, limit), input) << name << " limit " << limit << " chunk " << chunk;
      }
    }
  }
}

}  // namespace
