// The seed inputs of the sound banks' fuzz target, from the data tree's writer: cue-sheet files
// (selector 0), kit images (1), archives (2) and movie headers (3), with a few damaged ones.
// This test rebuilds them and checks that the committed seeds still match; with
// VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kormelin/System.h"
#include "platform/media/SoundKit.h"
#include "tools/mksound/SoundDataMaker.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string seed(uint8_t selector, const Bytes& body) {
  std::string out(1, static_cast<char>(selector));
  out.append(body.begin(), body.end());
  return out;
}

TEST(SoundCorpus, SeedsMatchTheWriters) {
  kormelin::System::initializeSystem(0, nullptr);
  std::vector<std::pair<std::string, std::string>> seeds;
  for (const auto& [path, sheet] : mksound::soundSheets()) {
    if (path == "SOUND/kvz/se.kbo" || path == "SOUND/vynt5.kbo" || path == "SOUND/kvz/squeal_dry.kbo" ||
        path == "SOUND/kvz/eng_i4_na.kbo") {
      const Bytes bytes = mksound::sheetBytes(sheet);
      ASSERT_FALSE(bytes.empty());
      const std::string name = path.substr(path.rfind('/') + 1);
      seeds.emplace_back("sheet_" + name, seed(0, bytes));
      seeds.emplace_back("sheet_cut_" + name, seed(0, Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    }
  }
  kormelin::System::terminateSystem();
  const Bytes image = media::makeCueSheetImage({{0, 3, 0}, {1, 1, 500}, {7, 8, 20}});
  seeds.emplace_back("image", seed(1, image));
  Bytes badCount = image;
  badCount[12] = 0xFF;
  seeds.emplace_back("image_bad_count", seed(1, badCount));
  const Bytes afs = media::makeArchive({1000, 0, 90000});
  seeds.emplace_back("archive", seed(2, afs));
  seeds.emplace_back("archive_cut", seed(2, Bytes(afs.begin(), afs.end() - 2)));
  seeds.emplace_back("movie", seed(3, media::makeMovie(64, 48, 30, 2997)));
  seeds.emplace_back("movie_too_wide", seed(3, media::makeMovie(640, 48, 30, 2997)));

  const char* write = std::getenv("VANTOR_WRITE_GAME_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  for (const auto& [name, bytes] : seeds) {
    const std::string path = std::string(GAME_CORPUS_DIR) + "/game_sound_banks/" + name;
    if (writing) {
      std::ofstream out(path, std::ios::binary);
      out << bytes;
      ASSERT_TRUE(out.good()) << path;
      continue;
    }
    EXPECT_EQ(readFile(path), bytes) << "seed " << path << " is out of date";
  }
}

// The kit's readers refuse what is short, long or out of range.
TEST(SoundKitFormats, ReadersCheckEveryCountAndLength) {
  const Bytes image = media::makeCueSheetImage({{4, 3, 0}});
  std::vector<media::KitCue> cues;
  ASSERT_TRUE(media::parseCueSheetImage(image.data(), image.size(), &cues));
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].id, 4u);
  EXPECT_EQ(cues[0].parts, 3u);
  Bytes padded = image;
  padded.resize(64, 0);
  EXPECT_TRUE(media::parseCueSheetImage(padded.data(), padded.size(), nullptr));
  EXPECT_FALSE(media::parseCueSheetImage(image.data(), image.size() - 1, nullptr));
  Bytes parts = image;
  parts[20] = 9;  // more parts than a cue may have
  EXPECT_FALSE(media::parseCueSheetImage(parts.data(), parts.size(), nullptr));
  Bytes length = image;
  length[8] = 0;
  EXPECT_FALSE(media::parseCueSheetImage(length.data(), length.size(), nullptr));

  const Bytes afs = media::makeArchive({10, 20});
  std::vector<uint32_t> durations;
  ASSERT_TRUE(media::parseArchive(afs.data(), afs.size(), &durations));
  EXPECT_EQ(durations, (std::vector<uint32_t>{10, 20}));
  Bytes longer = afs;
  longer.push_back(0);
  EXPECT_FALSE(media::parseArchive(longer.data(), longer.size(), nullptr));
  EXPECT_FALSE(media::parseArchive(afs.data(), afs.size() - 1, nullptr));

  media::MovieHeader h;
  const Bytes movie = media::makeMovie(64, 48, 30, 2997);
  ASSERT_TRUE(media::parseMovieHeader(movie.data(), movie.size(), &h));
  EXPECT_EQ(h.width, 64u);
  for (const Bytes& bad : {media::makeMovie(63, 48, 30, 2997), media::makeMovie(64, 48, 0, 2997),
                           media::makeMovie(64, 8192, 30, 2997), media::makeMovie(64, 48, 30, 0),
                           Bytes(movie.begin(), movie.end() - 1)}) {
    EXPECT_FALSE(media::parseMovieHeader(bad.data(), bad.size(), nullptr));
  }
}

}  // namespace
