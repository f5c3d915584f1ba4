#pragma once

#include "base/stream/OutputStream.h"
#include "base/text/Strings.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

// Models to and from text, through the format registry. Written texts come with LF line ends.

namespace tarn {

constexpr std::string_view VrmlMime = "model/vrml";
constexpr std::string_view ClassicMime = "model/x3d+vrml";
constexpr std::string_view XmlMime = "model/x3d+xml";

/// Reads a whole file of either encoding.
inline TNodePtr<TX3DRootNode> ModelFromText(const std::string& text, std::string_view baseUrl = "")
{
    RegisterX3D();
    return LoadNode(text, baseUrl, text.starts_with('#') ? ClassicMime : XmlMime);
}

inline std::string ModelToText(TX3DRootNode& root, std::string_view mimeType,
                               const TTarnSceneSaveOptions* options = nullptr)
{
    RegisterX3D();
    TMemoryStream out;
    SaveNode(root, out, mimeType, options);
    return SDeleteChars(out.Contents(), TCharSet("\r"));
}

inline std::string XmlFile(const std::string& statements)
{
    return "<X3D profile='Full' version='4.0'><Scene>" + statements + "</Scene></X3D>";
}

inline std::string ClassicFile(const std::string& statements)
{
    return "#X3D V4.0 utf8\nPROFILE Full\n" + statements;
}

/// The classic encoding of the statements of a model, on one line and with single spaces.
inline std::string Outline(TX3DRootNode& root)
{
    const std::string text = ModelToText(root, ClassicMime);
    return GlueStrings(CreateTokens(std::string_view(text).substr(text.find('\n', text.find("PROFILE")))), " ");
}

} // namespace tarn
