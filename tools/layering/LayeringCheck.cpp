// The layering check: its tables, the include reader and the rules.
#include "tools/layering/LayeringCheck.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace layering {

namespace {

// ---- The tables ------------------------------------------------------------------------

// Library folders, lowest level first. Folders of one level are peers. animation/ and kit2d/
// take the places the build gives them (CMakeLists.txt, VANTOR_FOLDERS) until they land.
struct Level {
  int level;
  const char* folder;
};
const Level kLevels[] = {
    {0, "platform"},    // platform layer, thread library, and platform/media
    {1, "kormelin"},    // object framework
    {2, "files"},       // file and archive library
    {2, "fontscaler"},  // outline font scaler
    {3, "text"},        // code pages, font databases, outline-font layer
    {4, "engine"},      // engine system, window, value types, scene, renderer
    {5, "cabinet"},     // cabinet platform library, its ports and transports
    {6, "service"},     // online-service client library
    {7, "animation"},   // animation library (the 2D kit calls it)
    {8, "kit2d"},       // 2D kit
    {9, "game"},        // the game
};

// Top-level folders that hold no library: the check reads none of them, and no library may
// include from them. Folders whose names begin with "build" or "." are skipped as well.
const char* const kNotLibraries[] = {"bench", "cmake", "fuzz", "run", "tools"};

// The only folders (and their subfolders) that include GL or GLX headers.
const char* const kGlFolders[] = {
    "engine/window",        "engine/scene/GL",        "engine/scene/opengl",
    "engine/shader/opengl", "engine/database/opengl", "engine/font/fit/opengl", "game/renderer/opengl",
    "game/course/opengl",
    // The photo captor reads its finished picture back from its colour texture.
    "game/effect/opengl",
};
// The only folder that includes Xlib (and its extensions).
const char* const kXlibFolders[] = {"engine/window"};

// Allowed everywhere, though under X11/: the key symbols are the protocol's names of keys,
// constants only, which the engine's input service hands on to the game as its key codes.
// They declare no Xlib function and need no display.
const char* const kKeySymbolHeaders[] = {"X11/keysym.h", "X11/keysymdef.h"};

// Headers of the cabinet's board simulators and stand-ins, which the game never includes. A
// simulator's file says so in its name; cabinet/board/ is the base board's stand-in, whose
// switches and coin input the game reads through cabinet/CabinetControls.h; cabinet/cardunit/
// is the card unit's stand-in, which the game reaches only through the mailbox.
const char* const kSimulatorHeaders[] = {"cabinet/**Simulat*", "cabinet/jvs/InProcessTransport.h",
                                         "cabinet/board/**", "cabinet/cardunit/**"};
const char* const kNoSimulatorFolders[] = {"game"};

// Upward includes that are allowed, each with its reason.
struct Exception {
  const char* includer;
  const char* header;
  const char* reason;
};
constexpr const char* kNonCopyableReason =
    "the thread classes derive from the framework's NonCopyable base as every framework class "
    "does; it is header-only, with no code and no include of its own, so it adds nothing of "
    "kormelin/ to the platform library";
const Exception kExceptions[] = {
    {"platform/CriticalSection.h", "kormelin/NonCopyable.h", kNonCopyableReason},
    {"platform/Event.h", "kormelin/NonCopyable.h", kNonCopyableReason},
    {"platform/LockObject.h", "kormelin/NonCopyable.h", kNonCopyableReason},
    {"platform/Thread.h", "kormelin/NonCopyable.h", kNonCopyableReason},
};

const char* const kSourceExtensions[] = {".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inl", ".inc", ".ipp"};

// ---- Helpers ---------------------------------------------------------------------------

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// The path is the folder or lies inside it.
bool inFolder(const std::string& path, const char* folder) {
  const size_t n = std::strlen(folder);
  return path.compare(0, n, folder) == 0 && path.size() > n && path[n] == '/';
}

std::string firstComponent(const std::string& path) { return path.substr(0, path.find('/')); }

// '*' matches within one path component, "**" across components.
bool globMatch(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  if (pattern[0] == '*' && pattern[1] == '*') {
    for (const char* t = text;; ++t) {
      if (globMatch(pattern + 2, t)) return true;
      if (*t == '\0') return false;
    }
  }
  if (*pattern == '*') {
    for (const char* t = text;; ++t) {
      if (globMatch(pattern + 1, t)) return true;
      if (*t == '\0' || *t == '/') return false;
    }
  }
  return *text != '\0' && *pattern == *text && globMatch(pattern + 1, text + 1);
}

const Level* findLevel(const std::string& folder) {
  for (const Level& l : kLevels) {
    if (folder == l.folder) return &l;
  }
  return nullptr;
}

bool isNotLibrary(const std::string& name) {
  if (name.empty() || name[0] == '.' || startsWith(name, "build")) return true;
  for (const char* n : kNotLibraries) {
    if (name == n) return true;
  }
  return false;
}

bool isSource(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  for (const char* e : kSourceExtensions) {
    if (ext == e) return true;
  }
  return false;
}

bool isTestPath(const std::filesystem::path& relative) {
  for (const auto& part : relative) {
    if (part == "tests") return true;
  }
  return false;
}

template <size_t N>
bool inAnyFolder(const std::string& path, const char* const (&folders)[N]) {
  for (const char* f : folders) {
    if (inFolder(path, f)) return true;
  }
  return false;
}

template <size_t N>
std::string folderList(const char* const (&folders)[N]) {
  std::string text;
  for (const char* f : folders) {
    if (!text.empty()) text += ", ";
    text += f;
  }
  return text;
}

// ---- Reading includes ------------------------------------------------------------------

struct Include {
  int line;
  bool angle;
  std::string header;
};

// Removes comments from one line; inBlock carries an open block comment to the next line.
// String and character literals are kept whole, so that "/*" inside one starts nothing.
std::string stripComments(const std::string& line, bool* inBlock) {
  std::string code;
  for (size_t i = 0; i < line.size(); ++i) {
    if (*inBlock) {
      if (line.compare(i, 2, "*/") == 0) {
        *inBlock = false;
        ++i;
        code += ' ';
      }
      continue;
    }
    if (line.compare(i, 2, "//") == 0) break;
    if (line.compare(i, 2, "/*") == 0) {
      *inBlock = true;
      ++i;
      continue;
    }
    const char c = line[i];
    code += c;
    if (c != '"' && c != '\'') continue;
    for (++i; i < line.size(); ++i) {
      code += line[i];
      if (line[i] == '\\' && i + 1 < line.size()) {
        code += line[++i];
        continue;
      }
      if (line[i] == c) break;
    }
  }
  return code;
}

// The include directive of a line of code: #, blanks, "include", blanks, and the header
// between quotes or angle brackets.
bool parseInclude(const std::string& code, Include* out) {
  size_t i = code.find_first_not_of(" \t");
  if (i == std::string::npos || code[i] != '#') return false;
  i = code.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || code.compare(i, 7, "include") != 0) return false;
  i = code.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (code[i] != '"' && code[i] != '<')) return false;
  const char close = code[i] == '"' ? '"' : '>';
  const size_t end = code.find(close, i + 1);
  if (end == std::string::npos) return false;
  out->angle = close == '>';
  out->header = code.substr(i + 1, end - i - 1);
  return true;
}

