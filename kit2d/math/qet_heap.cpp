// The maths layer's base object and the kit's heap object.
#include "kit2d/math/qet_heap.h"

// Derived destructors end here, so every destroyed object is stamped once, last. The store is
// volatile: a store into an object that is ending is otherwise free to be left out.
QetBase::~QetBase() { *static_cast<volatile uint32_t*>(&_uId) = kIdDead; }

QetHeap::~QetHeap() = default;
