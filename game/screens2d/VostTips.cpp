#include "game/screens2d/VostTips.h"

#include <cstddef>

#include "engine/math/zirn_random_core.h"
#include "game/app/GameSession.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

namespace {

constexpr const char* kPanel[2] = {"G_005_tips_msg_m_R8", "RAC_K_005_tips_msg_m_R8"};
constexpr int32_t kTimeAttackMode = 2;

// The code point of the UTF-8 sequence at s and its length (a stray byte counts as one glyph).
uint32_t decode(const unsigned char* s, size_t* length) {
  const unsigned char c = s[0];
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  for (size_t i = 1; i < n; ++i) {
    if ((s[i] & 0xC0) != 0x80) {
      n = 1;
      break;
    }
  }
  *length = n;
  if (n == 1) return c;
  uint32_t u = c & (0xFF >> (n + 1));
  for (size_t i = 1; i < n; ++i) u = (u << 6) | (s[i] & 0x3F);
  return u;
}

// Half-width units a glyph takes: the Latin letters, digits and signs and the half-width kana
// one, every other glyph (kana, kanji, full-width forms) two.
int32_t unitsOf(uint32_t u) { return u < 0x1100 || (u >= 0xFF61 && u <= 0xFF9F) ? 1 : 2; }

// A place a line may end after.
bool breaksAfter(uint32_t u) {
  switch (u) {
    case ' ':
    case 0x3001:  // 、
    case 0x3002:  // 。
    case 0xFF0C:  // ，
    case 0xFF0E:  // ．
    case 0xFF01:  // ！
    case 0xFF1F:  // ？
      return true;
    default:
      return false;
  }
}

// A glyph that never starts a line.
bool closing(uint32_t u) {
  if (breaksAfter(u) && u != ' ') return true;
  switch (u) {
    case ',':
    case '.':
    case '!':
    case '?':
    case ')':
    case 0x30FC:  // ー
    case 0xFF09:  // ）
    case 0x300D:  // 」
    case 0x300F:  // 』
    case 0x2026:  // …
      return true;
    default:
      break;
  }
  // The small kana.
  for (uint32_t small : {0x3041u, 0x3043u, 0x3045u, 0x3047u, 0x3049u, 0x3063u, 0x3083u, 0x3085u, 0x3087u, 0x30A1u, 0x30A3u,
                         0x30A5u, 0x30A7u, 0x30A9u, 0x30C3u, 0x30E3u, 0x30E5u, 0x30E7u}) {
    if (u == small) return true;
  }
  return false;
}

}  // namespace

std::string cVostTips::wrapLines(const char* utf8, int32_t units) {
  std::string out;
  if (utf8 == nullptr) return out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  int32_t line = 0;
  // Where the line may end (an index into out after a break mark) and the units before it.
  size_t mark = std::string::npos;
  int32_t markUnits = 0;
  while (*s != 0) {
    size_t length = 1;
    const uint32_t u = decode(s, &length);
    const int32_t w = unitsOf(u);
    if (line > 0 && line + w > units && !closing(u)) {
      if (mark != std::string::npos && 2 * markUnits >= units) {
        out.insert(mark, 1, '\n');
        line -= markUnits;
      } else {
        out += '\n';
        line = 0;
      }
      mark = std::string::npos;
    }
    out.append(reinterpret_cast<const char*>(s), length);
    line += w;
    if (breaksAfter(u)) {
      mark = out.size();
      markUnits = line;
    }
    s += length;
  }
  return out;
}

cVostTips::~cVostTips() {
  if (pEffect == nullptr) return;
  pEffect->destroy();
  delete pEffect;
  pEffect = nullptr;
}

void cVostTips::initialize(TipsMode mode) {
  slMode = mode;
  if (mode == 0 || mode == 1) {
    if (pEffect == nullptr) pEffect = new cVostEffect(VOST_GAMEPATH(kPanel[mode]));
    pEffect->initialize(0L);
  }
  setRandomMessage();
}

void cVostTips::setRandomMessage() {
  if (slMode != 0 && slMode != 1) return;
  const uint32_t r = _sRandom::getRandMT_U32();
  const sMsgOne* pair = nullptr;
  if (slMode == 0) {
    slTip = static_cast<int32_t>(r & 7u);
    pLabel = g_tips_cardUTF8[slTip].label;
    pair = &g_tips_cardUTF8[slTip].pair;
  } else {
    const cGameSession* session = cGameSession::getInstance();
    const uint32_t n = session != nullptr && session->getSessionMode() == kTimeAttackMode
                           ? static_cast<uint32_t>(kLoadTipsTimeAttack)
                           : static_cast<uint32_t>(kLoadTips);
    slTip = static_cast<int32_t>(r % n);
    pLabel = g_tips_load_j[slTip].label;
    pJapanese = g_tips_load_j[slTip].japaneseSJIS;
    pair = &g_tips_loadUTF8[slTip].pair;
  }
  // A hint is a long line: folded, it stays inside its panel.
  strWrapped[0] = wrapLines(pair->japanese);
  strWrapped[1] = wrapLines(pair->chinese);
  const sMsgOne wrapped{pair->japanese != nullptr ? strWrapped[0].c_str() : nullptr,
                       pair->chinese != nullptr ? strWrapped[1].c_str() : nullptr};
  if (pEffect != nullptr) pEffect->setFitTextArray2Bilingual(kTextKey, 0, wrapped, true);
}

void cVostTips::stop() {
  if (pEffect == nullptr) return;
  pEffect->bVisible = false;
  pEffect->bUpdating = false;
}

void cVostTips::restart() {
  if (pEffect == nullptr) return;
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
}
