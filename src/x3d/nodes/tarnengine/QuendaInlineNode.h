#pragma once

#include "x3d/nodes/tarnengine/QuendaInlineNodeFields.h"

namespace tarn {

/// An Inline that puts the nodes of "replaceNodes" in place of those that it loads with the names of "replaceNames".
class TQuendaInlineNode : public TQuendaInlineNodeFields {
protected:
    void AfterLoadInlined() override;
    bool MayShareModel() const override { return false; }

private:
    /// That of the first pair with the node's name, or null.
    TX3DNode* ReplacementFor(const TX3DNode& node) const;
    void ReplaceUnder(TX3DNode& root);
};

} // namespace tarn
