// Every registered class goes through the writers and back through the readers.

#include "base/stream/OutputStream.h"
#include "images/Image.h"
#include "support/Warnings.h"
#include "x3d/Register.h"
#include "x3d/fields/VisitField.h"
#include "x3d/graph/NodesManager.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/VersionDefaults.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/geospatial/GeoMetadataNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

// One combination to test: the format that is written and read, and the version forced on the
// written file.
struct TEncoding {
    std::string_view MimeType;
    TX3DVersion Version;
};

// The order matters: the tests of XML text take the last entry as `Encodings[3]`.
constexpr TEncoding Encodings[] = {
    {"model/vrml", {1, 0}}, {"model/vrml", {2, 0}}, {"model/x3d+vrml", {4, 0}}, {"model/x3d+xml", {4, 0}}};

/// A value that is no field's default, and whose components all differ.
template <class T>
T Sample()
{
    if constexpr (std::is_same_v<T, std::string>) {
        // Quotes and angle brackets have to be escaped in some encodings, so a writer that forgets
        // this changes the value or breaks the file.
        return "a \"b\" <c>";
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return 1;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // 7.25 is an exact binary fraction and loses nothing on its way through decimal text. An
        // integer type gets 7.
        return static_cast<T>(7.25);
    } else {
        // Treats the value as a plain array of its scalars, so `T` must consist of nothing else;
        // `std::bit_cast` refuses to compile if the sizes differ. Three components become 1/32,
        // 2/32 and 3/32: all exact, and different, so that swapped components show up.
        std::array<typename T::TScalar, sizeof(T) / sizeof(typename T::TScalar)> numbers;
        for (size_t index = 0; index < numbers.size(); ++index)
            numbers[index] = (index + 1) / 32.0;
        return std::bit_cast<T>(numbers);
    }
}

// Gives a new node of the first registered class that exists in the version and that the field
// accepts, or null if there is none. `ChildAllowed` judges a node and not a class, so a candidate
// is created for each try.
TNodeRef AllowedChild(const TNodeField& field, const TX3DVersion& version)
{
    for (const TNodeClass* each : NodesManager().Registered())
        if (each->ForVRMLVersion(version))
            if (TNodeRef child = each->Create(); field.ChildAllowed(child.Get()))
                return child;
    return nullptr;
}

// Gives the field another value, by a rule that depends on its concrete type. The special types
// are tested first; what is left falls to the two general branches at the end, for lists and for
// single values. The version matters to node fields, whose new child must exist in the format
// being tested.
void Alter(TX3DField& anyField, const TX3DVersion& version)
{
    VisitField(anyField, [&]<class TField>(TField& field) {
        if constexpr (std::is_same_v<TField, TSFNode>) {
            // A weak link keeps the value it has.
            if (!field.WeakLink())
                field.SetValue(AllowedChild(field, version));
        } else if constexpr (std::is_same_v<TField, TMFNode>) {
            if (const TNodeRef child = AllowedChild(field, version))
                field.Add(child);
        } else if constexpr (std::is_same_v<TField, TSFImage>) {
            field.SetValue(std::make_shared<TRGBImage>(2, 1));
        } else if constexpr (std::is_same_v<TField, TSFBool>) {
            field.SetValue(!field.Value());
        } else if constexpr (std::is_same_v<TField, TSFEnum>) {
            // Steps to the next name and wraps round at the end: with three names, 2 becomes 0.
            field.SetValue((field.Value() + 1) % field.EnumNames().size());
        } else if constexpr (std::is_same_v<TField, TSFBitMask>) {
            field.SetFlag(0, !field.Flag(0));
        } else if constexpr (std::is_same_v<TField, TSFString>) {
            const TWordTable* table = field.Info().Words;
            // The comparison serves as the index: if the field holds the table's first word it
            // gets `Words[1]`, otherwise `Words[0]`. A table whose first word is the current value
            // therefore needs a second one.
            field.SetValue(table ? table->Words[table->Words[0] == field.Value()] : Sample<std::string>());
        } else if constexpr (requires { typename TField::TItem; }) {
            // Two items rather than one, so that the writing of a real list is tested as well.
            field.SetValue({Sample<typename TField::TItem>(), Sample<typename TField::TItem>()});
        } else {
            field.SetValue(Sample<typename TField::TValue>());
        }
    });
}

