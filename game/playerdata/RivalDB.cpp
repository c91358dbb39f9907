// The rival database: the rival table, the rivals' car records and the localized names.
#include "game/playerdata/RivalDB.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/TableValue.h"
#include "game/util/Config.h"
#include "game/util/SettingFile.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "platform/Platform.h"

using tablevalue::cutText;
using tablevalue::toU32;

// Loads the rivals from setting files into one array and answers lookups on it by name, by index,
// or by course and position. prepare reads the main table in list order, builds each rival's
// packed id and course codes, fills the cars from the car table, then adds the localized names.
// The array index is the rival's handle in most queries, so the list order matters. prepare has to
// run before the lookups find anything, and publish makes the object reachable through the
// singleton and the seam.
const char* const cRivalData::kMessageKey[kMessageCount] = {"MlgStart",      "MlgLeader",     "MlgBehind", "MlgStride",
                                                            "MlgTaken",      "MlgPassLeader", "MlgPassBehind"};
const char cRivalDB::kTablePath[] = "./data/GAME/RIVAL_DATA.ini";
const char cRivalDB::kSpecPath[] = "./data/GAME/RIVALSPEC_DATA.ini";
const char cRivalDB::kLocalTableJP[] = "./data/GAME/utf8_jp_RIVAL_DATA.ini";
const char cRivalDB::kLocalTableCN[] = "./data/GAME/utf8_cn_RIVAL_DATA.ini";

namespace {

// Without a configuration the answer is false, which selects the Japanese names table.
bool chineseText() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese;
}

// Binds one category of a file so that fields can be filled key by key. An absent key leaves the
// field as it was, which is how the defaults in cRivalData survive. It keeps only a reference and
// a pointer, so the file and the category text must outlive it.
class Reader {
public:
  Reader(const cSettingFile& file, const char* category) : file_(file), category_(category) {}
  const char* value(const char* key) const { return file_.getValue(category_, key); }
  void text(char* field, size_t size, const char* key) const {
    if (const char* v = value(key)) cutText(field, size, v);
  }
  template <class T>
  void number(T* field, const char* key) const {
    // The value is read as 32 bits and then narrowed to the field: 300 in a byte field would be
    // kept as 44.
    if (const char* v = value(key)) *field = static_cast<T>(toU32(v));
  }
  void real(float* field, const char* key) const {
    if (const char* v = value(key)) *field = tablevalue::toFloat(v);
  }

private:
  const cSettingFile& file_;
  const char* category_;
};

// Comma-separated pieces of a value, each converted; missing pieces read as empty text.
template <class T, size_t N, class Convert>
void pieces(const char* value, T (&out)[N], Convert convert) {
  // The splitting moves a cursor through writable text, so it works on a local copy and the file's
  // own value stays intact.
  char copy[settingKeyData::kTextSize];
  cutText(copy, sizeof copy, value);
  char* cursor = copy;
  for (size_t i = 0; i < N; ++i) out[i] = convert(processCommaString(&cursor, ','));
}

}  // namespace

// Withdraws the object from both access points, so neither is left pointing at a destroyed
// database.
cRivalDB::~cRivalDB() { unpublish(); }

void cRivalDB::publish() {
  _pInstance = this;
  iRivalTable::install(this);
}

// Each pointer is cleared only if it still refers to this object. Destroying an old database after
// a new one was published therefore leaves the new one in place.
void cRivalDB::unpublish() {
  if (_pInstance == this) _pInstance = nullptr;
  if (iRivalTable::get() == this) iRivalTable::install(nullptr);
}

// The counters are filled by prepare; before that, or for a course outside the range, the count is
// 0.
int32_t cRivalDB::getCourseRivalCount(int32_t course) const {
  if (course < 0 || course >= slCourseCount || pCourseCounters == nullptr) return 0;
  return static_cast<int32_t>(pCourseCounters[static_cast<size_t>(course)]);
}

const char* cRivalDB::getRivalKey(int32_t rival) const {
  const cRivalData* r = getRival(rival);
  return r != nullptr ? r->szRivalName : nullptr;
}

int32_t cRivalDB::findRival(const char* key) const {
  const cRivalData* r = get(key);
  // get returns a pointer into the pRivals array, so the subtraction gives the index.
  return r != nullptr ? static_cast<int32_t>(r - pRivals.get()) : -1;
}

uint32_t cRivalDB::getRivalID(int32_t rival) const {
  const cRivalData* r = getRival(rival);
  return r != nullptr ? r->ulRivalID : 0xFFFFFFFFu;
}

int32_t cRivalDB::getRaceSongIndex(int32_t rival) const {
  const cRivalData* r = getRival(rival);
  return r != nullptr ? static_cast<int32_t>(r->ulRaceBGMIndex) : -1;
}

// Linear search by exact, case-sensitive name; with duplicate names the first in list order wins.
// The pointer stays valid until the next prepare or the destruction of the database.
cRivalData* cRivalDB::get(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int32_t i = 0; i < slRivalCount; ++i) {
    if (std::strcmp(pRivals[static_cast<size_t>(i)].szRivalName, name) == 0) return &pRivals[static_cast<size_t>(i)];
  }
  return nullptr;
}

// Compares against the course and ordinal bytes packed in ulRivalID. The range tests keep the
// casts honest: without them course 256 would wrap to 0 and match a rival of course 0.
cRivalData* cRivalDB::get(int32_t course, int32_t ordinal) const {
  for (int32_t i = 0; i < slRivalCount; ++i) {
    cRivalData& r = pRivals[static_cast<size_t>(i)];
    if (r.getCourseIndex() == static_cast<uint8_t>(course) && r.getOrdinal() == static_cast<uint8_t>(ordinal) &&
        course >= 0 && course <= 0xFF && ordinal >= 0 && ordinal <= 0xFF) {
      return &r;
    }
  }
  return nullptr;
}

// Publishes only after prepare, so users of the seam do not meet a half-filled table. A failed
// load still gives a published database, with no rivals. The caller owns the result.
cRivalDB_Dynamic* cRivalDB_Dynamic::create() {
  cRivalDB_Dynamic* db = new cRivalDB_Dynamic();
  db->prepare();
  db->publish();
  return db;
}

int32_t cRivalDB::getTimeTable(int32_t rival, int32_t entry) const {
  const cRivalData* r = getRival(rival);
  if (r == nullptr || entry < 0 || entry >= kTimeTableEntries) return 0;
  return r->slTimeTable[entry];
}

cRivalDB_Dynamic::~cRivalDB_Dynamic() = default;

