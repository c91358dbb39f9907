// Fuzzes the part replay editor's slot file reading. Checked: only a file of exactly the slot
// file's size decodes; a refused file leaves the slots as they were; a decoded one encodes back
// to the same bytes (the reader keeps every field it reads).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/devtests/SeqPartReplayEdit.h"

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Edit = seqPartReplayEdit;
  auto slots = std::make_unique<Edit::sSlot[]>(Edit::kSlots);
  std::memset(slots.get(), 0x5A, sizeof(Edit::sSlot) * Edit::kSlots);
  auto& array = *reinterpret_cast<Edit::sSlot(*)[Edit::kSlots]>(slots.get());
  const bool decoded = Edit::decodeSlots(data, size, array);
  if (!decoded) {
    for (size_t i = 0; i < sizeof(Edit::sSlot) * Edit::kSlots; ++i) {
      check(reinterpret_cast<const uint8_t*>(slots.get())[i] == 0x5A);
    }
    return 0;
  }
  check(size == Edit::kSlotFileBytes);
  std::vector<uint8_t> again(Edit::kSlotFileBytes);
  Edit::encodeSlots(array, again.data());
  check(std::memcmp(again.data(), data, size) == 0);
  return 0;
}
