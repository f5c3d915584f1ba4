#include "formats/ifc/IfcJsonReader.h"

#include "base/Log.h"
#include "base/json/JsonDocument.h"
#include "math/NonFinite.h"

#include <array>
#include <bit>
#include <map>

namespace tarn {
namespace {

constexpr std::string_view Category = "IFC";

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> names)
{
    return std::ranges::find(names, text) != names.end();
}

/// A member that is a string, else the empty text; without the copy of `StringOr`, as each object asks for two.
std::string_view StringMember(TJsonObjectView object, std::string_view key)
{
    const std::optional<TJsonValueView> member = object.GetProperty(key);
    return member && member->IsString() ? member->AsString() : std::string_view();
}

// Empty both for an object without a type and for one whose type is not a string; the callers
// treat the two alike.
std::string_view TypeOf(TJsonObjectView object)
{
    return StringMember(object, "type");
}

// Takes a bare value, or an object that wraps one with its type: {"type": "IfcLabel", "value":
// "Door"} gives "Door". A wrapper of another type gives the empty text after a warning, and the
// load goes on.
std::string ReadText(TJsonValueView value, std::string_view path)
{
    if (!value.IsObject())
        return value.ToString();
    TJsonObjectView object = value.AsObject();
    // The nominal value of a property is taken whatever its type is called, as a property may hold
    // any measure. The comparison is with the path that WithPath builds, so it depends on the
    // class name and the key being joined by a dot.
    if (IsOneOf(TypeOf(object), {"IfcLabel", "IfcText", "IfcIdentifier", "IfcPresentableText", "IfcBoxAlignment"}) ||
        path == "IfcPropertySingleValue.nominalValue")
        return object.StringOr("value", "");
    WritelnWarning(
        Category,
        "IFC field \"{}\" is a JSON object, but not of a type we recognize as a string (like \"IfcLabel\" or "
        "\"IfcText\"), ignoring",
        path);
    return {};
}

// The same two forms as in ReadText, here for whole numbers. A wrapper without a value, or of a
// type that is not listed, counts as 0, and only the latter is warned of.
int64_t ReadInteger(TJsonValueView value, std::string_view path)
{
    if (!value.IsObject())
        return value.ToInt64();
    TJsonObjectView object = value.AsObject();
    if (IsOneOf(TypeOf(object),
                {"IfcTimeStamp", "IfcDimensionCount", "IfcCardinalPointReference", "IfcInteger", "IfcPositiveInteger"}))
        return object.Int64Or("value", 0);
    WritelnWarning(
        Category,
        "IFC field \"{}\" is a JSON object, but not of type \"IfcTimeStamp\" or \"IfcDimensionCount\", ignoring", path);
    return 0;
}

bool ReadBoolean(TJsonValueView value, std::string_view path)
{
    if (!value.IsObject())
        return value.ToBoolean();
    TJsonObjectView object = value.AsObject();
    if (IsOneOf(TypeOf(object), {"IfcLogical", "IfcBoolean"}))
        return object.BooleanOr("value", false);
    WritelnWarning(Category, "IFC field \"{}\" is a JSON object, but not of type \"IfcLogical\", ignoring", path);
    return false;
}

// The number is narrowed from the document's precision to a float, which may leave it infinite;
// ReadAttribute therefore passes the result through Finite before it stores it.
float ReadFloat(TJsonValueView value, std::string_view path)
{
    if (!value.IsObject())
        return static_cast<float>(value.ToNumber());
    TJsonObjectView object = value.AsObject();
    if (IsOneOf(TypeOf(object), {"IfcPositiveLengthMeasure", "IfcNonNegativeLengthMeasure", "IfcLengthMeasure",
                                 "IfcReal", "IfcAreaMeasure", "IfcParameterValue"}))
        return static_cast<float>(object.NumberOr("value", 0));
    WritelnWarning(Category,
                   "IFC field \"{}\" is a JSON object, but not of type \"IfcReal\" or \"IfcLengthMeasure\" or "
                   "\"IfcPositiveLengthMeasure\", ignoring",
                   path);
    return 0;
}

/// The array that holds a vector's components, or null after a warning.
std::optional<TJsonArrayView> VectorItems(TJsonValueView value, std::string_view path, std::string_view listMember,
                                          std::string_view objectMessage)
{
    // Three shapes are accepted: a bare array [1, 2, 3], an IfcCartesianPoint with "coordinates",
    // and an object without a type that holds the array under `listMember`.
    if (value.IsArray())
        return value.AsArray();
    if (value.IsObject()) {
        TJsonObjectView object = value.AsObject();
        const std::string_view type = TypeOf(object);
        // The member name also tells which kind of vector is asked for: "parameterValues" comes
        // with the float vectors, so a point is not accepted where a vector of integers is read.
        if (type == "IfcCartesianPoint" && listMember == "parameterValues")
            if (std::optional<TJsonArrayView> coordinates = object.FindArray("coordinates"))
                return coordinates;
        if (type.empty())
            if (std::optional<TJsonArrayView> items = object.FindArray(listMember))
                return items;
        WritelnWarning(Category, "Cannot read vector: IFC field \"{}\" is a JSON object, but not of type {}", path,
                       objectMessage);
        return std::nullopt;
    }
    WritelnWarning(Category, "Cannot read vector: IFC field \"{}\" is not a JSON array or object", path);
    return std::nullopt;
}

// Shared by float and integer vectors; the scalar type of TVector decides, while compiling, which
// list member is looked for and which reader converts the components.
template <class TVector>
TVector ReadVector(TJsonValueView value, std::string_view path)
{
    TVector vector;
    using TScalar = typename TVector::TScalar;
    constexpr bool integers = std::is_integral_v<TScalar>;
    std::optional<TJsonArrayView> items =
        integers ? VectorItems(value, path, "positiveIntegers", "\"IfcCartesianPoint\"")
                 : VectorItems(value, path, "parameterValues", "\"IfcCartesianPoint\" or with \"parameterValues\"");
    if (!items)
        return vector;
    // The shorter of the two lengths counts: [1, 2] read into three dimensions sets the first two
    // components and leaves the third as the vector was constructed, and a fourth number in the
    // file is not looked at.
    for (size_t i = 0; i < std::min<size_t>(TVector::Dimensions, items->size()); ++i) {
        if constexpr (integers)
            vector[i] = static_cast<TScalar>(ReadInteger((*items)[i], path));
        else
            vector[i] = ReadFloat((*items)[i], path);
    }
    return vector;
}

/// The first object that gave each identifier, in one array probed in place: a model has about as many
/// identifiers as objects, and a table of linked nodes would spread them over more memory than the caches hold,
/// where each reference then costs several misses. The keys are the objects' own GlobalIds, which stay as they are
/// while the document is read.
class TIdentifierTable {
public:
    // Makes room for `count` identifiers at a table no more than half full: 100 of them ask for
    // 200 slots, which is rounded up to 256. A count of 0 leaves an empty table empty.
    void Reserve(size_t count)
    {
        if (count * 2 > FSlots.size())
            Rehash(std::bit_ceil(std::max<size_t>(count * 2, 16)));
    }

