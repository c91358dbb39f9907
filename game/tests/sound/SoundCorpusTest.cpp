// The seed inputs of the sound banks' fuzz targets, from the data tree's writer. Of
// game_sound_banks: cue-sheet files (selector 0), kit images (1), archives (2) and movie headers
// (3), with a few damaged ones; of media_sound_bank_fuzz: the kit images inside the tree's
// smaller sheet files and a small one of every kind of part (0), an archive of a voice of the
// tree (1), a movie with a sound track (2) and bare sample blocks (3). This test rebuilds them
// and checks that the committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes
// them instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/sound/inc/cuesheet.h"
#include "game/tests/sound/SoundFixture.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/media/SoundKit.h"
#include "platform/tests/TempDir.h"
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

Bytes cut(const Bytes& b, size_t keep) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(keep)); }

void checkOrWrite(const std::string& target, const std::vector<std::pair<std::string, std::string>>& seeds) {
  const char* write = std::getenv("VANTOR_WRITE_GAME_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  for (const auto& [name, bytes] : seeds) {
    const std::string path = std::string(GAME_CORPUS_DIR) + "/" + target + "/" + name;
    if (writing) {
      std::ofstream out(path, std::ios::binary);
      out << bytes;
      ASSERT_TRUE(out.good()) << path;
      continue;
    }
    EXPECT_EQ(readFile(path), bytes) << "seed " << path << " is out of date";
  }
}

// A block of samples: a short rising ramp.
media::SampleBlock smallBlock(media::SampleCodec codec, uint32_t frames, bool loops) {
  media::SampleBlock b;
  b.codec = codec;
  b.rate = 8000;
  b.loops = loops;
  b.loopStart = loops ? frames / 2 : 0;
  for (uint32_t i = 0; i < frames; ++i) b.pcm.push_back(static_cast<int16_t>(i * 997 % 20000 - 10000));
  return b;
}

// A small image of every kind of cue: one of samples, an interactive one of two parts with
// layers along the control, and one without samples.
Bytes smallImage() {
  media::KitCue once{0, 1, 0};
  once.partData.resize(1);
  once.partData[0].layers.push_back({0.0f, 1.0f, smallBlock(media::SampleCodec::kPcm16, 40, false)});
  media::KitCue ics{5, 2, 0};
  ics.partData.resize(2);
  ics.partData[0].follow = true;
  ics.partData[0].followOffset = 120.0f;
  ics.partData[0].layers.push_back({0.0f, 1.0f, smallBlock(media::SampleCodec::kAdpcm4, 70, true)});
  ics.partData[0].layers.push_back({800.0f, 0.5f, smallBlock(media::SampleCodec::kAdpcm4, 50, true)});
  ics.partData[1].layers.push_back({500.0f, 2.0f, smallBlock(media::SampleCodec::kPcm16, 30, true)});
  return media::makeCueSheetImage({once, ics, media::KitCue{7, 3, 20}});
}

// The kit image inside a sheet file of the tree.
Bytes kitImage(const std::string& relative) {
  vantortest::TempDir dir("vantor-soundcorpus-");
  const Bytes file = soundtest::soundTreeFile(relative);
  const std::string path = dir.file("sheet.kbo");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  kormelin::Serializer serializer;
  kormelin::Object* root = serializer.deserialize(path.c_str(), nullptr);
  CAudio::CACueSheet* sheet = CAudio::CACueSheet::dynamicCast(root);
  Bytes image;
  if (sheet != nullptr && sheet->_cuesheetbin.data != nullptr) {
    const auto* bytes = static_cast<const uint8_t*>(sheet->_cuesheetbin.data);
    image.assign(bytes, bytes + sheet->_cuesheetbin.size);
  }
  if (root != nullptr) root->unlink();
  return image;
}

