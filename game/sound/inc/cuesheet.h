// The cue-sheet schema, library "CAudio" (version 1000): the root object of every sound bank
// (".kbo" object files under ./data/SOUND/). A CAudio::CACueSheet holds the audio kit's sheet
// image (empty in ADX sheets), the file name of an archive of ADX streams beside the sheet
// file (empty in audio sheets) and the list of cues by name.
//
// Stream order of the fields: _cuesheetbin (kormelin::Image), _afsname (kormelin::String),
// _cuelist (a vector of CACueList); a CACueList record is id (u32), hash (u16), name (String).
// The stored hashes are those of CACueSheet::hashName; the lookup relies on them.
#pragma once

#include <cstdint>

#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/Reflection.h"
#include "kormelin/Vector.h"

namespace CAudio {

class LibCAudio : public kormelin::SchemaLibrary<LibCAudio> {
public:
  static constexpr int kVersion = 1000;

  const char* getLibraryName() const override;  // "CAudio"
  int getVersion() const override;              // 1000
  bool testVersion(int version) const override;  // 1000 only
  ~LibCAudio() override;
};

// The library's registration record.
using LibCAudioRegister = kormelin::LibraryRegister<LibCAudio>;

// One cue: the kit's cue id (audio sheets) or the archive entry number (ADX sheets), its name
// and the name's hash.
struct CACueList {
  uint32_t id = 0;
  kormelin::String name;
  uint16_t hash = 0;
};

// The record's stream form: id (u32), hash (u16), name (String).
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const CACueList& cue);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, CACueList& cue);

}  // namespace CAudio

// A record is 24 bytes of the 32-bit layout (id, the string's 16, hash and padding); in a
// stream its size varies with the name.
KORMELIN_FIELD_TYPE(CAudio::CACueList, "CACueList", 0, 24, CAudio::LibCAudio)
KORMELIN_EXTERN_FIELD_KINDS(CAudio::CACueList)

namespace CAudio {

class CACueSheet : public kormelin::Object {
  KORMELIN_CLASS(CACueSheet, kormelin::Object)

public:
  kormelin::Image _cuesheetbin;
  kormelin::String _afsname;
  kormelin::Vector<CACueList> _cuelist;

  KORMELIN_FIELDS((VALUE, _cuesheetbin, "kormelin::Image", 1), (VALUE, _afsname, "kormelin::String", 1),
                  (ARRAY, _cuelist, "CACueList", 1))

public:
  ~CACueSheet() override;

  // The id of the first cue with that name (hash and text equal), or -1.
  int getCueID(const char* name) const;

  // The name hash: h (16-bit, from 0) per byte b taken as signed: t = h + b, h = the low 16 bits
  // of t % 1225 with the sign of t. The data files' writer uses it too.
  static uint16_t hashName(const char* name);
};

}  // namespace CAudio