// Empties everything first, so an early return on a missing table leaves a consistent database
// with a count of 0. A failure in the car or names table is milder: the rivals stay, with defaults
// in the fields concerned.
void cRivalDB_Dynamic::prepare() {
  pRivals.reset();
  pCourseCounters.reset();
  slRivalCount = 0;
  slCourseCount = 0;
  cSettingFile file;
  std::string why;
  if (!file.load(kTablePath, &why)) {
    std::fprintf(stderr, "ERROR: rival table %s cannot be read: %s; the story has no rival\n", kTablePath, why.c_str());
    return;
  }
  std::unique_ptr<SETTING_ENTRY> order(file.openList("RivalOrder"));
  if (order == nullptr) {
    std::fprintf(stderr, "ERROR: rival table %s has no [ RivalOrder ] list; the story has no rival\n", kTablePath);
    return;
  }
  int32_t n = order->count;
  if (n > kRivalsMax) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "rival database: %d rivals listed, the first %d kept\n", n, kRivalsMax);
    n = kRivalsMax;
  }
  pRivals.reset(new cRivalData[static_cast<size_t>(n)]);
  slRivalCount = n;

  const cCourseDB* courses = cCourseDB::_pInstance;
  slCourseCount = courses != nullptr ? courses->slCourseCountPositive : 0;
  // A negative count would turn into a huge array size in the allocation below.
  if (slCourseCount < 0) slCourseCount = 0;
  // The trailing parentheses zero the counters, which the loop below reads before it first writes
  // them.
  pCourseCounters.reset(new uint32_t[static_cast<size_t>(slCourseCount) + 1]());
  const cCarDB* cars = cCarDB::_pInstance;
  const bool japanese = isLanguageJapanese();
  cSettingFile specFile;
  if (specFile.load(kSpecPath, &why)) {
    // Shares the parsed file with setRivalCarSpec for the length of the loop. If the load fails
    // the pointer stays null, and each call tries the file itself and gives up.
    pSpecFile_ = &specFile;
  } else {
    std::fprintf(stderr, "ERROR: rival car table %s cannot be read: %s; the rivals' cars are left untuned\n",
                 kSpecPath, why.c_str());
  }

  int32_t i = 0;
  for (const settingKeyData* e = order->first; e != order->end && i < n; ++e, ++i) {
    cRivalData& r = pRivals[static_cast<size_t>(i)];
    // Rival numbers are bytes of the id word: a larger number must not run into the course byte.
    const uint32_t number = static_cast<uint32_t>(tablevalue::toDecimal(e->key)) & 0xFFu;
    uint32_t courseIndex = 0xFF;
    uint32_t ordinal = 0;
    // A listed rival without a category of its own still takes its slot and gets an id, with
    // course byte 0xFF and default fields, so later indices keep matching the list.
    if (file.searchCategory(e->value)) {
      cutText(r.szRivalName, sizeof r.szRivalName, e->value);
      const Reader rd(file, e->value);
      rd.text(r.szName, sizeof r.szName, japanese ? "Name" : "NameEng");
      rd.text(r.szTeam, sizeof r.szTeam, japanese ? "Team" : "TeamEng");
      rd.number(&r.uHomeArea, "HomeAreaID");
      rd.number(&r.ulFlags, "Flags");
      if (const char* course = rd.value("Course")) {
        uint32_t type = 0;
        const int32_t index = courses != nullptr ? courses->findCourse(course) : -1;
        if (index >= 0 && index <= 0xFF) {
          courseIndex = static_cast<uint32_t>(index);
          type = static_cast<uint32_t>(courses->getCourse(index)->slCourseType) & 0xFu;
          // The counter's value before the increment is the ordinal: the first rival on a course
          // gets 0, the second 1. After the loop the counter holds the total that
          // getCourseRivalCount returns.
          if (index < slCourseCount) ordinal = pCourseCounters[static_cast<size_t>(index)]++;
        }
        uint32_t time = 0, dir = 0, weather = 0, weather2 = 0;
        rd.number(&time, "Time");
        rd.number(&dir, "Dir");
        rd.number(&weather, "Weather");
        rd.number(&weather2, "Weather2");
        // Packs the course in bits 0 to 7, type in 16 to 19, time in 20 to 23, weather in 24 to 27
        // and direction in 28 to 31. Course 3, type 1, time 2, direction 1 and weather 4 give
        // 0x14210003; a second weather of 5 gives 0x15210003. The masks keep a large value out of
        // its neighbour's bits.
        const uint32_t base = courseIndex | type << 16 | (time & 0xFu) << 20 | (dir & 0xFu) << 28;
        r.ulCourseCode = base | (weather & 0xFu) << 24;
        r.ulCourseCode2 = base | (weather2 & 0xFu) << 24;
      }
      if (const char* car = rd.value("Car")) r.nCarID = cars != nullptr ? cars->find(car) : 0xFFFF;
      if (const char* spec = rd.value("CarSpec")) {
        setRivalCarSpec(&r.carSpec, spec);
        const char* spec2 = rd.value("CarSpec2");
        // Without a second spec both cars come from the first one. CarSpec2 is read only when
        // CarSpec is present.
        setRivalCarSpec(&r.carSpec2, spec2 != nullptr ? spec2 : spec);
      }
      rd.number(&r.ulWinBonus, "WinBonus");
      // A present key overwrites all four entries, even if it lists fewer; the defaults of 90
      // stand only when the key is absent.
      if (const char* v = rd.value("TimeTable")) pieces(v, r.slTimeTable, tablevalue::toDecimal);
      rd.number(&r.ulWeather2AddTime, "Weather2AddTime");
      rd.real(&r.fAdvBonusRate, "AdvBonusRate");
      rd.number(&r.ulRaceBGMIndex, "RaceBGMIndex");
      rd.text(r.szScenario, sizeof r.szScenario, "Scenario");
      for (int32_t m = 0; m < cRivalData::kMessageCount; ++m) {
        rd.text(r.szMessage[m], sizeof r.szMessage[m], cRivalData::kMessageKey[m]);
      }
      rd.real(&r.fMlgRangeMid, "MlgRangeMid");
      rd.real(&r.fMlgRangeFar, "MlgRangeFar");
      rd.number(&r.ulVersusNameIndex, "VersusNameIndex");
      if (const char* v = rd.value("KeepUpLength")) pieces(v, r.fKeepUpLength, tablevalue::toFloat);
      rd.real(&r.fRacePace, "RacePace");
      rd.number(&r.ulStars, "Stars");
      rd.number(&r.ulVostIndex, "VostIndex");
      rd.number(&r.ulCarAuraID, "CarAuraID");
      // Aura numbers run from 0 to 7; anything larger falls back to 0.
      if (r.ulCarAuraID >= 8) r.ulCarAuraID = 0;
    }
    // Number 12 on course 3 with ordinal 1 gives 0xFF01030C. getCourseIndex and getOrdinal read
    // these bytes back.
    r.ulRivalID = 0xFF000000u | (ordinal & 0xFFu) << 16 | courseIndex << 8 | number;
  }
  // specFile is local to this function, so the member must not keep its address after the return.
  pSpecFile_ = nullptr;
  if (order->count > n) {
    // The dropped entries are named, so a table that grew too long is found.
    for (const settingKeyData* e = order->first + n; e != order->end; ++e) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "rival database: rival \"%s\" dropped\n", e->value);
    }
  }

  cSettingFile local;
  const char* localTable = chineseText() ? kLocalTableCN : kLocalTableJP;
  if (!local.load(localTable, &why)) {
    std::fprintf(stderr, "ERROR: rival names table %s cannot be read: %s; the rivals have no local names\n", localTable,
                 why.c_str());
    return;
  }
  std::unique_ptr<SETTING_ENTRY> list(local.openList("RivalOrder"));
  if (list == nullptr) return;
  i = 0;
  // Entries are paired with rivals by position, not by name: the first entry of this list names
  // rival 0. The localized list must therefore keep the order of the main one.
  for (const settingKeyData* e = list->first; e != list->end && i < n; ++e, ++i) {
    cRivalData& r = pRivals[static_cast<size_t>(i)];
    const Reader rd(local, e->value);
    rd.text(r.szLocalName, sizeof r.szLocalName, "Name");
    rd.text(r.szLocalTeam, sizeof r.szLocalTeam, "Team");
  }
}

