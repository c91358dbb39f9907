// The parsers of the car tables: each table's text is split in place into columns (',') and
// records (';'); the first column of most tables is the record count. Counts come from outside
// text, so none sizes an allocation or a loop beyond what the rest of the text can hold.
#include <cstring>

#include "game/playerdata/CarDB.h"
#include "game/util/Utility.h"
#include "platform/Platform.h"

using tablevalue::copyText;
using tablevalue::cutText;
using tablevalue::toU32;

namespace {

// A cursor over one table's text.
class TableText {
public:
  explicit TableText(char* text) : cursor_(text) {}

  // No text left: a record read now would be all empty columns.
  bool exhausted() const { return cursor_ == nullptr || *cursor_ == '\0' || *cursor_ == '\r' || *cursor_ == '\n'; }
  // The next column; the empty text once the data is exhausted.
  const char* column() {
    // A cursor that has become null keeps giving empty columns, so a parser may ask for more
    // columns than the text holds.
    if (cursor_ == nullptr) return "";
    const char* piece = processCommaString(&cursor_, ',');
    return piece != nullptr ? piece : "";
  }
  uint32_t number() { return toU32(column()); }
  float real() { return tablevalue::toFloat(column()); }
  // Skips the rest of the record through its ';'.
  void endRecord() {
    // Columns that the caller did not read are dropped here, so a record may carry extra ones at
    // its end.
    if (cursor_ != nullptr) processCommaString(&cursor_, ';');
  }
  // A record count read from the text, cut to the records the rest can hold: each record ends
  // with a ';', the last one perhaps with the text instead.
  int32_t count(uint32_t limit = 0x7FFFFFFFu) {
    // Reading the claim also moves the cursor past the count column, so only the records
    // themselves are measured below. For "5,a;b;c" the claim is 5, the scan finds two ';' and an
    // open "c", and the result is 3.
    uint32_t claimed = number();
    if (claimed > limit) claimed = limit;
    uint32_t room = 0;
    bool open = false;  // text after the last ';'
    if (cursor_ != nullptr) {
      // The scan uses its own pointer and leaves the cursor at the first record. It stops as soon
      // as the claim is covered, so a small count before a long text stays cheap.
      for (const char* p = cursor_; *p != '\0' && *p != '\r' && *p != '\n' && room < claimed; ++p) {
        if (*p == ';') {
          ++room;
          open = false;
        } else {
          open = true;
        }
      }
    }
    if (open && room < claimed) ++room;
    return static_cast<int32_t>(claimed < room ? claimed : room);
  }

private:
  char* cursor_;
};

}  // namespace

// The byte limit for one table's text, its closing characters included. Colour and tuning tables,
// main and localized, get the large limit.
uint32_t cCarDB_External::bufferSize(CAR_DYN_DB_CMD cmd) {
  switch (cmd) {
    case CAR_DYN_DB_CAR_COLOR:
    case CAR_DYN_DB_CAR_TUNING:
    case CAR_DYN_DB_LOCAL_CAR_COLOR:
    case CAR_DYN_DB_LOCAL_CAR_TUNING:
      return kLargeTable;
    default:
      return kSmallTable;
  }
}

// Reads one table and returns its text, or null when the reader fails. The text stays owned by
// this object and is overwritten by the next load into the same buffer, so callers finish one
// table and copy what they keep before loading another.
char* cCarDB_External::load(CAR_DYN_DB_CMD cmd, void* owner) {
  // The maker-level tables and the per-car tables are read into separate buffers: a maker's car
  // table is still being walked while its cars' tables are read.
  const bool perCar = cmd >= CAR_DYN_DB_CAR_PARAMETER && cmd != CAR_DYN_DB_LOCAL_PARTS_MAKER;
  std::unique_ptr<char[]>& buffer = perCar ? carBuffer_ : buffer_;
  // The per-car buffer serves both table sizes and is allocated once, so it takes the large size
  // from the start.
  const uint32_t capacity = perCar ? kLargeTable : kSmallTable;
  if (buffer == nullptr) buffer.reset(new char[capacity]);
  const uint32_t size = bufferSize(cmd) < capacity ? bufferSize(cmd) : capacity;
  // A reader that reports success without writing anything then yields an empty table, not the
  // text of the table before it.
  buffer[0] = '\0';
  if (readDatabase(cmd, owner, buffer.get(), size) < 0) return nullptr;
  // The parsers walk until a NUL, so the last byte is forced to one whatever the reader wrote.
  buffer[size - 1] = '\0';
  return buffer.get();
}

