#pragma once

#include "renderer/shaders/X3DShaderProgram.h"

#include <algorithm>
#include <cstring>

namespace tarn {

/// The program of a shape or a screen effect: it binds the textures that shader nodes receive through their fields.
class TX3DGLSLProgram : public TX3DShaderProgram {
public:
    /// False when a texture could not be bound. The program can be used all the same.
    bool SetupUniforms(uint32_t& boundTextureUnits) override;

    /// Never 0, and never that of another program, not even of a freed one.
    uint64_t Serial() const { return FSerial; }
    /// Of the attribute "tarn_MultiTexCoord" of that unit; -1 when the program has none.
    int TexCoordLocation(size_t textureUnit);

    /// Sets one of the uniforms that every shape sets, unless it has that value from the last call. Nothing else may
    /// set that uniform.
    template <class T>
    void SetIfChanged(const TGLSLUniform& uniform, const T& value)
    {
        static_assert(sizeof(T) <= sizeof(TKnownValue::Bytes));
        if (uniform.Location == -1)
            return;

        auto known = std::ranges::find(FKnownValues, uniform.Location, &TKnownValue::Location);
        if (known == FKnownValues.end())
            known = FKnownValues.insert(known, {uniform.Location});
        else if (std::memcmp(known->Bytes, &value, sizeof(T)) == 0)
            return;

        std::memcpy(known->Bytes, &value, sizeof(T));
        uniform.SetValue(value);
    }

private:
    struct TKnownValue {
        int Location;
        std::byte Bytes[sizeof(TMatrix4)] = {};
    };

    static inline uint64_t FLastSerial = 0;

    uint64_t FSerial = ++FLastSerial;
    std::vector<TKnownValue> FKnownValues;
    std::vector<int> FTexCoordLocations;
    /// Kept for its memory.
    std::vector<int32_t> FUnitList;
};

} // namespace tarn
