#include "x3d/write/HalfWayHighlights.h"

#include "x3d/Version.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/shape/Materials.h"

#include <unordered_set>

namespace tarn {

THalfWayHighlightsGuard::THalfWayHighlightsGuard(TX3DNode& root)
{
    if (X3DExtensions)
        return;

    std::unordered_set<const TX3DNode*> done;
    SearchNodes(root, [&](TX3DNode& node) {
        auto* material = NodeCast<TMaterialNode>(&node);
        if (!material || !material->ReflectedHighlight() || material->FdShininess.ValueFromIsClause() ||
            !done.insert(material).second)
            return false;
        const float shininess = material->Shininess();
        material->FdShininess.SetValue(
            static_cast<const TPhongMaterialInfo&>(material->MaterialInfo()).HalfWayShininessExp() / 128);
        FUndo.Add([material, shininess] { material->FdShininess.SetValue(shininess); });
        return false;
    });
}

} // namespace tarn