// Fills the makers from the main table, then adds localized names by position: record i of the
// localized table belongs to maker i, and its id column is not compared.
int32_t cCarDB_External::getPartsMaker() {
  nPartsMakerCount = 0;
  pPartsMakers.reset();
  if (char* text = load(CAR_DYN_DB_PARTS_MAKER, nullptr)) {
    TableText t(text);
    const int32_t n = t.count();
    pPartsMakers.reset(new cPartsMaker[static_cast<size_t>(n)]);
    nPartsMakerCount = n;
    for (int32_t i = 0; i < n; ++i) {
      cPartsMaker& m = pPartsMakers[static_cast<size_t>(i)];
      m.ulID = t.number();
      m.pszName = copyText(t.column());
      m.pszText = copyText(t.column());
      m.slValue3 = static_cast<int32_t>(t.number());
      m.slValue4 = static_cast<int32_t>(t.number());
      m.slValue5 = static_cast<int32_t>(t.number());
      t.endRecord();
    }
  }
  if (char* text = load(CAR_DYN_DB_LOCAL_PARTS_MAKER, nullptr)) {
    TableText t(text);
    // Without a main table the limit is 0, so the loop does not run and the null maker array is
    // not touched.
    const int32_t n = t.count(static_cast<uint32_t>(nPartsMakerCount));
    for (int32_t i = 0; i < n && !t.exhausted(); ++i) {
      t.column();
      pPartsMakers[static_cast<size_t>(i)].pszLocalName = copyText(t.column());
      // The localized record has the six columns of the main one; only column 1 is kept.
      for (int c = 2; c < 6; ++c) t.column();
      t.endRecord();
    }
  }
  return 0;
}

// The maker table goes first because it sizes the per-maker lists and supplies the maker codes
// used to find each car table.
int32_t cCarDB_External::getCarDatabase() {
  if (char* text = load(CAR_DYN_DB_CAR_MAKER, nullptr)) parseResult_CarMaker(text);
  for (int32_t m = 0; m < nMakerCount; ++m) parseResult_Car(static_cast<uint32_t>(m));
  return 0;
}

// Drops all makers and their cars before parsing, so a null text leaves an empty database. Car
// records handed out earlier are destroyed here.
int32_t cCarDB_External::parseResult_CarMaker(char* text) {
  carLists.clear();
  makerNames.clear();
  makerCodes.clear();
  carCounts.clear();
  nMakerCount = 0;
  nCarTotal = 0;
  if (text == nullptr) return 0;
  TableText t(text);
  // The claim is read separately because count() returns only the reduced number, which cannot
  // show that the limit was exceeded.
  const uint32_t claimed = toU32(text);
  int32_t n = t.count(kMakersMax);
  if (claimed > static_cast<uint32_t>(kMakersMax)) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "car database: %u car makers, only %d kept\n", claimed, n);
  }
  carLists.resize(static_cast<size_t>(n));
  makerNames.resize(static_cast<size_t>(n));
  makerCodes.resize(static_cast<size_t>(n));
  // Zero counts let a maker whose car table cannot be read pass as a maker without cars.
  carCounts.assign(static_cast<size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    makerNames[static_cast<size_t>(i)] = copyText(t.column());
    makerCodes[static_cast<size_t>(i)] = copyText(t.column());
    t.endRecord();
  }
  nMakerCount = n;
  return 0;
}

