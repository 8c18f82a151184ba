#include "program/job.h"

#include <new>
#include <utility>

#include "generator/case_limits.h"
#include "generator/group_listing.h"
#include "generator/input_format.h"
#include "inspect/case_export.h"
#include "inspect/case_stats.h"
#include "inspect/digest_sink.h"
#include "inspect/planted_fault.h"
#include "program/check_file.h"
#include "program/options.h"
#include "program/seed_search.h"
#include "program/self_testing.h"
#include "system/arguments.h"
#include "system/large_pages.h"
#include "system/stop_signals.h"

namespace graphgen {

namespace {

/// A file that appears whole, written through a descriptor.
class SystemFile : public PendingFile {
 public:
  explicit SystemFile(const std::string& path) : file_(path) {}
  Outcome open(Buffering buffering, std::string_view line_end) {
    Outcome opened = file_.open();
    if (opened.ok()) {
      sink_.emplace(file_.fd(), SinkCalls{}, buffering, line_end);
    }
    return opened;
  }
  LineSink& lines() override { return *sink_; }
  bool same_file(const PendingFile& other) const override {
    return file_.same_file(static_cast<const SystemFile&>(other).file_);
  }
  bool is_standard_output() const override { return file_.is_descriptor_file(1); }
  WholeFile& file() { return file_; }

 private:
  WholeFile file_;
  std::optional<FdSink> sink_;
};

/// A stop signal that came while a line was going out ends the run by that
/// signal now, the line whole, and any file not yet in place removed.
void end_by_pending_signal() {
  if (const int signal = pending_stop_signal(); signal != 0) {
    end_by_signal(signal);
  }
}

/// A failed write, in words: which file, if not standard output, and why.
/// A quiet failure (the reader of a pipe has gone) stays quiet.
Outcome write_failure(const Outcome& failed, const std::string& path) {
  if (failed.message.empty()) {
    return failed;
  }
  return Outcome::io_error(path.empty()
                               ? "write error: " + failed.message
                               : "write error on " + shown_path(path) + ": " + failed.message);
}

/// A file that could not be made or put in place, in words, with its
/// status: a name refused before anything was written keeps kRejected.
Outcome file_failure(const Outcome& failed, const std::string& path) {
  return {failed.ok() ? ExitStatus::kIoError : failed.status,
          "cannot write " + shown_path(path) + ": " + failed.message};
}

/// n m k, from the command line or from standard input.
ParameterRead read_case(const CommandLine& command, Streams& streams) {
  if (command.action == Action::kGenerate) {
    return {command.params, Outcome::success(), {}};
  }
  // Standard input is never touched when the numbers are arguments.
  ByteSource& input = streams.input();
  ParameterRead read = read_parameters(input);
  input.finish();
  return read;
}

/// Where one output goes: a file that appears whole, or standard output.
struct Destination {
  std::string path;  // empty for standard output
  std::unique_ptr<PendingFile> file;

