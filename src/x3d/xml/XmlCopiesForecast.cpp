#include "x3d/xml/XmlCopiesForecast.h"

#include "base/text/StringMap.h"
#include "base/xml/DOMElement.h"
#include "base/xml/XMLUnread.h"
#include "x3d/io/NameEncoding.h"

#include <algorithm>
#include <limits>

namespace tarn {

namespace {

constexpr size_t Plenty = std::numeric_limits<size_t>::max() / 4;
/// Elements nested deeper are not told, which keeps the walk off the stack's end.
constexpr size_t DeepestElement = 256;

size_t Add(size_t a, size_t b)
{
    return std::min(Plenty, std::min(a, Plenty) + std::min(b, Plenty));
}

bool IsStatement(std::string_view tag)
{
    return tag == "ROUTE" || tag == "IMPORT" || tag == "EXPORT" || tag == "IS" || tag == "connect" ||
           tag == "ProtoInterface" || tag == "field" || tag == "meta" || tag == "component" || tag == "unit";
}

class TForecaster {
public:
    std::optional<TCopiesForecast> Run(TDOMElement scene)
    {
        TStringMap<size_t> prototypes;
        if (!Content(scene, prototypes, false, 0))
            return std::nullopt;
        return FForecast;
    }

private:
    /// Adds to `FMade` the nodes that the children of the element make. False when the file cannot be told.
    bool Content(TDOMElement element, TStringMap<size_t>& prototypes, bool inBody, size_t depth)
    {
        if (depth > DeepestElement)
            return false;
        for (const TDOMElement child : element.ChildrenIterator()) {
            const std::string_view tag = child.TagName();
            if (tag == "ExternProtoDeclare")
                return false;
            if (tag == "ProtoDeclare") {
                const std::optional<TDOMElement> body = child.TryChild("ProtoBody");
                if (!body)
                    return false;
                // A prototype declared in a body is taken for one of the file too: a glance need not tell them apart.
                const size_t made = std::exchange(FMade, 1);
                if (!Content(*body, prototypes, true, depth + 1))
                    return false;
                prototypes.insert_or_assign(DecodeX3DName(child.AttributeStringDef("name")), FMade);
                FMade = made;
                continue;
            }
            if (IsStatement(tag))
                continue;
            // A node, or the value of a field of an instance, which holds nodes.
            if (tag != "fieldValue") {
                if (child.HasAttribute("USE"))
                    continue;
                FMade = Add(FMade, 1);
            }
            if (tag == "ProtoInstance")
                if (const auto found = prototypes.find(DecodeX3DName(child.AttributeStringDef("name")));
                    found != prototypes.end()) {
                    FMade = Add(FMade, found->second);
                    size_t& copies = inBody ? FForecast.InBodies : FForecast.OutsideBodies;
                    copies = Add(copies, found->second);
                }
            if (!Content(child, prototypes, inBody, depth + 1))
                return false;
        }
        return true;
    }

    TCopiesForecast FForecast;
    /// By the nodes of the body, or of the scene, being walked.
    size_t FMade = 0;
};

} // namespace

std::optional<TCopiesForecast> ForecastXmlCopies(TDOMElement scene)
{
    const TXMLUncountedReads uncounted(scene);
    return TForecaster().Run(scene);
}

} // namespace tarn