// Loads one maker's cars and, for each of them, all per-car tables. It returns 0 in every case, so
// a missing table shows only as a car count of 0.
int32_t cCarDB_External::parseResult_Car(uint32_t maker) {
  if (maker >= static_cast<uint32_t>(nMakerCount)) return 0;
  const size_t m = maker;
  carCounts[m] = 0;
  carLists[m].reset();
  uint32_t index = maker;
  // The reader takes the maker's index through this pointer; the CSV reader turns it into a file
  // name through makerCodes, which must be filled by then.
  char* text = load(CAR_DYN_DB_CAR, &index);
  if (text == nullptr) return 0;
  TableText t(text);
  const uint32_t claimed = toU32(text);
  const int32_t n = t.count(kCarsPerMakerMax);
  if (claimed > static_cast<uint32_t>(kCarsPerMakerMax)) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "car database: maker %u lists %u cars, only %d kept\n", maker, claimed, n);
  }
  carLists[m].reset(new cCarData[static_cast<size_t>(n)]);
  carCounts[m] = n;
  // Serials run on across makers, starting at 1. If the first maker has 3 cars they get 1 to 3,
  // the total becomes 3, and the next maker's first car gets 4.
  const int32_t before = nCarTotal;
  for (int32_t i = 0; i < n; ++i) {
    cCarData& car = carLists[m][static_cast<size_t>(i)];
    car.pDefaultSpec->nCarID = static_cast<uint16_t>(t.number());
    car.pszName = copyText(t.column());
    car.pszCode = copyText(t.column());
    car.ulFlags = t.number();
    t.endRecord();
    car.slSerial = before + i + 1;
    // The per-car tables are found by the car's code, so these calls must come after pszCode is
    // set. The car record itself is passed on as the owner.
    getCarSoftParam(&car);
    getCarColor(&car);
    getCarParts(&car);
    getCarPartsSet(&car);
    getCarTuning(&car);
    getCarPartsShop(&car);
  }
  nCarTotal = before + n;
  return 0;
}

// Reads a single record without a leading count: fourteen reals, then the car flags. A missing
// table leaves all of them 0, which selects the defaults below.
int32_t cCarDB_External::getCarSoftParam(cCarData* car) {
  float columns[14] = {};
  uint32_t carFlag = 0;
  if (char* text = load(CAR_DYN_DB_CAR_PARAMETER, car)) {
    TableText t(text);
    for (float& c : columns) c = t.real();
    carFlag = t.number();
  }
  bool allZero = true;
  // Only the first ten columns decide. With ten zeros followed by 5 in column 10, the defaults
  // replace columns 0 to 9 and the 5 stays; a single non-zero value among the ten keeps the whole
  // row as read.
  for (int i = 0; i < 10; ++i) allZero = allZero && columns[i] == 0.0f;
  if (allZero) {
    static const float kDefaults[10] = {1.5f, 1.5f, 2.0f, 2.0f, 2.0f, 2.0f, 3.0f, 3.0f, 1.5f, 1.5f};
    for (int i = 0; i < 10; ++i) columns[i] = kDefaults[i];
  }
  for (int i = 0; i < 14; ++i) car->pSoftParam[i] = columns[i];
  // The table supplies 14 of the 15 parameters; the last is set here so that it has a defined
  // value.
  car->pSoftParam[14] = 0.0f;
  car->pDefaultSpec->CarFlags = carFlag;
  return 0;
}

// Rebuilds the colours from the main table, then attaches localized texts by position. The old
// entries are destroyed first, so pointers to them do not survive a reload.
int32_t cCarDB_External::getCarColor(cCarData* car) {
  car->ulColorWord = 0;
  car->colors.clear();
  car->nColorCount = 0;
  if (char* text = load(CAR_DYN_DB_CAR_COLOR, car)) {
    TableText t(text);
    const int32_t n = t.count();
    car->colors.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto c = std::make_unique<cCarColor>();
      c->pszName = copyText(t.column());
      c->pszText1 = copyText(t.column());
      c->ulNumber = t.number();
      c->pszText3 = copyText(t.column());
      c->ulValue4 = t.number();
      c->pszText5 = copyText(t.column());
      c->ulValue6 = t.number();
      c->ulValue7 = t.number();
      // Channels wrap at 256 before scaling to 0..1: 255 gives 1.0, 256 gives 0, and 300 becomes
      // 44, about 0.173.
      for (float& channel : c->afChannel) channel = static_cast<float>(t.number() % 256u) / 255.0f;
      t.endRecord();
      car->colors.push_back(std::move(c));
    }
    car->nColorCount = n;
  }
  if (char* text = load(CAR_DYN_DB_LOCAL_CAR_COLOR, car)) {
    TableText t(text);
    // Cutting the count to the main table's keeps every index below within colors.
    const int32_t n = t.count(static_cast<uint32_t>(car->nColorCount));
    // A localized text that ends early leaves the remaining colours with their null texts.
    for (int32_t i = 0; i < n && !t.exhausted(); ++i) {
      cCarColor& c = *car->colors[static_cast<size_t>(i)];
      c.pszLocalName = copyText(t.column());
      t.column();
      t.column();
      c.pszLocalText3 = copyText(t.column());
      t.column();
      c.pszLocalText5 = copyText(t.column());
      // The record has 19 columns as in the main table: eight fields and eleven channels. Only 0,
      // 3 and 5 hold localized text.
      for (int k = 6; k < 19; ++k) t.column();
      t.endRecord();
    }
  }
  return 0;
}

