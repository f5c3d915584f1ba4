#error Physical materials need Phong shading
