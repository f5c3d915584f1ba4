#include "base/url/Download.h"
#include "base/url/FileMonitor.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"

namespace tarn {
namespace {

TStreamOptions StreamOptionsOf(std::string_view url)
{
    return UriMimeTypeInfo(url).Gzipped ? TStreamOptions{TStreamOption::soGzip} : TStreamOptions{};
}

} // namespace

std::optional<std::string> TDOMElement::TryAttributeUrl(std::string_view name, std::string_view baseUrl) const
{
    const auto text = TryAttributeString(name);
    return text ? std::optional(CombineUri(baseUrl, *text)) : std::nullopt;
}

std::string TDOMElement::AttributeUrl(std::string_view name, std::string_view baseUrl) const
{
    if (auto url = TryAttributeUrl(name, baseUrl))
        return *std::move(url);
    throw EDOMAttributeMissing("Missing required (URL) attribute \"{}\" on element \"{}\"", name, TagName());
}

TXMLDocument UrlReadXML(std::string_view url)
{
    try {
        return ReadXMLFile(Download(url, StreamOptionsOf(url)));
    } catch (EXMLReadError& error) {
        error.SetMessage(FormatDot("{} (in file \"{}\")", error.Message(), UriDisplay(url)));
        throw;
    }
}

void UrlWriteXML(const TXMLDocument& document, std::string_view url)
{
    const auto out = UrlSaveStream(url, StreamOptionsOf(url));
    WriteXMLFile(document, *out);
    out->Close();
    FileMonitor().Changed(url);
}

} // namespace tarn