bool readIncludes(const std::filesystem::path& file, std::vector<Include>* includes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bool inBlock = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    Include inc;
    if (parseInclude(stripComments(line, &inBlock), &inc)) {
      inc.line = number;
      includes->push_back(inc);
    }
  }
  return !in.bad();
}

// ---- The rules -------------------------------------------------------------------------

class Checker {
public:
  Checker(const std::filesystem::path& root, Report* report) : _root(root), _report(report) {}

  void checkFile(const std::string& file) {
    std::vector<Include> includes;
    if (!readIncludes(_root / file, &includes)) {
      _report->errors.push_back(file + ": cannot be read");
      return;
    }
    ++_report->files;
    for (const Include& inc : includes) {
      ++_report->includes;
      checkInclude(file, inc);
    }
  }

private:
  void add(const std::string& file, int line, const std::string& message) {
    _report->violations.push_back(Violation{file, line, message});
  }

  static std::string quoted(const Include& inc) {
    return inc.angle ? "<" + inc.header + ">" : "\"" + inc.header + "\"";
  }

  void checkInclude(const std::string& file, const Include& inc) {
    const std::string shown = "includes " + quoted(inc) + ": ";
    const std::string from = firstComponent(file);
    const Level* const fromLevel = findLevel(from);

    if (startsWith(inc.header, "GL/") && !inAnyFolder(file, kGlFolders)) {
      add(file, inc.line,
          shown + "only the window and GL folders (" + folderList(kGlFolders) + ") include GL or GLX headers");
    }
    if (startsWith(inc.header, "X11/") && !isKeySymbols(inc.header) && !inAnyFolder(file, kXlibFolders)) {
      add(file, inc.line, shown + "only " + folderList(kXlibFolders) + " includes Xlib");
    }

    const std::string to = firstComponent(inc.header);
    const Level* const toLevel = inc.header.find('/') == std::string::npos ? nullptr : findLevel(to);
    if (toLevel == nullptr) {
      if (inc.angle) return;  // a system header
      // Beside the includer: the includer's own folder.
      std::error_code ec;
      if (std::filesystem::exists((_root / file).parent_path() / inc.header, ec)) return;
      add(file, inc.line, shown + to + "/ is no folder of the layering table");
      return;
    }

    if (inAnyFolderName(from, kNoSimulatorFolders) && isSimulator(inc.header)) {
      add(file, inc.line,
          shown +
              "the game never includes a simulator or stand-in of the cabinet's boards; cabinet/ "
              "hands it the serial port, the JVS transport and the cabinet's controls");
    }
    if (fromLevel == nullptr || toLevel == fromLevel || isException(file, inc.header)) return;
    if (toLevel->level > fromLevel->level) {
      add(file, inc.line, shown + to + "/ is above " + from + "/ in the layering");
    } else if (toLevel->level == fromLevel->level) {
      add(file, inc.line, shown + to + "/ and " + from + "/ are peers of one level, which use neither each other");
    }
  }

