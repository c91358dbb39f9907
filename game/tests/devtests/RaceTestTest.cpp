// The race test: its card stub against a scripted card interface (the state table from an
// empty slot through the read, the write and the eject; the status lines of every state; the
// car slots of a card; a count byte a card may hold beyond the three slots; the shutdown while
// a read still runs), the text of a collision result, and the sequence through the sequence
// manager (escape in the course selection, escape with a card in the unit, during a blend; the
// view key and its Ctrl form; two test cars swapped with N, the parked one standing still; the
// head-light key).
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/camera/ViewerCamera.h"
#include "game/carsim/PathCars.h"
#include "game/course/CrsColliResult.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CardIF.h"
#include "game/renderer/Renderer.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "tools/mkcards/PlayerCards.h"

namespace {

using devtests_test::DevFixture;
using Card = seqRaceTest::cCard;

// A card interface whose requests end at once (or, held, when let go): a load ends when a
// card is in the slot, reads copy from the card's record, a write keeps the image, an eject
// empties the slot.
class ScriptedCard : public cCardIF {
public:
  // The unit publishes itself for its lifetime and withdraws in the destructor. Each test declares
  // the unit before its Card, so the card is destroyed first, while there is still a published
  // interface to call.
  ScriptedCard() : record(kRecordSize, 0) { publish(this); }
  ~ScriptedCard() override { publish(nullptr); }

  // Shorter input leaves the rest of the record zero and longer input is cut at kRecordSize. With
  // a load waiting, that job ends here; without one, inSlot makes the next reqLoad end at once.
  void insert(const std::vector<uint8_t>& bytes) {
    record.assign(kRecordSize, 0);
    std::memcpy(record.data(), bytes.data(), std::min<size_t>(bytes.size(), kRecordSize));
    inSlot = true;
    if (pendingLoad != nullptr) {
      // The pointer is cleared as it is taken, so a later cancel cannot change the state of a job
      // that has already ended.
      cJobDesc* job = std::exchange(pendingLoad, nullptr);
      _card_state = kCARD_DATA;
      job->setState(cJobDesc::kSTATE_DONE);
    }
  }
  void reqLoad(cJobDesc* job) override {
    // The log keeps the wait flag as it stood at the moment of the request, which lets a test tell
    // a waiting load from a plain one.
    calls.push_back(_wait_insert ? "load(waiting)" : "load");
    job->setState(cJobDesc::kSTATE_RUNNING);
    if (inSlot) {
      _card_state = kCARD_DATA;
      end(job);
    } else {
      pendingLoad = job;
    }
  }
  void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) override {
    calls.push_back(region == kDAR_HEADER ? "read header" : "read body");
    job->setState(cJobDesc::kSTATE_RUNNING);
    // The destination is used exactly as passed: targetOffset applies to the record only. For the
    // body the caller therefore has to pass the address where the body belongs, not the start of
    // the image.
    target = static_cast<uint8_t*>(job->pArg2);
    targetOffset = region == kDAR_HEADER ? 0 : kHeaderSize;
    targetSize = region == kDAR_HEADER ? kHeaderSize : kBodySize;
    if (!hold) finishRead(job);
    else held = job;
  }
  void finishRead(cJobDesc* job) {
    // The bytes are copied when the read ends, not when it is requested. A held read thus picks up
    // later changes to the record, and its destination must stay allocated until then.
    std::memcpy(target, record.data() + targetOffset, targetSize);
    end(job);
  }
  void letGo() {
    // Only the current read is released; hold stays set, so the next reqRead is held again and
    // needs its own call. With nothing held this does nothing.
    if (held != nullptr) finishRead(std::exchange(held, nullptr));
  }
  void reqWriteCheatCounter(cJobDesc* job) override {
    // The flag word is logged in decimal, so 0x00ABCDEF appears as 11259375.
    calls.push_back("write flag " + std::to_string(_flag));
    end(job);
  }
  void reqWrite(cJobDesc* job, unsigned long flags) override {
    calls.push_back("write " + std::to_string(flags));
    // pArg2 must point at a full record of kRecordSize bytes. The copy goes to written and leaves
    // record alone, so a test can compare what was read with what came back.
    written.assign(static_cast<uint8_t*>(job->pArg2), static_cast<uint8_t*>(job->pArg2) + kRecordSize);
    end(job);
  }
  void reqEject(cJobDesc* job) override {
    calls.push_back("eject");
    _card_state = kCARD_NONE;
    inSlot = false;
    end(job);
  }
  // A waiting load stops at once; a held read goes on to its end, as a unit already moving
  // the card's bytes does.
  bool reqCancel() override {
    calls.push_back("cancel");
    if (pendingLoad != nullptr) std::exchange(pendingLoad, nullptr)->setState(cJobDesc::kSTATE_CANCELLED);
    return true;
  }
  void end(cJobDesc* job) { job->setState(cJobDesc::kSTATE_DONE); }

