#pragma once

#include <string_view>

namespace tarn {

/// A node type that the engine names otherwise than X3D 4 does. Files of every version are read under both names,
/// and written under the standard's where the version has it.
struct TRenamedNodeType {
    std::string_view Engine;
    std::string_view Standard;
    /// The first major version of X3D that has the standard's name.
    int Since;
};

inline constexpr TRenamedNodeType RenamedNodeTypes[] = {{"Oscillator", "OscillatorSource", 4}};

/// The engine's name of a type that a file names as the standard does, else null.
constexpr const TRenamedNodeType* FindStandardNodeType(std::string_view standard)
{
    for (const TRenamedNodeType& renamed : RenamedNodeTypes)
        if (renamed.Standard == standard)
            return &renamed;
    return nullptr;
}

/// The name that a file of X3D major version `major` gives to the engine's type.
constexpr std::string_view NodeTypeForVersion(std::string_view engine, int major)
{
    for (const TRenamedNodeType& renamed : RenamedNodeTypes)
        if (renamed.Engine == engine)
            return major >= renamed.Since ? renamed.Standard : engine;
    return engine;
}

} // namespace tarn
