// The avatar item tables and the pools and lottery over them.
#include "game/playerdata/AvatarItem.h"

#include "engine/math/zirn_random_core.h"
#include "game/playerdata/Avatar.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "text/CodeUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

// Builds the item tables once, filters them into lists of winnable items, and draws the ten slots
// from those lists. The first table request constructs both body types in both text forms, and
// every later lookup points into that storage. A set call must come before the slot and pool
// functions, because it picks the body type, fills the active list and splits the same ids into
// three rarity pools. setBingoItem then reads the active list, while setLottery reshuffles the
// pools in place. The name and index lookups need no set call, since they fall back to the table
// of the current body type.
const int cAvatarItem::kItemCount[2] = {391, 389};

bool cAvatarItem::_paid = false;
int cAvatarItem::_patch = 0;
uint32_t cAvatarItem::_event = 0;
int cAvatarItem::_bodyType = 0;
// Null until the first build or lookup; entry() then picks the Shift-JIS table of _bodyType.
const sAvatarItemEntry* cAvatarItem::_pTable = nullptr;
// Ids in ascending order as build found them. setLottery does not disturb this order, so
// setBingoItem still walks neighbouring ids after a lottery.
int cAvatarItem::_active[kMaxItems] = {};
int cAvatarItem::_activeCount = 0;
// The active ids again, split by clamped rarity. Each id sits in exactly one pool.
int cAvatarItem::_pool[3][kMaxItems] = {};
int cAvatarItem::_poolCount[3] = {};
int cAvatarItem::_slot[kSlots] = {};
// Borrowed, not owned: the avatar must stay alive as long as the four-argument set can be called.
const cAvatarData* cAvatarItem::_pWearer = nullptr;

namespace {

// The catalogue's words: {Japanese, English, Chinese}, written as UTF-8 here; the Shift-JIS
// tables get the Japanese converted.
struct Words {
  const char* ja;
  const char* en;
  const char* cn;
};
// Row 0 is blank so that a layer number indexes its own words.
constexpr Words kLayers[8] = {
    {"", "", ""},
    {"肌", "Skin", "皮肤"},          {"服", "Clothes", "服装"},       {"顔", "Face", "脸"},
    {"髪型", "Hair", "发型"},        {"メガネ", "Glasses", "眼镜"},   {"帽子", "Hat", "帽子"},
    {"アクセサリー", "Accessory", "饰品"},
};
// The position decides the rarity: 0 to 2 are common, 3 and 4 uncommon, 5 rare. Reordering the
// colours would change the odds.
constexpr Words kVariants[6] = {
    {"赤", "Red", "红"}, {"青", "Blue", "蓝"},   {"緑", "Green", "绿"},
    {"黒", "Black", "黑"}, {"白", "White", "白"}, {"金", "Gold", "金"},
};
constexpr Words kMannequin = {"マネキン", "Mannequin", "人体模型"};
// Parts per layer 1..7 of the two body types; body type 1's layer 7 has a ninth part in four
// variants only.
constexpr int kParts[2][8] = {{0, 10, 10, 9, 9, 9, 9, 9}, {0, 10, 10, 9, 9, 9, 9, 9}};
constexpr int kShortPartVariants = 4;

// Goes through UCS-2 in fixed buffers: at most 127 units are decoded, leaving room for the
// terminator set here.
std::string toSjis(const char* utf8) {
  unsigned short ucs[128];
  const int bytes = dastel::CodeUtils::decodeStrUTF8toUCS2(ucs, utf8, static_cast<int>(std::strlen(utf8)) + 1,
                                                          sizeof ucs - 2);
  ucs[std::min(bytes / 2, 127)] = 0;
  char out[256];
  dastel::CodeUtils::convertStrUCS2toSJIS(out, ucs, sizeof out);
  return out;
}

struct Tables {
  // A deque because push_back leaves existing elements where they are. The entries hold raw
  // pointers into these strings and parts, which a growing vector would leave dangling.
  std::deque<std::string> text;  // stable storage of every name
  std::deque<sAvatarPart> parts;
  sAvatarItemEntry entries[2][2][cAvatarItem::kMaxItems] = {};

  const char* keep(std::string s) {
    text.push_back(std::move(s));
    return text.back().c_str();
  }

