// Cue sheets: loading both kinds, plays by name and id, free-handle search, reservations,
// archive paths, failures, and the dump files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/Manifest.h"
#include "game/sound/CueSheet.h"
#include "game/sound/PlaySFD.h"
#include "game/sound/inc/cuesheet.h"
#include "game/tests/sound/SoundFixture.h"
#include "kormelin/Serializer.h"
#include "platform/media/ADXM.h"
#include "text/Glyph.h"
#include "tools/mkmanifest/ManifestWriter.h"
#include "tools/mksound/SoundDataMaker.h"

namespace soundtest {
namespace {

// Runs the sound classes against the media layer of the fixture, whose call log and player states
// show what reached the kit. Most tests load a bank with a number of handles, play or reserve on
// them, and move the kit on by hand with stepAudio or ADXM_ExecMain, since a load or play shows
// its result only after such a step. Some write their own banks, archives or dumps to bring about
// a failure. Settings that outlive a sheet, such as the installed list, the partition wait and the
// held loads, are set back by the test that changes them.
class CueSheetTest : public SoundFixture {
protected:
  std::string se() const { return data("SOUND/kvz/se.kbo"); }
  std::string music() const { return data("SOUND/vynt5.kbo"); }
  // A file that cannot be opened gives an empty vector, not an error.
  static std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Replaces what the file held. The stream closes on return, so a load right after it sees all
  // the bytes.
  static void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(CueSheetTest, AnAudioSheetPlaysCuesByNameOnItsHandles) {
  caCueSheetAudio sheet(&manager());
  EXPECT_EQ(sheet.getsheetmode(), 0);
  // load() returns the number of handles the sheet got, and 0 when it failed.
  ASSERT_EQ(sheet.load(se().c_str(), 24), 24);
  ASSERT_NE(sheet.getSheet(), nullptr);
  EXPECT_EQ(sheet.getSheet()->_cuesheetbin.size, 0u);  // the image went to the kit
  EXPECT_EQ(sheet.getLoadStatus(), CRIAU_LOAD_LOADING);
  // The kit takes the image in during its own step, so the status is still LOADING until this one
  // has run.
  stepAudio(1);
  EXPECT_EQ(sheet.getLoadStatus(), CRIAU_LOAD_COMPLETE);
  caPlayAudio* h = sheet.getHandle(0);
  // Emptied so that the single PlayCue found below can only come from this play.
  media::clearCallLog();
  EXPECT_EQ(sheet.play(h, "check_point"), h);
  ASSERT_NE(h->player, nullptr);
  const auto plays = callsOn("criAuPly_PlayCue", h->player);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].i[0], 2);  // the cue's id
  stepAudio(1);
  EXPECT_EQ(criAuPly_GetStatus(h->player), CRIAUPLY_STATUS_PLAYING);
  sheet.stop(h);
  EXPECT_EQ(criAuPly_GetStatus(h->player), CRIAUPLY_STATUS_STOP);
  sheet.stop(nullptr);  // ignored
}

TEST_F(CueSheetTest, TheKitGetsAZeroPaddedCopyRoundedTo64) {
  caCueSheetAudio sheet(&manager());
  ASSERT_EQ(sheet.load(se().c_str(), 1), 1);
  int32_t size = 0;
  const auto* image = static_cast<const uint8_t*>(criAuCueSheet_GetImage(sheet.getKitSheet(), &size));
  ASSERT_NE(image, nullptr);
  // The image's own length is its header's third word.
  ASSERT_GE(size, 16);
  // The word is put together byte by byte, low byte first, so neither the alignment of the image
  // nor the byte order of the machine matters.
  const uint32_t stored = static_cast<uint32_t>(image[8]) | static_cast<uint32_t>(image[9]) << 8 |
                          static_cast<uint32_t>(image[10]) << 16 | static_cast<uint32_t>(image[11]) << 24;
  EXPECT_GT(stored, 16 + 12 * static_cast<uint32_t>(mksound::effectCueNames().size())) << "the cues and their parts";
  // Rounds up to a multiple of 64: 100 gives 163 & ~63 = 128, and 128 stays 128. In that second
  // case there is no padding and the loop below does not run.
  EXPECT_EQ(static_cast<uint32_t>(size), (stored + 63) & ~63u);
  for (int32_t i = static_cast<int32_t>(stored); i < size; ++i) EXPECT_EQ(image[i], 0) << i;
}

TEST_F(CueSheetTest, ReservingHandsOutWhatIsFreeAndFillsTheRestWithNull) {
  caCueSheetAudio sheet(&manager());
  ASSERT_EQ(sheet.load(se().c_str(), 5), 5);
  caPlayAudio* out[20];
  // A fill that is not null, so that the nulls found in slots 5 to 19 must have been written by
  // the call.
  std::memset(out, 0xAB, sizeof out);
  EXPECT_EQ(sheet.reserveHandles(20, out), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], sheet.getHandle(i));
  for (int i = 5; i < 20; ++i) EXPECT_EQ(out[i], nullptr) << i;
  // With all five handles reserved a further request gets none, and the free search does not fall
  // back on a reserved one.
  EXPECT_EQ(sheet.reserveHandles(1, out + 5), 0);
  EXPECT_EQ(sheet.getFreeHandle(), nullptr);
  // Nulls and handles never reserved do not count.
  EXPECT_EQ(sheet.unreserveHandles(1, out), 1);
  caPlayAudio* mixed[4] = {nullptr, out[0], out[1], out[2]};
  // Of the four, the null and out[0], released just above, are passed over, leaving out[1] and
  // out[2]. The repeated call finds nothing left to release.
  EXPECT_EQ(sheet.unreserveHandles(4, mixed), 2);
  EXPECT_EQ(sheet.unreserveHandles(4, mixed), 0);
}

