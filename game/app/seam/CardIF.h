// iCardIF: what the rest of the game outside the player data reads and asks of the card
// interface: the card unit's four error counters (the bookkeeping, at the end of a game), the
// card's penalty word (the flag word whose top bits count the cheat penalties), raising the
// conviction count and writing the flag word back to the card. The card interface (cCardIF)
// implements it and installs itself; until then get() is null and no card errors are counted.
#pragma once

#include <cstdint>

class cJobDesc;

class iCardIF {
public:
  virtual ~iCardIF() = default;

  virtual void getErrorCounter(int& a, int& b, int& c, int& d) = 0;
  // The flag word as last read from the card (or as set for the next write).
  virtual uint32_t getPenaltyWord() const = 0;
  virtual void setPenaltyWord(uint32_t word) = 0;
  // Queues writing the flag word and update stamp alone.
  virtual void reqWriteCheatCounter(cJobDesc* job) = 0;
  // Raises the conviction count (0 to 15) and returns it.
  virtual int incCheatConviction() = 0;

  static iCardIF* get() { return _pInstalled; }
  static void install(iCardIF* card) { _pInstalled = card; }

private:
  static inline iCardIF* _pInstalled = nullptr;
};
