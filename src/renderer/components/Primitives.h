#pragma once

#include "renderer/components/AbstractPrimitive.h"

// The simple shapes that a world can hold without a model file. Each subdivision of 0 lets the node choose its own.

namespace tarn {

class TBoxNode;
class TConeNode;
class TCoordinateNode;
class TCylinderNode;
class TQuadSetNode;
class TSphereNode;

enum class T3DAxis { X, Y, Z };

class TTarnBox : public TTarnAbstractPrimitive {
    TARN_COMPONENT

    TTarnBox();

    const TVector3& Size() const { return FSize; }
    void SetSize(const TVector3& size);
    /// Seen from inside too.
    bool DoubleSided() const { return FDoubleSided; }
    void SetDoubleSided(bool doubleSided);

private:
    TNodePtr<TBoxNode> FNode;
    TVector3 FSize{2, 2, 2};
    bool FDoubleSided = false;
};

class TTarnSphere : public TTarnAbstractPrimitive {
    TARN_COMPONENT

    TTarnSphere();

    /// The collision sphere follows it.
    float Radius() const { return FRadius; }
    void SetRadius(float radius);
    bool DoubleSided() const { return FDoubleSided; }
    void SetDoubleSided(bool doubleSided);
    uint32_t Slices() const { return FSlices; }
    void SetSlices(uint32_t slices);
    uint32_t Stacks() const { return FStacks; }
    void SetStacks(uint32_t stacks);

private:
    TNodePtr<TSphereNode> FNode;
    float FRadius = 1;
    bool FDoubleSided = false;
    uint32_t FSlices = 0;
    uint32_t FStacks = 0;
};

/// A rectangle through the origin that faces the positive direction of its axis.
class TTarnPlane : public TTarnAbstractPrimitive {
    TARN_COMPONENT

    TTarnPlane();

    /// Along the two other axes, in their cyclic order after Axis: for Y, along Z and then X.
    const TVector2& Size() const { return FSize; }
    void SetSize(const TVector2& size);
    T3DAxis Axis() const { return FAxis; }
    void SetAxis(T3DAxis axis);
    bool DoubleSided() const { return FDoubleSided; }
    void SetDoubleSided(bool doubleSided);

private:
    void UpdateCoordinates();

    TNodePtr<TQuadSetNode> FNode;
    TNodePtr<TCoordinateNode> FCoordinates;
    TVector2 FSize{2, 2};
    T3DAxis FAxis = T3DAxis::Y;
    bool FDoubleSided = false;
};

/// What cones and cylinders share. TNode is their geometry node.
template <class TNode>
class TTarnRoundPrimitive : public TTarnAbstractPrimitive {
public:
    float Height() const { return FHeight; }
    void SetHeight(float height);
    bool DoubleSided() const { return FDoubleSided; }
    void SetDoubleSided(bool doubleSided);
    /// Whether the bottom cap and the side are drawn.
    bool Bottom() const { return FBottom; }
    void SetBottom(bool bottom);
    bool Side() const { return FSide; }
    void SetSide(bool side);
    uint32_t Slices() const { return FSlices; }
    void SetSlices(uint32_t slices);

protected:
    TTarnRoundPrimitive();

    TNodePtr<TNode> FNode;

private:
    float FHeight = 2;
    bool FDoubleSided = false;
    bool FBottom = true;
    bool FSide = true;
    uint32_t FSlices = 0;
};

class TTarnCone : public TTarnRoundPrimitive<TConeNode> {
    TARN_COMPONENT

    TTarnCone();

    float BottomRadius() const { return FBottomRadius; }
    void SetBottomRadius(float radius);
    uint32_t Stacks() const { return FStacks; }
    void SetStacks(uint32_t stacks);

private:
    float FBottomRadius = 1;
    uint32_t FStacks = 0;
};

class TTarnCylinder : public TTarnRoundPrimitive<TCylinderNode> {
    TARN_COMPONENT

    TTarnCylinder();

    float Radius() const { return FRadius; }
    void SetRadius(float radius);
    bool Top() const { return FTop; }
    void SetTop(bool top);

private:
    float FRadius = 1;
    bool FTop = true;
};

} // namespace tarn
