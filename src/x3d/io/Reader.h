#pragma once

#include "base/SaidOnce.h"
#include "x3d/Version.h"

#include <memory>
#include <string>
#include <string_view>

namespace tarn {

class TX3DField;
class TX3DInstancing;
class TX3DNode;
class TXMLDocument;

/// Says that the conversion factor of a UNIT is infinite, NaN or past what its scale holds, and so keeps the unit's
/// default, in the words that every number of a file gets.
void WarnOfNonFiniteUnit(std::string_view category);

/// What fields and nodes need to know of the file that they are read from, in either encoding.
class TX3DReader {
public:
    TX3DReader(std::string_view baseUrl, const TX3DVersion& version) : FVersion(version), FBaseUrl(baseUrl) {}
    /// For the body of a prototype: the same file and units, but no parent node.
    TX3DReader(const TX3DReader& source);
    TX3DReader& operator=(const TX3DReader&) = delete;

    const TX3DVersion& Version() const { return FVersion; }
    const std::string& BaseUrl() const { return FBaseUrl; }

    /// Applies a UNIT statement.
    void UnitConversion(std::string_view category, double conversionFactor);

    /// Radians in the file's unit of angle.
    double AngleConversionFactor = 1;
    /// Metres in the file's unit of length.
    double LengthConversionFactor = 1;
    /// The node whose body is being read.
    TX3DNode* ParentNode = nullptr;
    /// How many fields that a script or a prototype declares are being read, one inside another. The transformation
    /// hierarchy does not pass through them, so that a USE inside one, at any depth, of a node that is still being read
    /// closes no cycle of it: the reference is made weak.
    int DeclaredFieldsOpen = 0;
    /// Whether the text of the file is read only once, and belongs to the reader, so that a large value may be
    /// forgotten as its field is given it.
    bool ForgetsReadText = false;
    /// The document of a file in the XML encoding, which tells on which of the file's lines an error in an attribute's
    /// value is; null when there is none to ask.
    const TXMLDocument* SourceDocument = nullptr;

    /// What the prototype instances of the file share with each other, and with the readers of its prototype bodies
    /// and of the files of its external prototypes.
    TX3DInstancing& Instancing() const;

    /// While the files of the reader's external prototypes are read: their readers take its instancing, so that the
    /// prototypes of one load multiply together, as those of one file do.
    /// Whether the files of some reader's external prototypes are being read, on this thread.
    static bool ReadsExternalPrototypes();

    class [[nodiscard]] TExternalPrototypesRead {
    public:
        explicit TExternalPrototypesRead(const TX3DReader& reader);
        TExternalPrototypesRead(const TExternalPrototypesRead&) = delete;
        ~TExternalPrototypesRead();

    private:
        std::shared_ptr<TX3DInstancing> FEarlier;
    };

    /// Warns, once for each node type and field in the file, that a field the program keeps but does not act on was
    /// given another value than its default. Nothing for any other field.
    void NoteValueRead(const TX3DField& field) const;
    /// Warns, once for each node type in the file, of a node that the program reads and keeps but does not draw or run.
    /// The warning names the type as the file writes it (`writtenType`), which may be another name of the node's type.
    void NoteNodeMet(const TX3DNode& node, std::string_view writtenType) const;

private:
    TX3DVersion FVersion;
    std::string FBaseUrl;
    mutable std::shared_ptr<TX3DInstancing> FInstancing;
    /// "Type.field" of what `NoteValueRead` warned of, and the types that `NoteNodeMet` did, shared with the readers of
    /// the file's prototype bodies.
    TSaidOnceEach<std::string> FOwnNoEffectWarned;
    TSaidOnceEach<std::string>* FNoEffectWarned = &FOwnNoEffectWarned;
};

} // namespace tarn
