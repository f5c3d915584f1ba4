#include "x3d/classic/ClassicReader.h"

#include "x3d/classic/CopiesForecast.h"
#include "x3d/classic/Parser.h"
#include "x3d/fields/GrowingGraph.h"
#include "x3d/graph/CountedRead.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/ReaderNames.h"

namespace tarn {

namespace {

/// A file whose instances outside prototype bodies are foreseen to copy at least so many of the nodes that a load may
/// copy is read once without their copies first. Reading it twice costs little beside copying that many.
constexpr size_t CountedFromShareOfTheBound = 2;
/// Unless the bodies themselves copy more than this, which the count would then cost again.
constexpr size_t CountedWithBodiesCopyingAtMost = 2 * TX3DInstancing::CopiedBeforeSharing;

/// Whether the instances of the file would pass what the load may copy, found by a read that counts their copies in
/// place of making them: the error that the load would then end in, after the warnings that it would give first.
std::exception_ptr CountedRefusal(std::string_view bytes, const std::string& baseUrl)
{
    TCountedRead counted;
    try {
        const TGrowingGraph growing;
        TX3DLexer lexer(bytes);
        TX3DReaderNames reader(baseUrl, lexer.Version());
        counted.Read(reader.Instancing(),
                     [&] { const TNodePtr<TX3DRootNode> root = TClassicParser(lexer, reader).ParseFile(); });
    } catch (const EError&) {
        return nullptr;
    }
    return counted.Refusal();
}

bool MayPassTheBound(std::string_view bytes, const TX3DLexer& lexer, const TX3DReader& reader)
{
    if (lexer.Version().Major < 2 || TX3DReader::ReadsExternalPrototypes() ||
        bytes.find("PROTO") == std::string_view::npos)
        return false;
    const std::optional<TCopiesForecast> forecast = ForecastCopies(bytes);
    return forecast && forecast->OutsideBodies >= reader.Instancing().NodesLeft / CountedFromShareOfTheBound &&
           forecast->InBodies <= CountedWithBodiesCopyingAtMost;
}

} // namespace

TNodePtr<TX3DRootNode> LoadX3DClassicInternal(std::string_view bytes, const std::string& baseUrl,
                                              const TTarnSceneLoadOptions*)
{
    const TGrowingGraph growing;
    TX3DLexer lexer(bytes);
    TX3DReaderNames reader(baseUrl, lexer.Version());
    if (MayPassTheBound(bytes, lexer, reader))
        if (const std::exception_ptr refusal = CountedRefusal(bytes, baseUrl))
            std::rethrow_exception(refusal);

    TNodePtr<TX3DRootNode> root = TClassicParser(lexer, reader).ParseFile();
    reader.ExtractNames(*root);
    return root;
}

} // namespace tarn
