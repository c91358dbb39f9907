// The event replies' writer against their reader (every field a reply carries comes back, at
// each scale, at home and abroad), the event server's file reader (every key, and the refusals
// with their line), its request reader, and the stand-in against the cabinet's own event client
// and jobs inside a private network namespace on the game servers' address: no event, then an
// event read from a file reaching the cabinet's event record.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/app/EventDB.h"
#include "game/app/EventInfo.h"
#include "game/app/EventReply.h"
#include "game/network/EventServerClient.h"
#include "game/network/SVAliveChecker.h"
#include "game/network/VyntNetClient.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "service/tests/NetNamespace.h"
#include "tools/servers/EventServer.h"

namespace {

using event_fakes::FakeOnlineValues;
using event_fakes::FakePrefectures;
using event_fakes::Install;

// Each of the sixteen nibbles is a different digit, so a swapped, shifted or dropped nibble
// changes the comparison. fillRegion() adds its seed to every byte to tell the regions apart.
const uint8_t kGraph[8] = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F};

void expectSameRegion(const cEventRegion& a, const cEventRegion& b, int entry) {
  SCOPED_TRACE("region " + std::to_string(entry));
  EXPECT_EQ(a.slRef, b.slRef);
  EXPECT_EQ(a.slBorder2, b.slBorder2);
  EXPECT_EQ(a.slBorder1, b.slBorder1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.slRefSection[i], b.slRefSection[i]);
    EXPECT_EQ(a.slBorder2Section[i], b.slBorder2Section[i]);
    EXPECT_EQ(a.slBorder1Section[i], b.slBorder1Section[i]);
  }
  for (uint32_t i = 0; i < cEventDistGraph::kPackedBytes; ++i) EXPECT_EQ(a.graph.ucData[i], b.graph.ucData[i]);
}

// Takes the base type so that it serves event records and last results alike. Texts are compared
// up to their NUL, so bytes after it do not count.
void expectSameHead(const cEventInfoBase& a, const cEventInfoBase& b) {
  EXPECT_EQ(a.ulEventID, b.ulEventID);
  EXPECT_EQ(a.usSubID, b.usSubID);
  EXPECT_EQ(a.usSubTitleID, b.usSubTitleID);
  EXPECT_EQ(a.usNoteID, b.usNoteID);
  EXPECT_EQ(a.usFlags, b.usFlags);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.name.ucData[i], b.name.ucData[i]);
  EXPECT_EQ(a.ulGraphBase, b.ulGraphBase);
  EXPECT_EQ(a.ullRegulation, b.ullRegulation);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.ucCarCode[i], b.ucCarCode[i]);
  EXPECT_EQ(a.ulBaseTime, b.ulBaseTime);
  EXPECT_EQ(a.slCappedValue, b.slCappedValue);
  EXPECT_EQ(a.slEntryPoints, b.slEntryPoints);
  EXPECT_EQ(a.usFirstDay, b.usFirstDay);
  EXPECT_EQ(a.usLastDay, b.usLastDay);
  EXPECT_EQ(a.usShowFrom, b.usShowFrom);
  EXPECT_EQ(a.usShowTo, b.usShowTo);
  EXPECT_EQ(a.ucHourFrom, b.ucHourFrom);
  EXPECT_EQ(a.ucHourTo, b.ucHourTo);
  EXPECT_STREQ(a.strSubTitle, b.strSubTitle);
  EXPECT_STREQ(a.strNote, b.strNote);
}

void expectSameEvent(const cEventInfo& a, const cEventInfo& b) {
  expectSameHead(a, b);
  EXPECT_EQ(a.slDaysLeft, b.slDaysLeft);
  EXPECT_EQ(a.usOpenMinutes, b.usOpenMinutes);
  EXPECT_EQ(a.usCloseMinutes, b.usCloseMinutes);
  EXPECT_EQ(a.usDate5, b.usDate5);
  // All entries are compared, including those the reply has no room for. The test records leave
  // those cleared, so a reader that writes into an entry it should leave alone shows up here.
  for (int k = 0; k < cEventInfo::kRegions; ++k) expectSameRegion(a.region[k], b.region[k], k);
}

// The values depend on the seed or the index, so that an entry read into the wrong place does not
// compare equal. Seed 2 gives 90002, 95002 and -3, the last travelling as 0xFFFFFFFD.
void fillRegion(cEventRegion* r, int32_t seed, bool sections) {
  r->slRef = 90000 + seed;
  r->slBorder2 = 95000 + seed;
  r->slBorder1 = -1 - seed;  // negative values travel as their 32 bits
  uint8_t graph[8];
  // The cast keeps the low eight bits: with seed 47 the byte 0xED becomes 0x11C and is stored as
  // 0x1C.
  for (int i = 0; i < 8; ++i) graph[i] = static_cast<uint8_t>(kGraph[i] + seed);
  r->graph.setPacked(graph);
  r->graph.calcGraph();
  if (!sections) return;
  for (int i = 0; i < 3; ++i) {
    r->slRefSection[i] = 1000 * seed + i;
    // 0xFFFFFF is the largest value the sections' 24 bits hold; the three different bytes of
    // 0x123456 in the next line reveal a wrong byte order.
    r->slBorder2Section[i] = 0xFFFFFF - i;
    r->slBorder1Section[i] = 0x123456 + seed + i;
  }
}

