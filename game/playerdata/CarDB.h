// cCarDB: the car database singleton (tSingletonSupport<cCarDB>): the makers and their cars
// with every car's parts, part sets, colours, tuning and shop entries, the parts makers, and
// the car archive "./data/CAR.xaf" mounted as the volume "CAR". cCarDB_External adds the
// parsers of the car tables; cCarDB_CSV reads the tables from text files below the table
// directory. A car id is maker index x 256 + car number; part ids pick the list searched
// (getPartsByID). It answers the cabinet services' car-table seam while it is published.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/VolumeXAF.h"
#include "game/app/seam/CarTable.h"
#include "game/playerdata/CarData.h"
#include "game/util/SingletonSupport.h"

enum CAR_DYN_DB_CMD : int32_t {
  CAR_DYN_DB_PARTS_MAKER = 0,
  CAR_DYN_DB_CAR_MAKER = 1,
  CAR_DYN_DB_CAR = 2,
  CAR_DYN_DB_CAR_PARAMETER = 3,
  CAR_DYN_DB_CAR_COLOR = 4,
  CAR_DYN_DB_CAR_PARTS = 5,
  CAR_DYN_DB_CAR_PARTSSET = 6,
  CAR_DYN_DB_CAR_TUNING = 7,
  CAR_DYN_DB_CAR_PARTSSHOP = 8,
  CAR_DYN_DB_LOCAL_PARTS_MAKER = 9,
  CAR_DYN_DB_LOCAL_CAR_COLOR = 10,
  CAR_DYN_DB_LOCAL_CAR_PARTS = 11,
  CAR_DYN_DB_LOCAL_CAR_PARTSSET = 12,
  CAR_DYN_DB_LOCAL_CAR_TUNING = 13,
  CAR_DYN_DB_LOCAL_CAR_PARTSSHOP = 14,
  CAR_DYN_DB_CMD_MAX = 15,
};

class cCarDB : public tSingletonSupport<cCarDB>, public iCarTable {
public:
  static const char s_szXafVolume[];  // "CAR"
  static const char kXafPath[];       // "./data/CAR.xaf"
  static const char kPlainRoot[];     // "./data/CAR"
  // Makers and cars per maker: ids hold them in a byte.
  static constexpr int32_t kMakersMax = 256;
  static constexpr int32_t kCarsPerMakerMax = 256;

  cCarDB();
  ~cCarDB() override;
  virtual int32_t prepare() = 0;

  // Mounts the car archive (flag and root) when it opens and the file manager takes it.
  void openXaf();
  void closeXaf();
  // Whether the data file exists: inside the archive (path after its first ':') when mounted,
  // else on the file system (the whole path).
  bool isAvailable(const char* path) const;
  // The id of the first car with that code, makers in order, cars by car number; 0xFFFF none.
  uint16_t find(const char* code) const;
  bool isValidCarID(uint16_t carId) const;
  // The part or part set of the car; null when the car or part is unknown.
  const cCarParts* getPartsByID(uint16_t carId, uint16_t partId) const;
  // The car record of the id (the flags word not tested); null when there is none.
  const cCarData* getCarByID(uint16_t carId) const;
  // The sticker table is the parts makers with a sticker name (their text), keyed by their
  // sticker id (value 4); the first maker with the id wins. Null for an id not in the table.
  const char* getEventStickerName(int32_t stickerId) const;

  // The root of the car's resources: "CAR:CAR" with the archive, else "./data/CAR".
  const char* getRoot() const { return strRoot.c_str(); }
  bool isXafOpen() const { return bXafOpen; }

  // Installs the database as the singleton and as the car-table seam; unpublish undoes it.
  void publish();
  void unpublish();

  // iCarTable
  int32_t getMakerCount() const override { return nMakerCount; }
  int32_t getModelCount(int32_t maker) const override;
  int32_t getCarCount() const override { return nCarTotal; }
  // Soft parameters 0 to 3 of the car's record: the half-tracks and axle distances.
  bool getWheelGeometry(uint16_t carId, float out[4]) const override;
  // The low byte of the attribute word of getPartsByID's record.
  int32_t getPartType(uint16_t carId, uint16_t partId) const override;
  const char* getCarCode(uint16_t key) const override;

  // Per maker: the car records, the name, the code, the number of cars.
  std::vector<std::unique_ptr<cCarData[]>> carLists;
  std::vector<tablevalue::OwnedText> makerNames;
  std::vector<tablevalue::OwnedText> makerCodes;
  std::vector<int32_t> carCounts;
  int32_t nMakerCount = 0;
  int32_t nCarTotal = 0;
  int32_t nPartsMakerCount = 0;
  std::unique_ptr<cPartsMaker[]> pPartsMakers;
  gorlan::VolumeXAF volume;
  bool bXafOpen = false;
  // One root member serves both uses of the car root.
  std::string strRoot;

private:
  bool bRegistered_ = false;  // registered with the file manager
};

class cCarDB_External : public cCarDB {
public:
  // The text buffer of each table.
  static constexpr uint32_t kSmallTable = 65536;
  static constexpr uint32_t kLargeTable = 131072;
  static uint32_t bufferSize(CAR_DYN_DB_CMD cmd);

  // The text of one table into buffer (NUL-terminated, ended by CR LF); its length, or -1 when
  // the table is missing or does not fit.
  virtual int32_t readDatabase(CAR_DYN_DB_CMD cmd, void* owner, char* buffer, uint32_t capacity) = 0;

  int32_t getPartsMaker();
  int32_t getCarDatabase();
  int32_t parseResult_CarMaker(char* text);
  int32_t parseResult_Car(uint32_t maker);
  int32_t getCarSoftParam(cCarData* car);
  int32_t getCarColor(cCarData* car);
  int32_t getCarParts(cCarData* car);
  int32_t getCarPartsSet(cCarData* car);
  int32_t getCarTuning(cCarData* car);
  int32_t getCarPartsShop(cCarData* car);

private:
  // The table's text in the parser's buffer, or null when it is missing.
  char* load(CAR_DYN_DB_CMD cmd, void* owner);
  std::unique_ptr<char[]> buffer_;     // parts makers, car makers, a maker's cars
  std::unique_ptr<char[]> carBuffer_;  // the tables of one car
};

class cCarDB_CSV : public cCarDB_External {
public:
  static const char kJapaneseTableDir[];  // "./data/CAR/info_csv"
  static const char kEnglishTableDir[];   // "./data/CAR/eng_info_csv"
  static constexpr size_t kTableDirSize = 64;

  // The table directory by the cabinet's language.
  cCarDB_CSV();
  // The application's way to make it: constructed, published, prepared.
  static cCarDB_CSV* create();
  // Another table directory (tests and tools); cut to 63 characters.
  void setTableDir(const char* dir);
  const char* getTableDir() const { return szTableDir; }

  int32_t prepare() override;
  int32_t readDatabase(CAR_DYN_DB_CMD cmd, void* owner, char* buffer, uint32_t capacity) override;
  // The file of a table; false for a selector or owner that names none.
  bool makePath(CAR_DYN_DB_CMD cmd, const void* owner, char* path, size_t size) const;

private:
  char szTableDir[kTableDirSize] = {};
};
