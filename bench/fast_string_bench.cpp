// Speed of the byte-wise text functions on texts of typical and large size.
#include <benchmark/benchmark.h>

#include <string>

#include "library/text/fast_string.h"

namespace {

using namespace bx::library;

// Repeats a 43-byte phrase until the text is long enough, then cuts it to exactly `bytes`, so the
// size reported to the benchmark is the size processed. For 64 the phrase is laid down twice (86
// bytes) and cut to 64; for 1 only "G" is left.
std::string sample(std::size_t bytes) {
  // The literal is split after each \xDF because a hex escape takes in every hex digit that
  // follows: written together, the "e" would become part of the escape.
  const std::string words = "Gro\xDF" "e M\xFC" "nchen Stra\xDF" "e 12_b TK25 \xC4rger \x8A" "koda ";
  std::string text;
  while (text.size() < bytes) text += words;
  text.resize(bytes);
  return text;
}

void BM_AnsiSelectHotKey(benchmark::State& state) {
  const std::string text = sample(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FASTANSISELECT(text, 1104));
  // Bytes per iteration times iterations lets the report show a throughput that can be compared
  // between the text sizes.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnsiSelectHotKey)->Arg(1)->Arg(64)->Arg(64 * 1024);

void BM_AnsiSelectTransliterateUpper(benchmark::State& state) {
  const std::string text = sample(static_cast<std::size_t>(state.range(0)));
  const std::uint32_t flags = kAnsiCapital | kAnsiSmall | kAnsiAccentCapital | kAnsiAccentSmall | kAnsiSpecial |
                              kAnsiTransliterate | kAnsiUpper | kAnsiBlankForDropped;
  for (auto _ : state) benchmark::DoNotOptimize(FASTANSISELECT(text, flags));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnsiSelectTransliterateUpper)->Arg(64)->Arg(64 * 1024);

void BM_TokenSepArray(benchmark::State& state) {
  std::string list;
  // Thirty tokens, each followed by a blank, so the list also ends with a separator.
  for (int i = 0; i < 30; ++i) list += "WEITERETK25 ";
  for (auto _ : state) benchmark::DoNotOptimize(FASTTOKENSEPARRAY3(list, " ", 30));
}
BENCHMARK(BM_TokenSepArray);

void BM_TokenWhiteCount(benchmark::State& state) {
  const std::string text = sample(64 * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(FASTTOKENWHITECOUNT3(text, " ,;", 1000));
  state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_TokenWhiteCount);

void BM_MakeLines(benchmark::State& state) {
  const std::string text = sample(8 * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(FASTMAKELINES(text, 50, "  "));
}
BENCHMARK(BM_MakeLines);

}  // namespace