// The record with every head field set and the region entries the reply carries for its scale
// and cabinet (the others stay cleared: the reply has no room for them).
std::unique_ptr<cEventInfo> fullEvent(uint16_t scale, const event_reply::sCabinet& cabinet, bool subtitleText) {
  auto e = std::make_unique<cEventInfo>();
  e->ulEventID = 0x1234;
  e->usSubID = 0x56;
  e->usFlags = static_cast<uint16_t>(scale | event_flags::kQualifying);
  e->name.ucData[0] = 3;
  e->name.ucData[1] = 0x12;
  e->name.ucData[2] = 0x34;
  e->name.ucData[3] = 0x56;
  // One of the two texts is free and the other a numbered one: with subtitleText the title number
  // is kFreeText, the note number 9 and the text goes to strSubTitle; without it the numbers are 7
  // and kFreeText and strNote gets the text.
  e->usSubTitleID = subtitleText ? cEventInfoBase::kFreeText : 7;
  e->usNoteID = subtitleText ? 9 : cEventInfoBase::kFreeText;
  // A free text of the whole 64-byte field: no NUL on the wire.
  std::string text = "free text filling the field";
  // The 27 characters are padded with 37 dots. The terminator then goes to index 64, so the
  // record's array needs at least 65 bytes while the wire field has 64.
  text.resize(64, '.');
  char* to = subtitleText ? e->strSubTitle : e->strNote;
  std::memcpy(to, text.data(), text.size());
  to[text.size()] = '\0';
  e->slCappedValue = 100;
  e->ullRegulation = 0x1000000189ABCDEFull;
  e->ulGraphBase = 0x00C0FFEE;
  // Dates are packed as years since 2000 << 9, month << 5 and day: 0x3021 is 24, 1 and 1, and
  // 0x3027 is six days later.
  e->usFirstDay = 0x3021;
  e->usLastDay = 0x3027;
  e->usShowFrom = 0x3001;
  e->usShowTo = 0x303F;
  e->usDate5 = 0x3041;
  e->slDaysLeft = 6;
  // In zone 9 these are 2 and 29, each at the edge of what four bits can carry relative to the
  // zone. In zone -5 the first is -12, which the cast stores as 0xF4, so the reader must wrap the
  // same way to compare equal.
  e->ucHourFrom = static_cast<uint8_t>(cabinet.slTimeZone - 7);  // the nibbles' ends
  e->ucHourTo = static_cast<uint8_t>(cabinet.slTimeZone + 20);
  e->ulBaseTime = -123456789;
  e->usCloseMinutes = 480;
  e->usOpenMinutes = 60;
  e->slEntryPoints = 0xFFFE;
  e->ucCarCode[0] = 0x12;
  e->ucCarCode[1] = 0xFF;
  e->ucCarCode[2] = 0xFF;
  const bool overseas = cabinet.isOverseas();
  // At prefecture scale a cabinet at home gets every entry and one abroad the entries from 47 on;
  // at area scale it is entries 0-7 or 9-15. Any other scale uses entry 0 alone. Prefecture
  // entries go without sections, which therefore stay cleared. This has to match what the reply
  // carries, or the comparison of all entries fails.
  switch (scale) {
    case event_flags::kScalePrefecture:
      for (int k = overseas ? 47 : 0; k < cEventInfo::kRegions; ++k) fillRegion(&e->region[k], k, false);
      break;
    case event_flags::kScaleArea:
      for (int k = overseas ? 9 : 0; k < (overseas ? 16 : 8); ++k) fillRegion(&e->region[k], k, true);
      break;
    default: fillRegion(&e->region[0], 1, true); break;
  }
  return e;
}

struct ScaleCase {
  const char* name;
  uint16_t scale;
  int32_t region;
  int32_t timeZone;
  bool subtitleText;
  size_t size;  // the bytes the reply takes
};

class EventReplyWriter : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(EventReplyWriter, TheReaderOfTheWrittenCurrentEventGivesTheRecordBack) {
  const ScaleCase& c = GetParam();
  event_reply::sCabinet cabinet;
  cabinet.slRegionNumber = c.region;
  cabinet.slTimeZone = c.timeZone;
  const auto x = fullEvent(c.scale, cabinet, c.subtitleText);
  // 0xEE marks bytes the writer did not touch, so a field it forgot is not mistaken for a zero
  // one.
  std::vector<uint8_t> reply(1276, 0xEE);
  ASSERT_EQ(event_reply::writeCurrentEvent(reply.data(), reply.size(), cabinet, *x), c.size);
  EXPECT_EQ(le::get16(reply.data()), event_reply::kREP_CURRENT);
  EXPECT_EQ(event_reply::neededCurrentEvent(reply.data(), c.size, cabinet), c.size);
  const auto y = std::make_unique<cEventInfo>();
  ASSERT_TRUE(event_reply::mapCurrentEvent(reply.data(), c.size, cabinet, y.get()));
  expectSameEvent(*x, *y);
  // Too small an area is refused before a byte is written.
  std::vector<uint8_t> small(c.size - 1, 0xEE);
  EXPECT_EQ(event_reply::writeCurrentEvent(small.data(), small.size(), cabinet, *x), 0u);
  EXPECT_EQ(small[0], 0xEE);
}

