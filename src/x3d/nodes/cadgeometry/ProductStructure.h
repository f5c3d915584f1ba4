#pragma once

#include "math/Transformation.h"
#include "x3d/nodes/cadgeometry/CADAssemblyNodeFields.h"
#include "x3d/nodes/cadgeometry/CADFaceNodeFields.h"
#include "x3d/nodes/cadgeometry/CADLayerNodeFields.h"
#include "x3d/nodes/cadgeometry/CADPartNodeFields.h"

namespace tarn {

class TCADAssemblyNode : public TCADAssemblyNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

class TCADLayerNode : public TCADLayerNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

class TCADPartNode : public TCADPartNodeFields, public TTransformFunctionality {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }

    TTransformFunctionality* TransformFunctionality() override { return this; }

    void ApplyTransform(TTransformation& transformation) override
    {
        transformation.Multiply(Center(), Rotation(), Scale(), ScaleOrientation(), Translation());
    }
};

class TCADFaceNode : public TCADFaceNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdShape); }
};

} // namespace tarn
