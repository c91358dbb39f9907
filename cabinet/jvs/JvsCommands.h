// The commands of the JVS bus, one line each: its code, the arguments that follow the code in
// a request, and what the answer after its report byte holds. The request builder, the
// simulated node and the reply reader take the byte layout of every command from this one
// list, so that what the master sends, what a node reads and answers and what the master
// reads back cannot drift apart. What a command means (which record a value goes to) stays
// with each of them.
#pragma once

#include "cabinet/jvs/JvsProtocol.h"

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

struct NodeFeatures;

// Limits of what this master asks for and reads back.
constexpr uint8_t kMaxPlayers = 4;
constexpr uint8_t kMaxSwitchBytes = 4;
constexpr uint8_t kMaxCoinSlots = 4;
constexpr uint8_t kMaxAnalogChannels = 8;
constexpr uint8_t kMaxGeneralOutputBytes = 32;

// What a node has that bounds an argument further than the list does.
enum Bound : uint8_t {
  kBOUND_NONE,
  kBOUND_PLAYERS,
  kBOUND_SWITCH_BYTES,  // bytes a player's switches take
  kBOUND_COIN_SLOTS,
  kBOUND_ANALOG_CHANNELS,
  kBOUND_OUTPUT_BYTES,  // bytes the general outputs take
};

// One argument field: 1 byte, or 2 bytes high byte first; width 0 is no field.
struct Field {
  uint8_t width = 0;
  uint16_t low = 0;
  uint16_t high = 0;
  Bound bound = kBOUND_NONE;
};

enum Tail : uint8_t {
  kTAIL_NONE,
  kTAIL_COUNTED,  // the first field counts the bytes that follow the fields
  kTAIL_TEXT,     // a NUL-terminated text follows the fields
};

enum AnswerKind : uint8_t {
  kANSWER_NONE,      // no answer at all, not even a report byte
  kANSWER_SIZED,     // head bytes, then unit bytes for each unit (see CommandLayout)
  kANSWER_TEXT,      // a NUL-terminated text
  kANSWER_FEATURES,  // feature records and their end code
  kANSWER_REPEAT,    // the node's previous reply again, in place of one of its own
};

constexpr size_t kMaxFields = 2;

struct CommandLayout {
  uint8_t code = 0;
  const char* name = "";
  bool broadcast = false;  // sent to every node, alone in its request
  Field field[kMaxFields];
  Tail tail = kTAIL_NONE;
  AnswerKind answer = kANSWER_NONE;
  uint8_t answerHead = 0;  // bytes in front of the units
  uint8_t answerUnit = 0;  // bytes per unit
  // The units of a sized answer are the product of this many leading argument values (none:
  // no units).
  uint8_t dimensions = 0;
};

// The pieces the list is written with.
namespace layout {
struct ArgumentLayout {
  bool broadcast = false;
  Field field[kMaxFields];
  Tail tail = kTAIL_NONE;
};
struct AnswerLayout {
  AnswerKind kind = kANSWER_NONE;
  uint8_t head = 0;
  uint8_t unit = 0;
  uint8_t dimensions = 0;
};
constexpr Field u8(uint16_t low, uint16_t high, Bound bound = kBOUND_NONE) { return Field{1, low, high, bound}; }
constexpr Field u16(uint16_t low, uint16_t high, Bound bound = kBOUND_NONE) { return Field{2, low, high, bound}; }
constexpr ArgumentLayout none() { return ArgumentLayout{}; }
constexpr ArgumentLayout fields(Field a, Field b = Field{}) { return ArgumentLayout{false, {a, b}, kTAIL_NONE}; }
constexpr ArgumentLayout counted(Field count) { return ArgumentLayout{false, {count, Field{}}, kTAIL_COUNTED}; }
constexpr ArgumentLayout text() { return ArgumentLayout{false, {}, kTAIL_TEXT}; }
constexpr ArgumentLayout broadcast(Field a) { return ArgumentLayout{true, {a, Field{}}, kTAIL_NONE}; }
constexpr AnswerLayout nothing() { return AnswerLayout{}; }
constexpr AnswerLayout report() { return AnswerLayout{kANSWER_SIZED, 0, 0, 0}; }
constexpr AnswerLayout bytes(uint8_t head) { return AnswerLayout{kANSWER_SIZED, head, 0, 0}; }
// head bytes, then unit bytes for each of the product of the first `dimensions` arguments.
constexpr AnswerLayout units(uint8_t head, uint8_t unit, uint8_t dimensions) {
  return AnswerLayout{kANSWER_SIZED, head, unit, dimensions};
}
constexpr AnswerLayout textAnswer() { return AnswerLayout{kANSWER_TEXT, 0, 0, 0}; }
constexpr AnswerLayout features() { return AnswerLayout{kANSWER_FEATURES, 0, 0, 0}; }
constexpr AnswerLayout repeat() { return AnswerLayout{kANSWER_REPEAT, 0, 0, 0}; }
}  // namespace layout

