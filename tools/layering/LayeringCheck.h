// The project's layering as a check. It reads every #include of the non-test sources of a tree
// and reports each one that breaks a rule of the tree's layout:
//
// - a library folder includes only folders below it (platform/ with platform/media lowest,
//   then kormelin/, files/ and fontscaler/, text/, engine/, cabinet/, service/, kit2d/,
//   animation/, game/); folders of one level are peers and include neither each other;
// - only the window and GL folders include GL or GLX headers, and only engine/window
//   includes Xlib;
// - the game never includes a simulator or stand-in of the cabinet's boards (the simulated
//   wheel board and JVS nodes, the in-process bus, the base-board stand-in of cabinet/board/):
//   it gets the serial port, the JVS transport and the cabinet's controls from cabinet/;
// - every folder of sources has a place in the table, and every project include names one.
//
// The tables (levels, GL folders, the allowed exceptions with their reasons) are in
// LayeringCheck.cpp; a new folder gets a line there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct Violation {
  std::string file;  // relative to the tree's root, with '/'
  int line;          // 1-based; 0 for a finding about a whole folder
  std::string message;
};

struct Report {
  int files = 0;                      // sources read
  int includes = 0;                   // include lines read
  std::vector<Violation> violations;  // in file order, then line order
  std::vector<std::string> errors;    // files that could not be read
};

// Checks the tree under root. Test folders (any path component "tests") are not read.
Report checkTree(const std::filesystem::path& root);

// One violation as a compiler prints a diagnostic: "file:line: message".
std::string format(const Violation& v);

}  // namespace layering
