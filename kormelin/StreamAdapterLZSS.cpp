// kormelin::StreamAdapterLZSS: LZSS coding over an inner stream. The encoder is a state
// machine fed by _write in pieces of any size, so that the compressed bytes do not depend on
// how the input is split; the decoder keeps its state between reads in the same way.
#include "kormelin/StreamAdapterLZSS.h"

#include <cstring>

namespace kormelin {

StreamAdapterLZSS::~StreamAdapterLZSS() {
  flush();
  terminate();
  delete[] _pInput;
  _pInput = nullptr;
}

// --- header --------------------------------------------------------------------------------

void StreamAdapterLZSS::attach(Stream* stream, bool own) {
  // Input read ahead belongs to the stream let go of.
  _inputPosition = 0;
  _inputCount = 0;
  _attachWithHeader(stream, own, StreamHeader::kFORM_LZSS);
}

// --- preparation ---------------------------------------------------------------------------

void StreamAdapterLZSS::initialize(STREAM_MODE mode) {
  if (_pRing == nullptr) _pRing = new unsigned char[kRingSize];
  if (mode == kSTREAM_MODE_READ) initializeRead();
  if (mode == kSTREAM_MODE_WRITE) initializeWrite();
}

void StreamAdapterLZSS::initializeRead() {
  if (_pRing == nullptr) _pRing = new unsigned char[kRingSize];
  if (_pInput == nullptr) _pInput = new unsigned char[kInputSize];
  std::memset(_pRing, 0, kRingSize);
  _r = N - F;
  _flags = 0;
  _count = 0;
  _copyPosition = 0;
  _itemOpen = false;
  _pendingLow = -1;
}

void StreamAdapterLZSS::initializeWrite() {
  if (_pRing == nullptr) _pRing = new unsigned char[kRingSize];
  if (_pParent == nullptr) _pParent = new int32_t[N + 1];
  if (_pLeft == nullptr) _pLeft = new int32_t[N + 1];
  if (_pRight == nullptr) _pRight = new int32_t[N + 257];
  // Every slot gets a defined value; only the roots and the parents matter to the coder.
  for (int32_t i = 0; i <= N; ++i) _pLeft[i] = NIL;
  for (int32_t i = 0; i < N + 257; ++i) _pRight[i] = NIL;
  _initializeTree();
  _codeBlock[0] = 0;
  _codeFill = 1;
  _codeMask = 1;
  _s = 0;
  _r = N - F;
  std::memset(_pRing, 0, kRingSize);
  _count = F;
  _fillLeft = F;
  _phase = 0;
  _matchPosition = 0;
  _matchLength = 0;
  _lastMatchLength = 0;
  _loop = 0;
  _finished = false;
}

void StreamAdapterLZSS::terminate() {
  terminateWrite();
  delete[] _pRing;
  _pRing = nullptr;
}

void StreamAdapterLZSS::terminateWrite() {
  delete[] _pParent;
  delete[] _pLeft;
  delete[] _pRight;
  _pParent = nullptr;
  _pLeft = nullptr;
  _pRight = nullptr;
}

// --- match finder --------------------------------------------------------------------------

void StreamAdapterLZSS::_initializeTree() {
  for (int32_t i = N + 1; i <= N + 256; ++i) _pRight[i] = NIL;
  for (int32_t i = 0; i < N; ++i) _pParent[i] = NIL;
  _pParent[N] = NIL;
}

void StreamAdapterLZSS::_insertNode(int r) {
  const unsigned char* key = _pRing + r;
  int32_t p = N + 1 + key[0];
  int cmp = 1;
  _pRight[r] = _pLeft[r] = NIL;
  _matchLength = 0;
  for (;;) {
    if (cmp >= 0) {
      if (_pRight[p] == NIL) {
        _pRight[p] = r;
        _pParent[r] = p;
        return;
      }
      p = _pRight[p];
    } else {
      if (_pLeft[p] == NIL) {
        _pLeft[p] = r;
        _pParent[r] = p;
        return;
      }
      p = _pLeft[p];
    }
    int32_t i = 1;
    for (; i < F; ++i) {
      cmp = static_cast<int>(key[i]) - static_cast<int>(_pRing[p + i]);
      if (cmp != 0) break;
    }
    // An equal length keeps the earlier node, the one nearer the root.
    if (i > _matchLength) {
      _matchPosition = p;
      _matchLength = i;
      if (i >= F) break;
    }
  }
  // r holds the same 18 bytes as p: r, the newer, takes p's place in the tree.
  _pParent[r] = _pParent[p];
  _pLeft[r] = _pLeft[p];
  _pRight[r] = _pRight[p];
  _pParent[_pLeft[p]] = r;
  _pParent[_pRight[p]] = r;
  if (_pRight[_pParent[p]] == p) {
    _pRight[_pParent[p]] = r;
  } else {
    _pLeft[_pParent[p]] = r;
  }
  _pParent[p] = NIL;
}

void StreamAdapterLZSS::_deleteNode(int p) {
  if (_pParent[p] == NIL) return;
  int32_t q;
  if (_pRight[p] == NIL) {
    q = _pLeft[p];
  } else if (_pLeft[p] == NIL) {
    q = _pRight[p];
  } else {
    // Two children: the rightmost node of the left subtree takes p's place.
    q = _pLeft[p];
    if (_pRight[q] != NIL) {
      do {
        q = _pRight[q];
      } while (_pRight[q] != NIL);
      _pRight[_pParent[q]] = _pLeft[q];
      _pParent[_pLeft[q]] = _pParent[q];
      _pLeft[q] = _pLeft[p];
      _pParent[_pLeft[p]] = q;
    }
    _pRight[q] = _pRight[p];
    _pParent[_pRight[p]] = q;
  }
  _pParent[q] = _pParent[p];
  if (_pRight[_pParent[p]] == p) {
    _pRight[_pParent[p]] = q;
  } else {
    _pLeft[_pParent[p]] = q;
  }
  _pParent[p] = NIL;
}

// --- encoder -------------------------------------------------------------------------------

unsigned StreamAdapterLZSS::_putBlock() {
  const unsigned n = static_cast<unsigned>(_codeFill);
  const unsigned accepted = _pStream->write(_codeBlock, n);
  _codeBlock[0] = 0;
  _codeFill = 1;
  _codeMask = 1;
  return accepted;
}

void StreamAdapterLZSS::_insertInitial() {
  // The zero bytes before the data are in the ring too, so matches may refer to them.
  for (int32_t i = 1; i <= F; ++i) _insertNode(_r - i);
  _insertNode(_r);
}

void StreamAdapterLZSS::_emitCode() {
  if (_matchLength > _count) _matchLength = _count;
  if (_matchLength <= THRESHOLD) {
    _matchLength = 1;
    _codeBlock[0] = static_cast<unsigned char>(_codeBlock[0] | _codeMask);
    _codeBlock[_codeFill++] = _pRing[_r];
  } else {
    _codeBlock[_codeFill++] = static_cast<unsigned char>(_matchPosition & 0xFF);
    _codeBlock[_codeFill++] =
        static_cast<unsigned char>(((_matchPosition >> 4) & 0xF0) | (_matchLength - (THRESHOLD + 1)));
  }
  _codeMask <<= 1;
  if (_codeMask > 0x80) _written += _putBlock();
  _lastMatchLength = _matchLength;
  _loop = 0;
  _phase = 2;
}

void StreamAdapterLZSS::_takeByte(unsigned char c) {
  _c = c;
  _deleteNode(_s);
  _pRing[_s] = c;
  if (_s < F - 1) _pRing[_s + N] = c;
  _s = (_s + 1) & (N - 1);
  _r = (_r + 1) & (N - 1);
  _insertNode(_r);
}

void StreamAdapterLZSS::_advanceEmpty() {
  _deleteNode(_s);
  _s = (_s + 1) & (N - 1);
  _r = (_r + 1) & (N - 1);
  if (--_count > 0) _insertNode(_r);
}

unsigned StreamAdapterLZSS::_write(const unsigned char* data, unsigned len) {
  if (!isAvailable() || len == 0) return 0;
  if (getStreamMode() != kSTREAM_MODE_WRITE || _pParent == nullptr || _finished) return 0;
  _written = 0;
  unsigned at = 0;
  for (;;) {
    if (_phase == 0) {
      while (_fillLeft > 0 && at < len) {
        _pRing[N - F + (F - _fillLeft)] = data[at++];
        --_fillLeft;
      }
      if (_fillLeft > 0) break;
      _insertInitial();
      _phase = 1;
    }
    if (_phase == 1) _emitCode();
    // Phase 2: the bytes that replace the ones just coded.
    while (_loop < _lastMatchLength && at < len) {
      _takeByte(data[at++]);
      ++_loop;
    }
    if (_loop < _lastMatchLength) break;
    // The next code depends only on the bytes already in: emit it at once.
    _phase = 1;
  }
  return _written;
}

void StreamAdapterLZSS::_flush() {
  if (_pStream == nullptr || _bBroken != 0) return;
  if (getStreamMode() != kSTREAM_MODE_WRITE) return;
  if (_pParent == nullptr || _finished) {
    // The data has been ended already: a second end would append a second tail.
    _pStream->flush();
    return;
  }
  _finished = true;
  _written = 0;
  if (_phase == 0) {
    const int32_t received = F - _fillLeft;
    if (received == 0) {
      _pStream->flush();
      return;
    }
    _count = received;
    _insertInitial();
    _phase = 1;
  }
  if (_phase == 2) {
    for (; _loop < _lastMatchLength; ++_loop) _advanceEmpty();
    _phase = 1;
  }
  while (_count > 0) {
    _emitCode();
    for (; _loop < _lastMatchLength; ++_loop) _advanceEmpty();
    _phase = 1;
  }
  if (_codeFill > 1) _written += _putBlock();
  _pStream->flush();
}

// --- decoder -------------------------------------------------------------------------------

bool StreamAdapterLZSS::_inputLeft() const { return _inputPosition < _inputCount; }

bool StreamAdapterLZSS::_fetch(unsigned char& byte) {
  if (_inputPosition >= _inputCount) {
    _inputPosition = 0;
    _inputCount = _pStream->read(_pInput, kInputSize);
    if (_inputCount == 0) return false;
  }
  byte = _pInput[_inputPosition++];
  return true;
}

bool StreamAdapterLZSS::isTerminated() const {
  if (getStreamMode() == kSTREAM_MODE_READ && _bBroken == 0 && _pStream != nullptr) {
    // Without its tables the decoder can give nothing: say so, or a reader would wait.
    if (_pRing == nullptr || _pInput == nullptr) return true;
    if (_count > 0 || _inputLeft()) return false;
  }
  return StreamAdapter::isTerminated();
}

namespace {

inline uint64_t load8(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline uint32_t load4(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void store8(unsigned char* p, uint64_t v) { std::memcpy(p, &v, 8); }
inline void store4(unsigned char* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Copies n (3 to 18) bytes with a few word moves. Every load comes before every store, so the
// two ranges may overlap (as a memmove would have them).
inline void copyItem(unsigned char* dst, const unsigned char* src, int32_t n) {
  if (n >= 8) {
    const uint64_t a = load8(src);
    const uint64_t c = load8(src + n - 8);
    if (n > 16) {
      const uint64_t b = load8(src + 8);
      store8(dst, a);
      store8(dst + 8, b);
    } else {
      store8(dst, a);
    }
    store8(dst + n - 8, c);
  } else if (n >= 4) {
    const uint32_t a = load4(src);
    const uint32_t c = load4(src + n - 4);
    store4(dst, a);
    store4(dst + n - 4, c);
  } else {
    const unsigned char a = src[0];
    const unsigned char b = src[1];
    const unsigned char c = src[2];
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
  }
}

}  // namespace

unsigned StreamAdapterLZSS::_decodeWhole(unsigned char* data, unsigned len) {
  // Only whole items, and only while the input holds the longest item (a flag byte and a
  // match) and the output has room for the longest match: no item stays half read and no
  // copy stops half way, so the state between items is the same as the byte loop leaves.
  unsigned char* const ring = _pRing;
  const unsigned char* in = _pInput + _inputPosition;
  const unsigned char* const inEnd = _pInput + _inputCount;
  uint32_t flags = _flags;
  int32_t r = _r;
  unsigned out = 0;
  while (inEnd - in >= kLongestItem && len - out >= static_cast<unsigned>(F)) {
    flags >>= 1;
    if ((flags & 0x100) == 0) flags = *in++ | 0xFF00u;
    if ((flags & 1) != 0) {
      const unsigned char c = *in++;
      data[out++] = c;
      ring[r] = c;
      r = (r + 1) & (N - 1);
      continue;
    }
    const int32_t position = in[0] | ((in[1] & 0xF0) << 4);
    const int32_t length = (in[1] & 0x0F) + THRESHOLD + 1;
    in += 2;
    int32_t distance = (r - position) & (N - 1);
    if (distance == 0) distance = N;
    unsigned char* const dst = data + out;
    if (distance >= length && position + length <= N && r + length <= N) {
      // Neither range wraps and the match does not reach into its own output.
      copyItem(dst, ring + position, length);
      copyItem(ring + r, ring + position, length);
      r = (r + length) & (N - 1);
    } else {
      // A match that repeats its own output, or a range that wraps: byte by byte.
      int32_t p = position;
      for (int32_t k = 0; k < length; ++k) {
        const unsigned char c = ring[p];
        p = (p + 1) & (N - 1);
        dst[k] = c;
        ring[r] = c;
        r = (r + 1) & (N - 1);
      }
    }
    out += static_cast<unsigned>(length);
  }
  _flags = flags;
  _r = r;
  _inputPosition = static_cast<uint32_t>(in - _pInput);
  return out;
}

unsigned StreamAdapterLZSS::_read(unsigned char* data, unsigned len) {
  if (!isAvailable() || len == 0) return 0;
  if (getStreamMode() != kSTREAM_MODE_READ || _pRing == nullptr || _pInput == nullptr) return 0;
  unsigned char* const ring = _pRing;
  unsigned out = 0;
  while (out < len) {
    if (_count == 0 && !_itemOpen && _fastPath) {
      out += _decodeWhole(data + out, len - out);
      if (out == len) break;
    }
    int32_t r = _r;
    if (_count > 0) {
      // A match being copied; it may overlap the bytes it produces.
      int32_t n = _count;
      if (static_cast<unsigned>(n) > len - out) n = static_cast<int32_t>(len - out);
      int32_t position = _copyPosition;
      for (int32_t k = 0; k < n; ++k) {
        const unsigned char c = ring[position];
        position = (position + 1) & (N - 1);
        data[out++] = c;
        ring[r] = c;
        r = (r + 1) & (N - 1);
      }
      _copyPosition = position;
      _count -= n;
      _r = r;
      continue;
    }
    if (!_itemOpen) {
      if (!_inputLeft() && _pStream->isTerminated()) break;
      uint32_t flags = _flags >> 1;
      if ((flags & 0x100) == 0) {
        unsigned char f;
        if (!_fetch(f)) break;
        flags = f | 0xFF00u;
      }
      _flags = flags;
      _itemOpen = true;
    }
    if ((_flags & 1) != 0) {
      unsigned char c;
      if (!_fetch(c)) break;
      data[out++] = c;
      ring[r] = c;
      _r = (r + 1) & (N - 1);
      _itemOpen = false;
      continue;
    }
    if (_pendingLow < 0) {
      unsigned char low;
      if (!_fetch(low)) break;
      _pendingLow = low;
    }
    unsigned char high;
    if (!_fetch(high)) break;
    _copyPosition = _pendingLow | ((high & 0xF0) << 4);
    _count = (high & 0x0F) + THRESHOLD + 1;
    _pendingLow = -1;
    _itemOpen = false;
  }
  return out;
}

}  // namespace kormelin