// Names the types of the children of a node field, in order; an empty `TSFNode` gives an empty
// list. The field must be a `TSFNode` or `TMFNode`, because the second cast is used without a
// check.
std::vector<std::string_view> ChildTypes(const TX3DField& field)
{
    std::vector<std::string_view> types;
    if (const auto* list = field.As<TMFNode>())
        for (const TX3DNode* child : *list)
            types.push_back(child->X3DType());
    else if (const TX3DNode* child = field.As<TSFNode>()->Value())
        types.push_back(child->X3DType());
    return types;
}

// Compares by what the encodings promise to keep. Children are compared by type alone, so
// differences inside them go unnoticed here; images are compared by content, and words with a
// standard spelling by the word that is meant.
void ExpectSameValue(const TX3DField& read, const TX3DField& written)
{
    if (read.Is<TSFNode>() || read.Is<TMFNode>())
        EXPECT_EQ(ChildTypes(read), ChildTypes(written)) << read.NiceName();
    else if (const auto* image = read.As<TSFImage>())
        EXPECT_TRUE(image->Value().IsEqual(written.As<TSFImage>()->Value())) << read.NiceName();
    else if (const TWordTable* words = read.Info().Words; words && !words->StandardWords.empty())
        // Written in the standard's spelling.
        EXPECT_EQ(words->FindAnySpelling(read.As<TSFString>()->Value()),
                  words->FindAnySpelling(written.As<TSFString>()->Value()))
            << read.NiceName();
    else
        EXPECT_TRUE(read.Equals(written)) << read.NiceName();
}

/// The node goes into a field that accepts any class.
std::string Written(const TNodeRef& node, const TEncoding& encoding)
{
    // The node ends up as root, `GeoMetadata`, "data", first item; `Read` follows the same path
    // back.
    const auto holder = MakeNode<TGeoMetadataNode>();
    holder->FdData.Add(node);
    const auto root = MakeNode<TX3DRootNode>();
    root->ForceVersion = encoding.Version;
    root->FdChildren.Add(holder);

    TMemoryStream out;
    SaveNode(*root, out, encoding.MimeType);
    return out.TakeContents();
}

TNodeRef Read(const std::string& text, const TEncoding& encoding)
{
    const TCapturedWarnings warnings;
    const auto root = LoadNode(text, "file:///missing/model", encoding.MimeType);
    // Without a node there is nothing to return, so the warnings, which are otherwise dropped, go
    // into the error with the text that caused them.
    if (root->FdChildren.Count() == 0)
        throw EError("{}\n{}", testing::PrintToString(warnings.Texts()), text);
    return root->FdChildren.Item(0)->Field("data").As<TMFNode>()->Item(0);
}

// Calls the check with a fresh node for each pair of encoding and class that belong together.
template <class TCheck>
void ForEachClassAndEncoding(TCheck check)
{
    RegisterX3D();
    // Holds the warnings raised during the checks; nothing looks at them.
    const TCapturedWarnings aboutSampleUrls;
    for (const TEncoding& encoding : Encodings) {
        for (const TNodeClass* nodeClass : NodesManager().Registered()) {
            SCOPED_TRACE(FormatDot("{} in {} {}", nodeClass->ClassName, encoding.MimeType, encoding.Version.Major));
            // Skips a class that its type name does not lead to in this version: a reader would
            // make a node of another class, or none.
            if (NodesManager().X3DTypeToClass(nodeClass->X3DType, encoding.Version) == nodeClass) {
                // An exception fails this one class, named by the trace, and the loop goes on with
                // the next.
                EXPECT_NO_THROW(check(nodeClass->Create(), encoding));
            }
        }
    }
}