// Changes only what the category provides, apart from the plate and the parts list, which are set
// whenever the category exists. Outside prepare it loads the car file for the single call; loaded
// is declared at function level so that it outlives the reference to it.
void cRivalDB_Dynamic::setRivalCarSpec(cCarSpec* spec, const char* name) {
  if (spec == nullptr || name == nullptr) return;
  cSettingFile loaded;
  const cSettingFile* specFile = pSpecFile_;
  if (specFile == nullptr) {
    if (!loaded.load(kSpecPath)) return;
    specFile = &loaded;
  }
  const cSettingFile& file = *specFile;
  if (!file.searchCategory(name)) return;
  const Reader rd(file, name);
  rd.number(&spec->nCarID, "CarID");
  rd.number(&spec->nColorIdx, "BodyColor");
  static const struct {
    const char* key;
    cCarSpec::TUNE_FIELD field;
  } kLevels[] = {{"EngineLevel", cCarSpec::kTUNE_ENGINE},
                 {"BodyLevel", cCarSpec::kTUNE_BODY},
                 {"FootworkLevel", cCarSpec::kTUNE_FOOTWORK},
                 {"ExhaustLevel", cCarSpec::kTUNE_EXHAUST},
                 {"ElectricalLevel", cCarSpec::kTUNE_ELECTRICAL}};
  for (const auto& level : kLevels) {
    if (const char* v = rd.value(level.key)) spec->setLevel(level.field, toU32(v));
  }
  if (const char* v = rd.value("MissionType")) spec->setMissionType(toU32(v));
  rd.number(&spec->OptionFlags, "OptionFlag");
  rd.number(&spec->CarFlags, "CarFlag");

  const char* small = rd.value("nump_small");
  const char* large = rd.value("nump_large");
  spec->plate.set(rd.value("nump_area"), static_cast<int32_t>(toU32(small)), rd.value("nump_kana"),
                  static_cast<int32_t>(toU32(large)));

  // Holds at most one parts set followed by the end mark. Without a partsset_id the first element
  // is already the end mark, so the list is empty.
  uint16_t list[2] = {cCarSpec::kPartsEnd, cCarSpec::kPartsEnd};
  if (const char* v = rd.value("partsset_id")) list[0] = static_cast<uint16_t>(toU32(v));
  spec->setPartsList(list);
}
