#ifndef GRAPHGEN_GENERATOR_STOP_SIGNALS_H_
#define GRAPHGEN_GENERATOR_STOP_SIGNALS_H_

#include <csignal>

namespace graphgen {

namespace stop_detail {
// Written by the signal handler, read by the writer between lines.
inline volatile std::sig_atomic_t pending = 0;       // the stop signal that arrived, or 0
inline volatile std::sig_atomic_t output_begun = 0;  // a line has been started
inline volatile std::sig_atomic_t may_end_now = 0;   // no byte of the current line is out
}  // namespace stop_detail

/// Makes SIGINT, SIGTERM and SIGHUP wait for the line being written. Before the
/// first line, and while no byte of the current line can be out yet (see
/// mark_nothing_out()), they end the process at once, with their default
/// action; otherwise the handler only notes the signal, and the writer calls
/// end_by_signal() once the line is whole. A second signal ends the process at
/// once. Signals that were ignored when the program started stay ignored.
/// Also ignores SIGXFSZ, so that a file-size limit fails the write (EFBIG)
/// instead of killing the process in the middle of a line. Does nothing where
/// there are no POSIX signals.
void catch_stop_signals();

/// The stop signal that has arrived and waits for the current line, or 0.
inline int pending_stop_signal() {
  return stop_detail::pending;
}

/// Ends the process by `signal` with its default action, as if it had never
/// been caught, so that the parent sees the usual status (130 for SIGINT in a
/// shell, 143 for SIGTERM, 129 for SIGHUP).
[[noreturn]] void end_by_signal(int signal);

/// Brackets a system call that either writes all of a line or none of it,
/// or that only waits: a stop signal that lands inside it ends the process at
/// once, since no line can be cut there. A signal that lands before it is
/// seen between lines, as usual.
class NothingOutScope {
 public:
  explicit NothingOutScope(bool active) : active_(active) {
    if (active_) {
      stop_detail::may_end_now = 1;
    }
  }
  ~NothingOutScope() {
    if (active_) {
      stop_detail::may_end_now = 0;
    }
  }
  NothingOutScope(const NothingOutScope&) = delete;
  NothingOutScope& operator=(const NothingOutScope&) = delete;

 private:
  bool active_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_STOP_SIGNALS_H_
