// cSwitchModel: a model that shows one shape header of a scene database at a time, the frames
// of an animation kept as one shape header each (the birds' wing beats). Swapping the frame
// swaps only the header the model draws; the model is bound once.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_model.h"

class cSwitchModel : public _sModel {
public:
  cSwitchModel() = default;
  ~cSwitchModel() override;

  // Binds the model to shape header 0 of db (nothing bound for a database without headers).
  void initialize(_sSerial::_sSceneDatabase* db);
  // Forgets the database and the frame; the model stays bound. Returns the model.
  cSwitchModel* destroy();
  unsigned long getShapeHeaderIndex() const { return ulShapeHeaderIndex; }
  // The database's shape header count as a signed 16-bit value (0 without a database).
  int16_t getShapeHeaderNumber() const;
  // Frame n: the model draws shape header n (a frame the database does not hold keeps the
  // header shown).
  void setShapeHeaderIndex(unsigned long n);
  _sSerial::_sSceneDatabase* getDatabase() const { return pDatabase; }

private:
  _sSerial::_sSceneDatabase* pDatabase = nullptr;  // not owned
  uint32_t ulShapeHeaderIndex = 0;
};
