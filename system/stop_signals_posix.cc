#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "system/stop_signals.h"
#include "system/stop_signals_platform.h"

namespace graphgen {

namespace stop_detail {

void remove_at_stop(const RemovableFile& file) {
  unlinkat(file.folder, file.name, 0);
}

}  // namespace stop_detail

namespace {

/// Every catchable signal whose default action ends the process, but SIGPIPE
/// (a reader that has gone ends the run quietly, as with other filters) and
/// the signals that report a fault of the program itself. SIGXFSZ is
/// ignored instead.
std::vector<int> stop_signals() {
  std::vector<int> signals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};
#ifdef SIGVTALRM
  signals.push_back(SIGVTALRM);
#endif
#ifdef SIGPROF
  signals.push_back(SIGPROF);
#endif
#ifdef SIGXCPU
  signals.push_back(SIGXCPU);
#endif
#ifdef SIGPOLL
  signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
  // Not constants on every system: glibc keeps the first few for itself.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    signals.push_back(signal);
  }
#endif
  return signals;
}

extern "C" void note_stop_signal(int signal) {
  stop_detail::note(signal);
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note_stop_signal;
  // No SA_RESTART: a write blocked with nothing of its line out must return,
  // so that the writer can stop instead of waiting on.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  const std::vector<int> signals = stop_signals();
  for (const int signal : signals) {
    sigaddset(&action.sa_mask, signal);
  }
  // One call a signal: each is installed and its old action read back in
  // the same call, with all of them held back meanwhile, so that one ignored
  // at start can be put back before it could reach the handler (a signal
  // held back while ignored is dropped).
  sigset_t before_mask;
  sigprocmask(SIG_BLOCK, &action.sa_mask, &before_mask);
  for (const int signal : signals) {
    struct sigaction before {};
    // A signal ignored by whoever started us (nohup, a background job) stays so.
    if (sigaction(signal, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
      sigaction(signal, &before, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &before_mask, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

namespace {

sigset_t mask_before_hold;

}  // namespace

void hold_stop_signals() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : stop_signals()) {
    sigaddset(&stops, signal);
  }
  stop_detail::held = 1;
  sigprocmask(SIG_BLOCK, &stops, &mask_before_hold);
}

void release_stop_signals(bool settled) {
  if (settled) {
    stop_detail::settled = 1;
  }
  // A signal that came meanwhile is handled as the mask drops, while held
  // still says to note it only.
  sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
  stop_detail::held = 0;
}

void end_by_signal(int signal) {
  // Everything here is async-signal-safe: the handler calls it too.
  stop_detail::remove_files_on_stop();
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

}  // namespace graphgen

#endif  // !_WIN32
