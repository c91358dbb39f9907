// The text table of a 2D screen: the texts that the kit's and the game's text modules show by
// index, the typed default values of its text boxes (variants of the bitmap-font text), and
// the values a running trunk sets for its own text boxes. It comes as an object stream ("dtd")
// inside a resource pack.
//
// Stored schema, library "dastel_text_table_kormelin" (version 1000), fields in stream order:
// _vecText (a vector of DastelText: ulId u32, strText String), _vecDefaultData (a vector of
// DefaultData: ulId u32, vValue variant), _strName (String). A variant is its type (a 32-bit
// enumerator) and then, by type, a signed 32-bit integer (types 0 and 1), a float (2) or a
// String (3); any other type is followed by nothing. The field kinds of the variant and its
// type belong to the bitmap-font library _sFontDef::Lib_sFontDef.
//
// Ownership: a table owns its texts and every string buffer of its type-3 default values:
// reading allocates them, setDefaultData and the table's copies store copies of their own, and
// the table frees only those. getDefaultData copies the value word, so a string read out
// shares the table's buffer for as long as the entry keeps it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/font/zirn_font_def.h"
#include "kormelin/EnumTag.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/Reflection.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Vector.h"

struct _velkTrunkStatus;

namespace _sFontDef {

// The names of the variant types, for the text form of streams.
extern const kormelin::EnumTag __enumVariantTypeID[];

// The type as a 32-bit enumerated value.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const VariantTypeID& type);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, VariantTypeID& type);
// Writing refuses (the operator's error word set, after the type) a type outside 0 to 3, which
// has no stored form. Reading a string allocates a copy of its text (new[]; an empty String
// gives an empty text, never null) that its holder owns.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const Variant& value);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, Variant& value);

}  // namespace _sFontDef

namespace dastel_text_table_kormelin {

class Libdastel_text_table_kormelin : public kormelin::SchemaLibrary<Libdastel_text_table_kormelin> {
public:
  static constexpr int kVersion = 1000;

  const char* getLibraryName() const override;  // "dastel_text_table_kormelin"
  int getVersion() const override;              // 1000
  bool testVersion(int version) const override;  // 1000 only
  ~Libdastel_text_table_kormelin() override;

  // The binary handler of the text tables' files ("dtd"): one object for the whole run, which
  // the engine binding registers; withdrawn (never deleted) when the library goes.
  static const kormelin::SerializeHandler* getFileHandler();
  static void registerExtensions(bool unregister);
};

using Libdastel_text_table_kormelinRegister = kormelin::LibraryRegister<Libdastel_text_table_kormelin>;

// One text; ulId is not interpreted by the kit.
struct DastelText {
  uint32_t ulId = 0;
  kormelin::String strText;
};

// One default value; ulId is not interpreted by the kit. A new one holds the integer 0.
struct DefaultData {
  uint32_t ulId = 0;
  _sFontDef::Variant vValue;
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const DastelText& text);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, DastelText& text);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const DefaultData& data);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, DefaultData& data);

}  // namespace dastel_text_table_kormelin

// Stored sizes vary (strings); the element sizes are those of the 32-bit layout: the id and the
// String's four words, the id and the variant's two, the type and its value word, the type.
KORMELIN_FIELD_TYPE(dastel_text_table_kormelin::DastelText, "dastel_text_table_kormelin::DastelText", 0, 20,
                    dastel_text_table_kormelin::Libdastel_text_table_kormelin)
KORMELIN_EXTERN_FIELD_KINDS(dastel_text_table_kormelin::DastelText)
KORMELIN_FIELD_TYPE(dastel_text_table_kormelin::DefaultData, "dastel_text_table_kormelin::DefaultData", 0, 12,
                    dastel_text_table_kormelin::Libdastel_text_table_kormelin)
KORMELIN_EXTERN_FIELD_KINDS(dastel_text_table_kormelin::DefaultData)
KORMELIN_FIELD_TYPE(_sFontDef::Variant, "_sFontDef::Variant", 0, 8, _sFontDef::Lib_sFontDef)
KORMELIN_EXTERN_FIELD_KINDS(_sFontDef::Variant)
KORMELIN_FIELD_TYPE(_sFontDef::VariantTypeID, "_sFontDef::VariantTypeID", 4, 4, _sFontDef::Lib_sFontDef)
KORMELIN_EXTERN_FIELD_KINDS(_sFontDef::VariantTypeID)

