// The three small dialogs of the entry, card-issuing, continue and garage sequences, each a
// thin holder of one screen object: the error dialog ("DIA040_error_dialog_m_R8": heading, an
// "ERROR CODE" line, five lines), the card dialog ("DIA000_dialog_m_R8" in the layouts of
// card_dialog) and the coin dialog ("DIA000_coin_dialog_m_R8"). Texts go through the setter
// facade with the keep flag, so texts set while an animation switches still arrive. Times are
// game time.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/playerdata/CardError.h"

class cVostEffect;

// An error message record (sErrorMsg, CardError.h): an English name (not shown), six Japanese
// and six Chinese texts; the card and network error tables hold them.

// Six Japanese texts, then six Chinese texts.
struct sMsgLangSet {
  const char* japanese[6];
  const char* chinese[6];
};

class cVostErrorDialog {
public:
  static constexpr int32_t kEndMs = 500;

  static cVostErrorDialog* createErrorDialog();
  static void disposeErrorDialog(cVostErrorDialog* dialog);

  void set(int32_t code, const sErrorMsg& msg);
  void set(int32_t code, const char* const texts[6]);
  void set(const char* const texts[6]);
  void start();
  int32_t stop();
  bool isFadingOut() const { return slClosingTime > 0; }
  bool isEnd() const;
  void clear();
  cVostEffect* getEffect() const { return pEffect; }

  cVostEffect* pEffect = nullptr;
  const char* apText[6] = {};
  int32_t slCode = -1;
  int32_t slClosingTime = -1;

private:
  cVostErrorDialog() = default;
  void writeTexts();
};

// The card dialog kinds: branch given to initialize and the heading, line and pattern keys.
struct sCardDialogKind {
  int32_t branch;
  int32_t headingKey;
  int32_t lineKey;
  int32_t patternKey;
};
extern const sCardDialogKind card_dialog[3];

class cVostCardDialog {
public:
  static constexpr int32_t kReadyMs = 500;

  static cVostCardDialog* createCardDialog();
  static void disposeCardDialog(cVostCardDialog* dialog);
  virtual ~cVostCardDialog();
  cVostCardDialog(const cVostCardDialog&) = delete;
  cVostCardDialog& operator=(const cVostCardDialog&) = delete;

  void set(const char* const texts[6]);
  void set(const sMsgLangSet& msg);
  int32_t start(bool flag, int32_t kind, int32_t value);
  int32_t stop();
  cVostEffect* getEffect() const { return pEffect; }

  cVostEffect* pEffect = nullptr;
  bool bStartFlag = true;
  const char* apText[6] = {};
  int32_t slReadyTime = 0;
  int32_t slKind = -1;
  int32_t slValue = -1;

private:
  cVostCardDialog() = default;
  void writeTexts(bool showing);
};

class cVostCoinDialog {
public:
  cVostCoinDialog() = default;
  ~cVostCoinDialog();
  cVostCoinDialog(const cVostCoinDialog&) = delete;
  cVostCoinDialog& operator=(const cVostCoinDialog&) = delete;

  cVostEffect* initialize();
  cVostEffect* getEffect() const { return pEffect; }

  cVostEffect* pEffect = nullptr;
  int32_t slKind = 0;
  int32_t slValue = 0;
};
