#pragma once

#include "base/text/StringMap.h"
#include "base/url/Download.h"
#include "base/url/FindFiles.h"
#include "base/zip/ZipFormat.h"

#include <variant>

namespace tarn {

/// The archive is not open in the mode that is needed.
struct EZipNotOpen : EError {
    using EError::EError;
};

/// A zip archive, which can also serve as a URL protocol: "pack:/textures/a.png". Paths in it use "/".
class TTarnZip {
public:
    TTarnZip() = default;
    TTarnZip(const TTarnZip&) = delete;
    TTarnZip& operator=(const TTarnZip&) = delete;
    ~TTarnZip();

    /// For reading only.
    void Open(std::string_view url);
    void OpenBytes(std::string bytes);
    /// For writing, and after the first Save also for reading.
    void OpenEmpty();
    void Close();

    bool IsOpen() const { return IsOpenRead() || IsOpenWrite(); }
    bool IsOpenRead() const { return FIsOpenRead; }
    bool IsOpenWrite() const { return FIsOpenWrite; }

    /// The paths of the files, in the archive's order; directories are left out.
    const std::vector<std::string>& Files() const { return FFiles; }

    /// The path may differ in case.
    std::string Read(std::string_view pathInZip);

    /// These replace a file of the same path.
    void Write(std::string_view pathInZip, std::string bytes);
    void WriteFromUrl(std::string_view pathInZip, std::string_view url);

    void Save(std::string_view url);

    /// Lasts until UnregisterUrlProtocol, or the end of this object.
    void RegisterUrlProtocol(std::string_view protocol);
    void UnregisterUrlProtocol();

private:
    class TPendingFile;
    /// The index of an entry of FReader, or the bytes that were written.
    using TContent = std::variant<size_t, std::string>;

    void OpenReader(std::unique_ptr<TZipReader> reader);
    void AddFile(std::string_view pathInZip, TContent content);
    void RequireWritable() const;

    std::unique_ptr<TOutputStream> WriteUrl(std::string_view url);
    TUriExists UrlExists(std::string_view url) const;
    TFileInfoList ListUrl(std::string_view url, std::string_view mask) const;

    bool FIsOpenRead = false;
    bool FIsOpenWrite = false;
    std::unique_ptr<TZipReader> FReader;

    std::vector<std::string> FFiles;
    TStringMap<TContent> FContents;
    /// From any spelling of a file's path to the first that the archive has.
    TCaselessMap<std::string> FSpellings;
    /// Without the final "/".
    std::unordered_set<std::string, TCaselessHash, TCaselessEqual> FDirectories;

    std::string FRegisteredUrlProtocol;
    std::vector<TPendingFile*> FPendingFiles;
};

} // namespace tarn
