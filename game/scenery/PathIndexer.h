// cPathIndexer: which model block of the course's scenery a point of the centre path lies in,
// and how far through the block it is. The blocks come from the model-index file: plain text,
// one block boundary (a point index of the centre path) per line, ascending, or descending for
// the reverse running direction. Every decimal digit of a line is taken in order, everything
// else skipped; lines are read in pieces of at most 63 characters, each piece a line of its
// own; a line without digits is ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cPathIndexer {
public:
  struct sBlock {
    uint32_t ulModelIndex = 0;
    int32_t slFirst = 0;
    int32_t slLast = 0;  // inclusive
  };

  static constexpr size_t kLINE_PIECE = 63;

  std::vector<sBlock*> vpBlock;
  bool bReversed = false;

  cPathIndexer() = default;
  cPathIndexer(const cPathIndexer&) = delete;
  cPathIndexer& operator=(const cPathIndexer&) = delete;
  virtual ~cPathIndexer();

  // Reads the file and appends its blocks for a centre path of pathLength points (closed:
  // the path is a loop). A missing file, one without numbers, or a number above INT32_MAX
  // gives an ERROR naming the file and no blocks.
  void initialize(const char* fileName, uint32_t pathLength, bool closed);
  // The one decoder of the format, over the file's bytes. False (no blocks added) for a
  // number above INT32_MAX or no number at all; name is only used in the ERROR.
  bool initializeFromMemory(const uint8_t* data, size_t size, uint32_t pathLength, bool closed,
                            const char* name);
  void sortWithPathIndex();
  // The block holding the index and the fraction of the way through it (1 − that when
  // reversed). Without blocks: model 0, fraction 0. Before the first block: the first block,
  // fraction 0; after the last: the last block, fraction 1.
  void getModelIndex(int32_t pathIndex, uint32_t& modelIndex, float& fraction) const;
  void destroy();
  void dump() const {}

  // The boundaries of a model-index text; false when a number exceeds INT32_MAX.
  static bool readNumbers(const uint8_t* data, size_t size, std::vector<int32_t>* numbers);
};
