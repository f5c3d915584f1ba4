#pragma once

#include "base/Errors.h"
#include "base/Immortal.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tarn {

struct EDynLibError : EError {
    using EError::EError;
};

enum class TDynLibSymbolError { seRaise, seReturnNil, seWarnAndReturnNil };

/// A shared library, loaded for as long as the object lives.
class TDynLib {
public:
    /// Null, or EDynLibError, when the system cannot load it.
    static std::unique_ptr<TDynLib> Load(const std::string& name, bool raiseExceptionOnError = false);
    /// The first that can be loaded, or null.
    static std::unique_ptr<TDynLib> LoadFirst(std::span<const char* const> names);

    /// Takes the system's handle over.
    TDynLib(std::string name, void* handle);
    TDynLib(const TDynLib&) = delete;
    TDynLib& operator=(const TDynLib&) = delete;
    ~TDynLib();

    const std::string& Name() const { return FName; }

    void* Symbol(const char* symbolName, TDynLibSymbolError onError = TDynLibSymbolError::seRaise) const;

private:
    std::string FName;
    void* FHandle;
};

/// Base of the table of a library's functions. They keep the names and the types that the library's header declares:
///
///     struct TFreeTypeApi : TLibraryApi {
///         static constexpr const char* FileNames[] = {"libfreetype.so.6"};
///
///         TARN_LIBRARY_FUNCTION(FT_Init_FreeType);
///     };
///
///     if (const TFreeTypeApi* freeType = LibraryApi<TFreeTypeApi>())
///         freeType->FT_Init_FreeType(&library);
struct TLibraryApi {
    const TDynLib& Library;
};

#define TARN_LIBRARY_FUNCTION(name) decltype(&::name) name = reinterpret_cast<decltype(&::name)>(Library.Symbol(#name))

/// The same for a function that not every version has; it is null when missing.
#define TARN_OPTIONAL_LIBRARY_FUNCTION(name)                                                                           \
    decltype(&::name) name =                                                                                           \
        reinterpret_cast<decltype(&::name)>(Library.Symbol(#name, ::tarn::TDynLibSymbolError::seReturnNil))

/// Opens the library on the first call, from any thread, and keeps it until the process ends. Null when it is not
/// installed; raises EDynLibError when it lacks a function.
template <class TApi>
const TApi* LibraryApi()
{
    struct TOpened {
        std::unique_ptr<TDynLib> Library = TDynLib::LoadFirst(TApi::FileNames);
        std::optional<TApi> Api = Library ? std::optional(TApi{{*Library}}) : std::nullopt;
    };
    const std::optional<TApi>& api = Immortal<TOpened>().Api;
    return api ? &*api : nullptr;
}

} // namespace tarn
