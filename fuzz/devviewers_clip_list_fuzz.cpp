// Fuzzes the clip player's list: the bytes as "CLIP_LIST.ini" written to a file and read by
// cClipList::initialize as the player reads it. Every clip has a name, a script path under the
// clips' folder, a course code whose bits 16 to 19 hold 15 and no bits but the course index and
// the three variant bits, and car keys only for the four script slots.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "game/devviewers/SeqAdvClipPlayer.h"

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/devviewers_clip_list_fuzz_" + std::to_string(getpid()) + ".ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  seqAdvClipPlayer::cClipList list;
  list.initialize(path.c_str());
  for (int32_t i = 0; i < list.getCount(); ++i) {
    const seqAdvClipPlayer::cClipList::sClip& c = list.getClip(i);
    check(c.strPath.rfind(seqAdvClipPlayer::kFolder, 0) == 0);
    check(((c.ulCourseCode >> 16) & 0xFu) == 15u);
    check((c.ulCourseCode & ~(0xFFu | 0xF0000u | (1u << 20) | (1u << 24) | (1u << 28))) == 0u);
    for (const auto& [slot, key] : c.mapCarKey) check(slot == 0 || slot == 1 || slot == 3 || slot == 5);
  }
  list.initializeFromMemory(reinterpret_cast<const char*>(data), size);
  list.destroy();
  check(list.getCount() == 0);
  std::remove(path.c_str());
  return 0;
}
