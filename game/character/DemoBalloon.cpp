// cDemoBalloon: the layout of one balloon (columns, then one CHARINFO per character) and its
// per-frame state. Drawing is in DemoBalloon_draw.cpp.
#include <algorithm>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/zirn_font.h"
#include "game/character/DemoBalloon.h"
#include "game/character/DemoDatabase.h"

namespace {

// Read afresh at each use, and null when the database has no font; the helpers below then measure
// zero and set nothing.
_sFont* font() { return cDemoDatabase::pFont; }

float advanceOf(uint16_t code) { return font() != nullptr ? font()->getNextCharOffset(code) : 0.0f; }

void setScale(float sx, float sy) {
  if (font() == nullptr) return;
  font()->fScaleX = sx;
  font()->fScaleY = sy;
}

// The glyph's offset and size at the font's current scale; zero without a font or glyph.
void locate(uint16_t code, _sSerial::_sVector2d& offset, _sSerial::_sVector2d& size) {
  offset = {0.0f, 0.0f};
  size = {0.0f, 0.0f};
  if (font() != nullptr) font()->getCharLocateInfo(code, offset, size);
}

// The ideographic space and the ASCII space.
bool isBlank(uint16_t code) { return code == 0x3000 || code == 0x20; }

}  // namespace

// Both tables are indexed by frames since the balloon's start, 0 to 4, and end at 1 so that the
// pop-in runs into the normal look without a jump.
const float cDemoBalloon::alphaTbl[5] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
const float cDemoBalloon::sclTbl[5] = {1.0f, 1.1f, 1.0f, 0.95f, 1.0f};

float cDemoBalloon::flagScale(int16_t flags) {
  if ((flags & DEMO::CHAR::kFLAG_LARGE) != 0) return fontScaleLargeX;
  if ((flags & DEMO::CHAR::kFLAG_SMALL) != 0) return fontScaleSmallX;
  if ((flags & DEMO::CHAR::kFLAG_MINIMUM) != 0) return fontScaleMinimumX;
  return 1.0f;
}

// Leaves the shared font at this scale; the caller has to set it back.
float cDemoBalloon::setFontScale(const DEMO::CHAR* c) const {
  const float s = c != nullptr ? flagScale(c->ssFlags) : 1.0f;
  setScale(s, s);
  return s;
}

// Keeps a pointer to the record, which must outlive the balloon or its next terminate. A null
// record leaves the balloon empty.
void cDemoBalloon::initialize(const DEMO::BALLOON* record) {
  terminate();
  pRecord = record;
  if (record == nullptr) return;
  pTexture = cDemoDatabase::getBalloonTextureByName(record->szTexture);
  // An unknown texture name falls back to the first texture of the balloon database, if it has
  // one.
  if (pTexture == nullptr && cDemoDatabase::pSdbBlnTex != nullptr && cDemoDatabase::pSdbBlnTex->getTextureNumber() > 0) {
    pTexture = cDemoDatabase::pSdbBlnTex->getTexture(0);
  }
  createColumnLayout();
  createCharArrangement();
  slFrame = 0;
  slLastFrame = -1;
  vibrations.resize(record->vibrations.size());
  for (size_t i = 0; i < vibrations.size(); ++i) vibrations[i].initialize(&record->vibrations[i]);
  bShaking = false;
  slShakeCounter = 0;
}

void cDemoBalloon::terminate() {
  pRecord = nullptr;
  pTexture = nullptr;
  fTextWidth = fMaxLength = 0.0f;
  std::fill(std::begin(afColumnX), std::end(afColumnX), 0.0f);
  slColumnCount = 0;
  slFrame = 0;
  slLastFrame = -1;
  vibrations.clear();
  bShaking = false;
  slShakeCounter = 0;
  charInfo.clear();
}

