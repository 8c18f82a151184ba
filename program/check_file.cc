#include "program/check_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generator/byte_source.h"
#include "generator/input_format.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "inspect/compare_sink.h"
#include "program/seed_search.h"

namespace graphgen {

namespace {

/// A line of a file as a verdict quotes it.
std::string quoted(const std::string& line) {
  constexpr std::size_t kQuotedBytes = 48;
  std::string text(1, '"');
  return text.append(escaped(line, kQuotedBytes)).append(1, '"');
}

std::string line_end_name(std::string_view line_end) {
  return line_end == kCrLf ? "CR LF" : "LF";
}

/// The verdict of `compare` on the file `name`, as one line of text.
std::string verdict_text(Match match, const CompareSink& compare, const std::string& name,
                         const std::string& parameters, std::string_view line_end) {
  const std::string lines = std::to_string(compare.line() - 1);
  switch (match) {
    case Match::kSame:
      return name + " is the case " + parameters;
    case Match::kDiffers:
      return name + " differs at line " + std::to_string(compare.line()) + ": expected " +
             quoted(compare.expected()) + ", found " + quoted(compare.found());
    case Match::kOnlyLineEnds:
      return name + " differs only in its line ends: " + line_end_name(compare.file_line_end()) +
             " where the case " + parameters + " has " + line_end_name(line_end);
    case Match::kShorter:
      if (compare.ends_inside_line()) {
        return name + " is shorter than the case " + parameters + ": it ends inside line " +
               std::to_string(compare.line());
      }
      return name + " is shorter than the case " + parameters +
             (compare.line() == 1 ? ": it is empty" : ": it ends after line " + lines);
    case Match::kLonger:
      return name + " is longer than the case " + parameters + ": it goes on after line " + lines +
             ", the case's last";
    case Match::kUnreadable:
      break;
  }
  return {};
}

/// The file of --check as messages name it.
std::string file_name(const std::string& path) {
  return path == "-" ? "standard input" : shown_path(path);
}

Outcome unreadable(const std::string& path, const std::string& reason) {
  return Outcome::io_error("cannot read " + file_name(path) + ": " + reason);
}

/// Prints `line` on standard output and ends the run with `status`.
Outcome say(const std::string& line, Streams& streams, ExitStatus status) {
  const Outcome printed = print(line + "\n", streams);
  return printed.ok() ? Outcome{status, {}} : printed;
}

/// Hands identification's answer to `streams` as a Finding, then prints it:
/// `parameters` is the line that makes the file, empty where none does.
Outcome answer(const std::string& line, const std::string& parameters, Streams& streams) {
  Finding finding;
  finding.match = parameters.empty() ? Match::kDiffers : Match::kSame;
  finding.parameters = parameters;
  finding.verdict = line;
  streams.take(finding);
  return say(line, streams, parameters.empty() ? ExitStatus::kMismatch : ExitStatus::kSuccess);
}

/// "no parameter line makes FILE", and what was tried.
std::string no_line_makes(const std::string& name, const CaseParameters& params,
                          const CommandLine& command) {
  const std::string seeds = command.seeds_given
                                ? "the seeds " + std::to_string(command.first_seed) + ".." +
                                      std::to_string(command.last_seed)
                                : "the default seed (--seeds=A..B tries others)";
  return "no parameter line makes " + name + ": tried " + std::to_string(params.n) + " " +
         std::to_string(params.m) + " K for K = 0..200 with " + seeds +
         "; shuffled cases are not searched (--shuffle N M K [SEED] checks one)";
}

/// The edge line at the start of `bytes`, two labels of 1..n and
/// `line_end`: whether it is one.
bool read_edge(std::string_view bytes, std::int32_t n, std::int32_t& a, std::int32_t& b,
               std::string_view line_end) {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::string_view end;
  // An edge line has a header line's shape, with a label for M.
  if (!read_header(bytes, first, second, end) || end != line_end || second < 1 || second > n ||
      first > n) {
    return false;
  }
  a = first;
  b = second;
  return true;
}

/// A file that cannot be read twice, a pipe, as the full comparisons see
/// it: its first bytes, then what earlier comparisons read of it, kept, then
/// the rest, read now and kept too, up to kKeptBytes in all.
class KeptSource : public ByteSource {
 public:
  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

  /// `kept` holds what was read after `prefix`; `complete` turns false once
  /// something read was not kept, and then stays so.
  KeptSource(std::string_view prefix, std::string& kept, bool& complete, ByteSource& file)
      : prefix_(prefix), kept_(kept), complete_(complete), file_(file) {}
  int next() override {
    unsigned char byte = 0;
    const long got = read(&byte, 1);
    return got > 0 ? byte : (got == 0 ? kEnd : kError);
  }
  long read(unsigned char* buffer, std::size_t size) override {
    const std::size_t kept_end = prefix_.size() + kept_.size();
    if (at_ < kept_end) {
      const std::size_t count =
          std::min(size, at_ < prefix_.size() ? prefix_.size() - at_ : kept_end - at_);
      const char* from =
          at_ < prefix_.size() ? prefix_.data() + at_ : kept_.data() + (at_ - prefix_.size());
      std::memcpy(buffer, from, count);
      at_ += count;
      return static_cast<long>(count);
    }
    const long got = file_.read(buffer, size);
    if (got > 0) {
      at_ += static_cast<std::size_t>(got);
      keep(buffer, static_cast<std::size_t>(got));
    }
    return got;
  }
  std::string error_message() const override { return file_.error_message(); }

