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

constexpr uint32_t kScratch = 4096;  // compressed input read ahead
constexpr uint32_t kScratchPad = 4;  // zeros after it, for the word read of a code in its end
constexpr uint32_t kCopyStep = 16;   // strings are copied in words of this size
// Bytes before the block of decoded strings: the 256 single bytes, so that their entries lie
// just before every block and are copied like the others, then zeros for the overrun of their
// word copies. Between two blocks the positions of the strings leave as many bytes more.
constexpr int32_t kLead = 512;

// An entry of the decoder's dictionary: where its bytes lie (a position in the decoded
// strings), the length of its string, and the entry of the string without its last byte
// (kNone for the single bytes). The last bytes are kept apart: they and the prefixes are only
// followed to spell a string whose bytes have left the block.
struct DecodeEntry {
  uint32_t at;
  uint16_t length;
  int16_t prefix;
};
}  // namespace

// In one piece, so that the decoding loop reaches every table from one pointer. Positions of
// decoded strings count the bytes of all blocks (with kLead more between two blocks) modulo
// 2^32: the entries in use all lie within one dictionary's output of the current position.
struct StreamAdapterLZW::DecodeTables {
  DecodeEntry entries[kDictionarySize];
  unsigned char values[kDictionarySize];  // per entry: the last byte of its string
  unsigned char input[kScratch + kScratchPad];
  // kLead bytes, then the block, with room past its limit for the longest string and the
  // overrun of the word copies.
  unsigned char strings[kLead + kArenaCapacity + kDictionarySize + kCopyStep];
};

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
  if (_pDecode == nullptr) {
    _pDecode = new DecodeTables();
    for (int32_t i = 0; i <= kHighestByteCode; ++i) _pDecode->strings[i] = static_cast<unsigned char>(i);
  }
  _arenaBase = kLead;
  _arenaEnd = 0;
  _previousAt = 0;
  for (int32_t i = 0; i < kDictionarySize; ++i) {
    const bool root = i <= kHighestByteCode;
    _pDecode->entries[i] = DecodeEntry{0, static_cast<uint16_t>(root ? 1 : 0), kNone};
    _pDecode->values[i] = root ? static_cast<unsigned char>(i) : 0;
  }
  _placeSingleBytes();
  _decodePosition = 0;
  _decodeCount = 0;
  _next = kFirstCode;
  _width = kBaseWidth;
  _bitCount = 0;
  _bitBuffer = 0;
  _previousCode = 0;
  _bFirst = true;
  _bEnded = false;
}

void StreamAdapterLZW::terminate() {
  const STREAM_MODE mode = getStreamMode();
  if (mode == kSTREAM_MODE_READ) terminateRead();
  if (mode == kSTREAM_MODE_WRITE) terminateWrite();
}

void StreamAdapterLZW::terminateRead() {
  delete _pDecode;
  _pDecode = nullptr;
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
  unsigned char* const input = _pDecode->input;
  if (_inputPosition >= _inputCount) {
    _inputPosition = 0;
    _inputCount = 0;
    if (_pStream->isTerminated()) return false;
    _inputCount = _pStream->read(input, kScratch);
    if (_inputCount == 0) return false;
  }
  byte = input[_inputPosition++];
  return true;
}

void StreamAdapterLZW::_placeSingleBytes() {
  for (int32_t i = 0; i <= kHighestByteCode; ++i) {
    _pDecode->entries[i].at = _arenaBase - static_cast<uint32_t>(kLead) + static_cast<uint32_t>(i);
  }
}

