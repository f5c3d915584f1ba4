#pragma once

#include "base/EnumSet.h"
#include "x3d/fields/Change.h"
#include "x3d/fields/FieldType.h"

#include <optional>
#include <span>
#include <string_view>

namespace tarn {

class TX3DField;
struct TNodeClass;

/// The first two make an event, the others a field; an input-output field is called exposed.
enum class TX3DAccessType : uint8_t {
    atInputOnly,
    atOutputOnly,
    atInitializeOnly,
    atInputOutput,
};

using TX3DAccessTypes = TEnumSet<TX3DAccessType>;

/// A name that is read in files of any version, and written in those of one major version.
struct TAlternativeName {
    std::string_view Name;
    int MajorVersion;
};

/// The words of an enumerated field, or the flags of a bit mask in bit order.
struct TWordTable {
    std::span<const std::string_view> Words;
    std::string_view NoneWord; ///< Of a bit mask: no flag.
    std::string_view AllWord;  ///< Of a bit mask: every flag. May be empty.
    /// Where the standard spells the words otherwise, its spelling of each, which files are written in. A file's word
    /// in either spelling, in any case and with '-' or '_', then names the same.
    std::span<const std::string_view> StandardWords;

    /// The word that the text names in either spelling, when there are standard words.
    std::optional<size_t> FindAnySpelling(std::string_view text) const;

    bool operator==(const TWordTable& other) const;
};

struct TFieldFlags {
    bool Nonnegative : 1 = false;      ///< A negative number is negated, with a warning.
    bool Angle : 1 = false;            ///< The file's angle unit applies.
    bool Extension : 1 = false;        ///< Not part of the X3D standard.
    bool WeakLink : 1 = false;         ///< Refers to its node without keeping it alive.
    bool LineUptoNegative : 1 = false; ///< An index list, written with a line end after each negative item.
    bool Indexes : 1 = false;        ///< Its numbers name items of other fields; a negative one ends a face or a line.
    bool ShapePart : 1 = false;      ///< The scene is told before the node is replaced, to move its associations.
    bool AllowsUrlNodes : 1 = false; ///< Accepts the nodes that load a URL, whatever their class.
    bool Obsolete : 1 = false;       ///< Dropped from the X3D standard in version 4.
    bool NoEffect : 1 = false;       ///< Kept and written, but nothing acts on it: reading another value warns.

    bool operator==(const TFieldFlags&) const = default;
};

/// All that is the same in a field or event of every node of a class. The generator makes these as constant tables.
struct TFieldInfo {
    std::string_view Name = {};
    TFieldType Type = TFieldType::XFAny;
    TX3DAccessType Access = TX3DAccessType::atInitializeOnly;
    TX3DChange Change = TX3DChange::chNone;
    TFieldFlags Flags = {};
    /// Distance in bytes from the start of the node to the member; 0 for one that is not inside a node.
    uint16_t Offset = 0;
    std::span<const TAlternativeName> AlternativeNames = {};
    /// The default's components in file order; the index of a word; the bits of a mask. Empty for zero.
    std::span<const double> DefaultNumbers = {};
    std::span<const std::string_view> DefaultTexts = {};
    /// Empty when any node is accepted.
    std::span<const TNodeClass* const> AllowedClasses = {};
    const TWordTable* Words = nullptr;
    /// The default as a field, made by the first call of `Default`.
    mutable const TX3DField* DefaultField = nullptr;

    const TX3DField& Default() const { return DefaultField ? *DefaultField : MakeDefault(); }

    bool IsEvent() const { return Access == TX3DAccessType::atInputOnly || Access == TX3DAccessType::atOutputOnly; }

private:
    const TX3DField& MakeDefault() const;
};

} // namespace tarn
