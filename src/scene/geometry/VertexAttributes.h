#pragma once

#include "scene/geometry/ArraysGenerator.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {

class TElementWriter;

/// The data that always follows the points: fog coordinates, attributes of custom shaders, skin weights and joints.
class TVertexAttributes {
public:
    /// Adds those that the geometry has to the arrays.
    TVertexAttributes(const TArraysSource& source, const TArraysOptions& options, TGeometryArrays& arrays);

    void Fill(TElementWriter& writer) const;

private:
    struct TCustom {
        TGeometryAttrib Attrib;
        /// Not split into items yet.
        std::span<const std::byte> Values;
    };

    void AddCustom(TX3DNode* node);

    void FillFog(TElementWriter& writer) const;
    void FillCustom(TElementWriter& writer, const TCustom& custom) const;
    void FillSkin(TElementWriter& writer) const;

    const TArraysSource& FSource;
    const TArraysOptions& FOptions;
    TGeometryArrays& FArrays;
    std::vector<TCustom> FCustom;
    std::optional<TSkinWeightsJoints> FSkin;
    /// Of the skin, for which `FSkin` is given.
    size_t FSkinJointCount = 0;
};

} // namespace tarn
