// The card viewer's rows and the byte-level reading and editing of their values.
#include "game/devviewers/CardViewRows.h"

#include <cstdio>
#include <cstring>

#include "game/playerdata/CardIF.h"
#include "game/playerdata/CardRecord.h"

namespace cardview {

namespace {

// Builds one static table of rows and a second of lines cut from it, then turns single values into
// text or changes them by a signed step. format() and edit() first settle where a row's bytes lie:
// in the record image, or in a four-byte copy of a header word that an edit must write back.
// valueAt() then checks the value's place through reach(), and formatBytes() or editBytes() reads
// the bytes by display type. Those three switches must agree on each type's packing. Counters and
// texts leave format() before this path.
uint32_t at(CARD_FIELD f) { return cCardRecord::field(f).offset; }

void add(std::vector<sRow>& rows, int32_t kind, std::string label, int32_t target, uint32_t offset, int32_t type,
         int32_t count = 1, int32_t perLine = 0) {
  rows.push_back(sRow{kind, std::move(label), target, offset, type, count, perLine});
}

// A field row of the record image.
void field(std::vector<sRow>& rows, const char* label, uint32_t offset, int32_t type, int32_t count = 1,
           int32_t perLine = 0, int32_t kind = kKIND_EDIT) {
  add(rows, kind, label, kTARGET_IMAGE, offset, type, count, perLine);
}

// Row order is line order, since makeLines() walks the table from the front. The numbers after the
// offset are display type, value count and values per line. Type and count must fit the stored
// field, because the later checks know only the row's count and the end of the image, not where
// the field ends.
std::vector<sRow> makeRows() {
  std::vector<sRow> r;
  add(r, kKIND_CANCEL, "* CANCEL *", kTARGET_NONE, 0, 0, 0);
  for (int32_t c = 0; c < 4; ++c) {
    // The counter's number lives in the kind: counterOf() subtracts kKIND_COUNTER_0 again, so c =
    // 2 gives kind 5 and reads counter 2. Type 13 has no case in reach(); format() answers these
    // rows earlier.
    add(r, kKIND_COUNTER_0 + c, "Counter-" + std::to_string(c), kTARGET_COUNTER, 0, 13);
  }
  add(r, kKIND_EDIT, "Flag", kTARGET_MISC_FLAGS, 0, 11, 8);
  add(r, kKIND_READ_ONLY, "UpdateStamp", kTARGET_UPDATE_STAMP, 0, 8);
  add(r, kKIND_READ_ONLY, "Generation", kTARGET_GENERATION, 0, 8);
  field(r, "Basic.dataVer", at(kCF_BASIC_DATA_VER), 5);
  field(r, "Basic.issuedStore", at(kCF_BASIC_ISSUED_STORE), 5);
  field(r, "Basic.userID", at(kCF_BASIC_USER_ID), 8);
  field(r, "Basic.homeAreaID", at(kCF_BASIC_HOME_AREA_ID), 5);
  field(r, "Basic.nAvatarType", at(kCF_BASIC_AVATAR_TYPE), 1);
  field(r, "Basic.prevCardID", at(kCF_BASIC_PREV_CARD_ID), 8);
  // For type 12 the count is a length in bytes, and format() gives the text in one piece whatever
  // value is asked for.
  field(r, "Basic.issuedStoreName", at(kCF_BASIC_ISSUED_STORE_NAME), 12, 64, 0, kKIND_READ_ONLY);
  field(r, "Basic.ConfigFlags", at(kCF_BASIC_CONFIG_FLAGS), 7, 24);
  field(r, "Basic.nClass", at(kCF_BASIC_CLASS), 1);
  field(r, "Basic.currentCar", at(kCF_BASIC_CURRENT_CAR), 1);
  field(r, "Basic.numCars", at(kCF_BASIC_NUM_CARS), 1);
  field(r, "Basic.totalBought", at(kCF_BASIC_TOTAL_BOUGHT), 1);
  field(r, "Basic.nClassParams", at(kCF_BASIC_CLASS_PARAMS), 1);
  field(r, "Basic.nAvatarPoint", at(kCF_BASIC_AVATAR_POINT), 1);
  field(r, "Basic.totalRace", at(kCF_BASIC_TOTAL_RACE), 6);
  field(r, "Basic.nClassPoint", at(kCF_BASIC_CLASS_POINT), 6);
  field(r, "Basic.teamID", at(kCF_BASIC_TEAM_ID), 8);
  field(r, "Basic.firstCardID", at(kCF_BASIC_FIRST_CARD_ID), 8);
  field(r, "Basic.teamFlag", at(kCF_BASIC_TEAM_FLAG), 9, 32);
  field(r, "Basic.drvFlags", at(kCF_BASIC_DRV_FLAGS), 9, 32);
  field(r, "Basic.drvPoint", at(kCF_BASIC_DRV_POINT), 8);
  field(r, "Basic.avatarLayerInfo", at(kCF_BASIC_AVATAR_LAYER_INFO), 4, 7);
  field(r, "Basic.teamName", at(kCF_BASIC_TEAM_NAME), 12, 32, 0, kKIND_READ_ONLY);
  field(r, "Basic.driverName", at(kCF_BASIC_DRIVER_NAME), 12, 14, 0, kKIND_READ_ONLY);
  field(r, "Basic.CRC01", at(kCF_BASIC_CRC01), 5, 1, 0, kKIND_CHECK);
  // The three car records, in the car record's stored layout.
  struct CarRow {
    const char* name;
    uint32_t offset;
    int32_t type, count, perLine;
  };
  const CarRow car[] = {{".nCarID", 0x00, 5, 1, 0},     {".nColorIdx", 0x02, 5, 1, 0},   {".Tune", 0x04, 5, 1, 0},
                        {".OptionFlags", 0x06, 5, 1, 0}, {".CarFlags", 0x08, 8, 1, 0},    {".EvStickerID", 0x0C, 1, 4, 0},
                        {".uBtlCount", 0x10, 5, 1, 0},   {".uBtlWin", 0x12, 5, 1, 0},     {".uBgtSeqID", 0x14, 5, 1, 0},
                        {".nRunCount", 0x16, 5, 1, 0},   {".idArea", 0x18, 1, 1, 0},      {".idKana", 0x19, 1, 1, 0},
                        {".nSmlNumber", 0x1A, 5, 1, 0},  {".nLrgNumber", 0x1C, 8, 1, 0},  {".partsInfo", 0x20, 5, 32, 8}};
  const uint32_t cars = at(kCF_PROGR_CAR_SPEC);
  for (uint32_t k = 0; k < 3; ++k) {
    const std::string name = "Progr.carSpec" + std::to_string(k);
    for (const CarRow& c : car) {
      // Record k begins k * kStoredSize bytes after the first, so .nLrgNumber of the third car
      // lies at cars + 2 * kStoredSize + 0x1C.
      add(r, kKIND_EDIT, name + c.name, kTARGET_IMAGE, cars + k * cCarSpec::kStoredSize + c.offset, c.type, c.count,
          c.perLine);
    }
  }
  field(r, "Progr.CRC11", at(kCF_PROGR_CRC11), 5, 1, 0, kKIND_CHECK);
  field(r, "Progr.storyFlag", at(kCF_PROGR_STORY_FLAG), 5);
  field(r, "Progr.storyRounds", at(kCF_PROGR_STORY_ROUNDS), 1);
  field(r, "Progr.rivalChallengeCtr", at(kCF_PROGR_RIVAL_CHALLENGE_CTR), 1);
  field(r, "Progr.conqRivals", at(kCF_PROGR_CONQ_RIVALS), 11, 96, 8);
  field(r, "Progr.conqCourses", at(kCF_PROGR_CONQ_COURSES), 5);
  // Type 10 shows two values per 32-bit word, the top byte and then the low 24 bits, so 96 values
  // are 48 words and a line of 8 holds four of them.
  field(r, "Progr.attackTimePack", at(kCF_PROGR_ATTACK_TIME_PACK), 10, 96, 8);
  field(r, "Progr.attackCarID", at(kCF_PROGR_ATTACK_CAR_ID), 5, 48, 8);
  field(r, "Progr.netVsGames", at(kCF_PROGR_NET_VS_GAMES), 8);
  field(r, "Progr.netWins", at(kCF_PROGR_NET_WINS), 8);
  field(r, "Progr.netNC", at(kCF_PROGR_NET_NC), 5);
  field(r, "Progr.netNowCntWins", at(kCF_PROGR_NET_NOW_CNT_WINS), 5);
  field(r, "Progr.netCntWinMax", at(kCF_PROGR_NET_CNT_WIN_MAX), 5);
  field(r, "Progr.storeVsGames", at(kCF_PROGR_STORE_VS_GAMES), 8);
  field(r, "Progr.storeWins", at(kCF_PROGR_STORE_WINS), 8);
  field(r, "Progr.storeNC", at(kCF_PROGR_STORE_NC), 5);
  field(r, "Progr.storeNowCntWins", at(kCF_PROGR_STORE_NOW_CNT_WINS), 5);
  field(r, "Progr.storeCntWinMax", at(kCF_PROGR_STORE_CNT_WIN_MAX), 5);
  field(r, "Progr.shopExecDisparity", at(kCF_PROGR_SHOP_EXEC_DISPARITY), 1);
  field(r, "Progr.prevShopExecMode", at(kCF_PROGR_PREV_SHOP_EXEC_MODE), 1);
  field(r, "Progr.CRC12", at(kCF_PROGR_CRC12), 5, 1, 0, kKIND_CHECK);
  field(r, "Extra.partsStockerCarIdx", at(kCF_EXTRA_PARTS_STOCKER_CAR_IDX), 5, 3);
  field(r, "Extra.partsStockerPos", at(kCF_EXTRA_PARTS_STOCKER_POS), 1, 2);
  field(r, "Extra.partsStocker", at(kCF_EXTRA_PARTS_STOCKER), 5, 45, 15);
  field(r, "Extra.CRC21", at(kCF_EXTRA_CRC21), 5, 1, 0, kKIND_CHECK);
  field(r, "Extra.taSectBlob", at(kCF_EXTRA_TA_SECT_BLOB), 5, 144, 3);
  field(r, "Extra.CRC22", at(kCF_EXTRA_CRC22), 5, 1, 0, kKIND_CHECK);
  add(r, kKIND_SAVE, "* SAVE *", kTARGET_NONE, 0, 0, 0);
  add(r, kKIND_COPY, "* COPY *", kTARGET_NONE, 0, 0, 0);
  add(r, kKIND_PRINT, "* PRINT AS REISSUE ONE *", kTARGET_NONE, 0, 0, 0);
  add(r, kKIND_END, "", kTARGET_NONE, 0, 0, 0);
  return r;
}

// Lines name their row by its index in dv(). Calling dv() here has the row table built first, even
// when lines() is the first of the two to be asked for.
std::vector<sLine> makeLines() {
  std::vector<sLine> out;
  const std::vector<sRow>& rows = dv();
  for (int32_t i = 0; i < static_cast<int32_t>(rows.size()) && rows[static_cast<size_t>(i)].kind != kKIND_END; ++i) {
    const sRow& row = rows[static_cast<size_t>(i)];
    // Action rows get their one line here, with no values in it. The branch also keeps a perLine
    // of 0 out of the loop below, where first would never advance.
    if (row.perLine <= 0) {
      out.push_back({i, 0, row.count});
      continue;
    }
    for (int32_t first = 0; first < row.count; first += row.perLine) {
      out.push_back({i, first, row.count - first < row.perLine ? row.count - first : row.perLine});
    }
  }
  return out;
}

// A word of a header copy as four little-endian bytes, written back after an edit.
struct WordBytes {
  // A null word leaves the bytes zero and makes store() do nothing. The shifts put the lowest byte
  // first on any host, so header words can go through the same little-endian code as the image.
  explicit WordBytes(uint32_t* word) : word_(word) {
    if (word_ != nullptr) {
      for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(*word_ >> (8 * k));
    }
  }
  // Edits touch only the copy, so without this call they are lost.
  void store() const {
    if (word_ == nullptr) return;
    *word_ = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
             static_cast<uint32_t>(bytes[3]) << 24;
  }
  uint8_t bytes[4] = {};

private:
  uint32_t* word_;
};

// The bytes a row's values lie in: base and the number of bytes from it; null without any.
struct Span {
  uint8_t* base = nullptr;
  uint32_t size = 0;
};

uint32_t readLE(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int k = 0; k < n; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
  return v;
}
void writeLE(uint8_t* p, int n, uint32_t v) {
  for (int k = 0; k < n; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

// The byte offset and length that value i of the display type reaches.
bool reach(int32_t type, int32_t i, uint32_t& offset, uint32_t& length) {
  const uint32_t u = static_cast<uint32_t>(i);
  // Packed types answer with the whole group that holds the value. Value 13 of type 11 gives
  // offset 4 and length 4, and the reader or editor then picks nibble 13 % 8 = 5 of that word.
  switch (type) {
    case 1: offset = u; length = 1; return true;
    case 2: offset = u / 8; length = 1; return true;
    case 3: offset = u / 2; length = 1; return true;
    // Two 12-bit values share 3 bytes, so the division must come first: value 5 gives 5 / 2 * 3 =
    // 6, where 5 * 3 / 2 would give 7.
    case 4: offset = u / 2 * 3; length = 3; return true;
    case 5: offset = u * 2; length = 2; return true;
    case 6: offset = u * 3; length = 3; return true;
    case 7: offset = u / 24 * 3; length = 3; return true;
    case 8: offset = u * 4; length = 4; return true;
    case 9: offset = u / 32 * 4; length = 4; return true;
    case 10: offset = u / 2 * 4; length = 4; return true;
    case 11: offset = u / 8 * 4; length = 4; return true;
    default: return false;
  }
}

// The bytes of value i, or null when it lies outside the row or its target.
uint8_t* valueAt(const sRow& row, int32_t i, const Span& span) {
  // The count is checked as well as the span, because a value past the row's last one could still
  // lie inside the image, in the next field.
  if (i < 0 || i >= row.count || span.base == nullptr) return nullptr;
  uint32_t offset = 0, length = 0;
  if (!reach(row.type, i, offset, length)) return nullptr;
  // Written as a subtraction so that no sum can overflow; the first test keeps that subtraction
  // from wrapping. With size 10, offset 8 and length 4, 4 > 2 refuses the value.
  if (offset > span.size || length > span.size - offset) return nullptr;
  return span.base + offset;
}

// The span runs to the end of the image, not of the field. An offset at or past that end gives the
// empty span, for which valueAt() returns null.
Span imageSpan(const sRow& row, const sTarget& t) {
  if (t.image == nullptr || row.offset >= t.size) return {};
  return {t.image + row.offset, t.size - row.offset};
}

int32_t counterOf(const sRow& row) {
  cCardIF* card = Card();
  return card != nullptr ? card->getCounter(row.kind - kKIND_COUNTER_0) : 0;
}

bool formatBytes(const sRow& row, int32_t i, const uint8_t* p, char* out) {
  const uint32_t u = static_cast<uint32_t>(i);
  switch (row.type) {
    case 1: std::snprintf(out, kTextSize, "%02x", p[0]); return true;
    case 2: std::snprintf(out, kTextSize, "%s", (p[0] >> (u % 8) & 1u) != 0 ? "1" : "0"); return true;
    // Here the even value is the high nibble of its byte, whereas type 11 counts from the word's
    // lowest nibble up.
    case 3: std::snprintf(out, kTextSize, "%1X", (u % 2 == 0 ? p[0] >> 4 : p[0]) & 0xFu); return true;
    // The even value is the first byte plus the low nibble of the second; the odd one is the
    // second's high nibble plus the third byte. The bytes 34 12 AB show as 234 and ab1.
    case 4: {
      const uint32_t v = u % 2 == 0 ? p[0] | (p[1] & 0xFu) << 8 : (p[1] >> 4) | static_cast<uint32_t>(p[2]) << 4;
      std::snprintf(out, kTextSize, "%03x", v);
      return true;
    }
    case 5: std::snprintf(out, kTextSize, "%04x", readLE(p, 2)); return true;
    case 6: std::snprintf(out, kTextSize, "%06X", readLE(p, 3)); return true;
    case 7: std::snprintf(out, kTextSize, "%s", (readLE(p, 3) >> (u % 24) & 1u) != 0 ? "1" : "0"); return true;
    case 8: std::snprintf(out, kTextSize, "%08X", readLE(p, 4)); return true;
    case 9: std::snprintf(out, kTextSize, "%s", (readLE(p, 4) >> (u % 32) & 1u) != 0 ? "1" : "0"); return true;
    case 10:
      if (u % 2 == 0) {
        std::snprintf(out, kTextSize, "%02X", p[3]);
      } else {
        std::snprintf(out, kTextSize, "%06X", readLE(p, 3));
      }
      return true;
    case 11: std::snprintf(out, kTextSize, "%1X", readLE(p, 4) >> (4 * (u % 8)) & 0xFu); return true;
    default: return false;
  }
}

// Only the sign of d counts: a positive step sets the bit, a negative one clears it, and repeating
// the step changes nothing more.
void setBit(uint32_t& word, uint32_t bit, int32_t d) {
  if (d > 0) word |= 1u << bit;
  if (d < 0) word &= ~(1u << bit);
}

// Steps wrap inside the value's own width and leave the other values of its group as they were. ud
// holds a negative step modulo 2^32, so adding it subtracts: -1 on a type 5 value of 0000 stores
// ffff.
void editBytes(const sRow& row, int32_t i, int32_t d, uint8_t* p) {
  const uint32_t u = static_cast<uint32_t>(i);
  const uint32_t ud = static_cast<uint32_t>(d);
  switch (row.type) {
    case 1: p[0] = static_cast<uint8_t>(p[0] + ud); break;
    case 2: {
      uint32_t b = p[0];
      setBit(b, u % 8, d);
      p[0] = static_cast<uint8_t>(b);
      break;
    }
    case 3: {
      const bool high = u % 2 == 0;
      const uint32_t nibble = ((high ? p[0] >> 4 : p[0]) + ud) & 0xFu;
      p[0] = static_cast<uint8_t>(high ? (p[0] & 0x0Fu) | nibble << 4 : (p[0] & 0xF0u) | nibble);
      break;
    }
    case 4:
      if (u % 2 == 0) {
        // Only the low 12 bits of v are stored: FFF + 1 makes v 0x1000 and writes 000. The high
        // nibble of p[1] belongs to the odd value and is put back unchanged.
        const uint32_t v = (p[0] | (p[1] & 0xFu) << 8) + ud;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>((p[1] & 0xF0u) | (v >> 8 & 0xFu));
      } else {
        const uint32_t v = ((p[1] >> 4) | static_cast<uint32_t>(p[2]) << 4) + ud;
        p[1] = static_cast<uint8_t>((p[1] & 0x0Fu) | (v & 0xFu) << 4);
        p[2] = static_cast<uint8_t>(v >> 4);
      }
      break;
    case 5: writeLE(p, 2, readLE(p, 2) + ud); break;
    case 6: writeLE(p, 3, (readLE(p, 3) + ud) & 0xFFFFFFu); break;
    case 7: {
      uint32_t w = readLE(p, 3);
      setBit(w, u % 24, d);
      writeLE(p, 3, w);
      break;
    }
    case 8: writeLE(p, 4, readLE(p, 4) + ud); break;
    case 9: {
      uint32_t w = readLE(p, 4);
      setBit(w, u % 32, d);
      writeLE(p, 4, w);
      break;
    }
    case 10:
      if (u % 2 == 0) {
        p[3] = static_cast<uint8_t>(p[3] + ud);
      } else {
        // Three bytes are written, so a carry out of the low 24 bits does not reach p[3], the even
        // value.
        writeLE(p, 3, readLE(p, 3) + ud);
      }
      break;
    case 11: {
      const uint32_t shift = 4 * (u % 8);
      const uint32_t w = readLE(p, 4);
      const uint32_t nibble = ((w >> shift) + ud) & 0xFu;
      writeLE(p, 4, (w & ~(0xFu << shift)) | nibble << shift);
      break;
    }
    default: break;
  }
}

// Null means either a row of another target or a header copy that was not supplied. In the second
// case the callers find that the target is not the image either, and so neither show nor change
// anything.
uint32_t* wordOf(const sRow& row, const sTarget& t) {
  switch (row.target) {
    case kTARGET_MISC_FLAGS: return t.miscflags;
    case kTARGET_UPDATE_STAMP: return t.updatestamp;
    case kTARGET_GENERATION: return t.generation;
    default: return nullptr;
  }
}

}  // namespace

const std::vector<sRow>& dv() {
  static const std::vector<sRow> rows = makeRows();
  return rows;
}

const std::vector<sLine>& lines() {
  static const std::vector<sLine> table = makeLines();
  return table;
}

bool format(const sRow& row, int32_t i, const sTarget& target, char* out) {
  // Clearing the whole buffer first ends the text rows and leaves out empty on each return of
  // false.
  std::memset(out, 0, kTextSize);
  if (i < 0 || i >= row.count) return false;
  if (row.target == kTARGET_COUNTER) {
    std::snprintf(out, kTextSize, "%04x", static_cast<unsigned>(counterOf(row)) & 0xFFFFu);
    return true;
  }
  if (row.type == 12) {
    const Span span = row.target == kTARGET_IMAGE ? imageSpan(row, target) : Span{};
    // A text is all or nothing: if the image ends inside the field, no part of it is shown.
    if (span.base == nullptr || static_cast<uint32_t>(row.count) > span.size) return false;
    const uint32_t n = static_cast<uint32_t>(row.count) < kTextSize - 1 ? static_cast<uint32_t>(row.count) : kTextSize - 1;
    std::memcpy(out, span.base, n);
    return true;
  }
  if (uint32_t* word = wordOf(row, target)) {
    const WordBytes bytes(word);
    // The cast only serves Span's non-const pointer: formatBytes() reads the copy and store() is
    // not called, so the header word stays as it is.
    const uint8_t* p = valueAt(row, i, Span{const_cast<uint8_t*>(bytes.bytes), 4});
    return p != nullptr && formatBytes(row, i, p, out);
  }
  const uint8_t* p = row.target == kTARGET_IMAGE ? valueAt(row, i, imageSpan(row, target)) : nullptr;
  return p != nullptr && formatBytes(row, i, p, out);
}

void edit(const sRow& row, int32_t i, int32_t d, const sTarget& target) {
  // This turns away texts, counters and the action rows' type 0. The row's kind is not looked at,
  // so keeping read-only and check rows unedited is up to the caller.
  if (d == 0 || row.type < 1 || row.type > 11) return;
  if (uint32_t* word = wordOf(row, target)) {
    WordBytes bytes(word);
    if (uint8_t* p = valueAt(row, i, Span{bytes.bytes, 4})) {
      editBytes(row, i, d, p);
      bytes.store();
    }
    return;
  }
  if (row.target != kTARGET_IMAGE) return;
  if (uint8_t* p = valueAt(row, i, imageSpan(row, target))) editBytes(row, i, d, p);
}

}  // namespace cardview
