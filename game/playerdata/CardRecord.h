// The player's card record: 1,334 bytes, 667 little-endian words in five CRC-protected blocks
// (the container is cCardIF's), and the one place that knows what every byte holds. The field
// list below names each field with its offset, kind, element width and count; cCardRecord
// reads and writes fields of a record image by name, packs the values the card packs (the
// u24 counters, the avatar's seven 12-bit item ids, the time-attack slot byte whose bit 4 is
// shared with section time 1's bit 16, the big-endian section blob, the battle records'
// no-contest word), and converts records of older versions to the current one.
//
// Version words: 0x5210 the current record, 0x5200 the previous version of this edition,
// 0x4109 the predecessor edition's record (read whole, 1,808 bytes: its words 0 to 87 and its
// car records lie where the current record has them, its owned-item flags at 0x4DA and their
// count at 0x50C), 0x1000 a card whose inheritance is still being written.
//
// The image is outside data: a view never reaches past its size, counts and indices are
// checked (a field outside the view, or an element past the field's count, reads 0 and is
// not written), and texts are cut inside their field.
#pragma once

#include <cstdint>

#include "game/playerdata/CarSpec.h"

struct sTimeAttackRecord;
struct sBattleRecord;

// Field kinds: an unsigned little-endian number of 1 to 4 bytes, a NUL-terminated text, a block
// of bytes.
#define VANTOR_CARD_KIND_UINT 0
#define VANTOR_CARD_KIND_TEXT 1
#define VANTOR_CARD_KIND_BYTES 2

