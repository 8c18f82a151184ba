#include "generator/stop_signals.h"

#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace graphgen {

namespace {

/// What every stop signal does when it lands: ends the run at once where no
/// line can be cut, or a second time; otherwise leaves it to the writer.
void note(int signal) {
  using namespace stop_detail;
  if (pending != 0 || output_begun == 0 || may_end_now != 0) {
    end_by_signal(signal);
  }
  pending = signal;
}

/// Removes every file remove_on_stop() was given: async-signal-safe. On
/// Windows the files are opened to be shared for deletion: they go when the
/// process has closed them, as it ends.
void remove_files_on_stop() {
  for (std::atomic<const char*>& path : stop_detail::to_remove) {
    if (const char* file = path.exchange(nullptr); file != nullptr) {
#ifdef _WIN32
      DeleteFileA(file);
#else
      unlink(file);
#endif
    }
  }
}

}  // namespace

int remove_on_stop(const char* path) {
  for (int place = 0; place < stop_detail::kFilesToRemove; ++place) {
    const char* empty = nullptr;
    if (stop_detail::to_remove[place].compare_exchange_strong(empty, path)) {
      return place;
    }
  }
  return -1;
}

void forget_on_stop(int place) {
  if (place >= 0 && place < stop_detail::kFilesToRemove) {
    stop_detail::to_remove[place] = nullptr;
  }
}

#ifndef _WIN32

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
  note(signal);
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

void end_by_signal(int signal) {
  // Everything here is async-signal-safe: the handler calls it too.
  remove_files_on_stop();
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

namespace {

/// Console Ctrl-C and Ctrl-Break, which Windows hands to a thread of their
/// own. Closing the console, logging off and shutting down keep their
/// default. Where Ctrl-C was ignored at start, it does not come here.
BOOL WINAPI note_console_stop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  note(SIGINT);
  return TRUE;
}

}  // namespace

void catch_stop_signals() {
  SetConsoleCtrlHandler(note_console_stop, TRUE);
}

void end_by_signal(int) {
  remove_files_on_stop();
  // The status a console program ends with when Ctrl-C stops it.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

#endif

}  // namespace graphgen
