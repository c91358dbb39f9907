// iGameSessionInfo: what the bookkeeping asks of the running game session: whether it holds a
// player with a card. The game session implements it and installs itself; until then get() is
// null and the answer is no.
#pragma once

class iGameSessionInfo {
public:
  virtual ~iGameSessionInfo() = default;

  virtual bool hasPlayerWithCard() const = 0;

  static iGameSessionInfo* get() { return _pInstalled; }
  static void install(iGameSessionInfo* session) { _pInstalled = session; }

private:
  static inline iGameSessionInfo* _pInstalled = nullptr;
};
