// The cue-sheet base: reading a sheet file and releasing its data object.
#include "game/sound/CueSheet.h"

#include "game/sound/inc/cuesheet.h"
#include "kormelin/Serializer.h"

caCueSheet::~caCueSheet() { releaseData(); }

int caCueSheet::read(const char* path) {
  kormelin::Object* root = nullptr;
  {
    kormelin::Serializer serializer;
    root = serializer.deserialize(path, nullptr);
  }
  if (root == nullptr) return -1;
  releaseData();
  _pData = root;
  _pSheet = CAudio::CACueSheet::dynamicCast(root);
  return 0;
}

void caCueSheet::releaseData() {
  if (_pSheet != nullptr) _pSheet->_cuesheetbin.clear();
  _pSheet = nullptr;
  if (_pData != nullptr) _pData->unlink();
  _pData = nullptr;
}