// A prefecture entry takes 20 bytes: three 32-bit values and 8 graph bytes. Home carries entries
// 0-53 and abroad 47-53, so the sizes differ by 47 * 20 = 940: 1200 against 260. The zones 9, -5,
// 1 and 0 put the first hour on both sides of zero. The names become part of the test names and so
// hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Scales, EventReplyWriter,
    ::testing::Values(ScaleCase{"Single", event_flags::kScaleSingle, 13, 9, true, 1213},
                      ScaleCase{"National", event_flags::kScaleNational, 13, -5, false, 1213},
                      ScaleCase{"AreaAtHome", event_flags::kScaleArea, 13, 9, true, 1276},
                      ScaleCase{"AreaAbroad", event_flags::kScaleArea, 48, 1, false, 1267},
                      ScaleCase{"PrefectureAtHome", event_flags::kScalePrefecture, 13, 9, true, 1200},
                      ScaleCase{"PrefectureAbroad", event_flags::kScalePrefecture, 50, 0, true, 260}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return i.param.name; });

TEST(EventReplyWriterOthers, TheLastResultNextEventAndPersonalResultComeBack) {
  FakePrefectures prefectures;
  Install<iPrefectureTable> installPrefectures(&prefectures);
  event_reply::sCabinet cabinet;  // region 53, time zone 9
  cabinet.slRegionNumber = 13;

  const auto last = std::make_unique<cEventResult>();
  last->ulEventID = 0x0321;
  // At area scale the region kept in the flags is the area's number, not the cabinet's 13; at
  // prefecture scale, as for the next event below, it is 13 itself.
  last->usFlags = event_flags::withRegion(event_flags::kScaleArea | event_flags::kFinal, 2);  // 13 is in area 2
  last->ulGraphBase = 0xA1B2C3D4;
  last->name.ucData[0] = 1;
  last->name.ucData[3] = 0x99;
  // Every ranker gets its own values: item k of ranker 2 is 200 + k. The signed value runs below
  // zero and the 32-bit one has its top bit set, so a narrowed field or a lost sign shows.
  for (int i = 0; i < cEventResult::kRankers; ++i) {
    cEventRanker& r = last->ranker[i];
    std::snprintf(r.strName, sizeof r.strName, "RANKER%02d-NAMEFIELD", i);  // 19 bytes of 20
    std::snprintf(r.strSubName, sizeof r.strSubName, "team %d", i);
    r.avatar.bodyType = static_cast<uint16_t>(i % 2);
    for (int k = 0; k < kAVATAR_ITEMS; ++k) r.avatar.catalogue.items[k] = 100 * i + k;
    r.avatar.frameId = static_cast<uint8_t>(i + 3);
    r.ucValue1 = static_cast<uint8_t>(i);
    r.ucValue2 = static_cast<uint8_t>(200 + i);
    r.ssValue = static_cast<int16_t>(-10 * i);
    r.ulValue = 0x80000000u + static_cast<uint32_t>(i);
  }
  cCarSpec& car = last->winnerCar;
  car.nCarID = 17;
  car.nColorIdx = 4;
  car.setMissionType(1);
  car.setLevel(cCarSpec::kTUNE_ENGINE, 5);
  car.setLevel(cCarSpec::kTUNE_BODY, 1);
  car.setLevel(cCarSpec::kTUNE_FOOTWORK, 7);
  car.setLevel(cCarSpec::kTUNE_EXHAUST, 2);
  car.setLevel(cCarSpec::kTUNE_ELECTRICAL, 6);
  car.EvStickerID[1] = 8;
  car.EvStickerID[3] = 0;
  car.OptionFlags = 0x0020 | 0x0080 | 0x0101;  // the sticker bits follow the options
  car.CarFlags = 0xDEADBEEF;
  car.uBtlCount = 321;
  car.plate.idArea = 12;
  car.plate.idKana = 7;
  car.plate.nSmlNumber = -300;
  car.plate.nLrgNumber = 8765;

  // Only some of the fields are set. expectSameEvent() compares the whole record, so hours,
  // regions and the rest must come back as cleared as they are here.
  const auto next = std::make_unique<cEventInfo>();
  next->ulEventID = 0x0400;
  next->usFlags = event_flags::withRegion(event_flags::kScalePrefecture, 13);
  next->name.ucData[2] = 0x42;
  next->usSubTitleID = 5;
  next->usNoteID = cEventInfoBase::kFreeText;
  std::snprintf(next->strNote, sizeof next->strNote, "%s", "next week");
  next->slCappedValue = 55;
  next->slEntryPoints = 999;
  next->ulGraphBase = 0x01020304;
  next->usFirstDay = 0x3101;
  next->usLastDay = 0x3110;
  next->ucCarCode[0] = 1;
  next->ucCarCode[1] = 2;
  next->ucCarCode[2] = 3;
  next->ullRegulation = 0xFEDCBA9876543210ull;

  std::vector<uint8_t> reply(1016, 0xEE);
  ASSERT_EQ(event_reply::writeAdvertise(reply.data(), reply.size(), cabinet, *next, *last), 1016u);
  const auto nextBack = std::make_unique<cEventInfo>();
  const auto lastBack = std::make_unique<cEventResult>();
  ASSERT_TRUE(event_reply::mapAdvertise(reply.data(), reply.size(), cabinet, nextBack.get(), lastBack.get()));
  expectSameEvent(*next, *nextBack);
  expectSameHead(*last, *lastBack);
  for (int i = 0; i < cEventResult::kRankers; ++i) {
    SCOPED_TRACE("ranker " + std::to_string(i));
    const cEventRanker& a = last->ranker[i];
    const cEventRanker& b = lastBack->ranker[i];
    EXPECT_STREQ(a.strName, b.strName);
    EXPECT_STREQ(a.strSubName, b.strSubName);
    EXPECT_EQ(a.avatar.bodyType, b.avatar.bodyType);
    for (int k = 0; k < kAVATAR_ITEMS; ++k) EXPECT_EQ(a.avatar.catalogue.items[k], b.avatar.catalogue.items[k]);
    EXPECT_EQ(a.avatar.frameId, b.avatar.frameId);
    EXPECT_EQ(a.ucValue1, b.ucValue1);
    EXPECT_EQ(a.ucValue2, b.ucValue2);
    EXPECT_EQ(a.ssValue, b.ssValue);
    EXPECT_EQ(a.ulValue, b.ulValue);
  }
  // The car has no field-by-field check: both are written to their stored form and the bytes
  // compared, which covers every field that form holds.
  uint8_t carBytes[cCarSpec::kStoredSize], carBackBytes[cCarSpec::kStoredSize];
  last->winnerCar.write(carBytes);
  lastBack->winnerCar.write(carBackBytes);
  EXPECT_EQ(std::vector<uint8_t>(carBytes, carBytes + sizeof carBytes),
            std::vector<uint8_t>(carBackBytes, carBackBytes + sizeof carBackBytes));

  // Neither a last result nor a next event: their numbers say so and nothing else is sent.
  const auto none = std::make_unique<cEventInfo>();
  const auto noResult = std::make_unique<cEventResult>();
  // The buffer still holds the full answer from above, so the zeros checked below are written by
  // this call and not left over from a fresh buffer.
  ASSERT_EQ(event_reply::writeAdvertise(reply.data(), reply.size(), cabinet, *none, *noResult), 1016u);
  EXPECT_EQ(le::get16(reply.data() + 4), 0xFFFFu);
  EXPECT_EQ(le::get16(reply.data() + 908), 0xFFFFu);
  // The reader needs just the bytes up to the end of the second number, 908 + 2 = 910, while the
  // writer still fills the full 1016.
  EXPECT_EQ(event_reply::neededAdvertise(reply.data(), reply.size()), 910u);
  for (size_t i = 6; i < 908; ++i) ASSERT_EQ(reply[i], 0) << i;

  // The personal result: the player's region entry, the copy's honour level and values.
  const auto mine = std::make_unique<cEventInfo>();
  mine->ulEventID = 0x0321;
  mine->usFlags = event_flags::withRegion(event_flags::kScalePrefecture, 13);
  mine->name.ucData[0] = 2;
  fillRegion(&mine->region[13], 5, false);
  mine->ucCarCode[0] = 9;
  mine->ulGraphBase = 0x55667788;
  // The honour level lives in the top four bits of the copy's flags. The event record must come
  // back without it and the copy with it: for 0x3000, back->usFlags equals mine->usFlags and
  // copyBack.usFlags has 0x3000 set as well.
  for (const uint16_t honour : {uint16_t{0}, uint16_t{0x1000}, uint16_t{0x3000}, uint16_t{0x7000}, uint16_t{0x8000},
                                uint16_t{0xF000}}) {
    SCOPED_TRACE(honour);
    sPlayerLastEvent copy;
    copy.usFlags = static_cast<uint16_t>(mine->usFlags | honour);
    copy.ulValue = 0x11223344;
    copy.usValue = 0xBEEF;
    // Two bytes more than the 50 written; 52 is the size of the server's reply for a player
    // without a result. The reader below is given exactly 50.
    std::vector<uint8_t> personal(52, 0xEE);
    ASSERT_EQ(event_reply::writePersonal(personal.data(), personal.size(), *mine, copy), 50u);
    const auto back = std::make_unique<cEventInfo>();
    sPlayerLastEvent copyBack;
    bool hasResult = false;
    ASSERT_TRUE(event_reply::mapPersonal(personal.data(), 50, 13, back.get(), &copyBack, &hasResult));
    EXPECT_TRUE(hasResult);
    EXPECT_EQ(back->ulEventID, mine->ulEventID);
    EXPECT_EQ(back->usFlags, mine->usFlags);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back->name.ucData[i], mine->name.ucData[i]);
    expectSameRegion(back->region[13], mine->region[13], 13);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back->ucCarCode[i], mine->ucCarCode[i]);
    EXPECT_EQ(back->ulGraphBase, mine->ulGraphBase);
    EXPECT_EQ(copyBack.ulEventID, mine->ulEventID);
    EXPECT_EQ(copyBack.usFlags, copy.usFlags);
    EXPECT_EQ(copyBack.ulValue, copy.ulValue);
    EXPECT_EQ(copyBack.usValue, copy.usValue);
  }
}