TEST(SoundCorpus, SeedsMatchTheWriters) {
  kormelin::System::initializeSystem(0, nullptr);
  std::vector<std::pair<std::string, std::string>> banks;
  for (const char* relative : {"SOUND/vynt5.kbo", "SOUND/kvz/turbo.kbo", "SOUND/kvz/rivcar_eng_i4_na.kbo"}) {
    const Bytes bytes = soundtest::soundTreeFile(relative);
    ASSERT_FALSE(bytes.empty()) << relative;
    const std::string name = std::string(relative).substr(std::string(relative).rfind('/') + 1);
    banks.emplace_back("sheet_" + name, seed(0, bytes));
    banks.emplace_back("sheet_cut_" + name, seed(0, cut(bytes, bytes.size() / 2)));
  }
  const Bytes image = smallImage();
  ASSERT_FALSE(image.empty());
  banks.emplace_back("image", seed(1, image));
  Bytes badCount = image;
  badCount[12] = 0xFF;
  banks.emplace_back("image_bad_count", seed(1, badCount));
  std::vector<media::ArchiveEntry> entries(2);
  entries[0].durationMs = 1000;
  entries[1].sampled = true;
  entries[1].sample = smallBlock(media::SampleCodec::kAdpcm4, 300, false);
  const Bytes afs = media::makeArchiveOf(entries);
  banks.emplace_back("archive", seed(2, afs));
  banks.emplace_back("archive_cut", seed(2, cut(afs, afs.size() - 2)));
  banks.emplace_back("movie", seed(3, media::makeMovie(64, 48, 30, 2997)));
  banks.emplace_back("movie_too_wide", seed(3, media::makeMovie(640, 48, 30, 2997)));
  checkOrWrite("game_sound_banks", banks);

  std::vector<std::pair<std::string, std::string>> kit;
  for (const char* relative : {"SOUND/kvz/turbo.kbo", "SOUND/kvz/rivcar_eng_i4_na.kbo"}) {
    const Bytes tree = kitImage(relative);
    ASSERT_TRUE(media::parseCueSheetImage(tree.data(), tree.size(), nullptr)) << relative;
    const std::string name = std::string(relative).substr(std::string(relative).rfind('/') + 1);
    kit.emplace_back("image_" + name.substr(0, name.size() - 4), seed(0, tree));
  }
  kit.emplace_back("image_small", seed(0, image));
  kit.emplace_back("image_small_cut", seed(0, cut(image, image.size() - 9)));
  // The tree's archive is large: the seed holds one of its voices.
  const Bytes music = soundtest::soundTreeFile("SOUND/vynt5.afs");
  std::vector<media::ArchiveEntry> tree;
  ASSERT_TRUE(media::parseArchiveOf(music.data(), music.size(), &tree));
  const auto& names = mksound::musicCueNames();
  const size_t go = static_cast<size_t>(std::find(names.begin(), names.end(), "VOICE:GO") - names.begin());
  ASSERT_LT(go, tree.size());
  std::vector<media::ArchiveEntry> one(2);
  one[0].durationMs = 500;
  one[1] = tree[go];
  const Bytes voice = media::makeArchiveOf(one);
  kit.emplace_back("archive_voice", seed(1, voice));
  kit.emplace_back("archive_voice_cut", seed(1, cut(voice, voice.size() / 2)));
  const media::SampleBlock track = smallBlock(media::SampleCodec::kAdpcm4, 2000, true);
  const Bytes movie = media::makeMovie(32, 32, 10, 2997, &track);
  kit.emplace_back("movie_track", seed(2, movie));
  Bytes loopPast = movie;
  loopPast[24 + 4 + 15] = 0xFF;  // the track's loop start beyond its frames
  kit.emplace_back("movie_track_bad_loop", seed(2, loopPast));
  for (const auto codec : {media::SampleCodec::kPcm16, media::SampleCodec::kAdpcm4}) {
    Bytes block;
    ASSERT_TRUE(media::appendSampleBlock(block, smallBlock(codec, 1500, true)));
    kit.emplace_back(codec == media::SampleCodec::kPcm16 ? "block_pcm" : "block_adpcm", seed(3, block));
  }
  kormelin::System::terminateSystem();
  checkOrWrite("media_sound_bank_fuzz", kit);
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
