/*
 * Times the text side of X3D: parsing a long list of vectors from an attribute, writing such a
 * list in classic encoding, and loading a whole classic document of many small nodes. The input is
 * made before each timed loop, so its cost stays out of the figures. Both vector cases work on the
 * same generated points.
 */
#include "x3d/classic/ClassicReader.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/Reader.h"
#include "x3d/io/ValueParsing.h"
#include "x3d/io/ValueWriting.h"
#include "x3d/io/Writer.h"

#include <benchmark/benchmark.h>

namespace tarn {
namespace {

constexpr TX3DVersion Version{4, 0};
constexpr int PointCount = 300'000;

std::string PointsText()
{
    std::string text;
    for (int i = 0; i < PointCount; ++i)
        text += FormatDot("{:.6f} {:.6f} {:.6f}, ", i * 0.001, std::sin(i), i % 1000 * -0.37);
    return text;
}

void ParsePoints(benchmark::State& state)
{
    const std::string text = PointsText();
    TMFVec3f field;
    for (auto _ : state)
        ParseXMLAttribute(field, text, {"", Version});
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(ParsePoints)->Unit(benchmark::kMillisecond);

void WritePoints(benchmark::State& state)
{
    TMFVec3f field;
    ParseXMLAttribute(field, PointsText(), {"", Version});
    for (auto _ : state) {
        // A new stream and writer for each pass, so that output does not pile up from one
        // iteration to the next.
        TMemoryStream stream;
        TX3DWriter writer(stream, Version, TX3DEncoding::xeClassic);
        SaveToStreamValue(field, writer);
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}
BENCHMARK(WritePoints)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void ReadClassicNodes(benchmark::State& state)
{
    // Doubled braces come out of the formatter as single ones, and {0} puts the same number in
    // twice: i = 7 gives "DEF T7 Transform { translation 7 0 0 ...", so each DEF name is distinct.
    std::string text = "#X3D V4.0 utf8\nPROFILE Full\n";
    for (int i = 0; i < state.range(); ++i)
        text += FormatDot("DEF T{0} Transform {{ translation {0} 0 0 children Shape {{ geometry Box {{}} }} }}\n", i);
    for (auto _ : state)
        LoadX3DClassicInternal(text, "file:///model.x3dv");
    // Each line holds three nodes: a Transform, a Shape and a Box.
    state.SetItemsProcessed(state.iterations() * state.range() * 3);
}
BENCHMARK(ReadClassicNodes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarn
