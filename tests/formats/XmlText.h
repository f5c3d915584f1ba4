#pragma once

#include <string>
#include <vector>

// Small XML documents for the tests of the readers of XML formats.

namespace tarn {

/// `<tag>content</tag>`; `tag` may carry attributes ("geometry id='g'"), which the end tag leaves out.
inline std::string Element(const std::string& tag, const std::string& content)
{
    return "<" + tag + ">" + content + "</" + tag.substr(0, tag.find(' ')) + ">";
}

/// `content` within the elements of `path`, which lists their tags from the outside in.
inline std::string Nested(std::vector<std::string> path, std::string content)
{
    for (; !path.empty(); path.pop_back())
        content = Element(path.back(), content);
    return content;
}

} // namespace tarn