// ---- The event file ---------------------------------------------------------------------

const char* const kEventFile =
    "# The winter cup\n"
    "number 4660\n"
    "sub 2\n"
    "scale area\n"
    "name 3 18 52 86\n"
    "subtitle 255\n"
    "note 4\n"
    "text Winter cup # on the coast road\n"
    "capped 80\n"
    "regulation 1000000189ABCDEF\n"
    "graph-base 12648430\n"
    "first-day 2026-12-01\n"
    "last-day 2026-12-31\n"
    "show-from 2026-11-25\n"
    "show-to 2027-01-05\n"
    "date5 2026-12-24\n"
    "days-left 11\n"
    "hours 10 22\n"
    "base-time 1798761600\n"
    "open-minutes 60\n"
    "close-minutes 1380\n"
    "entry-points 300\n"
    "cars 18 255 255\n"
    "region 2 91000 95000 99000 2143658799cbed0f\n"
    "sections 2 ref 30000 31000 30000\n"
    "region 0 1 2 3\r\n";

// The file mixes number bases: the event number and graph-base are decimal, while regulation is
// hex without a prefix. A # at the start of a line makes a comment, while the one inside the text
// line is kept.
TEST(EventServerFile, EveryKeyIntoTheRecord) {
  const auto e = std::make_unique<cEventInfo>();
  std::string reason;
  ASSERT_TRUE(servers::EventServer::readEventFile(reinterpret_cast<const uint8_t*>(kEventFile), std::strlen(kEventFile),
                                                  9, e.get(), &reason))
      << reason;
  EXPECT_EQ(e->ulEventID, 4660u);
  EXPECT_EQ(e->usSubID, 2);
  EXPECT_EQ(e->usFlags, event_flags::kScaleArea);
  EXPECT_EQ(e->name.ucData[0], 3);
  EXPECT_EQ(e->name.ucData[3], 86);
  EXPECT_STREQ(e->strSubTitle, "Winter cup # on the coast road");
  // Subtitle 255 marks free text and note 4 a numbered one, so the text line fills the subtitle
  // and leaves the note empty.
  EXPECT_STREQ(e->strNote, "");
  EXPECT_EQ(e->slCappedValue, 80);
  EXPECT_EQ(e->ullRegulation, 0x1000000189ABCDEFull);
  EXPECT_EQ(e->ulGraphBase, 12648430u);
  EXPECT_EQ(e->usFirstDay, (26 << 9) | (12 << 5) | 1);
  EXPECT_EQ(e->usShowTo, (27 << 9) | (1 << 5) | 5);
  EXPECT_EQ(e->slDaysLeft, 11);
  EXPECT_EQ(e->ucHourFrom, 10);
  EXPECT_EQ(e->ucHourTo, 22);
  EXPECT_EQ(e->ulBaseTime, 1798761600);
  EXPECT_EQ(e->usCloseMinutes, 1380);
  EXPECT_EQ(e->slEntryPoints, 300);
  EXPECT_EQ(e->ucCarCode[1], 255);
  EXPECT_EQ(e->region[2].slBorder1, 99000);
  EXPECT_EQ(e->region[2].graph.ucData[7], 0x0F);
  EXPECT_EQ(e->region[2].slRefSection[1], 31000);
  // The line for region 0 ends in a carriage return and newline, which the reader has to accept;
  // otherwise the readEventFile() call above fails.
  EXPECT_EQ(e->region[0].slRef, 1);
}

