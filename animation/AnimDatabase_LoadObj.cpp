// The animation database's background load: set up and queued on the owner's thread, read and
// registered by a worker of the engine's pool, finished by a flag the worker raises last.
#include <climits>

#include "animation/AnimDatabase.h"
#include "engine/system/System.h"
#include "engine/system/WorkerPool.h"

namespace pelu {

AnimDatabase::LoadObj::LoadObj(void*, unsigned long, unsigned long) {}

AnimDatabase::LoadObj::~LoadObj() { initialize(); }

void AnimDatabase::LoadObj::_waitJob() {
  _ticket.wait([](const void* request) { return static_cast<const LoadObj*>(request)->isFinished(); }, this);
}

void AnimDatabase::LoadObj::initialize() {
  _waitJob();
  _pBuffer = nullptr;
  _bufferSize = 0;
  _id = 0;
  _pAnimDatabase = nullptr;
  _bFinished.store(false, std::memory_order_relaxed);
}

void AnimDatabase::LoadObj::set(void* buffer, unsigned long size, unsigned long id) {
  if (_ticket.bQueued && !isFinished()) return;
  _ticket.bQueued = false;
  // Makes the table when there is none (the flag is read under the registry's lock).
  AnimDatabase::initialize(kDEFAULT_MAX_NUM);
  // An image the framework cannot take (its sizes are 32 bits) is no image.
  _pBuffer = size <= UINT32_MAX ? buffer : nullptr;
  _bufferSize = size <= UINT32_MAX ? static_cast<uint32_t>(size) : 0;
  // The reservation: later searches, and later requests, pass the slot by. A slot that holds
  // a database keeps it (the worker then hands that one back).
  _id = _reserveSlot(id > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(id));
  _pAnimDatabase = nullptr;
  _bFinished.store(false, std::memory_order_relaxed);
}

bool AnimDatabase::LoadObj::create() {
  if (_sSystem::pThreadPool == nullptr || (_ticket.bQueued && !isFinished())) return false;
  _bFinished.store(false, std::memory_order_relaxed);
  _pAnimDatabase = nullptr;
  return _ticket.queue(&_job, procDeserialize, this);
}

void AnimDatabase::LoadObj::procDeserialize(void* request, tavlo::WorkerThread*) {
  LoadObj* self = static_cast<LoadObj*>(request);
  bool found = false;
  uint32_t id = self->_id;
  AnimDatabase* result = _claimSlot(&id, &found);
  if (!found && id != 0) {
    if (self->_pBuffer != nullptr) result = _load(static_cast<const unsigned char*>(self->_pBuffer), self->_bufferSize, nullptr, id);
    // The slot this job chose for itself goes back; one reserved at set-up stays reserved.
    if (result == nullptr && self->_id == 0) _releaseSlot(id);
  }
  self->_pAnimDatabase = result;
  // Last: the owner may release the request once it sees the flag.
  self->_bFinished.store(true, std::memory_order_release);
}

}  // namespace pelu
