#include "generator/edge_emission.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "generator/edge_shuffle.h"
#include "generator/line_sink.h"
#include "generator/output_format.h"
#include "random_source/random_source.h"

#if GRAPHGEN_VECTOR_DRAWS
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace graphgen {

namespace {

#if GRAPHGEN_VECTOR_DRAWS

/// Whether the processor has AVX2, and the system keeps its registers.
bool processor_has_avx2() {
  unsigned int a = 0, b = 0, c = 0, d = 0;
  // OSXSAVE and AVX, then the SSE and AVX state in the system's XCR0.
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c >> 27 & 1u) == 0 || (c >> 28 & 1u) == 0) {
    return false;
  }
  unsigned int xcr0 = 0;
  unsigned int xcr0_high = 0;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  return (xcr0 & 6u) == 6u && __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b >> 5 & 1u) != 0;
}

/// The jumps of steps 1, 3, ..., 15 (the first value of eight pairs) and
/// 2, 4, ..., 16 (the second), a lane each.
struct PairJumps {
  alignas(32) std::uint32_t first_multiplier[8];
  alignas(32) std::uint32_t first_increment[8];
  alignas(32) std::uint32_t second_multiplier[8];
  alignas(32) std::uint32_t second_increment[8];
};

constexpr PairJumps pair_jumps() {
  PairJumps jumps{};
  for (unsigned i = 0; i < 8; ++i) {
    jumps.first_multiplier[i] = jump(2 * i + 1).multiplier;
    jumps.first_increment[i] = jump(2 * i + 1).increment;
    jumps.second_multiplier[i] = jump(2 * i + 2).multiplier;
    jumps.second_increment[i] = jump(2 * i + 2).increment;
  }
  return jumps;
}

constexpr PairJumps kPairJumps = pair_jumps();

/// What eight pairs of draws take at once, for a group whose positions are
/// first+1..first+n1, `bound` being low16(n1): the jumps of their sixteen
/// steps, and the scaling to positions.
struct EightPairs {
  __m256i first_multiplier;
  __m256i first_increment;
  __m256i second_multiplier;
  __m256i second_increment;
  __m256i scale;
  __m256i base;
  __m256i low15;
};

__attribute__((target("avx2"))) inline __m256i lanes_of(const std::uint32_t* values) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(values));
}

__attribute__((target("avx2"))) inline EightPairs eight_pairs(std::int16_t bound,
                                                              std::int32_t first) {
  return {lanes_of(kPairJumps.first_multiplier),
          lanes_of(kPairJumps.first_increment),
          lanes_of(kPairJumps.second_multiplier),
          lanes_of(kPairJumps.second_increment),
          _mm256_set1_epi32(static_cast<int>(bound)),
          _mm256_set1_epi32(first + 1),
          _mm256_set1_epi32(0x7FFF)};
}

/// The positions of the pairs' values that `multiplier` and `increment`
/// jump to from `from`, a lane each. value * bound < 2^30, as in 32 bits.
__attribute__((target("avx2"))) inline __m256i positions(const EightPairs& pairs, __m256i from,
                                                         __m256i multiplier, __m256i increment) {
  const __m256i values = _mm256_and_si256(
      _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(from, multiplier), increment), 16),
      pairs.low15);
  return _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(values, pairs.scale), 15),
                          pairs.base);
}

/// The positions of the eight pairs drawn from `state`, a lane a pair: the
/// first of each in `a`, the second in `b`.
__attribute__((target("avx2"))) inline void draw_eight_pairs(const EightPairs& pairs,
                                                             std::uint32_t state, __m256i& a,
                                                             __m256i& b) {
  const __m256i from = _mm256_set1_epi32(static_cast<int>(state));
  a = positions(pairs, from, pairs.first_multiplier, pairs.first_increment);
  b = positions(pairs, from, pairs.second_multiplier, pairs.second_increment);
}

/// `wide`'s four 64-bit lanes with the eight 32-bit lanes of `lanes` added.
__attribute__((target("avx2"))) inline __m256i widened_sum(__m256i wide, __m256i lanes) {
  wide = _mm256_add_epi64(wide, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(lanes)));
  return _mm256_add_epi64(wide, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(lanes, 1)));
}

/// The four 64-bit lanes of `lanes`, added.
__attribute__((target("avx2"))) inline std::uint64_t sum_of(__m256i lanes) {
  alignas(32) std::uint64_t parts[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(parts), lanes);
  return parts[0] + parts[1] + parts[2] + parts[3];
}

#endif

bool vector_draws_allowed = true;

/// Whether the processor has the vector path: asked once.
bool vector_draws_present() {
#if GRAPHGEN_VECTOR_DRAWS
  static const bool present = processor_has_avx2();
  return present;
#else
  return false;
#endif
}

/// How many lines a vertex a case must have for LabelText's table to pay for
/// itself: making an entry, mostly the first touch of its memory, costs what
/// a few lines formatted from the table save (bench/RESULTS.md).
constexpr std::int32_t kLinesToEarnTable = 4;

/// The next pair of distinct positions of a group whose positions are
/// first+1..first+n1, `bound` being low16(n1), drawn from `state`: pairs of
/// equal positions are drawn and dropped on the way, each widened before
/// the sums, `a` first.
void draw_distinct_pair(std::uint32_t& state, std::int32_t first, std::int16_t bound,
                        std::int32_t& a, std::int32_t& b) {
  do {
    std::int16_t first_value = 0;
    std::int16_t second_value = 0;
    rand_two(state, first_value, second_value);
    a = first + std::int32_t{scaled(first_value, bound)} + 1;
    b = first + std::int32_t{scaled(second_value, bound)} + 1;
  } while (a == b);
}

/// One group's edges: positions first+1..first+n1, quota m1 (see
/// emit_edges()), formatted by `Format` (LabelText or LabelDigits). The
/// stream is drawn on a copy of its state, put back whatever happens.
template <typename Format>
class GroupEmitter {
 public:
  GroupEmitter(std::int32_t first, std::int32_t n1, const Format& text)
      : first_(first), bound_(low16(n1)), text_(text), state_(stream_state()) {}
  ~GroupEmitter() { seed_stream(state_); }
  GroupEmitter(const GroupEmitter&) = delete;
  GroupEmitter& operator=(const GroupEmitter&) = delete;

  /// Writes `lines` edge lines at `at` and returns where they end: `At` is
  /// where Format puts a line, a char* for text, a count for its bytes.
  template <typename At>
  At put_lines(At at, std::int32_t lines) {
    if (bound_ <= 0) {
      return put_lines_as_drawn(at, lines);
    }
#if GRAPHGEN_VECTOR_DRAWS
    if (vector_draws_in_use()) {
      return put_lines_avx2(at, lines);
    }
#endif
    return put_lines_fast(at, lines);
  }

  /// put_lines() for a Format that counts the bytes of the lines (`At` a
  /// count), with the vector unit where it is in use.
  std::uint64_t count_bytes(std::uint64_t bytes, std::int32_t lines) {
#if GRAPHGEN_VECTOR_DRAWS
    if (bound_ > 0 && lines > 0 && vector_draws_in_use()) {
      return count_bytes_avx2(bytes, lines);
    }
#endif
    return put_lines(bytes, lines);
  }

 private:
#if GRAPHGEN_VECTOR_DRAWS
  /// put_lines_fast() with AVX2: eight pairs of draws a round, the sixteen
  /// steps of the stream from the state before them, a lane a pair.
  template <typename At>
  __attribute__((target("avx2"))) At put_lines_avx2(At at, std::int32_t lines) {
    constexpr Jump kSixteen = jump(16);
    const EightPairs pairs = eight_pairs(bound_, first_);
    std::uint32_t state = state_;
    for (std::int32_t k1 = 0; k1 < lines;) {
      __m256i a;
      __m256i b;
      draw_eight_pairs(pairs, state, a, b);
      if (put_round(at, k1, lines, state, a, b)) {
        return at;
      }
      state = state * kSixteen.multiplier + kSixteen.increment;
    }
    state_ = state;
    return at;
  }

