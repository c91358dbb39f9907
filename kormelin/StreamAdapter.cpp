// kormelin::StreamAdapter: holding, flushing and releasing the inner stream of an adapter, and
// the compressed-stream header that the compressors share.
#include "kormelin/StreamAdapter.h"

namespace kormelin {

// Passes questions about mode, state and end to the inner stream, and ignores attempts to set mode
// or state. While broken or without an inner stream, the adapter is unavailable and terminated, so
// reading loops can end. attach and _attachWithHeader take a stream in; _release lets it go.
bool StreamAdapter::isAvailable() const {
  if (_bBroken != 0 || _pStream == nullptr) return false;
  return _pStream->isAvailable();
}

bool StreamAdapter::isTerminated() const {
  if (_bBroken != 0 || _pStream == nullptr) return true;
  return _pStream->isTerminated();
}

Stream::STREAM_MODE StreamAdapter::getStreamMode() const {
  return _pStream != nullptr ? _pStream->getStreamMode() : kSTREAM_MODE_NONE;
}

void StreamAdapter::setStreamMode(STREAM_MODE) {}

Stream::STREAM_STATE StreamAdapter::getStreamState() const {
  return _pStream != nullptr ? _pStream->getStreamState() : kSTREAM_STATE_NONE;
}

void StreamAdapter::setStreamState(STREAM_STATE) {}

StreamAdapter::~StreamAdapter() { _release(); }

void StreamAdapter::attach(Stream* stream, bool own) {
  // Must come first, since releasing resets _bOwnStream and _pStream.
  detach();
  _bOwnStream = own;
  _pStream = stream;
}

void StreamAdapter::detach() { _release(); }

void StreamAdapter::_attachWithHeader(Stream* stream, bool own, StreamHeader::FORM form) {
  // Qualified because a compressor's attach override calls this method: a virtual call would
  // recurse without end.
  StreamAdapter::attach(stream, own);
  _bBroken = 0;
  if (stream == nullptr || stream->getStreamState() != kSTREAM_STATE_OK) {
    _bBroken = 1;
    return;
  }
  switch (stream->getStreamMode()) {
    case kSTREAM_MODE_WRITE:
      if (!StreamHeader::write(stream, form)) _bBroken = 1;
      break;
    case kSTREAM_MODE_READ:
      if (StreamHeader::read(stream) != form) _bBroken = 1;
      break;
    default:
      break;
  }
}

void StreamAdapter::_release() {
  if (_pStream == nullptr) return;
  // Comes before the delete; an inner stream that is not owned is flushed too.
  _pStream->flush();
  if (_bOwnStream) delete _pStream;
  _pStream = nullptr;
  _bOwnStream = false;
}

}  // namespace kormelin
