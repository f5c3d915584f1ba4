#pragma once

#include "base/json/JsonItem.h"
#include "math/FaceCheck.h"
#include "math/Vector.h"
#include "x3d/graph/NodePtr.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a slot shows: a textured quad, a textured mesh that may hang on several bones, a curve or a clipping polygon.

namespace tarn {

class TAbstractGeometryNode;
class TAppearanceNode;
class TCoordinateNode;
class TShapeNode;
class TTransformNode;
class TUnlitMaterialNode;

namespace spine {

struct TBone;
class TBoneList;
class TTextureLoader;
struct TTextureUse;

class TAttachment {
public:
    virtual ~TAttachment() = default;

    /// An attachment of the class that "type" names, or nothing, after a warning, for a type that is not read.
    static std::unique_ptr<TAttachment> CreateAndParse(const TJsonItemObject& json, std::string_view slotName,
                                                       std::string_view attachmentName, const TBoneList& bones);

    /// Once, before a slot places the node.
    virtual void BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader) = 0;
    /// For messages.
    virtual std::string_view ClassName() const = 0;
    /// What was left out of the triangles of the file, as they name vertices that the attachment does not have.
    virtual TFaceCheck TriangleCheck() const { return {}; }

    /// The keys under which the skin lists it.
    std::string SlotName;
    std::string AttachmentName;
    std::string Name;
    TNodePtr<TTransformNode> Node;
    TNodePtr<TUnlitMaterialNode> Material;
    TNodePtr<TAppearanceNode> Appearance;

protected:
    virtual void Parse(const TJsonItemObject& json, const TBoneList& bones);

    /// The prefix followed by "Slot_<slot>_Attachment_<attachment>".
    std::string NodeName(std::string_view prefix = {}) const;
    /// The Appearance with an unlit Material, white until the slot colours it.
    void BuildAppearance(std::string_view baseUrl);
    /// The Transform with one Shape of that Appearance; returns the Shape.
    TShapeNode& BuildShape(std::string_view baseUrl);
};

class TRegionAttachment : public TAttachment {
public:
    void BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader) override;
    std::string_view ClassName() const override { return "TRegionAttachment"; }

    TVector2 XY{0, 0};
    TVector2 Scale{1, 1};
    /// In degrees.
    float Rotation = 0;
    int Width = 0;
    int Height = 0;
    /// The region to look up, when not the name.
    std::string Path;

protected:
    void Parse(const TJsonItemObject& json, const TBoneList& bones) override;
    virtual TNodePtr<TAbstractGeometryNode> BuildGeometry(std::string_view baseUrl, const TTextureUse& texture);
};

struct TMeshVertexBone {
    const TBone* Bone = nullptr;
    /// The vertex in that bone's space.
    TVector2 V{0, 0};
    float Weight = 0;
};

struct TMeshVertex {
    /// Where the vertex's bone vectors begin in the flattened vertex data, counted in floats.
    int Offset = 0;
    std::vector<TMeshVertexBone> Bones;
};

class TMeshAttachment : public TRegionAttachment {
public:
    std::string_view ClassName() const override { return "TMeshAttachment"; }

    /// A weighted mesh hangs on the root bone, and its vertices are in that bone's space.
    bool HasWeights() const { return !Weights.empty(); }
    /// What a deform timeline changes: 2 floats for each vertex, or for each bone of each weighted vertex.
    std::vector<float> FlattenedVertexData() const;

    /// Null until the geometry is built, which it is only when the texture is found.
    TCoordinateNode* Coord = nullptr;
    std::vector<TVector2> UVs;
    std::vector<int32_t> Triangles;
    std::vector<TVector2> Vertices;
    std::vector<int32_t> Edges;
    int Hull = 0;
    std::vector<TMeshVertex> Weights;

    TFaceCheck TriangleCheck() const override { return FTriangleCheck; }

protected:
    void Parse(const TJsonItemObject& json, const TBoneList& bones) override;
    TNodePtr<TAbstractGeometryNode> BuildGeometry(std::string_view baseUrl, const TTextureUse& texture) override;

private:
    void ReadWeights(const TJsonItemArray& json, const TBoneList& bones);
    /// Leaves out the triangles that name a vertex or a texture coordinate past those there are.
    void LeaveOutTrianglesOfMissingVertices();

    TFaceCheck FTriangleCheck;
};

/// A mesh of its own image that takes the vertices, triangles and texture coordinates of a parent mesh of the same
/// slot, which may lie in another skin. It has them only once linked.
class TLinkedMeshAttachment : public TMeshAttachment {
public:
    std::string_view ClassName() const override { return "TLinkedMeshAttachment"; }
    /// The parent said what it left out.
    TFaceCheck TriangleCheck() const override { return {}; }

    /// Takes the parent's geometry, and it is then the parent.
    void Link(const TMeshAttachment& parent);

    /// Empty for the default skin.
    std::string ParentSkinName;
    std::string ParentName;
    /// Plays the deformations of the parent rather than its own.
    bool TakesParentTimelines = true;
    /// Null until linked.
    const TMeshAttachment* Parent = nullptr;

protected:
    void Parse(const TJsonItemObject& json, const TBoneList& bones) override;
};

/// The mesh of older files, always weighted.
class TSkinnedMeshAttachment : public TMeshAttachment {
public:
    std::string_view ClassName() const override { return "TSkinnedMeshAttachment"; }
};

/// Kept as an invisible curve.
class TPathAttachment : public TAttachment {
public:
    void BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader) override;
    std::string_view ClassName() const override { return "TPathAttachment"; }

    std::vector<TVector2> Vertices;
    std::vector<float> Lengths;

protected:
    void Parse(const TJsonItemObject& json, const TBoneList& bones) override;
};

/// Read, but clips nothing yet.
class TClippingAttachment : public TAttachment {
public:
    void BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader) override;
    std::string_view ClassName() const override { return "TClippingAttachment"; }

    std::vector<TVector2> Vertices;

protected:
    void Parse(const TJsonItemObject& json, const TBoneList& bones) override;
};

} // namespace spine
} // namespace tarn
