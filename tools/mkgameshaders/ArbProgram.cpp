// The ARB program text: "#var" lines, the constant array and the instructions.
#include "tools/mkgameshaders/ArbProgram.h"

namespace mkgameshaders {

cArbProgram::cArbProgram(bool vertex, const std::string& name) : vertex_(vertex), name_(name) {}

// Asking again for a known name returns its first register and adds no "#var" line; the later type
// and regs are ignored.
int cArbProgram::constant(const std::string& type, const std::string& name, int regs) {
  const auto found = registers_.find(name);
  if (found != registers_.end()) return found->second;
  const int at = next_;
  registers_[name] = at;
  // With mtxWorldViewProj declared first at 4 registers, the line reads "c[0], 4" and the next
  // constant starts at c[4].
  vars_ += "#var " + type + " " + name + " :  : c[" + std::to_string(at) + "]" +
           (regs > 1 ? ", " + std::to_string(regs) : std::string()) + " : " + std::to_string(++parameter_) + " : 1\n";
  next_ += regs;
  return at;
}

int cArbProgram::array(const std::string& type, const std::string& name, int elements) {
  const auto found = registers_.find(name);
  if (found != registers_.end()) return found->second;
  const int at = next_;
  registers_[name] = at;
  // Raised once, outside the loop, so all elements share one parameter number while their
  // registers run on from at.
  ++parameter_;
  for (int i = 0; i < elements; ++i) {
    vars_ += "#var " + type + " " + name + "[" + std::to_string(i) + "] :  : c[" + std::to_string(at + i) +
             "] : " + std::to_string(parameter_) + " : 1\n";
  }
  next_ += elements;
  return at;
}

std::string cArbProgram::texture(const std::string& name, const std::string& type) {
  auto found = units_.find(name);
  if (found == units_.end()) {
    // The count before the insertion is the new unit, so units run 0, 1, 2 without gaps.
    const int unit = static_cast<int>(units_.size());
    found = units_.emplace(name, unit).first;
    vars_ += "#var " + type + " " + name + " :  : texunit " + std::to_string(unit) + " : " +
             std::to_string(++parameter_) + " : 1\n";
  }
  return "texture[" + std::to_string(found->second) + "]";
}

std::string cArbProgram::c(const std::string& name, int offset) const {
  // The name must already be declared, since at() throws otherwise; offset is not checked against
  // the constant's size.
  return "c[" + std::to_string(registers_.at(name) + offset) + "]";
}

std::string cArbProgram::in(const std::string& name, Attribute attribute) {
  const std::string a = "ATTR" + std::to_string(static_cast<int>(attribute));
  // emplace succeeds only for a new name, so repeated uses declare the input once. Inputs carry
  // parameter number 0 and leave parameter_ alone.
  if (inputs_.emplace(name, static_cast<int>(attribute)).second) {
    vars_ += "#var float4 _Input." + name + " : $vin." + a + " : " + a + " : 0 : 1\n";
  }
  return "vertex.attrib[" + std::to_string(static_cast<int>(attribute)) + "]";
}

cArbProgram& cArbProgram::operator<<(const std::string& line) {
  body_ += line;
  // Comments and directives take no semicolon.
  const bool plain = !line.empty() && line[0] != '#';
  if (plain && line.back() != ';' && line.back() != '\n') body_ += ";";
  if (body_.empty() || body_.back() != '\n') body_ += "\n";
  return *this;
}

std::string cArbProgram::text() const {
  std::string out = vertex_ ? "!!ARBvp1.0\n" : "!!ARBfp1.0\n";
  out += "# " + name_ + "\n";
  out += vars_;
  // Written here rather than at declaration, because constants may still be added between
  // instructions and the size must cover them all. Without constants the range would end at -1, so
  // the array is left out.
  if (next_ > 0)
    out += "PARAM c[" + std::to_string(next_) + "] = { program.env[0.." + std::to_string(next_ - 1) + "] };\n";
  out += body_;
  out += "END\n";
  return out;
}

}  // namespace mkgameshaders
