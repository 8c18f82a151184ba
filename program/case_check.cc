/*
 * Tells whether a file is a given case, or searches for the parameter line that makes it. Both
 * paths generate the case again with write_case() into a sink that compares it with the file, so
 * no second copy of the case is stored here. check_case() makes one comparison and turns its
 * result into a sentence; identify_case() takes n and m from the file's header and tries seeds and
 * k against the file's first bytes, then against the whole file. Both work in the caller's tables,
 * and identify_case() also reseeds the shared random stream.
 */
#include "program/case_check.h"

#include <memory>
#include <string>

#include "generator/case_check.h"
#include "generator/case_limits.h"
#include "generator/digest_sink.h"
#include "generator/group_cut_points.h"
#include "generator/hidden_labelling.h"
#include "generator/input_format.h"
#include "random_source/random_source.h"

namespace graphgen {

namespace {

/// A line of a file as a verdict quotes it.
std::string quoted(const std::string& line) {
  constexpr std::size_t kShownBytes = 48;
  std::string text(1, '"');
  return text.append(escaped(line, kShownBytes)).append(1, '"');
}

// Whatever is not CR LF is named LF.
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
    // check_case() returns before it asks for this text, so the empty string is not printed.
    case Match::kUnreadable:
      break;
  }
  return {};
}

Outcome unreadable(const std::string& path, const std::string& reason) {
  return Outcome::io_error("cannot read " + shown(path) + ": " + reason);
}

/// Prints `line` on standard output and ends the run with `status`.
Outcome say(const std::string& line, Streams& streams, ExitStatus status) {
  const Outcome written =
      write_text(line + "\n", streams.output(Buffering::kLines, platform::native_line_end()));
  // A failure without a message is passed on as it came; one with a message becomes an I/O error
  // under a common prefix. In both cases the failed write takes the place of `status`.
  if (!written.ok()) {
    return written.message.empty() ? written : Outcome::io_error("write error: " + written.message);
  }
  return {status, {}};
}

}  // namespace

// For 20, 10, 3 and seed 42 this gives "20 10 3 42", or "20 10 3" when no seed was given.
std::string parameter_line(const CaseParameters& params, bool seed_given, std::uint32_t seed) {
  std::string line =
      std::to_string(params.n) + " " + std::to_string(params.m) + " " + std::to_string(params.k);
  return seed_given ? line + " " + std::to_string(seed) : line;
}

// `tables` must already be prepared for `params`: unlike identify_case(), this does not call
// prepare().
Outcome check_case(const CommandLine& command, const CaseParameters& params, Streams& streams,
                   Tables& tables) {
  std::unique_ptr<ByteSource> file;
  if (Outcome opened = streams.read_file(command.check, file); !opened.ok()) {
    return unreadable(command.check, opened.message);
  }
  const std::string_view line_end = line_end_of(command);
  CompareSink compare(*file, line_end, DigestSink::kBlockBytes);
  (void)write_case(params, tables, compare);  // a difference stops it quietly
  const Match match = compare.verdict();
  // Comes before the verdict is worded, since a failed read says nothing about whether the file
  // matches.
  if (match == Match::kUnreadable) {
    return unreadable(command.check, compare.error_message());
  }
  const std::string parameters = parameter_line(params, command.seed_given, command.state);
  return say(verdict_text(match, compare, shown(command.check), parameters, line_end), streams,
             match == Match::kSame ? ExitStatus::kSuccess : ExitStatus::kMismatch);
}

