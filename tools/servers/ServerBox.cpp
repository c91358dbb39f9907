// The server box's store database.
#include "tools/servers/ServerBox.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "game/util/LittleEndian.h"
#include "game/util/Ranker.h"
#include "tools/servers/PlayerDatabase.h"

using le::get16;
using le::get32;
using le::put16;
using le::put32;
using namespace playerdb;

namespace servers {

ServerBox::~ServerBox() {
  status_.stop();
  stop();
}

void ServerBox::serve(int fd, const ConnectionScript&, ConnectionRecord* record) {
  uint8_t head[2];
  if (!readExactly(fd, head, sizeof head)) return;
  const int32_t size = messageSize(messageType(head, sizeof head));
  if (size <= 2) return;
  std::vector<uint8_t> request(static_cast<size_t>(size));
  std::memcpy(request.data(), head, sizeof head);
  if (!readExactly(fd, request.data() + 2, request.size() - 2)) return;
  std::vector<uint8_t> reply;
  if (!handle(request.data(), request.size(), &reply)) return;
  if (!sendAll(fd, reply.data(), reply.size())) return;
  waitForClose(fd);
  record->completed = true;
}

bool ServerBox::handle(const uint8_t* in, size_t size, std::vector<uint8_t>* out) {
  const int16_t type = messageType(in, size);
  const int32_t length = messageSize(type);
  if (length <= 0 || size < static_cast<size_t>(length)) return false;
  switch (type) {
    case kMSG_STORE_RANK_CHECK: return rankCheck(in, out);
    case kMSG_TEN_BEST_REQUEST:
    case kMSG_CAR_BEST_REQUEST: return tables(type, in, out);
    case kMSG_MERGE: return merge(in, out);
    default: return false;
  }
}

bool ServerBox::rankCheck(const uint8_t* in, std::vector<uint8_t>* out) {
  TimeEntry e;
  e.area = static_cast<uint8_t>(get16(in + 2));
  e.userID = get32(in + 4);
  e.carID = get16(in + 12);
  e.total = get32(in + 16);
  for (int i = 0; i < 3; ++i) e.sections[i] = get32(in + 20 + 4 * i);
  size_t n = 0;
  while (n < 19 && in[36 + n] != 0) ++n;
  e.name.assign(reinterpret_cast<const char*>(in + 36), n);
  e.date = static_cast<uint32_t>(std::time(nullptr));
  const uint16_t index = get16(in + 8);
  const int32_t rank = index < kCourseIndices ? rankings_.check(static_cast<uint8_t>(index), e) : -1;
  *out = replyOf(kMSG_RANK);
  // No rank: -1, as the store's answer says none.
  put32(out->data() + 4, rank >= 0 ? static_cast<uint32_t>(rank) : 0xFFFFFFFFu);
  return true;
}

bool ServerBox::tables(int16_t type, const uint8_t* in, std::vector<uint8_t>* out) {
  const bool ten = type == kMSG_TEN_BEST_REQUEST;
  *out = replyOf(ten ? kMSG_TEN_BEST : kMSG_CAR_BEST);
  int32_t n = 0;
  for (int32_t i = 0; i < kCourseIndices && n < (ten ? kTenBestTables : 1); ++i) {
    const uint16_t index = get16(in + 4 + 2 * i);
    if (index >= kCourseIndices) continue;
    const uint32_t since = get32(in + 132 + 4 * i);
    // The tables are the box's own: every seat holds them.
    if (ten) {
      sTenBestTable t;
      if (!rankings_.tenBest(static_cast<uint8_t>(index), since, &t)) continue;
      t.seatMask = get16(in + 2);
      writeTenBestTable(out->data() + 4 + kTenBestTableSize * n, t);
    } else {
      sCarBestTable t;
      if (!rankings_.carBest(static_cast<uint8_t>(index), since, &t)) continue;
      t.seatMask = get16(in + 2);
      writeCarBestTable(out->data() + 4, t);
    }
    ++n;
  }
  put16(out->data() + 2, static_cast<uint16_t>(n));
  return true;
}

bool ServerBox::merge(const uint8_t* in, std::vector<uint8_t>* out) {
  sTenBestTable ten;
  sCarBestTable car;
  readTenBestTable(in + 4, ten);
  readCarBestTable(in + 424, car);
  if (ten.courseIndex >= kCourseIndices) return false;
  const uint8_t index = static_cast<uint8_t>(ten.courseIndex);
  // The cabinet's rows join the box's rankings (a row is a player's best: the first card id).
  for (const auto& row : ten.records) {
    cRanker r{};
    rankerFromWire(r, row, false);
    if (!r.isValid() || r.ulTotal == 0) continue;
    TimeEntry e;
    e.userID = r.ulValue;
    e.total = r.ulTotal;
    e.date = r.ulDate;
    e.carID = r.usCarId;
    e.area = r.ucArea;
    e.name = r.strName;
    rankings_.check(index, e);
  }
  *out = replyOf(kMSG_MERGE);
  sTenBestTable mergedTen;
  sCarBestTable mergedCar;
  if (!rankings_.tenBest(index, 0, &mergedTen)) {
    mergedTen = sTenBestTable{};
    mergedTen.courseIndex = index;
  }
  if (!rankings_.carBest(index, 0, &mergedCar)) {
    mergedCar = sCarBestTable{};
    mergedCar.courseIndex = index;
  }
  mergedTen.seatMask = ten.seatMask;
  mergedCar.seatMask = car.seatMask;
  writeTenBestTable(out->data() + 4, mergedTen);
  writeCarBestTable(out->data() + 424, mergedCar);
  return true;
}

}  // namespace servers