    /// Does nothing when the identifier is there already.
    void Insert(std::string_view id, TIfcEntity& entity)
    {
        // Checked before probing, for two reasons: Probe needs at least one free slot to stop at,
        // and a slot found before the table grows would belong to the old array. With 16 slots the
        // ninth identifier asks for 18, so the table doubles to 32; an empty table starts at 16.
        if ((FCount + 1) * 2 > FSlots.size())
            Rehash(std::max<size_t>(FSlots.size() * 2, 16));
        const size_t hash = std::hash<std::string_view>()(id);
        TSlot& slot = FSlots[Probe(id, hash)];
        if (slot.Entity)
            return;
        slot = {hash, id, &entity};
        ++FCount;
    }

    // Null when no object with this identifier has been entered. The empty table is answered here,
    // as Probe cannot work on an array without slots.
    TIfcEntity* Find(std::string_view id) const
    {
        return FSlots.empty() ? nullptr : FSlots[Probe(id, std::hash<std::string_view>()(id))].Entity;
    }

private:
    // The hash is kept beside the key, so that Rehash need not compute it again, and so that Probe
    // compares texts only where the whole hashes agree.
    struct TSlot {
        size_t Hash = 0;
        std::string_view Id;
        /// Null for a free slot.
        TIfcEntity* Entity = nullptr;
    };