// id, name, offset, kind, width of one element in bytes, element count.
#define VANTOR_CARD_RECORD_FIELDS(F)                                            \
  /* Header, words 0 to 39, no CRC */                                           \
  F(BASIC_DATA_VER, "Basic.dataVer", 0x000, UINT, 2, 1)                         \
  F(BASIC_ISSUED_STORE, "Basic.issuedStore", 0x002, UINT, 2, 1)                 \
  F(BASIC_USER_ID, "Basic.userID", 0x004, UINT, 4, 1)                           \
  F(BASIC_HOME_AREA_ID, "Basic.homeAreaID", 0x008, UINT, 2, 1)                  \
  F(BASIC_AVATAR_TYPE, "Basic.nAvatarType", 0x00A, UINT, 1, 1)                  \
  F(BASIC_PREV_CARD_ID, "Basic.prevCardID", 0x00C, UINT, 4, 1)                  \
  F(BASIC_ISSUED_STORE_NAME, "Basic.issuedStoreName", 0x010, TEXT, 64, 1)       \
  /* Basic block, words 40 to 86, CRC in word 87 */                             \
  F(BASIC_CONFIG_FLAGS, "Basic.ConfigFlags", 0x050, UINT, 3, 1)                 \
  F(BASIC_CLASS, "Basic.nClass", 0x053, UINT, 1, 1)                             \
  F(BASIC_CURRENT_CAR, "Basic.currentCar", 0x055, UINT, 1, 1)                   \
  F(BASIC_NUM_CARS, "Basic.numCars", 0x056, UINT, 1, 1)                         \
  F(BASIC_TOTAL_BOUGHT, "Basic.totalBought", 0x057, UINT, 1, 1)                 \
  F(BASIC_CLASS_PARAMS, "Basic.nClassParams", 0x058, UINT, 1, 1)                \
  F(BASIC_AVATAR_POINT, "Basic.nAvatarPoint", 0x059, UINT, 1, 1)                \
  F(BASIC_TOTAL_RACE, "Basic.totalRace", 0x05A, UINT, 3, 1)                     \
  F(BASIC_CLASS_POINT, "Basic.nClassPoint", 0x05D, UINT, 3, 1)                  \
  F(BASIC_TEAM_ID, "Basic.teamID", 0x060, UINT, 4, 1)                           \
  F(BASIC_FIRST_CARD_ID, "Basic.firstCardID", 0x064, UINT, 4, 1)                \
  F(BASIC_TEAM_FLAG, "Basic.teamFlag", 0x068, UINT, 4, 1)                       \
  F(BASIC_DRV_FLAGS, "Basic.drvFlags", 0x06C, UINT, 4, 1)                       \
  F(BASIC_DRV_POINT, "Basic.drvPoint", 0x070, UINT, 4, 1)                       \
  F(BASIC_AVATAR_LAYER_INFO, "Basic.avatarLayerInfo", 0x074, BYTES, 12, 1)      \
  F(BASIC_TEAM_NAME, "Basic.teamName", 0x080, TEXT, 32, 1)                      \
  F(BASIC_DRIVER_NAME, "Basic.driverName", 0x0A0, TEXT, 14, 1)                  \
  F(BASIC_CRC01, "Basic.CRC01", 0x0AE, UINT, 2, 1)                              \
  /* Progress block 1, words 88 to 231, CRC in word 232 */                      \
  F(PROGR_CAR_SPEC, "Progr.carSpec", 0x0B0, BYTES, 96, 3)                       \
  F(PROGR_CRC11, "Progr.CRC11", 0x1D0, UINT, 2, 1)                              \
  /* Progress block 2, words 233 to 470, CRC in word 471 */                     \
  F(PROGR_RESERVED, "Progr.reserved", 0x1D2, BYTES, 104, 1)                     \
  F(PROGR_STORY_FLAG, "Progr.storyFlag", 0x23A, UINT, 2, 1)                     \
  F(PROGR_STORY_ROUNDS, "Progr.storyRounds", 0x23C, UINT, 1, 1)                 \
  F(PROGR_RIVAL_CHALLENGE_CTR, "Progr.rivalChallengeCtr", 0x23D, UINT, 1, 1)    \
  F(PROGR_CONQ_RIVALS, "Progr.conqRivals", 0x23E, UINT, 4, 12)                  \
  F(PROGR_CONQ_COURSES, "Progr.conqCourses", 0x26E, UINT, 2, 1)                 \
  F(PROGR_ATTACK_TIME_PACK, "Progr.attackTimePack", 0x270, UINT, 4, 48)         \
  F(PROGR_ATTACK_CAR_ID, "Progr.attackCarID", 0x330, UINT, 2, 48)               \
  F(PROGR_NET_VS_GAMES, "Progr.netVsGames", 0x390, UINT, 4, 1)                  \
  F(PROGR_NET_WINS, "Progr.netWins", 0x394, UINT, 4, 1)                         \
  F(PROGR_NET_NC, "Progr.netNC", 0x398, UINT, 2, 1)                             \
  F(PROGR_NET_NOW_CNT_WINS, "Progr.netNowCntWins", 0x39A, UINT, 2, 1)           \
  F(PROGR_NET_CNT_WIN_MAX, "Progr.netCntWinMax", 0x39C, UINT, 2, 1)             \
  F(PROGR_STORE_VS_GAMES, "Progr.storeVsGames", 0x39E, UINT, 4, 1)              \
  F(PROGR_STORE_WINS, "Progr.storeWins", 0x3A2, UINT, 4, 1)                     \
  F(PROGR_STORE_NC, "Progr.storeNC", 0x3A6, UINT, 2, 1)                         \
  F(PROGR_STORE_NOW_CNT_WINS, "Progr.storeNowCntWins", 0x3A8, UINT, 2, 1)       \
  F(PROGR_STORE_CNT_WIN_MAX, "Progr.storeCntWinMax", 0x3AA, UINT, 2, 1)         \
  F(PROGR_SHOP_EXEC_DISPARITY, "Progr.shopExecDisparity", 0x3AC, UINT, 1, 1)    \
  F(PROGR_PREV_SHOP_EXEC_MODE, "Progr.prevShopExecMode", 0x3AD, UINT, 1, 1)     \
  F(PROGR_CRC12, "Progr.CRC12", 0x3AE, UINT, 2, 1)                              \
  /* Extra block 1, words 472 to 520, CRC in word 521 */                        \
  F(EXTRA_PARTS_STOCKER_CAR_IDX, "Extra.partsStockerCarIdx", 0x3B0, UINT, 2, 3) \
  F(EXTRA_PARTS_STOCKER, "Extra.partsStocker", 0x3B6, UINT, 2, 45)              \
  F(EXTRA_PARTS_STOCKER_POS, "Extra.partsStockerPos", 0x410, UINT, 1, 2)        \
  F(EXTRA_CRC21, "Extra.CRC21", 0x412, UINT, 2, 1)                              \
  /* Extra block 2, words 522 to 665, CRC in word 666 */                        \
  F(EXTRA_TA_SECT_BLOB, "Extra.taSectBlob", 0x414, BYTES, 6, 48)                \
  F(EXTRA_CRC22, "Extra.CRC22", 0x534, UINT, 2, 1)                              \
  /* The predecessor edition's record only (1,808 bytes) */                     \
  F(PLEVO_OWNED_ITEM_FLAGS, "Plevo.ownedItemFlags", 0x4DA, BYTES, 1, 50)        \
  F(PLEVO_OWNED_ITEM_COUNT, "Plevo.ownedItemCount", 0x50C, UINT, 2, 1)

