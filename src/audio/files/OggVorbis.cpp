/*
 * Decodes Ogg Vorbis bytes held in memory into 16-bit samples, through a libvorbisfile that is
 * looked up at run time. The library pulls its input from a TByteReader by way of C callbacks, and
 * the stream object owns both that reader and the library's state. Opening reads the headers and
 * settles the description; after that Read is called until it gives 0, and Rewind opens afresh.
 * The library reports failures as negative numbers, which become exceptions outside the callbacks.
 */
#include "audio/files/OggVorbis.h"

#include "base/Log.h"
#include "base/os/DynamicLibrary.h"
#include "base/stream/ByteReader.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <climits>

namespace tarn {
namespace {

struct TVorbisFileApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libvorbisfile.so.3"};

    TARN_LIBRARY_FUNCTION(ov_open_callbacks);
    TARN_LIBRARY_FUNCTION(ov_clear);
    TARN_LIBRARY_FUNCTION(ov_info);
    TARN_LIBRARY_FUNCTION(ov_time_total);
    TARN_LIBRARY_FUNCTION(ov_read);
};

std::string_view ErrorDescription(long code)
{
    switch (code) {
    case OV_ENOSEEK: return "The given stream is not seekable";
    case OV_EBADLINK:
        return "The given link exists in the Vorbis data stream, but is not decipherable due to garbacge or corruption";
    case OV_EVERSION: return "The bitstream format revision of the given stream is not supported";
    case OV_EBADHEADER:
        return "The file/data is apparently an Ogg Vorbis stream, but contains a corrupted or undecipherable header";
    case OV_ENOTVORBIS: return "The given file/data was not recognized as Ogg Vorbis data";
    case OV_EINVAL:
        return "Either an invalid argument, or incompletely initialized argument passed to libvorbisfile call";
    case OV_EIMPL: return "Feature not implemented";
    case OV_EFAULT: return "Internal inconsistency in decode state";
    case OV_EREAD: return "Read error while fetching compressed data for decode";
    case OV_HOLE: return "Vorbisfile encountered missing or corrupt data in the bitstream";
    case OV_FALSE: return "No data available";
    default: return "(unknown vorbisfile error code)";
    }
}

void CheckVorbisFile(long result, std::string_view situation)
{
    // 0 passes, because ov_read gives it at the end of the data.
    if (result < 0)
        throw EOggVorbisFileError("VorbisFile error {} at \"{}\": {}", result, situation, ErrorDescription(result));
}

// The library reads a TByteReader through these. They must not raise: it is written in C.

size_t ReadSource(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;

    TByteReader& in = *static_cast<TByteReader*>(source);
    // Counts whole items, as fread does: with items of 4 bytes and 10 bytes left, 2 items are read
    // and 2 bytes stay behind.
    count = std::min(count, in.Remaining() / size);
    in.ReadBytes(count * size).copy(static_cast<char*>(buffer), count * size);
    return count;
}

int SeekSource(void* source, ogg_int64_t offset, int whence)
{
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return -1;

    TByteReader& in = *static_cast<TByteReader*>(source);
    const uint64_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? in.Position() : in.Size();
    // A position before the start wraps round to one beyond the end.
    const uint64_t position = origin + static_cast<uint64_t>(offset);
    // The end itself is allowed: -8 from the end of 100 bytes gives 92, and 0 gives 100. At
    // position 10, an offset of -20 wraps to 2^64 - 10 and is refused.
    if (position > in.Size())
        return -1;

    in.Seek(position);
    return 0;
}

long TellSource(void* source)
{
    return static_cast<long>(static_cast<TByteReader*>(source)->Position());
}

// The library keeps the address of FSource, and FOpened that of FFile, so the object has to stay
// where it was constructed.
class TOggVorbisStream : public TPcmStream {
public:
    TOggVorbisStream(const TVorbisFileApi& api, std::string_view bytes) : FApi(api), FSource(bytes)
    {
        Open();

        const vorbis_info& info = *FApi.ov_info(&FFile, AllLinks);
        FDescription = {TSoundSampleFormat::sfPcm16, static_cast<uint32_t>(info.channels),
                        static_cast<float>(info.rate), ReadDuration()};
    }

    const TSoundDescription& Description() const override { return FDescription; }

    size_t Read(std::span<char> buffer) override
    {
        // The library gives a packet at a time, and refuses a buffer that has no room for a frame.
        constexpr size_t NegligibleRoom = 4096;

        // With a buffer of 1,000,000 bytes the loop ends once 995,904 or more are filled, or when
        // a packet gives 0. A count short of the buffer is therefore not the end of the stream;
        // only 0 is.
        size_t total = 0;
        size_t count = 0;
        do {
            count = ReadPacket(buffer.subspan(total));
            total += count;
        } while (count > 0 && buffer.size() - total > NegligibleRoom);
        return total;
    }

    void Rewind() override
    {
        // The old state is cleared before Open writes into FFile again. The source must be back at
        // 0 by then, as the library looks for the headers where the source stands.
        FOpened.reset();
        FSource.Seek(0);
        Open();
    }

private:
    // For ov_time_total this means the whole stream, but for ov_info the link that is current,
    // which after opening is the first.
    static constexpr int AllLinks = -1;

    void Open()
    {
        const ov_callbacks callbacks{ReadSource, SeekSource, nullptr, TellSource};
        CheckVorbisFile(FApi.ov_open_callbacks(&FSource, &FFile, nullptr, 0, callbacks), "ov_open_callbacks");
        FOpened.reset(&FFile);
    }

    double ReadDuration()
    {
        const double duration = FApi.ov_time_total(&FFile, AllLinks);
        // The error code arrives as a negative number of seconds. The duration of 0 given instead
        // stands for an unknown one, not for an empty sound.
        if (duration != OV_EINVAL)
            return duration;

        WritelnWarning("Cannot read OggVorbis duration, the requested bitstream may not be seekable");
        return 0;
    }

    size_t ReadPacket(std::span<char> buffer)
    {
        constexpr int LittleEndian = 0;
        constexpr int WordSize = 2;
        constexpr int Signed = 1;

        const int room = static_cast<int>(std::min<size_t>(buffer.size(), INT_MAX));
        int link = 0;
        const long count = FApi.ov_read(&FFile, buffer.data(), room, LittleEndian, WordSize, Signed, &link);
        CheckVorbisFile(count, "ov_read");
        return static_cast<size_t>(count);
    }

    const TVorbisFileApi& FApi;
    TByteReader FSource;
    TSoundDescription FDescription;
    // The order of the members counts. FOpened comes last, so it is destroyed first and clears
    // FFile while that and FSource still exist; its initializer also needs FApi to be set.
    OggVorbis_File FFile{};
    /// Points to FFile while that has to be cleared.
    std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> FOpened{nullptr, FApi.ov_clear};
};

} // namespace

bool VorbisFileInitialized()
{
    return LibraryApi<TVorbisFileApi>() != nullptr;
}

std::unique_ptr<TPcmStream> ReadOggVorbis(std::string_view /*url*/, std::string_view bytes)
{
    const TVorbisFileApi* api = LibraryApi<TVorbisFileApi>();
    if (!api)
        throw EOggVorbisMissingLibraryError(
            "Library to decode OggVorbis (LibVorbisFile on desktops, Tremolo on mobile) is not available");
    return std::make_unique<TOggVorbisStream>(*api, bytes);
}

} // namespace tarn