  std::vector<uint8_t> record;
  std::vector<uint8_t> written;
  std::vector<std::string> calls;
  bool inSlot = false;
  bool hold = false;
  cJobDesc* pendingLoad = nullptr;
  cJobDesc* held = nullptr;
  uint8_t* target = nullptr;
  uint32_t targetOffset = 0;
  uint32_t targetSize = 0;
};

// A record with a car count and the cars of its first slots.
std::vector<uint8_t> recordWith(uint8_t count, std::vector<uint16_t> cars = {}) {
  std::vector<uint8_t> r(cCardIF::kRecordSize, 0);
  // The count byte is stored as given and need not match the cars passed: recordWith(200) claims
  // 200 cars over three zeroed slots.
  r[Card::kCountOffset] = count;
  for (size_t i = 0; i < cars.size() && i < Card::kSlots; ++i) {
    cCarSpec spec;
    spec.nCarID = cars[i];
    // Colours count from 1, so the first car gets 1 and the second 2, which keeps the slots
    // distinguishable even for equal car ids.
    spec.nColorIdx = static_cast<uint16_t>(i + 1);
    spec.write(r.data() + Card::kSlotOffset[i]);
  }
  return r;
}

// Steps until the stub is idle with the card read (at most n steps).
void readIn(Card& card, int n = 8) {
  // After an insert the card needs three updates: header requested, body requested, idle. The
  // limit of n keeps a stuck card from looping forever, so callers check isEnableRead themselves.
  for (int i = 0; i < n && !card.isEnableRead(); ++i) card.update();
}

TEST(RaceTestCard, AnInsertedCardIsReadThenWrittenAndEjected) {
  ScriptedCard unit;
  unit._flag = 0x00ABCDEFu;
  Card card;
  card.initialize();
  EXPECT_EQ(card.getState(), Card::kSTATE_IDLE) << "no card: idle";
  struct Row {
    uint32_t state;
    bool busy;
  };
  card.update();
  EXPECT_EQ(card.getState(), Card::kSTATE_WAITING);
  EXPECT_FALSE(card.isBusy()) << "waiting for a card is not busy";
  EXPECT_TRUE(unit._wait_insert);
  card.update();
  EXPECT_EQ(card.getState(), Card::kSTATE_WAITING) << "no card came";
  unit.insert(recordWith(2, {0x0200, 0x0100}));
  // The scripted jobs end inside their requests, yet the card still moves one state per update, so
  // each busy state can be observed.
  const Row rows[] = {{Card::kSTATE_READ_BASIC, true}, {Card::kSTATE_READ_PROGRESS, true}, {Card::kSTATE_IDLE, false}};
  for (const Row& r : rows) {
    card.update();
    EXPECT_EQ(card.getState(), r.state);
    EXPECT_EQ(card.isBusy(), r.busy) << r.state;
  }
  EXPECT_FALSE(unit._wait_insert);
  EXPECT_TRUE(card.isEnableRead());
  EXPECT_EQ(card.getFlagWord(), 0x00ABCDEFu);
  EXPECT_EQ(card.getCarNumber(), 2u);
  EXPECT_EQ(std::memcmp(card.getImage(), unit.record.data(), cCardIF::kRecordSize), 0) << "header and body in place";
  card.update();
  EXPECT_EQ(card.getState(), Card::kSTATE_IDLE) << "a loaded card asks for nothing";

  // Clearing the unit's flag here proves that the card puts back the word it took during the read:
  // the log below still shows 11259375, not 0.
  unit._flag = 0;
  ASSERT_TRUE(card.write());
  EXPECT_FALSE(card.isEnableRead());
  EXPECT_FALSE(card.eject()) << "busy";
  EXPECT_FALSE(card.write()) << "busy";
  // The last step goes from ejecting straight back to waiting, which issues the second waiting
  // load in the log.
  for (const uint32_t s : {Card::kSTATE_WRITE_DATA, Card::kSTATE_EJECTING, Card::kSTATE_WAITING}) {
    card.update();
    EXPECT_EQ(card.getState(), s);
  }
  // The order matters as much as the entries: header before body, flag word before record, and the
  // eject only after both writes.
  const std::vector<std::string> expected = {"load(waiting)", "read header",        "read body", "write flag 11259375",
                                             "write 17",      "eject",              "load(waiting)"};
  EXPECT_EQ(unit.calls, expected);
  EXPECT_EQ(unit.written, unit.record);
}