struct BadFile {
  const char* name;
  // A std::string, because one case holds a NUL that a C string would end at.
  std::string text;
  const char* reason;
};

class EventServerBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(EventServerBadFile, IsRefusedWithItsLine) {
  const BadFile& c = GetParam();
  const auto e = std::make_unique<cEventInfo>();
  std::string reason;
  EXPECT_FALSE(servers::EventServer::readEventFile(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), 9,
                                                   e.get(), &reason));
  EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
}

// Several values sit just outside their limits: 65535 is the number that means no event, 16777216
// is 1 << 24, and 65 characters exceed the text by one. Hour 18 in zone 9 is 9 ahead of the zone,
// 16 above the lowest offset of -7 and so beyond a nibble's 15. The NUL case passes its length,
// 15, since the literal alone would stop after "sub 2"; the large file has 9 + 17408 bytes against
// 16384.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventServerBadFile,
    ::testing::Values(
        BadFile{"NoNumber", "sub 2\n", "no event number"}, BadFile{"UnknownKey", "number 1\ncolour red\n", "line 2: an unknown key"},
        BadFile{"NoEventNumber", "number 65535\n", "line 1: a value out of its range"},
        BadFile{"NotANumber", "number 12x\n", "line 1"}, BadFile{"CappedAbove100", "number 1\ncapped 101\n", "line 2"},
        BadFile{"RegionOutsideTheScale", "number 1\nscale national\nregion 1 1 2 3\n", "outside the event's scale"},
        BadFile{"RegionAbove53", "number 1\nregion 54 1 2 3\n", "line 2: a region out of 0-53"},
        BadFile{"ShortGraph", "number 1\nregion 0 1 2 3 2143\n", "16 hex digits"},
        BadFile{"SectionAbove24Bits", "number 1\nsections 0 ref 16777216 0 0\n", "line 2"},
        BadFile{"BadDate", "number 1\nfirst-day 2026-13-01\n", "YYYY-MM-DD"},
        BadFile{"DateBeyond2031", "number 1\nlast-day 2032-01-01\n", "YYYY-MM-DD"},
        BadFile{"HoursOutOfTheNibbles", "number 1\nhours 18 22\n", "hours are"},
        BadFile{"TextWithoutAFreeTextField", "number 1\ntext hello\n", "exactly one of"},
        BadFile{"TextTooLong", "number 1\nsubtitle 255\ntext " + std::string(65, 'x') + "\n", "longer than 64"},
        BadFile{"TooManyValues", "number 1 2 3 4 5 6 7 8 9\n", "too many values"},
        BadFile{"NulByte", std::string("number 1\nsub 2\0\n", 15), "line 2: the line holds a NUL"},
        BadFile{"LongLine", "number 1\n#" + std::string(300, ' ') + "\n", "line 2: the line is longer"},
        BadFile{"TooLarge", "number 1\n" + std::string(17 * 1024, '\n'), "larger than 16 KiB"},
        BadFile{"FlagsAfterScale", "number 1\nscale area\nflags 0\n", "line 3"}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return i.param.name; });

