/*
 * Holds the process-wide list of component classes that can be looked up by name. Registration
 * appends to it, filling in a missing caption, and lookup scans it from the front.
 */
#include "base/component/ComponentRegistry.h"

#include "base/Log.h"
#include "base/component/ComponentClass.h"
#include "base/text/Strings.h"

namespace tarn {
namespace {

std::vector<TRegisteredComponent>& Entries()
{
    // Built on first use, so registering works even during static initialization.
    static std::vector<TRegisteredComponent> entries;
    return entries;
}

/// "TTarnImageControl" gives "Image Control".
std::string PlaceholderCaption(std::string_view className)
{
    std::string caption;
    // Every capital after the first character starts a new word, so "TTarnUIFont" gives "U I
    // Font".
    for (const char c : PrefixRemove("Tarn", PrefixRemove("T", className, TCase::Ignore), TCase::Ignore)) {
        if (c != LoCase(c) && !caption.empty())
            caption += ' ';
        caption += c;
    }
    return caption;
}

} // namespace

void RegisterSerializableComponent(TRegisteredComponent entry)
{
    // Must come first: the caption below and every later lookup dereference the class.
    if (!entry.ComponentClass)
        throw EError("RegisterSerializableComponent: ComponentClass not assigned");

    if (entry.Caption.empty() || entry.Caption.front().empty()) {
        entry.Caption = {PlaceholderCaption(entry.ComponentClass->Name())};
        WritelnWarning("",
                       "RegisterSerializableComponent: component Caption at registration cannot be empty, setting a "
                       "placeholder \"{}\"",
                       entry.Caption.front());
    }
    Entries().push_back(std::move(entry));
}

const std::vector<TRegisteredComponent>& RegisteredComponents()
{
    // This is the live list, so a later registration may invalidate references and iterators into
    // it.
    return Entries();
}

const TComponentClass* FindComponentClass(std::string_view className)
{
    for (const TRegisteredComponent& entry : Entries())
        if (entry.ComponentClass->Name() == className)
            return entry.ComponentClass;

    // An unknown name is not an exception here; the caller has to handle null.
    WritelnWarning("", "Cannot find component class \"{}\", (de)serialization of it will fail", className);
    return nullptr;
}

} // namespace tarn
