/*
 * Cuts a path after its last slash, and the name behind it at its last dot, handing out views of
 * the pieces, so directory and name joined give the path again.
 */
#include "base/text/Paths.h"

#include "base/text/Strings.h"

namespace tarn {

std::string_view ExtractFileName(std::string_view path)
{
    return path.substr(ExtractFilePath(path).size());
}

std::string_view ExtractFilePath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return path.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
}

std::string_view ExtractFileExt(std::string_view path)
{
    // Only the name is searched, so "a.b/c" has no extension, while ".rc" is all extension.
    const std::string_view name = ExtractFileName(path);
    const size_t dot = name.rfind('.');
    return name.substr(dot == std::string_view::npos ? name.size() : dot);
}

std::string_view DeleteFileExt(std::string_view path)
{
    return path.substr(0, path.size() - ExtractFileExt(path).size());
}

std::string_view ExtractOnlyFilename(std::string_view path)
{
    return DeleteFileExt(ExtractFileName(path));
}

std::string InclPathDelim(std::string_view path)
{
    // One final slash is dropped first, so "a" and "a/" both give "a/".
    return std::string(ExclPathDelim(path)) + '/';
}

std::string_view ExclPathDelim(std::string_view path)
{
    return SuffixRemove("/", path);
}

} // namespace tarn
