// The program families of the game's shader drivers: for each driver its two Cg sources (one
// vertex and one pixel file of ARB programs in "#if" blocks on the defines of an entry) and
// one include file per entry with that entry's "#define" lines. Each family unit keeps the
// feature table that says what every entry computes; the sources are made from it, one block
// per distinct feature set, so each program is complete in itself and its samplers are
// numbered in the order it first uses them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mkgameshaders {

struct Define {
  std::string name;
  int value;
};

// One entry's include file: "<entry>_inc.fx".
struct Include {
  std::string entry;
  std::vector<Define> defines;
  std::string what;  // the comment line: what the entry computes
};

// One "#if" block of a source: the condition over the family's defines and its program.
struct Block {
  std::string condition;
  std::string program;
};

struct Family {
  std::string name;        // "car", "shadowMap", ...
  std::string vertexFile;  // "car_v.fx"
  std::string pixelFile;   // "car_p.fx"
  std::string vertexSource;
  std::string pixelSource;
  std::vector<Include> includes;
};

// "// <what>" and the define lines, each "#define NAME (value)" ending in CR LF.
std::string includeText(const Include& include);
// The blocks as one source: "#if", "#elif" ... "#endif", each program inside its block.
std::string sourceText(const std::string& title, const std::vector<Block>& blocks);
// The condition that holds for exactly these defines' values over the universe of names (a
// name not given counts as 0, as an undefined name does in "#if").
std::string conditionOf(const std::vector<std::string>& universe, const std::vector<Define>& defines);
// The value of a define in the list, 0 when absent.
int valueOf(const std::vector<Define>& defines, const std::string& name);

class cArbProgram;
// The vertex position into the temporary "pos" (w = 1) and, with normal, the normal into
// "nrm": blended from two of the matrices of "aVertexBlend" (which sits at register 0, where
// relative addressing reaches it) by the engine's weight word (weights in x and y, the bytes
// of the two bones' indices in z and w), or copied when weights is 0. Declares the temporaries
// pos, nrm, s0, s1 and, blending, the address register; k must hold (1, 0, 765, 0.5).
void skinnedPosition(cArbProgram& p, int weights, bool normal);
// "DP4 dst.x, c[matrix], src" and on for the rows of the matrix (3 or 4).
void transformRows(cArbProgram& p, const std::string& dst, const std::string& matrix, int rows, const std::string& src,
                   const char* op = "DP4");

Family carFamily();
Family shadowMapFamily();
Family courseFamily();
Family zorletaFamily();
Family edgeFamily();
Family effectFamily();

// The six, in the order the renderer registers their drivers.
std::vector<Family> driverFamilies();

}  // namespace mkgameshaders
