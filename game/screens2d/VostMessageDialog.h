// cVostMessageDialog: the shared notice and question box: a title and up to five lines in one
// of 17 layouts (kinds), over an optional gray-out layer that dims the screen, with a yes/no
// cursor for kinds 14 and 15. The 2D layer manager owns at most one, gives it the raw frame
// step and draws it after every screen; the close animation has 500 ms of game time before the
// dialog ends, so a paused clock keeps a closing dialog open.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;
namespace _sSerial {
class _sTexture;
}

// A message record of the sequences' tables.
struct sDialogMsg {
  int32_t kind;
  bool grayout;
  const char* japanese[6];  // title, lines 1 to 5; null for none
  const char* chinese[6];
};

// One row of the kind table; a key below 0 means none.
struct sDialogParam {
  int32_t trunk;
  int32_t titleKey;
  int32_t linesKey;
  int32_t iconKey;
  int32_t linesShown;
};

class cVostMessageDialog {
public:
  static constexpr int32_t kKinds = 17;
  static constexpr int32_t kTextBytes = 256;
  static constexpr int32_t kLines = 5;
  static constexpr int32_t kGrayoutTrunk = 17;
  static constexpr int32_t kCloseMs = 500;
  static const sDialogParam sDialogParamList[kKinds];

  cVostMessageDialog();
  ~cVostMessageDialog();
  cVostMessageDialog(const cVostMessageDialog&) = delete;
  cVostMessageDialog& operator=(const cVostMessageDialog&) = delete;

  void set(const sDialogMsg& msg);
  // Kind and gray-out; the title and five lines (null: empty); the line count is the number of
  // the last line given.
  void set(int32_t kind, bool grayout, const char* title, const char* line1 = nullptr, const char* line2 = nullptr,
           const char* line3 = nullptr, const char* line4 = nullptr, const char* line5 = nullptr);
  void setKind(int32_t kind) { slKind = kind; }
  void setGrayout(bool on) { bGrayout = on; }
  void setTitle(const char* title);
  // Replaces the five lines and the count; a started dialog re-applies its open lists when the
  // count changed and rewrites its texts.
  void setMessage(const char* line1, const char* line2 = nullptr, const char* line3 = nullptr,
                  const char* line4 = nullptr, const char* line5 = nullptr);
  void setIconTexture(_sSerial::_sTexture* texture) { pIconTexture = texture; }

  void start();
  void end();
  void end(int32_t grayoutMs);
  void forceEnd();
  void startGrayout();
  void endGrayout(int32_t ms);

  void setYes();
  void setNo();
  void setLeft();
  void setRight();
  void setTranslate(float x, float y);

  // Per frame from the manager (the raw step, unused): the deadlines.
  void update(float step);
  bool isStart() const { return bStarted; }
  bool isEnd() const { return !bStarted; }
  bool isYes() const { return !bNo; }
  void initialize() {}
  void draw() {}
  void destroy();

  cVostEffect* getEffect() const { return pDialog; }
  cVostEffect* getGrayoutEffect() const { return pGrayout; }
  const char* getTitle() const { return szTitle; }
  const char* getLine(int32_t i) const { return i >= 0 && i < kLines ? szLine[i] : nullptr; }
  int32_t getLineCount() const { return slLineCount; }
  int32_t getKind() const { return slKind; }

  // ---- Fields, in order ----
  char szTitle[kTextBytes] = {};
  char szLine[kLines][kTextBytes] = {};
  int32_t slLineCount = 0;
  int32_t slKind = 0;
  int32_t bNo = 0;
  bool bGrayout = true;
  cVostEffect* pDialog = nullptr;
  cVostEffect* pGrayout = nullptr;
  bool bStarted = false;
  bool bClosing = false;
  int32_t slCloseTime = -1;
  int32_t slGrayoutEndTime = -1;
  _sSerial::_sTexture* pIconTexture = nullptr;

private:
  void setparams();
  void applyOpenLists();
  void applyCloseLists();
  void moveCursor();
  bool hasCursor() const { return slKind == 14 || slKind == 15; }
  void endAt(int32_t grayoutMs);
  // The gray-out lies behind the box whichever of the two started last.
  void keepGrayoutBehind();
};
