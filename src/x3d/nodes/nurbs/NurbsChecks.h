#pragma once

#include "math/Nurbs.h"

namespace tarn {

/// Each tells what keeps these values from being evaluated, in words for the user; nothing when they are fine.
std::optional<std::string> NurbsCurveProblem(size_t pointCount, int order);

/// How the messages about a surface name it, its dimensions and its orders.
struct TNurbsSurfaceWords {
    std::string_view ControlPoint;
    std::string_view Dimensions;
    std::string_view Orders = "NURBS order";
};

std::optional<std::string> NurbsSurfaceProblem(size_t pointCount, const TNurbsAxis& u, const TNurbsAxis& v,
                                               const TNurbsSurfaceWords& words);

/// Warns of the problem, and tells whether there is one.
bool WarnOfNurbsProblem(const std::optional<std::string>& problem);

} // namespace tarn
