// cPrintImage: the card face as the card interface keeps it (556 x 400 grey dots), with the
// setters that draw the player's name, licence number, issuer, home area, class, occupied
// areas, lap count, avatar and remaining-plays mark, or the interim mark, void stamp or test
// pattern, and the areas the print jobs print one by one.
#pragma once

#include "game/playerdata/BmpImageGS.h"

#include <cstdint>
#include <string>

struct sPrintArea {
  int kind;  // the bit of the print mask
  int x, y, width, height;
};

class cPrintImage {
public:
  static constexpr int kWidth = 556;
  static constexpr int kHeight = 400;
  static constexpr int kExportSize = ((kWidth + 7) / 8) * kHeight;  // 28,000
  static const sPrintArea _active_area[10];
  static const sPrintArea _interim_area;
  static const sPrintArea _void_area;
  static const char kFont22[];  // "./data/FONT/TORVGOTHIC.22.FON"
  static const char kFont38[];  // "./data/FONT/TORVGOTHIC.38.FON"

  cPrintImage();

  void clear() { _image.Clear(); }
  void setUserName(const char* text);
  void setIssuer(const char* text);
  void setLicenseID(const char* text);
  void setHomeArea(const char* text);
  void setClass(int c);
  void setOccupiedArea(unsigned long mask, int mode);
  void setAroundNum(int n);
  void setAvatarImage(const uint8_t* pixels);
  void setExpireCount(int n);
  void setVoidStamp();
  void setInterimCard();
  void setTestPattern();

  static int getImageAreaKind(int i);
  static int getImageAreaNum(bool with9);
  static bool getImageArea(int i, int& x, int& y, int& w, int& h, bool with9);
  static void getInterimImageArea(int& x, int& y, int& w, int& h);
  static void getVoidImageArea(int& x, int& y, int& w, int& h);

  // kExportSize bytes (new[]), one bit per dot; null when memory is short. The caller frees.
  uint8_t* exportImage() const;

  cBmpImageGS& canvas() { return _image; }
  const cBmpImageGS& canvas() const { return _image; }

  // Where the two fonts are looked for ("./data/FONT/" by default; tests point elsewhere).
  static void setFontFolder(const char* folder);

private:
  int drawText(bool big, const char* text, int x, int y, int limit);

  cBmpImageGS _image;
};