TEST_F(CueSheetTest, TheFreeHandleSearchReusesAFinishedCueWithAFreshPlayerNeverAReservedOne) {
  caCueSheetAudio sheet(&manager());
  ASSERT_EQ(sheet.load(se().c_str(), 2), 2);
  stepAudio(1);
  caPlayAudio* reserved = nullptr;
  // Takes handle 0, so the play by name below has only handle 1 to land on.
  ASSERT_EQ(sheet.reserveHandles(1, &reserved), 1);
  caPlayAudio* h = sheet.play("miss");  // 1.5 s
  ASSERT_EQ(h, sheet.getHandle(1));
  stepAudio(1);
  EXPECT_EQ(criAuPly_GetStatus(h->player), CRIAUPLY_STATUS_PLAYING);
  EXPECT_EQ(sheet.getFreeHandle(), nullptr);  // the only free one is busy
  // At 16 ms a step 1500 / 16 is 93 steps or 1488 ms, just short of the cue's end; the one added
  // makes it 1504 ms.
  stepAudio(1500 / 16 + 1);
  EXPECT_EQ(criAuPly_GetStatus(h->player), CRIAUPLY_STATUS_PLAYEND);
  media::clearCallLog();
  // The search itself swaps the ended player for a new one: one Destroy, one Create, and a state
  // with no trace of the old cue. A player pointer kept from before this call is no longer valid.
  EXPECT_EQ(sheet.getFreeHandle(), h);
  EXPECT_EQ(calls("criAuPly_Destroy").size(), 1u);
  EXPECT_EQ(calls("criAuPly_Create").size(), 1u);
  media::PlayerState state;
  ASSERT_TRUE(media::playerState(h->player, &state));
  EXPECT_EQ(state.status, CRIAUPLY_STATUS_STOP);
  EXPECT_EQ(state.cueId, -1);
  // A handle gets its player when it is used, so the null shows that neither the play nor the
  // search went near this one.
  EXPECT_EQ(reserved->player, nullptr);  // never touched
}

TEST_F(CueSheetTest, AnUnknownNameTakesAHandleAndPlaysNothing) {
  caCueSheetAudio sheet(&manager());
  ASSERT_EQ(sheet.load(se().c_str(), 2), 2);
  media::clearCallLog();
  caPlayAudio* h = sheet.play("no_such_cue");
  // A handle coming back does not mean that something sounds; only the call log tells the two
  // apart.
  EXPECT_EQ(h, sheet.getHandle(0));
  EXPECT_TRUE(calls("criAuPly_PlayCue").empty());
  EXPECT_EQ(sheet.play(sheet.getHandle(1), "no_such_cue"), sheet.getHandle(1));
  EXPECT_TRUE(calls("criAuPly_PlayCue").empty());
  // The log has not been cleared since before the first play, so this single entry also shows that
  // it was recording while the unknown names left it empty.
  caPlayAudio* byId = sheet.play(8ul);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(calls("criAuPly_PlayCue").size(), 1u);
}

