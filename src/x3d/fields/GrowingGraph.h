#pragma once

namespace tarn {

/// While one lives, a node that loses a holder leaves the weak items of every list as they are; the last to go has
/// each list decide once whether its weak items still enclose it. For a reader, whose graph only grows: a node there
/// loses a holder only as the parts of a prototype's instance are put in place, which ends no enclosure, and so many
/// instances cost no look at every such list each.
class TGrowingGraph {
public:
    TGrowingGraph();
    ~TGrowingGraph();
    TGrowingGraph(const TGrowingGraph&) = delete;
    TGrowingGraph& operator=(const TGrowingGraph&) = delete;
};

} // namespace tarn
