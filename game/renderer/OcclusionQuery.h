// cOcclusionQuery: a small ring of GL occlusion queries whose results are read a few frames
// late, so that the processor never waits for the GPU. Queries are begun and ended in ring
// order and their results taken back in the same order from the head: with a ring of 4 a
// result is read up to three frames after its draw, and a full ring simply skips a frame.
#pragma once

#include <cstdint>
#include <string>

class cOcclusionQuery {
public:
  struct sQuery {
    enum STATE_ID : uint32_t {
      kSTATE_ID_FREE = 0,   // idle, may be begun
      kSTATE_ID_BEGIN = 1,  // counting
      kSTATE_ID_END = 2,    // ended, result pending
    };
    uint32_t ulName = 0;  // the GL query
    STATE_ID state = kSTATE_ID_FREE;
  };

  cOcclusionQuery() = default;
  ~cOcclusionQuery();
  cOcclusionQuery(const cOcclusionQuery&) = delete;
  cOcclusionQuery& operator=(const cOcclusionQuery&) = delete;

  // Removes the queries held, then makes count free ones with the head at 0.
  void initialize(uint32_t count);
  // The first free query from the head on begins counting samples; false when none is free.
  bool beginQuery();
  // The first counting query from the head on ends; false when none counts.
  bool endQuery();
  // The head query's sample count once GL has it: the head query becomes free and the head
  // moves on. False (the head kept) while the head is not ended or its result is not in.
  bool getValue(uint32_t* samples);
  // Queries not free.
  uint32_t getActiveQueryNumber() const;
  // Ends a counting query, deletes every query; the ring is empty afterwards.
  void destroy();
  // The address, the head and every query's state into the renderer's debug output.
  void dump() const;
  // dump's text: the address as zero-padded hex of at least eight digits, "\theader: %u", and
  // "\t%u %s" per query, each line ended by a line feed.
  std::string getDumpText() const;

  // The name of a state, "UNKNOWN" for any other value.
  static const char* getStateName(uint32_t state);

  uint32_t getQueryNumber() const { return ulCount; }
  uint32_t getHead() const { return ulHead; }
  const sQuery* getQuery(uint32_t i) const { return i < ulCount ? &pQueries[i] : nullptr; }

private:
  // The first query in state from the head on, or -1 after a whole turn.
  int32_t find(sQuery::STATE_ID state) const;

  sQuery* pQueries = nullptr;
  uint32_t ulCount = 0;
  uint32_t ulHead = 0;
};
