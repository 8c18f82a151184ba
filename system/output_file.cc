#include "system/output_file.h"

#include <utility>

#include "system/stop_signals.h"

namespace graphgen {

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {}

WholeFile::~WholeFile() {
  discard();
}

void WholeFile::forget() {
  // The name is no longer ours to remove: renamed, or removed already.
  forget_on_stop(place_);
  place_ = -1;
}

Outcome commit_together(const std::vector<WholeFile*>& files, std::size_t& failed) {
  hold_stop_signals();
  // The one point of no return is the last put_in_place(): a stop signal
  // before it leaves every file as it was.
  if (const int signal = pending_stop_signal(); signal != 0) {
    end_by_signal(signal);
  }
  Outcome outcome = Outcome::success();
  for (failed = 0; failed < files.size(); ++failed) {
    if (outcome = files[failed]->close_file(); !outcome.ok()) {
      break;
    }
  }
  if (outcome.ok()) {
    for (failed = 0; failed < files.size(); ++failed) {
      if (outcome = files[failed]->put_in_place(); !outcome.ok()) {
        break;
      }
    }
  }
  if (!outcome.ok()) {
    for (WholeFile* file : files) {
      file->undo();
      file->discard();
    }
    release_stop_signals(false);
    return outcome;
  }
  for (WholeFile* file : files) {
    file->settle();
  }
  release_stop_signals(true);
  return outcome;
}

}  // namespace graphgen
