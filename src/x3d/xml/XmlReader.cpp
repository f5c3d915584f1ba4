#include "x3d/xml/XmlReader.h"

#include "base/Log.h"
#include "base/stream/Gzip.h"
#include "base/text/Numbers.h"
#include "base/xml/XMLDocument.h"
#include "base/xml/XMLUnread.h"
#include "x3d/fields/GrowingGraph.h"
#include "x3d/graph/CountedRead.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/NodeReading.h"
#include "x3d/io/ReadErrors.h"
#include "x3d/io/ReaderNames.h"
#include "x3d/xml/Statements.h"
#include "x3d/xml/XmlCopiesForecast.h"

namespace tarn {
namespace {

/// What the encoding allows on every element, and means nothing to a picture: the schema that the file follows, the
/// field of a node that stands where it has no parent to go into, and the prototype that an instance of USE names
/// again.
/// The page's own attributes (class, and X3D 4's id and style) may stand on every element; a node keeps them for the
/// writer, and of the other elements they are left, as they mean nothing to the picture.
constexpr std::string_view X3DKnownNames[] = {"@xsd:*", "@xsi:*", "@containerField", "ProtoInstance@name",
                                              "@class", "@id",    "@style"};

TX3DVersion ParseVersion(TDOMElement x3d)
{
    const auto text = x3d.TryAttributeString("version");
    if (!text) {
        WritelnWarning("X3D", "Missing X3D version number, assuming {}.{}", DefaultX3DVersion.Major,
                       DefaultX3DVersion.Minor);
        return DefaultX3DVersion;
    }

    const std::vector<std::string_view> parts = SplitString(*text, '.');
    if (parts.size() < 2)
        throw EError("Invalid X3D version number, expected at least 2 components: \"{}\"", *text);

    const TX3DVersion version{StrToInt(parts[0]), StrToInt(parts[1])};
    // The version line of the classic encoding could not hold it.
    if (version.Minor < 0)
        throw EError("Invalid X3D version number, the minor number is negative: \"{}\"", *text);
    if (version.Major >= 3)
        return version;
    WritelnWarning("X3D", "X3D version number too low ({}.{})", version.Major, version.Minor);
    return DefaultX3DVersion;
}

void ParseComponent(TDOMElement element, TX3DRootNode& root)
{
    if (const std::string_view name = element.AttributeStringDef("name"); !name.empty())
        root.Components[std::string(name)] = element.AttributeIntegerDef("level", 1);
    else
        WritelnWarning("X3D", "X3D XML: <component> element without required \"name\" attribute");
}

void ParseUnit(TDOMElement element, TX3DReader& reader)
{
    if (!element.HasAttribute("category") || !element.HasAttribute("name") || !element.HasAttribute("conversionFactor"))
        return WritelnWarning("X3D", "Missing <unit> category");

    // A number too large for a double is infinite, as in the classic encoding, and the reader ignores the unit then.
    const std::string_view text = element.AttributeString("conversionFactor");
    const std::optional<double> factor = TryStrToFloatDotOrInfinity(text);
    if (!factor)
        throw EConvertError("Invalid value of attribute \"conversionFactor\" on element \"unit\": \"{}\" is an invalid "
                            "float",
                            text);
    reader.UnitConversion(element.AttributeString("category"), *factor);
}

void ParseHeader(TDOMElement x3d, TX3DRootNode& root, TX3DReader& reader)
{
    if (const auto profile = x3d.TryAttributeString("profile"))
        root.Profile = *profile;
    else
        WritelnWarning("X3D", "X3D \"profile\" attribute missing");

    const auto head = x3d.TryChild("head");
    if (!head)
        return;

    for (const TDOMElement element : head->ChildrenIterator()) {
        const std::string_view tag = element.TagName();
        if (tag == "meta")
            root.AddMeta(std::string(element.AttributeStringDef("name")), element.AttributeStringDef("content"));
        else if (tag == "component")
            ParseComponent(element, root);
        else if (tag == "unit")
            ParseUnit(element, reader);
        else {
            WritelnWarning("X3D", "X3D XML: unrecognized element \"{}\" in <head>", tag);
            element.MarkAllRead();
        }
    }
    ApplyLengthUnit(root, reader);
}

/// As for the classic encoding: a file whose instances outside prototype bodies are foreseen to copy at least half
/// of what a load may copy, while the bodies copy little, is read once counting their copies first.
bool MayPassTheBound(TDOMElement x3d)
{
    if (TX3DReader::ReadsExternalPrototypes())
        return false;
    const std::optional<TDOMElement> scene = x3d.TryChild("Scene");
    const std::optional<TCopiesForecast> forecast = scene ? ForecastXmlCopies(*scene) : std::nullopt;
    return forecast && forecast->OutsideBodies >= TX3DInstancing().NodesLeft / 2 &&
           forecast->InBodies <= 2 * TX3DInstancing::CopiedBeforeSharing;
}

/// The error that the load would end in where the copies pass the bound, after the warnings that it would give
/// first; null when they do not, or the count cannot tell. The read marks nothing in the document, and forgets none of
/// its text.
std::exception_ptr CountedRefusal(TDOMElement x3d, const std::string& baseUrl, const TXMLDocument* document)
{
    TCountedRead counted;
    try {
        const TXMLUncountedReads uncounted(x3d);
        const TGrowingGraph growing;
        TX3DReaderNames reader(baseUrl, ParseVersion(x3d));
        reader.SourceDocument = document;
        counted.Read(reader.Instancing(), [&] {
            const TDOMElement scene = x3d.Child("Scene");
            const TNodePtr<TX3DRootNode> root = CreateRootNode(reader);
            ParseHeader(x3d, *root, reader);
            ParseXMLRootStatements(scene, *root, true, reader);
        });
    } catch (const EError&) {
        return nullptr;
    }
    return counted.Refusal();
}

/// `forgetsReadText` where the reader owns the document, which it reads only once. The document, when given, is the
/// element's, and tells the lines of errors.
TNodePtr<TX3DRootNode> LoadX3DXml(TDOMElement x3d, const std::string& baseUrl, bool forgetsReadText,
                                  const TXMLDocument* document)
{
    Check(x3d.TagName() == "X3D", "Root element of X3D file must be <X3D>");
    if (MayPassTheBound(x3d))
        if (const std::exception_ptr refusal = CountedRefusal(x3d, baseUrl, document))
            std::rethrow_exception(refusal);
    const TGrowingGraph growing;
    TX3DReaderNames reader(baseUrl, ParseVersion(x3d));
    reader.ForgetsReadText = forgetsReadText;
    reader.SourceDocument = document;
    const TDOMElement scene = x3d.Child("Scene");

    TNodePtr<TX3DRootNode> root = CreateRootNode(reader);
    ParseHeader(x3d, *root, reader);
    ParseXMLRootStatements(scene, *root, true, reader);
    reader.ExtractNames(*root);
    return root;
}

} // namespace

TNodePtr<TX3DRootNode> LoadX3DXmlInternal(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    if (HasGzipSignature(bytes))
        throw EGzipCompressed();

    const TXMLDocument document = ReadXMLFile(std::move(bytes), TXMLLines::Keep);
    TNodePtr<TX3DRootNode> root = LoadX3DXml(document.DocumentElement(), baseUrl, true, &document);
    // Nodes and fields of unknown names are told as they are met; this tells the rest.
    WarnOfUnreadContent(document, "X3D", X3DKnownNames);
    return root;
}

TNodePtr<TX3DRootNode> LoadX3DXmlInternalFromElement(TDOMElement x3d, const std::string& baseUrl)
{
    return LoadX3DXml(x3d, baseUrl, false, nullptr);
}

} // namespace tarn
