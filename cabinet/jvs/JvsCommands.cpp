// The JVS command list as a table, and the readers and writers of arguments and answers that
// follow it.
#include "cabinet/jvs/JvsCommands.h"

#include "cabinet/jvs/JvsFeatures.h"

#include <cstring>

namespace arcade::jvs {

namespace {

constexpr CommandLayout make(uint8_t code, const char* name, layout::ArgumentLayout arguments,
                             layout::AnswerLayout answer) {
  CommandLayout c;
  c.code = code;
  c.name = name;
  c.broadcast = arguments.broadcast;
  for (size_t i = 0; i < kMaxFields; ++i) c.field[i] = arguments.field[i];
  c.tail = arguments.tail;
  c.answer = answer.kind;
  c.answerHead = answer.head;
  c.answerUnit = answer.unit;
  c.dimensions = answer.dimensions;
  return c;
}

using namespace layout;
constexpr CommandLayout kCommands[] = {
#define VANTOR_JVS_ROW(name, code, arguments, answer) make(code, #name, arguments, answer),
    VANTOR_JVS_COMMANDS(VANTOR_JVS_ROW)
#undef VANTOR_JVS_ROW
};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

// What the readers below take for granted of every line of the list.
constexpr bool wellFormed() {
  for (size_t i = 0; i < kCommandCount; ++i) {
    const CommandLayout& c = kCommands[i];
    for (size_t j = i + 1; j < kCommandCount; ++j) {
      if (kCommands[j].code == c.code) return false;
    }
    bool ended = false;
    for (const Field& f : c.field) {
      if (f.width > 2 || f.low > f.high || (f.width == 1 && f.high > 0xFF)) return false;
      if (f.width == 0) ended = true;
      else if (ended) return false;  // fields come first, without gaps
    }
    if (c.dimensions > kMaxFields) return false;
    for (size_t d = 0; d < c.dimensions; ++d) {
      if (c.field[d].width == 0) return false;
    }
    if (c.tail == kTAIL_COUNTED && c.field[0].width != 1) return false;
    if (c.answer != kANSWER_SIZED && (c.answerHead != 0 || c.answerUnit != 0 || c.dimensions != 0)) return false;
  }
  return true;
}
static_assert(wellFormed(), "every JVS command has its own code and a layout the readers can follow");

// Where each code's line is, -1 for a code the bus does not have.
struct Index {
  int8_t at[256];
};
constexpr Index makeIndex() {
  Index x{};
  for (int8_t& v : x.at) v = -1;
  for (size_t i = 0; i < kCommandCount; ++i) x.at[kCommands[i].code] = static_cast<int8_t>(i);
  return x;
}
constexpr Index kIndex = makeIndex();

uint16_t nodeBound(Bound bound, const NodeFeatures& f) {
  switch (bound) {
    case kBOUND_NONE: return 0xFFFF;
    case kBOUND_PLAYERS: return f.players;
    case kBOUND_SWITCH_BYTES: return f.switchBytesPerPlayer();
    case kBOUND_COIN_SLOTS: return f.coinSlots;
    case kBOUND_ANALOG_CHANNELS: return f.analogChannels;
    case kBOUND_OUTPUT_BYTES: return f.generalOutputBytes();
  }
  return 0;
}

}  // namespace

const CommandLayout* findCommand(uint8_t code) {
  const int8_t at = kIndex.at[code];
  return at < 0 ? nullptr : &kCommands[at];
}

const CommandLayout* commands() { return kCommands; }

size_t commandCount() { return kCommandCount; }

bool inRange(const CommandLayout& command, const uint16_t* values) {
  for (size_t i = 0; i < kMaxFields; ++i) {
    const Field& f = command.field[i];
    if (f.width == 0) break;
    if (values[i] < f.low || values[i] > f.high) return false;
  }
  return true;
}

bool withinNode(const CommandLayout& command, const uint16_t* values, const NodeFeatures& node) {
  if (!inRange(command, values)) return false;
  for (size_t i = 0; i < kMaxFields; ++i) {
    const Field& f = command.field[i];
    if (f.width == 0) break;
    if (values[i] > nodeBound(f.bound, node)) return false;
  }
  return true;
}

ArgumentError readArguments(const CommandLayout& command, const uint8_t* bytes, size_t size, Arguments* out) {
  Arguments a;
  size_t pos = 0;
  for (size_t i = 0; i < kMaxFields; ++i) {
    const Field& f = command.field[i];
    if (f.width == 0) break;
    if (size - pos < f.width) return kARGS_SHORT;
    a.value[i] = f.width == 1 ? bytes[pos] : readWord(bytes + pos);
    pos += f.width;
  }
  if (command.tail == kTAIL_COUNTED) {
    const size_t count = a.value[0];
    if (size - pos < count) return kARGS_SHORT;
    a.tail = bytes + pos;
    a.tailSize = count;
    pos += count;
  } else if (command.tail == kTAIL_TEXT) {
    const void* nul = size > pos ? std::memchr(bytes + pos, 0, size - pos) : nullptr;
    if (nul == nullptr) return kARGS_SHORT;
    a.tail = bytes + pos;
    a.tailSize = static_cast<size_t>(static_cast<const uint8_t*>(nul) - a.tail);
    pos += a.tailSize + 1;
  }
  a.size = pos;
  *out = a;
  return inRange(command, a.value) ? kARGS_OK : kARGS_RANGE;
}

bool writeArguments(const CommandLayout& command, const Arguments& arguments, uint8_t* out, size_t capacity,
                    size_t* written) {
  *written = 0;
  if (!inRange(command, arguments.value)) return false;
  size_t need = 0;
  for (const Field& f : command.field) need += f.width;
  if (command.tail == kTAIL_COUNTED) {
    if (arguments.tailSize != arguments.value[0] || (arguments.tailSize > 0 && arguments.tail == nullptr)) return false;
    need += arguments.tailSize;
  } else if (command.tail == kTAIL_TEXT) {
    if (arguments.tailSize > 0 && arguments.tail == nullptr) return false;
    if (arguments.tailSize > 0 && std::memchr(arguments.tail, 0, arguments.tailSize) != nullptr) return false;
    need += arguments.tailSize + 1;
  }
  if (need > capacity) return false;
  size_t pos = 0;
  for (size_t i = 0; i < kMaxFields; ++i) {
    const Field& f = command.field[i];
    if (f.width == 1) out[pos] = static_cast<uint8_t>(arguments.value[i]);
    if (f.width == 2) writeWord(out + pos, arguments.value[i]);
    pos += f.width;
  }
  if (command.tail != kTAIL_NONE && arguments.tailSize > 0) {
    std::memcpy(out + pos, arguments.tail, arguments.tailSize);
    pos += arguments.tailSize;
  }
  if (command.tail == kTAIL_TEXT) out[pos++] = 0;
  *written = pos;
  return true;
}

size_t answerUnits(const CommandLayout& command, const uint16_t* values) {
  if (command.dimensions == 0) return 0;
  size_t units = 1;
  for (size_t d = 0; d < command.dimensions; ++d) units *= values[d];
  return units;
}

size_t sizedAnswerBytes(const CommandLayout& command, const uint16_t* values) {
  return command.answerHead + command.answerUnit * answerUnits(command, values);
}

bool measureAnswer(const CommandLayout& command, const uint16_t* values, const uint8_t* bytes, size_t size,
                   size_t* used) {
  switch (command.answer) {
    case kANSWER_SIZED: {
      const size_t need = sizedAnswerBytes(command, values);
      if (size < need) return false;
      *used = need;
      return true;
    }
    case kANSWER_TEXT: {
      const void* nul = size > 0 ? std::memchr(bytes, 0, size) : nullptr;
      if (nul == nullptr) return false;
      *used = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes) + 1;
      return true;
    }
    case kANSWER_FEATURES: {
      NodeFeatures records;
      return records.read(bytes, size, used);
    }
    case kANSWER_NONE:
    case kANSWER_REPEAT: break;
  }
  return false;
}

}  // namespace arcade::jvs
