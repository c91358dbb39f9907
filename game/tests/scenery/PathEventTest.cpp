// The path-event schema and its operations: the library and its "peo" handler, the stored
// form, copies, loading, the tracks' nearest-event search and editing, wrapping into the path
// length, and the tone adjuster's choice of configuration and its hand-over to the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/scenery/SerialPathEvent.h"
#include "game/tests/scenery/SceneryFixture.h"
#include "kormelin/ArrayField.h"
#include "kormelin/FieldObject.h"
#include "kormelin/LibraryBase.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/SerializeHandler.h"

namespace {

using scenerytest::Bytes;
using SerialPathEvent::cPathEvent;
using SerialPathEvent::cToneAdjuster;
using SerialPathEvent::sEvent;
using SerialPathEvent::sToneConfig;
using Tone = cToneAdjuster;

// Shared builders for both groups of tests. track() writes events straight into the array, so
// order and positions are exactly those given, while adjuster() inserts through addEvent. The
// ToneAdjuster tests run on this same class through an alias.
class PathEvent : public scenerytest::SceneryFixture {
protected:
  cPathEvent* track(std::vector<float> positions, bool loop, float length, std::vector<uint32_t> values = {}) {
    cPathEvent* t = make<cPathEvent>();
    t->initialize(length, loop);
    // Stored as given (not through addEvent), so that unsorted tracks can be made too.
    t->_vEvent.setArraySize(static_cast<int32_t>(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
      // An event without a given value carries its own index, so a result can be traced back to
      // the event it came from.
      t->_vEvent._pData[i] = {positions[i], i < values.size() ? values[i] : static_cast<uint32_t>(i)};
    }
    return t;
  }
  static std::vector<float> positions(const cPathEvent* t) {
    std::vector<float> out;
    for (uint32_t i = 0; i < t->getEventNumber(); ++i) out.push_back(t->getEvent(i)->fPathIndex);
    return out;
  }
  static std::vector<uint32_t> values(const cPathEvent* t) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < t->getEventNumber(); ++i) out.push_back(t->getEvent(i)->ulValue);
    return out;
  }
  // A default adjuster whose track `index` holds the events.
  Tone* adjuster(uint32_t index, std::vector<float> at, std::vector<uint32_t> value, float length = 100.0f,
                 bool loop = true) {
    Tone* a = make<Tone>();
    // Has to come before the loop: a new adjuster has no tracks, and initialize creates the ones
    // getPathEvent returns. `value` needs at least as many entries as `at`, because both are read
    // with the same index.
    a->initialize(length, loop);
    for (size_t i = 0; i < at.size(); ++i) a->getPathEvent(index)->addEvent(at[i], value[i]);
    return a;
  }
};

using ToneAdjuster = PathEvent;

// ---- The library and the stored schema ----

TEST_F(PathEvent, LibraryRegistersOnceWithOnePeoHandler) {
  kormelin::LibraryBase* lib = SerialPathEvent::LibSerialPathEvent::getLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->getLibraryName(), "SerialPathEvent");
  EXPECT_EQ(lib->getVersion(), 1000);
  // Only the exact version passes: neither an older nor a newer neighbour is accepted.
  for (int v : {999, 1000, 1001, 0, -1000}) EXPECT_EQ(lib->testVersion(v), v == 1000) << v;
  EXPECT_EQ(SerialPathEvent::LibSerialPathEvent::_sysVersion, 0x10000u);
  // Counted before the second registerLibrary call, so that an equal count afterwards shows that
  // registering again adds no second handler.
  const int handlers = kormelin::Serializer::getNumHandler();
  const kormelin::SerializeHandler* peo = kormelin::Serializer::getHandlerByExtension("peo");
  ASSERT_NE(peo, nullptr);
  EXPECT_NE(dynamic_cast<const kormelin::SerializeHandlerBinary*>(peo), nullptr);
  SerialPathEvent::LibSerialPathEvent::registerLibrary();
  EXPECT_EQ(SerialPathEvent::LibSerialPathEvent::getLibrary(), lib);
  EXPECT_EQ(kormelin::Serializer::getNumHandler(), handlers);
  EXPECT_EQ(kormelin::Serializer::getHandlerByExtension("peo"), peo);
  EXPECT_EQ(kormelin::Object::getObjectSystem()->getLibraryByName("SerialPathEvent"), lib);

  SerialPathEvent::LibSerialPathEvent::unregisterLibrary();
  // Reads the pointer itself, because getLibrary() would register the library again and hide the
  // result of the unregistration.
  EXPECT_EQ(SerialPathEvent::LibSerialPathEvent::_pLibrary, nullptr);
  EXPECT_EQ(kormelin::Serializer::getHandlerByExtension("peo"), nullptr);
  EXPECT_NE(SerialPathEvent::LibSerialPathEvent::getLibrary(), nullptr);  // registers again
  // Has to follow the getLibrary() call above, which is what brings the handler back; looking up
  // the extension alone returned null two lines earlier.
  EXPECT_NE(kormelin::Serializer::getHandlerByExtension("peo"), nullptr);
}

