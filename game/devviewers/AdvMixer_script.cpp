// The demo-clip mixer's script reader: lines, words and the keywords of the entities.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <strings.h>

#include "game/devviewers/AdvCamera.h"
#include "game/devviewers/AdvCar.h"
#include "game/devviewers/AdvFade.h"
#include "game/devviewers/AdvMixer.h"
#include "game/devviewers/AdvPoly2d.h"
#include "game/devviewers/AdvSound.h"
#include "game/util/ActionParam.h"
#include "game/util/FileUtil.h"

namespace {

// Turns the text of a demo script into time blocks that hold entities. The text is cut into lines
// and each line into words, and the first word decides: TIME starts a block, a begin word creates
// the open entity, an end word hands that entity to the current block, and other lines set its
// attributes. pCurrent and pOpen carry this state from line to line and are both null again once a
// text has been read. Keywords match in any letter case, and a null word matches nothing.
bool same(const char* a, const char* b) { return a != nullptr && strcasecmp(a, b) == 0; }

enum KEYWORD : int32_t {
  kTIME,
  kSOUND_BEGIN,
  kFADEIN_BEGIN,
  kFADEOUT_BEGIN,
  kCAR1_BEGIN,
  kCAR2_BEGIN,
  kCAR4_BEGIN,
  kCAR6_BEGIN,
  kCAMERA_BEGIN,
  kPOLY2D_BEGIN,
  kEND,
  kNONE,
};

// The end words share one key, so closing does not depend on the kind that is open. An unknown
// word gives kNONE, which parseLine goes on to treat as an attribute line.
KEYWORD keywordOf(const char* word) {
  static constexpr struct {
    const char* word;
    KEYWORD key;
  } kWords[] = {
      {"TIME", kTIME},
      {"SOUND_BEGIN", kSOUND_BEGIN},
      {"FADEIN_BEGIN", kFADEIN_BEGIN},
      {"FADEOUT_BEGIN", kFADEOUT_BEGIN},
      {"CAR1_BEGIN", kCAR1_BEGIN},
      {"CAR2_BEGIN", kCAR2_BEGIN},
      {"CAR4_BEGIN", kCAR4_BEGIN},
      {"CAR6_BEGIN", kCAR6_BEGIN},
      {"CAMERA_BEGIN", kCAMERA_BEGIN},
      {"POLY2D_BEGIN", kPOLY2D_BEGIN},
      {"SOUND_END", kEND},
      {"FADEIN_END", kEND},
      {"FADEOUT_END", kEND},
      {"CAR1_END", kEND},
      {"CAR2_END", kEND},
      {"CAR4_END", kEND},
      {"CAR6_END", kEND},
      {"CAMERA_END", kEND},
      {"POLY2D_END", kEND},
  };
  for (const auto& w : kWords) {
    if (same(word, w.word)) return w.key;
  }
  return kNONE;
}

using Words = const char* const*;

void soundAttribute(cAdvSound* e, Words t, int32_t n, caPlayADX** bgm) {
  if (same(t[0], "PLAYBGM")) e->setBgm(t[1], bgm);
  (void)n;
}

void fadeAttribute(cAdvFade* e, Words t) {
  if (same(t[0], "DURATION")) e->setDuration(t[1]);
}

void carAttribute(cAdvCar* e, Words t) {
  if (same(t[0], "RESOURCE")) {
    e->setResource(t[1]);
  } else if (same(t[0], "STARTFRAME")) {
    e->setStartFrame(t[1]);
  } else if (same(t[0], "FRAMESTEP")) {
    e->setFrameStep(t[1]);
  } else if (same(t[0], "HEADLIGHT")) {
    e->setHeadLight(t[1]);
  }
}

// The operator factories get the words after the keyword: v skips t[0] and m is one less than n.
// parseLine lets only lines of two or more words through, so t[1] exists and m is at least 1.
void cameraAttribute(cAdvCamera* e, Words t, int32_t n) {
  Words v = t + 1;
  const int32_t m = n - 1;
  if (same(t[0], "MODE")) {
    e->setCameraMode(t[1]);
  } else if (same(t[0], "POSITION")) {
    e->setPositionOperator(cAdvEntity::createVectorOperator(v, m, nullptr));
  } else if (same(t[0], "INTEREST")) {
    e->setInterestOperator(cAdvEntity::createVectorOperator(v, m, nullptr));
  } else if (same(t[0], "FOV")) {
    e->setFovOperator(cAdvEntity::createFloatOperator(v, m, cAdvEntity::kFLOATCONVMODE_DEGREE, nullptr));
  } else if (same(t[0], "ROLL")) {
    e->setRollOperator(cAdvEntity::createFloatOperator(v, m, cAdvEntity::kFLOATCONVMODE_DEGREE, nullptr));
  } else if (same(t[0], "RESOURCE")) {
    e->setResource(t[1]);
  } else if (same(t[0], "STARTFRAME")) {
    e->setStartFrame(t[1]);
  } else if (same(t[0], "FRAMESTEP")) {
    e->setFrameStep(t[1]);
  }
}

void polyAttribute(cAdvPoly2d* e, Words t, int32_t n) {
  Words v = t + 1;
  const int32_t m = n - 1;
  static constexpr struct {
    const char* word;
    cAdvPoly2d::CORNER corner;
  } kCorners[] = {{"TEXCOORD_UL", cAdvPoly2d::kUL},
                  {"TEXCOORD_UR", cAdvPoly2d::kUR},
                  {"TEXCOORD_LL", cAdvPoly2d::kLL},
                  {"TEXCOORD_LR", cAdvPoly2d::kLR}};
  if (same(t[0], "COLOR")) {
    e->setColorOperator(cAdvEntity::createColorOperator(v, m, nullptr));
  } else if (same(t[0], "POSITION")) {
    e->setPositionOperator(cAdvEntity::createVector2dOperator(v, m, nullptr));
  } else if (same(t[0], "ORIGIN")) {
    e->setOrigin(t[1]);
  } else if (same(t[0], "SORTGROUP")) {
    e->slSortGroup = static_cast<int32_t>(std::strtol(t[1], nullptr, 10));
  } else if (same(t[0], "ALPHABLEND")) {
    e->setBlendMode(t[1]);
  } else if (same(t[0], "WIDTH")) {
    // For the line WIDTH FIX 640, n is 3, v points at FIX and m is 2.
    e->setWidthOperator(cAdvPoly2d::createSizeOperator(v, m));
  } else if (same(t[0], "HEIGHT")) {
    e->setHeightOperator(cAdvPoly2d::createSizeOperator(v, m));
  } else if (same(t[0], "DURATION")) {
    e->setDuration(t[1]);
  } else if (same(t[0], "TEXEFO")) {
    e->setTexture(t[1]);
  } else {
    // Reached when no word above matched. The corner words differ, so a line creates at most one
    // operator; an unknown word creates none and the line is ignored.
    for (const auto& c : kCorners) {
      if (same(t[0], c.word)) e->setTexCoordOperator(c.corner, cAdvEntity::createVector2dOperator(v, m, nullptr));
    }
  }
}

}  // namespace

