/* SHADER-MOVE-TO-LAST */

/* PLUG-DECLARATIONS */

// The geometry shader of an effect calls these to copy, clear or accumulate the outputs of the vertex stage.

void geometryVertexSet(const int index)
{
    /* PLUG: geometry_vertex_set (index) */
}

void geometryVertexZero()
{
    /* PLUG: geometry_vertex_zero () */
}

void geometryVertexAdd(const int index, const float scale)
{
    /* PLUG: geometry_vertex_add (index, scale) */
}
