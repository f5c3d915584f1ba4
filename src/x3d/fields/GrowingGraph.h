#pragma once

#include <unordered_set>

namespace tarn {

class TMFNode;

/// A read in progress, whose graph only grows: a node there loses a holder only as the parts of a prototype's
/// instance are put in place, which ends no enclosure. So the lists that get weak items while it lives are the read's:
/// a node that loses a holder leaves their weak items as they are, and once the read is done each of them decides
/// whether its weak items still enclose it, so that many instances cost no look at these lists each. The lists of
/// other graphs decide at once, as outside any read.
///
/// A read belongs to the thread that makes it. A read inside another, as of a file that the first names, hands what
/// it has to the one around it.
class TGrowingGraph {
public:
    TGrowingGraph();
    ~TGrowingGraph();
    TGrowingGraph(const TGrowingGraph&) = delete;
    TGrowingGraph& operator=(const TGrowingGraph&) = delete;

    /// The innermost read of this thread, or null.
    static TGrowingGraph* Current();

    /// The list got a weak item during this read.
    void AddList(TMFNode& list) { FLists.insert(&list); }
    bool Owns(const TMFNode& list) const { return !FLists.empty() && FLists.contains(const_cast<TMFNode*>(&list)); }
    /// A node lost a holder during this read.
    void LostHolder() { FLostHolder = true; }

    /// While one lives, the read of this thread, if any, puts the parts of a prototype's instance in place, which
    /// touches none but the read's nodes: a node that loses a holder then leaves every list to decide at the read's
    /// end, and nothing is searched for each instance.
    class TPlacingInstance {
    public:
        TPlacingInstance() : FRead(Current())
        {
            if (FRead)
                ++FRead->FPlacing;
        }
        ~TPlacingInstance()
        {
            if (FRead)
                --FRead->FPlacing;
        }
        TPlacingInstance(const TPlacingInstance&) = delete;
        TPlacingInstance& operator=(const TPlacingInstance&) = delete;

    private:
        TGrowingGraph* FRead;
    };
    bool PlacingInstance() const { return FPlacing > 0; }

    /// A list that is going away leaves every read of this thread.
    static void ForgetList(TMFNode& list);

private:
    TGrowingGraph* FEnclosing;
    std::unordered_set<TMFNode*> FLists;
    bool FLostHolder = false;
    int FPlacing = 0;
};

} // namespace tarn
