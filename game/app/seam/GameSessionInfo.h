// iGameSessionInfo: what the bookkeeping asks of the running game session (whether it holds a
// player with a card) and what an event entry reads of it (the current player's record). The
// game session implements it and installs itself; until then get() is null and the answer is
// no, and no player.
#pragma once

class iPlayerRecord;

class iGameSessionInfo {
public:
  virtual ~iGameSessionInfo() = default;

  virtual bool hasPlayerWithCard() const = 0;
  // The record of the session's current player; null when there is none.
  virtual iPlayerRecord* getCurrentPlayerRecord() const { return nullptr; }

  static iGameSessionInfo* get() { return _pInstalled; }
  static void install(iGameSessionInfo* session) { _pInstalled = session; }

private:
  static inline iGameSessionInfo* _pInstalled = nullptr;
};
