// graphgen: reads "n m k" from standard input and writes one graph test case
// to standard output. Everything but the file descriptors lives in the library.

#include <cstdio>
#include <string>

#include "generator/fd_stream.h"
#include "generator/run.h"
#include "generator/stop_signals.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main() {
#ifdef _WIN32
  // The reader treats CR as whitespace and Ctrl-Z as the end itself; in text
  // mode the C runtime would hold a CR back until it sees what follows.
  _setmode(0, _O_BINARY);
#endif
  graphgen::catch_stop_signals();
  // About 60 KB: static rather than on the stack.
  static graphgen::Tables tables;
  graphgen::FdSource input(0);
  graphgen::FdSink output(1);
  const graphgen::RunOutcome outcome = graphgen::run(input, output, tables);
  // A stop signal that came while a line was going out ends the run by that
  // signal now, the line whole.
  if (const int signal = graphgen::pending_stop_signal(); signal != 0) {
    graphgen::end_by_signal(signal);
  }
  if (!outcome.message.empty()) {
    const std::string line = "graphgen: " + outcome.message + "\n";
    std::fputs(line.c_str(), stderr);
  }
  return static_cast<int>(outcome.status);
}
