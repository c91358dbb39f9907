// The access-code scheme: the check number from the permuted digest, the deck cipher over the
// digits, and the comparison of a typed code with the code its number makes again.
#include "game/playerdata/AccessCode.h"

#include "game/util/MD5.h"

#include <cstring>

namespace {

// Defaults of this program's own scheme.
constexpr ACKEY_SCHEME kDefaultScheme = {
    {7, 15, 2, 21, 11, 19, 4, 13, 1, 17, 9, 22, 6, 20, 3, 14, 10, 18, 5, 12, 16, 8},
    0x5A3C96E1u,
};

ACKEY_SCHEME g_scheme = kDefaultScheme;

int cardValue(uint8_t card) { return card >= kACKEY_JOKER_A ? kACKEY_JOKER_A : card; }

bool isDigits(const char* text, int n) {
  for (int i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

const char ACKEY_DefaultPermutation[17] = "B3E805D1A7F294C6";
const char ACKEY_DefaultPrefix[6] = "30817";

const ACKEY_SCHEME& ACKEY_DefaultScheme() { return kDefaultScheme; }
const ACKEY_SCHEME& ACKEY_GetScheme() { return g_scheme; }

bool ACKEY_SetScheme(const ACKEY_SCHEME& scheme) {
  bool seen[kACKEY_DECK_SIZE + 1] = {};
  for (uint8_t card : scheme.deck) {
    if (card < 1 || card > kACKEY_DECK_SIZE || seen[card]) return false;
    seen[card] = true;
  }
  g_scheme = scheme;
  return true;
}

int hex2int(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void ac_itoa(uint64_t number, char* text, int n) {
  for (int i = n - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  text[n < 0 ? 0 : n] = '\0';
}

bool project_hash(const char* permutation, const uint8_t digest[16], uint8_t out[16]) {
  if (permutation == nullptr) return false;
  int index[16];
  for (int i = 0; i < 16; ++i) {
    index[i] = hex2int(permutation[i]);
    if (index[i] < 0) return false;  // also the end of a short text
  }
  for (int i = 0; i < 16; ++i) out[i] = digest[index[i]];
  return true;
}

// Deck ---------------------------------------------------------------------------------------

void init_deck(uint8_t deck[kACKEY_DECK_SIZE]) { std::memcpy(deck, g_scheme.deck, kACKEY_DECK_SIZE); }

void move_card(uint8_t deck[kACKEY_DECK_SIZE], uint8_t card) {
  int pos = 0;
  while (pos < kACKEY_DECK_SIZE && deck[pos] != card) ++pos;
  if (pos == kACKEY_DECK_SIZE) return;
  if (pos == kACKEY_DECK_SIZE - 1) {
    // From the bottom to just below the top card.
    std::memmove(deck + 2, deck + 1, kACKEY_DECK_SIZE - 2);
    deck[1] = card;
    return;
  }
  deck[pos] = deck[pos + 1];
  deck[pos + 1] = card;
}

void swap_outside_joker(uint8_t deck[kACKEY_DECK_SIZE]) {
  int first = -1, second = -1;
  for (int i = 0; i < kACKEY_DECK_SIZE; ++i) {
    if (deck[i] != kACKEY_JOKER_A && deck[i] != kACKEY_JOKER_B) continue;
    if (first < 0)
      first = i;
    else
      second = i;
  }
  if (second < 0) return;
  uint8_t out[kACKEY_DECK_SIZE];
  int n = 0;
  for (int i = second + 1; i < kACKEY_DECK_SIZE; ++i) out[n++] = deck[i];
  for (int i = first; i <= second; ++i) out[n++] = deck[i];
  for (int i = 0; i < first; ++i) out[n++] = deck[i];
  std::memcpy(deck, out, kACKEY_DECK_SIZE);
}

// The top count cards move to just above the bottom card.
void cut_deck(uint8_t deck[kACKEY_DECK_SIZE], int count) {
  if (count <= 0 || count >= kACKEY_DECK_SIZE - 1) return;
  uint8_t out[kACKEY_DECK_SIZE];
  int n = 0;
  for (int i = count; i < kACKEY_DECK_SIZE - 1; ++i) out[n++] = deck[i];
  for (int i = 0; i < count; ++i) out[n++] = deck[i];
  out[n] = deck[kACKEY_DECK_SIZE - 1];
  std::memcpy(deck, out, kACKEY_DECK_SIZE);
}

void cut_by_bottom_card_num(uint8_t deck[kACKEY_DECK_SIZE]) {
  cut_deck(deck, cardValue(deck[kACKEY_DECK_SIZE - 1]));
}

int get_num_of_top_card_num(const uint8_t deck[kACKEY_DECK_SIZE]) { return deck[cardValue(deck[0])]; }

int hash_deck(uint8_t deck[kACKEY_DECK_SIZE]) {
  for (;;) {
    move_card(deck, kACKEY_JOKER_A);
    move_card(deck, kACKEY_JOKER_B);
    move_card(deck, kACKEY_JOKER_B);
    swap_outside_joker(deck);
    cut_by_bottom_card_num(deck);
    const int out = get_num_of_top_card_num(deck);
    if (out != kACKEY_JOKER_A && out != kACKEY_JOKER_B) return out;
  }
}

void create_deck(uint8_t deck[kACKEY_DECK_SIZE], const char* key) {
  init_deck(deck);
  for (const char* k = key; *k != '\0'; ++k) {
    hash_deck(deck);
    if (*k >= '0' && *k <= '9') cut_deck(deck, *k - '0' + 1);
  }
}

namespace {

void run(const char* key, const char* input, char* output, bool decipher) {
  uint8_t deck[kACKEY_DECK_SIZE];
  create_deck(deck, key);
  int n = 0;
  for (; input[n] != '\0'; ++n) {
    const int k = (hash_deck(deck) - 1) % 10;
    const int d = input[n] >= '0' && input[n] <= '9' ? input[n] - '0' : 0;
    const int o = decipher ? ((d - k - 1) % 10 + 10) % 10 : (d + k + 1) % 10;
    output[n] = static_cast<char>('0' + o);
  }
  output[n] = '\0';
}

}  // namespace

void encode(const char* key, const char* input, char* output) { run(key, input, output, false); }
void decode(const char* key, const char* input, char* output) { run(key, input, output, true); }

void sol_exec(int mode, const char* key, const char* input, char* output) {
  if (key == nullptr || input == nullptr || output == nullptr) return;
  if (mode == 0)
    encode(key, input, output);
  else if (mode == 1)
    decode(key, input, output);
}

// Codes --------------------------------------------------------------------------------------

int ACKEY_EncodeAccessCode(uint64_t number, const char* prefix, const char* permutation, char* output) {
  char text[9];
  ac_itoa(number, text, 8);
  uint8_t digest[16], permuted[16];
  MD5Digest(text, 8, digest);
  if (!project_hash(permutation, digest, permuted)) return 1;

  // The permuted digest as a 128-bit little-endian number, folded in fields of 23 bits.
  uint32_t check = 0;
  for (int field = 0; field < 6; ++field) {
    uint32_t v = 0;
    for (int b = 0; b < 23; ++b) {
      const int bit = 23 * field + b;
      if (bit >= 128) break;
      if ((permuted[bit / 8] >> (bit % 8)) & 1) v |= 1u << b;
    }
    check ^= v;
  }
  char key[8];
  ac_itoa(check, key, 7);
  char cipher[9];
  encode(key, text, cipher);

  int i = 0;
  for (; i < 5 && prefix != nullptr && prefix[i] != '\0'; ++i) output[i] = prefix[i];
  for (; i < 5; ++i) output[i] = '0';
  std::memcpy(output + 5, cipher, 8);
  std::memcpy(output + 13, key, 7);
  output[kACKEY_CODE_LENGTH] = '\0';
  return 0;
}

int ACKEY_DecodeAccessCode(const char* code, const char* prefix, const char* permutation, uint32_t* number) {
  if (code == nullptr) return 2;
  if (std::strlen(code) != static_cast<size_t>(kACKEY_CODE_LENGTH)) return 2;
  if (!isDigits(code + 5, 15)) return 2;
  char key[8], cipher[9], plain[9];
  std::memcpy(key, code + 13, 7);
  key[7] = '\0';
  std::memcpy(cipher, code + 5, 8);
  cipher[8] = '\0';
  decode(key, cipher, plain);
  uint32_t value = 0;
  for (int i = 0; i < 8; ++i) value = value * 10 + static_cast<uint32_t>(plain[i] - '0');
  char again[kACKEY_CODE_LENGTH + 1];
  if (ACKEY_EncodeAccessCode(value, prefix, permutation, again) != 0) return 2;
  if (std::memcmp(again, code, kACKEY_CODE_LENGTH) != 0) return 2;
  if (number != nullptr) *number = value;
  return 0;
}

int ACKEY_CreateIcKey(uint32_t value, uint32_t ignored, const char* permutation, uint32_t* key) {
  (void)ignored;
  const uint32_t v = value ^ g_scheme.icKeyMask;
  const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v)};
  uint8_t digest[16], permuted[16];
  MD5Digest(bytes, 4, digest);
  if (!project_hash(permutation, digest, permuted)) return 1;
  uint32_t out = 0;
  for (int w = 0; w < 4; ++w)
    out ^= static_cast<uint32_t>(permuted[4 * w]) << 24 | static_cast<uint32_t>(permuted[4 * w + 1]) << 16 |
           static_cast<uint32_t>(permuted[4 * w + 2]) << 8 | permuted[4 * w + 3];
  if (key != nullptr) *key = out;
  return 0;
}
