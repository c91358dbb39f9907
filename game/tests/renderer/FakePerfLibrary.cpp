// A stand-in for the vendor's performance-counter library, for the one test that finds it: it
// exports two of the entries, each recording what it was given, and a reader of the record.
// The other entries are missing.
#include <cstdint>

namespace {

struct Record {
  int initCalls;
  uint32_t valueIndex;
  int valueObject;
};
Record g_record;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int NVPMInit() {
  ++g_record.initCalls;
  return 0;
}

__attribute__((visibility("default"))) int NVPMGetCounterValue(uint32_t index, int object, uint64_t* value,
                                                               uint64_t* cycles) {
  g_record.valueIndex = index;
  g_record.valueObject = object;
  if (value != nullptr) *value = 1234567890123ull;
  if (cycles != nullptr) *cycles = 99;
  return 11;
}

// The test's window into the record: init calls, the value call's index and object.
__attribute__((visibility("default"))) void fakePerfRecord(int* initCalls, uint32_t* index, int* object) {
  *initCalls = g_record.initCalls;
  *index = g_record.valueIndex;
  *object = g_record.valueObject;
}

}  // extern "C"
