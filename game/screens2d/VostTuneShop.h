// cVostTuneShop: the screen of the shops between races: the tuning shop (type 0) and the parts
// shops (types 1 to 3): the category bar, a list of up to 16 parts, the part under the cursor,
// the faces of the rivals who use it, the purchase report and the car's placement. The shop
// sequence fills the part records and moves the cursors; the screen only draws.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_matrix.h"

struct sShopPartsData;
class VelkDataInst;
class cVostTuneCamera;
class cVostTuneRaivalFace;
class cVostTuneReport;
class cVostTuneShopMenu;

class cVostTuneShop {
public:
  enum SHOP_TYPE : int32_t { kTUNING = 0, kPARTS_1 = 1, kPARTS_2 = 2, kPARTS_AERO = 3 };
  static constexpr int32_t kCategories = 7;
  static constexpr int32_t kPositions = 17;

  cVostTuneShop() = default;
  ~cVostTuneShop() {}
  cVostTuneShop(const cVostTuneShop&) = delete;
  cVostTuneShop& operator=(const cVostTuneShop&) = delete;

  void setPartsData(int32_t category, int32_t position, sShopPartsData* record);
  void initialize(VelkDataInst* data);
  void setShopType(int32_t type);
  void open(int32_t category, int32_t position);
  void setNetMember(bool flag) { bNetMember = flag; }
  void setCutAeroSet(bool flag);
  void setCutOtherParts(bool flag);
  void cutCategory();
  void changeCategory(int32_t category);
  void changeList(int32_t position);
  void setData();
  void buy(bool stocker);
  void buyEnd(bool stocker);
  bool isReadyCamera() const { return pCamera != nullptr && pCamera2 != nullptr; }
  QetMatrix getCarMatrix() const;
  void destroy();

  // ---- Fields, in order ----
  int32_t slShopType = kPARTS_1;
  int32_t slCategory = 0;
  int32_t slPosition = 0;
  int32_t slPrevCategory = 0;
  int32_t slPrevPosition = 0;
  sShopPartsData* pCurrent = nullptr;
  sShopPartsData* apParts[kCategories][kPositions] = {};
  cVostTuneShopMenu* pMenu = nullptr;
  cVostTuneRaivalFace* pFaces = nullptr;
  cVostTuneReport* pReport = nullptr;
  cVostTuneCamera* pCamera = nullptr;
  cVostTuneCamera* pCamera2 = nullptr;
  bool bCutAeroSet = false;
  bool bCutOtherParts = false;
  bool bFacesClosed = false;
  bool bNetMember = false;

private:
  sShopPartsData* record(int32_t category, int32_t position) const;
  void openFaces(const sShopPartsData* r);
  void closeFaces(const sShopPartsData* r);
};