TEST(EventServerRequests, AnswersEachRequestAndRefusesWhatNoCabinetSends) {
  servers::EventServer server;
  server.setTimeZone(9);
  uint8_t request[36] = {};
  std::vector<uint8_t> reply;
  event_reply::sCabinet cabinet;
  cabinet.slRegionNumber = 13;

  // No event: reply 4 of the client's full size, its number "none".
  ASSERT_TRUE(event_reply::writeCurrentRequest(request, sizeof request, cabinet));
  ASSERT_TRUE(server.handle(request, 8, &reply));
  ASSERT_EQ(reply.size(), 1276u);
  EXPECT_EQ(le::get16(reply.data()), 4);
  EXPECT_EQ(le::get16(reply.data() + 4), 0xFFFFu);

  auto e = fullEvent(event_flags::kScalePrefecture, cabinet, true);
  server.setEvent(*e);
  ASSERT_TRUE(server.handle(request, 8, &reply));
  const auto seen = std::make_unique<cEventInfo>();
  ASSERT_TRUE(event_reply::mapCurrentEvent(reply.data(), reply.size(), cabinet, seen.get()));
  expectSameEvent(*e, *seen);

  ASSERT_TRUE(event_reply::writeAdvertiseRequest(request, sizeof request, cabinet));
  ASSERT_TRUE(server.handle(request, 32, &reply));
  ASSERT_EQ(reply.size(), 1016u);
  EXPECT_EQ(le::get16(reply.data() + 908), 0xFFFFu);
  ASSERT_TRUE(event_reply::writePersonalRequest(request, sizeof request, 4242));
  ASSERT_TRUE(server.handle(request, 36, &reply));
  ASSERT_EQ(reply.size(), 52u);
  EXPECT_EQ(le::get16(reply.data() + 8), 0xFFFFu);
  EXPECT_EQ(server.answered(event_reply::kREQ_CURRENT), 2);
  EXPECT_EQ(server.answered(event_reply::kREQ_PERSONAL), 1);

  // Short requests, replies sent as requests, unknown commands and nothing: no reply.
  EXPECT_FALSE(server.handle(request, 35, &reply));
  // The refusal above used the personal request still in the buffer, cut by its last byte. Here a
  // current request is written first and then cut the same way, 7 bytes of 8.
  ASSERT_TRUE(event_reply::writeCurrentRequest(request, sizeof request, cabinet));
  EXPECT_FALSE(server.handle(request, 7, &reply));
  // All 36 bytes are passed, so a refusal comes from the command and not from the length.
  for (const uint16_t command : {0, 1, 4, 6, 8, 9, 0xFFFF}) {
    le::put16(request, command);
    EXPECT_FALSE(server.handle(request, sizeof request, &reply)) << command;
  }
  // One byte cannot hold the 16-bit command, and a null buffer of size 0 must not be read at all.
  EXPECT_FALSE(server.handle(request, 1, &reply));
  EXPECT_FALSE(server.handle(nullptr, 0, &reply));
}