// Splits the line in place: the tokens point into line, so they hold only until that buffer is
// filled again. size is in bytes, not entries; clearing the table leaves the entries past count
// null.
int32_t cAdvMixer::tokenize(char* line, size_t length, char** tokens, size_t size) {
  std::memset(tokens, 0, size);
  int32_t count = 0;
  char* start = nullptr;
  for (size_t i = 0; i < length && line[i] != '\0'; ++i) {
    const char c = line[i];
    if (c == '#') break;  // a word right before it has no separator: lost
    if (isDelimeter(c)) {
      if (start != nullptr) {
        // The delimiter after a word is overwritten to terminate it. Words beyond kMaxTokens are
        // cut the same way but not stored.
        line[i] = '\0';
        if (count < kMaxTokens) tokens[count++] = start;
        start = nullptr;
      }
    } else if (start == nullptr) {
      start = line + i;
    }
  }
  return count;
}

void cAdvMixer::parseLine(char** tokens, int32_t count) {
  if (count <= 0) return;
  const KEYWORD key = keywordOf(tokens[0]);
  cAdvEntity* made = nullptr;
  switch (key) {
    case kTIME: {
      auto* block = new cAdvTime();
      block->setTime(count >= 2 ? tokens[1] : nullptr);
      // The block is linked right behind the current one and becomes current, which keeps file
      // order. An entity still open at this point stays open, and its end word then adds it to
      // this new block.
      cAdvTime* tail = pCurrent != nullptr ? pCurrent : &anchor;
      block->next = tail->next;
      tail->next = block;
      pCurrent = block;
      return;
    }
    case kSOUND_BEGIN:
      made = new cAdvSound();
      break;
    case kFADEIN_BEGIN:
      made = new cAdvFade(&tasks, 0);
      break;
    case kFADEOUT_BEGIN:
      made = new cAdvFade(&tasks, 1);
      break;
    // The index is one below the number in the keyword: CAR4 takes index 3 and the slot
    // aPlayer[3].
    case kCAR1_BEGIN:
      made = new cAdvCar(0, &aPlayer[0]);
      break;
    case kCAR2_BEGIN:
      made = new cAdvCar(1, &aPlayer[1]);
      break;
    case kCAR4_BEGIN:
      made = new cAdvCar(3, &aPlayer[3]);
      break;
    case kCAR6_BEGIN:
      made = new cAdvCar(5, &aPlayer[5]);
      break;
    case kCAMERA_BEGIN:
      made = new cAdvCamera(pCamera);
      break;
    case kPOLY2D_BEGIN:
      made = new cAdvPoly2d(&tasks);
      break;
    case kEND:
      // The block takes the entity over, and clearing pOpen keeps a later delete from destroying
      // it there. An end word with nothing open has no effect.
      if (pOpen != nullptr) (pCurrent != nullptr ? pCurrent : &anchor)->addChild(pOpen);
      pOpen = nullptr;
      return;
    case kNONE:
      break;
  }
  if (made != nullptr) {
    delete pOpen;  // a begin while another entity is open drops it
    pOpen = made;
    return;
  }
  // An attribute line: needs an open entity and a value.
  if (pOpen == nullptr || count < 2) return;
  // identify() tells the concrete class behind the base pointer, which the static casts below rely
  // on. A new entity kind needs a case here, or its attribute lines are ignored.
  switch (pOpen->identify()) {
    case cAdvEntity::kENTITYID_SOUND:
      soundAttribute(static_cast<cAdvSound*>(pOpen), tokens, count, &pBgm);
      break;
    case cAdvEntity::kENTITYID_FADE:
      fadeAttribute(static_cast<cAdvFade*>(pOpen), tokens);
      break;
    case cAdvEntity::kENTITYID_CAR1:
    case cAdvEntity::kENTITYID_CAR2:
    case cAdvEntity::kENTITYID_CAR4:
    case cAdvEntity::kENTITYID_CAR6:
      carAttribute(static_cast<cAdvCar*>(pOpen), tokens);
      break;
    case cAdvEntity::kENTITYID_CAMERA:
      cameraAttribute(static_cast<cAdvCamera*>(pOpen), tokens, count);
      break;
    case cAdvEntity::kENTITYID_POLY2D:
      polyAttribute(static_cast<cAdvPoly2d*>(pOpen), tokens, count);
      break;
    default:
      break;
  }
}

