// kormelin::SelfRegister: a registration record. Records constructed while the framework is
// down (during static initialisation) wait in one queue; the framework's start runs them,
// the most recently queued first.
#pragma once

#include "kormelin/NonCopyable.h"

namespace kormelin {

class SelfRegister : public NonCopyable {
public:
  SelfRegister* _pNextRegister = nullptr;

  // Queues the record when there is no object system yet.
  SelfRegister();
  // Takes the record out of the queue, so that a later start never calls a dead record.
  virtual ~SelfRegister();
  virtual void doRegister() = 0;

  // Runs doRegister of every queued record from the head; the queue is kept.
  static void registerAll();
  bool isQueued() const;

  static SelfRegister* _pRoot;
};

}  // namespace kormelin