// ---- Against the cabinet's client in a private network ---------------------------------------

constexpr const char* kAddress = "10.0.0.4";
constexpr uint16_t kPort = 22929;

// Polls every 2 ms for up to 60 s, so a job that hangs fails the test instead of stopping the run.
// The state is read once more after the loop, so a job finishing right at the limit counts as
// done.
bool waitDone(const cJobDesc& job) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (job.getState() != cJobDesc::kSTATE_DONE && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return job.getState() == cJobDesc::kSTATE_DONE;
}

class EventServerStandIn : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    // Where a private network cannot be set up, the tests are skipped. googletest still calls
    // TearDown() after a skip, so it has to cope with a fixture that was set up in part.
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    ASSERT_TRUE(servicetest::addLoopbackAddress("lo:4", kAddress));
    servers::installTestKeyTable();
    keysInstalled_ = true;
    server_.setTimeZone(values_.timeZone);
    ASSERT_TRUE(server_.startWithEcho(kAddress, kPort));
    client_.nKind = Vynt_Net_Client_Base::kKIND_EVENT;
    client_.uTimeLimit = Vynt_Net_Client_Base::kDefaultTimeLimitMs;
    ASSERT_EQ(client_.sock._peer.determine(kAddress, kPort), 0);
    pool_ = std::make_unique<cJobThread>();
    // The jobs find the pool through this global pointer; TearDown() sets it back to null so that
    // it does not go on pointing to a destroyed pool.
    cJobThread::_pInstance = pool_.get();
    pool_->initialize(1);
  }
  void TearDown() override {
    // The worker pool goes first, while the server its jobs talk to is still up.
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    server_.stopWithEcho();
    if (keysInstalled_) servers::installTestKeyTable(false);
  }

  // The three jobs the cabinet runs, in turn; their results.
  int32_t current(cEventInfo* info) {
    // The job and the record are used by the worker, so both have to stay in place until the job
    // is done; slResult is read after that.
    cJobDesc job;
    db_.get(&job, info);
    EXPECT_TRUE(waitDone(job));
    return job.slResult;
  }

  servers::EventServer server_;
  Vynt_Net_Client_Base client_;
  // The adapter receives the address of this pointer, not of the client, so slot_ has to live as
  // long as the adapter. Members are built from top to bottom and destroyed in reverse, so each
  // Install goes before the object it points to.
  Vynt_Net_Client_Base* slot_ = &client_;
  cEventServerClient adapter_{&slot_};
  Install<iEventServerClient> installClient_{&adapter_};
  FakeOnlineValues values_;
  Install<iOnlineValues> installValues_{&values_};
  FakePrefectures prefectures_;
  Install<iPrefectureTable> installPrefectures_{&prefectures_};
  std::unique_ptr<cJobThread> pool_;
  cEventDB_C db_;
  bool keysInstalled_ = false;
};

TEST_F(EventServerStandIn, WithoutAnEventTheCabinetsRequestsAllSayNone) {
  const auto info = std::make_unique<cEventInfo>();
  info->ulEventID = 77;  // the job clears what was there
  EXPECT_EQ(current(info.get()), cEventDB::kRESULT_OK);
  EXPECT_FALSE(info->hasEvent());

  const auto next = std::make_unique<cEventInfo>();
  const auto last = std::make_unique<cEventResult>();
  cJobDesc advertise;
  db_.getAdvertiseInfo(&advertise, next.get(), last.get());
  ASSERT_TRUE(waitDone(advertise));
  // No event is a valid answer, not an error: the job succeeds and the records stay empty.
  EXPECT_EQ(advertise.slResult, cEventDB::kRESULT_OK);
  EXPECT_FALSE(next->hasEvent());
  EXPECT_FALSE(last->hasEvent());

  event_fakes::FakeEventPlayer player;
  player.id = 4242;
  player.area = 13;
  const auto mine = std::make_unique<cEventInfo>();
  cJobDesc personal;
  db_.getPersonalResult(&personal, mine.get(), &player);
  ASSERT_TRUE(waitDone(personal));
  EXPECT_EQ(personal.slResult, cEventDB::kRESULT_OK);
  EXPECT_FALSE(mine->hasEvent());
  EXPECT_EQ(server_.answered(event_reply::kREQ_CURRENT), 1);
  EXPECT_EQ(server_.answered(event_reply::kREQ_ADVERTISE), 1);
  EXPECT_EQ(server_.answered(event_reply::kREQ_PERSONAL), 1);
}

