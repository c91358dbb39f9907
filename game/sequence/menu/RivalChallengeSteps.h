// What the rival challenge and its developer test do the same way: reading a rival's category
// of the challenge table, filling the challenge information's texts and words, loading and
// opening the rival's panel with its sound, the card's wait before the dialog, and the yes/no
// question's opening and cursor. The choice of rival, number and letter stays with each caller.
//
// Main thread only.
#pragma once

#include <cstdint>

class cResourceStorage;
class cRivalChallengeInfo;
class cSettingFile;
class cVostRivalChallenge;
template <class T>
class tSelector;

namespace rivalchallenge {

constexpr int32_t kMessageLines = 4;
constexpr int32_t kMessageSize = 48;

// The reader of one rival's category: each value is looked up and converted whole; the first
// missing or malformed value fails the reader (and every later read).
class cRivalReader {
public:
  cRivalReader(const cSettingFile& file, const char* category) : file_(file), category_(category) {}
  bool ok() const { return ok_; }

  const char* text(const char* key);
  // A whole number in C notation (decimal, 0x hexadecimal, leading-0 octal).
  uint32_t number(const char* key);
  float real(const char* key);
  // Two numbers separated by a comma (signed decimals or floats); a and b untouched on failure.
  bool pairOfInts(const char* key, int32_t& a, int32_t& b);
  bool pairOfFloats(const char* key, float& a, float& b);

private:
  const cSettingFile& file_;
  const char* category_;
  bool ok_ = true;
};

// The bits of a float, as the information's words hold it.
uint32_t floatBits(float f);
// The comment, the message lines and the challenger's words 0 to 2 (type, face pair) into the
// information, the challenger type into type, then the player data made from it all (so every
// other word must be written before).
void fillChallenger(cRivalChallengeInfo& info, const char* comment, const char* const (&lines)[kMessageLines],
                    uint32_t challenger, int32_t faceA, int32_t faceB, int32_t& type);

// A new storage loading the panel's resources of the challenger type and the rival's key.
cResourceStorage* requestPanelLoad(int32_t type, const char* key);
// One load step of the storage; true once it is complete (false without one).
bool isPanelLoaded(cResourceStorage* storage);
// The panel made on the loaded storage, with the information's message lines, opened, and the
// type's challenge sound started.
cVostRivalChallenge* openPanel(int32_t type, const char* key, cResourceStorage* storage, const cRivalChallengeInfo* info);
// The panel destroyed and deleted, then its storage; both pointers null after.
void releasePanel(cVostRivalChallenge*& panel, cResourceStorage*& storage);
// The card: 3 s, the start lamp, then 2 s or start; true in the tick the panel's dialog opens.
// step and deadline are the caller's step and its timer.
bool tickCard(int32_t& step, int32_t& deadline, cVostRivalChallenge* panel);

// The question's dialog opened, moved above the card, on yes.
void openAcceptDialog();
// Left / right of the pressed word moves the yes/no cursor, with its cue and the dialog's
// answer following.
void stepAcceptCursor(uint32_t pressedWord, tSelector<long>& selector);

}  // namespace rivalchallenge