TEST_F(PathEvent, ClassesAndRecordKinds) {
  kormelin::ObjectSystem* system = kormelin::Object::getObjectSystem();
  kormelin::LibraryBase* lib = SerialPathEvent::LibSerialPathEvent::getLibrary();
  for (const char* name : {"SerialPathEvent::cPathEvent", "SerialPathEvent::cToneAdjuster"}) {
    const kormelin::ClassObject* c = system->getClassByName(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->getOwnerLibrary(), lib) << name;
    EXPECT_TRUE(c->isConcrete()) << name;
    EXPECT_EQ(c->getClassRequirement(), 1) << name;
    ASSERT_NE(c->getSuperClass(), nullptr);
    EXPECT_STREQ(c->getSuperClass()->getClassName(), "kormelin::Object");
  }
  EXPECT_EQ(system->getClassByName("SerialPathEvent::cPathEvent"), cPathEvent::__pClassObject);
  struct Kind {
    const char* name;
    int size;
  };
  // The array classes for the two record types are abstract and belong to this library, although
  // their names and their superclass are in the kormelin namespace.
  for (const Kind& k : {Kind{"kormelin::ArrayField<SerialPathEvent::sEvent>", 8},
                        Kind{"kormelin::ArrayField<SerialPathEvent::sToneConfig>", 16}}) {
    const kormelin::ClassObject* c = system->getClassByName(k.name);
    ASSERT_NE(c, nullptr) << k.name;
    EXPECT_FALSE(c->isConcrete()) << k.name;
    EXPECT_EQ(c->getOwnerLibrary(), lib) << k.name;
    ASSERT_NE(c->getSuperClass(), nullptr);
    EXPECT_STREQ(c->getSuperClass()->getClassName(), "kormelin::ArrayFieldAbstract");
  }
  // Each stored member has a field class of its own, concrete so that it can be created, and
  // without a field list because it describes a member and has none itself.
  for (const char* name : {"SerialPathEvent::_vEventField", "SerialPathEvent::_fLoopField",
                           "SerialPathEvent::_fPathIndexMaxField", "SerialPathEvent::_vPathEventField",
                           "SerialPathEvent::_vToneConfigField"}) {
    const kormelin::ClassObject* c = system->getClassByName(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->isConcrete()) << name;
    EXPECT_EQ(c->getOwnerLibrary(), lib) << name;
    EXPECT_EQ(c->getFieldList(), nullptr) << name;
  }
}

TEST_F(PathEvent, RecordsTravelFieldByFieldInEightAndSixteenBytes) {
  Tone* a = make<Tone>();
  a->initialize(50.0f, true);
  // 12.5 is 1.5625 × 2^3, which is 0x41480000 as a 32-bit float, hence 00 00 48 41 in the file.
  // The value has four different bytes, so a wrong byte order could not go unnoticed.
  a->getPathEvent(0)->addEvent(12.5f, 0xA1B2C3D4u);
  const Bytes bytes = write(a, "t.peo");
  ASSERT_FALSE(bytes.empty());
  // The event as f32 12.5 then u32, little-endian, next to each other.
  const uint8_t event[8] = {0x00, 0x00, 0x48, 0x41, 0xD4, 0xC3, 0xB2, 0xA1};
  const std::string s(bytes.begin(), bytes.end());
  // The length of 8 is passed explicitly, because the pattern starts with zero bytes and would
  // otherwise end at the first one.
  EXPECT_NE(s.find(std::string(reinterpret_cast<const char*>(event), 8)), std::string::npos);
  // The six configurations: 1.5, 1.3, 1.1, 0.00625 first.
  std::vector<uint8_t> first(16);
  const float over[4] = {1.5f, 1.3f, 1.1f, 0.00625f};
  std::memcpy(first.data(), over, 16);
  EXPECT_NE(s.find(std::string(first.begin(), first.end())), std::string::npos);
  for (const char* name : {"SerialPathEvent::cToneAdjuster", "cPathEvent", "_vPathEvent", "_fLoop"}) {
    EXPECT_NE(s.find(name), std::string::npos) << name;
  }
}

