// The text writes of the race screens: the screen object's text setters, for objects that may
// not have been made (a null object writes nothing and answers false), and the line setter of
// the text-array module with its result (the object's own one has none).
//
// Also the point text of the score panels (thousands separated by commas).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/screens2d/VostMsg.h"

class cVostEffect;


namespace racetext {

bool setFitText2SJIS(cVostEffect* e, int32_t key, const char* sjis);
bool setFitText2(cVostEffect* e, int32_t key, const char* utf8, bool keep);
bool setFitText2Bilingual(cVostEffect* e, int32_t key, const sMsgOne& pair, bool keep);
bool setFitFontSlot(cVostEffect* e, int32_t key, int32_t slot);
// Authored text number `number` on the line.
bool setFitTextArray2(cVostEffect* e, int32_t key, int32_t line, int32_t number, bool keep);
bool setFitTextArray2UTF8(cVostEffect* e, int32_t key, int32_t line, const char* utf8, bool keep);
bool setFitTextArray2SJIS(cVostEffect* e, int32_t key, int32_t line, const char* sjis);
bool setFitTextExSJIS(cVostEffect* e, int32_t key, const char* sjis);

// A point value as the score panels show it: thousands separated by commas, at most
// 999,999,999, "0" for 0 or less; written at the end of buffer (size bytes), the start of the
// text returned (buffer itself when it is too small for any text: then "" there).
const char* createPointString(long value, char* buffer, size_t size);

}  // namespace racetext
