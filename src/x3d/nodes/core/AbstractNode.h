#pragma once

#include "x3d/nodes/core/AbstractNodeFields.h"

namespace tarn {

/// Base of all nodes of the standards. Its "metadata" field serves as a store of values by key.
class TAbstractNode : public TAbstractNodeFields {
public:
    /// The first metadata node with this name, looking depth first into sets; a set itself never matches.
    TAbstractMetadataNode* FindMetadata(std::string_view key) const;

    /// Appends to the set in the "metadata" field. When the field holds no set, one is made around what it holds.
    void InternalInsertMetadata(const TNodePtr<TAbstractMetadataNode>& node);

    /// These answer false, zero or "" when the key is missing, of another type, or has no item at the index.
    bool MetadataBoolean(std::string_view key, size_t index = 0) const;
    int32_t MetadataInteger(std::string_view key, size_t index = 0) const;
    std::string MetadataString(std::string_view key, size_t index = 0) const;
    /// Reads a MetadataFloat too.
    double MetadataDouble(std::string_view key, size_t index = 0) const;

    /// These add the key and lengthen its list as needed, and throw when it is there with another type. Neither
    /// routes nor the scene are told.
    void SetMetadataBoolean(std::string_view key, bool value, size_t index = 0);
    void SetMetadataInteger(std::string_view key, int32_t value, size_t index = 0);
    void SetMetadataString(std::string_view key, std::string value, size_t index = 0);
    /// Writes into a MetadataFloat too, with a warning.
    void SetMetadataDouble(std::string_view key, double value, size_t index = 0);
};

} // namespace tarn
