// kormelin::StreamAdapterLZW: an adapter that compresses what is written through it and
// expands what is read through it with LZW: 4096 codes, 9 to 12 bits packed most significant
// bit first, no clear or end code, and a restart of the dictionary at a fixed point. The
// compressed stream starts with the LZW header (StreamHeader).
#pragma once

#include <cstdint>

#include "kormelin/StreamAdapter.h"

namespace kormelin {

class StreamAdapterLZW : public StreamAdapter {
public:
  static constexpr int32_t kDictionarySize = 4096;
  static constexpr int32_t kFirstCode = 256;
  static constexpr int32_t kHighestByteCode = 255;
  static constexpr int32_t kByteBits = 8;
  static constexpr int32_t kBaseWidth = 9;
  static constexpr int32_t kMaxWidth = 12;
  static constexpr int32_t kNone = -1;

  // A node of the encoder's trie; child lists keep insertion order.
  struct EncodeNode {
    unsigned char value;
    int32_t code;
    int32_t child;    // first child, kNone for none
    int32_t sibling;  // next sibling, kNone for none
  };

  StreamAdapterLZW() = default;
  ~StreamAdapterLZW() override;

  bool isTerminated() const override;
  unsigned _read(unsigned char* data, unsigned len) override;
  // Consumes all of data; answers the number of compressed bytes handed to the inner stream
  // during the call.
  unsigned _write(const unsigned char* data, unsigned len) override;
  // In write mode ends the compressed data (once) and flushes the inner stream.
  void _flush() override;
  // Attaches with the LZW header (see StreamAdapter::_attachWithHeader).
  void attach(Stream* stream, bool own) override;

  // Releases any tables, then prepares the tables of the current (inner) mode.
  void initialize(STREAM_MODE mode);
  void initializeRead();
  void initializeWrite();
  // Frees the tables of the current mode; the others free one side each.
  void terminate();
  void terminateRead();
  void terminateWrite();

  EncodeNode* _pEncodeTable = nullptr;  // write mode, kDictionarySize nodes
  int32_t _current = kNone;             // current encoder node
  // Read mode: the dictionary, the compressed input read ahead and the decoded strings (see
  // the unit).
  struct DecodeTables;
  DecodeTables* _pDecode = nullptr;
  int32_t _decodePosition = 0;  // in the block of decoded strings
  int32_t _decodeCount = 0;     // decoded bytes not yet handed out
  // The decoded strings lie one after another in a block that starts again (once all it holds
  // has been handed out) when it has passed _arenaLimit bytes. An entry whose bytes still lie
  // in the block is copied from there; the others are spelled from the dictionary's prefix
  // chain. _arenaLimit may be lowered (the tests do) to take the second way more often; the
  // bytes decoded are the same.
  static constexpr uint32_t kArenaCapacity = 64u << 10;
  uint32_t _arenaBase = 0;  // the position of the block's first byte
  uint32_t _arenaEnd = 0;
  uint32_t _arenaLimit = kArenaCapacity;
  uint32_t _previousAt = 0;  // where the previous code's string lies
  // Codes are taken straight from the input block, a word at a time, while it holds the
  // widest code; off, every code takes the byte-by-byte refill. The two give the same codes
  // and leave the same state.
  bool _directCodes = true;
  bool _bFirst = true;
  int32_t _byteWidth = kByteBits;
  int32_t _baseWidth = kBaseWidth;
  int32_t _width = kBaseWidth;
  int32_t _bitCount = 0;
  uint32_t _bitBuffer = 0;
  int32_t _previousCode = 0;
  int32_t _next = kFirstCode;
  int32_t _dictionarySize = kDictionarySize;
  int32_t _firstCode = kFirstCode;
  int32_t _highestByteCode = kHighestByteCode;

private:
  void _emit(int32_t code);
  void _putByte(unsigned char byte);
  void _drainOutput();
  void _restartEncoder();
  bool _fetch(unsigned char& byte);
  // Points the entries of the single bytes at their copies before the block.
  void _placeSingleBytes();
  // Decodes codes onto the end of the block until their strings reach room bytes or the block
  // its limit; answers the bytes decoded, with ended set when the input ran out or held an
  // invalid code.
  uint32_t _decodeRun(uint32_t room, bool& ended);
  // The common case of _decodeRun, codes taken straight from the input block: decodes codes
  // while they lie in it, their strings are short of the stop, and none of them ends the
  // decoding, restarts the dictionary or widens the codes (those are left to _decodeRun).
  struct DirectRun;
  void _decodeDirect(DirectRun& run);
  uint32_t _blockLimit() const { return _arenaLimit < kArenaCapacity ? _arenaLimit : kArenaCapacity; }

  // Compressed output of one _write or _flush, handed on in blocks.
  unsigned char _output[256] = {};
  unsigned _outputCount = 0;
  unsigned _written = 0;
  bool _finished = false;  // the compressed data has been ended by a flush
  bool _bEnded = false;    // the decoder met an invalid code
  // Compressed input read ahead from the inner stream.
  uint32_t _inputPosition = 0;
  uint32_t _inputCount = 0;
};

}  // namespace kormelin
