#pragma once

#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/Node.h"

namespace tarn {

/// Gives `load` the entries of a "url" field, resolved, until it returns without an error. Each error is a warning.
void LoadFirstInlineUrl(const TMFString& urls, TFunctionRef<void(const std::string& url)> load);

/// What Inline and InlineGeometry share: content from another file, which follows the fields "load" and "url".
template <class TFields>
class TInliningNode : public TFields {
public:
    /// Whether loading was tried. What failed is not tried again until a field changes.
    bool InlinedLoaded() const { return FInlinedLoaded; }

    void UnLoadInlined()
    {
        DropContent();
        FInlinedLoaded = false;
    }

    /// What the prototype's body has loaded is not what this instance asks for. The next traversal loads anew.
    void AfterIsClauses() override
    {
        if (this->FdUrl.ValueFromIsClause() || !this->Load())
            UnLoadInlined();
    }

protected:
    /// Loads, unless that was tried already.
    virtual void EnsureLoaded() = 0;
    virtual void DropContent() = 0;

    /// Whether the caller is to load now. If so, that counts as tried.
    bool BeginLoading(bool canReload)
    {
        if (FInlinedLoaded && canReload)
            UnLoadInlined();
        if (FInlinedLoaded || !this->Load() || this->Url().empty())
            return false;
        return FInlinedLoaded = true;
    }

    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override
    {
        TFields::FieldReceived(field, value, time);
        const bool newUrl = &field == &this->FdUrl && this->Load();
        if (!newUrl && &field != &this->FdLoad)
            return;

        TX3DEventsEngine* scene = this->Scene();
        if (scene)
            scene->BeforeNodesFree();
        if (newUrl || !this->Load())
            UnLoadInlined();
        EnsureLoaded();
        if (scene)
            scene->ChangedAll();
    }

    bool FInlinedLoaded = false;
};

} // namespace tarn