// Single parts use the szText side of the tail union and have a member count of 0; sets, read by
// getCarPartsSet, use aMembers.
int32_t cCarDB_External::getCarParts(cCarData* car) {
  car->parts.clear();
  car->nPartsCount = 0;
  if (char* text = load(CAR_DYN_DB_CAR_PARTS, car)) {
    TableText t(text);
    const int32_t n = t.count();
    car->parts.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto p = std::make_unique<cCarParts>();
      p->ulID = t.number();
      cutText(p->szName, sizeof p->szName, t.column());
      cutText(p->tail.szText, sizeof p->tail.szText, t.column());
      p->ulValue = t.number();
      p->nPartsMaker = static_cast<uint16_t>(t.number());
      p->ulAttribute = t.number();
      p->nMemberCount = 0;
      // The test looks at bits 11 to 15 of the id: 0xF812 gets the bit, 0xF712 does not. It is
      // added to the attribute bits from the table, not put in their place.
      if ((p->ulID & 0xF800u) == 0xF800u) p->ulAttribute |= cCarParts::kAttributeHighRange;
      t.endRecord();
      car->parts.push_back(std::move(p));
    }
    car->nPartsCount = n;
  }
  if (char* text = load(CAR_DYN_DB_LOCAL_CAR_PARTS, car)) {
    TableText t(text);
    const int32_t n = t.count(static_cast<uint32_t>(car->nPartsCount));
    for (int32_t i = 0; i < n && !t.exhausted(); ++i) {
      cCarParts& p = *car->parts[static_cast<size_t>(i)];
      t.column();
      cutText(p.szLocalName, sizeof p.szLocalName, t.column());
      for (int k = 2; k < 6; ++k) t.column();
      t.endRecord();
    }
  }
  return 0;
}

// A set record has a variable length: id, name, member count, that many member ids, then value and
// parts maker.
int32_t cCarDB_External::getCarPartsSet(cCarData* car) {
  car->partsSets.clear();
  car->nPartsSetCount = 0;
  if (char* text = load(CAR_DYN_DB_CAR_PARTSSET, car)) {
    TableText t(text);
    const int32_t n = t.count();
    car->partsSets.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto p = std::make_unique<cCarParts>();
      p->ulID = t.number();
      cutText(p->szName, sizeof p->szName, t.column());
      const uint32_t k = t.number();
      int32_t kept = 0;
      bool ended = false;
      // Every listed member is read (the columns after them follow), but a count larger than
      // the text ends where the text does.
      for (uint32_t j = 0; j < k && !t.exhausted(); ++j) {
        const uint32_t id = t.number();
        // The id is tested before it is narrowed to 16 bits, so 0x10001 ends the list instead of
        // turning into part 1. Ids after the end are still read but not kept: 0x0101, 0xFF00,
        // 0x0202 leaves one member.
        if (id >= 0xFF00u) ended = true;
        if (!ended && kept < cCarParts::kMembersMax - 1) p->tail.aMembers[kept++] = static_cast<uint16_t>(id);
      }
      // At most 31 members are kept, so at least one end mark is written; code that walks the
      // members relies on it.
      for (int32_t j = kept; j < cCarParts::kMembersMax; ++j) p->tail.aMembers[j] = 0xFF00;
      p->nMemberCount = static_cast<uint16_t>(kept);
      p->ulValue = t.number();
      p->nPartsMaker = static_cast<uint16_t>(t.number());
      p->ulAttribute = 0;
      t.endRecord();
      car->partsSets.push_back(std::move(p));
    }
    car->nPartsSetCount = n;
  }
  if (char* text = load(CAR_DYN_DB_LOCAL_CAR_PARTSSET, car)) {
    TableText t(text);
    const int32_t n = t.count(static_cast<uint32_t>(car->nPartsSetCount));
    for (int32_t i = 0; i < n && !t.exhausted(); ++i) {
      t.column();
      cCarParts& p = *car->partsSets[static_cast<size_t>(i)];
      cutText(p.szLocalName, sizeof p.szLocalName, t.column());
      t.endRecord();
    }
  }
  return 0;
}

