/*
 * Serialises an IFC model straight to an output stream in one pass. Save first collects the
 * entities that get a full record in the "data" array, then writes them in turn; Write and
 * WriteAttribute call each other to follow references, and two entity sets decide at each meeting
 * whether a full object or a reference goes out. Layout is kept apart in a small text writer that
 * tracks nesting and separators, so the entity code only has to emit keys, values and brackets in
 * a valid order. Saving can change the model, because missing GlobalIds are filled in on the way.
 */
#include "formats/ifc/IfcJsonWriter.h"

#include "base/Log.h"
#include "base/json/Json.h"
#include "base/stream/OutputStream.h"
#include "base/text/Strings.h"
#include "formats/ifc/IfcFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarn {
namespace {

/// Appends JSON text a value at a time: each member or item on a line of its own, two spaces a level, the closing
/// bracket under the line that opened it, and "[]" or "{}" for an empty container.
class TJsonTextWriter {
public:
    explicit TJsonTextWriter(TOutputStream& out) : FOut(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    /// The value that follows is this member's.
    void Key(std::string_view key)
    {
        // The key takes the comma, line break and indent that its value would otherwise write.
        // With FKeyWritten set, the next NextItem call writes nothing, so the value lands on the
        // same line after ": ".
        NextItem();
        WriteQuoted(key);
        FOut.Write(": ");
        FKeyWritten = true;
    }

    // Pass literals as std::string_view explicitly: a bare const char* converts to bool by a
    // standard conversion, which wins over this overload, and the output would be true instead of
    // the text.
    void Value(std::string_view text)
    {
        NextItem();
        WriteQuoted(text);
    }
    void Value(bool value)
    {
        NextItem();
        FOut.Write(value ? "true" : "false");
    }
    void Value(int64_t value)
    {
        NextItem();
        FOut.WriteInteger(value);
    }
    /// The fewest digits that read back as the same float.
    void Value(float value)
    {
        NextItem();
        // JSON has no number for these, so they go out as strings. NaN is tested first because NaN
        // < 0 is false and it would otherwise come out as "Infinity".
        if (!std::isfinite(value)) {
            WriteQuoted(std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity"));
            return;
        }
        // The shortest form of a float fits well within 32 characters, so the error code of
        // to_chars is not looked at. A whole value gets no decimal point: 1.0f is written as 1,
        // and 0.1f as 0.1.
        char buffer[32];
        FOut.Write(std::string_view(buffer, std::to_chars(buffer, std::end(buffer), value).ptr));
    }

    template <class TVector>
    void Vector(const TVector& vector)
    {
        // Each component takes a line of its own, like the items of any other array. The integer
        // case widens to int64_t exactly, since a plain int would be ambiguous between the bool,
        // int64_t and float overloads.
        BeginArray();
        for (int i = 0; i < TVector::Dimensions; ++i)
            if constexpr (std::is_integral_v<typename TVector::TScalar>)
                Value(int64_t{vector[i]});
            else
                Value(vector[i]);
        EndArray();
    }

    template <class TValue>
    void Member(std::string_view key, const TValue& value)
    {
        Key(key);
        Value(value);
    }

private:
    void Open(char opener)
    {
        // Runs before the level is raised, so the bracket is placed as an item of the enclosing
        // container. FFirst then describes the inside of the new one.
        NextItem();
        FOut.Write(opener);
        FFirst = true;
        ++FLevel;
    }

    void Close(char closer)
    {
        // Lowered before Indent so that the closing bracket lines up with the line that opened it.
        // If FFirst is still true nothing was written inside, and the bracket follows directly,
        // giving "[]" or "{}".
        --FLevel;
        if (!FFirst) {
            FOut.Write(FileLineEnding);
            Indent();
        }
        FOut.Write(closer);
        // The container just closed is itself an item of its parent, so whatever comes next there
        // needs a comma.
        FFirst = false;
    }

    /// Separates the coming value from the one before it, unless it follows its own key.
    void NextItem()
    {
        // The exchange clears the flag as it reads it, so one key covers exactly one value. FFirst
        // needs no change here, as Key has already made it false.
        if (std::exchange(FKeyWritten, false))
            return;
        // The outermost value has no separator or line break before it.
        if (FLevel > 0) {
            if (!FFirst)
                FOut.Write(',');
            FOut.Write(FileLineEnding);
            Indent();
        }
        FFirst = false;
    }

    /// A line of a deep model starts with many levels, which go out as a few runs rather than two spaces at a time.
    void Indent()
    {
        constexpr std::string_view Spaces = "                                                                ";
        for (size_t left = 2 * static_cast<size_t>(FLevel); left > 0;) {
            const size_t run = std::min(left, Spaces.size());
            FOut.Write(Spaces.substr(0, run));
            left -= run;
        }
    }

    /// Most texts of a model are plain and are written as they are; the others are escaped as JSON asks.
    void WriteQuoted(std::string_view text)
    {
        // Bytes of multi-byte UTF-8 characters fail this test whether char is signed (negative,
        // below the space) or unsigned (above '}'), so such text takes the escaping path too.
        const bool plain =
            std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '}' && c != '"' && c != '\\'; });
        if (!plain) {
            // StringQuote supplies the surrounding quotes itself, so none are added here.
            FOut.Write(TJson::StringQuote(text));
            return;
        }
        FOut.Write('"');
        FOut.Write(text);
        FOut.Write('"');
    }

