/*
 * Picks the default container field by version, whatever the parent: "value" from major version 4
 * on, "metadata" before.
 */
#pragma once

#include "x3d/nodes/core/AbstractMetadataNodeFields.h"

namespace tarn {

class TAbstractMetadataNode : public TAbstractMetadataNodeFields {
public:
    std::string_view DefaultContainerFieldInContext(const TX3DVersion& version, const TX3DNode*) const override
    {
        return version.Major >= 4 ? "value" : "metadata";
    }
};

} // namespace tarn