TEST(RaceTestCard, EjectAndWriteRefuseWithoutACardOrWhileBusy) {
  ScriptedCard unit;
  Card card;
  card.initialize();
  EXPECT_FALSE(card.eject());
  EXPECT_FALSE(card.write());
  // Setting inSlot directly puts in a card with an all-zero record and no waiting load, so the
  // first load request finds it.
  unit.inSlot = true;
  unit.hold = true;
  card.update();  // the load ends at once
  card.update();  // the header read is held
  EXPECT_EQ(card.getState(), Card::kSTATE_READ_BASIC);
  EXPECT_FALSE(card.eject());
  EXPECT_FALSE(card.write());
  // This ends the header read. The next update requests the body, which is held too, hence the
  // second letGo and one more update to notice its end.
  unit.letGo();
  card.update();
  unit.letGo();
  card.update();
  EXPECT_TRUE(card.isEnableRead());
  EXPECT_TRUE(card.eject());
  // The state changes inside eject() itself, without an update in between.
  EXPECT_EQ(card.getState(), Card::kSTATE_EJECTING);
  EXPECT_FALSE(card.isEnableRead()) << "no card in the unit any more";
}

TEST(RaceTestCard, InitializeEjectsACardAlreadyInTheUnit) {
  ScriptedCard unit;
  unit._card_state = cCardIF::kCARD_DATA;
  unit.inSlot = true;
  // The wait flag starts out set so that the check below shows initialize() clearing it.
  unit._wait_insert = true;
  Card card;
  card.initialize();
  EXPECT_EQ(card.getState(), Card::kSTATE_EJECTING);
  EXPECT_FALSE(unit._wait_insert);
  EXPECT_EQ(unit.calls, std::vector<std::string>{"eject"});
}

