// graphgen: writes one graph test case to standard output, for n m k given
// as arguments (with an optional seed) or read from standard input.
// Everything but the file descriptors lives in the library.

#include <string>
#include <string_view>
#include <vector>

#include "generator/arguments.h"
#include "generator/command_line.h"
#include "generator/fd_stream.h"
#include "generator/run.h"
#include "generator/stop_signals.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

graphgen::RunOutcome run_from_standard_input(graphgen::LineSink& output, graphgen::Tables& tables) {
#ifdef _WIN32
  // The reader treats CR as whitespace and Ctrl-Z as the end itself; in text
  // mode the C runtime would hold a CR back until it sees what follows.
  _setmode(0, _O_BINARY);
#endif
  graphgen::FdSource input(0);
  return graphgen::run(input, output, tables);
}

/// A stop signal that came while a line was going out ends the run by that
/// signal now, the line whole.
void end_by_pending_signal() {
  if (const int signal = graphgen::pending_stop_signal(); signal != 0) {
    graphgen::end_by_signal(signal);
  }
}

/// Does what the command line asks for.
graphgen::RunOutcome carry_out(const graphgen::CommandLine& command, graphgen::LineSink& output,
                               graphgen::Tables& tables) {
  switch (command.action) {
    case graphgen::Action::kReadStandardInput:
      return run_from_standard_input(output, tables);
    case graphgen::Action::kGenerate:
      // Standard input is never touched here.
      return graphgen::generate(command.params, output, tables, command.state);
    case graphgen::Action::kHelp:
      return graphgen::write_text(graphgen::usage_text(), output);
    case graphgen::Action::kVersion:
      return graphgen::write_text(graphgen::version_text(), output);
    case graphgen::Action::kRefuse:
      break;
  }
  return {graphgen::ExitStatus::kRejected, command.message};
}

}  // namespace

int main(int argc, char** argv) {
  graphgen::catch_stop_signals();
  const std::vector<std::string> arguments = graphgen::program_arguments(argc, argv);
  const graphgen::CommandLine command = graphgen::read_command_line(
      std::vector<std::string_view>(arguments.begin(), arguments.end()));
  // About 60 KB: static rather than on the stack.
  static graphgen::Tables tables;
  // Lines as they are made for standard input, which has always been read
  // and written a line at a time, and where asked; whole blocks for the
  // command-line form, which contest systems run to its end.
  const bool in_blocks = command.action == graphgen::Action::kGenerate && !command.line_buffered;
  graphgen::FdSink output(1, {},
                          in_blocks ? graphgen::Buffering::kBlocks : graphgen::Buffering::kLines);
  const graphgen::RunOutcome outcome = carry_out(command, output, tables);
  end_by_pending_signal();
  if (!outcome.message.empty()) {
    // The message is a line like any other: it waits for a slow or
    // non-blocking standard error, and a stop signal finds it whole.
    graphgen::FdSink errors(2);
    (void)errors.write_line("graphgen: " + outcome.message + "\n");
    end_by_pending_signal();
  }
  return static_cast<int>(outcome.status);
}