TEST(CatalogueFiles, AFreshNodeWritesNoField)
{
    ForEachClassAndEncoding([](const TNodeRef& node, const TEncoding& encoding) {
        const TNodeRef read = Read(Written(node, encoding), encoding);
        // Where the version's own default differs from the program's, the field is written too.
        const auto versionDefaults = VersionDefaultsOf(node->Class(), encoding.Version);
        for (const TX3DField& field : read->Fields()) {
            // These fields may be written even when unchanged, so their position is not tested.
            // Their values are still compared below.
            const bool alwaysWritten =
                field.ValueCount() > 1 || field.Is<TSFImage>() || field.Is<TSFBitMask>() ||
                std::ranges::find(versionDefaults, field.X3DName(), &TVersionDefault::Field) != versionDefaults.end();
            // A field that the reader did not meet in the file has no position, which shows that
            // the writer left it out.
            EXPECT_TRUE(alwaysWritten || field.PositionInParent() == NoPosition) << field.NiceName();
            ExpectSameValue(field, node->Field(field.X3DName()));
        }
    });
}

TEST(CatalogueFiles, EveryFieldSurvivesWritingAndReading)
{
    ForEachClassAndEncoding([](const TNodeRef& node, const TEncoding& encoding) {
        for (TX3DField& field : node->Fields())
            Alter(field, encoding.Version);

        const TNodeRef read = Read(Written(node, encoding), encoding);
        // Leaves the lambda on failure, so the comparison does not look up fields in a node of the
        // wrong class.
        ASSERT_EQ(&read->Class(), &node->Class());
        // Goes through the fields of the original, so one that was lost on the way is found by its
        // default value.
        for (const TX3DField& field : node->Fields())
            ExpectSameValue(read->Field(field.X3DName()), field);
    });
}

TEST(CatalogueFiles, XmlChildrenFindTheirFieldWithoutContainerField)
{
    RegisterX3D();
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<Appearance containerField='data'><AcousticProperties/></Appearance>", "acousticProperties"},
        {"<VolumeData containerField='data'><CartoonVolumeStyle/></VolumeData>", "renderStyle"},
        {"<Contour2D containerField='data'><ContourPolyline2D/></Contour2D>", "children"},
        {"<RigidBodyCollection containerField='data'><CollisionCollection/></RigidBodyCollection>", "collider"},
        {"<OscillatorSource containerField='data'><PeriodicWave/></OscillatorSource>", "periodicWave"}};
    for (const auto& [element, field] : cases) {
        // The outer element names "data" because `Read` looks there; the inner one names no field,
        // so the reader has to choose it from the parent and the child.
        const std::string text =
            FormatDot("<X3D version='4.0' profile='Full'><Scene><GeoMetadata>{}</GeoMetadata></Scene></X3D>", element);
        EXPECT_EQ(ChildTypes(Read(text, Encodings[3])->Field(field)).size(), 1u) << element;
    }
}

TEST(CatalogueFiles, XmlMetadataAndMotionsTakeTheContainerFieldOfTheirPlace)
{
    RegisterX3D();
    const struct {
        TX3DVersion Version;
        std::string_view Parent, Child, Field;
    } cases[] = {
        {{3, 3}, "MetadataSet", "MetadataString", "metadata"}, {{4, 0}, "MetadataSet", "MetadataString", "value"},
        {{4, 0}, "HAnimHumanoid", "HAnimMotion", "motions"},   {{4, 0}, "Humanoid", "HAnimMotion", "motions"},
        {{4, 0}, "Group", "HAnimMotion", "children"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(FormatDot("{} in {} {}", each.Child, each.Parent, each.Version.Major));
        const std::string text = FormatDot(
            "<X3D version='{}.{}' profile='Full'><Scene><GeoMetadata><{} containerField='data'><{}/></{}></GeoMetadata>"
            "</Scene></X3D>",
            each.Version.Major, each.Version.Minor, each.Parent, each.Child, each.Parent);
        const TEncoding encoding = {"model/x3d+xml", each.Version};
        const TNodeRef parent = Read(text, encoding);
        EXPECT_EQ(ChildTypes(parent->Field(each.Field)).size(), 1u);
        // The element must have no attribute at all, which shows that the writer, too, leaves out
        // a container field that follows from the place.
        EXPECT_THAT(Written(parent, encoding), testing::HasSubstr(FormatDot("<{} />", each.Child)));
    }
}

} // namespace
} // namespace tarn
