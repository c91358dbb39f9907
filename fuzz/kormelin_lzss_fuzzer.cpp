// Fuzz target of the LZSS expander (see kormelin_lz_fuzz.h).
#include "fuzz/kormelin_lz_fuzz.h"
#include "kormelin/StreamAdapterLZSS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return kormelin_fuzz::run<kormelin::StreamAdapterLZSS>(data, size);
}