    TOutputStream& FOut;
    int FLevel = 0;
    // True while the innermost open container has no item yet. One flag is enough for all levels:
    // Open sets it, and Close resets it to false for the parent.
    bool FFirst = true;
    bool FKeyWritten = false;
};

// Good for one Save only, as FWritten is not emptied and a second run would turn entities that
// have a GlobalId into references.
class TIfcJsonWriter {
public:
    TIfcJsonWriter(TIfcFile& file, TOutputStream& out) : FFile(file), FJson(out), FData(file), FWritten(file) {}

    void Save()
    {
        // FData must be complete before the first Write, so that an entity early in the list
        // already refers to a later one by reference instead of writing it in full.
        const std::vector<TIfcEntity*> data = FFile.CreateDataList();
        for (const TIfcEntity* entity : data)
            FData.Insert(*entity);

        FJson.BeginObject();
        FJson.Member("type", std::string_view("IFC.JSON"));
        const std::pair<std::string_view, const std::string*> fields[] = {
            {"encodingType", &FFile.EncodingType},
            {"originatingSystem", &FFile.OriginatingSystem},
            {"preprocessorVersion", &FFile.PreprocessorVersion},
            {"schemaIdentifier", &FFile.SchemaIdentifier},
            {"timeStamp", &FFile.TimeStamp},
            {"version", &FFile.Version},
        };
        for (const auto& [key, value] : fields)
            if (!value->empty())
                FJson.Member(key, std::string_view(*value));

        FJson.Key("data");
        FJson.BeginArray();
        for (TIfcEntity* entity : data)
            Write(*entity, true);
        FJson.EndArray();
        FJson.EndObject();
    }

private:
    void Write(TIfcEntity& entity, bool full)
    {
        FJson.BeginObject();
        FJson.Member("type", std::string_view(entity.Class().IfcName));
        // An entity already written is a reference if it has a GlobalId. One not yet written is a
        // reference only when it has its own place in "data" and this is not that place. So a
        // "data" entity met first inside another gives a "ref", then its full record on its own
        // turn, while an entity outside "data" is written in full at its first use.
        const bool asReference = FWritten.Contains(entity) ? !entity.GlobalId.empty() : FData.Contains(entity) && !full;
        if (asReference) {
            FJson.Member("ref", std::string_view(entity.GlobalId));
            FJson.EndObject();
            return;
        }
        // Inserted before the attributes are visited, so that a cycle leading back here finds the
        // entity already written. Insert fails only for a repeated entity with no GlobalId, which
        // has nothing to be referred to by.
        if (!FWritten.Insert(entity))
            throw EInvalidIfc("IFC instance of \"{0}\" (GUID \"{1}\") was already saved to IFC file.\r\n"
                              "  If the GUID is empty then maybe the {0} class, or one of things that contain it in "
                              "IFC file, needs WantsGlobalId = true.\r\n"
                              "  If GUID is not empty, then our logic to avoid writing full class more than once (and "
                              "avoid infinite recursion when writing) is faulty.\r\n"
                              "  Report a bug with testcase either way.",
                              entity.Class().ClassName(), entity.GlobalId);
        // Done before the attributes are written, because objects nested below may refer back to
        // this one and need its id.
        if (entity.GlobalId.empty() && entity.Class().WantsGlobalId)
            entity.GlobalId = FFile.NewGlobalId(entity);

        // GlobalId belongs to every class, and comes where its name puts it among the attributes, which are sorted.
        const auto& attributes = entity.Class().Attributes;
        // The first attribute whose name sorts after "GlobalId". With Description and Name this is
        // Name, so globalId goes between the two.
        const auto globalIdAt = std::ranges::partition_point(
            attributes, [](const TIfcAttribute* attribute) { return CompareText(attribute->Name, "GlobalId") <= 0; });
        for (auto at = attributes.begin(); at != attributes.end(); ++at) {
            if (at == globalIdAt && !entity.GlobalId.empty())
                FJson.Member("globalId", std::string_view(entity.GlobalId));
            const TIfcAttribute& attribute = **at;
            if (const TIfcValue* value = entity.Find(attribute.Id))
                WriteAttribute(attribute, *value);
            else if (attribute.Presence == TIfcPresence::Always || attribute.IsValueHolder())
                WriteAttribute(attribute, TIfcEntity::EmptyValue(attribute));
        }
        // When no attribute sorts after "GlobalId", or there are none at all, the loop never
        // reaches the insertion point and the id is written last.
        if (globalIdAt == attributes.end() && !entity.GlobalId.empty())
            FJson.Member("globalId", std::string_view(entity.GlobalId));
        FJson.EndObject();
    }

