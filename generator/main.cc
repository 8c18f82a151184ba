// graphgen: writes one graph test case to standard output or to a file, for
// n m k given as arguments (with an optional seed) or read from standard
// input. Everything but the file descriptors lives in the library.
//
// With GRAPHGEN_NO_MAIN defined, as a program that makes cases of its own
// includes the single source file, this part is left out (see embedding.h).

#ifndef GRAPHGEN_NO_MAIN

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/arguments.h"
#include "generator/command_line.h"
#include "generator/fd_stream.h"
#include "generator/group_listing.h"
#include "generator/output_file.h"
#include "generator/run.h"
#include "generator/stop_signals.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

/// A stop signal that came while a line was going out ends the run by that
/// signal now, the line whole, and any file not yet in place removed.
void end_by_pending_signal() {
  if (const int signal = graphgen::pending_stop_signal(); signal != 0) {
    graphgen::end_by_signal(signal);
  }
}

/// n m k, from the command line or from standard input.
graphgen::ParameterRead read_case(const graphgen::CommandLine& command) {
  if (command.action == graphgen::Action::kGenerate) {
    return {command.params, {graphgen::ExitStatus::kSuccess, {}}, {}};
  }
#ifdef _WIN32
  // The reader treats CR as whitespace and Ctrl-Z as the end itself; in text
  // mode the C runtime would hold a CR back until it sees what follows.
  _setmode(0, _O_BINARY);
#endif
  // Standard input is never touched when the numbers are arguments.
  graphgen::FdSource input(0);
  graphgen::ParameterRead read = graphgen::read_parameters(input);
  input.finish();
  return read;
}

/// Where one output goes: a file that appears whole, or standard output.
struct Destination {
  std::optional<graphgen::WholeFile> file;
  int fd = 1;
};

/// Opens `path` as a whole-or-absent file; an empty path is standard output.
graphgen::RunOutcome open_destination(const std::string& path, Destination& to) {
  if (path.empty()) {
    return {graphgen::ExitStatus::kSuccess, {}};
  }
  to.file.emplace(path);
  if (to.file->fd() < 0) {
    return {graphgen::ExitStatus::kIoError, "cannot write " + path + ": " + to.file->error()};
  }
  to.fd = to.file->fd();
  return {graphgen::ExitStatus::kSuccess, {}};
}

/// Puts a finished file in place.
graphgen::RunOutcome put_in_place(const std::string& path, Destination& to) {
  if (!to.file) {
    return {graphgen::ExitStatus::kSuccess, {}};
  }
  const std::string reason = to.file->commit();
  if (!reason.empty()) {
    return {graphgen::ExitStatus::kIoError, "cannot write " + path + ": " + reason};
  }
  return {graphgen::ExitStatus::kSuccess, {}};
}

/// Reads, checks and writes the case, and its groups where asked. Nothing is
/// created for a refused case; a file appears only once it is whole.
graphgen::RunOutcome make_case(const graphgen::CommandLine& command, graphgen::Tables& tables) {
  const graphgen::ParameterRead read = read_case(command);
  if (read.outcome.status != graphgen::ExitStatus::kSuccess) {
    return read.outcome;
  }
  graphgen::RunOutcome outcome =
      graphgen::prepare(read.params, tables, command.state, read.wrapped);
  Destination case_to;
  Destination groups_to;
  if (outcome.status == graphgen::ExitStatus::kSuccess) {
    outcome = open_destination(command.output, case_to);
  }
  if (outcome.status == graphgen::ExitStatus::kSuccess) {
    outcome = open_destination(command.groups, groups_to);
  }
  if (outcome.status != graphgen::ExitStatus::kSuccess) {
    return outcome;
  }
  // Lines as they are made for standard input, which has always been read
  // and written a line at a time, and where asked; whole blocks for the
  // command-line form, which contest systems run to its end.
  const bool in_blocks = command.action == graphgen::Action::kGenerate && !command.line_buffered;
  graphgen::FdSink case_sink(
      case_to.fd, {}, in_blocks ? graphgen::Buffering::kBlocks : graphgen::Buffering::kLines);
  outcome = graphgen::write_case(read.params, tables, case_sink);
  if (outcome.status == graphgen::ExitStatus::kSuccess && groups_to.file) {
    graphgen::FdSink groups_sink(groups_to.fd, {}, graphgen::Buffering::kBlocks);
    if (!graphgen::write_groups(read.params.k, tables, groups_sink)) {
      outcome = {graphgen::ExitStatus::kIoError,
                 "write error on " + command.groups + ": " + groups_sink.error_message()};
    }
  }
  if (outcome.status != graphgen::ExitStatus::kSuccess) {
    return outcome;  // the files not yet in place go with their destructors
  }
  // A signal that came during the last lines ends the run before either
  // file is put in place.
  end_by_pending_signal();
  outcome = put_in_place(command.groups, groups_to);
  return outcome.status == graphgen::ExitStatus::kSuccess ? put_in_place(command.output, case_to)
                                                          : outcome;
}

/// Does what the command line asks for.
graphgen::RunOutcome carry_out(const graphgen::CommandLine& command, graphgen::Tables& tables) {
  switch (command.action) {
    case graphgen::Action::kReadStandardInput:
    case graphgen::Action::kGenerate:
      return make_case(command, tables);
    case graphgen::Action::kHelp:
    case graphgen::Action::kVersion: {
      graphgen::FdSink standard_output(1);
      return graphgen::write_text(command.action == graphgen::Action::kHelp
                                      ? graphgen::usage_text()
                                      : graphgen::version_text(),
                                  standard_output);
    }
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
  const graphgen::RunOutcome outcome = carry_out(command, tables);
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

#endif  // GRAPHGEN_NO_MAIN