// ---- Round trips, copies, loading ----

TEST_F(PathEvent, PeoRoundTripKeepsTracksConfigurationsAndUnsortedEvents) {
  Tone* a = make<Tone>();
  a->initialize(300.0f, false);
  // Entry 3 is the back-light configuration, and its members are brightness, saturation, contrast
  // and velocity in that order. That is why the loaded object is asked for a contrast of 0.75
  // further down, while entry 0 keeps its default velocity.
  a->_vToneConfig._pData[3] = {0.25f, 0.5f, 0.75f, 1.0f};
  cPathEvent* t1 = a->getPathEvent(1);
  // Out of order on purpose: loading must not sort.
  t1->_vEvent.setArraySize(3);
  t1->_vEvent._pData[0] = {90.0f, 2};
  t1->_vEvent._pData[1] = {10.0f, 1};
  t1->_vEvent._pData[2] = {50.0f, 0};
  // These members are not stored. They get values unlike their defaults here, so that the checks
  // on the loaded object would show it if one of them travelled through the file.
  a->_fBrightness = 3.0f;
  a->_eConfigID = Tone::TONE_CONFIG_START;
  a->_ulPathEventIndex = 1;
  a->_fPathIndex = 77.0f;
  a->_lEventIndex = -1;

  const Bytes bytes = write(a, "course_tone.peo");
  ASSERT_FALSE(bytes.empty());
  Tone* b = Tone::dynamicCast(read(bytes));
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->_vPathEvent._size, 2);
  EXPECT_EQ(positions(b->getPathEvent(0)), std::vector<float>{});
  EXPECT_EQ(positions(b->getPathEvent(1)), (std::vector<float>{90.0f, 10.0f, 50.0f}));
  EXPECT_EQ(values(b->getPathEvent(1)), (std::vector<uint32_t>{2, 1, 0}));
  EXPECT_FLOAT_EQ(b->getPathEvent(1)->getPathIndexMax(), 300.0f);
  EXPECT_FALSE(b->getPathEvent(1)->isEnableLoop());
  ASSERT_EQ(b->_vToneConfig._size, 6);
  EXPECT_EQ(b->getConfig(Tone::TONE_CONFIG_BACK_LIGHT)->fContrast, 0.75f);
  EXPECT_EQ(b->getConfig(Tone::TONE_CONFIG_OVER)->fTransitVelocity, 0.00625f);
  // Run-time members at their creation values.
  EXPECT_EQ(b->_fBrightness, 1.0f);
  EXPECT_EQ(b->_fSaturation, 1.0f);
  EXPECT_EQ(b->_fContrast, 1.0f);
  EXPECT_EQ(b->_fTransitVelocity, 0.0f);
  EXPECT_EQ(b->_eConfigID, Tone::TONE_CONFIG_OVER);
  EXPECT_EQ(b->_ulPathEventIndex, 0u);
  EXPECT_EQ(b->_fPathIndex, 0.0f);
  EXPECT_EQ(b->_lEventIndex, 0);
}

// After loading, a list of one to five configurations is filled up to six, an empty list stays
// empty and a longer one keeps its length. With four stored, the brightnesses come back as 1, 2,
// 3, 4, 1, 1.
TEST_F(PathEvent, LoadedConfigurationCountsGrowOnlyFromOneToFive) {
  struct Row {
    int stored;
    int loaded;
  };
  for (const Row& row : {Row{0, 0}, Row{1, 6}, Row{4, 6}, Row{5, 6}, Row{6, 6}, Row{7, 7}}) {
    Tone* a = make<Tone>();
    a->_vToneConfig.setArraySize(row.stored);
    // Brightness numbers the entries from 1, so every loaded entry shows which stored one it came
    // from.
    for (int i = 0; i < row.stored; ++i) a->_vToneConfig._pData[i] = {float(i + 1), 2.0f, 3.0f, 0.5f};
    Tone* b = Tone::dynamicCast(read(write(a, "n.peo")));
    ASSERT_NE(b, nullptr) << row.stored;
    ASSERT_EQ(b->_vToneConfig._size, row.loaded) << row.stored;
    for (int i = 0; i < row.loaded; ++i) {
      const float want = i < row.stored ? float(i + 1) : 1.0f;  // the added ones copy configuration 0
      EXPECT_EQ(b->_vToneConfig._pData[i].fBrightness, want) << row.stored << " " << i;
    }
  }
}