  // Ids come from the nesting order of layer, part and colour, so changing a loop or a part count
  // renumbers what follows. Layer 1 has 10 parts of 6 colours and takes ids 1 to 60, layer 2 takes
  // 61 to 120, and layer 7 begins at 337. Body type 0 ends at 390; body type 1 ends at 388 because
  // its last accessory has four colours.
  Tables() {
    for (int body = 0; body < 2; ++body) {
      for (int form = 0; form < 2; ++form) {
        const bool utf8 = form == 1;
        auto first = [&](const Words& w) { return utf8 ? keep(w.ja) : keep(toSjis(w.ja)); };
        auto second = [&](const Words& w) { return utf8 ? keep(w.cn) : keep(w.en); };
        sAvatarItemEntry* e = entries[body][form];
        parts.push_back({1, 0, first(kMannequin), second(kMannequin)});
        // The mannequin takes index 0, which the lists use for "no item"; build and entry() both
        // start at 1.
        e[0] = {0, &parts.back(), 0, 0, 0, 0, keep(""), keep("")};
        int index = 1;
        for (int layer = 1; layer <= 7; ++layer) {
          const int partCount = kParts[body][layer];
          for (int number = 0; number < partCount; ++number) {
            const char letter[2] = {static_cast<char>('A' + number), '\0'};
            const Words& l = kLayers[layer];
            parts.push_back({layer, number, keep(std::string(first(l)) + letter), keep(std::string(second(l)) + letter)});
            const sAvatarPart* part = &parts.back();
            const bool shortPart = body == 1 && layer == 7 && number == partCount - 1;
            const int variants = shortPart ? kShortPartVariants : 6;
            for (int v = 0; v < variants && index < cAvatarItem::kItemCount[body]; ++v, ++index) {
              sAvatarItemEntry& item = e[index];
              item.index = index;
              item.part = part;
              // Parts D and H of every layer, numbers 3 and 7.
              item.paid = number % 4 == 3 ? 1 : 0;
              item.rarity = v == 5 ? 2 : v >= 3 ? 1 : 0;
              // Hats came with the patches; the last accessory of each body is an event item.
              item.patch = layer == 6 ? number % 5 : 0;
              item.eventMask = 0;
              if (layer == 7 && number == partCount - 1) {
                item.patch = -1;
                // Colours share three event bits: 0 and 3 use bit 0, 1 and 4 use bit 1, 2 and 5
                // use bit 2.
                item.eventMask = 1u << (v % 3);
              }
              item.variant = first(kVariants[v]);
              item.variant2 = second(kVariants[v]);
            }
          }
        }
      }
    }
  }
};

// Constructed on the first call and kept until the program ends, so pointers handed out stay
// valid.
const Tables& tables() {
  static const Tables t;
  return t;
}

int clampRarity(int r) { return r < 0 ? 0 : r > 2 ? 2 : r; }

// The common range check of the lookups: null for the mannequin, for negative numbers and for ids
// past the current body type's last item.
const sAvatarItemEntry* entry(int n) {
  if (cAvatarItem::_pTable == nullptr) cAvatarItem::_pTable = cAvatarItem::table(cAvatarItem::_bodyType, false);
  if (n < 1 || n >= cAvatarItem::count(cAvatarItem::_bodyType)) return nullptr;
  return &cAvatarItem::_pTable[n];
}

void shuffle(int* list, int n) {
  // Position i - 1 swaps with a random position from 0 to i - 1, which gives a full shuffle in one
  // pass. An empty list draws no random number.
  for (int i = 1; i <= n; ++i) std::swap(list[i - 1], list[_sRandom::getRandMT_U32() % static_cast<uint32_t>(i)]);
}

// Without a configuration the UTF-8 names stay Japanese.
bool chinese() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese;
}

// Copies with truncation into a name buffer.
void copyText(char* out, const char* text) {
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(cAvatarItem::kNameSize - 1));
  std::memcpy(out, text, n);
  out[n] = '\0';
}

// Writes the names of item n of the given form; the layer or -1.
int names(char* part, char* variant, int n, bool utf8, bool joined) {
  // Cleared before the lookup, so a caller that ignores -1 still reads empty strings.
  if (part != nullptr) part[0] = '\0';
  if (variant != nullptr) variant[0] = '\0';
  const sAvatarItemEntry* e = entry(n);
  if (e == nullptr || part == nullptr) return -1;
  const sAvatarItemEntry& item = cAvatarItem::table(cAvatarItem::_bodyType, utf8)[n];
  const bool second = utf8 ? chinese() : isLanguageEnglish();
  const char* partName = second ? item.part->name2 : item.part->name;
  const char* variantName = second ? item.variant2 : item.variant;
  // A full-width space before the bracket in Shift-JIS.
  const char* format = utf8 ? " ( %s)" : "\x81\x40(%s)";
  char bracketed[96];
  std::snprintf(bracketed, sizeof bracketed, format, variantName);
  if (joined) {
    const std::string both = std::string(partName) + bracketed;
    copyText(part, both.c_str());
  } else {
    copyText(part, partName);
    if (variant != nullptr) copyText(variant, bracketed);
  }
  return item.part->layer;
}

}  // namespace

const sAvatarItemEntry* cAvatarItem::table(int bodyType, bool utf8) {
  return tables().entries[bodyType == 1 ? 1 : 0][utf8 ? 1 : 0];
}

int cAvatarItem::count(int bodyType) { return kItemCount[bodyType == 1 ? 1 : 0]; }