TEST_F(CueSheetTest, AMissingOrForeignFileLoadsNothingAndPlaysNothing) {
  // A root of another class: a font glyph.
  const std::string foreign = file("glyph.kbo");
  {
    // A well-formed file with the wrong root class, so the load gets past reading and fails on the
    // kind of object.
    auto* glyph = static_cast<dastel::Glyph*>(dastel::Glyph::getClassObject()->_create());
    kormelin::Serializer writer;
    ASSERT_TRUE(writer.serialize(glyph, foreign.c_str(), "glyph", nullptr));
    glyph->unlink();
  }
  // Each load names the file and why in one ERROR line.
  const struct {
    std::string path;
    const char* why;
  } banks[] = {{file("missing.kbo"), "it cannot be opened (No such file or directory)"},
               {foreign, "it holds another kind of object than a sound bank"}};
  for (const auto& [path, why] : banks) {
    // Compared as a whole with what was captured, so a second line on stderr fails the test as
    // well.
    const std::string line =
        "ERROR: sound bank " + path + " cannot be used: " + why + "; the game plays on without its sounds\n";
    caCueSheetAudio audio(&manager());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio.load(path.c_str(), 4), 0) << path;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(audio.getSheet(), nullptr);
    media::clearCallLog();
    EXPECT_EQ(audio.play("check_point"), nullptr);
    // The suffix picks the overload that takes an id: a bare 0 would fit a null name pointer just
    // as well and not compile.
    EXPECT_EQ(audio.play(0ul), nullptr);
    EXPECT_TRUE(calls("criAuPly_PlayCue").empty());
    caCueSheetADX adx(&manager());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(adx.load(path.c_str(), 1, 1), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(adx.getPartitionID(), -1);
    EXPECT_EQ(adx.play(0ul, false), nullptr);
  }
  caCueSheetADX holder(&manager());
  // Slots count up from 0 and stay taken once given, so a 0 here means that both failed ADX loads
  // ended before asking for one.
  EXPECT_EQ(manager().allocPartitionID(&holder), 0);  // none was taken
}

TEST_F(CueSheetTest, ABadKitImageGivesALoadErrorAndSilentPlays) {
  mksound::Sheet bad;
  // The third word, the image's own length, says 0xFFFF = 65535 while only 16 bytes are there.
  bad.image = {'N', 'A', 'C', 'S', 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0};
  bad.cues = {{0, "x"}};
  ASSERT_TRUE(mksound::writeSheet(file("bad.kbo"), bad));
  caCueSheetAudio sheet(&manager());
  // The sheet file itself is sound, so the load succeeds and hands out its handle. Only the kit
  // refuses the image, which shows in the load status and later as a negative player status.
  ASSERT_EQ(sheet.load(file("bad.kbo").c_str(), 1), 1);
  EXPECT_EQ(sheet.getLoadStatus(), CRIAU_LOAD_ERROR);
  caPlayAudio* h = sheet.play("x");
  ASSERT_NE(h, nullptr);
  stepAudio(1);
  EXPECT_LT(criAuPly_GetStatus(h->player), 0);
  EXPECT_EQ(sheet.save(file("dump").c_str()), 0);  // no kit copy
}

