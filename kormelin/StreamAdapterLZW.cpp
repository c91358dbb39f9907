// kormelin::StreamAdapterLZW: LZW coding over an inner stream. Both directions keep their
// whole state between calls, so the compressed bytes do not depend on how the input is split
// into writes, nor the expanded bytes on how the output is split into reads.
#include "kormelin/StreamAdapterLZW.h"

#include <cstring>

namespace kormelin {

namespace {
// The decoder restarts when the next free entry would be this one (dictionary size - 2): the
// same code after which the encoder, two entries ahead, restarts.
constexpr int32_t kDecoderRestart = StreamAdapterLZW::kDictionarySize - 2;
}  // namespace

StreamAdapterLZW::~StreamAdapterLZW() {
  flush();
  // Free both sides: the mode may have changed since the tables were made.
  terminateRead();
  terminateWrite();
}

// --- header --------------------------------------------------------------------------------

void StreamAdapterLZW::attach(Stream* stream, bool own) {
  // Input read ahead belongs to the stream let go of.
  _inputPosition = 0;
  _inputCount = 0;
  _attachWithHeader(stream, own, StreamHeader::kFORM_LZW);
}

// --- preparation ---------------------------------------------------------------------------

void StreamAdapterLZW::initialize(STREAM_MODE) {
  // Tables of an earlier use are released rather than lost.
  terminateRead();
  terminateWrite();
  const STREAM_MODE mode = getStreamMode();
  if (mode == kSTREAM_MODE_READ) initializeRead();
  if (mode == kSTREAM_MODE_WRITE) initializeWrite();
}

void StreamAdapterLZW::initializeWrite() {
  if (_pEncodeTable == nullptr) _pEncodeTable = new EncodeNode[kDictionarySize];
  for (int32_t i = 0; i < kDictionarySize; ++i) {
    EncodeNode& node = _pEncodeTable[i];
    const bool root = i <= kHighestByteCode;
    node.value = root ? static_cast<unsigned char>(i) : 0;
    node.code = root ? i : 0;
    node.child = kNone;
    node.sibling = kNone;
  }
  _next = kFirstCode;
  _width = kBaseWidth;
  _bitCount = 0;
  _bitBuffer = 0;
  _current = kNone;
  _bFirst = true;
  _finished = false;
  _outputCount = 0;
}

void StreamAdapterLZW::initializeRead() {
  if (_pDecodeTable == nullptr) _pDecodeTable = new DecodeEntry[kDictionarySize];
  if (_pDecodeBuffer == nullptr) _pDecodeBuffer = new unsigned char[kBufferSize];
  for (int32_t i = 0; i < kDictionarySize; ++i) {
    DecodeEntry& entry = _pDecodeTable[i];
    const bool root = i <= kHighestByteCode;
    entry.value = root ? static_cast<unsigned char>(i) : 0;
    entry.first = entry.value;
    entry.length = root ? 1 : 0;
    entry.prefix = kNone;
  }
  _decodePosition = 0;
  _decodeCount = 0;
  _next = kFirstCode;
  _width = kBaseWidth;
  _bitCount = 0;
  _bitBuffer = 0;
  _previousCode = 0;
  _previousFirst = 0;
  _bFirst = true;
  _bEnded = false;
}

void StreamAdapterLZW::terminate() {
  const STREAM_MODE mode = getStreamMode();
  if (mode == kSTREAM_MODE_READ) terminateRead();
  if (mode == kSTREAM_MODE_WRITE) terminateWrite();
}

void StreamAdapterLZW::terminateRead() {
  delete[] _pDecodeTable;
  delete[] _pDecodeBuffer;
  _pDecodeTable = nullptr;
  _pDecodeBuffer = nullptr;
  _decodeCount = 0;
}

void StreamAdapterLZW::terminateWrite() {
  delete[] _pEncodeTable;
  _pEncodeTable = nullptr;
}

// --- encoder -------------------------------------------------------------------------------

void StreamAdapterLZW::_drainOutput() {
  if (_outputCount == 0) return;
  _written += _pStream->write(_output, _outputCount);
  _outputCount = 0;
}

void StreamAdapterLZW::_putByte(unsigned char byte) {
  _output[_outputCount++] = byte;
  if (_outputCount == sizeof _output) _drainOutput();
}

void StreamAdapterLZW::_emit(int32_t code) {
  _bitBuffer = (_bitBuffer << _width) | static_cast<uint32_t>(code);
  _bitCount += _width;
  while (_bitCount >= 8) {
    _bitCount -= 8;
    _putByte(static_cast<unsigned char>(_bitBuffer >> _bitCount));
  }
  _bitBuffer &= (1u << _bitCount) - 1;
}

void StreamAdapterLZW::_restartEncoder() {
  for (int32_t i = 0; i < kDictionarySize; ++i) {
    _pEncodeTable[i].child = kNone;
    _pEncodeTable[i].sibling = kNone;
  }
  _next = kFirstCode;
  _width = kBaseWidth;
}

unsigned StreamAdapterLZW::_write(const unsigned char* data, unsigned len) {
  if (!isAvailable() || len == 0) return 0;
  if (getStreamMode() != kSTREAM_MODE_WRITE || _pEncodeTable == nullptr || _finished) return 0;
  _written = 0;
  EncodeNode* const table = _pEncodeTable;
  unsigned at = 0;
  if (_bFirst) {
    _current = data[at++];
    _bFirst = false;
  }
  for (; at < len; ++at) {
    const unsigned char c = data[at];
    int32_t last = kNone;
    int32_t child = table[_current].child;
    while (child != kNone && table[child].value != c) {
      last = child;
      child = table[child].sibling;
    }
    if (child != kNone) {
      _current = child;
      continue;
    }
    _emit(table[_current].code);
    EncodeNode& node = table[_next];
    node.value = c;
    node.code = _next;
    node.child = kNone;
    node.sibling = kNone;
    if (last == kNone) {
      table[_current].child = _next;
    } else {
      table[last].sibling = _next;
    }
    ++_next;
    if (_next == (1 << _width)) ++_width;
    if (_next == kDictionarySize) _restartEncoder();
    _current = c;
  }
  _drainOutput();
  return _written;
}

void StreamAdapterLZW::_flush() {
  if (_pStream == nullptr || _bBroken != 0) return;
  if (getStreamMode() != kSTREAM_MODE_WRITE) return;
  if (_pEncodeTable == nullptr || _finished) {
    // The data has been ended already: a second end would append the last code again.
    _pStream->flush();
    return;
  }
  _finished = true;
  _written = 0;
  if (!_bFirst) _emit(_pEncodeTable[_current].code);
  if (_bitCount > 0) _putByte(static_cast<unsigned char>(_bitBuffer << (8 - _bitCount)));
  _bitCount = 0;
  _bitBuffer = 0;
  _drainOutput();
  _pStream->flush();
}

// --- decoder -------------------------------------------------------------------------------

bool StreamAdapterLZW::_fetch(unsigned char& byte) {
  unsigned char* const scratch = _pDecodeBuffer + kScratch;
  if (_inputPosition >= _inputCount) {
    _inputPosition = 0;
    _inputCount = 0;
    if (_pStream->isTerminated()) return false;
    _inputCount = _pStream->read(scratch, kScratch);
    if (_inputCount == 0) return false;
  }
  byte = scratch[_inputPosition++];
  return true;
}

inline bool StreamAdapterLZW::_takeCode(int32_t& code) {
  const unsigned char* const scratch = _pDecodeBuffer + kScratch;
  while (_bitCount < _width) {
    unsigned char byte;
    if (_inputPosition < _inputCount) {
      byte = scratch[_inputPosition++];
    } else if (!_fetch(byte)) {
      return false;
    }
    _bitBuffer = (_bitBuffer << 8) | byte;
    _bitCount += 8;
  }
  _bitCount -= _width;
  code = static_cast<int32_t>((_bitBuffer >> _bitCount) & ((1u << _width) - 1));
  _bitBuffer &= (1u << _bitCount) - 1;
  return true;
}

inline void StreamAdapterLZW::_spell(int32_t code, unsigned char* dst) const {
  const DecodeEntry* const table = _pDecodeTable;
  // Entries are only ever made as an earlier entry plus one byte, so the prefix chain is
  // exactly length - 1 links long.
  unsigned char* p = dst + table[code].length;
  while (code != kNone) {
    *--p = table[code].value;
    code = table[code].prefix;
  }
}

int32_t StreamAdapterLZW::_decodeOne(unsigned char* dst, unsigned room) {
  if (_bEnded) return -1;
  int32_t code = 0;
  if (!_takeCode(code)) return -1;
  DecodeEntry* const table = _pDecodeTable;

  if (_bFirst) {
    // A fresh dictionary holds only the single bytes.
    if (code > kHighestByteCode) {
      _bEnded = true;
      return -1;
    }
    _bFirst = false;
    _previousCode = code;
    _previousFirst = code;
    if (room >= 1) {
      dst[0] = static_cast<unsigned char>(code);
      return 1;
    }
    _pDecodeBuffer[0] = static_cast<unsigned char>(code);
    _decodePosition = 0;
    _decodeCount = 1;
    return 0;
  }

  if (code > _next) {
    _bEnded = true;
    return -1;
  }
  const DecodeEntry& previous = table[_previousCode];
  const unsigned length = code < _next ? table[code].length : previous.length + 1u;
  const unsigned char first = code < _next ? table[code].first : previous.first;
  unsigned char* const target = length <= room ? dst : _pDecodeBuffer;
  if (code < _next) {
    _spell(code, target);
  } else {
    // The string that this very code creates: the previous one and its own first byte.
    _spell(_previousCode, target);
    target[length - 1] = previous.first;
  }

  if (_next == kDecoderRestart) {
    _next = kFirstCode;
    _width = kBaseWidth;
    _bFirst = true;
  } else {
    DecodeEntry& entry = table[_next];
    entry.value = first;
    entry.first = previous.first;
    entry.length = static_cast<uint16_t>(previous.length + 1u);
    entry.prefix = _previousCode;
    ++_next;
    if (_next + 1 == (1 << _width) && _width < kMaxWidth) ++_width;
  }
  _previousCode = code;
  _previousFirst = first;

  if (target == dst) return static_cast<int32_t>(length);
  _decodePosition = 0;
  _decodeCount = static_cast<int32_t>(length);
  return 0;
}

bool StreamAdapterLZW::isTerminated() const {
  if (getStreamMode() == kSTREAM_MODE_READ && _bBroken == 0 && _pStream != nullptr) {
    // Without its tables the decoder can give nothing: say so, or a reader would wait.
    if (_pDecodeTable == nullptr) return true;
    if (_decodeCount > 0) return false;
    // After an invalid code nothing more will come, whatever the inner stream holds.
    if (_bEnded) return true;
    if (_inputPosition < _inputCount) return false;
  }
  return StreamAdapter::isTerminated();
}

unsigned StreamAdapterLZW::_read(unsigned char* data, unsigned len) {
  if (!isAvailable() || len == 0) return 0;
  if (getStreamMode() != kSTREAM_MODE_READ || _pDecodeTable == nullptr) return 0;
  unsigned out = 0;
  while (out < len) {
    if (_decodeCount > 0) {
      unsigned n = static_cast<unsigned>(_decodeCount);
      if (n > len - out) n = len - out;
      std::memcpy(data + out, _pDecodeBuffer + _decodePosition, n);
      _decodePosition += static_cast<int32_t>(n);
      _decodeCount -= static_cast<int32_t>(n);
      out += n;
      continue;
    }
    const int32_t n = _decodeOne(data + out, len - out);
    if (n < 0) break;
    out += static_cast<unsigned>(n);
  }
  return out;
}

}  // namespace kormelin