    /// The slot of the identifier, or the free one where it would go.
    size_t Probe(std::string_view id, size_t hash) const
    {
        // Works as a mask only because the number of slots is a power of two, which Reserve and
        // Insert both see to.
        const size_t mask = FSlots.size() - 1;
        size_t index = hash & mask;
        // Goes on to the neighbouring slot, around the end of the array, until it meets the
        // identifier or a free slot. With 16 slots, a hash that ends in 15 tries slot 15, then 0,
        // then 1. A free slot proves the identifier absent, because entries are never removed; a
        // removal would have to keep such chains whole.
        while (FSlots[index].Entity && (FSlots[index].Hash != hash || FSlots[index].Id != id))
            index = (index + 1) & mask;
        return index;
    }

    // The new size has to be a power of two and greater than the number of entries, or the search
    // for a free slot would not end.
    void Rehash(size_t size)
    {
        std::vector<TSlot> old = std::exchange(FSlots, std::vector<TSlot>(size));
        for (const TSlot& slot : old)
            if (slot.Entity) {
                size_t index = slot.Hash & (size - 1);
                // No identifiers are compared here: those in the old table already differ from one
                // another, so the first free slot will do.
                while (FSlots[index].Entity)
                    index = (index + 1) & (size - 1);
                FSlots[index] = slot;
            }
    }

    std::vector<TSlot> FSlots;
    size_t FCount = 0;
};

// Reads one document and is then used up, since Load gives its file away. It keeps views into the
// document's text, so the document has to stay alive while it works.
class TIfcJsonReader {
public:
    std::unique_ptr<TIfcFile> Load(TJsonValueView json)
    {
        if (!json.IsObject())
            throw EInvalidIfc("Top-level JSON object expected");
        TJsonObjectView top = json.AsObject();

        // Two layouts are told apart by this type: the project itself as the outermost object,
        // with the model nested in it, or a header with a flat "data" list. An unknown type is
        // read as the second, after a warning.
        const std::string_view type = TypeOf(top);
        if (type == "IfcProject") {
            FFile->Project = &FFile->Add(TIfcClassId::Project);
            Fill(*FFile->Project, top);
        } else {
            if (type != "IFC.JSON" && type != "ifcJSON")
                WritelnWarning(Category,
                               "Top-level JSON object should have \"type\" = \"IfcProject\", \"IFC.JSON\", "
                               "\"ifcJSON\", but is \"{}\"",
                               type);
            FillFile(top);
        }
        // Has to follow the reading of the whole document, as an object may be referred to long
        // before it is given, and only now does a missing identifier mean that there is no such
        // object.
        ResolveReferences();
        WarnOfUnread();
        WarnOfNonFinite(Category, FNonFinite);
        // The move is written out because a member, unlike a local variable, is not moved from by
        // a plain return.
        return std::move(FFile);
    }

private:
    void FillFile(TJsonObjectView top)
    {
        const std::array<std::pair<std::string_view, std::string*>, 6> fields{{
            {"EncodingType", &FFile->EncodingType},
            {"Version", &FFile->Version},
            {"SchemaIdentifier", &FFile->SchemaIdentifier},
            {"OriginatingSystem", &FFile->OriginatingSystem},
            {"PreprocessorVersion", &FFile->PreprocessorVersion},
            {"TimeStamp", &FFile->TimeStamp},
        }};
        // The members are taken in the order of the file. A "data" that is not an array goes on to
        // the comparison with the header names, matches none of them and is passed over.
        for (const auto& [key, value] : top) {
            if (key == "data" && value.IsArray()) {
                ReadData(value.AsArray());
                continue;
            }
            for (const auto& [name, field] : fields)
                if (SameText(key, name))
                    WithPath("IfcFile", key, [&, &field = field, &value = value](const std::string& path) {
                        *field = ReadText(value, path);
                    });
        }
    }

    void ReadData(TJsonArrayView items)
    {
        // A second list would be added to the first and the project chosen again, so it ends the
        // load instead.
        if (FHasData)
            throw EInvalidIfc("Duplicate \"data\" field in IFC file");
        FHasData = true;
        // Most items of the data carry an identifier.
        FIdentifiers.Reserve(items.size());
        // The items may be of any persistent class, and strings among them are taken as
        // references. The list is kept in the reader, as ResolveReferences starts its walk from
        // it.
        ReadListItems(FData, TIfcClassId::Persistent, items, "IfcFile.data");
        FFile->Project = &ProjectFromDataList(FData);
    }

    /// Runs `read` with the path of a field, "IfcWall.representation", and adds that path to the message of a
    /// conversion error. Each level of nesting keeps one text for its paths, as making one for every member of
    /// every object would cost more than reading the member.
    template <class TRead>
    void WithPath(std::string_view className, std::string_view member, TRead&& read)
    {
        if (FPaths.size() <= FDepth)
            FPaths.resize(FDepth + 1);
        std::string& path = FPaths[FDepth];
        path.assign(className).append(".").append(member);
        // Raised before the member is read, so that a call nested in `read` writes to the text of
        // the next level and not over this one. Outside of any call the depth is 0.
        ++FDepth;
        try {
            read(std::as_const(path));
        } catch (const EJsonError& error) {
            // Lowered on the way out through an error too: Fill catches conversion errors further
            // up and goes on with the next member, which must find the depth that it started from.
            --FDepth;
            throw EInvalidIfc("{} (field \"{}\")", error.Message(), path);
        } catch (...) {
            --FDepth;
            throw;
        }
        --FDepth;
    }

    // Reads the members of one object into an entity that is already part of the file. Objects
    // nested in it are read completely before the next member is, so the recursion goes as deep as
    // the document nests.
    void Fill(TIfcEntity& entity, TJsonObjectView object)
    {
        const TIfcSchema& schema = TIfcSchema::Get();
        entity.Reserve(object.Count());
        for (const auto& [key, value] : object) {
            if (key == "type")
                continue;
            // Looked up by the class of the entity and not by the type text in the object, which
            // may be missing where the class was taken from the attribute that holds the object.
            const TIfcAttribute* attribute = schema.FindAttribute(entity.ClassId(), key);
            if (!attribute) {
                // The identifier is a field of the entity itself and not an attribute in the
                // schema, so it is caught here, before the member would be noted as unread.
                if (SameText(key, "GlobalId"))
                    WithPath(entity.Class().IfcName, key,
                             [&, &value = value](const std::string& path) { entity.GlobalId = ReadText(value, path); });
                else
                    NoteUnread(entity.ClassId(), key);
                continue;
            }
            WithPath(entity.Class().IfcName, key, [&, &value = value](const std::string& path) {
                // A member of an unexpected shape costs that member, never the model.
                try {
                    ReadAttribute(entity, *attribute, value, path);
                } catch (const EJsonError& error) {
                    WritelnWarning(Category,
                                   "IFC field \"{}\" is not of the kind that IFC defines for it ({}), ignoring", path,
                                   error.Message());
                }
            });
        }
        if (!entity.GlobalId.empty())
            FIdentifiers.Insert(entity.GlobalId, entity);
    }

    /// Members that the file gives an entity and that nothing reads, each once. Those that say nothing of what is
    /// shown are not noted: the relation back to the objects that a property set describes, which is read from
    /// their side, and the identification of a person or an organization.
    void NoteUnread(TIfcClassId id, std::string_view key)
    {
        constexpr std::string_view quiet[] = {"propertyDefinitionOf", "definesOccurrence", "id", "identification"};
        if (std::ranges::find(quiet, key) != std::end(quiet))
            return;
        std::vector<std::string>& keys = FUnread[id];
        // Searched one by one, as this list holds only the differing names for one class; a name
        // that thousands of objects share is stored once.
        if (std::ranges::find(keys, key) == keys.end())
            keys.emplace_back(key);
    }

    // Gives one warning for each class with such members, with their names in the order in which
    // they were first met.
    void WarnOfUnread() const
    {
        for (const auto& [id, keys] : FUnread) {
            std::string list;
            for (const std::string& key : keys)
                list.append(list.empty() ? "" : ", ").append(key);
            WritelnWarning(Category, "{} has members that are not read: {}", TIfcSchema::Get().Class(id).IfcName, list);
        }
    }

    /// A number that is infinite or past the range of a float is read as 0, and counted for one warning.
    template <class T>
    T Finite(T value)
    {
        FNonFinite += ZeroNonFiniteNumbers(value);
        return value;
    }

    // Makes a converter of the form that ReadValues calls for each item. It holds a pointer to the
    // reader, for the count that Finite keeps, so it may not outlive the reader.
    template <class TVector>
    auto FiniteVector()
    {
        return [this](TJsonValueView item, std::string_view path) { return Finite(ReadVector<TVector>(item, path)); };
    }

    void ReadAttribute(TIfcEntity& entity, const TIfcAttribute& attribute, TJsonValueView value,
                       const std::string& path)
    {
        const TIfcAttributeId id = attribute.Id;
        switch (attribute.Kind) {
        case TIfcKind::Text: entity.Set(id, ReadText(value, path)); break;
        case TIfcKind::Float: entity.Set(id, Finite(ReadFloat(value, path))); break;
        case TIfcKind::Integer: entity.Set(id, ReadInteger(value, path)); break;
        case TIfcKind::Boolean: entity.Set(id, ReadBoolean(value, path)); break;
        case TIfcKind::Enumeration: {
            // The name is turned into the index that the schema gives it, and the index is what
            // the entity stores. A name that the schema does not know throws before anything is
            // set.
            const std::string name = value.ToString();
            const auto index = TIfcSchema::Get().FindEnumerationValue(attribute.Enumeration, name);
            if (!index)
                throw EInvalidIfc("Invalid value \"{}\" of enumeration {} (field \"{}\")", name,
                                  TIfcSchema::Get().EnumerationName(attribute.Enumeration), path);
            entity.SetEnumeration(id, *index);
            break;
        }
        case TIfcKind::Vector3:
            // A single vector is accepted as an array only, while the items of a vector list may
            // also take the object forms that VectorItems knows.
            if (value.IsArray())
                entity.Set(id, Finite(ReadVector<TVector3>(value, path)));
            else
                WarnShape(path);
            break;
        case TIfcKind::TextList: ReadValues<std::string>(entity, id, value, path, ReadText); break;
        case TIfcKind::IntegerList: ReadValues<TIfcInteger>(entity, id, value, path, ReadInteger); break;
        case TIfcKind::Vector2List: ReadValues<TVector2>(entity, id, value, path, FiniteVector<TVector2>()); break;
        case TIfcKind::Vector3List: ReadValues<TVector3>(entity, id, value, path, FiniteVector<TVector3>()); break;
        case TIfcKind::Integer3List:
            ReadValues<TIfcIntegerTriple>(entity, id, value, path, ReadVector<TIfcIntegerTriple>);
            break;
        case TIfcKind::Objects:
            WritelnWarning(Category, "IFC field \"{}\" holds objects of any class, which are not read, ignoring", path);
            break;
        case TIfcKind::Reference: ReadReference(entity, attribute, value, path); break;
        case TIfcKind::References: ReadReferences(entity, attribute, value, path); break;
        }
    }

    static void WarnShape(std::string_view path)
    {
        WritelnWarning(Category, "IFC field \"{}\" does not hold a JSON array, ignoring", path);
    }