TEST_F(CueSheetTest, AnADXSheetLoadsItsArchiveAndPlaysEntries) {
  caCueSheetADX sheet(&manager());
  EXPECT_EQ(sheet.getsheetmode(), 1);
  // The two counts are the ADX handles and the AHX channels asked for, and the result is their
  // sum, 3 + 2 = 5.
  ASSERT_EQ(sheet.load(music().c_str(), 3, 2), 5);
  EXPECT_EQ(sheet.getPartitionID(), 0);
  EXPECT_EQ(std::string(sheet.getArchivePath()), data("SOUND/vynt5.afs"));
  EXPECT_EQ(ADXF_GetPtStat(0), ADXF_STATUS_DONE);
  caPlayADX* h = sheet.getADXHandle(0);
  EXPECT_EQ(sheet.play(h, "SONG:RACE01", true), h);
  bool loop = false;
  EXPECT_EQ(media::adxEntry(h->adxt, &loop), 1);
  EXPECT_TRUE(loop);
  // By id the number goes straight to the archive entry, without a name lookup. The loop flag
  // belongs to each play, so handle 0 loops and this one does not.
  EXPECT_EQ(sheet.play(sheet.getADXHandle(1), 5ul, false), sheet.getADXHandle(1));
  EXPECT_EQ(media::adxEntry(sheet.getADXHandle(1)->adxt, &loop), 5);
  EXPECT_FALSE(loop);
  // The cast picks the overload for ADX handles, as a plain nullptr would fit other pointer types
  // too.
  EXPECT_EQ(sheet.play(static_cast<caPlayADX*>(nullptr), 1ul, false), nullptr);
  ADXM_ExecMain();
  EXPECT_EQ(ADXT_GetStat(h->adxt), ADXT_STAT_PLAYING);
  // Free search: handles 0 and 1 busy, 2 free.
  EXPECT_EQ(sheet.getFreeADXHandle(), sheet.getADXHandle(2));
  caPlayAHX* channel = sheet.getAHXHandle(0);
  // Set to something other than 0 first, so that the 0 read below shows that play() resets the
  // fade.
  ADXCS_SetFadeOutTime(channel->adxcs, 300);
  EXPECT_EQ(sheet.play(channel, "VOICE:GO"), channel);
  EXPECT_EQ(media::adxcsEntry(channel->adxcs), 5);
  EXPECT_EQ(media::adxcsFadeOutTime(channel->adxcs), 0);
  EXPECT_EQ(sheet.getFreeAHXHandle(), sheet.getAHXHandle(1));
  caPlayAHX* out[3];
  // Channel 0 is busy with its voice and is still counted: reserving looks at whether a handle is
  // reserved, not at whether it plays.
  EXPECT_EQ(sheet.reserveHandles(3, out), 2);
  EXPECT_EQ(out[2], nullptr);
  EXPECT_EQ(sheet.getFreeAHXHandle(), nullptr);
}

TEST_F(CueSheetTest, TheArchiveLiesBesideTheSheetWhateverTheSeparator) {
  const std::vector<uint8_t> sheetFile = readFile(music());
  const std::vector<uint8_t> archive = readFile(data("SOUND/vynt5.afs"));
  // A file named "a\s.kbo" in folder x: cut at the '\', the archive is x/a/vynt5.afs.
  std::filesystem::create_directories(file("x/a"));
  // On Linux '\' is an ordinary character in a file name, so this makes one file in folder x,
  // beside the folder x/a.
  writeFile(file("x/a\\s.kbo"), sheetFile);
  writeFile(file("x/a/vynt5.afs"), archive);
  {
    caCueSheetADX sheet(&manager());
    EXPECT_EQ(sheet.load(file("x/a\\s.kbo").c_str(), 1, 0), 1);
    EXPECT_EQ(std::string(sheet.getArchivePath()), file("x/a") + "/vynt5.afs");
  }
  // No separator: the current folder.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The working folder belongs to the whole process, so it is set back right after the load,
  // before the result is checked.
  ASSERT_EQ(chdir(data("SOUND").c_str()), 0);
  caCueSheetADX here(&manager());
  const int got = here.load("vynt5.kbo", 1, 0);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(std::string(here.getArchivePath()), "./vynt5.afs");
}

TEST_F(CueSheetTest, AnArchivePathTooLongOrAMissingArchiveLoadsNothing) {
  mksound::Sheet longName;
  // The name alone has 4090 characters, and the folder of the sheet still goes in front of it.
  longName.afsname = std::string(4090, 'n');
  longName.cues = {{0, "SONG"}};
  ASSERT_TRUE(mksound::writeSheet(file("long.kbo"), longName));
  caCueSheetADX tooLong(&manager());
  EXPECT_EQ(tooLong.load(file("long.kbo").c_str(), 1, 1), 0);
  EXPECT_EQ(tooLong.getPartitionID(), -1);

  mksound::Sheet missing;
  missing.afsname = "nothing.afs";
  missing.cues = {{0, "SONG"}};
  ASSERT_TRUE(mksound::writeSheet(file("missing.kbo"), missing));
  caCueSheetADX sheet(&manager());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sheet.load(file("missing.kbo").c_str(), 1, 1), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Checked in two pieces because the folder of the archive stands between them.
  EXPECT_NE(err.find("ERROR: sound bank " + file("missing.kbo") + ": its stream archive "), std::string::npos) << err;
  EXPECT_NE(err.find("nothing.afs cannot be used"), std::string::npos) << err;
  EXPECT_EQ(sheet.getPartitionID(), -1);
  EXPECT_EQ(sheet.play(0ul, false), nullptr);
  caPlaySFD movie(&sheet);
  // The movie player can be created on a sheet without an archive; it is the play that fails, with
  // -1.
  ASSERT_EQ(movie.create(64, 64), 0);
  char name[] = "SONG";
  EXPECT_EQ(movie.play(name), -1);
  movie.destroy();
}

