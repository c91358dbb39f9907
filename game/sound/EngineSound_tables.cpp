// The engine tables: per engine id its sound banks and the parameters of its voices.
#include "game/sound/EngineSound.h"

// Supplies the constant data that ties an engine id to its sound bank and voice parameters. The id
// is the row index in all the arrays here, so a new engine needs a row at the same place in each
// of them and a larger kEngineCount. The player tables follow the order of the stems, while the
// rival tables reuse some banks, so a rival's path cannot be derived from its stem. A row left out
// at the end still compiles and leaves a null pointer there, whereas one too many is a compile
// error.
const char* const EngineSound::kEngineStems[kEngineCount] = {
    "eng_i4_na",    "eng_i4_hirev", "eng_i4_turbo", "eng_i6_na",  "eng_i6_turbo", "eng_rotary2", "eng_rotary3",
    "eng_v6_turbo", "eng_b4_turbo", "eng_b6_na",    "eng_v8_na",  "eng_v8_super", "eng_v10_na",  "eng_i5_turbo",
};

// The compiler joins neighbouring string literals, so the argument must be a literal and not an
// entry of kEngineStems. "eng_i4_na" becomes "./data/SOUND/kvz/eng_i4_na.kbo".
#define VANTOR_ENGINE_PATH(stem) "./data/SOUND/kvz/" stem ".kbo"
// The muffler banks differ in the file name only: "eng_i4_na" ends in "eng_i4_na_muf.kbo".
#define VANTOR_ENGINE_MUF(stem) "./data/SOUND/kvz/" stem "_muf.kbo"
// Rival banks carry a prefix, as in "rivcar_eng_i4_na.kbo", and so never share a file with the
// player tables.
#define VANTOR_RIVAL_PATH(stem) "./data/SOUND/kvz/rivcar_" stem ".kbo"
#define VANTOR_RIVAL_MUF(stem) "./data/SOUND/kvz/rivcar_" stem "_muf.kbo"

// The first three parameters are the same in every row, 0.7, 0.7 and 0.25; engines are balanced
// against each other only through the scales of the three parts.
const EngineSound::EngineInfo EngineSound::eiv_normal[kEngineCount] = {
    {VANTOR_ENGINE_PATH("eng_i4_na"), {0.7f, 0.7f, 0.25f, 0.95f, 0.85f, 0.55f}},
    {VANTOR_ENGINE_PATH("eng_i4_hirev"), {0.7f, 0.7f, 0.25f, 0.7f, 0.9f, 0.55f}},
    {VANTOR_ENGINE_PATH("eng_i4_turbo"), {0.7f, 0.7f, 0.25f, 0.7f, 0.7f, 0.4f}},
    {VANTOR_ENGINE_PATH("eng_i6_na"), {0.7f, 0.7f, 0.25f, 0.85f, 0.6f, 0.4f}},
    {VANTOR_ENGINE_PATH("eng_i6_turbo"), {0.7f, 0.7f, 0.25f, 0.95f, 0.85f, 0.55f}},
    {VANTOR_ENGINE_PATH("eng_rotary2"), {0.7f, 0.7f, 0.25f, 0.85f, 0.8f, 0.55f}},
    {VANTOR_ENGINE_PATH("eng_rotary3"), {0.7f, 0.7f, 0.25f, 0.85f, 0.55f, 0.7f}},
    {VANTOR_ENGINE_PATH("eng_v6_turbo"), {0.7f, 0.7f, 0.25f, 0.65f, 0.7f, 0.5f}},
    {VANTOR_ENGINE_PATH("eng_b4_turbo"), {0.7f, 0.7f, 0.25f, 0.95f, 0.4f, 0.25f}},
    {VANTOR_ENGINE_PATH("eng_b6_na"), {0.7f, 0.7f, 0.25f, 0.6f, 0.35f, 0.7f}},
    {VANTOR_ENGINE_PATH("eng_v8_na"), {0.7f, 0.7f, 0.25f, 1.0f, 0.7f, 0.7f}},
    {VANTOR_ENGINE_PATH("eng_v8_super"), {0.7f, 0.7f, 0.25f, 1.0f, 0.7f, 0.7f}},
    {VANTOR_ENGINE_PATH("eng_v10_na"), {0.7f, 0.7f, 0.25f, 0.7f, 0.5f, 0.55f}},
    {VANTOR_ENGINE_PATH("eng_i5_turbo"), {0.7f, 0.7f, 0.25f, 0.7f, 0.5f, 0.7f}},
};