// X(name, code, arguments, answer): every command of the bus.
// clang-format off
#define VANTOR_JVS_COMMANDS(X)                                                                   \
  /* Identification: the node's text, three BCD revision bytes, its feature records. */         \
  X(IO_IDENT,         0x10, none(), textAnswer())                                                \
  X(COMMAND_REVISION, 0x11, none(), bytes(1))                                                    \
  X(JVS_REVISION,     0x12, none(), bytes(1))                                                    \
  X(COMM_VERSION,     0x13, none(), bytes(1))                                                    \
  X(FEATURE_CHECK,    0x14, none(), features())                                                  \
  /* The master's own text. */                                                                   \
  X(MAIN_ID,          0x15, text(), report())                                                    \
  /* Players, bytes per player -> the system byte, then each player's bytes. */                  \
  X(SWITCH_INPUT,     0x20, fields(u8(1, kMaxPlayers, kBOUND_PLAYERS),                           \
                                   u8(1, kMaxSwitchBytes, kBOUND_SWITCH_BYTES)),                 \
                            units(1, 1, 2))                                                      \
  /* Slots -> a word per slot: condition (2 bits), count (14). */                                \
  X(COIN_INPUT,       0x21, fields(u8(1, kMaxCoinSlots, kBOUND_COIN_SLOTS)), units(0, 2, 1))     \
  /* Channels -> a word per channel. */                                                          \
  X(ANALOG_INPUT,     0x22, fields(u8(1, kMaxAnalogChannels, kBOUND_ANALOG_CHANNELS)),           \
                            units(0, 2, 1))                                                      \
  X(RETRANSMIT,       0x2F, none(), repeat())                                                    \
  /* Slot (from 1), count. */                                                                    \
  X(COIN_DECREASE,    0x30, fields(u8(1, kMaxCoinSlots, kBOUND_COIN_SLOTS), u16(0, 0xFFFF)),     \
                            report())                                                            \
  /* Byte count, the bytes. */                                                                   \
  X(GENERAL_OUTPUT,   0x32, counted(u8(1, kMaxGeneralOutputBytes, kBOUND_OUTPUT_BYTES)),         \
                            report())                                                            \
  X(COIN_INCREASE,    0x35, fields(u8(1, kMaxCoinSlots, kBOUND_COIN_SLOTS), u16(0, 0xFFFF)),     \
                            report())                                                            \
  /* Broadcasts: every node forgets its address; the node the sense line selects takes one. */  \
  X(RESET,            0xF0, broadcast(u8(kResetArgument, kResetArgument)), nothing())            \
  X(SET_ADDRESS,      0xF1, broadcast(u8(kFirstNodeAddress, kLastNodeAddress)), report())
// clang-format on

enum Command : uint8_t {
#define VANTOR_JVS_ENUM(name, code, arguments, answer) kCMD_##name = code,
  VANTOR_JVS_COMMANDS(VANTOR_JVS_ENUM)
#undef VANTOR_JVS_ENUM
};

// The layout of a command; null for a code the bus does not have.
const CommandLayout* findCommand(uint8_t code);
// The whole list, in the order above.
const CommandLayout* commands();
size_t commandCount();

// A command's arguments as read from a request, or as the master puts them.
struct Arguments {
  uint16_t value[kMaxFields] = {};
  const uint8_t* tail = nullptr;  // counted bytes, or the text without its NUL
  size_t tailSize = 0;
  size_t size = 0;  // bytes the arguments take after the command code
};

enum ArgumentError : uint8_t {
  kARGS_OK = 0,
  kARGS_SHORT,  // fewer bytes than the arguments take (or a text without its end)
  kARGS_RANGE,  // a value outside the list's range
};

// Reads the arguments of a command from the bytes after its code.
ArgumentError readArguments(const CommandLayout& command, const uint8_t* bytes, size_t size, Arguments* out);
// Writes the arguments (values, and the tail for a counted or text command) to out and their
// size to *written; false (nothing written) when a value is outside its range, a counted tail
// is not as long as its count, a text holds a NUL, or out is too small.
bool writeArguments(const CommandLayout& command, const Arguments& arguments, uint8_t* out, size_t capacity,
                    size_t* written);
// True when every value is within its field's range.
bool inRange(const CommandLayout& command, const uint16_t* values);
// True when every value is also within what the node has.
bool withinNode(const CommandLayout& command, const uint16_t* values, const NodeFeatures& node);

// The units of a sized answer to those argument values, and its bytes after the report byte.
size_t answerUnits(const CommandLayout& command, const uint16_t* values);
size_t sizedAnswerBytes(const CommandLayout& command, const uint16_t* values);
// Bytes the answer at bytes takes (after its report byte), for the argument values asked
// with; false when the answer is cut short or the command has no answer of its own.
bool measureAnswer(const CommandLayout& command, const uint16_t* values, const uint8_t* bytes, size_t size,
                   size_t* used);

// Words on the bus go high byte first.
inline uint16_t readWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline void writeWord(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value >> 8);
  p[1] = static_cast<uint8_t>(value);
}
// A coin slot's word: the condition in the top two bits, the count in the rest.
inline uint16_t coinWord(uint8_t condition, uint16_t count) {
  return static_cast<uint16_t>((condition & 0x03) << 14 | (count & kCoinCountMask));
}
inline uint8_t coinWordCondition(uint16_t word) { return static_cast<uint8_t>(word >> 14); }
inline uint16_t coinWordCount(uint16_t word) { return word & kCoinCountMask; }

}  // namespace arcade::jvs
