// The Cg layer's line preprocessor: directive recognition, the group stack and the #if
// expression evaluator.
#include "engine/shader/cg/cg_preprocess.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

namespace zirn_cg {

namespace {

enum class Directive { kNone, kDefine, kUndef, kIf, kElif, kIfdef, kIfndef, kElse, kEndif, kUnsupported };

struct Keyword {
  const char* word;
  Directive kind;
};
// The unsupported words are listed so that they fail in an active group. A word missing from this
// table makes its line ordinary text instead.
const Keyword kKeywords[] = {
    {"define", Directive::kDefine},       {"undef", Directive::kUndef},        {"if", Directive::kIf},
    {"elif", Directive::kElif},           {"ifdef", Directive::kIfdef},        {"ifndef", Directive::kIfndef},
    {"else", Directive::kElse},           {"endif", Directive::kEndif},        {"include", Directive::kUnsupported},
    {"error", Directive::kUnsupported},   {"pragma", Directive::kUnsupported}, {"line", Directive::kUnsupported},
    {"warning", Directive::kUnsupported},
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The line without its CR (the LF is not part of it).
std::string_view withoutCR(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Which directive the line is, and the text after its keyword.
Directive classify(std::string_view line, std::string_view* rest) {
  line = withoutCR(line);
  // The "#" must be the first character. An indented directive, or one with a blank after the "#",
  // counts as text, which also lets ARB assembly comments through.
  if (line.empty() || line[0] != '#') return Directive::kNone;
  const std::string_view after = line.substr(1);
  for (const Keyword& k : kKeywords) {
    const size_t n = std::strlen(k.word);
    if (after.size() < n || after.compare(0, n, k.word) != 0) continue;
    // A keyword must end at a blank or at the line's end. This keeps "ifdef" from matching "if",
    // and it also makes "#if(A)" plain text.
    if (after.size() > n && !isBlank(after[n])) continue;
    *rest = after.substr(n);
    return k.kind;
  }
  return Directive::kNone;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole-text identifier.
bool isName(std::string_view s) {
  if (s.empty() || !isIdentStart(s[0])) return false;
  for (char c : s) {
    if (!isIdentChar(c)) return false;
  }
  return true;
}

// The leading identifier of s and what follows it.
std::string_view takeName(std::string_view s, std::string_view* rest) {
  size_t n = 0;
  if (!s.empty() && isIdentStart(s[0])) {
    while (n < s.size() && isIdentChar(s[n])) ++n;
  }
  *rest = s.substr(n);
  return s.substr(0, n);
}

// A decimal, 32 bits, wrapping.
uint32_t decimal(std::string_view digits) {
  uint32_t v = 0;
  // Unsigned arithmetic wraps modulo 2^32, so 4294967296 becomes 0 and 4294967297 becomes 1.
  for (char c : digits) v = v * 10u + static_cast<uint32_t>(c - '0');
  return v;
}

using Defines = std::map<std::string, std::string, std::less<>>;

// The value a define stands for in an expression: a decimal, maybe in parentheses.
bool defineValue(std::string_view text, uint32_t* value) {
  // Matching outer parentheses are peeled one pair at a time, so "( (2) )" gives 2. Anything else
  // but digits is refused, including another define's name: values are not expanded in turn.
  text = trim(text);
  while (!text.empty() && text.front() == '(' && text.back() == ')') text = trim(text.substr(1, text.size() - 2));
  if (text.empty()) return false;
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  *value = decimal(text);
  return true;
}

// Recursive descent over one #if expression; any fault makes ok false.
class Expression {
public:
  Expression(std::string_view text, const Defines& defines) : s_(text), defines_(defines) {}

  bool evaluate(uint32_t* value) {
    const uint32_t v = orExpr();
    skipBlanks();
    // Text left over after a complete expression is a fault, so "1 2" fails although its first
    // operand parsed.
    if (!ok_ || at_ != s_.size()) return false;
    *value = v;
    return true;
  }

private:
  // Deep enough for any real condition; a deeper one is refused rather than allowed to exhaust
  // the stack.
  static constexpr int kMaxDepth = 64;

  void skipBlanks() {
    while (at_ < s_.size() && isBlank(s_[at_])) ++at_;
  }
  bool take(const char* op) {
    skipBlanks();
    const size_t n = std::strlen(op);
    // The position moves only on a match, so a caller can try one operator after another from the
    // same place.
    if (s_.compare(at_, n, op) != 0) return false;
    at_ += n;
    return true;
  }
  uint32_t fail() {
    ok_ = false;
    return 0;
  }

  uint32_t orExpr() {
    uint32_t v = andExpr();
    while (ok_ && take("||")) {
      // The right side is parsed even when the left already decides, since the position must move
      // past it. A fault there therefore fails the whole expression: "1 || (" is refused. The same
      // goes for "&&" below.
      const uint32_t r = andExpr();
      v = (v != 0 || r != 0) ? 1 : 0;
    }
    return v;
  }
  uint32_t andExpr() {
    uint32_t v = equality();
    while (ok_ && take("&&")) {
      const uint32_t r = equality();
      v = (v != 0 && r != 0) ? 1 : 0;
    }
    return v;
  }
  uint32_t equality() {
    uint32_t v = unary();
    // The loop groups from the left: "2 == 2 == 2" compares 2 with 2, giving 1, then 1 with 2,
    // giving 0.
    for (;;) {
      if (!ok_) return 0;
      if (take("==")) {
        v = v == unary() ? 1 : 0;
      } else if (take("!=")) {
        v = v != unary() ? 1 : 0;
      } else {
        return v;
      }
    }
  }
  uint32_t unary() {
    // Each "!" and each parenthesis nests another call of unary, so counting here bounds all the
    // recursion. The early return skips the decrement, which does no harm because ok_ is now false
    // and parsing stops.
    if (++depth_ > kMaxDepth) return fail();
    uint32_t v = 0;
    skipBlanks();
    // "!" but not the first character of "!=".
    if (at_ < s_.size() && s_[at_] == '!' && (at_ + 1 >= s_.size() || s_[at_ + 1] != '=')) {
      ++at_;
      v = unary() == 0 ? 1 : 0;
    } else {
      v = primary();
    }
    --depth_;
    return v;
  }
  uint32_t primary() {
    skipBlanks();
    if (at_ >= s_.size()) return fail();
    const char c = s_[at_];
    if (c == '(') {
      ++at_;
      const uint32_t v = orExpr();
      if (!ok_ || !take(")")) return fail();
      return v;
    }
    if (isDigit(c)) {
      const size_t from = at_;
      while (at_ < s_.size() && isDigit(s_[at_])) ++at_;
      if (at_ < s_.size() && isIdentChar(s_[at_])) return fail();  // 12u, 0x1F: not ours
      return decimal(s_.substr(from, at_ - from));
    }
    if (!isIdentStart(c)) return fail();
    std::string_view rest;
    const std::string_view name = takeName(s_.substr(at_), &rest);
    at_ += name.size();
    // The operand is taken as a bare name and looked up without reading its value, so a define
    // with an empty value still gives 1. Both "defined X" and "defined(X)" are accepted.
    if (name == "defined") {
      const bool paren = take("(");
      skipBlanks();
      const std::string_view target = takeName(s_.substr(at_), &rest);
      if (target.empty()) return fail();
      at_ += target.size();
      if (paren && !take(")")) return fail();
      return defines_.count(target) != 0 ? 1 : 0;
    }
    const auto it = defines_.find(name);
    // An undefined name counts as 0, as in the C preprocessor, so "X == 0" holds when X was never
    // defined.
    if (it == defines_.end()) return 0;
    uint32_t v = 0;
    // A define without a value, or with one that is not a number, fails here instead of counting
    // as 0.
    if (!defineValue(it->second, &v)) return fail();
    return v;
  }

  std::string_view s_;
  const Defines& defines_;
  size_t at_ = 0;
  int depth_ = 0;
  bool ok_ = true;
};

// One entry per open conditional. A group can be active only if parentActive is set, so the
// innermost entry alone tells whether a line is kept.
struct Group {
  bool parentActive;
  bool taken;  // a branch of this group has been chosen (or the group is skipped)
  bool active;
  bool seenElse;
};

}  // namespace

bool preprocess(const char* source, std::string* out) {
  out->clear();
  if (source == nullptr) return true;
  const std::string_view text(source);
  Defines defines;
  std::vector<Group> groups;
  auto active = [&] { return groups.empty() || groups.back().active; };

  for (size_t at = 0; at < text.size();) {
    const size_t nl = text.find('\n', at);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    const std::string_view line = text.substr(at, end - at);
    const size_t next = nl == std::string_view::npos ? text.size() : nl + 1;

    std::string_view rest;
    const Directive d = classify(line, &rest);
    rest = withoutCR(rest);
    // A "//" comment after a directive is no part of it.
    if (const size_t comment = rest.find("//"); comment != std::string_view::npos) rest = rest.substr(0, comment);
    rest = trim(rest);
    switch (d) {
      case Directive::kNone:
        // Kept lines are copied verbatim with their line ending. Defines steer the conditions
        // only; their names are not replaced in the text.
        if (active()) out->append(text.substr(at, next - at));
        break;
      case Directive::kUnsupported:
        if (active()) return false;
        break;
      case Directive::kDefine: {
        if (!active()) break;
        std::string_view value;
        const std::string_view name = takeName(rest, &value);
        // The name must be followed by a blank or nothing, so a function-like "#define F(x) x" is
        // refused.
        if (name.empty() || (!value.empty() && !isBlank(value[0]))) return false;
        defines[std::string(name)] = std::string(trim(value));
        break;
      }
      case Directive::kUndef: {
        if (!active()) break;
        if (!isName(rest)) return false;
        // Removing a name that was never defined is accepted and does nothing.
        const auto it = defines.find(rest);
        if (it != defines.end()) defines.erase(it);
        break;
      }
      case Directive::kIf:
      case Directive::kIfdef:
      case Directive::kIfndef: {
        // Conditionals in a skipped region are still pushed, so that their "#endif" closes the
        // right group, but their conditions are not examined.
        const bool parent = active();
        bool on = false;
        if (parent) {
          if (d == Directive::kIf) {
            uint32_t v = 0;
            if (!Expression(rest, defines).evaluate(&v)) return false;
            on = v != 0;
          } else {
            if (!isName(rest)) return false;
            on = (defines.count(rest) != 0) == (d == Directive::kIfdef);
          }
        }
        // With an inactive parent, taken starts out true, so no later "#elif" or "#else" can
        // switch the group on.
        groups.push_back({parent, !parent || on, on, false});
        break;
      }
      case Directive::kElif: {
        if (groups.empty() || groups.back().seenElse) return false;
        Group& g = groups.back();
        // Once a branch is chosen, later conditions are not evaluated, so even a malformed one
        // passes. For "#if 0", "#elif 1", "#elif 1", only the second branch is kept.
        if (g.taken) {
          g.active = false;
          break;
        }
        uint32_t v = 0;
        if (!Expression(rest, defines).evaluate(&v)) return false;
        g.active = v != 0;
        g.taken = g.active;
        break;
      }
      case Directive::kElse: {
        if (groups.empty() || groups.back().seenElse || !rest.empty()) return false;
        Group& g = groups.back();
        g.active = g.parentActive && !g.taken;
        // The seenElse flag makes a second "#else" or a later "#elif" in this group fail.
        g.taken = true;
        g.seenElse = true;
        break;
      }
      case Directive::kEndif:
        // Trailing text is an error, but a "//" comment was already cut off above.
        if (groups.empty() || !rest.empty()) return false;
        groups.pop_back();
        break;
    }
    at = next;
  }
  // A group still open at the end of the text is a failure. On any failure, out may hold the lines
  // kept so far, so callers must check the result before using it.
  return groups.empty();
}

}  // namespace zirn_cg