void cAvatarItem::build(int bodyType, bool paid, int patch, uint32_t eventMask, const long* exclude,
                        const cAvatarData* wearer) {
  _bodyType = bodyType == 1 ? 1 : 0;
  _pTable = table(_bodyType, false);
  _paid = paid;
  _patch = std::clamp(patch, 0, 4);
  _event = eventMask;
  std::fill(std::begin(_slot), std::end(_slot), 0);
  _activeCount = 0;
  _poolCount[0] = _poolCount[1] = _poolCount[2] = 0;
  const int n = count(_bodyType);
  for (int i = 1; i < n; ++i) {
    const sAvatarItemEntry& e = _pTable[i];
    if (e.paid != 0 && !_paid) continue;
    // A patch of 0 or more is a minimum level and ignores events; a negative one ignores the level
    // and needs a shared event bit. A hat with patch 3 is skipped at level 2, and an item with
    // mask 2 is skipped when the event mask is 5.
    if (e.patch >= 0 ? e.patch > _patch : (e.eventMask & _event) == 0) continue;
    // exclude must point to seven readable ids; zeros in it match nothing, as i starts at 1.
    if (exclude != nullptr && std::find(exclude, exclude + 7, static_cast<long>(i)) != exclude + 7) continue;
    if (wearer != nullptr && wearer->havePartsID(i)) continue;
    _active[_activeCount++] = i;
    const int r = clampRarity(e.rarity);
    _pool[r][_poolCount[r]++] = i;
  }
}

void cAvatarItem::set(int bodyType, bool paid, int patch, uint32_t eventMask) {
  build(bodyType, paid, patch, eventMask, nullptr, _pWearer);
}

void cAvatarItem::set(int bodyType, bool paid, int patch, uint32_t eventMask, const long* exclude) {
  build(bodyType, paid, patch, eventMask, exclude, nullptr);
}

int cAvatarItem::getActiveItem(int n) { return n >= 0 && n < _activeCount ? _active[n] : 0; }
int cAvatarItem::getSlotItem(int n) { return n >= 0 && n < kSlots ? _slot[n] : 0; }
int cAvatarItem::getPoolItem(int rarity, int n) {
  if (rarity < 0 || rarity > 2 || n < 0 || n >= _poolCount[rarity]) return 0;
  return _pool[rarity][n];
}
int cAvatarItem::getPoolCount(int rarity) { return rarity >= 0 && rarity <= 2 ? _poolCount[rarity] : 0; }

void cAvatarItem::setBingoItem(int n) {
  for (int k = 0; k < kSlots; ++k) {
    if (_activeCount == 0) {
      _slot[k] = 0;
      continue;
    }
    // Wraps around, so fewer than ten active items repeat. With 12 active items and n = -1, slot 0
    // gets remainder -1, corrected to index 11.
    int i = (n + k) % _activeCount;
    if (i < 0) i += _activeCount;
    _slot[k] = _active[i];
  }
}

// Candidates 0 to 2 are rare, 3 to 9 uncommon and 10 to 24 common, and the second shuffle decides
// which ten of the 25 reach the slots.
void cAvatarItem::setLottery() {
  for (int r = 0; r < 3; ++r) shuffle(_pool[r], _poolCount[r]);
  int candidates[kCandidates];
  for (int p = 0; p < kCandidates; ++p) {
    const int rarity = p < 3 ? 2 : p < 10 ? 1 : 0;
    // The candidate's own position is the pool index, so the uncommon draw reads entries 3 to 9 of
    // its shuffled pool. Where a pool is shorter the candidate is 0, and a slot can therefore be
    // empty. No item appears twice.
    candidates[p] = p < _poolCount[rarity] ? _pool[rarity][p] : 0;
  }
  shuffle(candidates, kCandidates);
  std::copy(candidates, candidates + kSlots, _slot);
}

int cAvatarItem::getidxpartno(int n) {
  const sAvatarItemEntry* e = entry(n);
  return e != nullptr ? e->part->layer : -1;
}

// Counts from 0 within the layer: item 62 is the second colour of the first clothes part, so this
// gives 0 and getidxpartno gives 2.
int cAvatarItem::getidxcatno(int n) {
  const sAvatarItemEntry* e = entry(n);
  return e != nullptr ? e->part->number : -1;
}

// Uses the same clamp as build, so the result names the pool that would hold the item.
int cAvatarItem::getIndexRare(int n) {
  const sAvatarItemEntry* e = entry(n);
  return e != nullptr ? clampRarity(e->rarity) : -1;
}

int cAvatarItem::getidxname(char* buffer, int n) { return names(buffer, nullptr, n, false, true); }
int cAvatarItem::getidxname(char* part, char* variant, int n) { return names(part, variant, n, false, false); }
int cAvatarItem::getidxnameUTF8(char* buffer, int n) { return names(buffer, nullptr, n, true, true); }
int cAvatarItem::getidxnameUTF8(char* part, char* variant, int n) { return names(part, variant, n, true, false); }