  LineSink& lines(Streams& streams, Buffering buffering, std::string_view line_end) const {
    return file ? file->lines() : streams.output(buffering, line_end);
  }
};

/// Starts the file of `to`, if it has a path.
Outcome open(Destination& to, Streams& streams, Buffering buffering, std::string_view line_end) {
  if (to.path.empty()) {
    return Outcome::success();
  }
  Outcome opened = streams.create(to.path, buffering, line_end, to.file);
  return opened.ok() ? opened : file_failure(opened, to.path);
}

/// Puts the finished files of `destinations` in place together, those that
/// have one.
Outcome put_in_place(Streams& streams, const std::vector<Destination*>& destinations) {
  std::vector<PendingFile*> files;
  std::vector<const std::string*> paths;
  for (Destination* to : destinations) {
    if (to->file) {
      files.push_back(to->file.get());
      paths.push_back(&to->path);
    }
  }
  if (files.empty()) {
    return Outcome::success();
  }
  std::size_t failed = 0;
  Outcome committed = streams.commit(files, failed);
  return committed.ok() ? committed : file_failure(committed, *paths[failed]);
}

/// Writes the case into `out`, or what `command` makes of it instead: its
/// digest or its summary, made from the case as it would be written.
Outcome write_product(const CommandLine& command, const CaseParameters& params,
                      const Tables& tables, const EdgeOrder& order, LineSink& out,
                      std::string_view line_end) {
  switch (command.product) {
    case Product::kDigest: {
      DigestSink digest(line_end);
      const Outcome made = write_case(params, tables, digest, order);
      // sha256sum names standard input "-".
      return made.ok() ? write_text(digest.hex_digest() + "  -\n", out) : made;
    }
    case Product::kStats: {
      StatsSink stats(params.n, params.m);
      const Outcome made = write_case(params, tables, stats, order);
      return made.ok() ? write_text(stats.text(params, tables, line_end), out) : made;
    }
    case Product::kSize:
      // wc -c prints the count alone; a shuffled case has the same lines.
      return write_text(std::to_string(case_bytes(params, tables, line_end)) + "\n", out);
    case Product::kInvalid: {
      FaultSink faults(command.fault, params, fault_place(params, order.seed), out);
      return write_case(params, tables, faults, order);
    }
    case Product::kExport:
      return write_export(command.export_format, params, tables, order, out);
    case Product::kCase:
    case Product::kCheck:
      break;
  }
  return write_case(params, tables, out, order);
}

/// Why the case of `params` cannot be made into what `command` asks for,
/// or empty.
std::string product_refusal(const CommandLine& command, const CaseParameters& params) {
  switch (command.product) {
    case Product::kInvalid:
      return fault_refusal(command.fault, params);
    case Product::kExport:
      return export_refusal(params);
    default:
      return {};
  }
}

/// The line end of what goes to standard output or -o's file: the digest
/// line is sha256sum's, with the system's own; a fault is planted in the
/// LF case that validators want, CR LF being a fault of its own; an export
/// is a file of other tools, the same on every system. Otherwise the
/// case's.
std::string_view product_line_end(const CommandLine& command, const Streams& streams) {
  switch (command.product) {
    case Product::kDigest:
      return streams.native_line_end();
    case Product::kInvalid:
      return command.fault == FaultKind::kCrLfEnds ? kCrLf : kLf;
    case Product::kExport:
      return kLf;
    default:
      return line_end_of(command, streams);
  }
}

/// Reads, checks and writes the case, and its groups where asked. Nothing is
/// created for a refused case; a file appears only once it is whole.
Outcome make_case(const CommandLine& command, Streams& streams, Tables& tables) {
  const ParameterRead read = read_case(command, streams);
  if (!read.outcome.ok()) {
    return read.outcome;
  }
  std::uint32_t state = command.state;
  Outcome outcome = prepare_case(read.params, tables, state, command.fit_next, read.wrapped);
  if (!outcome.ok()) {
    return outcome;
  }
  // The shuffled case of the seed that made the case, found by --fit=next
  // or given.
  // The shuffled edges are the one large block of memory a case fills.
  const EdgeOrder order{command.shuffle, state, prefer_large_pages};
  if (command.shuffle) {
    if (std::string refusal = shuffle_refusal(read.params); !refusal.empty()) {
      return Outcome::rejected(std::move(refusal));
    }
  }
  if (std::string refusal = product_refusal(command, read.params); !refusal.empty()) {
    return Outcome::rejected(std::move(refusal));
  }
  if (command.product == Product::kCheck) {
    return check_case(command, read.params, order, streams, tables);
  }
  // A write a line for standard input, which has always been read and
  // written a line at a time, and where asked; whole blocks for the
  // command-line form, which contest systems run to its end.
  const Buffering buffering = command.action == Action::kGenerate && !command.line_buffered
                                  ? Buffering::kBlocks
                                  : Buffering::kLines;
  // The case's line end, which the summary and the size take too; the
  // digest line is sha256sum's, with the system's own. (A check writes no
  // line here.)
  const std::string_view line_end = line_end_of(command, streams);
  const std::string_view text_end = product_line_end(command, streams);
  Destination case_to{command.output, nullptr};
  Destination groups_to{command.groups, nullptr};
  if (outcome = open(case_to, streams, buffering, text_end); !outcome.ok()) {
    return outcome;
  }
  if (outcome = open(groups_to, streams, Buffering::kBlocks, line_end); !outcome.ok()) {
    return outcome;
  }
  // The same file under two names (./x and x, a link, a second hard link)
  // would lose the groups under the case.
  if (case_to.file && groups_to.file && case_to.file->same_file(*groups_to.file)) {
    return Outcome::rejected(same_file_refusal(groups_to.path));
  }
  // So would the file that standard output already is, where the case goes
  // there: `--groups=f > f` would put the groups over it. With -o nothing
  // goes to standard output, and `-o f > f` loses nothing.
  if (!case_to.file && groups_to.file && groups_to.file->is_standard_output()) {
    return Outcome::rejected(standard_output_refusal(groups_to.path));
  }
  LineSink& out = case_to.lines(streams, buffering, text_end);
  if (outcome = write_product(command, read.params, tables, order, out, line_end); !outcome.ok()) {
    return write_failure(outcome, case_to.path);  // the files go with their destructors
  }
  if (groups_to.file) {
    if (outcome = write_groups(read.params.k, tables, groups_to.file->lines()); !outcome.ok()) {
      return write_failure(outcome, groups_to.path);
    }
  }
  // A signal that came during the last lines ends the run before either
  // file is put in place; so does one that comes until the last is.
  end_by_pending_signal();
  return put_in_place(streams, {&groups_to, &case_to});
}

}  // namespace

ByteSource& SystemStreams::input() {
  if (!input_) {
    input_.emplace(standard_input());
  }
  return *input_;
}

LineSink& SystemStreams::output(Buffering buffering, std::string_view line_end) {
  if (!output_) {
    output_.emplace(1, SinkCalls{}, buffering, line_end);
  }
  return *output_;
}

LineSink& SystemStreams::errors() {
  if (!errors_) {
    errors_.emplace(2);
  }
  return *errors_;
}

Outcome SystemStreams::create(const std::string& path, Buffering buffering,
                              std::string_view line_end, std::unique_ptr<PendingFile>& file) {
  auto made = std::make_unique<SystemFile>(path);
  Outcome opened = made->open(buffering, line_end);
  if (opened.ok()) {
    file = std::move(made);
  }
  return opened;
}

Outcome SystemStreams::commit(const std::vector<PendingFile*>& files, std::size_t& failed) {
  std::vector<WholeFile*> whole;
  for (PendingFile* file : files) {
    whole.push_back(&static_cast<SystemFile*>(file)->file());
  }
  return commit_together(whole, failed);
}

namespace {

/// A file being read, with its source.
class SystemInput : public ByteSource {
 public:
  Outcome open(const std::string& path) {
    Outcome opened = file_.open(path);
    if (opened.ok()) {
      source_.emplace(FdSource::whole(file_.fd()));
    }
    return opened;
  }
  int next() override { return source_->next(); }
  long read(unsigned char* buffer, std::size_t size) override {
    return source_->read(buffer, size);
  }
  std::string error_message() const override { return source_->error_message(); }