// Sound files the data tree's list holds otherwise than they lie are not played from, each in
// its bank's line naming the file and the list; the game plays on without them. As listed, or
// without a list, the same files load.
TEST_F(CueSheetTest, SoundFilesTheDataTreesListHoldsOtherwiseAreNotPlayedFrom) {
  std::string why;
  const std::unique_ptr<gorlan::Manifest> list = manifestwriter::listOf(data(""), &why);
  ASSERT_NE(list, nullptr) << why;
  ASSERT_NE(list->find("SOUND/vynt5.afs"), nullptr);
  // install() takes ownership of the list it is given, so this copy stays behind to make a new one
  // for each pass.
  const gorlan::Manifest listed = *list;
  const std::vector<uint8_t> bank = readFile(se());
  const std::vector<uint8_t> archive = readFile(data("SOUND/vynt5.afs"));
  std::vector<uint8_t> changed = bank;
  // One flipped bit leaves the length as it was, and a CRC-32 always changes with a single bit, so
  // it is the check value that gives the file away.
  changed[changed.size() / 2] ^= 0x40;  // inside a sound: the stream's own reading takes it
  std::vector<uint8_t> garbled = archive;
  garbled[garbled.size() / 2] ^= 0x01;  // a sample of a tune
  // The pass without a list is the counterpart: the same damaged files load there, so the refusal
  // in the first pass comes from the list and not from reading them.
  for (const bool withList : {true, false}) {
    gorlan::Manifest::install(withList ? std::make_unique<gorlan::Manifest>(listed) : nullptr, data("").c_str());
    writeFile(se(), changed);
    {
      caCueSheetAudio sheet(&manager());
      ::testing::internal::CaptureStderr();
      const int handles = sheet.load(se().c_str(), 24);
      const std::string err = ::testing::internal::GetCapturedStderr();
      if (withList) {
        // rfind with position 0 matches only at the start of the text, so nothing may be printed
        // before this line.
        EXPECT_EQ(handles, 0);
        EXPECT_EQ(sheet.getSheet(), nullptr);
        EXPECT_EQ(err.rfind("ERROR: sound bank " + se() +
                                " cannot be used: its check value does not match the data tree's list (CRC-32 ",
                            0),
                  0u)
            << err;
        EXPECT_NE(err.find("; the game plays on without its sounds\n"), std::string::npos) << err;
      } else {
        EXPECT_EQ(handles, 24) << err;
        EXPECT_EQ(err, "");
      }
    }
    // The bank is put right before the archive is damaged, so that each case has one wrong file
    // only.
    writeFile(se(), bank);
    writeFile(data("SOUND/vynt5.afs"), garbled);
    {
      caCueSheetADX sheet(&manager());
      ::testing::internal::CaptureStderr();
      const int handles = sheet.load(music().c_str(), 3, 2);
      const std::string err = ::testing::internal::GetCapturedStderr();
      if (withList) {
        EXPECT_EQ(handles, 0);
        EXPECT_EQ(sheet.getPartitionID(), -1);
        EXPECT_EQ(err.rfind("ERROR: sound bank " + music() + ": its stream archive " + data("SOUND") +
                                "/vynt5.afs cannot be used: its check value does not match the data tree's list (CRC-32 ",
                            0),
                  0u)
            << err;
        EXPECT_NE(err.find("); the game plays on without its music and voices\n"), std::string::npos) << err;
      } else {
        EXPECT_EQ(handles, 5) << "the kit reads the archive's table, whole: " << err;
      }
    }
    writeFile(data("SOUND/vynt5.afs"), archive);
  }
  // As listed, both load.
  gorlan::Manifest::install(std::make_unique<gorlan::Manifest>(listed), data("").c_str());
  caCueSheetAudio effects(&manager());
  EXPECT_EQ(effects.load(se().c_str(), 24), 24);
  caCueSheetADX music(&manager());
  // The local sheet hides the fixture's method of the same name, hence this->.
  EXPECT_EQ(music.load(this->music().c_str(), 3, 2), 5);
  // The list is shared by the process; left in place, it would be applied to the files of later
  // tests.
  gorlan::Manifest::install(nullptr, nullptr);
}