TEST_F(PathEvent, DeepCopyOwnsItsTracksShallowCopyShares) {
  Tone* a = make<Tone>();
  a->initialize(100.0f, true);
  a->getPathEvent(0)->addEvent(5.0f, 1);
  cPathEvent* t0 = a->getPathEvent(0);
  cPathEvent* t1 = a->getPathEvent(1);
  // The counts below build on this one: the shallow copy adds one reference to each track, giving
  // 2, and the deep copy adds none because it makes its own tracks.
  ASSERT_EQ(t0->getRefCount(), 1);

  Tone* shallow = keep(static_cast<Tone*>(kormelin::ClassObject::clone(a, false)));
  ASSERT_NE(shallow, nullptr);
  EXPECT_EQ(shallow->getPathEvent(0), t0);
  EXPECT_EQ(shallow->getPathEvent(1), t1);
  EXPECT_EQ(t0->getRefCount(), 2);
  EXPECT_EQ(t1->getRefCount(), 2);
  EXPECT_EQ(shallow->_vToneConfig._size, 6);
  // Sharing covers the referenced tracks only. The configurations are plain records held in the
  // array, so even a shallow copy gets its own storage for them.
  EXPECT_NE(shallow->_vToneConfig._pData, a->_vToneConfig._pData);

  Tone* deep = keep(static_cast<Tone*>(kormelin::ClassObject::clone(a, true)));
  ASSERT_NE(deep, nullptr);
  ASSERT_NE(deep->getPathEvent(0), nullptr);
  EXPECT_NE(deep->getPathEvent(0), t0);
  EXPECT_EQ(deep->getPathEvent(0)->getRefCount(), 1);
  EXPECT_EQ(t0->getRefCount(), 2);
  EXPECT_EQ(positions(deep->getPathEvent(0)), std::vector<float>{5.0f});
  // Editing the deep copy must not reach the source, whose track still has its single event.
  deep->getPathEvent(0)->addEvent(7.0f, 2);
  EXPECT_EQ(t0->getEventNumber(), 1u);
}

// ---- Track search ----

TEST_F(PathEvent, NearestEventTable) {
  struct Row {
    std::vector<float> events;
    bool loop;
    float length;
    float x;
    uint32_t want;
  };
  const std::vector<Row> rows = {
      {{10, 90}, true, 100, 5, 0},    // 5 forward against 15 back over the end
      {{10, 90}, true, 100, 95, 1},   // 5 back against 15 forward
      {{10, 90}, true, 100, 0, 1},    // tie before the first event: the last
      {{10, 90}, true, 100, 100, 0},  // tie after the last event: the first
      {{2, 90}, true, 100, 97, 0},    // 5 forward over the end against 7 back
      {{10, 90}, false, 100, 5, 0},   // without looping the ends are the ends
      {{10, 90}, false, 100, 98, 1},
      {{10, 90}, false, 100, 0, 0},
      {{0, 10}, false, 100, 5, 1},    // binary-search tie: the higher index
      {{0, 10, 20, 30, 40}, false, 100, 24, 2},
      {{0, 10, 20, 30, 40}, false, 100, 26, 3},
      {{0, 10, 20, 30, 40}, true, 100, 40, 4},
      {{50}, true, 100, 0, 0},
      {{50}, false, 100, 99, 0},
      {{}, true, 100, 5, 0},          // empty: 0, nothing read
  };
  for (const Row& r : rows) {
    const cPathEvent* t = track(r.events, r.loop, r.length);
    EXPECT_EQ(t->getEventIndex(r.x), r.want) << "x=" << r.x << " loop=" << r.loop << " n=" << r.events.size();
  }
}

// Unlike getEventIndex, this takes the index of an event and answers with one of its neighbours.
// From 90 in {10, 20, 90} with looping, 10 is 20 away over the end and 20 is 70 back, so the
// answer is 0; without looping only 20 is left, index 1. A lone event and an index outside the
// track come back unchanged.
TEST_F(PathEvent, NearerNeighbourTable) {
  struct Row {
    std::vector<float> events;
    bool loop;
    uint32_t i;
    uint32_t want;
  };
  const std::vector<Row> rows = {
      {{10, 20, 90}, true, 0, 2},  {{10, 20, 90}, false, 0, 1}, {{10, 20, 90}, true, 2, 0},
      {{10, 20, 90}, false, 2, 1}, {{10, 20, 90}, true, 1, 0},  {{10, 20, 30}, false, 1, 2},  // tie: next
      {{10, 40}, true, 0, 1},      {{10, 40}, false, 1, 0},     {{10}, true, 0, 0},
      {{}, true, 3, 3},            {{10, 20, 90}, true, 7, 7},  // out of range: itself
  };
  for (const Row& r : rows) {
    EXPECT_EQ(track(r.events, r.loop, 100)->getNearestEventIndex(r.i), r.want) << r.i << " loop=" << r.loop;
  }
}

