#ifdef _WIN32

#include <windows.h>

#include "system/stop_signals.h"
#include "system/stop_signals_platform.h"

namespace graphgen {

namespace stop_detail {

void remove_at_stop(const RemovableFile& file) {
  // The files are opened to be shared for deletion: they go when the
  // process has closed them, as it ends.
  DeleteFileW(file.path);
}

}  // namespace stop_detail

namespace {

/// Console Ctrl-C and Ctrl-Break, which Windows hands to a thread of their
/// own. Closing the console, logging off and shutting down keep their
/// default. Where Ctrl-C was ignored at start, it does not come here.
BOOL WINAPI note_console_stop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  stop_detail::note(SIGINT);
  return TRUE;
}

}  // namespace

void catch_stop_signals() {
  SetConsoleCtrlHandler(note_console_stop, TRUE);
}

void hold_stop_signals() {
  // The console handler runs on a thread of its own: while held, note()
  // only notes.
  stop_detail::held = 1;
}

void release_stop_signals(bool settled) {
  if (settled) {
    stop_detail::settled = 1;
  }
  stop_detail::held = 0;
}

void end_by_signal(int) {
  stop_detail::remove_files_on_stop();
  // The status a console program ends with when Ctrl-C stops it.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace graphgen

#endif  // _WIN32
