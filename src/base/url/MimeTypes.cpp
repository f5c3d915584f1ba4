/*
 * Tells MIME types from names, without opening the content. A query goes to the handler of the
 * URL's protocol, which by default comes back here to look the extension up in a table that can be
 * changed at run time. Alongside the type, the lookup tells whether the content is gzipped. Types
 * sent by a server take a separate way, which only strips their parameters.
 */
#include "base/url/MimeTypes.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/text/Paths.h"
#include "base/url/Protocols.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

struct TMimeRow {
    std::string_view MimeType;
    // Separated by spaces, in lower case and with their dots, as the lookup compares them with a
    // lowered name.
    std::string_view Extensions;
};

constexpr TMimeRow DefaultMimeTypes[] = {
    {"model/vrml", ".wrl .wrz"},
    {"model/x3d+vrml", ".x3dv .x3dvz"},
    {"model/x3d+xml", ".x3d .x3dz"},
    {"model/x3d+binary", ".x3db"},
    {"model/vnd.collada+xml", ".dae"},
    {"image/x-3ds", ".3ds .max"},
    {"application/x-inventor", ".iv"},
    {"application/x-md3", ".md3"},
    {"application/x-wavefront-obj", ".obj"},
    {"application/x-geo", ".geo"},
    {"application/x-tarn-anim-frames", ".qanim .tarn-anim-frames"},
    {"application/json", ".json"},
    {"model/ply", ".ply"},
    {"model/stl", ".stl"},
    {"model/gltf-binary", ".glb"},
    {"model/gltf+json", ".gltf"},
    {"image/svg+xml", ".svg"},
    {"image/x-icon", ".ico"},
    {"image/icns", ".icns"},
    {"application/x-tarn-sprite-sheet", ".tarn-sprite-sheet"},
    {"application/x-starling-sprite-sheet", ".starling-xml"},
    {"application/x-cocos2d-sprite-sheet", ".cocos2d-plist"},
    {"application/x-plist", ".plist"},
    {"application/x-tiled-map", ".tmx"},

    {"text/html", ".htm .html .shtml"},
    {"text/css", ".css"},
    {"text/php", ".php"},
    {"text/plain", ".txt .c .cpp .java .log .md .h .hpp .glsl"},
    {"application/xml", ".xml"},
    {"application/javascript", ".js"},
    {"text/x-tarnscript", ".tarnscript .qscript"},
    {"text/x-tarn-user-interface", ".tarn-user-interface"},
    {"text/x-tarn-transform", ".tarn-transform"},
    {"text/x-tarn-component", ".tarn-component"},

    {"video/mp4", ".mp4"},
    {"video/x-msvideo", ".avi"},
    {"video/mpeg", ".mpeg .mpg .mpe"},
    {"video/ogg", ".ogv"},
    {"video/quicktime", ".mov"},
    {"video/x-flv", ".flv"},
    {"application/x-shockwave-flash", ".swf .swfl"},
    {"audio/mpeg", ".mp3 .mp2"},
    {"audio/ogg", ".ogg .oga"},
    {"audio/wav", ".wav"},
    {"audio/midi", ".mid .midi"},
    {"audio/basic", ".au .snd"},
    {"audio/flac", ".flac"},

    {"text/rtf", ".rtf"},
    {"application/postscript", ".eps .ps"},
    {"application/pdf", ".pdf"},
    {"application/csv", ".csv"},
    {"application/vnd.ms-excel", ".xls"},
    {"application/msword", ".doc"},
    {"application/vnd.ms-powerpoint", ".ppt"},
    {"application/vnd.oasis.opendocument.text", ".odt"},
    {"application/vnd.oasis.opendocument.spreadsheet", ".ods"},
    {"application/vnd.oasis.opendocument.presentation", ".odp"},
    {"application/vnd.oasis.opendocument.graphics", ".odg"},
    {"application/vnd.oasis.opendocument.chart", ".odc"},
    {"application/vnd.oasis.opendocument.formula", ".odf"},
    {"application/vnd.oasis.opendocument.image", ".odi"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", ".xlsx"},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", ".pptx"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", ".docx"},

    {"application/zip", ".zip"},
    {"application/x-tar", ".tar"},
    {"application/x-rar-compressed", ".rar"},
    {"application/gzip", ".gz"},
};

// Extensions that mean gzipped content by themselves. The type in the table does not tell this,
// since ".x3d" and ".x3dz" share one.
constexpr std::string_view GzippedExtensions[] = {".wrz", ".x3dvz", ".x3dz", ".gz"};

TStringStringMap DefaultMimeExtensions()
{
    TStringStringMap table;
    for (const TMimeRow& row : DefaultMimeTypes)
        for (const std::string_view extension : CreateTokens(row.Extensions))
            table.emplace(extension, row.MimeType);
    return table;
}

TMimeType MimeTypeOfPath(std::string_view path)
{
    // Only the file name counts, so a dot in a directory's name is not taken for an extension.
    const std::string name = LowerCase(ExtractFileName(path));
    // Matched as a whole name, since the default table has no row for it.
    if (name == ".gitignore")
        return {"text/plain"};

    const TStringStringMap& table = UriMimeExtensions();
    const std::string_view extension = ExtractFileExt(name);
    // "Scene.X3D.gz" is lowered to "scene.x3d.gz"; the inner ".x3d" is known, so the result is
    // "model/x3d+xml", gzipped. For "a.bin.gz" the inner ".bin" has no row, and the lookup below
    // gives "application/gzip", also gzipped.
    if (extension == ".gz")
        if (const auto inner = table.find(ExtractFileExt(DeleteFileExt(name))); inner != table.end())
            return {inner->second, true};

    const auto row = table.find(extension);
    if (row == table.end())
        return {};
    return {row->second, ArrayPosText(extension, GzippedExtensions, TCase::Sensitive).has_value()};
}

} // namespace

TStringStringMap& UriMimeExtensions()
{
    // The user's settings are written as the process ends, and that asks for their type.
    struct TTable {
        TStringStringMap Rows = DefaultMimeExtensions();
    };
    // The caller gets the table itself, so a row added or changed through this reference affects
    // every later lookup.
    return Immortal<TTable>().Rows;
}

TMimeType UriMimeTypeInfo(std::string_view url)
{
    const std::string name = UriProtocol(url);
    // An unknown protocol and one whose handler was left empty end alike: a warning and an empty
    // type.
    if (const TRegisteredProtocol* protocol = FindRegisteredUrlProtocol(name); protocol && protocol->MimeTypeEvent)
        return protocol->MimeTypeEvent(url);

    WritelnWarning("", "Querying MIME type for URL protocol \"{}\" not supported", name);
    return {};
}

std::string UriMimeType(std::string_view url)
{
    // Drops the Gzipped flag, so code that goes on to read the content needs UriMimeTypeInfo.
    return UriMimeTypeInfo(url).Name;
}

TMimeType MimeTypeFromExtension(std::string_view url)
{
    // In a plain file name, such as "part #2.obj", "#" and "?" are characters like any other.
    if (UriProtocol(url).empty())
        if (TMimeType type = MimeTypeOfPath(url); !type.Name.empty())
            return type;
    return MimeTypeOfPath(ParseURI(url).PathAndDocument());
}

std::string_view ContentTypeToMimeType(std::string_view contentType)
{
    // Without a ";" find returns npos, and substr then keeps the whole text. The result points
    // into the argument, which has to outlive it.
    return Trim(contentType.substr(0, contentType.find(';')));
}

} // namespace tarn