  /// put_lines() for LabelLengths, which counts bytes, for one line or
  /// more: the lengths looked up with gathers and summed in the vector unit
  /// too, each round of eight pairs at once, but the last, which is taken
  /// lane by lane as put_lines_avx2() takes every round.
  __attribute__((target("avx2"))) std::uint64_t count_bytes_avx2(std::uint64_t bytes,
                                                                 std::int32_t lines) {
    constexpr Jump kSixteen = jump(16);
    // The sums of a lane, at most 10 a round, are widened to 64 bits this
    // often.
    constexpr std::int32_t kRoundsBetweenWidenings = 4096;
    const EightPairs pairs = eight_pairs(bound_, first_);
    const __m256i low8 = _mm256_set1_epi32(0xFF);
    // Four bytes read at each position, the length in the lowest.
    const auto* lengths = reinterpret_cast<const int*>(text_.padded_lengths());
    __m256i wide = _mm256_setzero_si256();  // four sums of 64 bits
    std::int32_t counted = 0;               // lines whose lengths are in the sums
    std::uint32_t state = state_;
    for (;;) {
      __m256i sums = _mm256_setzero_si256();
      for (std::int32_t round = 0; round < kRoundsBetweenWidenings; ++round) {
        __m256i a;
        __m256i b;
        draw_eight_pairs(pairs, state, a, b);
        const __m256i same = _mm256_cmpeq_epi32(a, b);
        const std::int32_t kept = 8 - __builtin_popcount(static_cast<unsigned>(
                                          _mm256_movemask_ps(_mm256_castsi256_ps(same))));
        if (kept >= lines - counted) {
          // The last round: its pairs in order, as far as the quota goes.
          bytes +=
              sum_of(widened_sum(wide, sums)) + static_cast<std::uint64_t>(counted) * text_.extra();
          (void)put_round(bytes, counted, lines, state, a, b);
          return bytes;
        }
        const __m256i both =
            _mm256_add_epi32(_mm256_and_si256(_mm256_i32gather_epi32(lengths, a, 1), low8),
                             _mm256_and_si256(_mm256_i32gather_epi32(lengths, b, 1), low8));
        sums = _mm256_add_epi32(sums, _mm256_andnot_si256(same, both));
        counted += kept;
        state = state * kSixteen.multiplier + kSixteen.increment;
      }
      wide = widened_sum(wide, sums);
    }
  }

  /// Puts the round of eight pairs drawn from `state`, positions `a` and `b`,
  /// lane by lane at `at`, each pair of distinct positions a line, `done`
  /// counting them. Once `done` reaches `lines` it stops and keeps the state
  /// of that pair's second value, 2i + 2 steps on, as the pairs after it
  /// were never drawn, and returns true.
  template <typename At>
  __attribute__((target("avx2"))) bool put_round(At& at, std::int32_t& done, std::int32_t lines,
                                                 std::uint32_t state, __m256i a, __m256i b) {
    alignas(32) std::int32_t a_lanes[8];
    alignas(32) std::int32_t b_lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a_lanes), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b_lanes), b);
    for (unsigned i = 0; i < 8; ++i) {
      if (a_lanes[i] != b_lanes[i]) {
        at = text_.put_line(at, a_lanes[i], b_lanes[i]);
        if (++done == lines) {
          state_ = state * kPairJumps.second_multiplier[i] + kPairJumps.second_increment[i];
          return true;
        }
      }
    }
    return false;
  }
#endif

  /// For a bound above 0, as every group within the limits has: two pairs
  /// of draws a round, all four steps of the stream computed from the state
  /// before them, and each scaled with a shift, which equals the signed
  /// division for a product that cannot be negative.
  template <typename At>
  At put_lines_fast(At at, std::int32_t lines) {
    constexpr Jump kOne = jump(1);
    constexpr Jump kTwo = jump(2);
    constexpr Jump kThree = jump(3);
    constexpr Jump kFour = jump(4);
    const auto bound = static_cast<std::uint32_t>(bound_);
    const std::int32_t base = first_ + 1;
    const auto position = [bound, base](std::uint32_t state) {
      return base +
             static_cast<std::int32_t>((static_cast<std::uint32_t>(value_of(state)) * bound) >> 15);
    };
    std::uint32_t state = state_;
    for (std::int32_t k1 = 0; k1 < lines;) {
      const std::uint32_t second = state * kTwo.multiplier + kTwo.increment;
      const std::uint32_t fourth = state * kFour.multiplier + kFour.increment;
      const std::int32_t a1 = position(state * kOne.multiplier + kOne.increment);
      const std::int32_t b1 = position(second);
      const std::int32_t a2 = position(state * kThree.multiplier + kThree.increment);
      const std::int32_t b2 = position(fourth);
      if (a1 != b1) {
        at = text_.put_line(at, a1, b1);
        if (++k1 == lines) {
          // The second pair was never drawn.
          state = second;
          break;
        }
      }
      if (a2 != b2) {
        at = text_.put_line(at, a2, b2);
        ++k1;
      }
      state = fourth;
    }
    state_ = state;
    return at;
  }

  /// For any bound: one pair at a time, scaled as random() scales.
  template <typename At>
  At put_lines_as_drawn(At at, std::int32_t lines) {
    for (std::int32_t k1 = 0; k1 < lines; ++k1) {
      std::int32_t a = 0;
      std::int32_t b = 0;
      draw_distinct_pair(state_, first_, bound_, a, b);
      at = text_.put_line(at, a, b);
    }
    return at;
  }

  std::int32_t first_;
  std::int16_t bound_;
  const Format& text_;
  std::uint32_t state_;
};

