#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

/// A new empty folder, removed with all that is in it when the object goes.
class TTemporaryFolder {
public:
    TTemporaryFolder();
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
    ~TTemporaryFolder();

    /// The absolute name of a file in the folder; without a name, of the folder with a final "/".
    std::string Path(std::string_view name = {}) const { return FPath + std::string(name); }

    /// Makes the file, and the folders that lead to it. Returns its absolute name.
    std::string Write(std::string_view name, std::string_view contents) const;
    std::string Read(std::string_view name) const;

    /// The names directly in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::string FPath;
};

} // namespace tarn
