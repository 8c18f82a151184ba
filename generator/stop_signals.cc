#include "generator/stop_signals.h"

#include <cstdlib>

#ifndef _WIN32
#include <signal.h>
#endif

namespace graphgen {

#ifndef _WIN32

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void note_stop_signal(int signal) {
  using namespace stop_detail;
  if (pending != 0 || output_begun == 0 || may_end_now != 0) {
    end_by_signal(signal);
  }
  pending = signal;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note_stop_signal;
  // No SA_RESTART: a write blocked with nothing of its line out must return,
  // so that the writer can stop instead of waiting on.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  for (const int signal : kStopSignals) {
    sigaddset(&action.sa_mask, signal);
  }
  for (const int signal : kStopSignals) {
    struct sigaction before {};
    // A signal ignored by whoever started us (nohup, a background job) stays so.
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
      sigaction(signal, &action, nullptr);
    }
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void end_by_signal(int signal) {
  // Everything here is async-signal-safe: the handler calls it too.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // Not reached: the default action of every stop signal ends the process.
  std::_Exit(128 + signal);
}

#else

void catch_stop_signals() {}

void end_by_signal(int signal) {
  std::_Exit(128 + signal);
}

#endif

}  // namespace graphgen
