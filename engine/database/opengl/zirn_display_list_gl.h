// _sSerial::_sDisplayList: the 16-bit vertex indices of a scene database into one geometry,
// divided into primitive lists, each drawn with one indexed draw. initialize() uploads them
// into a GL index buffer; a list with a displayListRef has no buffer of its own and draws from
// the buffer at the end of that chain (copies of a list always do).
//
// With primitive restart on (_sSystem::kFLAG_PRIMITIVE_RESTART), triangle strips are rewritten:
// the degenerate triangles joining the pieces of a stripped mesh become the restart index
// 0xFFFF, keeping every triangle's winding. The rewrite takes two passes over a database's
// lists: initialize() converts each list's first primitive list into its buffer owner's work
// area (restartIndexBuffer), the database rolls back the lists of owners whose restartDisabled
// is set, and updateIndexBuffer() replaces each owner's buffer with the work area. An owner
// comes before the lists that share its buffer.
//
// The GL side runs on the main thread; the destructor makes no GL call (terminate first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_resource.h"

namespace _sSerial {

class _sDisplayList : public _sResource {
  KORMELIN_CLASS(_sDisplayList, _sResource)

public:
  static constexpr uint16_t kRESTART_INDEX = 0xFFFF;
  // What convertRestartIndex gives when the output cannot hold the conversion.
  static constexpr size_t kRESTART_OVERFLOW = SIZE_MAX;

  // In declaration order; the stream order is that of the field list.
  kormelin::ObjectVector<_sPrimitiveList, true> primitiveList;
  _sGeometry* geometry = nullptr;                           // required; not linked
  kormelin::ObjectVector<_sGeometry, false> blendGeometry;  // blend targets of game code; not linked
  _sDisplayList* displayListRef = nullptr;                  // the list whose buffer this one draws from
  kormelin::Vector<unsigned short> index;
  unsigned long polygonNumber = 0;  // as stored; read by nothing here

  // The blend geometries' field: the generated reference-array field, whose setByIndex also
  // traces each store before and after it on the standard output.
  class blendGeometryField final
      : public kormelin::ReferenceArrayMemberField<blendGeometryField, _sDisplayList,
                                                   kormelin::ObjectVector<_sGeometry, false>> {
  public:
    static auto& member(_sDisplayList* obj) { return obj->blendGeometry; }
    static const auto& member(const _sDisplayList* obj) { return obj->blendGeometry; }
    static constexpr const char* kMemberName = "blendGeometry";
    static constexpr int kRequirement = 0;

    void setByIndex(kormelin::Object* obj, int i, kormelin::Object* target) const override;
  };
  using blendGeometryFieldClass = kormelin::MemberFieldClass<blendGeometryField>;

  KORMELIN_FIELDS((WEAK_REF, geometry, 1), (REF_ARRAY, primitiveList, 0), (FIELD, blendGeometry),
                  (ARRAY, index, "u16", 0), (WEAK_REF, displayListRef, 0), (VALUE, polygonNumber, "u32", 0))

public:
  // Run-time members, not stored and not copied (all clear after postCreate).
  unsigned long indexBufferSize = 0;             // indices in the own GL buffer
  unsigned int indexBufferObjectID = 0;          // the own GL buffer, 0: none
  unsigned short* restartIndexBuffer = nullptr;  // work area of the conversion (new[]), owners only
  unsigned long restartIndexNumber = 0;          // indices written into the work area so far
  unsigned char restartDisabled = 0;             // set on an owner: its buffer keeps the unconverted indices
  unsigned long savedIndexStart = 0;             // the first primitive list's range before the conversion
  unsigned long savedIndexNumber = 0;

  ~_sDisplayList() override;

  // Clears the run-time members.
  void postCreate() override;
  // The copy draws from the source's buffer: no buffer of its own, displayListRef = source
  // when that is a display list.
  void userCopy(const kormelin::Object* source) override;

  // Fills missing end numbers, then (without displayListRef) makes the buffer and, with restart
  // on, the work area and the conversion; with displayListRef it converts into the owner's
  // work area. False only for a list with neither indices nor displayListRef.
  bool initialize();
  // Converts the first primitive list's range of the mapped buffer into the owner's work area
  // and points the primitive list at its converted part; the number of indices written. A list
  // with further primitive lists holding indices turns the owner's conversion off: the
  // replaced buffer would hold none of theirs.
  unsigned long insertRestartIndex();
  // Replaces the own buffer with the work area (unless restartDisabled) and frees the work area.
  void updateIndexBuffer();
  // Puts the first primitive list's range back as it was before the conversion.
  void rollbackIndexBuffer();
  // The buffer at the end of the displayListRef chain; 0 on a chain that loops.
  unsigned int getIndexBufferObjectID() const;
  // Deletes the own buffer, if any, and frees a work area still held.
  void terminate();

  // Every primitive list whose endNumber is 0 gets the highest index of its range (0xFFFF not
  // counted; the range clipped to the indices there are), read from displayListRef's indices
  // when that is set.
  void initializePrimitiveList();
  // Replaces the primitive lists by n new ones.
  void createPrimitiveList(unsigned long n);

  // The restart conversion of source into output: each strip join a a b b (or a a b b b)
  // becomes a, 0xFFFF and one or two b, so that every triangle after the join keeps its
  // winding; a lone doubled index stays. Returns the number written, never more than the
  // source's count, or kRESTART_OVERFLOW (output contents undefined) when output is too short.
  static size_t convertRestartIndex(std::span<const uint16_t> source, std::span<uint16_t> output);

private:
  void _freeWorkArea();
};

}  // namespace _sSerial
