/*
 * Answers from a node class's constant description what the rest of the program asks of it: a new
 * node, a match against a file's version, and the table of where its members lie. The table starts
 * as a copy of the parent's and then takes in the class's own members, so the first request for
 * one also builds those of its ancestors. Later requests return the cached table.
 */
#include "x3d/graph/NodeClass.h"

#include "base/Immortal.h"
#include "x3d/Errors.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/NodeLayout.h"

#include <algorithm>
#include <deque>

namespace tarn {

namespace {

void AddMember(TNodeLayout& layout, const TFieldInfo& member)
{
    std::vector<uint16_t>& offsets = member.IsEvent() ? layout.Events : layout.Fields;
    const size_t index = std::ranges::find(offsets, member.Offset) - offsets.begin();

    // An inherited member that is described anew keeps its place, and can only gain names.
    if (index == offsets.size()) {
        // Indexes only grow at the end, so an index from an ancestor's layout means the same
        // member here.
        offsets.push_back(member.Offset);
        if (!member.IsEvent() && member.Type == TFieldType::SFNode)
            layout.SFNodeFields.push_back(member.Offset);
        if (!member.IsEvent() && member.Type == TFieldType::MFNode)
            layout.MFNodeFields.push_back(member.Offset);
    }

    const auto addName = [&](std::string_view name) {
        size_t& first =
            (member.IsEvent() ? layout.EventIndexes : layout.FieldIndexes).emplace(name, index).first->second;
        // If a name stands at index 5 and the member at index 2 then gains it, emplace leaves the
        // 5 and this lowers it to 2.
        first = std::min(first, index);
    };
    addName(member.Name);
    for (const TAlternativeName& alternative : member.AlternativeNames)
        addName(alternative.Name);
}

} // namespace

TNodeRef TNodeClass::Create(std::string_view name, std::string_view baseUrl) const
{
    if (!Factory)
        throw EInternalError("A node of the class {} cannot be created from its class alone", ClassName);

    TNodeRef node = Factory();
    node->SetX3DName(name);
    node->SetBaseUrl(baseUrl);
    return node;
}

bool TNodeClass::ForVRMLVersion(const TX3DVersion& version) const
{
    switch (Versions) {
    // A file of major version 2 matches Vrml2AndX3D, but neither Vrml1 nor X3D.
    case TNodeVersions::Vrml1: return version.Major < 2;
    case TNodeVersions::Vrml2AndX3D: return version.Major >= 2;
    case TNodeVersions::X3D: return version.Major >= 3;
    case TNodeVersions::All: break;
    }
    return true;
}

const TNodeLayout& TNodeClass::Layout() const
{
    if (!CachedLayout) {
        TNodeLayout layout = Parent ? Parent->Layout() : TNodeLayout();
        for (const TFieldInfo& member : Members)
            AddMember(layout, member);
        // A deque does not move its elements when it grows at the end, so the pointers that other
        // classes have cached stay valid.
        CachedLayout = &Immortal<std::deque<TNodeLayout>>().emplace_back(std::move(layout));
    }
    return *CachedLayout;
}

} // namespace tarn
