/*
 * Times the writing and the reading of a single float as text.
 */
#include "base/text/Numbers.h"

#include <benchmark/benchmark.h>

namespace tarn {
namespace {

void WriteCoordinate(benchmark::State& state)
{
    char text[MaxFloatTextSize];
    float value = 0.001f;
    for ([[maybe_unused]] auto round : state) {
        benchmark::DoNotOptimize(WriteFloatDot(text, value));
        // Grows by a thousandth each round and starts again after passing 100, so that numbers of
        // varied size and digits are written.
        value = value < 100 ? value * 1.001f : 0.001f;
    }
}
BENCHMARK(WriteCoordinate);

void ReadCoordinate(benchmark::State& state)
{
    for ([[maybe_unused]] auto round : state) {
        // Set anew each round, so that every call starts from the same text.
        std::string_view text = "-12.345678 0.5";
        benchmark::DoNotOptimize(ConsumeFloatDot(text));
    }
}
BENCHMARK(ReadCoordinate);

} // namespace
} // namespace tarn