// Finds each column's centre x, going left from the text origin. With maxGlyphWidth 20 and two
// columns of normal characters, the centres are -10 and -10 - 10 - 10 - 16 = -46, and fTextWidth
// is 46 + 10 = 56, which is 20 + 16 + 20.
void cDemoBalloon::createColumnLayout() {
  std::fill(std::begin(afColumnX), std::end(afColumnX), 0.0f);
  slColumnCount = 0;
  fMaxLength = 0.0f;
  fTextWidth = 0.0f;
  if (pRecord == nullptr) return;
  const std::vector<DEMO::CHAR>& chars = pRecord->chars;
  float widths[kMaxColumns] = {};
  float width = 0.0f, length = 0.0f;
  for (size_t i = 0; i < chars.size(); ++i) {
    const DEMO::CHAR& c = chars[i];
    // 1. The column's newline ends it and takes no cell of its own.
    if (c.usCode != DEMO::CHAR::kNEWLINE) {
      // The widest character sets the column's width, so one large character widens the whole
      // column.
      width = std::max(width, static_cast<float>(cDemoDatabase::maxGlyphWidth) * flagScale(c.ssFlags));
      length += advanceOf(c.usCode);
    }
    // 2.
    if (c.usCode != DEMO::CHAR::kNEWLINE && i + 1 != chars.size()) continue;
    // Reached at a newline or at the last character. A newline that is itself the last character
    // closes its column once and adds no empty one.
    const int32_t k = slColumnCount;
    // Columns past the eighth are still counted and still lengthen fMaxLength, but have no stored
    // position, so slColumnCount can exceed the array size.
    if (k < kMaxColumns) {
      afColumnX[k] = k == 0 ? -width / 2.0f : afColumnX[k - 1] - widths[k - 1] / 2.0f - width / 2.0f - lineMargin;
      widths[k] = width;
    }
    fMaxLength = std::max(fMaxLength, length);
    ++slColumnCount;
    width = length = 0.0f;
  }
  // 3.
  if (slColumnCount > 0) {
    const int32_t last = std::min(slColumnCount, kMaxColumns) - 1;
    fTextWidth = -(afColumnX[last] - widths[last] / 2.0f);
  }
}

// Fills charInfo with one entry per character, newlines included, so both lists share an index.
// The flag branches are tried in order and the first match decides; group and leader branches
// consume several characters at once.
void cDemoBalloon::createCharArrangement() {
  createColumnLayout();
  charInfo.clear();
  if (pRecord == nullptr) return;
  const std::vector<DEMO::CHAR>& chars = pRecord->chars;
  charInfo.resize(chars.size());
  const float cellBase = static_cast<float>(cDemoDatabase::maxGlyphWidth);
  int32_t column = 0;
  float columnX = afColumnX[0];
  size_t i = 0;
  while (i < chars.size()) {
    const DEMO::CHAR& c = chars[i];
    CHARINFO& info = charInfo[i];
    // 1. Columns past the eighth keep the last stored column's x.
    if (c.usCode == DEMO::CHAR::kNEWLINE) {
      ++column;
      const float x = afColumnX[std::min(column, kMaxColumns - 1)];
      info = CHARINFO{x - 2.0f, 0.0f, 0.0f, 0.0f, false};
      columnX = x;
      ++i;
      continue;
    }
    // 2.
    const float s = setFontScale(&c);
    _sSerial::_sVector2d O, Z;
    locate(c.usCode, O, Z);
    // The left edge of the character's cell: with a cell of 20 at scale 1.5 it lies 15 left of the
    // column's centre.
    const float x = columnX - cellBase / 2.0f * s;
    if ((c.ssFlags & DEMO::CHAR::kFLAG_FULL_BLANK) != 0) {
      // Counts the glyph's top offset again below it: offset 2 and height 16 give (8 + 2) * 2 +
      // 0.2 = 20.2. Unlike the last branch, this one does not shorten blanks.
      info = CHARINFO{x, (Z.y / 2.0f + O.y) * 2.0f + 0.2f, s, s, (c.ssFlags & DEMO::CHAR::kFLAG_DOT) != 0};
      ++i;
    } else if ((c.ssFlags & DEMO::CHAR::kFLAG_GROUP_START) != 0) {
      // 3. Up to three characters side by side in one cell.
      size_t members = 1;
      // Stops at three members even if more characters carry the continue flag; a fourth is laid
      // out on its own in the next round.
      while (members < 3 && i + members < chars.size() &&
             (chars[i + members].ssFlags & DEMO::CHAR::kFLAG_GROUP_CONTINUE) != 0) {
        ++members;
      }
      // Members are measured at scale 1 because their horizontal scale is only known once the
      // total width is.
      setScale(1.0f, 1.0f);
      float unscaled[3] = {};
      _sSerial::_sVector2d offsets[3];
      float total = 0.0f;
      for (size_t m = 0; m < members; ++m) {
        _sSerial::_sVector2d mo, mz;
        locate(chars[i + m].usCode, mo, mz);
        unscaled[m] = mz.x;
        offsets[m] = mo;
        total += mz.x;
      }
      const float W = total * s, cell = cellBase * s;
      float scaleX = s, runX;
      // A run narrower than the cell is centred: width 12 in a cell of 20 starts 6 left of the
      // column's centre. A wider one is squeezed to fit: width 30 at scale 1 gets scaleX 20 / 30,
      // about 0.67, and starts 10 left of it. Zero width, as without a font, keeps scale s and
      // avoids the division.
      if (W > 0.0f && cell / W > 1.0f) {
        runX = columnX - cell + (cell - W) / 2.0f + cell / 2.0f;
      } else {
        scaleX = W > 0.0f ? s * cell / W : s;
        runX = columnX - cell / 2.0f;
      }
      float advance = 0.0f;
      bool dot = false;
      for (size_t m = 0; m < members; ++m) {
        const DEMO::CHAR& member = chars[i + m];
        // Subtracting the scaled offset puts the glyph itself at runX. The zero advance keeps the
        // members on one line.
        charInfo[i + m] = CHARINFO{runX - offsets[m].x * scaleX, 0.0f, scaleX, s, false};
        runX += unscaled[m] * scaleX;
        advance = std::max(advance, advanceOf(member.usCode) * s / scaleX);
        dot = dot || (member.ssFlags & DEMO::CHAR::kFLAG_DOT) != 0;
      }
      // Only the last member carries the group's largest advance and its dot, so the text moves
      // down once for the whole group.
      charInfo[i + members - 1].fAdvance = advance;
      charInfo[i + members - 1].bDot = dot;
      i += members;
    } else if ((c.ssFlags & DEMO::CHAR::kFLAG_LEADER_START) != 0) {
      // 4. Through the first following character that ends the leader (or the last one).
      size_t end = i;
      // A leader from index 2 with its end flag at 5 fills entries 2 to 5 alike, using the first
      // character's x and scale, and layout resumes at 6.
      while (end + 1 < chars.size()) {
        ++end;
        if ((chars[end].ssFlags & DEMO::CHAR::kFLAG_LEADER_END) != 0) break;
      }
      const float advance = advanceOf(c.usCode) - Z.y;
      const bool dot = (c.ssFlags & DEMO::CHAR::kFLAG_DOT) != 0;
      for (size_t m = i; m <= end; ++m) charInfo[m] = CHARINFO{x, advance, s, s, dot};
      i = end + 1;
    } else if ((c.ssFlags & DEMO::CHAR::kFLAG_TIGHT) != 0) {
      // Ends one unit short of the glyph's bottom: offset 2 and height 16 give 17 instead of the
      // usual 20.2.
      info = CHARINFO{x, O.y + Z.y - 1.0f, s, s, (c.ssFlags & DEMO::CHAR::kFLAG_DOT) != 0};
      ++i;
    } else {
      float advance = (Z.y / 2.0f + O.y) * 2.0f + 0.2f;
      // Ordinary blanks take 0.3 of the normal step, so 20.2 becomes 6.06.
      if (isBlank(c.usCode)) advance *= 0.3f;
      info = CHARINFO{x, advance, s, s, (c.ssFlags & DEMO::CHAR::kFLAG_DOT) != 0};
      ++i;
    }
    // 5.
    setScale(1.0f, 1.0f);
  }
}

// Overwrites the caller's values during the first five frames and leaves them alone otherwise. For
// a start frame of 100, frame 101 gives alpha 0.7 and scale 1.1. The difference is taken in 64
// bits so that extreme start frames cannot overflow it.
void cDemoBalloon::executeStartAnimation(float& scaleX, float& scaleY, float& alpha) const {
  if (pRecord == nullptr || pRecord->slStartAnimation != 1) return;
  const int64_t d = static_cast<int64_t>(slFrame) - pRecord->slStartFrame;
  if (d < 0 || d > 4) return;
  alpha = alphaTbl[d];
  scaleX = scaleY = sclTbl[d];
}

// Adds the offset of the first vibration active at slFrame; later ones in the list are ignored.
// The strength by call is 12, 12, then 2 for as long as some vibration stays active. It counts
// calls, not frames.
void cDemoBalloon::executeVibration(float& x, float& y, float&, float&) {
  float dx = 0.0f, dy = 0.0f;
  bool active = false;
  for (const cDemoVibBalloon& v : vibrations) {
    if (v.execute(slFrame, dx, dy)) {
      active = true;
      break;
    }
  }
  if (!active) {
    // Only a call without an active vibration resets the shake, so vibrations that follow each
    // other without a gap do not begin again at 12.
    bShaking = false;
    return;
  }
  float amplitude;
  if (!bShaking) {
    bShaking = true;
    slShakeCounter = 1;
    amplitude = 12.0f;
  } else if (slShakeCounter >= 1) {
    --slShakeCounter;
    amplitude = 12.0f;
  } else {
    amplitude = 2.0f;
  }
  x += amplitude * dx;
  y += amplitude * dy;
}