    void WriteAttribute(const TIfcAttribute& attribute, const TIfcValue& value)
    {
        // Applies to stored values and to the empty ones passed by Write alike, so a simple
        // attribute can be absent from the output even when its presence is Always.
        if (attribute.IsSimple() && TIfcEntity::IsDefault(attribute, value))
            return;
        const std::string_view key = attribute.MemberName;
        switch (attribute.Kind) {
        case TIfcKind::Text: FJson.Member(key, std::string_view(std::get<std::string>(value))); break;
        case TIfcKind::Float: FJson.Member(key, std::get<float>(value)); break;
        case TIfcKind::Integer: FJson.Member(key, std::get<int64_t>(value)); break;
        case TIfcKind::Boolean: FJson.Member(key, std::get<bool>(value)); break;
        case TIfcKind::Enumeration: {
            const auto names = TIfcSchema::Get().EnumerationValues(attribute.Enumeration);
            // An index out of range is pulled to the nearest name: with three names, 7 becomes 2
            // and -1 becomes 0.
            const auto index = std::clamp<int64_t>(std::get<int64_t>(value), 0, names.size() - 1);
            FJson.Member(key, std::string_view(UpperCase(names[index])));
            break;
        }
        case TIfcKind::Vector3:
            FJson.Key(key);
            FJson.Vector(std::get<TVector3>(value));
            break;
        case TIfcKind::TextList:
            WriteList(key, std::get<std::vector<std::string>>(value),
                      [&](const std::string& text) { FJson.Value(std::string_view(text)); });
            break;
        case TIfcKind::IntegerList:
            WriteList(key, std::get<std::vector<TIfcInteger>>(value), [&](TIfcInteger item) { FJson.Value(item); });
            break;
        case TIfcKind::Vector2List:
            WriteList(key, std::get<std::vector<TVector2>>(value), [&](const TVector2& item) { FJson.Vector(item); });
            break;
        case TIfcKind::Vector3List:
            WriteList(key, std::get<std::vector<TVector3>>(value), [&](const TVector3& item) { FJson.Vector(item); });
            break;
        case TIfcKind::Integer3List:
            WriteList(key, std::get<std::vector<TIfcIntegerTriple>>(value),
                      [&](const TIfcIntegerTriple& item) { FJson.Vector(item); });
            break;
        case TIfcKind::Objects:
            if (!std::get<std::vector<TIfcEntity*>>(value).empty())
                WritelnWarning("IFC", "IFC field \"{}.{}\" holds objects of any class, which are not written, ignoring",
                               TIfcSchema::Get().Class(attribute.Owner).IfcName, attribute.Name);
            break;
        case TIfcKind::Reference:
            // A null reference leaves out the key as well. The key may only be written once a
            // value is sure to follow, since it suppresses the next separator.
            if (TIfcEntity* referenced = std::get<TIfcEntity*>(value)) {
                FJson.Key(key);
                Write(*referenced, false);
            }
            break;
        case TIfcKind::References: {
            const auto& items = std::get<std::vector<TIfcEntity*>>(value);
            // Unlike lists of plain values, an empty list of entities is omitted. Items must not
            // be null, as each is dereferenced.
            if (!items.empty()) {
                FJson.Key(key);
                FJson.BeginArray();
                for (TIfcEntity* item : items)
                    Write(*item, false);
                FJson.EndArray();
            }
            break;
        }
        }
    }

    /// Lists of values are written even when empty.
    template <class T, class TWriteItem>
    void WriteList(std::string_view key, const std::vector<T>& items, TWriteItem writeItem)
    {
        FJson.Key(key);
        FJson.BeginArray();
        for (const T& item : items)
            writeItem(item);
        FJson.EndArray();
    }

    TIfcFile& FFile;
    TJsonTextWriter FJson;
    TIfcEntitySet FData;
    TIfcEntitySet FWritten;
};

} // namespace

void IfcJsonSave(TIfcFile& file, TOutputStream& out)
{
    TIfcJsonWriter(file, out).Save();
}

} // namespace tarn
