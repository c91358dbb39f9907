// kormelin::StreamAdapter: a stream that transforms the bytes of an inner stream; the base of
// the compressors. Adapters chain, and an adapter's mode and state are its inner stream's.
#pragma once

#include <cstdint>

#include "kormelin/Stream.h"
#include "kormelin/StreamHeader.h"

namespace kormelin {

class StreamAdapter : public Stream {
public:
  StreamAdapter() = default;

  bool isAvailable() const override;
  bool isTerminated() const override;
  STREAM_MODE getStreamMode() const override;
  void setStreamMode(STREAM_MODE mode) override;
  STREAM_STATE getStreamState() const override;
  void setStreamState(STREAM_STATE state) override;
  // Flushes the inner stream and deletes it when owned.
  ~StreamAdapter() override;
  // Lets go of the current inner stream (through the virtual slot), then takes stream; with
  // own the adapter deletes it when it lets go of it.
  virtual void attach(Stream* stream, bool own);
  virtual void detach();

  Stream* getStream() const { return _pStream; }
  bool isBroken() const { return _bBroken != 0; }

  bool _bOwnStream = false;
  int32_t _bBroken = 0;  // 1 when attaching failed
  Stream* _pStream = nullptr;

protected:
  void _release();
  // The compressors' attach: attaches, then writes (inner write mode) or reads and checks
  // (inner read mode) the header of the compressed form (StreamHeader). No inner stream, an
  // inner stream that is not ready or a header of another form leave the adapter broken.
  void _attachWithHeader(Stream* stream, bool own, StreamHeader::FORM form);
};

}  // namespace kormelin
