// pelu::CustomParameterSetProperty: one named, ordered set of custom parameters of an animation
// database; a parameter's index is its position in the set.
#pragma once

#include "animation/CustomParameter.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/String.h"

namespace pelu {

class CustomParameterSetProperty : public kormelin::Object {
  KORMELIN_CLASS(CustomParameterSetProperty, kormelin::Object)

public:
  kormelin::String _name;
  kormelin::ObjectVector<CustomParameter, true> _customParameterVector;
  KORMELIN_FIELDS((VALUE, _name, "kormelin::String", 1), (REF_ARRAY, _customParameterVector, 1))

public:
  // Does nothing: the fields release themselves.
  void preDestroy() override;
};

}  // namespace pelu
