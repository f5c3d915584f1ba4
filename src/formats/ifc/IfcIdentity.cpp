#include "formats/ifc/IfcIdentity.h"

#include "base/text/Format.h"
#include "formats/ifc/IfcFile.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tarn {
namespace {

/// Folds a word into a hash, so that every bit of both reaches every bit of the result (the finalizer of SplitMix64),
/// and the order of the words counts.
uint64_t Mix(uint64_t hash, uint64_t word)
{
    uint64_t x = (hash + 0x9E3779B97F4A7C15) ^ word;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
    return x ^ (x >> 31);
}

/// The bytes and their count, so that where one list ends and the next begins counts too. The words of a long list are
/// gathered by one multiplication each, and mixed once at the end.
uint64_t MixBytes(uint64_t hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t words = size;
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        words = std::rotl((words ^ word) * 0x9FB21C651E98DF25, 29);
    }
    if (at < size) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, size - at);
        words = std::rotl((words ^ word) * 0x9FB21C651E98DF25, 29);
    }
    return Mix(hash, words);
}

uint64_t MixText(uint64_t hash, std::string_view text)
{
    return MixBytes(hash, text.data(), text.size());
}

uint64_t MixValue(uint64_t hash, const TIfcValue& value)
{
    return std::visit(
        [hash](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return MixText(hash, held);
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                uint64_t result = Mix(hash, held.size());
                for (const std::string& text : held)
                    result = MixText(result, text);
                return result;
            } else if constexpr (std::is_same_v<T, TIfcEntity*> || std::is_same_v<T, std::vector<TIfcEntity*>>) {
                // The walk follows these.
                return hash;
            } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, TVector3>) {
                return MixBytes(hash, &held, sizeof held);
            } else {
                return MixBytes(hash, held.data(), held.size() * sizeof(typename T::value_type));
            }
        },
        value);
}

/// The class and the values of an entity, without what it refers to.
uint64_t OwnContent(const TIfcEntity& entity)
{
    uint64_t hash = MixText(MixText(0, entity.Class().IfcName), entity.GlobalId);
    for (const TIfcAttribute* attribute : entity.Class().Attributes) {
        // What it refers to is walked, and objects of any class are not written.
        if (attribute->Kind == TIfcKind::Reference || attribute->Kind == TIfcKind::References ||
            attribute->Kind == TIfcKind::Objects)
            continue;
        const TIfcValue* value = entity.Find(attribute->Id);
        // A value that a file may leave out is the same as none.
        if (!value || TIfcEntity::IsDefault(*attribute, *value))
            continue;
        hash = MixText(hash, attribute->Name);
        // An enumeration by the name of its value, which stays where the order of the values may not.
        hash = attribute->Kind == TIfcKind::Enumeration ? MixText(hash, entity.EnumerationName(attribute->Id))
                                                        : MixValue(hash, *value);
    }
    return hash;
}

/// An entity that one refers to, with the attribute and the list place that refer to it.
struct TSlot {
    uint64_t Key;
    const TIfcEntity* Entity;
};

void AppendSlots(const TIfcEntity& entity, std::vector<TSlot>& slots)
{
    for (const TIfcAttribute* attribute : entity.Class().Attributes)
        if (attribute->Kind == TIfcKind::Reference) {
            if (const TIfcEntity* referenced = entity.Reference(attribute->Id))
                slots.push_back({MixText(0, attribute->Name), referenced});
        } else if (attribute->Kind == TIfcKind::References) {
            const uint64_t key = MixText(0, attribute->Name);
            const auto items = entity.References(attribute->Id);
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i])
                    slots.push_back({Mix(key, i), items[i]});
        }
}

} // namespace

TIfcIdentities::TIfcIdentities(const TIfcFile& file) : FIdentities(file.EntityCount())
{
    if (!file.Project)
        return;
    Walk(*file.Project);
    const TIfcEntity& project = *file.Project;
    FModel = !project.GlobalId.empty() ? project.GlobalId : FormatDot("{:016x}", FIdentities[project.Index()].Content);
}

void TIfcIdentities::Walk(const TIfcEntity& project)
{
    enum class TState : uint8_t { New, Open, Done };
    struct TFrame {
        const TIfcEntity* Entity;
        uint64_t Content;
        /// The slots of the entity are those from here to the end of the stack of slots.
        size_t FirstSlot;
        size_t NextSlot;
        /// The key of the slot whose entity is being walked.
        uint64_t Waiting = 0;
    };

    // A walk with a stack of its own, as a model may nest deeper than the thread's stack allows; an entity's content
    // is known when the walk leaves it, which is when it has been through all its slots.
    std::vector<TState> states(FIdentities.size(), TState::New);
    std::vector<TSlot> slots;
    std::vector<TFrame> frames;
    const auto open = [&](const TIfcEntity& entity, uint64_t place) {
        states[entity.Index()] = TState::Open;
        FIdentities[entity.Index()].Reached = true;
        FIdentities[entity.Index()].Place = place;
        const size_t first = slots.size();
        AppendSlots(entity, slots);
        frames.push_back({&entity, OwnContent(entity), first, first});
    };
    const auto ofThisFile = [&](const TIfcEntity& entity) { return entity.Index() < FIdentities.size(); };

    if (!ofThisFile(project))
        return;
    open(project, MixText(0, "project"));
    while (!frames.empty()) {
        TFrame& frame = frames.back();
        if (frame.NextSlot == slots.size()) {
            const uint64_t content = frame.Content;
            FIdentities[frame.Entity->Index()].Content = content;
            states[frame.Entity->Index()] = TState::Done;
            slots.resize(frame.FirstSlot);
            frames.pop_back();
            if (!frames.empty())
                frames.back().Content = Mix(frames.back().Content, Mix(frames.back().Waiting, content));
            continue;
        }

        const TSlot slot = slots[frame.NextSlot++];
        if (!ofThisFile(*slot.Entity))
            continue;
        const TIdentity& referenced = FIdentities[slot.Entity->Index()];
        switch (states[slot.Entity->Index()]) {
        case TState::Done: frame.Content = Mix(frame.Content, Mix(slot.Key, referenced.Content)); break;
        // One that contains this one, whose content is not known yet: it counts by where it stands.
        case TState::Open: frame.Content = Mix(frame.Content, Mix(slot.Key, referenced.Place)); break;
        case TState::New: {
            frame.Waiting = slot.Key;
            const uint64_t place = Mix(FIdentities[frame.Entity->Index()].Place, slot.Key);
            open(*slot.Entity, place);
            break;
        }
        }
    }
}

std::string TIfcIdentities::Name(const TIfcEntity& entity, int attempt) const
{
    const bool reached = entity.Index() < FIdentities.size() && FIdentities[entity.Index()].Reached;
    // One that the walk did not reach is named by its place among the entities.
    std::string name = reached ? FormatDot("{}/{:016x}-{:016x}", FModel, FIdentities[entity.Index()].Place,
                                           FIdentities[entity.Index()].Content)
                               : FormatDot("{}/#{}-{:016x}", FModel, entity.Index(), OwnContent(entity));
    if (attempt > 0)
        name += FormatDot("/{}", attempt);
    return name;
}

} // namespace tarn
