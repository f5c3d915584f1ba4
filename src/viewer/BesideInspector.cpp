/*
 * Draws controls only where the panels of an open inspector do not cover them. TBesideInspector
 * passes each existing child with its rectangle to RenderBesideInspector, which asks Uncovered for
 * the free pieces and repeats the drawing under a scissor for each. A draw callback can therefore
 * run several times in one frame, or not at all when panels cover its whole area, so it must not
 * count on running once.
 */
#include "viewer/BesideInspector.h"

#include "base/Guards.h"
#include "glbase/Scissor.h"
#include "ui/Container.h"
#include "viewport/inspector/Inspector.h"

namespace tarn {

std::vector<TRectangle> Uncovered(const TRectangle& rect, const std::vector<TRectangle>& covers)
{
    std::vector<TRectangle> pieces;
    if (!rect.IsEmpty())
        pieces.push_back(rect);
    // Each cover cuts the pieces that the covers before it left. Pieces are only ever split or
    // dropped, so they never come to overlap.
    for (const TRectangle& cover : covers) {
        std::vector<TRectangle> left;
        for (const TRectangle& piece : pieces) {
            const TRectangle common = piece * cover;
            if (common.IsEmpty()) {
                left.push_back(piece);
                continue;
            }
            // Drops strips without width or height, which arise where the cover reaches an edge of
            // the piece. The sums are made in 64 bits because Left plus an unsigned Width can
            // exceed int32_t.
            const auto keep = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
                if (x1 > x0 && y1 > y0)
                    left.push_back(Rectangle(int32_t(x0), int32_t(y0), uint32_t(x1 - x0), uint32_t(y1 - y0)));
            };
            // Whole strips below and above the common part, and what is beside it between them.
            const int64_t pieceRight = int64_t{piece.Left} + piece.Width;
            const int64_t pieceTop = int64_t{piece.Bottom} + piece.Height;
            const int64_t commonRight = int64_t{common.Left} + common.Width;
            const int64_t commonTop = int64_t{common.Bottom} + common.Height;
            // A 10 by 10 piece at (0, 0) with a common part of 4 by 5 at (2, 3) leaves 10 by 3
            // below, 10 by 2 above, 2 by 5 on the left and 4 by 5 on the right: 80 of the 100
            // pixels.
            keep(piece.Left, piece.Bottom, pieceRight, common.Bottom);
            keep(piece.Left, commonTop, pieceRight, pieceTop);
            keep(piece.Left, common.Bottom, common.Left, commonTop);
            keep(commonRight, common.Bottom, pieceRight, commonTop);
        }
        pieces = std::move(left);
    }
    return pieces;
}

void RenderBesideInspector(const TTarnUserInterface& control, const TRectangle& area, const std::function<void()>& draw)
{
    TTarnContainer* container = control.Container();
    const auto* inspector = container ? dynamic_cast<const TTarnInspector*>(container->Inspector()) : nullptr;
    if (!inspector)
        return draw();
    for (const TRectangle& piece : Uncovered(area, inspector->PanelsRects())) {
        TScissor scissor;
        scissor.Rect = piece;
        scissor.SetEnabled(true);
        draw();
    }
}

TBesideInspector::TBesideInspector()
{
    SetFullSize(true);
}

void TBesideInspector::InternalRenderLoop(const TRectangle& viewportRect)
{
    // Each child on its own, so that a small one is drawn in the few parts of its own rectangle and not once for
    // every part of the window.
    const TObserver<TTarnUserInterface> alive(this);
    // Both conditions are tested again before each child, so the loop ends if drawing a child
    // destroys this object or shortens the list.
    for (size_t i = 0; alive && i < ControlsCount(); ++i) {
        TTarnUserInterface& child = Controls(i);
        if (!child.Exists())
            continue;
        RenderBesideInspector(child, child.RenderRectWithBorder().Round(),
                              [&child, &viewportRect] { child.InternalRecursiveRender(viewportRect); });
    }
}

} // namespace tarn
