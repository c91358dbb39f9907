// Coins and credits: the base handler's drawing, the text pool and the shared counting.
#include "game/util/Credit.h"

#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/util/CreditSprite.h"
#include "game/util/System.h"
#include "game/util/Utility.h"

#include <climits>
#include <cmath>
#include <cstdio>

const float g_cre_depth = 1.0f;
const int32_t g_cre_sortgroup = 500;

const char cCredit::kTextureFile[] = "./data/SPRITEBG/Common_coin_credit_m.zfo";
const char cCredit::kTextureFile_CH[] = "./data/SPRITEBG/C_Common_coin_credit_m_R8A.zfo";

#define VANTOR_CREDIT_DIGITS                                                                          \
  {0.046875f * 0, 0, 0.046875f * 1, 0.1875f, 24, 24}, {0.046875f * 1, 0, 0.046875f * 2, 0.1875f, 24, 24}, \
      {0.046875f * 2, 0, 0.046875f * 3, 0.1875f, 24, 24}, {0.046875f * 3, 0, 0.046875f * 4, 0.1875f, 24, 24}, \
      {0.046875f * 4, 0, 0.046875f * 5, 0.1875f, 24, 24}, {0.046875f * 5, 0, 0.046875f * 6, 0.1875f, 24, 24}, \
      {0.046875f * 6, 0, 0.046875f * 7, 0.1875f, 24, 24}, {0.046875f * 7, 0, 0.046875f * 8, 0.1875f, 24, 24}, \
      {0.046875f * 8, 0, 0.046875f * 9, 0.1875f, 24, 24}, {0.046875f * 9, 0, 0.046875f * 10, 0.1875f, 24, 24}

const cCredit::__texuvwh cCredit::credittexuvtbl[kTEX_COUNT] = {
    {0.0f, 0.1875f, 0.65625f, 0.375f, 336, 24},     {0.0f, 0.375f, 0.65625f, 0.5625f, 336, 24},
    {0.0625f, 0.5625f, 0.65625f, 0.75f, 304, 24},   {0.0f, 0.75f, 0.65625f, 0.9375f, 336, 24},
    {0.65625f, 0.1875f, 0.9375f, 0.375f, 144, 24},  {0.65625f, 0.375f, 0.96875f, 0.5625f, 160, 24},
    {0.46875f, 0.0f, 0.515625f, 0.1875f, 24, 24},   VANTOR_CREDIT_DIGITS,
};

const cCredit::__texuvwh cCredit::credittexuvtbl_CH[kTEX_COUNT] = {
    {0.0f, 0.1875f, 0.65625f, 0.375f, 336, 24},     {0.0f, 0.375f, 0.65625f, 0.5625f, 336, 24},
    {0.0f, 0.5625f, 0.65625f, 0.75f, 336, 24},      {0.0f, 0.75f, 0.65625f, 0.9375f, 336, 24},
    {0.65625f, 0.1875f, 0.9375f, 0.375f, 144, 24},  {0.65625f, 0.375f, 0.96875f, 0.5625f, 160, 24},
    {0.46875f, 0.0f, 0.515625f, 0.1875f, 24, 24},   VANTOR_CREDIT_DIGITS,
};

#undef VANTOR_CREDIT_DIGITS

namespace {

const char* const kTextJP[11] = {
    "\x96""\xc6""\x8b""\x96""\x8f""\xd8""\x94""\xad""\x8d""s\x82""\xc9""\x82""\xcd""\x83""R\x83""C\x83""\x93""%2ld\x96""\x87""\x82""\xaa""\x95""K\x97""v\x82""\xc5""\x82""\xb7""\x81""B",
    "\x96""\xc6""\x8b""\x96""\x8f""\xd8""\x82""\xf0""\x94""\xad""\x8d""s\x82""\xb5""\x82""\xdc""\x82""\xb7""\x81""B",
    "\x96""\xc6""\x8b""\x96""\x8f""\xd8""\x8d""X\x90""V\x82""\xc9""\x82""\xcd""\x83""R\x83""C\x83""\x93""%2ld\x96""\x87""\x82""\xaa""\x95""K\x97""v\x82""\xc5""\x82""\xb7""\x81""B",
    "\x96""\xc6""\x8b""\x96""\x8f""\xd8""\x82""\xf0""\x8d""X\x90""V\x82""\xb5""\x82""\xdc""\x82""\xb7""\x81""B",
    "\x96""\xc6""\x8b""\x96""\x8f""\xd8""\x82""\xf0""\x8d""X\x90""V\x82""\xb9""\x82""\xb8""\x82""\xc9""\x83""J\x81""[\x83""h\x82""\xc8""\x82""\xb5""\x82""\xc5""\x83""Q\x81""[\x83""\x80""\x82""\xf0""\x8a""J\x8e""n\x82""\xb5""\x82""\xdc""\x82""\xb7""\x81""B",
    "%5ld\x90""\xed"" %5ld\x8f""\x9f"" %5ld\x94""s",
    "\x8f""\x9f""\x97""\xa6"" %3.1f%%",
    "%5ld\x98""A\x8f""\x9f""\x92""\x86""",
    "\x8d""\xc5""\x91""\xe5""%5ld\x98""A\x8f""\x9f""",
    "%5ld\x89""\xf1""",
    "%3ld \x83""v\x83""\x8c""\x83""C",
};

const char* const kTextEN[11] = {
    "Require %2ld Coin(s) to get New License Card.",
    "Free to get New License Card.",
    "Require %2ld Coin(s) to renew License Card.",
    "Free to renew License Card.",
    "Start game play without License Card.",
    "%5ldruns %5ldwins %5ldlosses",
    "Win rate %3.1f%%",
    "%5ld straight wins",
    "max %5ld straight wins",
    "%5ldtimes",
    "%3ld times left until expiration.",
};

cCredit::SpriteFactory g_spriteFactory = cCreditSprite::make;
int32_t g_coinToggle = 0;  // used while no application keeps it

bool isChinese() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese;
}

}  // namespace

