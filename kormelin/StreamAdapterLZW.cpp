// kormelin::StreamAdapterLZW: LZW coding over an inner stream. Both directions keep their
// whole state between calls, so the compressed bytes do not depend on how the input is split
// into writes, nor the expanded bytes on how the output is split into reads.
#include "kormelin/StreamAdapterLZW.h"

#include <cstdint>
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
  if (_pDecodeBuffer == nullptr) _pDecodeBuffer = new unsigned char[kScratch];
  if (_pEntryAt == nullptr) _pEntryAt = new uint64_t[kDictionarySize];
  if (_pArena == nullptr) {
    // Room past the limit for the longest string and the overrun of the word copies.
    _pArena = new unsigned char[kArenaCapacity + kDictionarySize + kCopyStep]();
  }
  _arenaBase = 0;
  _arenaEnd = 0;
  _previousAt = 0;
  for (int32_t i = 0; i < kDictionarySize; ++i) {
    _pEntryAt[i] = 0;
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
  delete[] _pEntryAt;
  delete[] _pArena;
  _pDecodeTable = nullptr;
  _pDecodeBuffer = nullptr;
  _pEntryAt = nullptr;
  _pArena = nullptr;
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
  unsigned char* const scratch = _pDecodeBuffer;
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

namespace {

// Copies n bytes forward from src to dst, later in the same block: where they are at least a
// word apart in whole words (up to a word past the end: the block has room for it), else byte
// by byte, so that a string that repeats its own start (the code that makes its own entry)
// reads the bytes it has just put down.
inline void copyForward(unsigned char* dst, const unsigned char* src, uint32_t n) {
  constexpr uint32_t kStep = 16;
  if (static_cast<size_t>(dst - src) >= kStep) {
    for (uint32_t k = 0; k < n; k += kStep) std::memcpy(dst + k, src + k, kStep);
    return;
  }
  for (uint32_t k = 0; k < n; ++k) dst[k] = src[k];
}

}  // namespace

uint32_t StreamAdapterLZW::_decodeRun(uint32_t room, bool& ended) {
  // The decoder's state is held in locals here: every byte stored through the block could
  // otherwise alias the members and make them reload.
  ended = false;
  if (_bEnded) {
    ended = true;
    return 0;
  }
  DecodeEntry* const table = _pDecodeTable;
  uint64_t* const entryAt = _pEntryAt;
  unsigned char* const arena = _pArena;
  const unsigned char* const scratch = _pDecodeBuffer;
  const uint64_t base = _arenaBase;
  const uint32_t limit = _blockLimit();
  const uint32_t start = _arenaEnd;
  uint32_t end = start;
  uint32_t bits = _bitBuffer;
  int32_t count = _bitCount;
  int32_t width = _width;
  int32_t next = _next;
  int32_t previous = _previousCode;
  int32_t previousFirst = _previousFirst;
  uint64_t previousAt = _previousAt;
  bool first = _bFirst;
  uint32_t inputPosition = _inputPosition;
  uint32_t inputCount = _inputCount;
  // The mask of a code and the next free code at which codes widen, kept beside the width.
  uint32_t codeMask = (1u << width) - 1;
  int32_t widenAt = width < kMaxWidth ? (1 << width) - 1 : INT32_MAX;
  while (end - start < room && end <= limit) {
    // A code is at most 12 bits and fewer than width are held: two bytes always complete it.
    // With both in the block they are taken directly; near the block's end byte by byte.
    if (count < width && inputCount - inputPosition >= 2) {
      bits = (bits << 8) | scratch[inputPosition++];
      count += 8;
      if (count < width) {
        bits = (bits << 8) | scratch[inputPosition++];
        count += 8;
      }
    }
    while (count < width) {
      unsigned char byte;
      if (inputPosition < inputCount) {
        byte = scratch[inputPosition++];
      } else {
        _inputPosition = inputPosition;
        _inputCount = inputCount;
        const bool got = _fetch(byte);
        inputPosition = _inputPosition;
        inputCount = _inputCount;
        if (!got) break;
      }
      bits = (bits << 8) | byte;
      count += 8;
    }
    if (count < width) {
      ended = true;
      break;
    }
    count -= width;
    const int32_t code = static_cast<int32_t>((bits >> count) & codeMask);
    bits &= (1u << count) - 1;
    unsigned char* const dst = arena + end;

    if (first) {
      // A fresh dictionary holds only the single bytes.
      if (code > kHighestByteCode) {
        _bEnded = true;
        ended = true;
        break;
      }
      first = false;
      previous = code;
      previousFirst = code;
      dst[0] = static_cast<unsigned char>(code);
      previousAt = base + end;
      ++end;
      continue;
    }
    if (code > next) {
      _bEnded = true;
      ended = true;
      break;
    }
    const uint32_t previousLength = table[previous].length;
    const unsigned char previousStart = table[previous].first;
    uint32_t length;
    unsigned char firstByte;
    if (code < next) {
      const DecodeEntry& entry = table[code];
      length = entry.length;
      firstByte = entry.first;
      if (code <= kHighestByteCode) {
        dst[0] = static_cast<unsigned char>(code);
      } else if (entryAt[code] >= base) {
        // The entry's bytes are still in the block: copy them from there.
        copyForward(dst, arena + (entryAt[code] - base), length);
      } else {
        _spell(code, dst);
      }
    } else {
      // The string that this very code creates: the previous one and its own first byte.
      length = previousLength + 1;
      firstByte = previousStart;
      if (previousAt >= base) {
        copyForward(dst, arena + (previousAt - base), length);
      } else {
        _spell(previous, dst);
        dst[length - 1] = previousStart;
      }
    }

    if (next == kDecoderRestart) {
      next = kFirstCode;
      width = kBaseWidth;
      codeMask = (1u << width) - 1;
      widenAt = (1 << width) - 1;
      first = true;
    } else {
      DecodeEntry& entry = table[next];
      entry.value = firstByte;
      entry.first = previousStart;
      entry.length = static_cast<uint16_t>(previousLength + 1u);
      entry.prefix = previous;
      // The previous string and, right after it, this one's first byte: the new entry, in the
      // block as long as no restart of the block came between them.
      entryAt[next] = previousAt;
      ++next;
      if (next == widenAt) {
        ++width;
        codeMask = (1u << width) - 1;
        widenAt = width < kMaxWidth ? (1 << width) - 1 : INT32_MAX;
      }
    }
    previous = code;
    previousFirst = firstByte;
    previousAt = base + end;
    end += length;
  }
  _arenaEnd = end;
  _bitBuffer = bits;
  _bitCount = count;
  _width = width;
  _next = next;
  _previousCode = previous;
  _previousFirst = previousFirst;
  _previousAt = previousAt;
  _bFirst = first;
  _inputPosition = inputPosition;
  _inputCount = inputCount;
  return end - start;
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
      std::memcpy(data + out, _pArena + _decodePosition, n);
      _decodePosition += static_cast<int32_t>(n);
      _decodeCount -= static_cast<int32_t>(n);
      out += n;
      continue;
    }
    // Everything decoded has been handed out: past its limit the block starts again, and the
    // strings left in it are spelled from the dictionary from then on.
    if (_arenaEnd > _blockLimit()) {
      _arenaBase += _arenaEnd;
      _arenaEnd = 0;
    }
    // Codes are decoded until their strings fill the caller's room, as one at a time would.
    _decodePosition = static_cast<int32_t>(_arenaEnd);
    bool ended = false;
    _decodeCount = static_cast<int32_t>(_decodeRun(len - out, ended));
    if (!ended) continue;
    unsigned n = static_cast<unsigned>(_decodeCount);
    if (n > len - out) n = len - out;
    std::memcpy(data + out, _pArena + _decodePosition, n);
    _decodePosition += static_cast<int32_t>(n);
    _decodeCount -= static_cast<int32_t>(n);
    out += n;
    break;
  }
  return out;
}

}  // namespace kormelin
