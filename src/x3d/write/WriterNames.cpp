#include "x3d/write/WriterNames.h"

#include "x3d/graph/PrototypeNode.h"

namespace tarn {

void TWrittenNames::Define(const TX3DNode& node)
{
    if (!node.X3DName().empty())
        FDefined[node.X3DName()] = &node;
}

void TWrittenNames::Import(const TX3DNode* node, const std::string& alias)
{
    FImported.insert(alias);
    if (node)
        FAliases[&NodeAsWritten(*node)] = alias;
}

std::optional<std::string_view> TWrittenNames::NameOf(const TX3DNode& node) const
{
    const TX3DNode& written = NodeAsWritten(node);
    if (written.X3DName().empty())
        return std::nullopt;
    if (const auto defined = FDefined.find(written.X3DName()); defined != FDefined.end() && defined->second == &written)
        return written.X3DName();

    // Readers look among the DEF names first.
    const auto alias = FAliases.find(&written);
    if (alias != FAliases.end() && !IsDefined(alias->second))
        return alias->second;
    return std::nullopt;
}

} // namespace tarn
