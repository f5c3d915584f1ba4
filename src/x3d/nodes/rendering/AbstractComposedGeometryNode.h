/*
 * Gives the composed geometries access to the tangent, texture coordinate and solid fields that
 * they share, and builds indexed sets from a field class and a polygon layout. In an indexed set
 * the index field serves as the coordinate index, and a received set_index event is passed on to
 * it after the base class has handled the event.
 */
#pragma once

#include "x3d/nodes/rendering/AbstractComposedGeometryNodeFields.h"
#include "x3d/nodes/rendering/VertexDataGeometry.h"

namespace tarn {

/// Base of the sets of faces, triangles and quads.
class TAbstractComposedGeometryNode : public TVertexDataGeometry<TAbstractComposedGeometryNodeFields> {
public:
    TSFNode* TangentField() override { return &FdTangent; }
    TSFNode* TexCoordField() override { return &FdTexCoord; }
    TSFBool* SolidField() override { return &FdSolid; }

    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        // When the base enumeration returns true, the short circuit leaves these three fields
        // unvisited.
        return TVertexDataGeometry::DirectEnumerateActive(visit) || VisitFields(visit, FdNormal, FdTangent, FdTexCoord);
    }
};

/// A composed geometry with one field "index", which the event "set_index" replaces.
template <class TFields, TPolygonLayout Layout>
class TIndexedPolygonSet : public TFields {
public:
    TMFLong* CoordIndexField() override { return &this->FdIndex; }
    TPolygonLayout PolygonLayout() const override { return Layout; }

    TX3DField* FieldSetByEvent(const TX3DEvent& event) override
    {
        // Pairs set_index with the field it replaces; other events are left to TFields.
        return &event == &this->EventSet_index ? &this->FdIndex : TFields::FieldSetByEvent(event);
    }

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override
    {
        TFields::EventReceived(event, value, time);
        if (&event == &this->EventSet_index)
            this->FdIndex.Send(value);
    }
};

} // namespace tarn