// ---- Editing ----

TEST_F(PathEvent, AddSetsInsertsOrAppends) {
  struct Row {
    float x;
    std::vector<float> positions;
    std::vector<uint32_t> values;
  };
  const std::vector<Row> rows = {
      {10.0f, {0, 10}, {0, 9}},                       // an event at the position takes the value
      {10.0f + 1e-7f, {0, 10}, {0, 9}},                // within 2^-23 too
      {5.0f, {0, 5, 10}, {0, 9, 1}},                   // between
      {20.0f, {0, 10, 20}, {0, 1, 9}},                 // after the last
      {-1.0f, {-1, 0, 10}, {9, 0, 1}},                 // before the first
  };
  for (const Row& r : rows) {
    // Every row needs a fresh track, since addEvent changes it. The starting values 0 and 1 differ
    // from the added 9, so the result shows both where the new event landed and that the others
    // kept their values while moving.
    cPathEvent* t = track({0, 10}, true, 100, {0, 1});
    t->addEvent(r.x, 9);
    EXPECT_EQ(positions(t), r.positions) << r.x;
    EXPECT_EQ(values(t), r.values) << r.x;
  }
  cPathEvent* empty = track({}, false, 100);
  empty->addEvent(3.0f, 4);
  EXPECT_EQ(positions(empty), std::vector<float>{3.0f});
}

TEST_F(PathEvent, RemoveToAnEmptyTrackFreesTheArray) {
  cPathEvent* t = track({1, 2, 3}, false, 10, {7, 8, 9});
  // The later events close the gap in order, so an index held from before the call may now mean
  // another event.
  t->removeEvent(1);
  EXPECT_EQ(values(t), (std::vector<uint32_t>{7, 9}));
  t->removeEvent(5);  // out of range: nothing
  // Two events are left, so 2 is the first index past the end.
  t->removeEvent(2);
  EXPECT_EQ(values(t), (std::vector<uint32_t>{7, 9}));
  t->removeEvent(0);
  // Index 0 again, because the last event moved down when the one before it went.
  t->removeEvent(0);
  EXPECT_EQ(t->getEventNumber(), 0u);
  EXPECT_EQ(t->_vEvent._pData, nullptr);
  EXPECT_EQ(t->getEvent(0), nullptr);
  t->removeEvent(0);
  EXPECT_EQ(t->_vEvent._size, 0);
}

// setPathIndexMax reduces positions above the new length L by whole lengths into the range above 0
// up to L, so 250 becomes 50 but 200 becomes 100, not 0. Positions at or below L stay, including
// negative ones such as -30. A length that is zero, negative, infinite or NaN moves no event, yet
// it is still stored.
TEST_F(PathEvent, PathLengthWrapsEventsAbove) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float length;
    float p;
    float want;
  };
  const std::vector<Row> rows = {
      {100, 250, 50}, {100, 200, 100}, {100, 99, 99}, {100, 100, 100}, {100, -30, -30},
      {100, 1e30f, std::fmod(1e30f, 100.0f)},  // many lengths away: reduced, and soon
      {100, 3000, 100},                         // 30 L: L, as repeated subtraction gives
      {0, 250, 250}, {-5, 250, 250}, {inf, 250, 250}, {nan, 250, 250},  // no usable length: unchanged
      {100, inf, inf},
  };
  for (const Row& r : rows) {
    // The events are written after the track got its length of 1, so they reach setPathIndexMax
    // with the positions given in the table.
    cPathEvent* t = track({r.p}, true, 1);
    t->setPathIndexMax(r.length);
    const float got = t->getEvent(0)->fPathIndex;
    if (std::isinf(r.want)) {
      EXPECT_TRUE(std::isinf(got));
    } else {
      EXPECT_FLOAT_EQ(got, r.want) << r.length << " " << r.p;
    }
    // Neighbouring floats near 1e30 lie about 7.6e22 apart, so subtracting 100 would leave the
    // value as it was and a plain subtraction loop would not end. The result must still land
    // inside the path.
    if (r.p == 1e30f) {
      EXPECT_GT(got, 0.0f);
      EXPECT_LE(got, 100.0f);
    }
    // NaN compares unequal to itself, so the stored length needs its own check here.
    if (std::isnan(r.length)) {
      EXPECT_TRUE(std::isnan(t->getPathIndexMax()));
    } else {
      EXPECT_EQ(t->getPathIndexMax(), r.length);
    }
  }
  cPathEvent* nanEvent = track({nan, 250}, true, 1);
  // The NaN position stays as it is and does not keep the event after it from being wrapped.
  nanEvent->setPathIndexMax(100);
  EXPECT_TRUE(std::isnan(nanEvent->getEvent(0)->fPathIndex));
  EXPECT_EQ(nanEvent->getEvent(1)->fPathIndex, 50.0f);
  // Not re-sorted.
  cPathEvent* order = track({10, 250}, true, 1);
  order->setPathIndexMax(100);
  EXPECT_EQ(positions(order), (std::vector<float>{10, 50}));
}

