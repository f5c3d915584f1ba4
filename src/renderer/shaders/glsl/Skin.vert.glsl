#ifdef TARN_JOINT_TEXTURE
// A row for each joint, with a texel for each column of its matrix.
uniform sampler2D tarn_JointTexture;
#else
uniform mat4 tarn_JointMatrix[TARN_MAX_SKIN_JOINTS];
#endif

attribute vec4 tarn_SkinJoints0;
attribute vec4 tarn_SkinWeights0;

mat4 skinMatrix;

mat4 getJointMatrix(const in int jointIndex)
{
#ifdef TARN_JOINT_TEXTURE
    return mat4(texelFetch(tarn_JointTexture, ivec2(0, jointIndex), 0),
                texelFetch(tarn_JointTexture, ivec2(1, jointIndex), 0),
                texelFetch(tarn_JointTexture, ivec2(2, jointIndex), 0),
                texelFetch(tarn_JointTexture, ivec2(3, jointIndex), 0));
#else
    return tarn_JointMatrix[jointIndex];
#endif
}

vec3 skinDirection(const in vec3 direction)
{
    return (skinMatrix * vec4(direction, 0.0)).xyz;
}

void PLUG_vertex_object_space_change(inout vec4 vertex_object, inout vec3 normal_object)
{
    // A vertex that only joints that are not there weigh stays.
    if (tarn_SkinJoints0.x < 0.0)
        skinMatrix = mat4(1.0);
    else if (tarn_SkinWeights0 == vec4(0.0))
        skinMatrix = getJointMatrix(0);
    else
        skinMatrix = tarn_SkinWeights0.x * getJointMatrix(int(tarn_SkinJoints0.x)) +
                     tarn_SkinWeights0.y * getJointMatrix(int(tarn_SkinJoints0.y)) +
                     tarn_SkinWeights0.z * getJointMatrix(int(tarn_SkinJoints0.z)) +
                     tarn_SkinWeights0.w * getJointMatrix(int(tarn_SkinJoints0.w));

    vertex_object = skinMatrix * vertex_object;
    normal_object = skinDirection(normal_object);
}

void PLUG_tangent_object_space(inout vec4 tangent_object)
{
    tangent_object.xyz = skinDirection(tangent_object.xyz);
}
