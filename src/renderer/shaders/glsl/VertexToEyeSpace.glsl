    vec4 vertex_object = tarn_Vertex;
#ifdef TARN_HAS_NORMALS
    vec3 normal_object = tarn_Normal;
#else
    vec3 normal_object = vec3(0.0, 0.0, 1.0);
#endif

    /* PLUG: vertex_object_space_change (vertex_object, normal_object) */
    /* PLUG: vertex_object_space (vertex_object, normal_object) */

    tarn_vertex_eye = tarn_ModelViewMatrix * vertex_object;
#ifdef TARN_HAS_NORMALS
    tarn_normal_eye = normalize(tarn_NormalMatrix * normal_object);
#else
    tarn_normal_eye = vec3(0.0, 0.0, 1.0);
#endif

    /* PLUG: vertex_eye_space (tarn_vertex_eye, tarn_normal_eye) */
    /* PLUG: vertex_eye_space_extended (tarn_vertex_eye, tarn_normal_eye, normal_object) */