// ---- The tone adjuster ----

TEST_F(ToneAdjuster, InitializeBuildsTwoTracksAndTheDefaults) {
  Tone* a = make<Tone>();
  EXPECT_EQ(a->_vPathEvent._size, 0);
  EXPECT_EQ(a->_vToneConfig._size, 0);
  // Changed before initialize, so that the checks at the end show it resets the run-time members
  // as well as building the lists.
  a->_fBrightness = 7.0f;
  a->_eConfigID = Tone::TONE_CONFIG_START;
  a->initialize(250.0f, true);
  ASSERT_EQ(a->_vPathEvent._size, 2);
  for (uint32_t i = 0; i < 2; ++i) {
    ASSERT_NE(a->getPathEvent(i), nullptr);
    EXPECT_EQ(a->getPathEvent(i)->getRefCount(), 1);
    EXPECT_EQ(a->getPathEvent(i)->getPathIndexMax(), 250.0f);
    EXPECT_TRUE(a->getPathEvent(i)->isEnableLoop());
    EXPECT_EQ(a->getPathEvent(i)->getEventNumber(), 0u);
  }
  EXPECT_EQ(a->getPathEvent(2), nullptr);
  // One row per configuration ID, with the columns in the order of the record: brightness,
  // saturation, contrast, velocity.
  const float want[6][4] = {{1.5f, 1.3f, 1.1f, 0.00625f},   {0.9f, 1.3f, 1.1f, 0.025f},
                            {1.2f, 1.3f, 1.1f, 0.0046875f}, {1.5f, 1.0f, 1.5f, 0.025f},
                            {1.2f, 1.3f, 1.1f, 0.0046875f}, {1.2f, 1.3f, 1.1f, 0.0046875f}};
  ASSERT_EQ(a->_vToneConfig._size, 6);
  for (uint32_t i = 0; i < 6; ++i) {
    const sToneConfig* c = a->getConfig(static_cast<Tone::TONE_CONFIG_ID>(i));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fBrightness, want[i][0]) << i;
    EXPECT_EQ(c->fSaturation, want[i][1]) << i;
    EXPECT_EQ(c->fContrast, want[i][2]) << i;
    EXPECT_EQ(c->fTransitVelocity, want[i][3]) << i;
  }
  EXPECT_EQ(a->getConfig(Tone::TONE_CONFIG_MAX), nullptr);
  EXPECT_EQ(a->_fBrightness, 1.0f);
  EXPECT_EQ(a->_eConfigID, Tone::TONE_CONFIG_OVER);
  // initialize does not touch the renderer.
  EXPECT_EQ(tone(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

// Track 0 serves travel toward higher positions and track 1 travel toward lower ones. The nearest
// event is looked up first, and if it still lies ahead the one before it in the direction of
// travel is used. On track 0 at 30, events 10 and 50 are both 20 away, the tie goes to 50, that
// lies ahead, and so the event at 10 applies. On track 1 at 60, 50 lies ahead and the step beyond
// it wraps round to the first event.
TEST_F(ToneAdjuster, UpdateByPathIndexPicksTheEventLastPassed) {
  struct Row {
    uint32_t track;
    std::vector<float> at;
    std::vector<uint32_t> value;
    bool loop;
    float x;
    uint32_t want;
  };
  const std::vector<Row> rows = {
      {0, {10, 50}, {0, 2}, true, 40, 0},   // nearest 50 lies ahead: the event at 10
      {0, {10, 50}, {0, 2}, true, 50, 2},   // exactly at an event: passed
      {0, {10, 50}, {0, 2}, true, 30, 0},
      {1, {10, 50}, {0, 2}, true, 20, 2},   // travelling down: 10 lies ahead, 50 applies
      {1, {10, 50}, {0, 2}, true, 10, 0},
      {1, {10, 50}, {0, 2}, true, 45, 2},
      {0, {10, 50}, {1, 2}, false, 5, 2},   // before the first event: the last, even without looping
      {1, {10, 50}, {1, 2}, false, 60, 1},  // beyond the last on track 1: the first
      {0, {2, 90}, {1, 2}, true, 97, 1},    // the event at 2 over the end counts as passed
  };
  for (const Row& r : rows) {
    Tone* a = adjuster(r.track, r.at, r.value, 100.0f, r.loop);
    a->setPathIndex(r.x);
    // With true the tone takes the configuration's values at once instead of moving toward them by
    // its velocity.
    a->updateByPathIndex(r.track, true);
    EXPECT_EQ(a->_eConfigID, r.want) << "track " << r.track << " x " << r.x;
    EXPECT_EQ(a->_ulPathEventIndex, r.track);
    const sToneConfig* c = a->getConfig(static_cast<Tone::TONE_CONFIG_ID>(r.want));
    // The renderer's order is contrast, brightness, saturation, which differs from the order in
    // the configuration record.
    EXPECT_EQ(tone(), (std::vector<float>{c->fContrast, c->fBrightness, c->fSaturation}));
  }
}

// Without the immediate flag, one update gives velocity × target + (1 - velocity) × current for
// each component. From 1 with velocity 0.25, brightness becomes 0.25 × 3 + 0.75 = 1.5, saturation
// 2 and contrast 1.25. The step is per call, so the speed of a transition depends on how often the
// update runs.
TEST_F(ToneAdjuster, VelocityMovesTheToneByItsShareAndTheRendererGetsIt) {
  Tone* a = adjuster(0, {}, {});
  // Points into the adjuster's own list, so the edits below take effect at the next update.
  sToneConfig* c = a->getConfig(Tone::TONE_CONFIG_UNDER);
  *c = {3.0f, 5.0f, 2.0f, 0.25f};
  a->updateByConfigID(Tone::TONE_CONFIG_UNDER, false);
  EXPECT_FLOAT_EQ(a->_fBrightness, 0.25f * 3.0f + 0.75f * 1.0f);
  EXPECT_FLOAT_EQ(a->_fSaturation, 0.25f * 5.0f + 0.75f * 1.0f);
  EXPECT_FLOAT_EQ(a->_fContrast, 0.25f * 2.0f + 0.75f * 1.0f);
  EXPECT_EQ(a->_fTransitVelocity, 0.25f);
  EXPECT_EQ(tone(), (std::vector<float>{a->_fContrast, a->_fBrightness, a->_fSaturation}));

  // A share of 1 lands exactly on the target, whatever the tone was before.
  c->fTransitVelocity = 1.0f;
  a->updateByConfigID(Tone::TONE_CONFIG_UNDER, false);
  EXPECT_EQ(tone(), (std::vector<float>{2.0f, 3.0f, 5.0f}));

  c->fTransitVelocity = 0.0f;
  *c = {9.0f, 9.0f, 9.0f, 0.0f};
  // Clearing the renderer's copy makes the hand-over visible: the adjuster's tone does not move at
  // velocity 0, so only a new setTone call can bring 2, 3, 5 back.
  renderer_->setTone(0, 0, 0);
  a->updateByConfigID(Tone::TONE_CONFIG_UNDER, false);
  EXPECT_EQ(tone(), (std::vector<float>{2.0f, 3.0f, 5.0f}));  // unchanged, but handed over again
  EXPECT_EQ(a->_fTransitVelocity, 0.0f);
}

TEST_F(ToneAdjuster, EmptyMissingOrNullTracksKeepTheConfigurationButStillBlend) {
  Tone* a = adjuster(0, {}, {});
  a->updateByConfigID(Tone::TONE_CONFIG_BACK_LIGHT, true);
  // Tracks 0 and 1 exist but are empty, while 2 and 99 are not in the list. In all four cases the
  // last configuration stays in force and the blend toward it still runs.
  for (uint32_t t : {0u, 1u, 2u, 99u}) {
    renderer_->setTone(0, 0, 0);
    a->updateByPathIndex(t, false);
    EXPECT_EQ(a->_eConfigID, Tone::TONE_CONFIG_BACK_LIGHT) << t;
    // The requested index is recorded even when there is no such track, so it must not be used to
    // index the list unchecked.
    EXPECT_EQ(a->_ulPathEventIndex, t);
    const std::vector<float> got = tone();
    EXPECT_FLOAT_EQ(got[0], 1.5f) << t;  // contrast, brightness, saturation of back light
    EXPECT_FLOAT_EQ(got[1], 1.5f) << t;
    EXPECT_FLOAT_EQ(got[2], 1.0f) << t;
  }
  // A slot that exists but holds null is treated like a missing track.
  a->_vPathEvent.set(0, nullptr);
  a->updateByPathIndex(0, true);
  EXPECT_EQ(a->_eConfigID, Tone::TONE_CONFIG_BACK_LIGHT);
}

TEST_F(ToneAdjuster, ConfigurationsNotInTheListLeaveTheToneAndStillReachTheRenderer) {
  Tone* a = adjuster(0, {10}, {7});  // an event naming configuration 7 of 6
  a->updateByConfigID(Tone::TONE_CONFIG_UNDER, true);
  // The under configuration (0.9, 1.3, 1.1) in the renderer's order.
  const std::vector<float> under = {1.1f, 0.9f, 1.3f};
  EXPECT_EQ(tone(), under);
  renderer_->setTone(0, 0, 0);
  // Position 20 is past the event at 10, so its value 7 is taken as the configuration ID.
  a->setPathIndex(20);
  a->updateByPathIndex(0, false);
  // The ID is stored without a range check; getConfig returns null for it, and that is what keeps
  // the tone and the last velocity as they were.
  EXPECT_EQ(static_cast<uint32_t>(a->_eConfigID), 7u);
  EXPECT_EQ(tone(), under);
  EXPECT_EQ(a->_fTransitVelocity, 0.025f);
  renderer_->setTone(0, 0, 0);
  a->updateByConfigID(static_cast<Tone::TONE_CONFIG_ID>(1000), true);
  EXPECT_EQ(tone(), under);
  EXPECT_EQ(a->getConfig(static_cast<Tone::TONE_CONFIG_ID>(1000)), nullptr);
  // destroy empties the configuration list, so even the first ID has no record now, while the tone
  // members survive and are still handed over.
  a->destroy();
  renderer_->setTone(0, 0, 0);
  a->updateByConfigID(Tone::TONE_CONFIG_OVER, true);
  EXPECT_EQ(tone(), under);
  EXPECT_EQ(a->getConfig(Tone::TONE_CONFIG_OVER), nullptr);
}

TEST_F(ToneAdjuster, WithoutARendererNothingBreaks) {
  Tone* a = adjuster(0, {10}, {1});
  cRenderer::_pInstance = nullptr;
  a->setPathIndex(40);
  a->updateByPathIndex(0, true);
  // The adjuster's own tone is still computed: the event at 10 names configuration 1, whose
  // brightness is 0.9.
  EXPECT_EQ(a->_fBrightness, 0.9f);
  // Put back for whatever runs after the body. The check above is an EXPECT, which does not leave
  // the function on failure, so this line is reached either way.
  cRenderer::_pInstance = renderer_;
}

TEST_F(ToneAdjuster, SetPathIndexMaxWrapsEveryTrack) {
  Tone* a = make<Tone>();
  // Built by hand instead of through initialize, which makes exactly two tracks and so leaves no
  // empty slot to test.
  a->_vPathEvent.setArraySize(3);  // a null third track is skipped
  a->_vPathEvent.set(0, make<cPathEvent>());  // the vector takes its own reference
  a->_vPathEvent._pData[0]->addEvent(250, 1);
  a->_vPathEvent.set(1, make<cPathEvent>());
  a->_vPathEvent._pData[1]->addEvent(120, 2);
  // Both tracks get the new length and wrap their own events: 250 becomes 50 and 120 becomes 20.
  a->setPathIndexMax(100);
  EXPECT_EQ(a->getPathEvent(0)->getEvent(0)->fPathIndex, 50.0f);
  EXPECT_EQ(a->getPathEvent(1)->getEvent(0)->fPathIndex, 20.0f);
  EXPECT_EQ(a->getPathEvent(1)->getPathIndexMax(), 100.0f);
}

}  // namespace
