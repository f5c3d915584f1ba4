#pragma once

#include "base/os/FileHandle.h"
#include "base/stream/OutputStream.h"

namespace tarn {

/// The whole file. Raises EFOpenError or EReadError, also where another program wrote or cut the file meanwhile.
std::string ReadFileBytes(const std::string& fileName);

/// Writes the whole file through a TFileWriter.
void WriteFileBytes(const std::string& fileName, std::string_view bytes);

/// Writes a file beside its target, and puts it in the target's place when Close() succeeds: until then, and after
/// any failure, the old file is as it was. Devices and pipes are written directly.
class TFileWriter : public TOutputStream {
public:
    /// Raises EFCreateError.
    explicit TFileWriter(const std::string& fileName);
    ~TFileWriter() override;

protected:
    void Deliver(std::string_view bytes) override;
    void Commit() override;

private:
    void OpenTemporary(const std::string& fileName);

    TFileHandle FHandle;
    std::string FTarget;
    /// Empty when there is nothing to clean up.
    std::string FTemporary;
};

/// Creates or empties a file and writes into it directly, so that others can read it as it grows. For logs.
class TGrowingFileWriter : public TOutputStream {
public:
    /// Raises EFCreateError.
    explicit TGrowingFileWriter(const std::string& fileName);

protected:
    void Deliver(std::string_view bytes) override { WriteAll(FHandle.Descriptor(), bytes); }
    void Commit() override { FHandle.Close(); }

private:
    TFileHandle FHandle;
};

} // namespace tarn
