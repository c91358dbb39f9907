// The credit handler: turns coins into credits, tells the game flow whether the player has
// paid for the step in hand (CREDIT_MODE), plays the coin sound and draws the credit line at
// the bottom of the screen and the coin prompt in its centre.
//   cCredit    the base with the common drawing and neutral answers;
//   cCreditAM  the cabinet's handler: the platform's credit service counts the coins;
//   cCreditPC  a desktop variant that counts coins from keys itself (never made on the
//              cabinet).
// Drawing goes through iCreditSprite (one textured rectangle per call, queued for the frame):
// cCreditSprite (game/util/CreditSprite.h) unless a test gives another; without one nothing is
// drawn.
#pragma once

#include <cstdint>

enum CREDIT_MODE : int32_t {
  kCREDIT_MODE_NONE = -1,
  kCREDIT_MODE_START = 0,
  kCREDIT_MODE_CONTINUE = 1,
  kCREDIT_MODE_BUY_CARD = 2,
  kCREDIT_MODE_BUY_CAR = 3,
};

// The short player texts about card fees and play records (0 to 10), in the configured
// language (Japanese in Shift-JIS); null outside.
const char* getTextFromPool(int32_t index);
// The debug-text hook of the credit handler.
void screenDummyPut(const char* text);

extern const float g_cre_depth;
extern const int32_t g_cre_sortgroup;

// One rectangle of the credit texture drawn as a sprite.
struct sCreditSprite {
  float x, y, w, h;
  float u0, v0, u1, v1;
  uint8_t alpha;  // blend mode 1 with this opacity
  float depth;
  int32_t sortGroup;
};

class iCreditSprite {
public:
  virtual ~iCreditSprite() = default;
  // Loads the credit texture's scene database (and lets its file data go); false on failure.
  virtual bool loadTexture(const char* path) = 0;
  virtual void put(const sCreditSprite& sprite) = 0;
};

class cCredit {
public:
  struct __texuvwh {
    float u0, v0, u1, v1;
    int32_t w, h;
  };
  enum TEXTURE_ENTRY {
    kTEX_PROMPT_NO_COIN = 0,
    kTEX_PROMPT_SOME_COIN = 1,
    kTEX_PROMPT_REQUIRED = 2,
    kTEX_PROMPT_ENOUGH = 3,
    kTEX_CREDIT_LABEL = 4,
    kTEX_FREE_PLAY = 5,
    kTEX_SLASH = 6,
    kTEX_DIGIT_0 = 7,
    kTEX_COUNT = 17,
  };
  static const __texuvwh credittexuvtbl[kTEX_COUNT];
  static const __texuvwh credittexuvtbl_CH[kTEX_COUNT];
  static const char kTextureFile[];
  static const char kTextureFile_CH[];

  using SpriteFactory = iCreditSprite* (*)();
  // Who makes the sprite in initialize (cCreditSprite::make until set); null: no drawing.
  static void setSpriteFactory(SpriteFactory factory);

  cCredit() = default;
  virtual ~cCredit();
  cCredit(const cCredit&) = delete;
  cCredit& operator=(const cCredit&) = delete;

  virtual void initialize();
  virtual void terminate();
  virtual void execute() {}
  virtual bool isEnough() { return true; }
  virtual int32_t getStatus() { return 0; }
  virtual bool isFreePlay() const { return bFreePlay; }
  virtual void setCreditParam();
  virtual int32_t getCoinCost(bool withCurrent, int32_t mode) const;
  virtual int32_t getCreditCost(int32_t mode) const;
  virtual int32_t getCredits() const { return -1; }
  virtual int32_t getServiceCredits() const { return 0; }
  virtual int32_t getCoins() const { return -1; }
  virtual int32_t getCoinBase() const { return 1; }
  virtual int32_t getCoinRemain() const { return 0; }
  virtual const char* getCreditString(int32_t n);
  virtual void displayCreditInfo(uint32_t time, bool showPrompt);

