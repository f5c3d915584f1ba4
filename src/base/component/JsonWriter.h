/*
 * Turns a component tree into JSON objects, using one writer for each level. Write starts at depth
 * 0, WriteNested makes the next writer and returns its FObject, and WriteMembers passes the writer
 * itself to the component's custom serialization. Levels share only the TPristines, which lives in
 * Write for the length of one call.
 */
#pragma once

#include "base/component/ComponentClass.h"
#include "base/component/SerializationProcess.h"
#include "base/json/JsonItem.h"

namespace tarn {

/// Writes one component of a design, and with it all that the component holds.
class TTarnJsonWriter : private TSerializationProcess {
public:
    static TJsonItemObject Write(TTarnComponent& component);

private:
    class TPristines;

    TTarnJsonWriter(int depth, TPristines& pristines) : FDepth(depth), FPristines(pristines) {}

    /// A part's `pattern` is the same part of a new component, or null.
    TJsonItemObject WriteNested(TTarnComponent& component, bool isPart, TTarnComponent* pattern) const;
    void WriteMembers(TTarnComponent& component, bool isPart, TTarnComponent* pattern);
    TJsonItem WriteProperty(TTarnComponent& component, const TPropInfo& property, TTarnComponent* pattern) const;
    // A value that is not stored adds no member.
    void WriteValue(std::string_view key, TJsonItem value, bool isStored);

    void ReadWriteInteger(std::string_view key, int& value, bool isStored) override;
    void ReadWriteBoolean(std::string_view key, bool& value, bool isStored) override;
    void ReadWriteString(std::string_view key, std::string& value, bool isStored) override;
    void ReadWriteSingle(std::string_view key, float& value, bool isStored) override;
    void ReadWriteSubComponent(std::string_view key, TTarnComponent& value, bool isStored) override;
    // An empty list adds no member either; the reader clears the list when it finds none.
    void ReadWriteList(std::string_view key, const TComponentClass& itemClass, std::span<TTarnComponent* const> items,
                       const TListAddEvent& add, const TListClearEvent& clear) override;
    bool InternalHasNonEmptySet(std::string_view key) override;

    TJsonItemObject FObject;
    // WriteNested throws at the depth limit, which also ends a component that contains itself.
    int FDepth;
    TPristines& FPristines;
};

} // namespace tarn
