// Fuzzes the game's side of the card unit's mailbox (sBrisaLib): the block as a service may
// leave it (the input's patches over a zeroed block of the mailbox's exact size, so that a
// reach past it is seen), then the client's reads and writes of it in the input's order, with
// offsets and lengths of any value: the card buffer, the receive and send areas, the result
// and status bytes, the counters, the error counters, the wait for a command's end, the lock
// and the print image's area.
//
// Checks: a copy out of the block holds exactly the block's bytes and never more than the area
// has; the lengths it reports are the area's at most; the wait returns -1 or the result byte;
// the error counters read as cleared once read while the service does not hold the block.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "cabinet/CardUnitMailbox.h"
#include "fuzz/fuzz_checks.h"
#include "game/playerdata/BrisaLib.h"

namespace {

namespace cu = arcade::cardunit;
using fuzzcheck::check;

int32_t signedOf(uint32_t v) { return static_cast<int32_t>(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcheck::ByteReader in{data, size};
  auto block = std::make_unique<uint8_t[]>(cu::kMailboxSize);
  uint8_t* m = block.get();
  std::memset(m, 0, cu::kMailboxSize);
  // The block as the service left it: patches of bytes at offsets within it.
  const uint32_t patches = in.take(1) % 16;
  for (uint32_t p = 0; p < patches; ++p) {
    const uint32_t at = in.take(2) % cu::kMailboxSize;
    const uint32_t n = in.take(1);
    for (uint32_t i = 0; i < n && at + i < cu::kMailboxSize; ++i) m[at + i] = static_cast<uint8_t>(in.take(1));
  }
  sBrisaLib brisa;
  check(brisa.openOn(m));
  while (in.at < in.size) {
    switch (in.take(1) % 12) {
      case 0: {
        // Lengths and offsets of any value, the larger ones too.
        const int offset = (in.take(1) & 1) != 0 ? signedOf(in.take(4)) : static_cast<int>(in.take(2) % 2100);
        const int length = (in.take(1) & 1) != 0 ? signedOf(in.take(4)) : static_cast<int>(in.take(2) % 2100);
        const size_t room = length > 0 ? static_cast<size_t>(std::min(length, 4096)) : 1;
        std::vector<uint8_t> out(room, 0xEE);
        const bool held = brisa.islocked();
        // A length past the buffer is cut to the buffer's end; the caller's room is its length.
        if (length > 4096 && offset >= 0 && offset < static_cast<int>(cu::kCardBufferSize) &&
            static_cast<int>(cu::kCardBufferSize) - offset > 4096)
          break;
        const bool ok = brisa.getcardbuffer(out.data(), offset, length);
        check(!ok || (!held && offset >= 0 && offset < static_cast<int>(cu::kCardBufferSize) && length > 0));
        if (ok) {
          const size_t n = std::min<size_t>(static_cast<size_t>(length), cu::kCardBufferSize - static_cast<size_t>(offset));
          check(std::memcmp(out.data(), m + cu::kCardBuffer + offset, n) == 0);
          for (size_t i = n; i < room; ++i) check(out[i] == 0xEE);
        }
        break;
      }
      case 1: {
        std::vector<uint8_t> out(cu::kRecvAreaSize, 0xEE);
        const int n = brisa.getrecvbuffer(out.data());
        check(n >= 0 && n <= static_cast<int>(cu::kRecvAreaSize));
        check(std::memcmp(out.data(), m + cu::kRecvArea, static_cast<size_t>(n)) == 0);
        break;
      }
      case 2: {
        uint8_t ret = 0, sub = 0, r1 = 0, r2 = 0, r3 = 0;
        brisa.getretcode(ret, sub);
        brisa.getrps(r1, r2, r3);
        check(ret == m[cu::kRet] && sub == m[cu::kRetSub] && r1 == m[cu::kRps1] && r3 == m[cu::kRps3]);
        (void)brisa.isunitalive();
        (void)brisa.isinsertedcard();
        (void)brisa.iscardempty();
        (void)brisa.getuid();
        (void)brisa.getchiprev();
        (void)brisa.getchipmemsize();
        (void)brisa.getchipcustomercode();
        (void)brisa.getprogress();
        (void)brisa.getflag();
        (void)brisa.getupdatestamp();
        (void)brisa.getgeneration();
        break;
      }
      case 3: {
        const int index = signedOf(in.take(4));
        const uint16_t v = brisa.getcounter(index);
        if (index < 0 || index > 3) check(v == 0);
        break;
      }
      case 4: {
        int a = -1, b = -1, c = -1, d = -1;
        const bool held = brisa.islocked();
        brisa.geterrorcntr(a, b, c, d);
        if (!held) {
          for (uint32_t i = 0; i < 4; ++i) check(cu::get16(m, cu::kErrorCounters + 2 * i) == 0);
          check(a >= 0 && a <= 0xFFFF && d >= 0 && d <= 0xFFFF);
        }
        break;
      }
      case 5: {
        const int r = brisa.auto_wait();
        check(r == -1 || r == m[cu::kRet]);
        break;
      }
      case 6:
        if (brisa.execcmd(static_cast<uint8_t>(in.take(1)), in.take(4))) brisa.m_WaitState = 0;
        break;
      case 7:
        // What the service does between the game's calls: its busy bit, its sequence, its
        // results.
        m[cu::kControl] = static_cast<uint8_t>(in.take(1));
        cu::set16(m, cu::kSequence, static_cast<uint16_t>(in.take(2)));
        m[cu::kRet] = static_cast<uint8_t>(in.take(1));
        m[cu::kRecvLength] = static_cast<uint8_t>(in.take(1));
        break;
      case 8: {
        const int length = (in.take(1) & 1) != 0 ? signedOf(in.take(4)) : static_cast<int>(in.take(2) % 2100);
        const int offset = static_cast<int>(in.take(2) % 2100);
        // The caller's source is as long as it says, up to what the buffer takes.
        std::vector<uint8_t> source(cu::kCardBufferSize, static_cast<uint8_t>(in.take(1)));
        const bool ok = brisa.setcardbuffer(source.data(), offset, length);
        check(!ok || (offset < static_cast<int>(cu::kCardBufferSize) && length > 0));
        break;
      }
      case 9: {
        std::vector<uint8_t> source(64, static_cast<uint8_t>(in.take(1)));
        const int length = signedOf(in.take(4));
        if (length >= 0 && length < 64) {
          const bool ok = brisa.setsendbuffer(source.data(), length);
          check(!ok || m[cu::kSendLength] == length);
        }
        break;
      }
      case 10: {
        const int x = signedOf(in.take(4)), y = signedOf(in.take(4)), w = signedOf(in.take(4)), h = signedOf(in.take(4));
        brisa.setimagearea(x, y, w, h, (in.take(1) & 1) != 0);
        break;
      }
      default:
        if ((in.take(1) & 1) != 0) {
          if (brisa.lock()) check(brisa.unlock());
        } else {
          (void)brisa.cancel();
          (void)brisa.isupdated();
        }
        break;
    }
  }
  brisa.close();
  return 0;
}