void cAdvMixer::parseMixText(const char* data, size_t size) {
  pCurrent = &anchor;
  // Find the tail of blocks already read, so a second text appends behind them.
  while (pCurrent->next != nullptr) pCurrent = static_cast<cAdvTime*>(pCurrent->next);
  char line[kLineSize];
  char* tokens[kMaxTokens];
  size_t at = 0;
  while (data != nullptr && at < size) {
    // A line: up to 510 characters and its newline; a longer line is cut after 510 characters
    // and its rest is read as the next line.
    size_t n = 0;
    while (n < kLineChars && at + n < size && data[at + n] != '\n') ++n;
    // The newline stays part of the line, so an empty line still has n = 1 and each pass moves on
    // by at least one character. A 600 character line gives 510 characters, then the other 90 with
    // the newline. The longest piece is 511 characters, which with the terminator needs 512 bytes
    // in line.
    if (at + n < size && data[at + n] == '\n') ++n;
    std::memcpy(line, data + at, n);
    line[n] = '\0';
    at += n;
    const int32_t count = tokenize(line, n, tokens, sizeof tokens);
    parseLine(tokens, count);
  }
  delete pOpen;  // an entity left open at the end is dropped
  pOpen = nullptr;
  pCurrent = nullptr;
}

// The result tells whether the file could be opened, not whether the script made sense: an empty
// file or one full of unknown words also gives true.
bool cAdvMixer::parseMixFile(const char* path) {
  std::FILE* f = path != nullptr ? cFileUtil::fopen(path, "rb") : nullptr;
  if (f == nullptr) {
    std::fprintf(stderr, "ERROR: cAdvMixer: cannot open the script %s\n", path != nullptr ? path : "(null)");
    pCurrent = nullptr;
    return false;
  }
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  parseMixText(text.data(), text.size());
  return true;
}
