// The seed inputs of the game's fuzz targets: files written by cSettingFile::save, the format's
// edge-case lines, texts for the URL, code-page and comma functions, path and corner files from
// the course writer, TGA images, bad-word lists with names, event server replies and the event
// name tables. This test rebuilds them and
// checks that the committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes them
// instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/app/EventReplyBuilder.h"
#include "game/util/SettingFile.h"
#include "platform/tests/TempDir.h"
#include "game/tests/course/RoadMeshes.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/mkgamedata/EventNames.h"
#include "tools/mkgamedata/GameSettings.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkgamedata/ScreenshotOverlays.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;

// The whole file as raw bytes. A file that can't be opened gives an empty string, the same as an
// empty file, so a caller that must tell the two apart has to check first.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares each seed with its file under dir, or writes it in writing mode. The ASSERTs leave this
// function only: the first file that can't be opened or written ends the rest of this list, while
// the calling test goes on. A mere difference is an EXPECT, so one run names every stale seed of
// the list.
void checkOrWrite(const std::string& dir, const Seeds& seeds) {
  const char* write = std::getenv("VANTOR_WRITE_GAME_CORPUS");
  // Exactly "1" turns writing on; an unset variable, an empty one or "0" leaves the test
  // comparing.
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  for (const auto& [name, bytes] : seeds) {
    const std::string path = dir + "/" + name;
    if (writing) {
      // Opening for output truncates an existing seed but does not create a directory, so the
      // folder of a new fuzz target must exist before its seeds can be written.
      std::ofstream out(path, std::ios::binary);
      out << bytes;
      ASSERT_TRUE(out.good()) << path;
      continue;
    }
    // The probe keeps a missing file from passing as an empty one: empty.bin of the reference path
    // seeds has no bytes, and readFile would give "" for both.
    std::ifstream probe(path, std::ios::binary);
    ASSERT_TRUE(probe.good()) << path;
    EXPECT_EQ(readFile(path), bytes) << "seed " << path << " is out of date";
  }
}

// Goes through a real file, since save takes a path. The bytes are what the writer puts out now,
// so a change in its format makes the seeds built here out of date. The return value is read
// before dir is destroyed.
std::string saved(cSettingFile& settings) {
  const vantortest::TempDir dir("game-corpus-");
  const std::string path = dir.file("seed.ini");
  EXPECT_TRUE(settings.save(path.c_str()));
  return readFile(path);
}

TEST(GameCorpus, SettingsSeeds) {
  cSettingFile cabinet;
  cabinet.setValue("Network", "Address", "192.168.0.10");
  cabinet.setValue("Network", "Port", "50000");
  cabinet.setValue("Display", "Width", "800");
  cabinet.setValue("Display", "Height", "600");
  // A null category instead of a name, so that a key outside the named sections is part of the
  // seed too.
  cabinet.setValue(nullptr, "Title", "Vantor");
  cSettingFile table;
  for (int course = 0; course < 4; ++course) {
    const std::string category = "Course" + std::to_string(course);
    for (int i = 0; i < 5; ++i) {
      // Four categories of five keys with values from 0 to 4000; Checkpoint3 is 3000 in each of
      // them. The temporary strings live until the call ends, which is as long as their c_str
      // pointers are needed here.
      table.setValue(category.c_str(), ("Checkpoint" + std::to_string(i)).c_str(), std::to_string(i * 1000).c_str());
    }
  }
  // The first two come from the writer. The others are typed by hand because they hold lines of
  // doubtful form: an empty and an unclosed section, a line without "=", one that begins with it,
  // one with two, lines of 300 characters and more, and a last line with no line end.
  const Seeds seeds = {
      {"cabinet.ini", saved(cabinet)},
      {"table.ini", saved(table)},
      {"edge_lines.ini",
       "Width = 800\n[Graphics]\nTitle = Hello World  \nWidth=800\nWidth =800\nWidth= 800\nKey =\nNext = 1\n"
       "  ;; indented = x\n[ Two Words ]\n\tKey\t=\tv\r\n[]\n[\nx\n=5\nA = 1 = 2\nValue = a;;b\n"},
      {"long_line.ini", "Key = " + std::string(600, 'v') + "\n" + std::string(300, 'K') + " = v\n" +
                            std::string(300, 'W') + "=800\n[ " + std::string(300, 'C') + " ]\nA = 1"},
      {"no_terminator.ini", "A = 1\n[ Cat"},
      // The start-up's keys out of range and not numbers, and the credit keys past a byte.
      {"startup_range.ini",
       "[ Graphics ]\nWidth = -5\nHeight = abc\n[ DebugSetting ]\nSYNCMODE = 4294967295\n[ Credit ]\n"
       "CREDIT_GAME_START = 256\nCREDIT_BASE = -2\nCREDIT_FREEPLAY = yes\n"},
  };
  // GAME_CORPUS_DIR has to be a string literal macro, as it is joined to the folder name by
  // literal concatenation.
  checkOrWrite(GAME_CORPUS_DIR "/game_settings_fuzz", seeds);
}

