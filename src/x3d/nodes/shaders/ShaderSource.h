#pragma once

#include "x3d/graph/Node.h"

namespace tarn {

/// The source from the first of the node's entries that gives one; else empty. An entry with a line break and no
/// protocol is the source itself.
std::string ShaderLoadContents(const TX3DNode& node, std::span<const std::string> urls);

/// Completes a class whose field "url" leads to the source of a shader.
template <class TFields>
class TShaderSource : public TFields {
public:
    /// It is loaded again only when "url" has changed or received an event.
    const std::string& GetContents()
    {
        if (!FContents || !FContentsUrl.SharesValueWith(this->FdUrl))
            CacheContents(ShaderLoadContents(*this, this->Url()));
        return *FContents;
    }

    /// Makes "url" one data URI with this source.
    void SetContents(std::string_view source)
    {
        // The view may be of the cached contents, which the change of "url" drops.
        std::string copy(source);
        this->SetUrl({"data:text/plain," + copy});
        CacheContents(std::move(copy));
    }

protected:
    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override
    {
        TFields::FieldReceived(field, value, time);
        if (&field == &this->FdUrl)
            FContents.reset();
    }

private:
    void CacheContents(std::string source)
    {
        FContents = std::move(source);
        FContentsUrl.ShareValue(this->FdUrl);
    }

    std::optional<std::string> FContents;
    /// Shares the list of "url" as it was when the contents were cached.
    TMFString FContentsUrl;
};

} // namespace tarn