namespace {

using DecodeTables = StreamAdapterLZW::DecodeTables;

// The code before the one being decoded: its string's length and position.
struct Previous {
  int32_t code;
  uint32_t length;
  uint32_t at;
};

// Copies n bytes forward from src to dst, later in the strings: where they are at least a word
// apart in whole words (up to a word past the end: the block has room for it), else byte by
// byte, so that a string that repeats its own start (the code that makes its own entry) reads
// the bytes it has just put down.
inline void copyForward(unsigned char* dst, const unsigned char* src, uint32_t n) {
  if (static_cast<size_t>(dst - src) >= kCopyStep) [[likely]] {
    // Most strings are shorter than a word: one move, and the loop only for the others.
    std::memcpy(dst, src, kCopyStep);
    for (uint32_t k = kCopyStep; k < n; k += kCopyStep) std::memcpy(dst + k, src + k, kCopyStep);
    return;
  }
  for (uint32_t k = 0; k < n; ++k) dst[k] = src[k];
}

// The code of the given width at a bit position of the input: the three bytes that hold it
// and one more (the buffer is padded past the block), most significant first.
inline int32_t codeAt(const unsigned char* input, uint32_t bitPosition, uint32_t width) {
  const unsigned char* const p = input + bitPosition / 8;
  const uint32_t word = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                        static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
  return static_cast<int32_t>((word << (bitPosition % 8)) >> (32 - width));
}

// Places the string of code at dst from the dictionary's prefix chain.
void spell(const DecodeTables& t, int32_t code, unsigned char* dst) {
  // Entries are only ever made as an earlier entry plus one byte, so the prefix chain is
  // exactly length - 1 links long.
  unsigned char* p = dst + t.entries[code].length;
  while (code != StreamAdapterLZW::kNone) {
    *--p = t.values[code];
    code = t.entries[code].prefix;
  }
}

// Puts the string of code (at most next) at block offset end, the block's first byte being at
// position base, and makes the entry next; answers the string's length.
inline uint32_t place(DecodeTables& t, uint32_t base, int32_t code, const Previous& previous, int32_t next,
                      uint32_t end) {
  unsigned char* const block = t.strings + kLead;
  // The entry that this code makes: the previous string and, right after it, the first byte
  // of this one. It is put in place before the code is looked up, so that a code equal to next
  // (the previous string and its own first byte) finds its string there. At the restart point
  // it is made but not counted: nothing looks it up.
  t.entries[next] =
      DecodeEntry{previous.at, static_cast<uint16_t>(previous.length + 1), static_cast<int16_t>(previous.code)};
  const DecodeEntry entry = t.entries[code];
  unsigned char* const dst = block + end;
  // At or above -kLead the bytes lie in the block or are a single byte; below, they lie in an
  // earlier block (or, for the entry just made, straddle two) and are spelled from the chain.
  const int32_t offset = static_cast<int32_t>(entry.at - base);
  if (offset >= -kLead) [[likely]] {
    const unsigned char* const src = block + offset;
    t.values[next] = src[0];
    copyForward(dst, src, entry.length);
    return entry.length;
  }
  if (code == next) {
    spell(t, previous.code, dst);
    dst[entry.length - 1] = dst[0];
  } else {
    spell(t, code, dst);
  }
  t.values[next] = dst[0];
  return entry.length;
}

}  // namespace

struct StreamAdapterLZW::DirectRun {
  uint32_t end;          // where the next string goes in the block
  uint32_t stop;         // no string starts here or later
  uint32_t bitPosition;  // of the next code in the input block
  uint32_t bitLimit;     // the last position at which a code of the widest kind lies in it
  int32_t width;
  int32_t next;
  int32_t nextStop;  // the next free code whose code is left to the general step
  int32_t previous;  // the previous code; its string ends at end
  uint32_t previousLength;
};

void StreamAdapterLZW::_decodeDirect(DirectRun& run) {
  if (run.bitPosition > run.bitLimit) return;
  // Only what this loop changes is held in locals, so that all of it stays in registers; the
  // tables are reached from one pointer, and the previous string's position follows from end.
  DecodeTables& t = *_pDecode;
  const uint32_t base = _arenaBase;
  const uint32_t stop = run.stop;
  const uint32_t width = static_cast<uint32_t>(run.width);
  // The codes that lie wholly in the block, all of this width: the run ends at the first
  // past them, at the code that widens or restarts, and once the strings reach stop.
  int32_t next = run.next;
  int32_t nextStop = run.nextStop;
  const int32_t inBlock = static_cast<int32_t>((run.bitLimit - run.bitPosition) / width + 1);
  if (nextStop - next > inBlock) nextStop = next + inBlock;
  uint32_t end = run.end;
  uint32_t bitPosition = run.bitPosition;
  int32_t previous = run.previous;
  uint32_t previousLength = run.previousLength;
  while (next < nextStop && end < stop) {
    const int32_t code = codeAt(t.input, bitPosition, width);
    // Past the next free code decoding ends: the general step says so.
    if (code > next) break;
    bitPosition += width;
    const uint32_t length =
        place(t, base, code, Previous{previous, previousLength, base + end - previousLength}, next, end);
    ++next;
    previous = code;
    previousLength = length;
    end += length;
  }
  run.end = end;
  run.bitPosition = bitPosition;
  run.next = next;
  run.previous = previous;
  run.previousLength = previousLength;
}

