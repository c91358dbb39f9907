// cVostCardEntry: the card prompt (insert a card or go on without one) and the new-card
// purchase panel with its coin text. The entry sequences drive both; the screen only shows.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostCardEntry {
public:
  cVostCardEntry() = default;
  ~cVostCardEntry() { destroy(); }
  cVostCardEntry(const cVostCardEntry&) = delete;
  cVostCardEntry& operator=(const cVostCardEntry&) = delete;

  // Phase 0 the card prompt, phase 1 the purchase panel (choice 0); both hidden and stopped.
  void initialize(int32_t phase);
  void startInsert();
  void cardInsert();
  void skipInsert();
  // Coins below 0: the card is free.
  void startPurchase(int32_t coins);
  void buyPurchase();
  void cancelPurchase();
  void decidePurchase();
  bool isBuy() const { return slChoice == 1; }
  void execPurchase();
  void destroy();

  // The coin text of the coins, in the cabinet's language (UTF-8).
  static void formatCoins(int32_t coins, char* out, uint32_t size);

  // ---- Fields, in order ----
  cVostEffect* pPrompt = nullptr;
  cVostEffect* pPurchase = nullptr;
  int32_t slCoins = 0;
  int32_t slChoice = 0;

private:
  void putCoins();
};