const char* getTextFromPool(int32_t index) {
  if (index < 0 || index > 10) return nullptr;
  return isLanguageJapanese() ? kTextJP[index] : kTextEN[index];
}

void screenDummyPut(const char*) {}

void cCredit::setSpriteFactory(SpriteFactory factory) { g_spriteFactory = factory; }

cCredit::~cCredit() { delete pSprite; }

void cCredit::initialize() {
  delete pSprite;
  pSprite = g_spriteFactory != nullptr ? g_spriteFactory() : nullptr;
  if (pSprite != nullptr) pSprite->loadTexture(isChinese() ? kTextureFile_CH : kTextureFile);
}

void cCredit::terminate() {
  delete pSprite;
  pSprite = nullptr;
}

void cCredit::setCreditParam() {
  const cConfig* config = cSystem::getConfig();
  bFreePlay = config != nullptr && config->bFreePlay;
}

int32_t cCredit::getCoinCost(bool, int32_t) const { return 0; }
int32_t cCredit::getCreditCost(int32_t) const { return 0; }

const char* cCredit::getCreditString(int32_t n) { return n % 2 == 0 ? "FREE PLAY" : "PRESS ENTER KEY"; }

void cCredit::displayCreditInfo(uint32_t, bool) {}

int32_t cCredit::countCoins(int32_t credits, int32_t remain, int32_t bonusCount, int32_t cost, int32_t multiplier,
                            int32_t bonus, int32_t perCredit) {
  if (cost <= 0) return 0;
  // A multiplier of 0 would never form a credit.
  const int64_t m = multiplier < 1 ? 1 : multiplier;
  // Coin by coin, k coins bring k x m units, and with a bonus every bonus-th of them one unit
  // more; units become credits one each (fewer than 2 coins per credit) or perCredit at a time.
  // The credits grow with k, so the first k that reaches the cost is searched for instead of
  // counted up to: a large cost or coins-per-credit from the settings would take billions of
  // steps.
  auto creditsAfter = [&](int64_t k) {
    int64_t units = static_cast<int64_t>(remain) + k * m;
    if (bonus > 1) units += (static_cast<int64_t>(bonusCount) + k * m) / bonus;
    return static_cast<int64_t>(credits) + (perCredit < 2 ? units : units / perCredit);
  };
  int64_t lo = 1;
  // Every coin brings at least m units, so this many coins always suffice (and k x m stays far
  // inside 64 bits).
  const int64_t unitsNeeded = (static_cast<int64_t>(cost) + 1) * (perCredit < 2 ? 1 : perCredit);
  int64_t hi = (unitsNeeded + m - 1) / m + 1;
  if (creditsAfter(lo) >= cost) return 1;
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (creditsAfter(mid) >= cost)
      hi = mid;
    else
      lo = mid;
  }
  return hi > INT32_MAX ? INT32_MAX : static_cast<int32_t>(hi);
}

void cCredit::playCoinSound(const char* cue) {
  int32_t& toggle = cApplication::pInst != nullptr ? cApplication::pInst->slCoinToggle : g_coinToggle;
  const int32_t index = toggle != 0 ? 1 : 0;
  toggle = index ^ 1;
  iAppSound* sound = iAppSound::get();
  if (sound == nullptr) return;
  void* player = sound->getCoinPlayer(index);
  if (player == nullptr) return;
  player = sound->playEffectCue(player, cue);
  if (player == nullptr) return;
  float volume = static_cast<float>(sound->getCoinVolume()) / 255.0f;
  volume = volume < 0.001f ? 0.001f : (volume > 1.0f ? 1.0f : volume);
  sound->setPlayerVolume(player, volume);
}

