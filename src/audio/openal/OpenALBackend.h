#pragma once

#include "audio/backend/SoundBackend.h"
#include "audio/openal/OpenAL.h"

#include <compare>

namespace tarn {

struct TALVersion {
    int Major = 0;
    int Minor = 0;

    auto operator<=>(const TALVersion&) const = default;
};

/// 1.1 for "1.1 ALSOFT 1.23.1"; 0.0 for a text that begins with no version.
TALVersion ParseALVersion(std::string_view text);

/// The output through OpenAL. The library is loaded when the output is first opened, or the devices are asked for.
class TOpenALSoundEngineBackend : public TSoundEngineBackend {
public:
    ~TOpenALSoundEngineBackend() override;

    TSoundOutputReport ContextOpen(const std::string& device) override;
    void ContextClose() override;

    std::unique_ptr<TSoundBufferBackend> CreateBuffer(TSoundLoading loading, const std::string& url) override;
    std::unique_ptr<TSoundSourceBackend> CreateSource() override;
    void DetectDevices(TSoundDeviceList& devices) override;

    void SetVolume(float volume) override;
    void SetDistanceModel(TSoundDistanceModel model) override;
    void SetDopplerFactor(float factor) override;
    void SetListener(const TVector3& position, const TVector3& direction, const TVector3& up) override;

    bool ALVersionAtLeast(int major, int minor) const { return FVersion >= TALVersion{major, minor}; }
    bool EFXSupported() const { return FEFXSupported; }

private:
    void OpenDevice(const std::string& device);
    void CreateContext();
    void DestroyContext();
    void CloseDevice();
    void CheckALC(std::string_view situation) const;
    TSoundOutputReport SuccessReport() const;

    ALCdevice* FDevice = nullptr;
    ALCcontext* FContext = nullptr;
    TALVersion FVersion;
    bool FEFXSupported = false;
    std::optional<std::string> FLastOpenedDevice;
};

/// Gives the program's sound engine a new backend of this kind, which is also the kind it starts with.
void UseOpenALSoundBackend();

} // namespace tarn