/// `count` edge lines into `out`, made by `put(at, lines)`, which writes
/// the next `lines` of them at `at` and returns where they end: into its
/// room, whole lines many at a time, where it offers room, and otherwise
/// one write_line() each.
template <typename Format, typename Put>
bool emit_lines(std::int32_t count, LineSink& out, Put put) {
  if (!out.offers_room()) {
    char line[Format::kMostLineBytes + 8];
    for (std::int32_t done = 0; done < count; ++done) {
      const char* const end = put(line, 1);
      if (!out.write_line(std::string_view(line, static_cast<std::size_t>(end - line)))) {
        return false;
      }
    }
    return true;
  }
  for (std::int32_t done = 0; done < count;) {  // done: the edge lines written so far
    std::size_t bytes = Format::kMostLineBytes;
    char* const start = out.room(bytes);
    if (start == nullptr) {
      return false;
    }
    const auto fit =
        static_cast<std::int32_t>(std::min<std::size_t>(bytes / Format::kMostLineBytes, 1 << 20));
    const std::int32_t lines = std::min(count - done, fit);
    char* const end = put(start, lines);
    done += lines;
    if (!out.filled(static_cast<std::size_t>(end - start))) {
      return false;
    }
  }
  return true;
}

/// One group's edge lines into `out`, as emit_lines() hands them on.
template <typename Format>
bool emit_group(std::int32_t first, std::int32_t n1, std::int32_t m1, const Format& text,
                LineSink& out) {
  GroupEmitter<Format> emitter(first, n1, text);
  return emit_lines<Format>(
      m1, out, [&emitter](char* at, std::int32_t lines) { return emitter.put_lines(at, lines); });
}

/// Calls `each(first, n1, m1)` for groups 1..k in order, group i holding
/// positions first+1..first+n1 and drawing m1 edges, until it returns false;
/// whether none did.
template <typename Each>
bool for_each_group(std::int32_t k, const Tables& tables, Each each) {
  for (std::int32_t i = 1; i <= k; ++i) {
    const std::int32_t n1 = tables.c[at(i)] - tables.c[at(i - 1)];  // group's vertex count
    const std::int32_t m1 = tables.d[at(i)] - tables.d[at(i - 1)];  // group's edge quota
    if (!each(tables.c[at(i - 1)], n1, m1)) {
      return false;
    }
  }
  return true;
}

template <typename Format>
bool emit_groups(std::int32_t k, const Tables& tables, const Format& text, LineSink& out) {
  return for_each_group(k, tables, [&](std::int32_t first, std::int32_t n1, std::int32_t m1) {
    return emit_group(first, n1, m1, text, out);
  });
}

/// The bytes of edge lines instead of their text: the length of each
/// position's label, and the line end's.
class LabelLengths {
 public:
  /// For the labels x[1..n], and lines that end in `line_end`.
  void prepare(std::int32_t n, const std::int16_t* x, std::string_view line_end) {
    extra_ = 1 + line_end.size();
    for (std::int32_t position = 1; position <= n; ++position) {
      length_[at(position)] = static_cast<std::uint8_t>(
          label_detail::digit_count(static_cast<std::uint32_t>(x[at(position)])));
    }
  }
  /// The bytes after the edge line of positions `a` and `b`, `bytes` before it.
  std::uint64_t put_line(std::uint64_t bytes, std::int32_t a, std::int32_t b) const {
    return bytes + length_[at(a)] + length_[at(b)] + extra_;
  }
  /// The lengths by position, with 3 bytes after the last, so that 4 bytes
  /// can be read at any position (for gathers).
  const std::uint8_t* padded_lengths() const { return length_.data(); }
  /// What a line adds to its labels' lengths: the space and the line end.
  std::uint64_t extra() const { return extra_; }

