#include "x3d/classic/ClassicReader.h"

#include "x3d/classic/Parser.h"
#include "x3d/fields/GrowingGraph.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/ReaderNames.h"

namespace tarn {

TNodePtr<TX3DRootNode> LoadX3DClassicInternal(std::string_view bytes, const std::string& baseUrl,
                                              const TTarnSceneLoadOptions*)
{
    const TGrowingGraph growing;
    TX3DLexer lexer(bytes);
    TX3DReaderNames reader(baseUrl, lexer.Version());

    TNodePtr<TX3DRootNode> root = TClassicParser(lexer, reader).ParseFile();
    reader.ExtractNames(*root);
    return root;
}

} // namespace tarn