// Drawing -------------------------------------------------------------------------------

const cCredit::__texuvwh& cCredit::entry(int32_t i) const {
  return isChinese() ? credittexuvtbl_CH[i] : credittexuvtbl[i];
}

void cCredit::putEntry(int32_t i, float x, float y, uint8_t alpha) {
  if (pSprite == nullptr || i < 0 || i >= kTEX_COUNT) return;
  const __texuvwh& t = entry(i);
  const sCreditSprite sprite = {x,    y,    static_cast<float>(t.w), static_cast<float>(t.h), t.u0, t.v0, t.u1,
                                t.v1, alpha, g_cre_depth,            g_cre_sortgroup};
  pSprite->put(sprite);
}

void cCredit::displayBottomPosition(int32_t credits, int32_t remainder, int32_t base) {
  const float y = kLineY;
  const uint8_t alpha = 255;
  if (credits < 0) {
    putEntry(kTEX_FREE_PLAY, kLineX, y, alpha);
    return;
  }
  const bool chinese = isChinese();
  putEntry(kTEX_CREDIT_LABEL, kLineX, y, alpha);
  float x = kLineX + 144.0f + (chinese ? 0.0f : 8.0f);

  const int32_t r = base != 0 ? remainder : 0;
  const int32_t f = credits == 0 || remainder != 0 ? base : 0;
  if (credits > 0 || f == 1) {
    if (credits > 9) {
      putDigit(credits / 10 % 10, x, y, alpha);
      x += 20.0f;
    }
    putDigit(credits % 10, x, y, alpha);
    x += 28.0f;
  }
  if (f >= 2 && (r > 0 || (credits == 0 && r == 0))) {
    if (r > 9) {
      putDigit(r / 10 % 10, x, y, alpha);
      x += 20.0f;
    }
    putDigit(r % 10, x, y, alpha);
    putEntry(kTEX_SLASH, x + 20.0f, y, alpha);
    float fx = x + 40.0f;
    if (f > 9) {
      putDigit(f / 10 % 10, fx, y, alpha);
      fx += 20.0f;
    }
    putDigit(f % 10, fx, y, alpha);
    x = fx + 28.0f;
  }
  // The Chinese line closes with its unit sign, which sits in the slash's cell of its texture.
  if (chinese) putEntry(kTEX_SLASH, x - 2.0f, y, alpha);
}

void cCredit::displayCenterPosition(int32_t coins, int32_t cost, uint32_t time) {
  const float y = kPromptY;
  const bool chinese = isChinese();
  int32_t e = kTEX_PROMPT_ENOUGH;
  bool number = false;
  if (cost != 0 && static_cast<int64_t>(coins) < static_cast<int64_t>(cost) * getCoinBase()) {
    if ((time / 4000) % 2 == 1) {
      e = kTEX_PROMPT_REQUIRED;
      number = true;
    } else {
      e = coins > 0 ? kTEX_PROMPT_SOME_COIN : kTEX_PROMPT_NO_COIN;
    }
  }
  int32_t width = entry(e).w;
  if (number && !chinese) width += cost > 9 ? 48 : 28;
  const float start = kPromptMiddleX - static_cast<float>(width) / 2.0f;
  const uint8_t alpha = static_cast<uint8_t>(255 - static_cast<int32_t>(std::floor(0.51 * (time % 500))));

  if (!number) {
    putEntry(e, start, y, alpha);
    return;
  }
  if (chinese) {
    putEntry(e, start + 8.0f, y, alpha);
    if (cost > 9) {
      putDigit(cost / 10 % 10, start + 147.0f, y, alpha);
      putDigit(cost % 10, start + 167.0f, y, alpha);
    } else {
      putDigit(cost % 10, start + 158.0f, y, alpha);
    }
    return;
  }
  float x = start;
  if (cost > 9) {
    putDigit(cost / 10 % 10, x, y, alpha);
    x += 20.0f;
  }
  putDigit(cost % 10, x, y, alpha);
  x += 20.0f + 8.0f;
  putEntry(e, x, y, alpha);
}

void cCredit::displayCounters(uint32_t time, bool showPrompt) {
  if (nCreditMode == kCREDIT_MODE_NONE) return;
  const bool prompt = showPrompt && nCreditMode == kCREDIT_MODE_START;
  if (isFreePlay()) {
    displayBottomPosition(-1, 0, 0);
    if (prompt) displayCenterPosition(0, 0, time);
    return;
  }
  displayBottomPosition(getCredits(), getCoinRemain(), getCoinBase());
  if (prompt) displayCenterPosition(getCoins(), getCreditCost(kCREDIT_MODE_START), time);
}
