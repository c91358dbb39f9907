// iCardIF: what the bookkeeping reads of the card interface at the end of a game: the card
// unit's four error counters. The card interface implements it and installs itself; until
// then get() is null and no card errors are counted.
#pragma once

class iCardIF {
public:
  virtual ~iCardIF() = default;

  virtual void getErrorCounter(int& a, int& b, int& c, int& d) = 0;

  static iCardIF* get() { return _pInstalled; }
  static void install(iCardIF* card) { _pInstalled = card; }

private:
  static inline iCardIF* _pInstalled = nullptr;
};