Outcome identify_case(const CommandLine& command, Streams& streams, Tables& tables) {
  std::unique_ptr<ByteSource> file;
  if (Outcome opened = streams.read_file(command.check, file); !opened.ok()) {
    return unreadable(command.check, opened.message);
  }
  // The first bytes decide nearly every try: they are read once, and the
  // whole file only for a case that matches all of them.
  constexpr std::size_t kPrefixBytes = 65536;
  std::string prefix(kPrefixBytes, '\0');
  std::size_t size = 0;
  long got = 0;
  // A read may return fewer bytes than asked for, so it is repeated until the prefix is full, the
  // file ends (0) or an error comes (negative).
  while (size < prefix.size() && (got = file->read(reinterpret_cast<unsigned char*>(&prefix[size]),
                                                   prefix.size() - size)) > 0) {
    size += static_cast<std::size_t>(got);
  }
  if (got < 0) {
    return unreadable(command.check, file->error_message());
  }
  prefix.resize(size);
  // Only a short prefix proves that the file has ended. A file of exactly 65536 bytes counts as
  // not whole and gets the second, full comparison.
  const bool whole = size < kPrefixBytes;
  const std::string name = shown(command.check);
  CaseParameters params{0, 0, 0};
  std::string_view line_end;
  if (!read_header(prefix, params.n, params.m, line_end)) {
    return say(name +
                   " is not a graphgen case: its first line is not \"N M\" with N in 1..30000 "
                   "and M in 0..2147483647",
               streams, ExitStatus::kMismatch);
  }
  const std::uint32_t first = command.seeds_given ? command.first_seed : kDefaultState;
  const std::uint32_t last = command.seeds_given ? command.last_seed : kDefaultState;
  // The counter has 64 bits so that a range ending at 4294967295 stops; a 32-bit one would wrap to
  // 0 and go on forever. A range whose first seed is above its last tries nothing and reaches the
  // final message.
  for (std::uint64_t seed = first; seed <= last; ++seed) {
    const auto state = static_cast<std::uint32_t>(seed);
    // The labelling is the same for every k: it is made once a seed.
    seed_stream(state);
    fill_labels(params.n, tables);
    shuffle_labels(params.n, tables);
    // The stream's state just after the labels are drawn. Each k starts again from here, so its
    // cuts do not depend on the draws made for the k before.
    const std::uint32_t labelled = stream_state();
    for (params.k = 0; params.k <= kMaxK; ++params.k) {
      if (!check_limits(params).empty()) {
        continue;
      }
      seed_stream(labelled);
      // A nonzero result rules out this k for this seed only; the search goes on.
      if (draw_vertex_cuts(params.n, params.k, tables) != 0) {
        continue;
      }
      draw_edge_cuts(params.m, params.k, tables);
      PrefixSink tried(prefix, whole, line_end);
      (void)write_case(params, tables, tried);  // stops at the first difference
      if (!tried.matched()) {
        continue;
      }
      if (!whole) {
        // The rest of the file, from its start, against the case made again.
        std::unique_ptr<ByteSource> again;
        // Opened anew because `file` has already been read past the prefix, while the comparison
        // needs the bytes from the first line on.
        if (Outcome opened = streams.read_file(command.check, again); !opened.ok()) {
          return unreadable(command.check, opened.message);
        }
        if (Outcome prepared = prepare(params, tables, state); !prepared.ok()) {
          continue;
        }
        CompareSink compare(*again, line_end, DigestSink::kBlockBytes);
        (void)write_case(params, tables, compare);
        const Match match = compare.verdict();
        if (match == Match::kUnreadable) {
          return unreadable(command.check, compare.error_message());
        }
        // The difference lies beyond the prefix, so the next k is tried. The labels are not made
        // again for it: `tables` must still hold this seed's labelling after prepare() and
        // write_case().
        if (match != Match::kSame) {
          continue;
        }
      }
      // The first match ends the search: the lowest seed that fits, and the lowest k for that
      // seed.
      return say(parameter_line(params, command.seeds_given, state), streams, ExitStatus::kSuccess);
    }
  }
  const std::string seeds = command.seeds_given
                                ? "the seeds " + std::to_string(first) + ".." + std::to_string(last)
                                : "the default seed (--seeds=A..B tries others)";
  return say("no parameter line makes " + name + ": tried " + std::to_string(params.n) + " " +
                 std::to_string(params.m) + " K for K = 0..200 with " + seeds,
             streams, ExitStatus::kMismatch);
}

}  // namespace graphgen
