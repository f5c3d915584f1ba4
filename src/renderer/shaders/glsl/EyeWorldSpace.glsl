uniform mat4 tarn_CameraMatrix;
uniform mat4 tarn_CameraInverseMatrix;
uniform mat3 tarn_CameraRotationMatrix;
uniform mat3 tarn_CameraRotationInverseMatrix;

vec4 position_world_to_eye_space(vec4 position)
{
    return tarn_CameraMatrix * position;
}

vec4 position_eye_to_world_space(vec4 position)
{
    return tarn_CameraInverseMatrix * position;
}

vec3 direction_world_to_eye_space(vec3 direction)
{
    return tarn_CameraRotationMatrix * direction;
}

vec3 direction_eye_to_world_space(vec3 direction)
{
    return tarn_CameraRotationInverseMatrix * direction;
}
