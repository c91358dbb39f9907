// The text writes of the race screens: whole texts of the one-line outline-font text module
// (_velmFiTDraw2), lines of its text-array module (_velmFiTArrayText2) and texts of the
// extended one-line module (_velmFiTDrawEx), found by control id through the screen object's
// module lookup and written through the modules' own text operations. A control id that finds
// no module of the class writes nothing and answers false. With the cabinet's Chinese flag set,
// the UTF-8 setters that are asked to keep their value switch the module to font slot 4 first.
//
// Also the point text of the score panels (thousands separated by commas).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class cVostEffect;

// A text pair, Japanese then Chinese (UTF-8); the cabinet's Chinese flag picks the member.
struct sMsgOne {
  const char* jp;
  const char* ch;
};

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

// The pair's member for the current language (" " for a null one).
const char* pick(const sMsgOne& pair);

// A point value as the score panels show it: thousands separated by commas, at most
// 999,999,999, "0" for 0 or less; written at the end of buffer (size bytes), the start of the
// text returned (buffer itself when it is too small for any text: then "" there).
const char* createPointString(long value, char* buffer, size_t size);

}  // namespace racetext
