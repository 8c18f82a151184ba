// graphgen: reads "n m k" from standard input and writes one graph test case
// to standard output. Everything but the file descriptors lives in the library.

#include <cstdio>
#include <string>

#include "generator/fd_stream.h"
#include "generator/run.h"

int main() {
  // About 60 KB: static rather than on the stack.
  static graphgen::Tables tables;
  graphgen::FdSource input(0);
  graphgen::FdSink output(1);
  const graphgen::RunOutcome outcome = graphgen::run(input, output, tables);
  if (outcome.status != graphgen::ExitStatus::kSuccess) {
    const std::string line = "graphgen: " + outcome.message + "\n";
    std::fputs(line.c_str(), stderr);
  }
  return static_cast<int>(outcome.status);
}
