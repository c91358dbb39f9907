// kormelin::StreamAdapterLZSS: an adapter that compresses what is written through it and
// expands what is read through it with LZSS (a 4096-byte ring, matches of 3 to 18 bytes, a
// binary-tree match finder). The compressed stream starts with the LZSS header (StreamHeader).
#pragma once

#include <cstdint>

#include "kormelin/StreamAdapter.h"

namespace kormelin {

class StreamAdapterLZSS : public StreamAdapter {
public:
  static constexpr int32_t N = 4096;           // ring size
  static constexpr int32_t F = 18;             // look-ahead, longest match
  static constexpr int32_t THRESHOLD = 2;      // a match this short is sent as a literal
  static constexpr int32_t NIL = N;            // empty tree link
  static constexpr int32_t kRingSize = N + F - 1;

  StreamAdapterLZSS() = default;
  ~StreamAdapterLZSS() override;

  bool isTerminated() const override;
  unsigned _read(unsigned char* data, unsigned len) override;
  // Answers the number of compressed bytes handed to the inner stream during the call.
  unsigned _write(const unsigned char* data, unsigned len) override;
  // In write mode ends the compressed data (once) and flushes the inner stream.
  void _flush() override;
  // Attaches with the LZSS header (see StreamAdapter::_attachWithHeader).
  void attach(Stream* stream, bool own) override;

  // Allocates the ring, then prepares the given direction.
  void initialize(STREAM_MODE mode);
  void initializeRead();
  void initializeWrite();
  // Frees the ring (and the tree tables).
  void terminate();
  // Frees the three tree tables.
  void terminateWrite();

  void _initializeTree();
  void _insertNode(int r);
  void _deleteNode(int p);

  unsigned char* _pRing = nullptr;  // kRingSize bytes; N to N + 16 mirror 0 to 16
  int32_t _matchPosition = 0;
  int32_t _matchLength = 0;
  int32_t* _pParent = nullptr;  // N + 1 entries
  int32_t* _pLeft = nullptr;    // N + 1 entries
  int32_t* _pRight = nullptr;   // N + 257 entries; N + 1 to N + 256 are the roots
  int32_t _phase = 0;           // 0 filling the look-ahead, 1 emitting, 2 taking in
  uint32_t _flags = 0;          // decoder flag word
  int32_t _copyPosition = 0;
  int32_t _count = 0;           // look-ahead length (write) or bytes still to copy (read)
  int32_t _r = N - F;
  int32_t _s = 0;
  int32_t _lastMatchLength = 0;
  int32_t _loop = 0;
  int32_t _c = 0;
  unsigned char _codeBlock[17] = {};
  int32_t _codeFill = 1;
  uint32_t _codeMask = 1;
  int32_t _fillLeft = F;
  // Whole items are decoded by a word-copying loop where the input and output allow it (see
  // _decodeWhole); off, every item takes the byte loop. The two give the same bytes.
  bool _fastPath = true;

private:
  static constexpr unsigned kInputSize = 4096;

  void _emitCode();
  // Advances one position for which no input byte came (end of data).
  void _advanceEmpty();
  void _takeByte(unsigned char c);
  void _insertInitial();
  unsigned _putBlock();
  // Next byte of compressed input; false when the inner stream has none.
  bool _fetch(unsigned char& byte);
  bool _inputLeft() const;
  // Decodes whole items from the input read ahead into data while the input holds the longest
  // item and data has room for the longest match; answers the bytes put in data.
  unsigned _decodeWhole(unsigned char* data, unsigned len);
  static constexpr int32_t kLongestItem = 3;  // a flag byte and the two bytes of a match

  // Bytes taken from the inner stream but not yet decoded; reading ahead in blocks keeps
  // the inner stream's virtual read off the per-byte path.
  unsigned char* _pInput = nullptr;
  uint32_t _inputPosition = 0;
  uint32_t _inputCount = 0;
  // A decoder item whose flag bit has been taken but whose bytes have not all arrived.
  bool _itemOpen = false;
  int32_t _pendingLow = -1;  // first byte of a match whose second byte is missing
  bool _finished = false;    // the compressed data has been ended by a flush
  unsigned _written = 0;     // compressed bytes accepted by the inner stream in this call
};

}  // namespace kormelin
