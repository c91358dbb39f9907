// check-layering <root>: checks the includes of the tree under root against the project's
// layering (tools/layering/LayeringCheck.h). Prints each violation as "file:line: message" and
// exits with 1 when there is one, when a file cannot be read, or when no source was found (a
// wrong root must not pass).
#include "tools/layering/LayeringCheck.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check-layering <root>\n");
    return 2;
  }
  const layering::Report report = layering::checkTree(argv[1]);
  for (const layering::Violation& v : report.violations) std::fprintf(stderr, "%s\n", layering::format(v).c_str());
  for (const std::string& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::printf("check-layering: %d sources, %d includes, %zu violations\n", report.files, report.includes,
              report.violations.size());
  if (report.files == 0) {
    std::fprintf(stderr, "check-layering: no sources under %s\n", argv[1]);
    return 1;
  }
  return report.violations.empty() && report.errors.empty() ? 0 : 1;
}