 private:
  InputFile file_;
  std::optional<FdSource> source_;
};

}  // namespace

Outcome SystemStreams::read_file(const std::string& path, std::unique_ptr<ByteSource>& source) {
  if (path == "-") {
    source = std::make_unique<FdSource>(FdSource::whole(0));
    return Outcome::success();
  }
  auto made = std::make_unique<SystemInput>();
  Outcome opened = made->open(path);
  if (opened.ok()) {
    source = std::move(made);
  }
  return opened;
}

/// The seeds of command.first_seed..last_seed whose draws fit the groups of
/// its case, one a line: each try makes only the cut points, the
/// labelling's draws jumped over. Where none fits, a note on standard error
/// says how many were tried and how often a seed fits.
Outcome list_fitting_seeds(const CommandLine& command, Streams& streams) {
  const CaseParameters& params = command.params;
  if (std::string refusal = check_limits(params); !refusal.empty()) {
    return Outcome::rejected(std::move(refusal));
  }
  // Into -o's file, which appears whole, or onto standard output.
  Destination to{command.output, nullptr};
  if (Outcome opened = open(to, streams, Buffering::kBlocks, streams.native_line_end());
      !opened.ok()) {
    return opened;
  }
  LineSink& out = to.lines(streams, Buffering::kBlocks, streams.native_line_end());
  std::uint64_t found = 0;
  bool written = true;
  bool cancelled = false;
  // The seeds are tried on every thread, a block each, and written here in
  // order.
  // A seed takes from a fraction of a microsecond, where its first cut
  // point is refused, to some ten.
  constexpr std::uint64_t kBlockSeeds = 16384;
  search_seeds<std::vector<std::uint32_t>>(
      command.first_seed, command.last_seed, kBlockSeeds, search_threads(command.jobs),
      [&params](std::uint64_t from, std::uint64_t to_seed, Tables&) {
        std::vector<std::uint32_t> fitting;
        for (std::uint64_t seed = from; seed <= to_seed; ++seed) {
          if (seed_fits(params, static_cast<std::uint32_t>(seed))) {
            fitting.push_back(static_cast<std::uint32_t>(seed));
          }
        }
        return fitting;
      },
      [&](std::vector<std::uint32_t>&& fitting) {
        if (streams.cancelled()) {
          cancelled = true;
          return false;
        }
        for (const std::uint32_t seed : fitting) {
          ++found;
          if (!out.write_line(std::to_string(seed) + "\n")) {
            written = false;
            return false;
          }
        }
        return true;
      });
  if (cancelled) {
    return Outcome::io_error("stopped");
  }
  if (!written) {
    return write_failure(Outcome::io_error(out.error_message()), to.path);
  }
  if (!out.flush()) {
    return write_failure(Outcome::io_error(out.error_message()), to.path);
  }
  end_by_pending_signal();
  if (Outcome placed = put_in_place(streams, {&to}); !placed.ok() || found > 0) {
    return placed;
  }
  // Nothing printed is the true answer, with status 0; the note says why.
  const std::uint64_t tried = command.last_seed - command.first_seed + 1;
  const std::string which = tried == 1
                                ? "seed " + std::to_string(command.first_seed) + " does not fit "
                                : "none of the " + std::to_string(tried) + " seeds " +
                                      std::to_string(command.first_seed) + ".." +
                                      std::to_string(command.last_seed) + " fits ";
  return {ExitStatus::kSuccess, which + std::to_string(params.k) + " groups in " +
                                    std::to_string(params.n) + " vertices; " +
                                    how_often_seeds_fit(params)};
}

namespace {

Outcome carry_out_action(const CommandLine& command, Streams& streams, Tables& tables) {
  switch (command.action) {
    case Action::kFittingSeeds:
      return list_fitting_seeds(command, streams);
    case Action::kReadStandardInput:
    case Action::kGenerate:
      return make_case(command, streams, tables);
    case Action::kIdentify:
      return identify_case(command, streams, tables);
    case Action::kSelfTest:
      return self_test(streams, tables);
    case Action::kListFaults:
      return print(fault_kinds_text(), streams);
    case Action::kHelp:
    case Action::kVersion:
      return print(command.action == Action::kHelp ? usage_text() : version_text(), streams);
    case Action::kRefuse:
      break;
  }
  return Outcome::rejected(command.message);
}

}  // namespace

Outcome carry_out(const CommandLine& command, Streams& streams, Tables& tables) {
  try {
    return carry_out_action(command, streams, tables);
  } catch (const std::bad_alloc&) {
    // What was made is gone with the unwinding: a file not yet in place
    // with it, a block of lines not yet written too.
    return out_of_memory();
  }
}

Outcome out_of_memory() {
  return Outcome::io_error("out of memory: this run may not allocate what it needs");
}

int finish(const Outcome& outcome, Streams& streams) {
  end_by_pending_signal();
  if (!outcome.message.empty()) {
    // The message is a line like any other: it waits for a slow or
    // non-blocking standard error, and a stop signal finds it whole.
    (void)streams.errors().write_line("graphgen: " + outcome.message + "\n");
    end_by_pending_signal();
  }
  return static_cast<int>(outcome.status);
}

Outcome write_text(std::string_view text, LineSink& out) {
  if (!write_text_lines(text, out) || !out.flush()) {
    return Outcome::io_error(out.error_message());
  }
  return Outcome::success();
}

Outcome print(std::string_view text, Streams& streams) {
  return write_failure(
      write_text(text, streams.output(Buffering::kLines, streams.native_line_end())), {});
}

std::string_view line_end_of(const CommandLine& command, const Streams& streams) {
  return command.line_end.empty() ? streams.native_line_end() : command.line_end;
}

std::string shown_path(const std::string& path) {
  constexpr std::size_t kShownPathBytes = 96;
  if (path.size() <= kShownPathBytes) {
    return escaped(path, kShownPathBytes, backslash_separates_folders());
  }
  return "..." + escaped(std::string_view(path).substr(path.size() - kShownPathBytes),
                         kShownPathBytes, backslash_separates_folders());
}

}  // namespace graphgen
