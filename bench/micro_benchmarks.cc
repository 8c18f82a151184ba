// Micro-benchmarks for the work graphgen does per edge line besides the
// system call: two draws and formatting the line; and for the work of
// --fitting-seeds per seed.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/hidden_labelling.h"
#include "generator/line_sink.h"
#include "generator/output_format.h"
#include "generator/run.h"
#include "random_source/random_source.h"

namespace {

void BM_Rand(benchmark::State& state) {
  graphgen::srand(graphgen::kSeed);
  for (auto _ : state) {
    benchmark::DoNotOptimize(graphgen::rand());
  }
}
BENCHMARK(BM_Rand);

void BM_Random(benchmark::State& state) {
  graphgen::srand(graphgen::kSeed);
  const auto bound = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(graphgen::random(bound));
  }
}
BENCHMARK(BM_Random)->Arg(20)->Arg(30000);

/// Labels 1..30000 shuffled as a case's are, for the two formatters.
const graphgen::Tables& shuffled_labels() {
  static graphgen::Tables tables;
  static const bool made = [] {
    graphgen::srand(graphgen::kSeed);
    graphgen::fill_labels(30000, tables);
    graphgen::shuffle_labels(30000, tables);
    return true;
  }();
  static_cast<void>(made);
  return tables;
}

/// One edge line formatted by `format`, of positions drawn beforehand, so
/// that the labels' lengths change from line to line as in a case.
template <typename Format>
void format_edge_lines(benchmark::State& state, const Format& format) {
  constexpr std::size_t kPairs = 1024;
  static const std::array<std::int32_t, 2 * kPairs> positions = [] {
    std::array<std::int32_t, 2 * kPairs> drawn{};
    graphgen::srand(graphgen::kSeed);
    for (std::int32_t& position : drawn) {
      position = graphgen::random(30000) + 1;
    }
    return drawn;
  }();
  char line[graphgen::LabelText::kMostLineBytes + 8];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(format.put_line(line, positions[i], positions[i + 1]));
    i = (i + 2) % positions.size();
  }
}

void BM_FormatEdgeLine_Table(benchmark::State& state) {
  static graphgen::LabelText text;
  text.prepare(30000, shuffled_labels().x.data(), graphgen::kLf);
  format_edge_lines(state, text);
}
BENCHMARK(BM_FormatEdgeLine_Table);

void BM_FormatEdgeLine_Digits(benchmark::State& state) {
  format_edge_lines(state, graphgen::LabelDigits(shuffled_labels().x.data(), graphgen::kLf));
}
BENCHMARK(BM_FormatEdgeLine_Digits);

/// Two draws and the line, as a case with few lines a vertex makes it.
void BM_DrawAndFormatEdge(benchmark::State& state) {
  const graphgen::LabelDigits digits(shuffled_labels().x.data(), graphgen::kLf);
  char line[graphgen::LabelDigits::kMostLineBytes + 8];
  graphgen::srand(graphgen::kSeed);
  for (auto _ : state) {
    const std::int32_t a = graphgen::random(30000) + 1;
    const std::int32_t b = graphgen::random(30000) + 1;
    benchmark::DoNotOptimize(digits.put_line(line, a, b));
  }
}
BENCHMARK(BM_DrawAndFormatEdge);

/// Whether one seed fits: what --fitting-seeds pays for each seed it tries,
/// at n = range(0), m = n, k = range(1).
void BM_SeedFits(benchmark::State& state) {
  const graphgen::CaseParameters params{static_cast<std::int32_t>(state.range(0)),
                                        static_cast<std::int32_t>(state.range(0)),
                                        static_cast<std::int32_t>(state.range(1))};
  std::uint32_t seed = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(graphgen::seed_fits(params, seed++));
  }
}
BENCHMARK(BM_SeedFits)->Args({950, 200})->Args({1000, 200})->Args({30000, 200})->Args({20, 3});

}  // namespace

BENCHMARK_MAIN();
