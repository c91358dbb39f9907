// cAdvEntity: a node of a demo clip's entity tree. Every thing a demo script creates is an
// entity; the roots of the tree are time blocks, and an entity owns its children (a list
// through their next pointers). The statics are the context that the entities and the value
// operators of the running clip share: its course, the six car states its car players write and
// the slot of the special rival's car, set by the mixer and cleared when the clip ends.
//
// The parsers turn the words of a script line, from the operator word on, into value operators
// (game/util/ActionParam.h and the animators beside this unit): each takes the words, the number
// of words there are from the operator word on, and optionally receives how many words the
// operator used. They return a new operator that the caller owns, or null for an operator word
// they do not know. Words are compared without regard to case; reals are read as strtod reads
// them and integers as strtol in base 10 does (held to 32 bits), so a word that is no number
// reads as 0. Words are read at fixed places after the operator word and never past the count:
// a word beyond it reads as an empty word (number 0, no keyword), so a composite whose operand
// is missing keeps a null operand and does nothing. An operand that is not built counts as one
// word. AdvEntity_operators.cpp holds the parsers.
#pragma once

#include <cstdint>

class cActColor8;
class cActFloat;
class cActVector;
class cActVector2d;
class cCarState;
class cCourse;

class cAdvEntity {
public:
  enum ENTITYID : int32_t {
    kENTITYID_TIME = 0,
    kENTITYID_UNUSED = 1,
    kENTITYID_SOUND = 2,
    kENTITYID_FADE = 3,
    kENTITYID_CAR1 = 4,
    kENTITYID_CAR2 = 5,
    kENTITYID_CAR4 = 6,
    kENTITYID_CAR6 = 7,
    kENTITYID_CAMERA = 8,
    kENTITYID_POLY2D = 9,
    kENTITYID_REGISTER_TASK = 10,
  };
  // How the float parser takes the values it marks as angles.
  enum FLOATCONVMODE : int32_t {
    kFLOATCONVMODE_AS_WRITTEN = 0,
    kFLOATCONVMODE_DEGREE = 1,  // degrees, held in radians
  };
  static constexpr int32_t kCarSlots = 6;
  // One degree in radians, in single precision, as the scripts' angles are converted.
  static constexpr float kDegreeToRadian = 0.017453292f;
  // A "STRIP" node word is read from a buffer of this size (so at most 127 characters).
  static constexpr int32_t kNodeWordSize = 128;

  static cCourse* _pCourse;
  static cCarState* _pCarStateTbl[kCarSlots];
  static int32_t _idxHalvern;  // slot index 0..5 of the special rival's car; -1 none

  cAdvEntity() = default;
  // Destroys every child.
  virtual ~cAdvEntity();
  cAdvEntity(const cAdvEntity&) = delete;
  cAdvEntity& operator=(const cAdvEntity&) = delete;

  virtual ENTITYID identify() const = 0;
  virtual void init() {}
  virtual void term() {}
  virtual void exec() {}

  // Puts the entity first in the child list, so children run in the reverse order of their
  // addition. The entity takes it over.
  void addChild(cAdvEntity* entity);
  // Destroys every child (each destroys its own) and empties the list.
  void removeAllChildren();
  // Whether a child identifies as id; as an id in low..high inclusive.
  bool hasChild(ENTITYID id) const;
  bool hasChild(ENTITYID low, ENTITYID high) const;

  // The text read as a float (0 when it is none), times kDegreeToRadian in the degree mode.
  static float convertAsciiToFloat(const char* text, FLOATCONVMODE mode);
  static cActVector* createVectorOperator(const char* const* words, int32_t count, int32_t* used);
  static cActVector2d* createVector2dOperator(const char* const* words, int32_t count, int32_t* used);
  static cActFloat* createFloatOperator(const char* const* words, int32_t count, FLOATCONVMODE mode, int32_t* used);
  static cActColor8* createColorOperator(const char* const* words, int32_t count, int32_t* used);

  cAdvEntity* next = nullptr;   // the following sibling
  cAdvEntity* child = nullptr;  // the first child, owned
};
