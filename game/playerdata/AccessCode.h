// Access codes for held card records: a 20-character code made of a 5-character prefix, the
// record's number as 8 enciphered digits and a 7-digit check number that is also the cipher's
// key. The check number folds an MD5 digest of the number, its bytes reordered by a digest
// permutation; the digits are enciphered by a card-deck stream cipher of 22 cards.
//
// The digest permutation (passed by the caller), the deck's starting order and the mask of the
// IC key are the scheme's keys. Every party that makes or checks codes must use the same ones,
// so they are settings (ACKEY_SetScheme) with defaults of this program's own, never constants
// buried in the cipher.
#pragma once

#include <cstdint>

constexpr int kACKEY_CODE_LENGTH = 20;
constexpr int kACKEY_DECK_SIZE = 22;
constexpr int kACKEY_JOKER_A = 21;
constexpr int kACKEY_JOKER_B = 22;

struct ACKEY_SCHEME {
  uint8_t deck[kACKEY_DECK_SIZE];  // starting order: a permutation of 1..22
  uint32_t icKeyMask;              // XORed into the value of ACKEY_CreateIcKey
};

// The scheme's defaults and the current scheme. ACKEY_SetScheme refuses (false) a deck that is
// not a permutation of 1..22.
const ACKEY_SCHEME& ACKEY_DefaultScheme();
const ACKEY_SCHEME& ACKEY_GetScheme();
bool ACKEY_SetScheme(const ACKEY_SCHEME& scheme);
// The digest permutation the restoration menu passes (16 hexadecimal digits).
extern const char ACKEY_DefaultPermutation[17];
// The five-digit prefix of the codes the operator's card restoration shows and the developer's
// restoration reads; both must use the same one.
extern const char ACKEY_DefaultPrefix[6];

// 0, or 1 when the permutation holds a non-hexadecimal character (output untouched). output
// takes 21 bytes.
int ACKEY_EncodeAccessCode(uint64_t number, const char* prefix, const char* permutation, char* output);
// 0 and the number when the code reproduces itself under prefix and permutation, else 2.
int ACKEY_DecodeAccessCode(const char* code, const char* prefix, const char* permutation, uint32_t* number);
// 0 and the key, or 1 for a bad permutation.
int ACKEY_CreateIcKey(uint32_t value, uint32_t ignored, const char* permutation, uint32_t* key);

// Supporting steps.
void ac_itoa(uint64_t number, char* text, int n);
// out[i] = digest[permutation digit i]; false for a bad permutation (out untouched).
bool project_hash(const char* permutation, const uint8_t digest[16], uint8_t out[16]);
int hex2int(char c);
// mode 0 enciphers, 1 deciphers the digit string input into output (as many digits, and a
// terminating zero) under the digit key; other modes do nothing.
void sol_exec(int mode, const char* key, const char* input, char* output);

// The deck cipher's steps, on a deck of 22 cards.
void init_deck(uint8_t deck[kACKEY_DECK_SIZE]);
void create_deck(uint8_t deck[kACKEY_DECK_SIZE], const char* key);
int hash_deck(uint8_t deck[kACKEY_DECK_SIZE]);
void move_card(uint8_t deck[kACKEY_DECK_SIZE], uint8_t card);
void swap_outside_joker(uint8_t deck[kACKEY_DECK_SIZE]);
void cut_by_bottom_card_num(uint8_t deck[kACKEY_DECK_SIZE]);
void cut_deck(uint8_t deck[kACKEY_DECK_SIZE], int count);
int get_num_of_top_card_num(const uint8_t deck[kACKEY_DECK_SIZE]);
void encode(const char* key, const char* input, char* output);
void decode(const char* key, const char* input, char* output);