// The five tuning groups follow one another in a single text, each with its own count column.
int32_t cCarDB_External::getCarTuning(cCarData* car) {
  for (int g = 0; g < cCarData::kTuningGroups; ++g) {
    car->tuning[g].clear();
    car->anTuningCount[g] = 0;
  }
  if (char* text = load(CAR_DYN_DB_CAR_TUNING, car)) {
    TableText t(text);
    for (int g = 0; g < cCarData::kTuningGroups; ++g) {
      // The bound covers all text that is left, later groups included, so the claimed count alone
      // marks where this group ends and the next count begins.
      const int32_t n = t.count();
      car->tuning[g].reserve(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) {
        auto e = std::make_unique<cCarTuning>();
        for (uint32_t& v : e->ulValue) v = t.number();
        e->pszText3 = copyText(t.column());
        e->pszText4 = copyText(t.column());
        e->pszText5 = copyText(t.column());
        e->pszText6 = copyText(t.column());
        e->ulValue7 = t.number();
        t.column();  // column 8 is not used
        e->nValue9 = static_cast<uint16_t>(t.number());
        e->pszText10 = copyText(t.column());
        e->pszText11 = copyText(t.column());
        e->slValue12 = static_cast<int32_t>(t.number());
        e->ulValue13 = t.number();
        t.endRecord();
        car->tuning[g].push_back(std::move(e));
      }
      car->anTuningCount[g] = n;
    }
  }
  if (char* text = load(CAR_DYN_DB_LOCAL_CAR_TUNING, car)) {
    TableText t(text);
    for (int g = 0; g < cCarData::kTuningGroups && !t.exhausted(); ++g) {
      // This count is not cut to the main one: surplus records must still be read, or the next
      // group would start in the middle of this one. With 2 main and 3 localized entries, the
      // third is read and dropped.
      const int32_t n = t.count();
      for (int32_t i = 0; i < n && !t.exhausted(); ++i) {
        const char* c[14];
        // These pointers lead into the load buffer, so the texts to keep are copied before another
        // table is loaded.
        for (const char*& column : c) column = t.column();
        if (i < car->anTuningCount[g]) {
          cCarTuning& e = *car->tuning[g][static_cast<size_t>(i)];
          e.pszLocalText3 = copyText(c[3]);
          e.pszLocalText4 = copyText(c[4]);
          e.pszLocalText5 = copyText(c[5]);
          e.pszLocalText6 = copyText(c[6]);
          e.pszLocalText10 = copyText(c[10]);
          e.pszLocalText11 = copyText(c[11]);
        }
        t.endRecord();
      }
    }
  }
  return 0;
}

// Shop entries are matched to their localized texts by position, as in the other tables.
int32_t cCarDB_External::getCarPartsShop(cCarData* car) {
  car->shop.clear();
  car->nShopCount = 0;
  if (char* text = load(CAR_DYN_DB_CAR_PARTSSHOP, car)) {
    TableText t(text);
    const int32_t n = t.count();
    car->shop.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto e = std::make_unique<cCarPartsShop>();
      e->nPartID = static_cast<uint16_t>(t.number());
      e->ulValue1 = t.number();
      e->slValue2 = static_cast<int32_t>(t.number());
      e->pszText3 = copyText(t.column());
      e->slValue4 = static_cast<int32_t>(t.number());
      e->pszText5 = copyText(t.column());
      e->slValue6 = static_cast<int32_t>(t.number());
      t.endRecord();
      car->shop.push_back(std::move(e));
    }
    car->nShopCount = n;
  }
  if (char* text = load(CAR_DYN_DB_LOCAL_CAR_PARTSSHOP, car)) {
    TableText t(text);
    t.number();  // its count is not used: the main entries are
    // Without main entries the count is 0 and the localized text is left unread.
    for (int32_t i = 0; i < car->nShopCount && !t.exhausted(); ++i) {
      cCarPartsShop& e = *car->shop[static_cast<size_t>(i)];
      const char* c[7];
      // The seven columns match the main record; only 3 and 5 carry localized text.
      for (const char*& column : c) column = t.column();
      e.pszLocalText3 = copyText(c[3]);
      e.pszLocalText5 = copyText(c[5]);
      t.endRecord();
    }
  }
  return 0;
}
