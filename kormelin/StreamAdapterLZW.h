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

  // An entry of the decoder's dictionary: the last byte of its string, the entry of the
  // string without that byte, and (to place the bytes without a second pass) the length
  // and first byte of the whole string.
  struct DecodeEntry {
    unsigned char value;
    unsigned char first;
    uint16_t length;
    int32_t prefix;  // kNone for the single bytes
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
  DecodeEntry* _pDecodeTable = nullptr; // read mode, kDictionarySize entries
  unsigned char* _pDecodeBuffer = nullptr;  // read mode: compressed input read ahead
  int32_t _decodePosition = 0;  // in the block of decoded strings
  int32_t _decodeCount = 0;     // decoded bytes not yet handed out
  // Read mode: the decoded strings, one after another, in a block that starts again (once
  // all it holds has been handed out) when it has passed _arenaLimit bytes. An entry whose
  // bytes still lie in the block is copied from there; the others are spelled from the
  // dictionary's prefix chain. _arenaLimit may be lowered (the tests do) to take the second
  // way more often; the bytes decoded are the same.
  static constexpr uint32_t kArenaCapacity = 64u << 10;
  static constexpr uint32_t kCopyStep = 16;
  unsigned char* _pArena = nullptr;
  uint64_t* _pEntryAt = nullptr;  // per entry: where its bytes lie, counted over all blocks
  uint64_t _arenaBase = 0;        // that count at the start of the block
  uint32_t _arenaEnd = 0;
  uint32_t _arenaLimit = kArenaCapacity;
  uint64_t _previousAt = 0;       // where the previous code's string lies
  bool _bFirst = true;
  int32_t _byteWidth = kByteBits;
  int32_t _baseWidth = kBaseWidth;
  int32_t _width = kBaseWidth;
  int32_t _bitCount = 0;
  uint32_t _bitBuffer = 0;
  int32_t _previousCode = 0;
  int32_t _previousFirst = 0;
  int32_t _next = kFirstCode;
  int32_t _dictionarySize = kDictionarySize;
  int32_t _firstCode = kFirstCode;
  int32_t _highestByteCode = kHighestByteCode;

private:
  static constexpr unsigned kScratch = 4096;  // compressed input read ahead

  void _emit(int32_t code);
  void _putByte(unsigned char byte);
  void _drainOutput();
  void _restartEncoder();
  bool _fetch(unsigned char& byte);
  // Places the string of code at dst (room for its length is checked by the caller).
  void _spell(int32_t code, unsigned char* dst) const;
  // Decodes codes onto the end of the block until their strings reach room bytes or the block
  // its limit; answers the bytes decoded, with ended set when the input ran out or held an
  // invalid code.
  uint32_t _decodeRun(uint32_t room, bool& ended);
  uint32_t _blockLimit() const { return _arenaLimit < kArenaCapacity ? _arenaLimit : kArenaCapacity; }

  // Compressed output of one _write or _flush, handed on in blocks.
  unsigned char _output[256] = {};
  unsigned _outputCount = 0;
  unsigned _written = 0;
  bool _finished = false;  // the compressed data has been ended by a flush
  bool _bEnded = false;    // the decoder met an invalid code
  // Compressed input read ahead from the inner stream (the scratch half of the buffer).
  uint32_t _inputPosition = 0;
  uint32_t _inputCount = 0;
};

}  // namespace kormelin
