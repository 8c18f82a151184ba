/*
 * Decides from the shared stop_detail flags whether a stop signal is ignored, noted or ends the
 * run, and keeps the table of files removed before that end.
 */
#include "system/stop_signals.h"

#include "system/stop_signals_platform.h"

namespace graphgen {

namespace stop_detail {

void note(int signal) {
  if (settled != 0) {
    return;
  }
  if (held != 0) {
    // While held, even a second signal only replaces the first.
    pending = signal;
    return;
  }
  if (pending != 0 || output_begun == 0 || may_end_now != 0) {
    end_by_signal(signal);
  }
  pending = signal;
}

void remove_files_on_stop() {
  for (std::atomic<const RemovableFile*>& place : to_remove) {
    // The exchange empties the place as it reads it, so a repeated or concurrent pass finds null
    // there.
    if (const RemovableFile* file = place.exchange(nullptr); file != nullptr) {
      remove_at_stop(*file);
    }
  }
}

}  // namespace stop_detail

void take_stop_signal(int signal) {
  stop_detail::note(signal);
}

void reset_stop_state() {
  stop_detail::pending = 0;
  stop_detail::output_begun = 0;
  stop_detail::may_end_now = 0;
  stop_detail::held = 0;
  stop_detail::settled = 0;
}

int remove_on_stop(const RemovableFile* file) {
  for (int place = 0; place < stop_detail::kFilesToRemove; ++place) {
    // A failed exchange overwrites empty with the pointer it found, so each place needs a fresh
    // null.
    const RemovableFile* empty = nullptr;
    if (stop_detail::to_remove[place].compare_exchange_strong(empty, file)) {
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

}  // namespace graphgen
