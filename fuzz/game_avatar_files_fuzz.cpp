// Fuzzes the avatar readers. The input is seven u16 item ids, a frame id byte, then the bytes
// that serve as the avatar file and as the frame file at once; the avatar is built through
// buildAvatar with those ids and frame, and as a mannequin, and the frame table is read.
// Checked: no crash or read outside the files; a built picture is the full 256 x 256.
#include "game/playerdata/Avatar.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const std::string& folder() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/vantor-fuzz-avatar-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string d = made != nullptr ? made : "/tmp";
    std::system(("mkdir -p " + d + "/AVATAR " + d + "/MYFRAME").c_str());
    return d;
  }();
  return dir;
}

void write(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 15) return 0;
  int32_t ids[7];
  for (int i = 0; i < 7; ++i) ids[i] = data[2 * i] | data[2 * i + 1] << 8;
  const int frame = data[14] == 0xFE ? -1 : data[14];
  const std::string& dir = folder();
  write(dir + "/AVATAR/man_256_fix_bis_full.avt", data + 15, size - 15);
  write(dir + "/MYFRAME/myfout.dat", data + 15, size - 15);
  setAvatarDataRoot((dir + "/").c_str());
  AVATAR_CATALOGUE catalogue{};
  std::unique_ptr<uint32_t[]> picture(buildAvatar(0, ids, &catalogue, frame));
  if (picture != nullptr) {
    uint32_t sum = 0;
    for (int i = 0; i < kAVATAR_PIXELS; ++i) sum += picture[i];  // every pixel is there
    (void)sum;
    std::unique_ptr<uint8_t[]> bw(convert2bwAvatar(picture.get()));
    if (bw == nullptr) std::abort();
  }
  picture.reset(buildMannequin(0, ids[0]));
  uint8_t header[24];
  getMyFrameDataHeader(data[14] & 7, header);
  return 0;
}
