#ifndef GRAPHGEN_SYSTEM_STOP_SIGNALS_PLATFORM_H_
#define GRAPHGEN_SYSTEM_STOP_SIGNALS_PLATFORM_H_

// What the signal handlers of both platforms share (stop_signals.cc), and
// the one call each platform gives them (stop_signals_posix.cc,
// stop_signals_win32.cc).

#include "system/stop_signals.h"

namespace graphgen::stop_detail {

/// What every stop signal does when it lands: ends the run at once where no
/// line can be cut, or a second time; otherwise leaves it to the writer.
void note(int signal);

/// Removes every file remove_on_stop() was given: async-signal-safe.
void remove_files_on_stop();

/// Removes `file`, from a signal handler.
void remove_at_stop(const RemovableFile& file);

}  // namespace graphgen::stop_detail

#endif  // GRAPHGEN_SYSTEM_STOP_SIGNALS_PLATFORM_H_
