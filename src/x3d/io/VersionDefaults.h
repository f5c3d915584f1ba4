#pragma once

#include "x3d/Version.h"

#include <span>
#include <string_view>

namespace tarn {

class TX3DField;
class TX3DNode;
struct TNodeClass;

/// A field that a version of the standard reads, when a file leaves it out, otherwise than the program's own default,
/// or whose absence means there what a value means in another version.
struct TVersionDefault {
    std::string_view Node;
    std::string_view Field;
    /// The versions from `Since` up to, not including, `Until`.
    TX3DVersion Since;
    TX3DVersion Until;
    /// Of an SFFloat, SFTime, SFInt32 or SFBool field.
    double Number = 0;
    /// Of an MFString field, or the one word of an SFString field.
    std::span<const std::string_view> Words = {};
    /// Of a field of vectors or of a list of numbers or vectors: the components of its items, in order.
    std::span<const double> Components = {};
    /// Whether a reader gives the value to a node whose file leaves the field out, or keeps the program's own; the
    /// writer then writes the field whatever its value, for the readers of both kinds.
    bool Read = true;
};

/// Those of a node class for files of this version; empty for most, and for a class that is not the standard's node of
/// its name in that version.
std::span<const TVersionDefault> VersionDefaultsOf(const TNodeClass& nodeClass, const TX3DVersion& version);

/// For readers: gives a new node the values that a file of this version means by leaving its fields out.
void ApplyVersionDefaults(TX3DNode& node, const TX3DVersion& version);

/// Whether every reader of the version takes the field's value when the field is left out: it equals the version's own
/// default from `defaults` (those of its node), or else the program's. Never where the program reads the field left out
/// otherwise than the version does.
bool IsImpliedInVersion(const TX3DField& field, std::span<const TVersionDefault> defaults);

} // namespace tarn
