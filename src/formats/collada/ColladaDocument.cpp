#include "formats/collada/ColladaDocument.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace tarn {

std::optional<std::string_view> TryReferencedId(TDOMElement element, std::string_view attribute)
{
    const std::string_view url = element.AttributeStringDef(attribute);
    return url.starts_with('#') ? std::optional(url.substr(1)) : std::nullopt;
}

std::string_view ReferencedId(TDOMElement element, std::string_view attribute)
{
    return PrefixRemove("#", element.AttributeStringDef(attribute));
}

std::optional<TDOMElement> TryDescendant(TDOMElement element, std::initializer_list<std::string_view> path)
{
    for (const std::string_view name : path) {
        const auto child = element.TryChild(name);
        if (!child)
            return std::nullopt;
        element = *child;
    }
    return element;
}

std::optional<TDOMElement> TryExtra(TDOMElement element, std::string_view profile, std::string_view name)
{
    const auto technique = TryDescendant(element, {"extra", "technique"});
    if (!technique || technique->AttributeStringDef("profile") != profile)
        return std::nullopt;
    return technique->TryChild(name);
}

std::string ReadChildText(TDOMElement element, std::string_view name)
{
    const auto child = element.TryChild(name);
    return child ? std::string(Trim(child->TextContent())) : std::string();
}

EColladaNumbers::EColladaNumbers(const EConvertError& error, TDOMElement element)
    : EConvertError("{} in <{}>", error.Message(), element.TagName()), Element(element)
{}

TMatrix4 ReadColladaMatrix(TDOMElement element)
{
    TMatrix4 matrix = TMatrix4::Identity();
    std::string_view text = element.TextData();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::string_view token = NextToken(text);
            if (token.empty()) {
                ColladaWarning("Matrix (<matrix> or <bind_shape_matrix> element) has not enough items");
                break;
            }
            matrix(row, column) = ReadNumbers(element, [&] { return static_cast<float>(StrToFloatDot(token)); });
        }
    }
    return matrix;
}

} // namespace tarn
