#ifndef GRAPHGEN_SYSTEM_STOP_SIGNALS_H_
#define GRAPHGEN_SYSTEM_STOP_SIGNALS_H_

#include <atomic>
#include <csignal>

namespace graphgen {

/// A temporary file that a stop removes: a name in a folder held open, on
/// POSIX, where the name alone could be too long for a path; a full path on
/// Windows.
struct RemovableFile {
#ifdef _WIN32
  const wchar_t* path = nullptr;
#else
  int folder = -1;
  const char* name = nullptr;
#endif
};

namespace stop_detail {
// Written by the signal handler, read by the writer between lines. Atomics
// that need no lock are safe in a signal handler, and on Windows the console
// handler runs on a thread of its own.
inline std::atomic<int> pending{0};       // the stop signal that arrived, or 0
inline std::atomic<int> output_begun{0};  // a line has been started
inline std::atomic<int> may_end_now{0};   // no byte of the current line is out
inline std::atomic<int> held{0};          // the files are being put in place: wait
inline std::atomic<int> settled{0};       // the run's end is decided: ignore them
// Temporary files that a run ended by a signal removes first: the case's
// and the groups'.
inline constexpr int kFilesToRemove = 2;
inline std::atomic<const RemovableFile*> to_remove[kFilesToRemove] = {nullptr, nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<const RemovableFile*>::is_always_lock_free);
}  // namespace stop_detail

/// Makes every catchable signal whose default action ends the process (HUP,
/// INT, QUIT, TERM, USR1, USR2, ALRM, VTALRM, PROF, XCPU, POLL, PWR, STKFLT
/// and the real-time signals, where they exist) wait for the line being
/// written. Before the first line, and while no byte of the current line can
/// be out yet (inside a NothingOutScope), they end the process at once, with
/// their default action; otherwise the handler only notes the signal, and the
/// writer calls end_by_signal() once the line is whole. A second signal ends
/// the process at once. Signals that were ignored when the program started
/// stay ignored, and those that report a fault of the program itself (SEGV,
/// BUS, ILL, FPE, TRAP, SYS, ABRT) and SIGPIPE keep their default. Also
/// ignores SIGXFSZ, so that a file-size limit fails the write (EFBIG) instead
/// of killing the process in the middle of a line. On Windows, console
/// Ctrl-C and Ctrl-Break are treated the same way.
void catch_stop_signals();

/// Says that output has begun: from now on a stop signal waits for the line
/// being written instead of ending the process at once.
inline void mark_output_begun() {
  // Called for every line: a plain store, which the handler sees at once on
  // the same thread, and the console handler's thread soon after.
  stop_detail::output_begun.store(1, std::memory_order_relaxed);
}

/// The stop signal that has arrived and waits for the current line, or 0.
inline int pending_stop_signal() {
  return stop_detail::pending.load(std::memory_order_relaxed);
}

/// Takes `signal` as if it had just landed, as the handler does: ends the
/// process where it would, else notes it for pending_stop_signal(). For
/// code that must act on a signal at a chosen point, as tests do.
void take_stop_signal(int signal);

/// Back to how a process starts: no output begun, no stop signal noted or
/// held. For a process that carries out one run after another.
void reset_stop_state();

/// Has end_by_signal() remove `file` before it ends the run, until
/// forget_on_stop() is called with what this returns. `file` must stay
/// valid until then. At most two files at a time; returns -1 when both
/// places are taken. forget_on_stop(-1) does nothing.
int remove_on_stop(const RemovableFile* file);
void forget_on_stop(int place);

/// Holds the stop signals back over a few calls that must not be cut, such
/// as putting files in place: until release_stop_signals(), a stop signal
/// that comes only waits, and a blocked call is not interrupted. One that
/// came before is still pending_stop_signal().
void hold_stop_signals();

/// Lets the stop signals through again. With `settled`, the run's end is
/// decided (its files are in place): a stop signal from here on, or one
/// that came while they were held, is ignored, so that the status says what
/// the files hold. Without it, one that came while held is noted as usual.
void release_stop_signals(bool settled);

/// Removes the files that remove_on_stop() was given, then ends the process
/// by `signal` with its default action, as if it had never been caught, so
/// that the parent sees the usual status (130 for SIGINT in a shell, 143 for
/// SIGTERM, 129 for SIGHUP; STATUS_CONTROL_C_EXIT on Windows).
[[noreturn]] void end_by_signal(int signal);

/// Brackets a system call that either writes all of a line or none of it,
/// or that only waits, with nothing of the current line out: a stop signal
/// that lands inside it ends the process at once, since no line can be cut
/// there. One that was only noted before it began ends the process as the
/// scope opens, so that no signal can slip in between a caller's last look
/// and the call, and leave a blocked call waiting.
class NothingOutScope {
 public:
  explicit NothingOutScope(bool active) : active_(active) {
    if (active_) {
      stop_detail::may_end_now.store(1, std::memory_order_relaxed);
      // The flag must be set before pending is read again: from here on the
      // handler itself ends the process.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (const int signal = pending_stop_signal(); signal != 0) {
        end_by_signal(signal);
      }
    }
  }
  ~NothingOutScope() {
    if (active_) {
      std::atomic_signal_fence(std::memory_order_seq_cst);
      stop_detail::may_end_now.store(0, std::memory_order_relaxed);
    }
  }
  NothingOutScope(const NothingOutScope&) = delete;
  NothingOutScope& operator=(const NothingOutScope&) = delete;

 private:
  bool active_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_STOP_SIGNALS_H_