 private:
  void keep(const unsigned char* bytes, std::size_t count) {
    if (!complete_) {
      return;
    }
    if (kept_.size() + count > kKeptBytes) {
      complete_ = false;
      std::string().swap(kept_);
      return;
    }
    kept_.append(reinterpret_cast<const char*>(bytes), count);
  }

  std::string_view prefix_;
  std::string& kept_;
  bool& complete_;
  ByteSource& file_;
  std::size_t at_ = 0;
};

/// The tries of one file: each case that might be it is made and compared
/// with the file's first bytes, and with all of it once those match. Cases
/// can share far more than the first bytes (k and k - 1 often share a first
/// group), so each such case is compared in full until one is the file.
struct CaseSearch {
  const CommandLine& command;
  Streams& streams;
  Tables& tables;
  const std::string& prefix;
  ByteSource& file;  // where the prefix ends, until a full comparison reads on
  bool whole;        // the prefix is the whole file
  bool rewindable;   // the file can be read again from its start
  std::string_view line_end;
  std::string kept{};    // a pipe's bytes after the prefix, read by a full comparison
  bool complete = true;  // kept holds all that was read after the prefix

  /// Whether the case `params` with `state`, whose first bytes are the
  /// file's, is the file; `found` says.
  Outcome try_case(const CaseParameters& params, std::uint32_t state, bool& found) {
    found = false;
    if (whole) {
      found = true;
      return Outcome::success();
    }
    // The case made again, and compared with all of the file.
    (void)prepare(params, tables, state);
    Match match = Match::kUnreadable;
    std::string failure;
    if (rewindable) {
      if (!file.rewind()) {
        return unreadable(command.check, "it could not be read again from its start");
      }
      match = compare_all(params, file, failure);
    } else {
      if (!complete) {
        return Outcome::io_error(
            "cannot search on: " + file_name(command.check) + " cannot be read again, and a case" +
            " matched more than its first " + std::to_string(KeptSource::kKeptBytes >> 20) +
            " MiB; give --check the file by name");
      }
      KeptSource again(prefix, kept, complete, file);
      match = compare_all(params, again, failure);
    }
    if (match == Match::kUnreadable) {
      return unreadable(command.check, failure);
    }
    found = match == Match::kSame;
    return Outcome::success();
  }

