// What the online-service wrapper (game/network/OstravWrapper.h) needs of parts of the game not
// built yet, each installed by its owner when it lands:
// - the outline-font check checkFitEnableToWrite (every character of a text has a glyph in the
//   game's font); without one every text passes;
// - the player database's report after each authentication (cPlayerDB_C::reportSLS with the
//   wrapper's job descriptor); without one nothing is reported.
#pragma once

class cJobDesc;

class iOnlineFontCheck {
public:
  virtual ~iOnlineFontCheck() = default;
  virtual bool checkFitEnableToWrite(const char* text) const = 0;
};

class iOnlinePlayerReport {
public:
  virtual ~iOnlinePlayerReport() = default;
  virtual void reportSLS(cJobDesc* job) = 0;
};

namespace online_seam {
void installFontCheck(const iOnlineFontCheck* check);  // null: every text passes
void installPlayerReport(iOnlinePlayerReport* report);  // null: no report
bool checkFitEnableToWrite(const char* text);
void reportSLS(cJobDesc* job);
}  // namespace online_seam