TEST_F(CueSheetTest, APartitionThatNeverLoadsEndsTheLoadAtTheBound) {
  // The disc hangs: the kit keeps the partition reading however many frames pass.
  media::holdPartitionLoads(true);
  // Shared by all ADX sheets, not set on one, so it must go back to the default before the test
  // ends.
  caCueSheetADX::setPartitionWaitMs(60);
  EXPECT_EQ(caCueSheetADX::partitionWaitMs(), 60);
  caCueSheetADX sheet(&manager());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sheet.load(music().c_str(), 3, 2), 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound shows that the load did wait its 60 ms. The upper one is wide so that a loaded
  // machine does not fail it.
  EXPECT_GE(waited, std::chrono::milliseconds(60));
  EXPECT_LT(waited, std::chrono::seconds(5));
  // The kit is still reading into slot 0 after the sheet has given up. The sheet forgets the slot,
  // but nobody else may get it, which is why the later load below ends up in partition 1.
  EXPECT_EQ(ADXF_GetPtStat(0), ADXF_STATUS_READING);
  EXPECT_EQ(sheet.getPartitionID(), -1);
  // The handles asked for are not kept after the failure, so plays by id and by name both find
  // none.
  EXPECT_EQ(sheet.getADXHandleCount(), 0);
  EXPECT_EQ(sheet.getAHXHandleCount(), 0);
  EXPECT_EQ(sheet.play(0ul, false), nullptr);
  EXPECT_EQ(sheet.play("SONG:RACE01", true), nullptr);
  caPlaySFD movie(&sheet);
  ASSERT_EQ(movie.create(64, 64), 0);
  char name[] = "SONG:RACE01";
  EXPECT_EQ(movie.play(name), -1);
  movie.destroy();

  // The same sheet loads once the disc answers; a negative wait is the default again.
  media::holdPartitionLoads(false);
  caCueSheetADX::setPartitionWaitMs(-1);
  EXPECT_EQ(caCueSheetADX::partitionWaitMs(), caCueSheetADX::kPartitionWaitMs);
  caCueSheetADX later(&manager());
  EXPECT_EQ(later.load(music().c_str(), 3, 2), 5);
  EXPECT_EQ(later.getPartitionID(), 1);
}

TEST_F(CueSheetTest, AnADXSheetGivesItsHandlesBack) {
  caManager& m = manager();
  {
    caCueSheetADX sheet(&m);
    ASSERT_EQ(sheet.load(music().c_str(), 3, 2), 5);
    caPlayADX* out[3];
    ASSERT_EQ(sheet.reserveHandles(3, out), 3);
    // The three handles of the sheet are all the manager has, so a further request gets null while
    // the sheet lives.
    EXPECT_EQ(m.allocHandleADX(nullptr), nullptr);
  }
  caPlayADX* back = m.allocHandleADX(nullptr);
  ASSERT_NE(back, nullptr);
  // The handles were never unreserved by hand: the end of the sheet's scope gives them back with
  // the mark cleared, ready for another owner.
  EXPECT_EQ(back->reserved, 0);
  EXPECT_NE(m.allocHandleAHX(nullptr), nullptr);
  caCueSheetADX holder(&m);
  EXPECT_EQ(m.allocPartitionID(&holder), 1);  // the slot stays taken
}

TEST_F(CueSheetTest, DumpsCompareOnlyWithTheWholeImage) {
  caCueSheetAudio sheet(&manager());
  ASSERT_EQ(sheet.load(se().c_str(), 1), 1);
  const std::string dump = file("se.dump");
  ASSERT_EQ(sheet.save(dump.c_str()), 1);
  EXPECT_EQ(sheet.compare(dump.c_str()), 1);
  const std::vector<uint8_t> good = readFile(dump);
  ASSERT_GT(good.size(), 8u);

  std::vector<uint8_t> otherLength = good;
  // The cast wraps 255 to 0, so the byte differs whatever it was.
  otherLength[0] = static_cast<uint8_t>(otherLength[0] + 1);
  std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<uint8_t> changed = good;
  changed[good.size() - 20] ^= 0x55;
  // One dump differs in its first byte, one ends 5 bytes early, one has a changed byte near its
  // end at full length, and one is just 2 bytes long. A comparison that stopped early or trusted
  // the size would let one of them pass.
  for (const auto& bytes : {otherLength, truncated, changed, std::vector<uint8_t>{1, 2}}) {
    writeFile(dump, bytes);
    EXPECT_EQ(sheet.compare(dump.c_str()), 0) << bytes.size();
  }
  EXPECT_EQ(sheet.compare(file("none").c_str()), 0);
  EXPECT_EQ(sheet.save(file("no/such/folder").c_str()), 0);
}

}  // namespace
}  // namespace soundtest