// The muffler banks have scales of their own, so a change in the table above does not carry over.
// For eng_i4_na part 1 falls from 0.85 to 0.65 and part 2 rises from 0.55 to 0.65; only
// eng_i5_turbo has the same scales in both tables.
const EngineSound::EngineInfo EngineSound::eiv_muf[kEngineCount] = {
    {VANTOR_ENGINE_MUF("eng_i4_na"), {0.7f, 0.7f, 0.25f, 1.0f, 0.65f, 0.65f}},
    {VANTOR_ENGINE_MUF("eng_i4_hirev"), {0.7f, 0.7f, 0.25f, 0.95f, 0.35f, 0.55f}},
    {VANTOR_ENGINE_MUF("eng_i4_turbo"), {0.7f, 0.7f, 0.25f, 0.7f, 0.5f, 0.6f}},
    {VANTOR_ENGINE_MUF("eng_i6_na"), {0.7f, 0.7f, 0.25f, 0.75f, 0.3f, 0.75f}},
    {VANTOR_ENGINE_MUF("eng_i6_turbo"), {0.7f, 0.7f, 0.25f, 0.8f, 0.65f, 0.6f}},
    {VANTOR_ENGINE_MUF("eng_rotary2"), {0.7f, 0.7f, 0.25f, 0.8f, 0.6f, 0.5f}},
    {VANTOR_ENGINE_MUF("eng_rotary3"), {0.7f, 0.7f, 0.25f, 0.4f, 0.55f, 0.8f}},
    {VANTOR_ENGINE_MUF("eng_v6_turbo"), {0.7f, 0.7f, 0.25f, 0.8f, 0.65f, 0.6f}},
    {VANTOR_ENGINE_MUF("eng_b4_turbo"), {0.7f, 0.7f, 0.25f, 0.55f, 0.55f, 0.5f}},
    {VANTOR_ENGINE_MUF("eng_b6_na"), {0.7f, 0.7f, 0.25f, 0.9f, 0.55f, 0.45f}},
    {VANTOR_ENGINE_MUF("eng_v8_na"), {0.7f, 0.7f, 0.25f, 0.75f, 0.75f, 0.5f}},
    {VANTOR_ENGINE_MUF("eng_v8_super"), {0.7f, 0.7f, 0.25f, 0.75f, 0.75f, 0.5f}},
    {VANTOR_ENGINE_MUF("eng_v10_na"), {0.7f, 0.7f, 0.25f, 0.7f, 0.65f, 0.85f}},
    {VANTOR_ENGINE_MUF("eng_i5_turbo"), {0.7f, 0.7f, 0.25f, 0.7f, 0.5f, 0.7f}},
};

// The rivals' banks: engine 1 sounds as engine 0, engine 13 as engine 7.
#define VANTOR_RIVAL_ROWS(PATH, LAST_P0)                                                                   \
  {                                                                                                      \
    {PATH("eng_i4_na"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                         \
        {PATH("eng_i4_na"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                     \
        {PATH("eng_i4_turbo"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                  \
        {PATH("eng_i6_na"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                     \
        {PATH("eng_i6_turbo"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                  \
        {PATH("eng_rotary2"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                   \
        {PATH("eng_rotary3"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                   \
        {PATH("eng_v6_turbo"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                  \
        {PATH("eng_b4_turbo"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                  \
        {PATH("eng_b6_na"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                     \
        {PATH("eng_v8_na"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                     \
        {PATH("eng_v8_super"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                  \
        {PATH("eng_v10_na"), {0.75f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                    \
        {PATH("eng_v6_turbo"), {LAST_P0, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f}},                                \
  }

// The path macro is passed by name and applied to each row. The second argument sets P0 of engine
// 13 alone, here to the 0.75 that the other rows have.
const EngineSound::EngineInfo EngineSound::eiv_rival_normal[kEngineCount] = VANTOR_RIVAL_ROWS(VANTOR_RIVAL_PATH, 0.75f);
// Engine 13 gets a P0 of 0.99 here against 0.75 for engine 7, although both play the same bank, so
// the two rows are not interchangeable.
const EngineSound::EngineInfo EngineSound::eiv_rival_muf[kEngineCount] = VANTOR_RIVAL_ROWS(VANTOR_RIVAL_MUF, 0.99f);
