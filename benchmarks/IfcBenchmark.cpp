#include "base/json/JsonDocument.h"
#include "base/stream/OutputStream.h"
#include "formats/Register.h"
#include "formats/ifc/IfcJsonReader.h"
#include "formats/ifc/IfcJsonWriter.h"
#include "formats/ifc/IfcModel.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tarn {
namespace {

/// A storey of `walls` walls, each a box of its own; the argument is the count, to see that time grows with it
/// no faster than linearly.
std::string WallsModel(int walls)
{
    TIfcFile file;
    TIfcEntity& project = file.Add(TIfcClassId::Project);
    file.Project = &project;
    TIfcEntity& context = SetupModelContext(file, project);
    TIfcEntity& storey = file.Add(TIfcClassId::BuildingStorey);
    AddIsDecomposedBy(file, project, storey);
    for (int i = 0; i < walls; ++i) {
        TIfcEntity& wall = file.Add(TIfcClassId::Wall);
        AddBoxRepresentation(file, wall, context, TBox3D({float(i), 0, 0}, {i + 0.5f, 3, 0.2f}));
        SetProductTranslation(file, wall, {0, 0, float(i)});
        AddContainedElement(file, storey, wall);
    }
    TMemoryStream out;
    IfcJsonSave(file, out);
    return out.TakeContents();
}

/// Keeps the heap that a run has grown for the next run. By default the C library gives the memory back to the system
/// when a run frees more than some tens of megabytes at once: the small model then reuses a heap that is mapped
/// already, while each run of the large one faults all its pages in anew, and the two sizes would compare the
/// system's paging rather than this code. With this, both sizes run on a grown heap, as a program that opens one
/// model after another does.
void KeepHeap()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
}

void IfcRead(benchmark::State& state)
{
    KeepHeap();
    RegisterFormats();
    const std::string text = WallsModel(static_cast<int>(state.range(0)));
    // As a user opens a file: through the format, which frees the text and its JSON document before the graph is made.
    // Copying the bytes in and freeing the graph afterwards are not part of the wait.
    for (auto _ : state) {
        state.PauseTiming();
        std::string bytes = text;
        state.ResumeTiming();
        TNodePtr<TX3DRootNode> root = LoadNode(std::move(bytes), "", "application/x-ifc-json");
        state.PauseTiming();
        root = nullptr;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
// The larger model takes one timed run, which without a warm-up would be the first, the one that grows the heap;
// the smaller one would be timed on a grown heap, and the two not compare.
BENCHMARK(IfcRead)->Arg(1000)->Arg(10000)->MinWarmUpTime(1)->Unit(benchmark::kMillisecond);

/// Takes the text as a file does, a buffer at a time, and keeps none of it: a saved model is not held whole in memory,
/// where a string growing to its size would add the heap's behaviour with large blocks to what is timed.
class TDiscardingStream : public TOutputStream {
protected:
    void Deliver(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

void IfcWrite(benchmark::State& state)
{
    KeepHeap();
    RegisterFormats();
    // As a user saves a graph: through the format, which makes a model of its triangles and writes that.
    const TNodePtr<TX3DRootNode> root =
        LoadNode(WallsModel(static_cast<int>(state.range(0))), "", "application/x-ifc-json");
    for (auto _ : state) {
        TDiscardingStream out;
        SaveNode(*root, out, "application/x-ifc-json");
        out.Close();
    }
}
BENCHMARK(IfcWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// Writing alone, of a model as it was read.
void IfcWriteModel(benchmark::State& state)
{
    KeepHeap();
    const auto file = IfcJsonLoad(TJsonDocument::Parse(WallsModel(static_cast<int>(state.range(0)))));
    for (auto _ : state) {
        TDiscardingStream out;
        IfcJsonSave(*file, out);
        out.Close();
    }
}
BENCHMARK(IfcWriteModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarn
