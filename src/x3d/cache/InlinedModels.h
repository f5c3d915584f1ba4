#pragma once

#include "base/text/StringMap.h"
#include "x3d/graph/NodePtr.h"

#include <string>
#include <string_view>

namespace tarn {

class TX3DNode;
class TX3DRootNode;

/// The same for all URLs of one local file, however its folder is spelled or linked to; any other URL as it is.
std::string ModelIdentity(std::string_view url);

/// Whether the models that Inlines load are to be shown, and run. A conversion, which writes the Inlines and not what
/// they load, clears it: then the Inlines of one file share its graph whatever it holds, unless it exports nodes, and
/// each file is read once, to say what reading it says.
inline bool InlinedModelsRun = true;

/// Lasts while the model at a URL is being read. Scopes nest as models inline one another.
class [[nodiscard]] TModelLoadScope {
public:
    explicit TModelLoadScope(std::string_view url);
    TModelLoadScope(const TModelLoadScope&) = delete;
    ~TModelLoadScope();
};

/// Lasts while a failure to load a model is one fault however many nodes meet it: while a scene is built, which loads
/// the Inlines that prototypes gave their URLs. A model load scope does the same.
class [[nodiscard]] TLoadFailuresScope {
public:
    TLoadFailuresScope();
    TLoadFailuresScope(const TLoadFailuresScope&) = delete;
    ~TLoadFailuresScope();
};

/// Whether a failure to load a model that the file at `referringUrl` refers to, worded `text`, is to be said: the first
/// time within the outermost scope of either kind, and outside all scopes always. Two Inlines of one missing file are
/// one fault.
bool FirstLoadFailure(std::string_view referringUrl, std::string_view text);

/// `LoadReferencedModel` for a caller that may change the graph. A file that is asked for again and again within the
/// outermost scope is copied instead of read, until the copies reach their bound.
TNodePtr<TX3DRootNode> LoadInlinedModel(std::string_view url);

/// The same for an Inline, which applies to the graph the unit of length of the file around it
/// (`lengthConversionFactor`, 0 for none) and changes nothing else. Within the outermost scope, each Inline has a graph
/// of its own until the copies are many; from then on, a model with no state of its own that files of one unit ask for
/// again is the same graph each time, as a node that is used again is; unless the Inline may not share it
/// (`mayShare`), as it changes its model or hands it to others. A model that
/// exports nodes has state of its own, and so each IMPORT takes them from a graph of its Inline alone. Where the copies
/// of a model pass their bound, that is said once, and null given after.
TNodePtr<TX3DRootNode> LoadInlineModel(std::string_view url, double lengthConversionFactor, bool mayShare);

/// For a walk that sizes what it may do by the distinct nodes of a model: tells the models that it meets again, as
/// copies that the Inlines of one file hold, whose nodes count once, as they would if the Inlines shared one graph.
class TModelsMet {
public:
    /// Whether the node is the root of an inlined file, or of a copy of one, of which another root was met before.
    bool Again(const TX3DNode& node);

private:
    TStringMap<const TX3DNode*> FFirst;
};

} // namespace tarn
