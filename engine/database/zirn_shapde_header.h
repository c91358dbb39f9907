// _sSerial::_sShapeHeader: one model of a scene database, an ordered list of shapes with the
// model's flags, bounds, draw-order group and the lists of state and texture names its shapes
// use (a name's position is its colour or UV handler number). initialize() prepares it for
// drawing: it counts the shapes by their states' fill type (users treat the shapes as three
// consecutive groups: opaque, alpha-tested, transparent), builds the name lists when the
// object has none, and gives every shape the UV handler number of each of its textures.
//
// Slots without a shape, shapes without a state and texture slots without a texture are left
// out of every count and name list; such a texture slot, and a texture whose name matches no
// entry, gets -1 in its shape's UV list, so that position k stays texture slot k. A header
// holds at most 65535 shapes: a stream with more is refused, and createShape and
// changeShapeNumber change nothing when asked for more.
#pragma once

#include <cstdint>

#include "engine/database/zirn_resource.h"
#include "engine/database/zirn_shape.h"
#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_value_fields.h"

namespace _sSerial {

// A growable array on the engine's array allocation (new[] and delete[]).
template <class T>
class _sGrowArray {
public:
  _sGrowArray() = default;
  _sGrowArray(const _sGrowArray&) = delete;
  _sGrowArray& operator=(const _sGrowArray&) = delete;
  ~_sGrowArray() { delete[] _pData; }

  uint32_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  T& operator[](uint32_t i) { return _pData[i]; }
  const T& operator[](uint32_t i) const { return _pData[i]; }
  // Gives n elements: kept ones keep their values, new ones are value-initialised.
  void resize(uint32_t n) {
    if (n > _capacity) {
      T* block = new T[n]();
      for (uint32_t i = 0; i < _size; ++i) block[i] = static_cast<T&&>(_pData[i]);
      delete[] _pData;
      _pData = block;
      _capacity = n;
    }
    for (uint32_t i = n; i < _size; ++i) _pData[i] = T();
    _size = n;
  }
  void push_back(const T& value) {
    if (_size == _capacity) {
      const uint32_t keep = _size;
      resize(_capacity < 4 ? 4 : _capacity * 2);
      _size = keep;
    }
    _pData[_size++] = value;
  }
  void clear() { resize(0); }
  // Frees the storage.
  void release() {
    delete[] _pData;
    _pData = nullptr;
    _size = _capacity = 0;
  }

private:
  T* _pData = nullptr;
  uint32_t _size = 0;
  uint32_t _capacity = 0;
};

// One list of UV handler numbers: a growable array that can be moved into a new block.
class _sUVHandlerArray {
public:
  _sUVHandlerArray() = default;
  _sUVHandlerArray(const _sUVHandlerArray&) = delete;
  _sUVHandlerArray& operator=(const _sUVHandlerArray&) = delete;
  _sUVHandlerArray& operator=(_sUVHandlerArray&& other) noexcept {
    if (this != &other) {
      delete[] _pData;
      _pData = other._pData;
      _size = other._size;
      _capacity = other._capacity;
      other._pData = nullptr;
      other._size = other._capacity = 0;
    }
    return *this;
  }
  ~_sUVHandlerArray() { delete[] _pData; }

  uint32_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  int32_t operator[](uint32_t i) const { return _pData[i]; }
  void push_back(int32_t value) {
    if (_size == _capacity) {
      const uint32_t capacity = _capacity < 4 ? 4 : _capacity * 2;
      int32_t* block = new int32_t[capacity];
      for (uint32_t i = 0; i < _size; ++i) block[i] = _pData[i];
      delete[] _pData;
      _pData = block;
      _capacity = capacity;
    }
    _pData[_size++] = value;
  }
  void clear() { _size = 0; }

private:
  int32_t* _pData = nullptr;
  uint32_t _size = 0;
  uint32_t _capacity = 0;
};

class _sShapeHeader : public _sResource {
  KORMELIN_CLASS(_sShapeHeader, _sResource)

public:
  // Bits of flag that the engine and the game test; the others are kept as they are.
  enum : uint32_t {
    kFLAG_SKINNED = 0x1,         // a bone showing it becomes a skinned model node
    kFLAG_BLEND_GEOMETRY = 0x2,  // each instance gets its own blended geometry
    kFLAG_NO_FOG = 0x100,
    kFLAG_SCREEN_SPACE = 0x200,  // sorted by z and drawn in viewport pixels
  };
  static constexpr uint32_t kMAX_SHAPE_NUMBER = 0xFFFF;

  unsigned long flag = 0;
  kormelin::ObjectVector<_sShape, true> shape;
  _sVector4d BSphere = {0, 0, 0, 0};
  _sVector3d BBoxCenter = {0, 0, 0};
  _sVector3d BBoxSize = {0, 0, 0};
  unsigned short sortGroup = 0;
  kormelin::Vector<kormelin::String> stateNameList;    // colour handlers, by position
  kormelin::Vector<kormelin::String> textureNameList;  // UV handlers, by position

  KORMELIN_FIELDS((VALUE, flag, "u32", 0), (REF_ARRAY, shape, 0), (VALUE, BSphere, "_sVector4d", 0),
                  (VALUE, BBoxCenter, "_sVector3d", 0), (VALUE, BBoxSize, "_sVector3d", 0),
                  (VALUE, sortGroup, "u16", 0), (ARRAY, stateNameList, "String", 0),
                  (ARRAY, textureNameList, "String", 0))

public:
  // Not stored; rebuilt by initialize (game code that builds a header without it sets them).
  unsigned short opaqueShapeNumber = 0;
  unsigned short alphaTestShapeNumber = 0;
  unsigned short transparentShapeNumber = 0;
  _sGrowArray<_sUVHandlerArray> uvHandlerList;  // per shape, per texture slot: the UV handler, -1 none

  ~_sShapeHeader() override;

  // Refuses a stream with more than 65535 shapes.
  bool postDeserialize(int version) override;

  // Stores shape into slot index without taking or dropping a reference (the caller hands
  // its own over). index must be below the count.
  void setShape(unsigned long index, _sShape* shape);
  _sShape* getShape(unsigned long index) const { return shape[static_cast<int32_t>(index)]; }
  int32_t getShapeNumber() const { return shape._size; }
  // Replaces every shape by n new empty ones; all n count as opaque.
  void createShape(unsigned long n);
  // Changes the number of slots, keeping the shapes below n; empties both name lists.
  void changeShapeNumber(unsigned long n);
  // Rebuilds both name lists from the shapes: each distinct name once, in order of first use.
  void createStateAndTextureName();
  // Counts, name lists when both are empty, UV handler lists. Returns 1.
  int initialize();
  // Rebuilds uvHandlerList from the shapes and textureNameList.
  void createUVHanderList();
};

}  // namespace _sSerial