// The game setting table: the data tree's file, and values that run short, long or odd.
TEST(GameCorpus, SettingTableSeeds) {
  cSettingFile table;
  // The table is filled by the same functions the data tool uses, so a changed setting there shows
  // up here as a stale seed.
  mkgamedata::fillGameSettingTable(table, mkgamedata::courseIdentifiers());
  // The odd values tell number readers apart: "0x10" is 16 to one that detects the base and 0 to a
  // decimal one, and "010" is 8 or 10. 1e999 is too large for a double, while 1e300 fits a double
  // but not a float. The lists run short, empty or long.
  const Seeds seeds = {
      {"data_tree.ini", saved(table)},
      {"edges.ini",
       "[PointAssignment]\nStoryBattlePoint = 0x10\nStory2ndWinBonus = 010\n"
       "[Harrow_Rain_Backward]\nTimeTable = 1,2\nDiffAdjust = ,,,,,,,,\nSlowCarBoost = nan\n"
       "[DrvClassPointTable]\nClassS_WinnerAddition = 1,2,3,4,5,6,7,8,9,10\nClassA_LoserAddition = -\n"
       "[CheatPenaltyRecover]\nWanDisconnectCounterRecover = 4\n"
       "[EventModePointTable]\nVSEventContWinBonusRate = 1e999,2,-1e300\nVSEventCPLeadBonusRate = 1e300\n"},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_setting_table_fuzz", seeds);
}

TEST(GameCorpus, TextSeeds) {
  // The URL texts hold escapes in both letter cases, a "%" with nothing after it and, in "100%4",
  // one with a single digit. The comma text has an empty field, a CR LF and no final line end.
  // lead_at_end.txt stops on 0x81, a Shift-JIS lead byte, with no second byte to follow.
  const Seeds seeds = {
      {"url.txt", "a%2Fb+c%41%4a%"},
      {"url_short.txt", "100%4"},
      {"sjis.txt", "A\x82\xA0\x88\x9F\xEA\xA4\x81\x7F\xF0\x40\xB1"},
      {"euc.txt", "A\xA4\xA2\xB0\xA1\xF4\xA6\xA4\x41\x8E\xB1\x80\xFF"},
      {"comma.txt", "90,90,,90\r\n90"},
      {"lead_at_end.txt", "abc\x81"},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_text_fuzz", seeds);
}

// Built from the iterators and not from a C string, so zero bytes inside the file are kept.
std::string text(const coursewriter::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The files target's input: the reader's choice byte (0 path, 1 corners), then the file.
std::string pathSeed(const coursewriter::Bytes& file) { return std::string(1, '\0') + text(file); }
// The count constructor gives exactly one byte. In pathSeed it is needed, since a "\0" literal
// would convert to an empty string and the choice byte would be lost.
std::string cornerSeed(const coursewriter::Bytes& file) { return std::string(1, '\1') + text(file); }

TEST(GameCorpus, UtilFileSeeds) {
  std::vector<coursewriter::PathPoint> loop;
  for (int i = 0; i < 12; ++i) {
    // 0.5235988 is a twelfth of a turn in radians, so the points lie on a circle of radius 100 and
    // climb 0.5 a step. Point 3 is at a quarter turn: x about 0, height 1.5, z about 100, last
    // member 0.3.
    const float a = static_cast<float>(i) * 0.5235988f;
    loop.push_back({100.0f * std::cos(a), 0.5f * i, 100.0f * std::sin(a), 0.1f * i});
  }
  // Repeats the first point, giving 13 points whose two ends coincide; the last member also drops
  // back from 1.1 to 0.
  loop.push_back(loop.front());
  std::vector<coursewriter::PathVertex> vertices;
  for (int i = 0; i < 4; ++i) {
    coursewriter::PathVertex v{};
    // Numbers the 48 floats in sequence, so each value tells its place: 29 is element 5 of vertex
    // 2. A reader that mixes up fields gives visibly wrong numbers.
    for (int k = 0; k < 12; ++k) v[k] = static_cast<float>(i * 12 + k);
    vertices.push_back(v);
  }
  coursewriter::PathHeader wrapping;
  // At 16 bytes a point, four floats, this count needs 0x100000010 bytes. In 32 bits that wraps to
  // 0x10, just the 16 given as dataLength, so a size check done in 32-bit arithmetic would accept
  // some 268 million points.
  wrapping.count = 0x10000001u;
  wrapping.dataLength = 16;
  coursewriter::Bytes wraps = coursewriter::pathHeader(wrapping);
  // The 16 bytes the header announces are really there, so the file's length agrees with
  // dataLength and the count alone is wrong.
  wraps.insert(wraps.end(), 16, 0);
  // Three points whose ends do not meet, the counterpart of the closed loop; path_short.bin below
  // is this file without its last 3 bytes, which cuts the final value while the header stays as it
  // was.
  const coursewriter::Bytes open = coursewriter::pointPath({{0, 0, 0, 0}, {10, 0, 0, 1}, {20, 0, 5, 2}});
  // The data tree's circuit: its particle side paths (road edges).
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  // Each entry gets its choice byte from pathSeed or cornerSeed; without it the first byte of the
  // file would be taken for the choice. For the corners, 3 is passed with a single corner in the
  // list, and 0xFFFFFFFF with none, which is -1 when read as a signed 32-bit number.
  const Seeds seeds = {
      {"path_side_l_ptcl.bin", pathSeed(coursewriter::particleSidePath(circuit.sideL))},
      {"path_side_r_ptcl.bin", pathSeed(coursewriter::particleSidePath(circuit.sideR))},
      {"path_loop.bin", pathSeed(coursewriter::pointPath(loop))},
      {"path_open.bin", pathSeed(open)},
      {"path_short.bin", pathSeed(coursewriter::Bytes(open.begin(), open.end() - 3))},
      {"path_empty.bin", pathSeed(coursewriter::pointPath({}))},
      {"path_vertex.bin", pathSeed(coursewriter::vertexPath(vertices))},
      {"path_wrapping_count.bin", pathSeed(wraps)},
      {"corners.bin", cornerSeed(coursewriter::cornerFile({{0, 10, 20, 15}, {1, 40, 60, 50}, {0, 90, 120, 100}}))},
      {"corners_short.bin", cornerSeed(coursewriter::cornerFile({{1, 5, 9, 7}}, 0x10000, 3))},
      {"corners_negative_count.bin", cornerSeed(coursewriter::cornerFile({}, 0x10000, 0xFFFFFFFFu))},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_util_files", seeds);
}


TEST(GameCorpus, CourseSeeds) {
  // A small circuit keeps the committed seed short; the fields not set here keep the defaults of
  // CircuitSpec.
  coursewriter::CircuitSpec small;
  small.points = 24;
  small.radius = 3.0f;
  const coursewriter::Circuit circuit = coursewriter::makeCircuit(small);
  // Four headers, each with one field moved from its default. They are written below with the
  // unchanged flat square, so the mesh is the same and the header makes the difference.
  coursewriter::RoadHeader v3, past, wraps, surfaces;
  v3.version = 3;
  past.count[1] = 1000;
  wraps.count[4] = 0x04924925u;
  surfaces.count[5] = 1;
  coursewriter::RoadMesh badIndex = roadmeshes::flatSquare();
  // flatSquare returns a new mesh on each call, so this change and the one to badArea stay apart,
  // and neither reaches square.bin. Here one vertex index of the second triangle becomes 9.
  badIndex.triangles[1].v[2] = 9;
  coursewriter::RoadMesh badArea = roadmeshes::flatSquare();
  // The first area now starts at 5, with its other fields left as they were.
  badArea.areas[0].start = 5;
  const coursewriter::Bytes square = coursewriter::roadFile(roadmeshes::flatSquare());
  // header_short.bin is the first 40 bytes of the plain square, so the file itself must stay at
  // least that long for the iterator range to be valid.
  checkOrWrite(GAME_CORPUS_DIR "/course_roadcollision_fuzz",
               {{"circuit.bin", text(coursewriter::roadFile(circuit.mesh))},
                {"square.bin", text(square)},
                {"slope.bin", text(coursewriter::roadFile(roadmeshes::slope()))},
                {"coded.bin", text(coursewriter::roadFile(roadmeshes::coded()))},
                {"bridge.bin", text(coursewriter::roadFile(roadmeshes::bridge()))},
                {"version3.bin", text(coursewriter::roadFile(roadmeshes::flatSquare(), v3))},
                {"table_past_end.bin", text(coursewriter::roadFile(roadmeshes::flatSquare(), past))},
                {"count_wraps.bin", text(coursewriter::roadFile(roadmeshes::flatSquare(), wraps))},
                {"surfaces_short.bin", text(coursewriter::roadFile(roadmeshes::flatSquare(), surfaces))},
                {"vertex_index.bin", text(coursewriter::roadFile(badIndex))},
                {"area_start.bin", text(coursewriter::roadFile(badArea))},
                {"header_short.bin", text(coursewriter::Bytes(square.begin(), square.begin() + 40))}});
  const std::vector<coursewriter::Light> two = {{5, {0, -1, 0}, 8, 8, {0, 6, 1}, 0.5f},
                                                {50, {1, -1, 0}, 4, 9, {0, 6, -1}, 0.25f}};
  coursewriter::Bytes cut = coursewriter::lightsFile(two);
  // Seven bytes is not a multiple of four, so the file ends inside a 4-byte value and not neatly
  // between two.
  cut.resize(cut.size() - 7);
  // lying_count.bin passes 0x0FFFFFFF, or 268,435,455, along with the same two lights, so the
  // number and the data disagree while the magic and the version are those of a normal file.
  checkOrWrite(GAME_CORPUS_DIR "/course_lights_fuzz",
               {{"circuit.bin", text(coursewriter::lightsFile(circuit.lights))},
                {"two.bin", text(coursewriter::lightsFile(two))},
                {"empty.bin", text(coursewriter::lightsFile({}))},
                {"other_magic.bin", text(coursewriter::lightsFile(two, "ABCD", 7))},
                {"truncated.bin", text(cut)},
                {"lying_count.bin", text(coursewriter::lightsFile(two, "CLSF", 1, 0x0FFFFFFFu))},
                {"header_short.bin", "CLSF\1\0\0\0\2"}});
  coursewriter::Bytes path = coursewriter::referencePath(circuit.forward);
  coursewriter::Bytes partial = path;
  // At 28 bytes a record this is 51 whole records and 13 bytes of the next, 1441 bytes. The first
  // 50 are the padding, so one real record stays whole and one is cut. The path has to be longer
  // than this, as resize would otherwise append zeros instead of cutting.
  partial.resize(51 * 28 + 13);
  // padding_only.bin stops after 50 * 28 = 1400 bytes, exactly where the first real record would
  // begin. empty.bin has no bytes, so it still needs a committed file of length zero.
  checkOrWrite(GAME_CORPUS_DIR "/carsim_refpath_fuzz",
               {{"forward.bin", text(path)},
                {"backward.bin", text(coursewriter::referencePath(circuit.backward))},
                {"partial.bin", text(partial)},
                {"padding_only.bin", text(coursewriter::Bytes(path.begin(), path.begin() + 50 * 28))},
                {"empty.bin", ""}});
}

// The same conversion as text, for a plain byte vector; zero bytes are kept here too.
std::string bytesOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A TGA file: the 18 header bytes (16-bit values little-endian), then the parts, filled with
// counting bytes.
std::string tgaFile(uint8_t idLength, uint8_t mapType, uint16_t mapLength, uint8_t entryBits, uint16_t width,
                    uint16_t height, uint8_t depth, size_t partBytes) {
  // The casts are needed because a braced list does not allow narrowing from uint8_t to char. A
  // non-zero mapType makes the image type 1, colour-mapped, otherwise it is 2, true colour. A map
  // length of 256 goes in as 0x00, 0x01. The final 0x20 puts the first row at the top.
  std::string b = {static_cast<char>(idLength), static_cast<char>(mapType), static_cast<char>(mapType ? 1 : 2), 0, 0,
                   static_cast<char>(mapLength & 0xFF), static_cast<char>(mapLength >> 8), static_cast<char>(entryBits),
                   0, 0, 0, 0, static_cast<char>(width & 0xFF), static_cast<char>(width >> 8),
                   static_cast<char>(height & 0xFF), static_cast<char>(height >> 8), static_cast<char>(depth), 0x20};
  // The cast keeps the low byte: i = 37 gives 259, stored as 3. As 7 is odd, the values repeat
  // only after 256 bytes, so a shifted read shows. partBytes is independent of the header, which
  // lets a seed hold too little data.
  for (size_t i = 0; i < partBytes; ++i) b.push_back(static_cast<char>(i * 7));
  return b;
}

TEST(GameCorpus, UtilTgaSeeds) {
  // The last argument is the data really present. mapped_id_map.tga is complete: 5 id bytes, 256 *
  // 3 = 768 map bytes and 3 * 2 pixels. short_pixels.tga needs 4 * 4 * 4 = 64 bytes and has 40. In
  // four_bits.tga one pixel of 4 bits comes to 0 whole bytes. overlay_short.tga keeps the header
  // and 100 rows of 240 pixels.
  const Seeds seeds = {
      {"truecolour_2x2.tga", tgaFile(0, 0, 0, 0, 2, 2, 32, 16)},
      {"mapped_id_map.tga", tgaFile(5, 1, 256, 24, 3, 2, 8, 5 + 768 + 6)},
      {"map_type_zero.tga", tgaFile(0, 0, 256, 24, 2, 1, 24, 6)},
      {"four_bits.tga", tgaFile(0, 0, 0, 0, 1, 1, 4, 0)},
      {"short_pixels.tga", tgaFile(0, 0, 0, 0, 4, 4, 32, 40)},
      {"header_only.tga", tgaFile(0, 0, 0, 0, 0, 0, 0, 0)},
      {"huge_header.tga", tgaFile(0, 0, 0, 0, 65535, 65535, 255, 8)},
      // The data tree's screenshot overlays, and one cut short in its pixels.
      {"overlay_portrait.tga", bytesOf(mkgamedata::screenshotOverlay(240, 320))},
      {"overlay_landscape.tga", bytesOf(mkgamedata::screenshotOverlay(320, 240))},
      {"overlay_short.tga", bytesOf(mkgamedata::screenshotOverlay(240, 320)).substr(0, 18 + 240 * 4 * 100)},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_util_tga", seeds);
}

TEST(GameCorpus, UtilNGWordSeeds) {
  // Shift-JIS: name, zero byte, full list, zero byte, partial list.
  const std::string kinshi = "\x83\x4C\x83\x93\x83\x56";           // キンシ
  // The same sounds as kinshi after the first character, but in the other kana, so the bytes
  // differ and the partial list matches only if the comparison treats both kana alike.
  const std::string hiraganaName = "\x82\xA0\x82\xAB\x82\xF1\x82\xB5";  // あきんし
  // Full-width capitals against the "admin" of the full list: a match needs both the width and the
  // letter case evened out.
  const std::string fullWidthAdmin = "\x82\x60\x82\x63\x82\x6C\x82\x68\x82\x6D";  // ＡＤＭＩＮ
  // The list entry in small_kana.txt differs from this in two characters, 0x83 0x84 for 0x83 0x83
  // and 0x83 0x63 for 0x83 0x62: the full-size kana follow their small forms by one.
  const std::string smallKana = "\x83\x60\x83\x83\x83\x62\x83\x67";     // チャット
  std::string fifteen;
  // Fifteen characters of two bytes, so the name is 30 bytes long.
  for (int i = 0; i < 15; ++i) fifteen += "\x83\x41";  // ア
  // The separators are written as std::string(1, '\0') because a zero inside a literal would end
  // the conversion. In long_line.txt the first full-list line has 37 characters and the partial
  // entry 32 bytes, two more than the name, followed by an empty line and one with just a tab. In
  // lead_at_end.txt a lone lead byte stands right before each separator.
  const Seeds seeds = {
      {"partial_hiragana.txt", hiraganaName + std::string(1, '\0') + "admin\n" + std::string(1, '\0') + kinshi + "\n"},
      {"full_width_name.txt", fullWidthAdmin + std::string(1, '\0') + "guest\r\nadmin\r\n" + std::string(1, '\0')},
      {"small_kana.txt", smallKana + std::string(1, '\0') + std::string(1, '\0') + "\x83\x60\x83\x84\x83\x63\x83\x67\n"},
      {"long_line.txt", fifteen + std::string(1, '\0') + "abcdefghijklmnopqrstuvwxyz01234ngword\nzz" +
                            std::string(1, '\0') + fifteen + "\x83\x61\n\n\t\n"},
      {"lead_at_end.txt", kinshi + "\x83" + std::string(1, '\0') + kinshi + "\x83" + std::string(1, '\0') + kinshi},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_util_ngword", seeds);
}

// The event replies' bodies after their command word (the fuzz target puts each body behind
// the words of replies 4, 6 and 8): whole replies of every scale, one cut short, the replies
// without an event.
std::string body(const event_test::ReplyBuilder& r, size_t length) {
  // length counts from the start of the whole reply, so the result is two bytes shorter: 52 gives
  // 50. A length past the end is cut to the reply's size. It must be at least 2, or the range
  // would run backwards; the smallest used here is 10.
  const size_t end = length < r.bytes.size() ? length : r.bytes.size();
  return std::string(r.bytes.begin() + 2, r.bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

TEST(GameCorpus, EventReplySeeds) {
  // Eight different bytes, with the two halves of each different too, so a swapped order of bytes
  // or half-bytes changes the picture.
  const uint8_t graph[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  event_test::ReplyBuilder national(4);
  national.event(0x1234, 1, 0x11).name(8, 3, 0x12, 0x34, 0x56).u8(12, 2).u8(13, 3).u8(14, 150);
  national.u32(80, 0x89ABCDEF).u32(88, 0x00C0FFEE).u16(92, 0x3021).u16(94, 0x3027).u8(103, 0xF1);
  national.u32(104, 0x65F0A3C4).u16(108, 480).u16(110, 60).u32(116, 0x01120304);
  national.region(0, 91000, 95000, 99000, graph).sections(1060, 0, 1, 2, 3).sections(1204, 0, 7, 8, 9);
  event_test::ReplyBuilder prefectures(4);
  prefectures.event(7, 0, 0x30).u8(16, 0xFF).text(17, "Free title");
  // The three numbers depend on k, so a reader that takes the wrong region shows it: region 53
  // holds 1053, 2053 and 3053. The graph is the same in all 54.
  for (int k = 0; k < 54; ++k) prefectures.region(k, 1000 + k, 2000 + k, 3000 + k, graph);
  event_test::ReplyBuilder areas(4);
  areas.event(8, 2, 0x25);
  // Each of the eight regions gets its own sections as well, with 0xFFFFFF, the largest 24-bit
  // number, among them.
  for (int k = 0; k < 8; ++k) areas.region(k, 500 + k, 600, 700, graph).sections(1060, k, k, 0xFFFFFF, 1);

  event_test::ReplyBuilder advertise(6);
  advertise.u16(4, 700).u8(6, 0x20).u32(8, 0x11223344).name(12, 4, 0x10, 0x20, 0x30);
  // Long texts, 20 letters and 32 characters, together with a negative number.
  advertise.ranker(0, "ABCDEFGHIJKLMNOPQRST", std::string(32, 'z'), 2, 0x1234, 7, 0x55, 0x66, -300, 0xCAFEBABE);
  advertise.u16(816, 0x0102).u16(820, 0xB6A5).u8(904, 3).u8(905, 0xFF);
  advertise.u16(908, 701).u8(910, 0x30).name(912, 5, 0x11, 0, 0).text(918, "Note text").u32(996, 0x01AABBCC);
  event_test::ReplyBuilder noNext(6);
  // 0xFFFF stands where the advertise reply above has its event numbers 700 and 701, and here it
  // means that there is no event.
  noNext.u16(4, 0xFFFF).u16(908, 0xFFFF);

  event_test::ReplyBuilder personal(8);
  personal.u16(8, 321).u8(10, 0x30).u8(11, 2).name(12, 6, 0x20, 0, 0).u32(16, 61000).u32(20, 62000);
  // This reply carries a single graph, written byte by byte at 28 to 35.
  for (int i = 0; i < 8; ++i) personal.u8(28 + i, graph[i]);
  personal.u32(36, 0x02121314).u32(44, 0x0BADF00D).u16(48, 0x4321);
  event_test::ReplyBuilder noResult(8);
  noResult.u16(8, 0xFFFF);

  // The lengths cut or complete the replies. current_areas_short.bin ends at 1100, after the start
  // of the sections at 1060 but before the full 1276. The two replies without an event end right
  // behind their 0xFFFF: 908 + 2 = 910 and 8 + 2 = 10.
  const Seeds seeds = {
      {"current_national.bin", body(national, 1276)},
      {"current_prefectures.bin", body(prefectures, 1276)},
      {"current_areas.bin", body(areas, 1276)},
      {"current_areas_short.bin", body(areas, 1100)},
      {"advertise.bin", body(advertise, 1016)},
      {"advertise_no_next.bin", body(noNext, 910)},
      {"personal.bin", body(personal, 52)},
      {"personal_none.bin", body(noResult, 10)},
  };
  checkOrWrite(GAME_CORPUS_DIR "/game_event_reply_fuzz", seeds);
}

// The data tree's three event name tables, one with title keys at its end (the fuzz target
// takes its keys from the last bytes), and a table of odd entries: a keyword section without a
// letter, keys out of range or repeated, a placeholder without a table, a lone "%" at the end.
TEST(GameCorpus, EventNameSeeds) {
  Seeds seeds;
  // The order matters: utf8_jp_keys.ini below takes the second entry by its index.
  const std::pair<const char*, mkgamedata::EventNameTable> tables[] = {
      {"sjis.ini", mkgamedata::EventNameTable::kShiftJIS},
      {"utf8_jp.ini", mkgamedata::EventNameTable::kJapanese},
      {"utf8_cn.ini", mkgamedata::EventNameTable::kChinese},
  };
  for (const auto& [name, table] : tables) {
    // A new file object for each table, so no entry of one language is carried into the next seed.
    cSettingFile file;
    ASSERT_TRUE(mkgamedata::fillEventNameTable(file, table));
    seeds.emplace_back(name, saved(file));
  }
  // The length is given because the literal holds zero bytes; as a C string it would end after 6.
  // It is 4 characters, a line end, two semicolons and a space, then 16 key bytes. The line end
  // keeps the keys off the table's last line.
  const std::string keys("\n;; \x01\x23\x00\x00\x04\x40\x00\x00\x02\x00\x00\x00\x03\x51\x00\x00", 20);
  // The sum is a new string, complete before emplace_back may move the vector's elements.
  seeds.emplace_back("utf8_jp_keys.ini", seeds[1].second + keys);
  // Numbers on both sides of the limits: 255 and 256 for the event names, 15 and 16 for the areas,
  // and 001 given twice. The key bytes at the end contain no zero, so the plain literal is taken
  // whole here.
  seeds.emplace_back("odd_entries.ini",
                     "[EventNameFormat]\n000 = zero\n001 = %A-%B-%A\n001 = again\n255 = %Z\n256 = past\n"
                     "002 = tail %\n3 = short key\n[EventSubTitle]\n001 =\n[RegulationNote]\n010 = note\n"
                     "[Area]\nFormat = A\n00 = none\n01 = one\n15 = fifteen\n16 = past\n"
                     "[NoLetter]\n01 = orphan\n[Blank]\nFormat =\n01 = blank\n"
                     ";; \x01\x11\x10\x20\xFF\xFF\xFF\xFF");
  checkOrWrite(GAME_CORPUS_DIR "/game_event_names_fuzz", seeds);
}

}  // namespace
