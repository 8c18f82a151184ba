// graphgen: writes one graph test case to standard output or to a file, for
// n m k given as arguments (with an optional seed) or read from standard
// input. This is the shell around the job (program/job.h), which does it all.
//
// With GRAPHGEN_NO_MAIN defined, as a program that makes cases of its own
// includes the single source file, this part is left out (see embedding.h).

#ifndef GRAPHGEN_NO_MAIN

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "generator/outcome.h"
#include "generator/run.h"
#include "program/command_line.h"
#include "program/job.h"
#include "system/arguments.h"
#include "system/standard_descriptors.h"
#include "system/stop_signals.h"

int main(int argc, char** argv) {
  graphgen::hold_standard_descriptors();
  graphgen::catch_stop_signals();
  graphgen::SystemStreams streams;
  // About 60 KB: static rather than on the stack.
  static graphgen::Tables tables;
  graphgen::Outcome outcome;
  try {
    const std::vector<std::string> arguments = graphgen::program_arguments(argc, argv);
    const graphgen::CommandLine command = graphgen::read_command_line(
        std::vector<std::string_view>(arguments.begin(), arguments.end()));
    outcome = graphgen::carry_out(command, streams, tables);
  } catch (const std::bad_alloc&) {
    outcome = graphgen::out_of_memory();
  }
  return graphgen::finish(outcome, streams);
}

#endif  // GRAPHGEN_NO_MAIN