enum CARD_FIELD : int32_t {
#define VANTOR_CARD_FIELD_ID(id, name, offset, kind, width, count) kCF_##id,
  VANTOR_CARD_RECORD_FIELDS(VANTOR_CARD_FIELD_ID)
#undef VANTOR_CARD_FIELD_ID
      kCARD_FIELD_COUNT
};

struct sCardField {
  const char* name;
  uint32_t offset;
  int32_t kind;    // VANTOR_CARD_KIND_*
  uint32_t width;  // bytes of one element
  uint32_t count;
  constexpr uint32_t size() const { return width * count; }
};

class cCardRecord {
public:
  static constexpr uint32_t kSize = 1334;
  static constexpr uint32_t kPlevoSize = 1808;
  static constexpr uint32_t kHeaderSize = 176;  // words 0 to 87
  static constexpr uint32_t kProgressOffset = 0x0B0;
  static constexpr int32_t kCarCount = 3;
  static constexpr int32_t kRivalWords = 12;
  static constexpr int32_t kRecordSlots = 48;
  static constexpr int32_t kStockIds = 45;
  static constexpr int32_t kAvatarItems = 7;
  static constexpr int32_t kOwnedItemFlags = 50;

  static constexpr uint16_t kVERSION_CURRENT = 0x5210;
  static constexpr uint16_t kVERSION_PREVIOUS = 0x5200;
  static constexpr uint16_t kVERSION_PREDECESSOR = 0x4109;
  static constexpr uint16_t kVERSION_INHERITING = 0x1000;

  static constexpr uint16_t kStoreNotLoggedIn = 0xF000;
  static constexpr uint16_t kStoreNone = 0xFFFF;
  static constexpr uint32_t kU24Max = 0xFFFFFF;
  static constexpr uint32_t kDrvFlagOwnedByCard = 0x40;
  static constexpr uint32_t kDrvFlagRegion = 0x80;