namespace dastel_text_table_kormelin {

class DastelTextTable : public kormelin::Object {
  KORMELIN_CLASS(DastelTextTable, kormelin::Object)

public:
  using Variant = _sFontDef::Variant;
  // The values a trunk set for its text boxes, by the trunk's status record; the arrays
  // belong to whoever set them.
  using UserDataMap = std::map<const _velkTrunkStatus*, Variant*>;
  using UserDataNumMap = std::map<const _velkTrunkStatus*, unsigned long>;

  kormelin::Vector<DastelText> _vecText;
  kormelin::Vector<DefaultData> _vecDefaultData;
  kormelin::String _strName;

  // The default values' field: its copies and resizes keep every table's string buffers its
  // own (the generated array field would share or drop them).
  struct _vecDefaultDataField final
      : kormelin::ArrayMemberField<_vecDefaultDataField, DastelTextTable, kormelin::Vector<DefaultData>> {
    KORMELIN_MEMBER_ACCESS_(_vecDefaultData)
    static constexpr const char* kTypeName = "DefaultData";
    static constexpr int kRequirement = 1;
    // The array kind, and with it the value kinds of the table's records and of the variant.
    static void registerKind();
    void shallowCopy(kormelin::Object* dst, const kormelin::Object* src) const override;
    void deepCopy(kormelin::Object* dst, const kormelin::Object* src) const override;
    void setArraySize(kormelin::Object* obj, int n) const override;
    void setByIndex(kormelin::Object* obj, int i, const DefaultData& value) const override;
  };
  using _vecDefaultDataFieldClass = kormelin::MemberFieldClass<_vecDefaultDataField>;

  KORMELIN_FIELDS((ARRAY, _vecText, "DastelText", 1), (FIELD, _vecDefaultData),
                  (VALUE, _strName, "kormelin::String", 1))

public:
  // Per-trunk values, made by postDeserialize and released by preDestroy; a table made in
  // code has none.
  UserDataMap* _pUserData = nullptr;
  UserDataNumMap* _pUserDataNum = nullptr;

  // Set by the first postDeserialize of any table.
  static bool _bDeserialize;

  ~DastelTextTable() override;

  // The look-ups check no index: callers compare it with the array sizes first.
  void getDastelText(unsigned int index, DastelText& out) const;
  void setDastelText(unsigned int index, const DastelText& in);
  void getDefaultData(int index, DefaultData& out) const;
  // A string value is stored as a copy of its text; the entry's old string goes.
  void setDefaultData(int index, const DefaultData& in);
  // "int" 0, "uint" 1, "float" 2, "string" 3, anything else (also null) 4; exact and
  // case-sensitive.
  static _sFontDef::VariantTypeID getDefaultDataType(const char* name);
  // Entries below min(old, n) keep their id and text; new ones are empty; the rest go. A size
  // that cannot be allocated leaves the table as it was.
  void setVectorSize(unsigned int n);
  // Entries below min(old, n) stay word for word (with their strings); new ones hold the
  // integer 0; the rest go with their strings.
  void setDefaultDataVectorSize(unsigned int n);
  // Files (status, values) and (status, count), each only when its map has no entry for the
  // status yet: a second call for the same trunk changes nothing. Nothing for a table without
  // maps.
  void setUserData(const _velkTrunkStatus* status, Variant* values, unsigned long count);

  // Sets _bDeserialize and gives the table its two empty maps; 1.
  bool postDeserialize(int version) override;
  // Releases this table's maps (when it has them) and its string buffers.
  void preDestroy() override;

  // A copy of text (n bytes without the terminator), owned by the caller: new[] of n + 1.
  static char* copyText(const char* text, uint32_t n);
  // The buffer that value holds when it is a string (delete[]); the value then holds none.
  static void releaseValue(Variant& value);
  // dst := a copy of src whose string, when it is one, is a new copy.
  static void copyValue(Variant& dst, const Variant& src);

private:
  void _releaseMaps();
  void _releaseStrings();
};

}  // namespace dastel_text_table_kormelin
