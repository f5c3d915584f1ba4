#pragma once

#include "base/Log.h"
#include "base/SaidOnce.h"
#include "base/xml/DOMElement.h"
#include "math/Matrix.h"
#include "math/NonFinite.h"
#include "math/Vector.h"
#include "x3d/graph/Node.h"

#include <unordered_map>
#include <unordered_set>

// What the readers of all Collada elements share. Every view here points into the XML document.

namespace tarn {

/// How the axes and the unit of a file stand to those of X3D, where Y is up and a unit is a metre.
struct TColladaFrame {
    /// Turns the file's up axis to +Y.
    TVector4 Rotation{0, 0, 1, 0};
    /// Metres in the file's unit.
    float Meter = 1;

    bool IsIdentity() const { return Rotation.W == 0 && Meter == 1; }
    bool operator==(const TColladaFrame&) const = default;

    /// The rotation that takes what stands in this frame to where it stands in `outer`.
    TVector4 RotationWithin(const TColladaFrame& outer) const;
};

/// The frame that the <asset> of an element (the document, a node, a camera) gives. What it does not say, and what
/// cannot be used, after a warning, stays as in `outer`.
TColladaFrame ReadColladaFrame(TDOMElement element, const TColladaFrame& outer = {});

/// Things by their id.
template <class T>
class TColladaIds {
public:
    /// Of two things with one id, the first stays.
    void Add(std::string_view id, T item) { FItems.try_emplace(id, std::move(item)); }
    void Replace(std::string_view id, T item) { FItems.insert_or_assign(id, std::move(item)); }

    /// Null when there is none. Adding does not move the items.
    const T* Find(std::string_view id) const
    {
        const auto found = FItems.find(id);
        return found == FItems.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<std::string_view, T> FItems;
};

class TColladaFiles;
struct TColladaFile;

struct TColladaDocument {
    /// The URL that the file was read from.
    std::string_view Url;
    std::string_view BaseUrl;
    /// Empty when the file does not say.
    std::string_view Version;
    TColladaFrame Frame;
    /// Every element with an id, the first of each id.
    TColladaIds<TDOMElement> Elements;
    /// Numbers that are infinite or not a number, told of once for the file.
    mutable TNonFiniteCount NonFiniteNumbers;
    /// The elements whose numbers have been counted there.
    mutable std::unordered_set<const void*> CountedElements;
    mutable size_t NonFiniteReadAgain = 0;
    /// The <float_array> elements read so far, whose faults have been told of. One that several sources share is told
    /// of once.
    mutable TSaidOnceEach<const void*> ToldOfArrays;
    /// The files of the load: the file loaded, and those that the files reference.
    TColladaFiles* Files = nullptr;

    /// Whether the file has the elements of Collada 1.4 and 1.5, rather than those of 1.3.
    bool Is14() const { return Version.starts_with("1.4.") || Version.starts_with("1.5."); }

    /// Where the numbers of `element` that are read as 0 are counted: those of an element read again, such as an array
    /// that several sources share or a colour of an effect that its materials read again, are counted once.
    size_t& NonFiniteCount(TDOMElement element) const
    {
        return CountedElements.insert(element.InternalNode()).second ? NonFiniteNumbers.ReadAsZero : NonFiniteReadAgain;
    }
    /// The same for those that keep the default of what they set.
    size_t& KeptDefaultCount(TDOMElement element) const
    {
        return CountedElements.insert(element.InternalNode()).second ? NonFiniteNumbers.KeptDefault
                                                                     : NonFiniteReadAgain;
    }

    template <class T>
    TNodePtr<T> Make(std::string_view name = {}) const
    {
        return MakeNode<T>(name, BaseUrl);
    }
};

inline void ColladaWarning(std::string_view message)
{
    WritelnWarning("Collada", message);
}

template <class TFirst, class... TRest>
void ColladaWarning(TFormat<TFirst, TRest...> format, const TFirst& first, const TRest&... rest)
{
    ColladaWarning(FormatDot(format, first, rest...));
}

/// Numbers of an element that do not read. The load adds the line of the element, and raises an EConvertError.
struct EColladaNumbers : EConvertError {
    EColladaNumbers(const EConvertError& error, TDOMElement element);
    TDOMElement Element;
};

/// What `read()` gives of the numbers of `element`, of its text or its attributes. A number that does not read is
/// told with the element.
template <class TRead>
auto ReadNumbers(TDOMElement element, TRead read)
{
    try {
        return read();
    } catch (const EColladaNumbers&) {
        throw;
    } catch (const EConvertError& error) {
        throw EColladaNumbers(error, element);
    }
}

/// A number of the file, `token` of `element`'s text. One that is infinite, not a number or past the range of a float
/// is read as 0 and counted in `nonFinite`, to be told of once for the file; other text that is no number raises, with
/// the element. The count is usually TColladaDocument::NonFiniteCount.
float ReadColladaFloat(TDOMElement element, std::string_view token, size_t& nonFinite);

/// The `N` numbers of the text of `element`, read as ReadColladaFloat reads them. Raises for more or fewer.
template <int N>
TVector<float, N> ReadColladaVector(TDOMElement element, const TColladaDocument& document);

/// The document (the root element of a file), its URL and what it says of itself. Raises when the root is no
/// <COLLADA>.
TColladaDocument ReadColladaDocument(TDOMElement collada, std::string_view url);

/// What a URL attribute, such as the "url" of an instance, refers to: "#id" an element of this file, as does a name of
/// this file followed by "#id"; another file's name followed by "#id" one of that file.
struct TColladaReference {
    /// Null for this file.
    TColladaFile* File = nullptr;
    std::string_view Id;
};

/// Nothing, after a warning, when the attribute is missing, names no element, or names one of a file that cannot be
/// read.
std::optional<TColladaReference> ReadReference(TDOMElement element, std::string_view attribute,
                                               const TColladaDocument& document);

/// The same where a bare id, without a "#", is also one of this file.
std::optional<TColladaReference> ReadReferenceOrId(TDOMElement element, std::string_view attribute,
                                                   const TColladaDocument& document);

/// The id of this file that an attribute of the form "#id", or this file's name followed by "#id", refers to.
std::optional<std::string_view> TryReferencedId(TDOMElement element, std::string_view attribute,
                                                const TColladaDocument& document);

/// The same where the "#" may be left out; empty without the attribute. A reference to another file stays as it is
/// written, and so names nothing.
std::string_view ReferencedId(TDOMElement element, std::string_view attribute, const TColladaDocument& document);

/// Descends through a single child of each name.
std::optional<TDOMElement> TryDescendant(TDOMElement element, std::initializer_list<std::string_view> path);

/// The value that an authoring tool has put into <extra><technique profile="...">.
std::optional<TDOMElement> TryExtra(TDOMElement element, std::string_view profile, std::string_view name);

/// The trimmed text of a single child; empty when there is none.
std::string ReadChildText(TDOMElement element, std::string_view name);

/// Sixteen numbers, row by row. What is missing warns, and stays as in the identity.
TMatrix4 ReadColladaMatrix(TDOMElement element, const TColladaDocument& document);

} // namespace tarn