  // The credit line at y 708: the free-play label for credits below 0, else the credit label,
  // the credits and the fraction remainder/base.
  void displayBottomPosition(int32_t credits, int32_t remainder, int32_t base);
  // Where the handler draws, in pixels from the window's top left: the credit line from x 48
  // at y 708 and the coin prompt at y 652 centred on x 680, each a row of the sheet high.
  static constexpr float kLineX = 48.0f;
  static constexpr float kLineY = 708.0f;
  static constexpr float kPromptY = 652.0f;
  static constexpr float kPromptMiddleX = 680.0f;
  static constexpr float kRowHeight = 24.0f;
  // The coin prompt at kPromptY centred on kPromptMiddleX, for coins held against a cost in
  // credits.
  void displayCenterPosition(int32_t coins, int32_t cost, uint32_t time);

  iCreditSprite* getSprite() const { return pSprite; }

  int32_t nCreditMode = kCREDIT_MODE_NONE;

protected:
  // The credit line and the prompt from the variant's counters (both variants draw the same).
  void displayCounters(uint32_t time, bool showPrompt);
  // Plays a coin cue on the application's coin players in turn.
  static void playCoinSound(const char* cue);
  // The coins still to insert until credits reach cost (at least 1 coin; 0 for a cost of 0).
  static int32_t countCoins(int32_t credits, int32_t remain, int32_t bonusCount, int32_t cost, int32_t multiplier,
                            int32_t bonus, int32_t perCredit);
  const __texuvwh& entry(int32_t i) const;
  void putEntry(int32_t i, float x, float y, uint8_t alpha);
  void putDigit(int32_t digit, float x, float y, uint8_t alpha) { putEntry(kTEX_DIGIT_0 + digit, x, y, alpha); }

  bool bFreePlay = false;
  iCreditSprite* pSprite = nullptr;
  char m_strCredit[64] = "";
};

class cCreditAM : public cCredit {
public:
  explicit cCreditAM(bool eepromReset);

  void initialize() override;
  void execute() override;
  bool isEnough() override;
  int32_t getStatus() override;
  bool isFreePlay() const override;
  void setCreditParam() override;
  int32_t getCoinCost(bool withCurrent, int32_t mode) const override;
  int32_t getCreditCost(int32_t mode) const override;
  int32_t getCredits() const override;
  int32_t getServiceCredits() const override;
  int32_t getCoins() const override;
  int32_t getCoinBase() const override { return m_nCoinBase; }
  int32_t getCoinRemain() const override { return m_nCoinRemain; }
  const char* getCreditString(int32_t n) override;
  void displayCreditInfo(uint32_t time, bool showPrompt) override;
  void debugPrint() const;

  bool isWriteCreditConfig() const { return m_bWriteConfig; }

private:
  int32_t m_nCredits = 0;
  int32_t m_nServiceCredits = 0;
  int32_t m_nCoinBase = 1;
  int32_t m_nCoinRemain = 0;
  bool m_bWriteConfig = false;
};

class cCreditPC : public cCredit {
public:
  cCreditPC() = default;

  void initialize() override;
  void execute() override;
  bool isEnough() override;
  int32_t getStatus() override;
  void setCreditParam() override;
  int32_t getCoinCost(bool withCurrent, int32_t mode) const override;
  int32_t getCreditCost(int32_t mode) const override;
  int32_t getCredits() const override;
  int32_t getServiceCredits() const override { return 0; }
  int32_t getCoins() const override;
  int32_t getCoinBase() const override { return m_nCoinBase; }
  int32_t getCoinRemain() const override { return m_ucRemain; }
  const char* getCreditString(int32_t n) override;
  void displayCreditInfo(uint32_t time, bool showPrompt) override;

  // The two key actions of execute: one credit, one coin.
  void addCredit();
  void insertCoin();

private:
  uint8_t m_ucCredits = 0;
  uint8_t m_ucRemain = 0;
  uint8_t m_ucBonus = 0;
  int32_t m_nCoinBase = 1;
  int32_t m_anCost[4] = {-1, -1, -1, -1};
};