  static bool isKeySymbols(const std::string& header) {
    for (const char* h : kKeySymbolHeaders) {
      if (header == h) return true;
    }
    return false;
  }
  static bool isSimulator(const std::string& header) {
    for (const char* pattern : kSimulatorHeaders) {
      if (globMatch(pattern, header.c_str())) return true;
    }
    return false;
  }
  static bool isException(const std::string& file, const std::string& header) {
    for (const Exception& e : kExceptions) {
      if (file == e.includer && header == e.header) return true;
    }
    return false;
  }
  template <size_t N>
  static bool inAnyFolderName(const std::string& folder, const char* const (&folders)[N]) {
    for (const char* f : folders) {
      if (folder == f) return true;
    }
    return false;
  }

  const std::filesystem::path _root;
  Report* const _report;
};

}  // namespace

Report checkTree(const std::filesystem::path& root) {
  Report report;
  std::error_code ec;
  std::vector<std::string> files;
  std::vector<std::string> unplaced;
  for (const auto& top : std::filesystem::directory_iterator(root, ec)) {
    if (!top.is_directory(ec)) continue;
    const std::string name = top.path().filename().string();
    if (isNotLibrary(name)) continue;
    bool hasSources = false;
    for (auto it = std::filesystem::recursive_directory_iterator(top.path(), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file(ec) || !isSource(it->path())) continue;
      const std::filesystem::path relative = std::filesystem::relative(it->path(), root, ec);
      if (isTestPath(relative)) continue;
      hasSources = true;
      files.push_back(relative.generic_string());
    }
    if (hasSources && findLevel(name) == nullptr) unplaced.push_back(name);
  }
  if (ec) report.errors.push_back(root.string() + ": " + ec.message());

  std::sort(files.begin(), files.end());
  std::sort(unplaced.begin(), unplaced.end());
  for (const std::string& folder : unplaced) {
    report.violations.push_back(
        Violation{folder + "/", 0, "a folder of sources without a place in the layering table"});
  }
  Checker checker(root, &report);
  for (const std::string& file : files) {
    if (findLevel(firstComponent(file)) != nullptr) checker.checkFile(file);
  }
  return report;
}

std::string format(const Violation& v) {
  return v.line > 0 ? v.file + ":" + std::to_string(v.line) + ": " + v.message : v.file + ": " + v.message;
}

}  // namespace layering