    // Converts a list item by item, with `convert` called on the item and the path. The list
    // replaces what the attribute held, so of a member given twice the last one that converts
    // counts.
    template <class T, class TConvert>
    static void ReadValues(TIfcEntity& entity, TIfcAttributeId id, TJsonValueView value, const std::string& path,
                           TConvert convert)
    {
        if (!value.IsArray()) {
            WarnShape(path);
            return;
        }
        // Made whole before it is set, so that an item that does not convert leaves the attribute as it was.
        std::vector<T> list;
        list.reserve(value.AsArray().size());
        for (TJsonValueView item : value.AsArray()) {
            // Some exporters write a list of indices as lists of them, like the faces that they index. A point
            // index is another matter: one written as triples is the normal index of the first IFC 4 schema under
            // the later name, and taken as points it would scramble the faces.
            if constexpr (std::is_same_v<T, TIfcInteger>)
                if (item.IsArray()) {
                    if (id == TIfcAttributeId::PolygonalFaceSet_PnIndex ||
                        id == TIfcAttributeId::TriangulatedFaceSet_PnIndex) {
                        WritelnWarning(Category,
                                       "IFC field \"{}\" holds lists, where it is a flat list of point numbers: "
                                       "it is not applied, and the faces name the points themselves",
                                       path);
                        return;
                    }
                    // One level of nesting is flattened in order: [[1, 2, 3], [3, 2, 4]] becomes
                    // 1, 2, 3, 3, 2, 4. Flat items and nested lists may be mixed in one array.
                    for (TJsonValueView inner : item.AsArray())
                        list.push_back(convert(inner, path));
                    continue;
                }
            list.push_back(convert(item, path));
        }
        entity.Edit<std::vector<T>>(id) = std::move(list);
    }

    void ReadReference(TIfcEntity& entity, const TIfcAttribute& attribute, TJsonValueView given,
                       const std::string& path)
    {
        TJsonValueView value = given;
        // Has to come before the general treatment of arrays: an angle such as [51, 30, 0] is one
        // value in several parts, and would be refused below as an array with more than one item.
        if (value.IsArray() && attribute.Class == TIfcClassId::CompoundPlaneAngleMeasure) {
            entity.Set(attribute.Id, &ReadPlaneAngle(value.AsArray(), path));
            return;
        }
        if (value.IsArray()) {
            TJsonArrayView items = value.AsArray();
            // An empty array says that there is no reference, and is stored as a null one; an
            // array of one item is read as if the item stood there alone.
            if (items.empty()) {
                entity.Set(attribute.Id, static_cast<TIfcEntity*>(nullptr));
                return;
            }
            if (items.size() > 1) {
                WritelnWarning(Category, "IFC field \"{}\" is a JSON array with more than 1 item, ignoring", path);
                return;
            }
            value = items.front();
        }

        if (value.IsObject()) {
            // The class of the attribute is handed on, so an object without a type can still be
            // read here. One that names its own type may turn out to be of another class, and is
            // then not set.
            TIfcEntity* referenced = MakeEntity(value.AsObject(), attribute.Class, path);
            if (referenced && referenced->IsA(attribute.Class))
                entity.Set(attribute.Id, referenced);
        } else if (value.IsString()) {
            entity.Set(attribute.Id, ReferenceById(value.AsString(), attribute.Class));
        } else {
            WarnNotObject(path);
        }
    }

    // Takes a whole array, or a single object or string as a list of one. What is read is added to
    // the list that the attribute has, where ReadValues would replace it.
    void ReadReferences(TIfcEntity& entity, const TIfcAttribute& attribute, TJsonValueView value,
                        const std::string& path)
    {
        auto& list = entity.Edit<std::vector<TIfcEntity*>>(attribute.Id);
        if (value.IsArray()) {
            ReadListItems(list, attribute.Class, value.AsArray(), path);
        } else if (value.IsObject()) {
            // No class is suggested for an item of a list, so an object without a type is refused
            // by MakeEntity with a warning; the same holds in ReadListItems.
            TIfcEntity* item = MakeEntity(value.AsObject(), std::nullopt, path);
            if (item && !item->IsA(attribute.Class))
                WritelnWarning("",
                               "IFC array item of class {} (inside IFC field \"{}\") is not of the expected class "
                               "({}), ignoring",
                               item->Class().ClassName(), path, TIfcSchema::Get().Class(attribute.Class).ClassName());
            else if (item)
                list.push_back(item);
        } else if (value.IsString()) {
            if (TIfcEntity* item = ReferenceById(value.AsString(), attribute.Class))
                list.push_back(item);
        } else {
            WarnNotObject(path);
        }
    }

    static void WarnNotObject(std::string_view path)
    {
        WritelnWarning(Category, "IFC field \"{}\" is expected to be a JSON object or array, because it is a class",
                       path);
    }

