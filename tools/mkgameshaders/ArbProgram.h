// cArbProgram: one ARB program of the game's shader families as its text is put together:
// the header, a comment naming it, a "#var" line for every constant, sampler and input it
// uses (in the form the compiler writes and the engine's constant tables read), the constant
// array "PARAM c[N] = { program.env[0..N-1] };" and the instructions. Constants take the
// registers in the order they are declared; samplers take the texture units in the order of
// their first use, as a compiler numbers them; inputs are the engine's generic attributes.
#pragma once

#include <map>
#include <string>

namespace mkgameshaders {

// The engine's generic vertex attributes.
enum Attribute : int {
  kPosition = 0,
  kWeight0 = 1,
  kNormal = 2,
  kColor = 3,
  kWeight1 = 5,
  kTangent = 6,
  kBinormal = 7,
  kTexCoord0 = 8,
  kTexCoord1 = 9,
};

class cArbProgram {
public:
  // Mesa's limit on the parameters a program reads.
  static constexpr int kMaxRegisters = 256;

  cArbProgram(bool vertex, const std::string& name);

  // A constant of regs registers (a 4x4 matrix: 4) at the next free register; its register.
  int constant(const std::string& type, const std::string& name, int regs = 1);
  // An array of elements registers, one "#var" line per element.
  int array(const std::string& type, const std::string& name, int elements);
  // The sampler's unit, numbered at its first use; "texture[n]" of it.
  std::string texture(const std::string& name, const std::string& type = "sampler2D");
  // "c[r]" of a constant, offset registers further.
  std::string c(const std::string& name, int offset = 0) const;
  // "vertex.attrib[n]" of an input, declared at its first use.
  std::string in(const std::string& name, Attribute attribute);
  bool has(const std::string& name) const { return registers_.count(name) != 0; }

  // One instruction or line; a trailing ";" and newline are added when missing.
  cArbProgram& operator<<(const std::string& line);
  // The program text, "END" included.
  std::string text() const;
  int registerCount() const { return next_; }

private:
  bool vertex_;
  std::string name_;
  std::string vars_;
  std::string body_;
  std::map<std::string, int> registers_;
  std::map<std::string, int> units_;
  std::map<std::string, int> inputs_;
  int next_ = 0;
  int parameter_ = 0;
};

}  // namespace mkgameshaders
