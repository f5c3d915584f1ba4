/*
 * Reads or writes a plain vector or colour under a key, in the form of a sub-component with one
 * property per number. Each overload only picks the Simple class for its type; ReadWriteValue
 * lends the value to a temporary holder of that class, hands it to the process and copies the
 * result back.
 */
#include "math/persistent/ValueSerialization.h"

#include "base/component/SerializationProcess.h"
#include "math/persistent/PersistentClasses.h"

namespace tarn {
namespace {

template <class TSimple, class TValue>
void ReadWriteValue(TSerializationProcess& process, std::string_view key, TValue& value, const TValue& defaultValue,
                    bool isStored)
{
    // The holder's getter and setter capture its address, so it must not be copied or moved while
    // in use.
    TSimple holder;
    // Needed for reading too: SetMember changes one number of the current value, so a number that
    // is not set keeps what the caller passed in.
    holder.SimpleValue = value;
    holder.InternalDefaultValue = defaultValue;
    process.ReadWriteSubComponent(key, holder, isStored);
    // While a holder is loading, its numbers reach SimpleValue only in Loaded, so the copy has to
    // come last.
    value = holder.SimpleValue;
}

} // namespace

void ReadWriteVector(TSerializationProcess& process, std::string_view key, TVector2& value,
                     const TVector2& defaultValue, bool isStored)
{
    ReadWriteValue<TTarnVector2PersistentSimple>(process, key, value, defaultValue, isStored);
}

void ReadWriteVector(TSerializationProcess& process, std::string_view key, TVector3& value,
                     const TVector3& defaultValue, bool isStored)
{
    ReadWriteValue<TTarnVector3PersistentSimple>(process, key, value, defaultValue, isStored);
}

void ReadWriteVector(TSerializationProcess& process, std::string_view key, TVector4& value,
                     const TVector4& defaultValue, bool isStored)
{
    ReadWriteValue<TTarnVector4PersistentSimple>(process, key, value, defaultValue, isStored);
}

void ReadWriteColor(TSerializationProcess& process, std::string_view key, TTarnColor& value,
                    const TTarnColor& defaultValue, bool isStored)
{
    ReadWriteValue<TTarnColorPersistentSimple>(process, key, value, defaultValue, isStored);
}

void ReadWriteColor(TSerializationProcess& process, std::string_view key, TTarnColorRGB& value,
                    const TTarnColorRGB& defaultValue, bool isStored)
{
    ReadWriteValue<TTarnColorRGBPersistentSimple>(process, key, value, defaultValue, isStored);
}

} // namespace tarn
