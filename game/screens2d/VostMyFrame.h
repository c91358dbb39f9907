// cVostMyFrame: the after-game choice of the avatar picture's decorative frame: three
// candidate frames beside the player's current avatar and a fourth choice (cursor 3) that
// keeps the current one. Three raw-effect parts on one loaded resource: the back panel with the
// rules text (trunk 0), the avatar preview (trunk 1) and the frame panel (trunk 2). It owns the
// textures it is given and releases them in destroy. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostMsg.h"

class VelkDataInst;

namespace rscMessagesUTF8::nscVostMyFrame {
extern const sMsgOne info0;
extern const sMsgOne info1;
extern const sMsgOne info2;
extern const sMsgOne info3;
extern const sMsgOne info4;
extern const sMsgOne info5;
}  // namespace rscMessagesUTF8::nscVostMyFrame

class cVostMyFrameBack : public cRawVostEffect {
public:
  void open();
  void close();
  void selectNewFrame();
  void selectNoChange();
  void setInfo(bool member, bool stockFull);
  // The rules texts of the case (entries 0 and 1).
  static void infoTexts(bool member, bool stockFull, const sMsgOne** first, const sMsgOne** second);
};

class cVostMyFrameAvator : public cRawVostEffect {
public:
  void open();
  void close();
  void decide();
  void setNewAvator(_sSerial::_sTexture* texture);
  void setOldAvator(_sSerial::_sTexture* texture);
};

class cVostMyFramePanel : public cRawVostEffect {
public:
  static constexpr uint32_t kLineSize = 256;
  void open();
  void close();
  void changeCursor(long cursor);
  void decide(long cursor);
  // Candidate k (0 to 2): its texture and its name on two lines.
  void setFrame(long k, _sSerial::_sTexture* texture, const char* name);
  // The name's two lines: split after its eighth UTF-8 character (ninth on a Chinese cabinet).
  static void splitName(const char* name, bool chinese, char* line1, char* line2, uint32_t size);
};

class cVostMyFrame {
public:
  static constexpr int32_t kCandidates = 3;
  static constexpr int32_t kKeep = 3;
  static constexpr int32_t kDesigns = 256;
  // The frame designs' names by design number; entry 0 is no frame.
  static const sMsgOne _pTextureName[kDesigns];

  cVostMyFrame() = default;
  ~cVostMyFrame() = default;
  cVostMyFrame(const cVostMyFrame&) = delete;
  cVostMyFrame& operator=(const cVostMyFrame&) = delete;

  void initialize(VelkDataInst* data);
  void setIsNetMember(bool member) { bNetMember = member; }
  void setIsStockerFull(bool full) { bStockFull = full; }
  void setOldAvatorTexture(_sSerial::_sTexture* texture) { pOldAvatar = texture; }
  // Frame texture i (0 to 2); its name is the design's entry (0 outside 0 to 255) in the
  // cabinet's language (the text argument is not used).
  void setFrameTexture(long i, _sSerial::_sTexture* texture, const char* text, long design);
  void setFrameTextureMix(long i, _sSerial::_sTexture* texture);
  void open();
  void changeCursor(long cursor);
  void decide();
  void close();
  void destroy();
  void setAllVostData();

  cVostMyFrameBack* pBack = nullptr;
  cVostMyFrameAvator* pAvatar = nullptr;
  cVostMyFramePanel* pPanel = nullptr;
  _sSerial::_sTexture* pOldAvatar = nullptr;
  _sSerial::_sTexture* apFrame[kCandidates] = {};
  _sSerial::_sTexture* apMix[kCandidates] = {};
  const char* apName[kCandidates] = {};
  int32_t slCursor = 0;
  int32_t slPrevCursor = 0;
  bool bNetMember = false;
  bool bStockFull = false;
};