    TIfcEntity& ReadPlaneAngle(TJsonArrayView items, std::string_view path)
    {
        using enum TIfcAttributeId;
        constexpr TIfcAttributeId parts[] = {CompoundPlaneAngleMeasure_Degrees, CompoundPlaneAngleMeasure_Minutes,
                                             CompoundPlaneAngleMeasure_Seconds, CompoundPlaneAngleMeasure_MicroSeconds};
        TIfcEntity& angle = FFile->Add(TIfcClassId::CompoundPlaneAngleMeasure);
        // The numbers are matched to the parts by position, and an angle may be shorter: [51, 30]
        // sets degrees and minutes and leaves the other two unset. Numbers after the fourth are
        // not read.
        for (size_t i = 0; i < std::min(std::size(parts), items.size()); ++i)
            angle.Set(parts[i], ReadInteger(items[i], path));
        return angle;
    }

    void ReadListItems(std::vector<TIfcEntity*>& list, TIfcClassId itemClass, TJsonArrayView items,
                       std::string_view path)
    {
        list.reserve(list.size() + items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            TJsonValueView value = items[i];
            TIfcEntity* item = nullptr;
            if (value.IsObject())
                item = MakeEntity(value.AsObject(), std::nullopt, path);
            else if (value.IsString())
                item = ReferenceById(value.AsString(), itemClass);
            else
                WritelnWarning(Category,
                               "IFC array item {} (inside IFC field \"{}\") not a JSON object or string, ignoring", i,
                               path);
            // The reason has been reported by now, either just above or in the method that
            // returned null.
            if (!item)
                continue;
            if (item->IsA(itemClass))
                list.push_back(item);
            else
                WritelnWarning("",
                               "IFC array item of class {} (index {}, inside IFC field \"{}\") is not of the expected "
                               "class ({}), ignoring",
                               item->Class().ClassName(), i, path, TIfcSchema::Get().Class(itemClass).ClassName());
        }
    }

    // The type that the object names comes first, then the class that the caller expects; without
    // either, or with a type that the schema does not know, the result is null after a warning.
    // The caller still has to check the class of what it gets.
    TIfcEntity* MakeEntity(TJsonObjectView object, std::optional<TIfcClassId> expected, std::string_view path)
    {
        const std::string_view type = TypeOf(object);
        TIfcClassId classId;
        if (!type.empty()) {
            const TIfcClass* found = TIfcSchema::Get().FindIfcType(type);
            if (!found) {
                WritelnWarning(Category,
                               "IFC type \"{}\" (inside IFC field \"{}\") is not implemented as a class, ignoring",
                               type, path);
                return nullptr;
            }
            classId = found->Id;
        } else if (expected) {
            classId = *expected;
        } else {
            WritelnWarning(Category,
                           "IFC class (inside IFC field \"{}\") does not have \"type\" specified and none could be "
                           "guessed, ignoring",
                           path);
            return nullptr;
        }

        // An object with a "ref" is a reference and not a new entity: {"type": "IfcWall", "ref":
        // "a1"} leads to the object with the identifier a1, and its other members are not read.
        if (const std::string_view ref = StringMember(object, "ref"); !ref.empty())
            return ReferenceById(ref, classId);
        TIfcEntity& entity = FFile->Add(classId);
        Fill(entity, object);
        return &entity;
    }

    /// The object of this identifier, or a stand-in for it when the document has not given it yet.
    TIfcEntity* ReferenceById(std::string_view id, TIfcClassId expected)
    {
        if (TIfcEntity* found = FIdentifiers.Find(id)) {
            if (found->IsA(expected))
                return found;
            WarnNotOfClass(id, expected);
            return nullptr;
        }
        TIfcEntity& placeholder = FFile->Add(expected);
        if (FStandIns.size() <= placeholder.Index())
            FStandIns.resize(placeholder.Index() + 1);
        FStandIns[placeholder.Index()] = id;
        return &placeholder;
    }

    static void WarnNotOfClass(std::string_view id, TIfcClassId expected)
    {
        WritelnWarning(Category, "IFC reference \"{}\" to class {} is not of the expected class, ignoring", id,
                       TIfcSchema::Get().Class(expected).ClassName());
    }

