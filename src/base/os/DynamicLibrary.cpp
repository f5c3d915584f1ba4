/*
 * Loads shared libraries with dlopen and looks up their symbols. Load() passes the handle to a
 * TDynLib, whose destructor closes it, so addresses from Symbol() must not be used after the
 * object is gone. The caller chooses whether a missing symbol raises, warns or just gives null.
 */
#include "base/os/DynamicLibrary.h"

#include "base/Log.h"
#include "base/os/Console.h"

#include <dlfcn.h>

namespace tarn {

std::unique_ptr<TDynLib> TDynLib::Load(const std::string& name, bool raiseExceptionOnError)
{
    // An empty name would open the program itself.
    if (void* handle = name.empty() ? nullptr : dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL))
        return std::make_unique<TDynLib>(name, handle);
    if (raiseExceptionOnError)
        throw EDynLibError("Cannot load dynamic library \"{}\"", name);
    return nullptr;
}

std::unique_ptr<TDynLib> TDynLib::LoadFirst(std::span<const char* const> names)
{
    // Load() does not raise by default, so a name that fails just leads to the next one.
    for (const char* name : names)
        if (std::unique_ptr<TDynLib> library = Load(name))
            return library;
    return nullptr;
}

TDynLib::TDynLib(std::string name, void* handle) : FName(std::move(name)), FHandle(handle)
{
    Check(handle != nullptr, "TDynLib can not be created with invalid DynLibHandle");
}

TDynLib::~TDynLib()
{
    if (dlclose(FHandle) != 0)
        WritelnWarning("", "Unloading library {} failed", FName);
}

void* TDynLib::Symbol(const char* symbolName, TDynLibSymbolError onError) const
{
    void* address = dlsym(FHandle, symbolName);
    // A symbol whose address is itself null counts as missing.
    if (address || onError == TDynLibSymbolError::seReturnNil)
        return address;

    const std::string message = FormatDot("Symbol \"{}\" not found in library \"{}\"", symbolName, FName);
    if (onError == TDynLibSymbolError::seRaise)
        throw EDynLibError(message);
    WarningWrite(message);
    return nullptr;
}

} // namespace tarn
