// Throughput of the code-page conversions on 16 MiB of Japanese text, side by side with the C
// library's iconv on the same bytes. The text is generated (fixed seed): mostly hiragana and
// level-1 kanji, some katakana, punctuation, ASCII and line breaks, in the proportions of
// ordinary prose. MB/s are of source bytes.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text/CodeUtils.h"

namespace {

using dastel::CodeUtils;

constexpr size_t kTextBytes = 16u << 20;  // of Shift-JIS
const char* const kUcs2 = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UCS-2LE" : "UCS-2BE";

struct Corpus {
  std::vector<unsigned short> ucs2;  // terminated
  std::string sjis;
  std::string utf8;
};

void appendUtf8(std::string& out, unsigned u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | u >> 6);
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | u >> 12);
    out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus c;
    // Level-1 kanji: the Shift-JIS codes 0x889F-0x9872.
    std::vector<unsigned short> kanji;
    for (unsigned code = 0x889F; code <= 0x9872; ++code) {
      const unsigned short u = CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(code));
      if (u >= 0x4E00) kanji.push_back(u);
    }
    const unsigned short punctuation[] = {0x3001, 0x3002, 0x300C, 0x300D, 0x30FB, 0xFF01, 0xFF1F, 0x3000};
    const char ascii[] = "0123456789 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> percent(0, 99);
    size_t sjisBytes = 0;
    while (sjisBytes < kTextBytes) {
      const int p = percent(random);
      unsigned short u;
      if (p < 45) {
        u = static_cast<unsigned short>(0x3041 + random() % 83);
      } else if (p < 75) {
        u = kanji[random() % kanji.size()];
      } else if (p < 86) {
        u = static_cast<unsigned short>(0x30A1 + random() % 86);
      } else if (p < 92) {
        u = punctuation[random() % 8];
      } else if (p < 98) {
        u = static_cast<unsigned short>(ascii[random() % (sizeof ascii - 1)]);
      } else {
        u = '\n';
      }
      c.ucs2.push_back(u);
      sjisBytes += u < 0x80 ? 1 : 2;
    }
    c.ucs2.push_back(0);
    c.sjis.resize(sjisBytes);
    CodeUtils::convertStrUCS2toSJIS(c.sjis.data(), c.ucs2.data(), static_cast<int>(sjisBytes + 1));
    for (size_t i = 0; i + 1 < c.ucs2.size(); ++i) appendUtf8(c.utf8, c.ucs2[i]);
    return c;
  }();
  return c;
}

// Runs iconv over the whole source; false when it refuses any of it.
bool runIconv(iconv_t cd, const std::string& source, std::vector<char>& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(source.data());
  size_t inLeft = source.size();
  char* o = out.data();
  size_t outLeft = out.size();
  return iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1);
}

// Converts the whole source with iconv into an output of outBytes, once per iteration.
void iconvBench(benchmark::State& state, const char* to, const char* from, const std::string& source, size_t outBytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv has no such converter");
    return;
  }
  std::vector<char> out(outBytes);
  for (auto _ : state) {
    if (!runIconv(cd, source, out)) {
      state.SkipWithError("iconv refused the text");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.counters["chars"] = static_cast<double>(corpus().ucs2.size() - 1);
}

// Our conversion of source into UCS-2, once per iteration, checked against the corpus.
template <typename Convert>
void toUcs2Bench(benchmark::State& state, const std::string& source, Convert convert) {
  const Corpus& c = corpus();
  std::vector<unsigned short> out(c.ucs2.size());
  for (auto _ : state) {
    const int n = convert(out);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  if (out != c.ucs2) state.SkipWithError("wrong result");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.counters["chars"] = static_cast<double>(c.ucs2.size() - 1);
}

size_t ucs2Bytes() { return corpus().ucs2.size() * 2; }

void BM_SjisToUcs2_Ours(benchmark::State& state) {
  const std::string& sjis = corpus().sjis;
  toUcs2Bench(state, sjis, [&](std::vector<unsigned short>& out) {
    return CodeUtils::convertStrSJIStoUCS2(out.data(), sjis.c_str(), static_cast<int>(out.size()));
  });
}

void BM_SjisToUcs2_Iconv(benchmark::State& state) { iconvBench(state, kUcs2, "CP932", corpus().sjis, ucs2Bytes()); }

void BM_Utf8ToUcs2_Ours(benchmark::State& state) {
  const std::string& utf8 = corpus().utf8;
  toUcs2Bench(state, utf8, [&](std::vector<unsigned short>& out) {
    return CodeUtils::decodeStrUTF8toUCS2(out.data(), utf8.c_str(), static_cast<int>(utf8.size() + 1),
                                          static_cast<unsigned>(out.size() * 2));
  });
}

void BM_Utf8ToUcs2_Iconv(benchmark::State& state) { iconvBench(state, kUcs2, "UTF-8", corpus().utf8, ucs2Bytes()); }

// UCS-2 back to Shift-JIS, the direction of the font scaler's names.
void BM_Ucs2ToSjis_Ours(benchmark::State& state) {
  const Corpus& c = corpus();
  std::string out(c.sjis.size() + 1, '\0');
  for (auto _ : state) {
    const int n = CodeUtils::convertStrUCS2toSJIS(out.data(), c.ucs2.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  if (out.compare(0, c.sjis.size(), c.sjis) != 0) state.SkipWithError("wrong result");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (c.ucs2.size() - 1) * 2));
}

void BM_Ucs2ToSjis_Iconv(benchmark::State& state) {
  const Corpus& c = corpus();
  const std::string source(reinterpret_cast<const char*>(c.ucs2.data()), (c.ucs2.size() - 1) * 2);
  iconvBench(state, "CP932", kUcs2, source, c.sjis.size() + 16);
}

BENCHMARK(BM_SjisToUcs2_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SjisToUcs2_Iconv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToUcs2_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToUcs2_Iconv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ucs2ToSjis_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ucs2ToSjis_Iconv)->Unit(benchmark::kMillisecond);

}  // namespace
