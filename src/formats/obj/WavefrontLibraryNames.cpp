/*
 * Cuts a line at its unescaped white space, then drops the escaping backslashes from each piece.
 */
#include "formats/obj/WavefrontLibraryNames.h"

namespace tarn {

std::string UnescapedSpaces(std::string_view text)
{
    std::string name;
    // Other backslashes stay, as in "a\b.mtl", even one that ends the text.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\\' || i + 1 == text.size() || (text[i + 1] != ' ' && text[i + 1] != '\t'))
            name += text[i];
    return name;
}

std::vector<std::string> LibraryNames(std::string_view line)
{
    std::vector<std::string> names;
    size_t start = 0;
    // The step at `line.size()` closes the last name.
    for (size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || ((line[i] == ' ' || line[i] == '\t') && (i == 0 || line[i - 1] != '\\'))) {
            // Adjacent spaces give no empty name.
            if (i > start)
                names.push_back(UnescapedSpaces(line.substr(start, i - start)));
            start = i + 1;
        }
    return names;
}

} // namespace tarn
