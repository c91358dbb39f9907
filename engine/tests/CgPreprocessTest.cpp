// The Cg layer's preprocessor: the lines each define set lets through (nesting, defined(), the
// values of defines, "#var" and other comments kept, CR LF lines), every error it refuses, and
// a whole compile whose program header sits in a conditional group.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/shader/cg/cg.h"
#include "engine/shader/cg/cg_preprocess.h"

namespace {

// Each row is run on its own: the source goes in as it stands, and the output must come back byte
// for byte. The name is only printed when a check fails. A null output and an empty one differ,
// since null means the text must be refused, while "" would mean it is accepted with no line left.
struct Case {
  const char* name;
  const char* source;
  const char* output;  // null: refused
};

// Some rows need working out. 4294967296 is 2^32, which wraps to 0 in 32 bits, so its comparison
// with 0 holds. 1 || 0 && 0 groups as 1 || (0 && 0), which is 1, while (1 || 0) && 0 is 0. In the
// row on nesting inside a false group, the inner #else must not open, and the #define X there must
// have no effect, or the later #ifdef X would let "x" through.
const Case kCases[] = {
    {"plain text passes", "MOV a, b;\nEND\n", "MOV a, b;\nEND\n"},
    {"no line end at the end", "MOV a, b;", "MOV a, b;"},
    {"defines drop out", "#define A 1\n#define\tB\t(2)\nx\n", "x\n"},
    {"#var and other # lines are comments", "#var float4 c :  : c[0] : 1 : 1\n# note\n#variable\n#defined\n",
     "#var float4 c :  : c[0] : 1 : 1\n# note\n#variable\n#defined\n"},
    {"#if on a define's value", "#define A 2\n#if A == 2\nyes\n#else\nno\n#endif\n", "yes\n"},
    {"parenthesised value", "#define A\t( 3 )\n#if A != 3\nno\n#else\nyes\n#endif\n", "yes\n"},
    {"undefined names are 0", "#if UNSET\nno\n#elif !UNSET\nyes\n#endif\n", "yes\n"},
    {"defined() and defined NAME", "#define A\n#if defined(A) && !defined B\nyes\n#endif\n", "yes\n"},
    {"#ifdef and #ifndef", "#define A\n#ifdef A\na\n#endif\n#ifndef A\nnot a\n#endif\n#ifndef B\nnot b\n#endif\n",
     "a\nnot b\n"},
    {"first true #elif wins", "#if 0\n0\n#elif 1\n1\n#elif 1\n2\n#else\n3\n#endif\n", "1\n"},
    {"|| && precedence and parentheses", "#if 1 || 0 && 0\na\n#endif\n#if (1 || 0) && 0\nb\n#endif\n", "a\n"},
    {"nesting inside a false group stays off",
     "#if 0\n#if 1\nin\n#else\nelse\n#endif\n#define X 1\n#else\nout\n#endif\n#ifdef X\nx\n#endif\n", "out\n"},
    {"nested true groups", "#define W 1\n#if W\n#ifndef D\n#if defined(W) == 1\ndeep\n#endif\n#endif\n#endif\n",
     "deep\n"},
    {"#undef", "#define A 1\n#undef A\n#ifdef A\nno\n#else\nyes\n#endif\n", "yes\n"},
    {"CR LF lines", "#define A 1\r\n#if A\r\nMOV a, b;\r\n#endif\r\n", "MOV a, b;\r\n"},
    {"a // comment after a directive", "#if 1 // always\nx\n#endif // done\n", "x\n"},
    {"skipped groups are only scanned for nesting", "#if 0\n#include \"x\"\n#if (((\n#endif\n#endif\nok\n", "ok\n"},
    {"32-bit values wrap", "#if 4294967296 == 0\nwrapped\n#endif\n", "wrapped\n"},
    {"unbalanced #if", "#if 1\nx\n", nullptr},
    {"#endif without #if", "x\n#endif\n", nullptr},
    {"#else without #if", "#else\n", nullptr},
    {"#elif without #if", "#elif 1\n", nullptr},
    {"#elif after #else", "#if 0\n#else\n#elif 1\n#endif\n", nullptr},
    {"two #else", "#if 0\n#else\n#else\n#endif\n", nullptr},
    {"#include", "#include \"base.cg\"\n", nullptr},
    {"#error", "#error stop\n", nullptr},
    {"#pragma", "#pragma optionNV(unroll all)\n", nullptr},
    {"#line", "#line 10\n", nullptr},
    {"#warning", "#warning careful\n", nullptr},
    {"empty #if", "#if\n#endif\n", nullptr},
    {"dangling operator", "#if 1 &&\n#endif\n", nullptr},
    {"unclosed parenthesis", "#if (1\n#endif\n", nullptr},
    {"a name without a decimal value", "#define A\n#if A\n#endif\n", nullptr},
    {"a define of a word", "#define A B\n#if A\n#endif\n", nullptr},
    {"number with a suffix", "#if 1u\n#endif\n", nullptr},
    {"defined without a name", "#if defined()\n#endif\n", nullptr},
    {"#ifdef of no name", "#ifdef\n#endif\n", nullptr},
    {"#define of no name", "#define 1 2\n", nullptr},
    {"unknown character", "#if 1 < 2\n#endif\n", nullptr},
};

TEST(CgPreprocessTest, LinesAndErrors) {
  for (const Case& c : kCases) {
    // The text already in the string shows whether the output replaces it: if lines were appended,
    // the row giving "x\n" would come back as "stalex\n".
    std::string out = "stale";
    const bool ok = zirn_cg::preprocess(c.source, &out);
    EXPECT_EQ(ok, c.output != nullptr) << c.name;
    // If a row that should be refused is accepted, its output is null, and comparing a std::string
    // with a null pointer is undefined. The check above has already reported that row, and the
    // loop goes on to the next.
    if (ok && c.output != nullptr) {
      EXPECT_EQ(out, c.output) << c.name;
    }
  }
}

TEST(CgPreprocessTest, DeepNestingIsRefusedNotRecursedInto) {
  // The parentheses balance and the expression is worth 1, so only a limit on depth can refuse it.
  // A parser that called itself for each parenthesis without a limit could run out of stack.
  std::string deep = "#if " + std::string(100000, '(') + "1" + std::string(100000, ')') + "\n#endif\n";
  std::string out;
  EXPECT_FALSE(zirn_cg::preprocess(deep.c_str(), &out));
  // An even number of negations of 1 is a valid expression too. It has no parentheses, so a limit
  // that counted only those would miss it.
  std::string nots = "#if " + std::string(100000, '!') + "1\n#endif\n";
  EXPECT_FALSE(zirn_cg::preprocess(nots.c_str(), &out));
  // Deep group nesting holds no stack.
  std::string groups;
  // Each of the 20000 groups is true and is closed again below. Depth of groups alone must
  // therefore be no reason to refuse, unlike depth inside an expression.
  for (int i = 0; i < 20000; ++i) groups += "#if 1\n";
  groups += "x\n";
  for (int i = 0; i < 20000; ++i) groups += "#endif\n";
  ASSERT_TRUE(zirn_cg::preprocess(groups.c_str(), &out));
  EXPECT_EQ(out, "x\n");
}

// The compile of a text whose defines choose between two programs, and one whose directives
// are wrong, through the Cg layer.
TEST(CgPreprocessTest, CompileChoosesTheProgramOfTheDefines) {
  // A callback left by an earlier manager would read, and so clear, the error first.
  const CGerrorCallbackFunc before = cgGetErrorCallback();
  cgSetErrorCallback(nullptr);
  CGcontext ctx = cgCreateContext();
  // The text never defines WET, so a line put in front of it picks the branch. Both program
  // headers sit inside the group, so the source does not begin with "!!ARBfp1.0".
  const std::string body =
      "#if defined(WET) && WET == 1\n!!ARBfp1.0\nMOV result.color, fragment.color.zyxw;\nEND\n#else\n"
      "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n#endif\n";
  // The tabs, the parenthesised value and the CR LF end all belong to the define line, which drops
  // out. The compiled string then begins at the program header.
  const std::string wet = "#define\tWET\t(1)\r\n" + body;
  CGprogram p = cgCreateProgram(ctx, CG_SOURCE, wet.c_str(), CG_PROFILE_ARBFP1, "main", nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(cgGetProgramString(p, CG_COMPILED_PROGRAM), "!!ARBfp1.0\nMOV result.color, fragment.color.zyxw;\nEND\n");
  // This is made in the same context after the wet program. A WET carried over from there would
  // give the zyxw program here.
  CGprogram dry = cgCreateProgram(ctx, CG_SOURCE, body.c_str(), CG_PROFILE_ARBFP1, "main", nullptr);
  ASSERT_NE(dry, nullptr);
  EXPECT_STREQ(cgGetProgramString(dry, CG_COMPILED_PROGRAM), "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n");
  // The #endif of the body closes the inner group only, so the added one is still open at the end
  // of the text.
  const std::string bad = "#if WET\n" + body;  // one #if too many
  EXPECT_EQ(cgCreateProgram(ctx, CG_SOURCE, bad.c_str(), CG_PROFILE_ARBFP1, "main", nullptr), nullptr);
  EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR);
  cgDestroyContext(ctx);
  cgSetErrorCallback(before);
}

}  // namespace