uint32_t StreamAdapterLZW::_decodeRun(uint32_t room, bool& ended) {
  // The decoder's state is held in locals here: every byte stored through the block could
  // otherwise alias the members and make them reload.
  ended = false;
  if (_bEnded) {
    ended = true;
    return 0;
  }
  DecodeTables& t = *_pDecode;
  unsigned char* const block = t.strings + kLead;
  const unsigned char* const input = t.input;
  const uint32_t base = _arenaBase;
  const uint32_t start = _arenaEnd;
  // Codes are decoded while the strings so far are short of room and the block has not
  // passed its limit: each string starts before stop.
  uint32_t stop = _blockLimit() + 1;
  if (start < stop && room < stop - start) stop = start + room;
  uint32_t end = start;
  uint32_t bits = _bitBuffer;
  int32_t count = _bitCount;
  int32_t width = _width;
  int32_t next = _next;
  bool first = _bFirst;
  Previous previous{_previousCode, first ? 0u : t.entries[_previousCode].length, _previousAt};
  uint32_t inputPosition = _inputPosition;
  uint32_t inputCount = _inputCount;
  // The mask of a code and the next free code at which codes widen, kept beside the width.
  uint32_t codeMask = (1u << width) - 1;
  int32_t widenAt = width < kMaxWidth ? (1 << width) - 1 : INT32_MAX;

  // Codes taken straight from the input block: the bit position of the next one stands for
  // the held bits and the read position, which are worked out again on leaving. The held bits
  // are the low bits of the byte before the read position, so they are found in the block
  // again, as long as that position is not 0 (the bits may then be from an earlier block).
  // bitLimit is the last position at which a code of the widest kind lies wholly in it.
  const bool directCodes = _directCodes;
  bool direct = false;
  uint32_t bitPosition = 0;
  uint32_t bitLimit = 0;
  const auto enterDirect = [&] {
    if (!directCodes || count >= kByteBits || (count > 0 && inputPosition == 0)) return;
    const uint32_t at = inputPosition * kByteBits - static_cast<uint32_t>(count);
    const uint32_t total = inputCount * kByteBits;
    if (total < static_cast<uint32_t>(kMaxWidth) || at > total - kMaxWidth) return;
    direct = true;
    bitPosition = at;
    bitLimit = total - kMaxWidth;
  };
  const auto leaveDirect = [&] {
    direct = false;
    inputPosition = (bitPosition + kByteBits - 1) / kByteBits;
    count = static_cast<int32_t>(inputPosition * kByteBits - bitPosition);
    bits = count > 0 ? input[inputPosition - 1] & ((1u << count) - 1) : 0;
  };
  enterDirect();

  while (end < stop) {
    // The run needs the previous string right before end: not so for the first code after
    // the block started again.
    if (direct && !first && previous.at == base + end - previous.length) {
      const int32_t nextStop = widenAt - 1 < kDecoderRestart ? widenAt - 1 : kDecoderRestart;
      DirectRun run{end, stop, bitPosition, bitLimit, width, next, nextStop, previous.code, previous.length};
      _decodeDirect(run);
      end = run.end;
      bitPosition = run.bitPosition;
      next = run.next;
      previous = Previous{run.previous, run.previousLength, base + end - run.previousLength};
      if (end >= stop) break;
    }
    int32_t code;
    if (direct && bitPosition <= bitLimit) {
      code = codeAt(input, bitPosition, static_cast<uint32_t>(width));
      bitPosition += static_cast<uint32_t>(width);
    } else {
      if (direct) leaveDirect();
      // A code is at most 12 bits and fewer than width are held: two bytes always complete
      // it. With both in the block they are taken directly; near the block's end byte by byte.
      if (count < width && inputCount - inputPosition >= 2) {
        bits = (bits << 8) | input[inputPosition++];
        count += 8;
        if (count < width) {
          bits = (bits << 8) | input[inputPosition++];
          count += 8;
        }
      }
      while (count < width) {
        unsigned char byte;
        if (inputPosition < inputCount) {
          byte = input[inputPosition++];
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
      code = static_cast<int32_t>((bits >> count) & codeMask);
      bits &= (1u << count) - 1;
      enterDirect();
    }

    if (first) {
      // A fresh dictionary holds only the single bytes.
      if (code > kHighestByteCode) {
        _bEnded = true;
        ended = true;
        break;
      }
      first = false;
      block[end] = static_cast<unsigned char>(code);
      previous = Previous{code, 1, base + end};
      ++end;
      continue;
    }
    if (code > next) {
      _bEnded = true;
      ended = true;
      break;
    }
    const uint32_t length = place(t, base, code, previous, next, end);
    if (next == kDecoderRestart) {
      next = kFirstCode;
      width = kBaseWidth;
      codeMask = (1u << width) - 1;
      widenAt = (1 << width) - 1;
      first = true;
    } else {
      ++next;
      if (next == widenAt) {
        ++width;
        codeMask = (1u << width) - 1;
        widenAt = width < kMaxWidth ? (1 << width) - 1 : INT32_MAX;
      }
    }
    previous = Previous{code, length, base + end};
    end += length;
  }
  if (direct) leaveDirect();
  _arenaEnd = end;
  _bitBuffer = bits;
  _bitCount = count;
  _width = width;
  _next = next;
  _previousCode = previous.code;
  _previousAt = previous.at;
  _bFirst = first;
  _inputPosition = inputPosition;
  _inputCount = inputCount;
  return end - start;
}

bool StreamAdapterLZW::isTerminated() const {
  if (getStreamMode() == kSTREAM_MODE_READ && _bBroken == 0 && _pStream != nullptr) {
    // Without its tables the decoder can give nothing: say so, or a reader would wait.
    if (_pDecode == nullptr) return true;
    if (_decodeCount > 0) return false;
    // After an invalid code nothing more will come, whatever the inner stream holds.
    if (_bEnded) return true;
    if (_inputPosition < _inputCount) return false;
  }
  return StreamAdapter::isTerminated();
}

unsigned StreamAdapterLZW::_read(unsigned char* data, unsigned len) {
  if (!isAvailable() || len == 0) return 0;
  if (getStreamMode() != kSTREAM_MODE_READ || _pDecode == nullptr) return 0;
  const unsigned char* const block = _pDecode->strings + kLead;
  unsigned out = 0;
  while (out < len) {
    if (_decodeCount > 0) {
      unsigned n = static_cast<unsigned>(_decodeCount);
      if (n > len - out) n = len - out;
      std::memcpy(data + out, block + _decodePosition, n);
      _decodePosition += static_cast<int32_t>(n);
      _decodeCount -= static_cast<int32_t>(n);
      out += n;
      continue;
    }
    // Everything decoded has been handed out: past its limit the block starts again, and the
    // strings left in it are spelled from the dictionary from then on.
    if (_arenaEnd > _blockLimit()) {
      _arenaBase += _arenaEnd + static_cast<uint32_t>(kLead);
      _arenaEnd = 0;
      _placeSingleBytes();
    }
    // Codes are decoded until their strings fill the caller's room, as one at a time would.
    _decodePosition = static_cast<int32_t>(_arenaEnd);
    bool ended = false;
    _decodeCount = static_cast<int32_t>(_decodeRun(len - out, ended));
    if (!ended) continue;
    unsigned n = static_cast<unsigned>(_decodeCount);
    if (n > len - out) n = len - out;
    std::memcpy(data + out, block + _decodePosition, n);
    _decodePosition += static_cast<int32_t>(n);
    _decodeCount -= static_cast<int32_t>(n);
    out += n;
    break;
  }
  return out;
}

}  // namespace kormelin
