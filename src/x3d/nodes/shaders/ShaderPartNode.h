#pragma once

#include "x3d/nodes/shaders/ShaderPartNodeFields.h"

namespace tarn {

class TShaderPartNode : public TShaderPartNodeFields {
public:
    /// The source, from the first entry of "url" that gives one; else empty. An entry with a line break and no
    /// protocol is the source itself. It is loaded again only when "url" has changed or received an event.
    const std::string& GetContents();
    /// Makes "url" one data URI with this source.
    void SetContents(std::string_view source);

protected:
    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;

private:
    std::string LoadSource() const;
    void CacheContents(std::string source);

    std::optional<std::string> FContents;
    /// Shares the list of "url" as it was when the contents were cached.
    TMFString FContentsUrl;
};

} // namespace tarn
