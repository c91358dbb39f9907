// The pieces every family's sources and includes are made of.
#include "tools/mkgameshaders/Families.h"

#include "tools/mkgameshaders/ArbProgram.h"

namespace mkgameshaders {

std::string includeText(const Include& include) {
  std::string out = "// " + include.entry + ": " + include.what + "\r\n";
  for (const Define& d : include.defines) out += "#define " + d.name + " (" + std::to_string(d.value) + ")\r\n";
  return out;
}

// The preprocessor keeps the first block whose condition holds, so entries with equal feature sets
// all get the earliest one's block. In the effect table "add" and "ef" have the defines of
// "lightCone" and compile its block. No blocks gives only the two comment lines.
std::string sourceText(const std::string& title, const std::vector<Block>& blocks) {
  std::string out = "// " + title + "\n";
  out += "// One block per feature set; the entry's include file defines the features.\n";
  for (size_t i = 0; i < blocks.size(); ++i) {
    out += (i == 0 ? "#if " : "#elif ") + blocks[i].condition + "\n";
    out += blocks[i].program;
  }
  if (!blocks.empty()) out += "#endif\n";
  return out;
}

int valueOf(const std::vector<Define>& defines, const std::string& name) {
  for (const Define& d : defines) {
    if (d.name == name) return d.value;
  }
  return 0;
}

// Names follow the order of universe, whatever the order of defines, so equal feature sets give
// identical text; a define outside universe is dropped. For "edgeFW2" the last two terms are
// "(ED_FACING_FADE == 1) && (ED_BLEND_WEIGHTS == 2)" and the first two test for 0.
std::string conditionOf(const std::vector<std::string>& universe, const std::vector<Define>& defines) {
  std::string out;
  for (const std::string& name : universe) {
    if (!out.empty()) out += " && ";
    out += "(" + name + " == " + std::to_string(valueOf(defines, name)) + ")";
  }
  return out.empty() ? "1" : out;
}

void skinnedPosition(cArbProgram& p, int weights, bool normal) {
  const std::string position = p.in("Position", kPosition);
  const std::string nrmIn = normal ? p.in("Normal", kNormal) : std::string();
  p << "TEMP pos, nrm, s0, s1";
  if (weights == 0) {
    p << "MOV pos, " + position;
    p << "MOV pos.w, k.x";
    if (normal) p << "MOV nrm, " + nrmIn;
    return;
  }
  const std::string w = p.in("Weight0", kWeight0);
  p << "ADDRESS a0";
  p << "MOV pos, k.y";
  p << "MOV nrm, k.y";
  p << "# weights in x and y; the bones' first registers (three times the index byte) in z and w";
  // A bone byte of 2, read as 2/255, becomes 2/255 * 765 + 0.5 = 6.5, and ARL floors it to 6, the
  // first of that bone's three rows. The half keeps rounding from landing on 5.
  p << "MAD s0, " + w + ", k.z, k.w";
  for (int b = 0; b < weights && b < 2; ++b) {
    const std::string lane = b == 0 ? "x" : "y";
    p << std::string("ARL a0.x, s0.") + (b == 0 ? "z" : "w");
    for (int row = 0; row < 3; ++row) {
      p << "DP4 s1." + std::string("xyz").substr(row, 1) + ", c[a0.x + " + std::to_string(row) + "], " + position;
    }
    p << "MAD pos.xyz, s1, " + w + "." + lane + ", pos";
    if (!normal) continue;
    for (int row = 0; row < 3; ++row) {
      p << "DP3 s1." + std::string("xyz").substr(row, 1) + ", c[a0.x + " + std::to_string(row) + "], " + nrmIn;
    }
    p << "MAD nrm.xyz, s1, " + w + "." + lane + ", nrm";
  }
  // The blend writes xyz only, so w is still the 0 it was cleared to, which would cancel the
  // translation in later transforms.
  p << "MOV pos.w, k.x";
}

// Each row writes one component of dst, so dst must not be the register of src: the second row
// would read an x already replaced. With 3 rows dst.w keeps its old value.
void transformRows(cArbProgram& p, const std::string& dst, const std::string& matrix, int rows, const std::string& src,
                   const char* op) {
  for (int r = 0; r < rows; ++r) {
    p << std::string(op) + " " + dst + "." + std::string("xyzw").substr(static_cast<size_t>(r), 1) + ", " +
             p.c(matrix, r) + ", " + src;
  }
}

std::vector<Family> driverFamilies() {
  return {carFamily(), shadowMapFamily(), courseFamily(), zorletaFamily(), edgeFamily(), effectFamily()};
}

}  // namespace mkgameshaders
