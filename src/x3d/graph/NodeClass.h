#pragma once

#include "x3d/Version.h"
#include "x3d/fields/FieldInfo.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

struct TNodeLayout;

/// The files in which a node class answers to its name.
enum class TNodeVersions : uint8_t {
    All,
    Vrml1, ///< And Inventor.
    Vrml2AndX3D,
    X3D,
};

/// Whether a node has children outside its fields, in the manner of VRML 1.0.
enum class TVRML1Children : uint8_t {
    None,
    Hidden, ///< The node makes them itself, as Inline does; they are neither read nor written.
    InFile,
};

/// What the program does not do with a node that it reads and keeps, and writes back unchanged. The reader says it
/// once for each file in which such a node is met.
enum class TNodeUnacted : uint8_t {
    None,
    NotDrawn,  ///< Neither the node nor what it holds is shown.
    NotRun,    ///< What it should do to the scene or its events is not done.
    NotHeard,  ///< No sound comes of it.
    NotPlaced, ///< It acts, but at no place that its geographic coordinates give, as they are not converted.
};

/// Describes a node class: the constant `ClassInfo` of each, and what `TX3DNode::Class` answers.
struct TNodeClass {
    std::string_view ClassName = {};
    std::string_view X3DType = {};
    const TNodeClass* Parent = nullptr;
    TNodeVersions Versions = TNodeVersions::All;
    /// The XML containerField that is assumed when none is given, and that writers leave out.
    std::string_view ContainerField = {};
    /// Where a reader puts the node when its parent has no field named `ContainerField`. Usually empty.
    std::string_view ContainerFieldWhenReading = {};
    /// The name of the MFString that gets the character data of the XML element, or empty.
    std::string_view CDataField = {};
    /// The kinds of member that a file may declare on a node of this class.
    TX3DAccessTypes InterfaceDeclarations = {};
    /// Whether this very class is missing from the X3D standard.
    bool IsExtension = false;
    /// Whether the node loads data from a field "url".
    bool HasUrl = false;
    TVRML1Children VRML1Children = TVRML1Children::None;
    TNodeUnacted Unacted = TNodeUnacted::None;
    /// The members that this class adds or describes anew.
    std::span<const TFieldInfo> Members = {};
    /// Null for an abstract class.
    TNodeRef (*Factory)() = nullptr;
    /// Made by the first call of `Layout`.
    mutable const TNodeLayout* CachedLayout = nullptr;

    /// A node with every field at its default.
    TNodeRef Create(std::string_view name = {}, std::string_view baseUrl = {}) const;

    bool ForVRMLVersion(const TX3DVersion& version) const;

    /// True for the class itself too.
    bool InheritsFrom(const TNodeClass& ancestor) const
    {
        const TNodeClass* each = this;
        while (each && each != &ancestor)
            each = each->Parent;
        return each != nullptr;
    }

    const TNodeLayout& Layout() const;
};

} // namespace tarn