    /// The object that a stand-in stands for, of the stand-in's class; else the stand-in, left empty.
    TIfcEntity* Resolve(TIfcEntity& placeholder)
    {
        std::string_view& id = FStandIns[placeholder.Index()];
        TIfcEntity* found = FIdentifiers.Find(id);
        if (!found) {
            WritelnWarning(Category, "IFC reference \"{}\" (class \"{}\") not found, leaving unresolved", id,
                           placeholder.Class().ClassName());
            id = {};
            return &placeholder;
        }
        if (!found->IsA(placeholder.ClassId())) {
            WarnNotOfClass(id, placeholder.ClassId());
            id = {};
            return nullptr;
        }
        return found;
    }

    // Walks over the entities with a stack of its own instead of recursion, since references may
    // form long chains. The set of visited ones lets each entity be handled once, so that
    // references that lead in a circle come to an end.
    void ResolveReferences()
    {
        std::vector<TIfcEntity*> stack;
        // Made after reading is done, when the file has all its entities: resolving replaces
        // pointers and adds no entities.
        TIfcEntitySet visited(*FFile);
        const auto visit = [&](TIfcEntity* entity) {
            if (visited.Insert(*entity))
                stack.push_back(entity);
        };
        // An item is left as it is when it has been resolved already, or dropped when it cannot be.
        const auto resolved = [&](TIfcEntity* item) {
            if (IsStandIn(*item))
                item = Resolve(*item);
            if (item)
                visit(item);
            return item;
        };
        // Resolved in place first, then dropped: the test of an erase may not change what it tests.
        const auto resolveList = [&](std::vector<TIfcEntity*>& list) {
            for (TIfcEntity*& item : list)
                item = resolved(item);
            std::erase(list, nullptr);
        };

        if (FHasData)
            resolveList(FData);
        else if (FFile->Project)
            visit(FFile->Project);

        while (!stack.empty()) {
            // Refers to the entity and not to the place on the stack, so it stays good after the
            // pop and while resolving pushes more.
            TIfcEntity& entity = *stack.back();
            stack.pop_back();
            for (const TIfcAttribute* attribute : entity.Class().Attributes)
                if (attribute->Kind == TIfcKind::References) {
                    if (auto* list = entity.Find(attribute->Id))
                        resolveList(std::get<std::vector<TIfcEntity*>>(*list));
                } else if (attribute->Kind == TIfcKind::Reference) {
                    if (TIfcEntity* item = entity.Reference(attribute->Id); item && IsStandIn(*item)) {
                        // A target of another class leaves the empty stand-in where it was.
                        TIfcEntity* target = Resolve(*item);
                        entity.Set(attribute->Id, target ? target : item);
                        visit(target ? target : item);
                    } else if (item) {
                        visit(item);
                    }
                }
        }
    }

    /// Whether the entity stands for one that the document had not given when it was referred to.
    bool IsStandIn(const TIfcEntity& entity) const
    {
        return entity.Index() < FStandIns.size() && !FStandIns[entity.Index()].empty();
    }

    std::unique_ptr<TIfcFile> FFile = std::make_unique<TIfcFile>();
    TIdentifierTable FIdentifiers;
    /// For each entity that stands in for another, the identifier of that; empty for the others, and for a stand-in
    /// once it is known that there is nothing for it to stand for. These, like the document, last while it is read.
    std::vector<std::string_view> FStandIns;
    // Set once the data list has been met; it refuses a second one, and tells ResolveReferences
    // where to start.
    bool FHasData = false;
    std::vector<TIfcEntity*> FData;
    /// By class.
    std::map<TIfcClassId, std::vector<std::string>> FUnread;
    // How many numbers Finite has replaced in the whole document, reported once by Load.
    size_t FNonFinite = 0;
    std::vector<std::string> FPaths;
    // The number of WithPath calls under way, which is also the index of the text in FPaths that
    // the next one uses.
    size_t FDepth = 0;
};

} // namespace

// The reader lives for this one call, and its tables of views into the document go with it; the
// file that it returns belongs to the caller.
std::unique_ptr<TIfcFile> IfcJsonLoad(const TJsonDocument& json)
{
    return TIfcJsonReader().Load(json.Root());
}

} // namespace tarn