  /// The verdict on the case `params`, prepared, against all of `source`.
  Match compare_all(const CaseParameters& params, ByteSource& source, std::string& failure) {
    CompareSink compare(source, line_end, BlockSink::kBlockBytes);
    (void)write_case(params, tables, compare);
    const Match match = compare.verdict();
    failure = compare.error_message();
    return match;
  }
};

/// A case whose first bytes are the file's: its seed and its k.
struct Candidate {
  std::uint32_t seed;
  std::int32_t k;
};

/// The cases of the seeds from..to, in order, whose first bytes are the
/// file's `prefix` (all of it where `whole`), made in `tables`: of each
/// seed, only those that may start with the file's first edge line. Where
/// the prefix is the whole file, the first is the file, and the scan ends
/// there.
std::vector<Candidate> prefix_matches(CaseParameters params, std::uint64_t from, std::uint64_t to,
                                      std::int32_t first_label, std::int32_t second_label,
                                      const std::string& prefix, bool whole,
                                      std::string_view line_end, Tables& tables) {
  std::vector<Candidate> found;
  for (std::uint64_t seed = from; seed <= to && (found.empty() || !whole); ++seed) {
    const auto state = static_cast<std::uint32_t>(seed);
    (void)visit_cases_starting_with(params, state, first_label, second_label, tables,
                                    [&](const CaseParameters& prepared) {
                                      PrefixSink tried(prefix, whole, line_end);
                                      // It stops at the first difference.
                                      (void)write_case(prepared, tables, tried);
                                      if (tried.matched()) {
                                        found.push_back({state, prepared.k});
                                      }
                                      return tried.matched() && whole;
                                    });
  }
  return found;
}

}  // namespace

std::string parameter_line(const CaseParameters& params, bool seed_given, std::uint32_t seed) {
  std::string line =
      std::to_string(params.n) + " " + std::to_string(params.m) + " " + std::to_string(params.k);
  return seed_given ? line + " " + std::to_string(seed) : line;
}

Outcome check_case(const CommandLine& command, const CaseParameters& params, const EdgeOrder& order,
                   Streams& streams, Tables& tables) {
  std::unique_ptr<ByteSource> file;
  if (Outcome opened = streams.read_file(command.check, file); !opened.ok()) {
    return unreadable(command.check, opened.message);
  }
  const std::string_view line_end = line_end_of(command, streams);
  CompareSink compare(*file, line_end, BlockSink::kBlockBytes);
  (void)write_case(params, tables, compare, order);  // a difference stops it quietly
  const Match match = compare.verdict();
  if (match == Match::kUnreadable) {
    return unreadable(command.check, compare.error_message());
  }
  // The line that makes the case, as it was given.
  const std::string parameters = std::string(command.shuffle ? "--shuffle " : "") +
                                 (command.fit_next ? "--fit=next " : "") +
                                 parameter_line(params, command.seed_given, command.state);
  Finding finding;
  finding.match = match;
  finding.parameters = parameters;
  finding.verdict = verdict_text(match, compare, file_name(command.check), parameters, line_end);
  if (match == Match::kDiffers || match == Match::kShorter || match == Match::kLonger) {
    finding.line = compare.line();
  }
  if (match == Match::kDiffers) {
    finding.expected = compare.expected();
    finding.found = compare.found();
  }
  streams.take(finding);
  return say(finding.verdict, streams,
             match == Match::kSame ? ExitStatus::kSuccess : ExitStatus::kMismatch);
}

Outcome identify_case(const CommandLine& command, Streams& streams, Tables& tables) {
  std::unique_ptr<ByteSource> file;
  if (Outcome opened = streams.read_file(command.check, file); !opened.ok()) {
    return unreadable(command.check, opened.message);
  }
  const bool rewindable = file->rewind();
  // The first bytes decide nearly every try: they are read once, and the
  // whole file only for a case that matches all of them.
  constexpr std::size_t kPrefixBytes = BlockSink::kBlockBytes;
  std::string prefix(kPrefixBytes, '\0');
  std::size_t size = 0;
  long got = 0;
  while (size < prefix.size() && (got = file->read(reinterpret_cast<unsigned char*>(&prefix[size]),
                                                   prefix.size() - size)) > 0) {
    size += static_cast<std::size_t>(got);
  }
  if (got < 0) {
    return unreadable(command.check, file->error_message());
  }
  prefix.resize(size);
  const bool whole = size < kPrefixBytes;
  const std::string name = file_name(command.check);
  CaseParameters params{0, 0, 0};
  std::string_view line_end;
  if (!read_header(prefix, params.n, params.m, line_end)) {
    return answer(name +
                      " is not a graphgen case: its first line is not \"N M\" with N in 1..30000 "
                      "and M in 0..2147483647",
                  {}, streams);
  }
  const std::uint32_t first = command.seeds_given ? command.first_seed : kDefaultState;
  const std::uint32_t last = command.seeds_given ? command.last_seed : kDefaultState;
  // The first edge line's labels, which nearly every try fails on.
  std::int32_t first_label = 0;
  std::int32_t second_label = 0;
  const bool has_edge =
      params.m > 0 && read_edge(std::string_view(prefix).substr(prefix.find('\n') + 1), params.n,
                                first_label, second_label, line_end);
  if (params.m > 0 && !has_edge) {
    return answer(no_line_makes(name, params, command), {}, streams);
  }
  // The seeds are looked at on every thread, a block each, and the cases
  // whose first bytes match are compared in full here, in seed order: the
  // first that is the file is the one a single thread finds.
  CaseSearch search{command, streams, tables, prefix, *file, whole, rewindable, line_end};
  Outcome outcome = Outcome::success();
  std::optional<Candidate> match;
  // A seed's tries take some 15 microseconds.
  constexpr std::uint64_t kBlockSeeds = 1024;
  search_seeds<std::vector<Candidate>>(
      first, last, kBlockSeeds, search_threads(command.jobs),
      [&](std::uint64_t from, std::uint64_t to, Tables& own) {
        return prefix_matches(params, from, to, first_label, second_label, prefix, whole, line_end,
                              own);
      },
      [&](std::vector<Candidate>&& candidates) {
        if (streams.cancelled()) {
          outcome = Outcome::io_error("stopped");
          return false;
        }
        for (const Candidate& candidate : candidates) {
          bool found = false;
          outcome = search.try_case({params.n, params.m, candidate.k}, candidate.seed, found);
          if (!outcome.ok() || found) {
            match = found ? std::optional<Candidate>(candidate) : std::nullopt;
            return false;
          }
        }
        return true;
      });
  if (!outcome.ok()) {
    return outcome;
  }
  if (match) {
    // The line that makes the file here, its line ends included.
    const std::string eol = line_end == streams.native_line_end()
                                ? ""
                                : (line_end == kCrLf ? "--eol=crlf " : "--eol=lf ");
    const std::string found =
        parameter_line({params.n, params.m, match->k}, command.seeds_given, match->seed);
    return answer(eol + found, found, streams);
  }
  return answer(no_line_makes(name, params, command), {}, streams);
}

}  // namespace graphgen
