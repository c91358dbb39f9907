// A swap library for the tests: its collect entry returns the amount plus one, so a test can
// tell that the call went through with its argument.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t kswap_collect(int32_t amount) { return amount + 1; }