 private:
  std::uint64_t extra_ = 0;  // the space and the line end, set by prepare()
  std::array<std::uint8_t, kMaxN + 1 + 3> length_{};
};

/// Calls `write(format)` with the labels of the case of k >= 1 groups in
/// `tables` formatted for `out`: from a table of their text where the case
/// has lines enough to earn it, and as they are drawn otherwise.
template <typename Write>
bool with_format(std::int32_t k, const Tables& tables, const LineSink& out, Write write) {
  // Lines handed over one write_line() each end in "\n", as it takes them.
  const std::string_view line_end = out.offers_room() ? out.line_end() : kLf;
  const std::int32_t n = tables.c[at(k)];
  const std::int32_t m = tables.d[at(k)];
  if (m / kLinesToEarnTable < n) {
    return write(LabelDigits(tables.x.data(), line_end));
  }
  // About 480 KB, of which a case touches 16 bytes a vertex. One a thread:
  // the searches over seeds make cases on several at once.
  thread_local LabelText text;
  text.prepare(n, tables.x.data(), line_end);
  return write(text);
}

/// Edges into the bins of --shuffle instead of lines.
struct ToBins {
  EdgeShuffle* put_line(EdgeShuffle* shuffle, std::int32_t a, std::int32_t b) const {
    shuffle->add(a, b);
    return shuffle;
  }
};

/// The edge lines of `count` packed pairs into `out`, as emit_lines()
/// hands them on. A bin holds at most kMostShuffledLines, which 32 signed
/// bits hold.
template <typename Format>
bool emit_pairs(const std::uint32_t* pairs, std::size_t count, const Format& text, LineSink& out) {
  return emit_lines<Format>(
      static_cast<std::int32_t>(count), out, [&text, pairs](char* at, std::int32_t lines) mutable {
        for (; lines > 0; --lines, ++pairs) {
          at = text.put_line(at, EdgeShuffle::first_of(*pairs), EdgeShuffle::second_of(*pairs));
        }
        return at;
      });
}

template <typename Format>
bool emit_bins(EdgeShuffle& shuffle, const Format& text, LineSink& out) {
  for (std::size_t bin = 0; bin < shuffle.bin_count(); ++bin) {
    std::size_t count = 0;
    const std::uint32_t* const pairs = shuffle.shuffled_bin(bin, count);
    if (!emit_pairs(pairs, count, text, out)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void bin_edges(std::int32_t k, const Tables& tables, EdgeShuffle& shuffle) {
  const ToBins to_bins;
  (void)for_each_group(k, tables, [&](std::int32_t first, std::int32_t n1, std::int32_t m1) {
    if (m1 > 0) {
      GroupEmitter<ToBins> emitter(first, n1, to_bins);
      (void)emitter.put_lines(&shuffle, m1);
    }
    return true;
  });
}

bool emit_binned_edges(std::int32_t k, const Tables& tables, EdgeShuffle& shuffle, LineSink& out) {
  return k < 1 || with_format(k, tables, out,
                              [&](const auto& text) { return emit_bins(shuffle, text, out); });
}

std::uint64_t edge_bytes(std::int32_t k, const Tables& tables, std::string_view line_end) {
  if (k < 1) {
    return 0;
  }
  thread_local LabelLengths lengths;  // 30 KB, of which a case touches a byte a vertex
  lengths.prepare(tables.c[at(k)], tables.x.data(), line_end);
  std::uint64_t bytes = 0;
  (void)for_each_group(k, tables, [&](std::int32_t first, std::int32_t n1, std::int32_t m1) {
    if (m1 > 0) {
      GroupEmitter<LabelLengths> emitter(first, n1, lengths);
      bytes = emitter.count_bytes(bytes, m1);
    }
    return true;
  });
  return bytes;
}

bool vector_draws_in_use() {
  return vector_draws_allowed && vector_draws_present();
}

void allow_vector_draws(bool allowed) {
  vector_draws_allowed = allowed;
}

void first_edge(std::int32_t n1, std::int32_t& a, std::int32_t& b) {
  std::uint32_t state = stream_state();
  draw_distinct_pair(state, 0, low16(n1), a, b);
}

bool emit_edges(std::int32_t k, const Tables& tables, LineSink& out) {
  return k < 1 || with_format(k, tables, out,
                              [&](const auto& text) { return emit_groups(k, tables, text, out); });
}

}  // namespace graphgen