  enum BATTLE_RECORD : int32_t { kBATTLE_NET = 0, kBATTLE_STORE = 1 };

#define VANTOR_CARD_FIELD_ROW(id, name, offset, kind, width, count) \
  sCardField{name, offset, VANTOR_CARD_KIND_##kind, width, count},
  static constexpr sCardField kFields[kCARD_FIELD_COUNT] = {VANTOR_CARD_RECORD_FIELDS(VANTOR_CARD_FIELD_ROW)};
#undef VANTOR_CARD_FIELD_ROW
  static const sCardField& field(CARD_FIELD f) { return kFields[f]; }
  // The field of a name, null when there is none.
  static const sCardField* findField(const char* name);

  // A view on an image of size bytes (the current record or the predecessor's).
  cCardRecord(uint8_t* bytes, uint32_t size) : m_pBytes(bytes), m_Size(bytes != nullptr ? size : 0) {}
  uint8_t* data() const { return m_pBytes; }
  uint32_t size() const { return m_Size; }

  // The whole image zeroed; bytes from first to the end zeroed.
  void clear() { clearFrom(0); }
  void clearFrom(uint32_t first);

  // ---- Fields ----
  // Element index of field f; 0 when it lies outside the view or past the count.
  uint32_t get(CARD_FIELD f, int32_t index = 0) const;
  // The low bytes of value (the field's width); nothing outside the view or past the count.
  void set(CARD_FIELD f, uint32_t value, int32_t index = 0);
  // value capped at the field's largest (0xFFFFFF for a u24).
  void setCapped(CARD_FIELD f, uint64_t value, int32_t index = 0);
  // The element's bytes; null outside the view.
  const uint8_t* bytes(CARD_FIELD f, int32_t index = 0) const;
  uint8_t* bytes(CARD_FIELD f, int32_t index = 0);
  void fill(CARD_FIELD f, uint8_t byte);
  // The text: at most the field's width - 1 bytes (and outSize - 1), up to its first NUL.
  void getText(CARD_FIELD f, char* out, int32_t outSize) const;
  // At most width - 1 bytes of text, a NUL, the rest of the field zeroed.
  void setText(CARD_FIELD f, const char* text);
  bool isTextEmpty(CARD_FIELD f) const;

  // ---- Packed values ----
  uint16_t getVersion() const { return static_cast<uint16_t>(get(kCF_BASIC_DATA_VER)); }
  void setVersion(uint16_t version) { set(kCF_BASIC_DATA_VER, version); }
  // User id 0 or 0xFFFFFFFF.
  bool isOffline() const;
  // The card's car count, at most the three car records it holds.
  int32_t getCarCount() const;
  // Item k (0 to 6) of the avatar's twelve-bit ids; -1 outside.
  int32_t getAvatarItem(int32_t k) const;
  void setAvatarItem(int32_t k, int32_t id);
  // Car record slot (0 to 2); false (car unchanged) outside.
  bool getCar(int32_t slot, cCarSpec& car) const;
  void setCar(int32_t slot, const cCarSpec& car);
  // Slot's car id, slot byte as flags and 24-bit time; section times 0, extra words 0xFFFF.
  void getTimeAttack(int32_t slot, sTimeAttackRecord& record) const;
  // Slot's three section times: the blob's low 16 bits and bit 16 from the slot byte.
  void getTimeAttackSections(int32_t slot, sTimeAttackRecord& record) const;
  // The whole slot: car id, time (at most 24 bits), slot byte and section blob; a record
  // without a time keeps its flag bits and writes a zero blob.
  void setTimeAttack(int32_t slot, const sTimeAttackRecord& record);
  void getBattle(BATTLE_RECORD kind, sBattleRecord& record) const;
  void setBattle(BATTLE_RECORD kind, const sBattleRecord& record);

  // ---- Set-ups and versions ----
  // Words 0 to 87 copied from another image.
  void copyHeaderFrom(const cCardRecord& other);
  // A manager's empty image (after clear): offline user, no card ids, no issuing store, an
  // empty parts stock.
  void setupEmpty();
  // A new or interim card: words 0 to 87 zeroed, then the current version, no store, offline
  // user, no card ids.
  void setupNewRecord();
  // Offline to online: the user id; a card issued while not logged in takes the store.
  void convertOfflineToOnline(int32_t userID, uint32_t placeId, const char* storeName);
  // The record's part of the conversion from 0x5200: both battle records and the cars' battle
  // and run counters zeroed, and the region bit set when it is clear and the cabinet issues
  // region cards. True when the region bit was set now.
  bool convertFrom5200(bool cardRegion);
  // The conversion from 0x4109 of a record whose header came from the predecessor card, with
  // the predecessor's whole record (its car records and, in its prevCardID slot, its card's id).
  void convertFrom4109(const cCardRecord& predecessor, uint32_t placeId, const char* storeName, bool cardRegion,
                       int32_t insertedCardID);

private:
  uint32_t elementOffset(CARD_FIELD f, int32_t index) const;  // kSize * 2 when outside

  uint8_t* m_pBytes;
  uint32_t m_Size;
};
