// cAvatarItem: the catalogue of avatar dress-up items (a part of one layer in one colour or
// variant) for the two body types, with the rules of which items can be won (paid plays,
// patch level, event mask) and the ten-slot lottery of the avatar slot game. Everything is
// class-wide: one catalogue selection at a time, on the game thread.
//
// The tables are the game's data: 391 entries for body type 0 and 389 for body type 1, entry 0
// the mannequin; each in a Shift-JIS form (names in Japanese and English) and a UTF-8 form
// (Japanese and Chinese). An item's id is its index.
#pragma once

#include <cstdint>

class cAvatarData;

struct sAvatarPart {
  int32_t layer;   // 1..7
  int32_t number;  // within the layer
  const char* name;
  const char* name2;  // in the table's second language
};

struct sAvatarItemEntry {
  int32_t index;
  const sAvatarPart* part;
  int32_t paid;    // only when the play is paid for
  int32_t rarity;  // 0 common, 1 uncommon, 2 rare (read clamped)
  int32_t patch;   // available from this patch level; below 0: only in events, by mask
  uint32_t eventMask;
  const char* variant;
  const char* variant2;
};

class cAvatarItem {
public:
  static constexpr int kMaxItems = 391;
  static constexpr int kSlots = 10;
  static constexpr int kCandidates = 25;
  static constexpr int kNameSize = 64;  // the name buffers' size
  static const int kItemCount[2];  // 391, 389

  // The tables: [body type][0 Shift-JIS, 1 UTF-8].
  static const sAvatarItemEntry* table(int bodyType, bool utf8);
  static int count(int bodyType);

  // Selects the body type's tables, clears the slots, clamps the patch level to 0..4 and
  // rebuilds the active list and the pools. The four-argument form leaves out what the
  // wearer (the session player's avatar, setWearer) already wears; the five-argument form the
  // seven ids of exclude.
  static void set(int bodyType, bool paid, int patch, uint32_t eventMask);
  static void set(int bodyType, bool paid, int patch, uint32_t eventMask, const long* exclude);
  // The avatar whose items the four-argument set leaves out; null: none.
  static void setWearer(const cAvatarData* wearer) { _pWearer = wearer; }

  // Item ids; 0 outside the lists.
  static int getActiveItem(int n);
  static int getActiveCount() { return _activeCount; }
  static int getSlotItem(int n);
  static int getPoolItem(int rarity, int n);
  static int getPoolCount(int rarity);
  // Slot k = active item n + k, cyclically.
  static void setBingoItem(int n);
  // The slots from a shuffle of 25 candidates drawn from the shuffled pools (the engine's
  // Mersenne twister).
  static void setLottery();

  // -1 for n outside 1..count - 1.
  static int getidxpartno(int n);
  static int getidxcatno(int n);
  static int getIndexRare(int n);
  // "part (variant)" in Japanese, or in the table's second language when the cabinet's
  // language asks for it; the three-argument forms split the part name and the bracketed
  // variant. All return the item's layer (-1 for no item; the buffers are then empty).
  // Buffers of kNameSize bytes.
  static int getidxname(char* buffer, int n);
  static int getidxname(char* part, char* variant, int n);
  static int getidxnameUTF8(char* buffer, int n);
  static int getidxnameUTF8(char* part, char* variant, int n);

  static bool _paid;
  static int _patch;
  static uint32_t _event;
  static int _bodyType;
  static const sAvatarItemEntry* _pTable;
  static int _active[kMaxItems];
  static int _activeCount;
  static int _pool[3][kMaxItems];
  static int _poolCount[3];
  static int _slot[kSlots];

private:
  static void build(int bodyType, bool paid, int patch, uint32_t eventMask, const long* exclude, const cAvatarData* wearer);
  static const cAvatarData* _pWearer;
};
