#pragma once

#include "math/Box.h"

// The measures of the simple solids, which X3D and VRML 1.0 declare with different fields. All are centred at the
// origin, with their axis along Y.

namespace tarn {

struct TBoxPrimitive {
    TVector3 Size;

    TBox3D LocalBox() const;
    size_t TrianglesCount() const { return 12; }
    bool Fits() const { return true; }
    bool operator==(const TBoxPrimitive&) const = default;
};

struct TConePrimitive {
    float BottomRadius = 0;
    float Height = 0;
    bool Side = true;
    bool Bottom = true;
    int Slices = 0;
    int Stacks = 0;

    TBox3D LocalBox() const { return Box(TMatrix4::Identity()); }
    /// Around the transformed apex and base, which is tighter than the transformed local box.
    TBox3D Box(const TMatrix4& transform) const;
    size_t TrianglesCount() const;
    /// Whether the mesh is small enough to be made.
    bool Fits() const;
    bool operator==(const TConePrimitive&) const = default;
};

struct TCylinderPrimitive {
    float Radius = 0;
    float Height = 0;
    bool Side = true;
    bool Top = true;
    bool Bottom = true;
    int Slices = 0;

    TBox3D LocalBox() const;
    size_t TrianglesCount() const;
    bool Fits() const;
    bool operator==(const TCylinderPrimitive&) const = default;
};

struct TSpherePrimitive {
    float Radius = 0;
    int Slices = 0;
    int Stacks = 0;

    TBox3D LocalBox() const;
    size_t TrianglesCount() const;
    bool Fits() const;
    bool operator==(const TSpherePrimitive&) const = default;
};

} // namespace tarn