TEST_F(EventServerStandIn, AnEventFromAFileReachesTheCabinetsEventRecord) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vantor-event-" + std::to_string(::getpid()) + ".txt");
  {
    // The end of the block closes the stream, which flushes the text before loadEvent() opens the
    // file.
    std::ofstream out(file);
    out << kEventFile;
  }
  std::string reason;
  ASSERT_TRUE(server_.loadEvent(file.string(), &reason)) << reason;
  std::filesystem::remove(file);
  // Loading the removed file fails but leaves the event from the first load in place, as the
  // request that follows shows.
  EXPECT_FALSE(server_.loadEvent(file.string(), &reason));
  EXPECT_NE(reason.find("cannot open"), std::string::npos) << reason;

  const auto info = std::make_unique<cEventInfo>();
  EXPECT_EQ(current(info.get()), cEventDB::kRESULT_OK);
  EXPECT_EQ(info->ulEventID, 4660u);
  EXPECT_EQ(info->usSubID, 2);
  EXPECT_EQ(info->usFlags, event_flags::kScaleArea);
  EXPECT_STREQ(info->strSubTitle, "Winter cup # on the coast road");
  EXPECT_EQ(info->ucHourFrom, 10);
  EXPECT_EQ(info->ucHourTo, 22);
  EXPECT_EQ(info->ulBaseTime, 1798761600);
  EXPECT_EQ(info->usLastDay, (26 << 9) | (12 << 5) | 31);
  EXPECT_EQ(info->region[2].slRef, 91000);
  EXPECT_EQ(info->region[2].slRefSection[2], 30000);
  EXPECT_EQ(info->region[2].graph.ucData[0], 0x21);
  EXPECT_EQ(info->region[0].slBorder1, 3);
  // The client has closed its socket once the job is over; -1 is the descriptor's closed state.
  EXPECT_EQ(client_.sock._nDescriptor, -1);

  // Cleared again: the next request finds none.
  server_.clearEvent();
  // The record still holds event 4660 from the request above, so the empty result shows that the
  // job clears it.
  EXPECT_EQ(current(info.get()), cEventDB::kRESULT_OK);
  EXPECT_FALSE(info->hasEvent());
}

// The cabinets check the event server at start-up and in the attract loop by the alive check's
// echo on the UDP port above its TCP port; without it every check ran out of its retries and
// the cabinets showed no event.
TEST_F(EventServerStandIn, TheAliveCheckIsAnsweredOnThePortAbove) {
  cSVAliveChecker checker;
  ASSERT_EQ(checker.start(kAddress, kPort, 10000), cSVAliveChecker::kProbeSize);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The loop calls check() to move the state on until an answer or a failure ends the wait, with
  // 20 s as the limit.
  while (checker.getState() == cSVAliveChecker::kSTATE_WAIT && std::chrono::steady_clock::now() < until) {
    checker.check();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_ANSWERED);
  // The requests are still served beside it.
  const auto info = std::make_unique<cEventInfo>();
  EXPECT_EQ(current(info.get()), cEventDB::kRESULT_OK);
  // An ephemeral port has no port above it to answer on.
  servers::EventServer other;
  EXPECT_FALSE(other.startWithEcho(kAddress, 0));
}

// The fuzz target's seeds: the cabinet's three requests as its request writers make them, and
// the event file above.
TEST(EventServerCorpus, SeedsFromTheCabinetsRequestWriters) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  event_reply::sCabinet cabinet;
  cabinet.slRegionNumber = 13;
  // Puts the selector byte 7 in front of the request. An ASSERT inside the lambda leaves just the
  // lambda, so a writer that fails marks the test as failed and adds no seed.
  auto request = [&](const char* name, size_t size, auto write) {
    std::vector<uint8_t> bytes(1 + size, 0);
    bytes[0] = 7;
    ASSERT_TRUE(write(bytes.data() + 1, size));
    seeds.emplace_back(name, bytes);
  };
  request("event_current", event_reply::kRequestCurrentSize,
          [&](uint8_t* a, size_t n) { return event_reply::writeCurrentRequest(a, n, cabinet); });
  request("event_advertise", event_reply::kRequestAdvertiseSize,
          [&](uint8_t* a, size_t n) { return event_reply::writeAdvertiseRequest(a, n, cabinet); });
  request("event_personal", event_reply::kRequestPersonalSize,
          [&](uint8_t* a, size_t n) { return event_reply::writePersonalRequest(a, n, 4242); });
  // Selector 8 marks the event file; the loop below picks the reader by this first byte and passes
  // on the rest.
  const std::string fileSeed = std::string(1, '\x08') + kEventFile;
  const std::vector<uint8_t> file(fileSeed.begin(), fileSeed.end());
  seeds.emplace_back("event_file", file);

  servers::EventServer server;
  // Each seed has to be accepted by the reader it is meant for, so a change that makes the server
  // refuse one fails here.
  for (const auto& [name, bytes] : seeds) {
    std::vector<uint8_t> reply;
    if (bytes[0] == 7) {
      EXPECT_TRUE(server.handle(bytes.data() + 1, bytes.size() - 1, &reply)) << name;
    } else {
      const auto e = std::make_unique<cEventInfo>();
      std::string reason;
      EXPECT_TRUE(servers::EventServer::readEventFile(bytes.data() + 1, bytes.size() - 1, 9, e.get(), &reason))
          << name << ": " << reason;
    }
  }
  corpus_seeds::checkOrWrite("servers_requests_fuzz", seeds);
}

}  // namespace
