// Fuzz target of the LZW expander (see kormelin_lz_fuzz.h).
#include "fuzz/kormelin_lz_fuzz.h"
#include "kormelin/StreamAdapterLZW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return kormelin_fuzz::run<kormelin::StreamAdapterLZW>(data, size);
}
