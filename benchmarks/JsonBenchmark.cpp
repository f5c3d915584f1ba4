/*
 * Times parsing and writing of one JSON document in memory, an array of 5000 objects with 20
 * points each. The document, or its text, is made once before the loop, and both cases report
 * their speed in bytes of text.
 */
#include "base/Random.h"
#include "base/json/Json.h"

#include <benchmark/benchmark.h>

namespace tarn {
namespace {

/// Like a building model: many small objects, most of whose bytes are coordinates.
TJsonItem SampleDocument()
{
    TJsonItemArray entities;
    for (int id = 0; id < 5000; ++id) {
        TJsonItemObject entity = {{"type", "IfcCartesianPointList3D"}, {"id", id}};
        TJsonItemArray& points = entity.AddArray("coordList");
        for (int i = 0; i < 20; ++i)
            points.push_back(TJsonItemArray{Random(), Random(100000) / 100.0, Random(100)});
        entities.push_back(std::move(entity));
    }
    return entities;
}

void JsonParse(benchmark::State& state)
{
    const std::string text = TJson::Stringify(SampleDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(TJson::Parse(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(JsonParse);

void JsonStringify(benchmark::State& state)
{
    const TJsonItem document = SampleDocument();
    size_t bytes = 0;
    // Adding up the sizes gives the total for the byte rate and also keeps the result of each call
    // in use.
    for (auto _ : state)
        bytes += TJson::Stringify(document).size();
    state.SetBytesProcessed(bytes);
}
BENCHMARK(JsonStringify);

} // namespace
} // namespace tarn