TEST(RaceTestCard, TheCountFromACardIsClampedToTheThreeSlots) {
  struct Case {
    uint8_t count;
    uint32_t shown;
    bool addTaken;
  };
  // A count of 2 leaves slot 2 free, so the add succeeds and the count becomes 3. A count of 200
  // reads as 3, and the add is refused just as on a full card.
  const Case cases[] = {{0, 0, true}, {2, 2, true}, {3, 3, false}, {200, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ScriptedCard unit;
    Card card;
    card.initialize();
    card.update();
    unit.insert(recordWith(c.count));
    readIn(card);
    ASSERT_TRUE(card.isEnableRead());
    EXPECT_EQ(card.getCarNumber(), c.shown);
    cCarSpec spec;
    spec.nCarID = 0x0301;
    EXPECT_EQ(card.addCarSpec(&spec), c.addTaken);
    if (c.addTaken) {
      EXPECT_EQ(card.getCarNumber(), c.shown + 1);
      cCarSpec back;
      // The old count is the index of the new car: with two cars on the card, the third is found
      // in slot 2.
      ASSERT_TRUE(card.getCarSpec(c.shown, back));
      EXPECT_EQ(back.nCarID, 0x0301);
    }
  }
}

TEST(RaceTestCard, SetCarSpecWritesTheFieldsAndIgnoresSlotsBeyondTwo) {
  ScriptedCard unit;
  Card card;
  card.initialize();
  uint8_t* image = card.getImage();
  ASSERT_NE(image, nullptr);
  // The slot's tune word has its mission bit set; the car's does not.
  image[Card::kSlotOffset[1] + 5] = 0x80;
  cCarSpec spec;
  spec.nCarID = 0x0203;
  spec.nColorIdx = 7;
  spec.OptionFlags = 0x00F1;  // bits 0x10..0x80 follow the option bytes
  spec.CarFlags = 0x12345678u;
  spec.Tune = 0x7FFF;
  const uint8_t options[4] = {3, 0xFF, 9, 0xFF};
  std::memcpy(spec.EvStickerID, options, 4);
  spec.uBtlCount = 55;  // not a field the slot takes
  // The snapshot is taken after the mission bit is set, so both comparisons against it include
  // that byte.
  const std::vector<uint8_t> before(image, image + Card::kImageSize);
  card.setCarSpec(3, &spec);
  EXPECT_EQ(std::vector<uint8_t>(image, image + Card::kImageSize), before) << "slot 3 changes nothing";
  card.setCarSpec(1, &spec);
  cCarSpec stored;
  ASSERT_TRUE(stored.read(image + Card::kSlotOffset[1], cCarSpec::kStoredSize));
  EXPECT_EQ(stored.nCarID, 0x0203);
  EXPECT_EQ(stored.nColorIdx, 7);
  // The option bytes 3, 0xFF, 9, 0xFF decide bits 0x10, 0x20, 0x40 and 0x80 in turn, 0xFF clearing
  // its bit. From 0x00F1 that leaves 0x10 + 0x40, plus the untouched 0x01, which is 0x0051.
  EXPECT_EQ(stored.OptionFlags, 0x0051) << "0x10 and 0x40 set by their bytes, 0x20 and 0x80 cleared";
  EXPECT_EQ(stored.CarFlags, 0x12345678u);
  // The car brings 0x7FFF and the slot keeps its own 0x8000, giving 0xFFFF.
  EXPECT_EQ(stored.Tune, 0xFFFF) << "bit 15 of the slot kept";
  EXPECT_EQ(stored.EvStickerID[2], 9);
  EXPECT_EQ(stored.uBtlCount, 0);
  // Every byte outside slot 1 is checked, so a write that spills into a neighbouring slot or the
  // header fails with its offset.
  for (uint32_t k = 0; k < Card::kImageSize; ++k) {
    if (k >= Card::kSlotOffset[1] && k < Card::kSlotOffset[1] + cCarSpec::kStoredSize) continue;
    ASSERT_EQ(image[k], before[k]) << "outside the slot: byte " << k;
  }
  cCarSpec none;
  EXPECT_FALSE(card.getCarSpec(3, none));
}

TEST(RaceTestCard, ShutdownDuringARunningReadKeepsTheImageUntilTheReadEnds) {
  ScriptedCard unit;
  unit.inSlot = true;
  unit.hold = true;
  Card card(30);  // a short cancel wait
  card.initialize();
  card.update();
  card.update();
  ASSERT_EQ(card.getState(), Card::kSTATE_READ_BASIC);
  // The address is kept now because getImage() returns null after destroy(), and the retired image
  // must be this same block.
  const uint8_t* image = card.getImage();
  card.destroy();
  EXPECT_EQ(card.getImage(), nullptr);
  EXPECT_EQ(card.getRetiredImage(), image) << "the read still writes into it";
  EXPECT_EQ(unit.calls.back(), "cancel");
  // The job ends late and writes its bytes (into memory still owned).
  unit.record[5] = 0x5A;
  unit.letGo();
  EXPECT_EQ(card.getRetiredImage()[5], 0x5A);
  // Starting again is what releases the retired image, and it happens only after letGo() has ended
  // the job that was writing there. A fresh image takes its place.
  card.initialize();
  EXPECT_EQ(card.getRetiredImage(), nullptr) << "freed once the job has ended";
  EXPECT_NE(card.getImage(), nullptr);
}

TEST(RaceTestCard, TheStatusLinesFollowTheState) {
  struct Row {
    uint32_t state;
    const char* first;
    uint32_t colour;
    const char* second;
  };
  // States are plain numbers here, so a change in their numbering shows up as a wrong text. State
  // 0 expects empty strings rather than null, which EXPECT_STREQ treats as different.
  const Row rows[] = {
      {0, "", 0, ""},
      {1, "カード排出中です", 0xFFFFFF80u, "しばらくお待ち下さい"},
      {2, "カードが挿入されていません", 0xFF8080FFu, "カードを挿入してください"},
      {3, "基本データ読み込み中です", 0xFFFFFF80u, "しばらくお待ち下さい"},
      {4, "進捗・拡張データ読み込み中です", 0xFFFFFF80u, "しばらくお待ち下さい"},
      {5, "書き込み中です", 0xFFFF8080u, "しばらくお待ち下さい"},
      {6, "書き込み中です", 0xFFFF8080u, "しばらくお待ち下さい"},
  };
  for (const Row& r : rows) {
    const seqRaceTest::sStatusLines lines = seqRaceTest::statusLines(r.state);
    EXPECT_STREQ(lines.pszFirst, r.first) << r.state;
    EXPECT_EQ(lines.ulColor, r.colour) << r.state;
    EXPECT_STREQ(lines.pszSecond, r.second) << r.state;
  }
}

std::vector<std::pair<std::string, uint32_t>> itemsOf(const cRadioButtonUI& radio) {
  std::vector<std::pair<std::string, uint32_t>> out;
  for (uint32_t i = 0; i < radio.getItemNumber(); ++i) {
    cRadioButtonUI::sItem item;
    radio.getItem(i, item);
    // A disabled item gets an "(off) " prefix, so a single comparison covers text, parameter and
    // whether the item can be chosen.
    out.emplace_back(item.bEnable ? item.strText : "(off) " + item.strText, item.ulParam);
  }
  return out;
}

TEST(RaceTestCard, TheCarSlotsListTheCardsCarsOrNone) {
  ScriptedCard unit;
  Card card;
  card.initialize();
  cRadioButtonUI slots;
  seqRaceTest::fillCarSlots(slots, card);
  using Items = std::vector<std::pair<std::string, uint32_t>>;
  // The placeholder carries 255, which cannot be mistaken for a slot, since real entries carry
  // their slot index 0 to 2.
  EXPECT_EQ(itemsOf(slots), (Items{{"(off) no car available", 255}})) << "no card";
  card.update();
  unit.insert(recordWith(0));
  readIn(card);
  seqRaceTest::fillCarSlots(slots, card);
  EXPECT_EQ(itemsOf(slots), (Items{{"(off) no car available", 255}})) << "a card without cars";
  cCarSpec spec;
  spec.nCarID = 0x0ABC;  // no car table here: the id names it
  ASSERT_TRUE(card.addCarSpec(&spec));
  ASSERT_TRUE(card.addCarSpec(&spec));
  // The same control is refilled throughout, so old items have to be replaced: the placeholder
  // must be gone once cars are listed.
  seqRaceTest::fillCarSlots(slots, card);
  slots.setSelectedItemIndex(1);
  ASSERT_TRUE(card.addCarSpec(&spec));
  seqRaceTest::fillCarSlots(slots, card);
  // Three identical cars stay three entries, told apart only by the slot index in the parameter.
  EXPECT_EQ(itemsOf(slots), (Items{{"car 0ABC", 0}, {"car 0ABC", 1}, {"car 0ABC", 2}}));
  EXPECT_EQ(slots.getSelectedItemIndex(), 1u) << "the remembered slot stays chosen";
  EXPECT_FALSE(card.addCarSpec(&spec)) << "three cars fill the card";
}

TEST(RaceTestCollisionText, ResultsFormatByAttribute) {
  struct Case {
    bool hit;
    bool second;
    uint32_t attribute;
    bool groundOnly;
    const char* text;
  };
  // The text is the attribute's low byte in hex, a letter, the same byte in decimal and a surface
  // name: 0x8012 gives 12, then 18. Without the side mark, W appears where 0x8000 is set and R
  // where it is not. In ground-only mode a result without that bit, or a miss, gives dashes;
  // otherwise a miss reads as attribute 0, whatever value is stored.
  const Case cases[] = {
      {true, true, 0x8012, false, "12 G18r_deadleaf"},
      {true, false, 0x8012, false, "12 W18r_deadleaf"},
      {true, false, 0x0010, false, "10 R16road"},
      {true, false, 0x0010, true, "----------"},
      {false, false, 0x8010, true, "----------"},
      {false, false, 0x8055, false, "00 R00wall"},
      {true, false, 0x8050, true, "50 W80btm"},
      {true, false, 0x0079, false, "79 R121N_grass"},
      {true, false, 0x00F0, false, "F0 R240N/A"},
  };
  for (const Case& c : cases) {
    cCrsColliResult r;
    r.bHit = c.hit;
    r.bSideMark = c.second;
    r.ulAttribute = c.attribute;
    EXPECT_STREQ(seqRaceTest::makeColliAttrString(&r, c.groundOnly), c.text) << std::hex << c.attribute;
  }
}

TEST(RaceTestCardSeeds, TheSampleCardsAreTheFuzzSeeds) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  for (const player_cards::sSampleCard& c : player_cards::sampleCards()) {
    // Samples of any other size are left out, so each seed is exactly one full record.
    if (c.file.data.size() != cCardIF::kRecordSize) continue;
    char name[32];
    std::snprintf(name, sizeof name, "card_%08x.bin", c.file.uid);
    seeds.emplace_back(name, c.file.data);
  }
  // The minimum keeps the test from passing on an empty or mostly filtered list.
  ASSERT_GE(seeds.size(), 6u);
  corpus_seeds::checkOrWrite("devtests_card_stub_fuzz", seeds);
}

}  // namespace
