// The Cg layer's line preprocessor, run over a source before the program header is looked for.
// The game's programs are one text under several define sets (include files, wet and dry lists,
// the combiner's variants), so the conditional groups have to be honoured for the right ARB
// text to come out.
//
// A directive is a line that begins with "#" directly followed by one of define, undef, if,
// elif, ifdef, ifndef, else, endif and then a blank, a tab or the line end (CR LF lines
// included). Any other "#" line ("#var", "# a comment") is an ARB comment and passes through.
// The C directives this layer cannot carry out (include, error, pragma, line, warning) fail
// the compile wherever they would take effect: silently passing them on would give a program
// other than the one the source asks for.
//
//   #define NAME [value]   value: a decimal, maybe in parentheses; blanks or tabs around
//   #undef NAME
//   #if EXPR / #elif EXPR  decimals, names (undefined: 0; defined: their value), defined(NAME)
//                          or defined NAME, !, &&, ||, ==, !=, parentheses
//   #ifdef NAME / #ifndef NAME / #else / #endif, nested to any depth
//
// Names are never expanded in the program text. Numbers are 32-bit and wrap, as the cabinet's
// words do. A name whose value is not a decimal (an empty define among them) is a bad
// expression when an #if reads it, as it would be for a C preprocessor. Groups that are
// skipped are only scanned for their nesting.
#pragma once

#include <string>

namespace zirn_cg {

// The text of source with its directives carried out and removed and the lines of false
// groups dropped; the other lines keep their bytes and line ends. False (out undefined) for an
// unknown directive, an unbalanced #if, #elif, #else or #endif, a bad name or a bad
// expression.
bool preprocess(const char* source, std::string* out);

}  // namespace zirn_cg
