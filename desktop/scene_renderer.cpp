/*
 * Draws the world's visible components through one camera with instanced OpenGL. The unit meshes
 * and the shader program are built once; each frame draw() walks the objects, turns shapes,
 * particles, line segments and sprites into instance records grouped by mesh and opacity, and
 * flushes each group with one draw call. Solid instances go first and write depth, see-through
 * ones are then blended over them. A GL context must be current from construction to destruction.
 * draw() switches off the blending, depth test and scissor it enabled, so that what is drawn later
 * in the frame is not affected.
 */
#include "desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <map>
#include <string>
#include <vector>

#include "desktop/gl.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "runtime/world.h"

namespace rescue::desktop {

namespace {

constexpr float kPi = 3.14159265f;

// Also the layout upload() describes to GL: two vec3 found by offset, with sizeof(Vertex) as the
// stride.
struct Vertex {
    vec3 position;
    vec3 normal;
};

// A unit primitive: its triangles indexed, and a buffer of per-instance data drawn with it.
struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei count = 0;
    float radius = 1;  // of the sphere around it, for culling
};

// One drawn copy of a mesh: where it is, how its normals turn, its colour, whether it is lit.
struct Instance {
    // Object to world; its last column is the position, which the sorting reads. upload() ties
    // these fields to shader locations 2 to 10, so a change here needs one there and in the vertex
    // shader.
    glm::mat4 model;
    vec3 normal0, normal1, normal2;
    vec4 color;
    float lit;
};

using Vertices = std::vector<Vertex>;

// Makes two triangles, a-b-c and a-c-d, so the corners must go round the rim in order. Six
// vertices are added; upload() merges the two repeats.
void quad(Vertices& v, vec3 a, vec3 b, vec3 c, vec3 d, vec3 n) {
    for (vec3 p : {a, b, c, a, c, d}) v.push_back({p, n});
}

// A cube of side 1 round the origin, each face with its own flat normal.
Vertices boxVertices() {
    Vertices v;
    const float h = 0.5f;
    quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(v, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(v, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(v, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(v, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return v;
}

// A sphere of radius 0.5 split at the equator and pulled apart by `stretch` (a capsule when
// stretch > 0).
Vertices roundVertices(float stretch, int slices, int stacks) {
    Vertices v;
    auto point = [&](int i, int j) {
        // Row j runs from the bottom pole at 0 to the top pole at `stacks`: with 12 stacks row 3
        // lies at -45 degrees and row 6 at the equator.
        const float phi = kPi * j / stacks - kPi / 2;
        const float theta = 2 * kPi * i / slices;
        const vec3 n{std::cos(phi) * std::cos(theta), std::sin(phi),
                     std::cos(phi) * std::sin(theta)};
        vec3 p = n * 0.5f;
        // The normal keeps its sphere direction while the point moves. With stretch 0.5 the poles
        // lie 0.5 + 0.5 = 1 from the centre, which makes a capsule 2 tall and 1 wide.
        p.y += (j * 2 >= stacks ? 1.0f : -1.0f) * stretch;
        return Vertex{p, n};
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const Vertex a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1),
                         d = point(i, j + 1);
            for (const Vertex& x : {a, b, c, a, c, d}) v.push_back(x);
        }
    // The straight middle of a capsule.
    if (stretch > 0) {
        for (int i = 0; i < slices; ++i) {
            const float t0 = 2 * kPi * i / slices, t1 = 2 * kPi * (i + 1) / slices;
            const vec3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
            const vec3 a = n0 * 0.5f + vec3(0, -stretch, 0), b = n1 * 0.5f + vec3(0, -stretch, 0);
            const vec3 c = n1 * 0.5f + vec3(0, stretch, 0), d = n0 * 0.5f + vec3(0, stretch, 0);
            v.push_back({a, n0});
            v.push_back({b, n1});
            v.push_back({c, n1});
            v.push_back({a, n0});
            v.push_back({c, n1});
            v.push_back({d, n0});
        }
    }
    return v;
}

// Radius 0.5 and height 2, from y -1 to 1. Each slice gives two side triangles and one for each
// cap, 12 vertices, so 20 slices make 240 before merging. Rim points appear with a radial and with
// a vertical normal, which keeps the edge sharp in the shading.
Vertices cylinderVertices(int slices) {
    Vertices v;
    for (int i = 0; i < slices; ++i) {
        const float t0 = 2 * kPi * i / slices, t1 = 2 * kPi * (i + 1) / slices;
        const vec3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
        const vec3 a = n0 * 0.5f + vec3(0, -1, 0), b = n1 * 0.5f + vec3(0, -1, 0);
        const vec3 c = n1 * 0.5f + vec3(0, 1, 0), d = n0 * 0.5f + vec3(0, 1, 0);
        for (auto [p, n] : std::array<std::pair<vec3, vec3>, 6>{
                 {{a, n0}, {b, n1}, {c, n1}, {a, n0}, {c, n1}, {d, n0}}})
            v.push_back({p, n});
        for (const vec3& p : {vec3(0, 1, 0), d, c}) v.push_back({p, {0, 1, 0}});
        for (const vec3& p : {vec3(0, -1, 0), b, a}) v.push_back({p, {0, -1, 0}});
    }
    return v;
}

// A square of side 1 in the XZ plane, facing up. It has no thickness, so it shows from below just
// because draw() leaves face culling off.
Vertices planeVertices() {
    Vertices v;
    quad(v, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return v;
}

// Turns a plain triangle list into an indexed mesh whose attribute layout is recorded in its
// vertex array. The handles in the result are not released by Mesh itself; ~Gpu deletes them.
Mesh upload(const Vertices& triangles) {
    // Shared corners once: the software rasteriser shades each vertex it is given.
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;
    // Keyed by exact position and normal, so corners merge when both match. A box comes in as 36
    // vertices and leaves as 24 with 36 indices, because the three faces meeting at a corner keep
    // separate normals.
    std::map<std::array<float, 6>, GLuint> seen;
    float radius = 0;
    for (const Vertex& v : triangles) {
        const std::array<float, 6> key{v.position.x, v.position.y, v.position.z,
                                       v.normal.x,   v.normal.y,   v.normal.z};
        auto [it, added] = seen.emplace(key, static_cast<GLuint>(vertices.size()));
        if (added) vertices.push_back(v);
        indices.push_back(it->second);
        // The distance of the farthest vertex from the origin: about 0.866 for the box, half the
        // diagonal of a unit cube, and 1 for the capsule.
        radius = std::max(radius, glm::length(v.position));
    }
    Mesh m;
    m.radius = radius;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glGenBuffers(1, &m.instances);
    glBindVertexArray(m.vao);
    // glVertexAttribPointer remembers the array buffer bound when it is called. The vertex buffer
    // must therefore be bound for attributes 0 and 1, and the instance buffer before the later
    // ones.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    // The element buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound. flush() then needs to bind the array alone to draw with these indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offset));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(index, 1);
    };
    // A mat4 input takes four locations, one per column: here 2 to 5, at offsets 0, 16, 32 and 48
    // bytes into the matrix.
    for (GLuint c = 0; c < 4; ++c)
        attribute(2 + c, 4, offsetof(Instance, model) + c * sizeof(vec4));
    attribute(6, 3, offsetof(Instance, normal0));
    attribute(7, 3, offsetof(Instance, normal1));
    attribute(8, 3, offsetof(Instance, normal2));
    attribute(9, 4, offsetof(Instance, color));
    attribute(10, 1, offsetof(Instance, lit));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(indices.size());
    return m;
}

// The normal matrix arrives ready as three columns, computed once per instance in Gpu::add, so
// nothing is inverted per vertex. The locations must agree with those set in upload().
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iLit;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out float vLit;
void main() {
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vLit = iLit;
    gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

// abs() lights both sides of a surface alike, which suits drawing without face culling. A lit
// surface goes from 0.45 when edge-on to the light up to 1.0 when square to it; with vLit 0 the
// mix gives 1.0 and the colour stays as it is.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vLit;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    float diffuse = abs(dot(normalize(vNormal), -uLight));
    float light = mix(1.0, 0.45 + 0.55 * diffuse, vLit);
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// A compile error goes to the log and not to the caller, who gets the shader's name in either
// case.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        writeLog(LogLevel::Error, std::string("window: shader does not compile: ") + log);
    }
    return s;
}

// The projection of Camera::worldToScreen: camera space has +Z forward; perspective divides by
// the depth, orthographic keeps parallel rays.
glm::mat4 projection(const Camera& c) {
    // An orthographic view may begin behind the camera, so its near distance can be negative. A
    // perspective one must stay above zero, because depth is divided by. The far distance is
    // pushed beyond the near one, as f - n is a divisor below.
    const float n = std::max(c.orthographic ? -1e6f : 1e-3f, c.nearClip);
    const float f = std::max(n + 1e-3f, c.farClip);
    glm::mat4 p(0.0f);
    if (c.orthographic) {
        const float half = std::max(1e-4f, c.orthographicSize);
        // The aspect is fixed at 1280 to 720, the shape of the viewport draw() sets, whatever the
        // shape of the window.
        p[0][0] = 1 / (half * 1280.0f / 720.0f);
        p[1][1] = 1 / half;
        p[2][2] = 2 / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1;
        return p;
    }
    const float halfHeight = std::tan(glm::radians(c.fieldOfView) * 0.5f);
    const float sy = halfHeight, sx = halfHeight * 1280.0f / 720.0f;
    p[0][0] = 1 / sx;
    p[1][1] = 1 / sy;
    // Takes depth n to -1 and f to 1 once divided by w. With n 1 and f 3 the two terms are 2 and
    // -3: depth 1 gives (2 - 3) / 1 = -1 and depth 3 gives (6 - 3) / 3 = 1.
    p[2][2] = (f + n) / (f - n);
    p[3][2] = -2 * f * n / (f - n);
    // w takes the camera-space depth itself, with a plus sign because the camera looks along +Z.
    p[2][3] = 1;
    return p;
}

// What the camera sees, for skipping what it cannot.
struct Frustum {
    vec3 position;
    quat inverse;
    vec2 slope, scale;  // half extents at depth 1, and 1 / the length of each side plane's normal
    vec2 half;          // orthographic: half extents of the view
    bool orthographic;
    float nearClip, farClip;

    explicit Frustum(const Camera& c)
        : position(c.transform().position()),
          inverse(glm::inverse(c.transform().rotation())),
          half(c.orthographicSize * 1280.0f / 720.0f, c.orthographicSize),
          orthographic(c.orthographic) {
        const float halfHeight = std::tan(glm::radians(c.fieldOfView) * 0.5f);
        slope = {halfHeight * 1280.0f / 720.0f, halfHeight};
        // A side plane is x = slope * z, and its normal (1, -slope) has length sqrt(1 + slope *
        // slope). Dividing by that length turns the test in sees() into a true distance,
        // comparable with a radius.
        scale = {1 / std::sqrt(1 + slope.x * slope.x), 1 / std::sqrt(1 + slope.y * slope.y)};
        nearClip = c.nearClip;
        farClip = c.farClip;
    }
    // Whether a sphere may show.
    bool sees(vec3 centre, float radius) const {
        // In camera space the view is symmetric, so one test with abs() covers left and right, and
        // another covers top and bottom.
        const vec3 p = inverse * (centre - position);
        if (p.z + radius < nearClip || p.z - radius > farClip) return false;
        if (orthographic)
            return std::abs(p.x) - radius <= half.x && std::abs(p.y) - radius <= half.y;
        // Compares the distance outside a side plane with the radius. At a 90 degree field of view
        // slope.y is 1 and scale.y 0.707: a centre at height 3 and depth 2 is (3 - 2) * 0.707 =
        // 0.707 outside, so radius 0.5 is skipped and radius 1 kept. A sphere near a corner may
        // pass without showing, which costs a little drawing but loses nothing.
        if ((std::abs(p.x) - slope.x * p.z) * scale.x > radius) return false;
        return (std::abs(p.y) - slope.y * p.z) * scale.y <= radius;
    }
};

// Inverts position and rotation alone, so a scale on the camera's transform does not stretch the
// picture.
glm::mat4 viewOf(const Camera& c) {
    const Transform& t = c.transform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

// A small repeatable pseudo-random number in [0, 1).
float hash(unsigned n) {
    // Unsigned arithmetic wraps by definition, so the overflow here is intended and the same n
    // gives the same number each time.
    n = (n << 13U) ^ n;
    n = n * (n * n * 15731U + 789221U) + 1376312589U;
    return static_cast<float>(n & 0x7fffffffU) / 2147483648.0f;
}

// Lowers a copy of the text but not `word`, which must already be in lower case.
bool contains(const std::string& text, const char* word) {
    std::string lower = text;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find(word) != std::string::npos;
}

}  // namespace

// Owns the program and the meshes, along with the instance lists that draw() fills and flush()
// empties within one frame.
struct SceneRenderer::Gpu {
    // The five shape kinds, a quad, then coarser sphere, capsule and cylinder for far away.
    static constexpr int kQuad = 5, kFar = 6, kMeshes = 9;
    GLuint program = 0;
    GLint viewProjection = -1, light = -1;
    std::array<Mesh, kMeshes> meshes;
    // This frame's instances of each mesh: solid ones, then see-through ones over them.
    std::array<std::vector<Instance>, kMeshes> solid, clear;

    Gpu() {
        program = glCreateProgram();
        const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // A shader still attached to a program is just marked here; it goes when the program is
        // deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        viewProjection = glGetUniformLocation(program, "uViewProjection");
        light = glGetUniformLocation(program, "uLight");
        // The enum value is the index, so the shape kinds must keep to 0 to 4, below kQuad.
        meshes[static_cast<int>(ShapeKind::Box)] = upload(boxVertices());
        meshes[static_cast<int>(ShapeKind::Sphere)] = upload(roundVertices(0, 16, 12));
        meshes[static_cast<int>(ShapeKind::Capsule)] = upload(roundVertices(0.5f, 16, 12));
        meshes[static_cast<int>(ShapeKind::Cylinder)] = upload(cylinderVertices(20));
        // The order sphere, capsule, cylinder has to match the kFar + kind - 1 in draw(). These
        // have about half the slices and stacks of the near ones.
        meshes[kFar + 0] = upload(roundVertices(0, 8, 6));
        meshes[kFar + 1] = upload(roundVertices(0.5f, 8, 6));
        meshes[kFar + 2] = upload(cylinderVertices(8));
        meshes[static_cast<int>(ShapeKind::Plane)] = upload(planeVertices());
        Vertices q;
        quad(q, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
        meshes[kQuad] = upload(q);
    }
    ~Gpu() {
        for (Mesh& m : meshes) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            glDeleteBuffers(1, &m.instances);
            glDeleteVertexArrays(1, &m.vao);
        }
        glDeleteProgram(program);
    }

    void add(int mesh, const glm::mat4& m, Color c, bool lit) {
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
        // where the model matrix would tilt them. Their length may change, which the fragment
        // shader puts right by normalising. Below, an alpha of 0.999 or more counts as solid.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        (c.a < 0.999f ? clear : solid)[static_cast<std::size_t>(mesh)].push_back(
            {m, n[0], n[1], n[2], vec4(c.r, c.g, c.b, c.a), lit ? 1.0f : 0.0f});
    }

    // Nearest first, so the depth test spares the pixels behind them.
    static void sortNearFirst(std::vector<Instance>& list, vec3 eye) {
        std::sort(list.begin(), list.end(), [eye](const Instance& a, const Instance& b) {
            return glm::distance2(vec3(a.model[3]), eye) < glm::distance2(vec3(b.model[3]), eye);
        });
    }

    // Lists are sorted when an eye position is given; otherwise instances keep the order they were
    // added in. Refilling the same buffer name keeps the attribute pointers stored in the vertex
    // array valid.
    void flush(std::array<std::vector<Instance>, kMeshes>& batches,
               const vec3* nearFirstFrom = nullptr) {
        for (std::size_t k = 0; k < batches.size(); ++k) {
            auto& list = batches[k];
            if (list.empty()) continue;
            if (nearFirstFrom) sortNearFirst(list, *nearFirstFrom);
            const Mesh& mesh = meshes[k];
            glBindVertexArray(mesh.vao);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)),
                         list.data(), GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(list.size()));
            // clear() keeps the capacity, so a later frame of similar size need not allocate
            // again.
            list.clear();
        }
    }
};

SceneRenderer::SceneRenderer() : gpu_(std::make_unique<Gpu>()) {}
// Defined here, where Gpu is a complete type, because unique_ptr needs that to delete it.
SceneRenderer::~SceneRenderer() = default;

// The result counts the shapes that passed the culling and the particles added, and tells whether
// there was a camera.
SceneStats SceneRenderer::draw(World& world, const Letterbox& box) {
    SceneStats stats;
    // GL's viewport has its origin at the bottom left.
    const int vx = static_cast<int>(std::lround(box.x));
    const int vw = static_cast<int>(std::lround(1280 * box.scale));
    const int vh = static_cast<int>(std::lround(720 * box.scale));
    // box.y counts from the top. In a window 800 high with box.y 40 and scale 1, the viewport is
    // 720 high and starts 800 - 40 - 720 = 40 above the bottom.
    const int vy = box.windowHeight - static_cast<int>(std::lround(box.y)) - vh;
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, so this keeps the background colour off
    // the bars round the picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(0.53f, 0.70f, 0.88f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* camera = activeCamera();
    // Without a camera the background colour is the whole picture. The scissor has to be switched
    // off on this path too.
    if (!camera) {
        glDisable(GL_SCISSOR_TEST);
        return stats;
    }
    stats.camera = true;
    const glm::mat4 vp = projection(*camera) * viewOf(*camera);
    const Frustum view(*camera);
    const vec3 cameraPos = camera->transform().position();
    const quat cameraRot = camera->transform().rotation();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Planes, quads and line strips are flat and must show from both sides, whichever way round
    // their corners run.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Gpu& g = *gpu_;
    glUseProgram(g.program);
    glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, &vp[0][0]);
    // The direction the light travels, mostly downward. It is normalised because the shader uses
    // the dot product as a cosine.
    const vec3 light = glm::normalize(vec3(-0.35f, -1.0f, 0.45f));
    glUniform3f(g.light, light.x, light.y, light.z);

    const float now = static_cast<float>(world.realTime());
    world.visitObjects(false, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            // A component can still be listed when its life has ended, so being enabled is not
            // enough to be drawn.
            if (!c->enabled() || !c->life()->alive) continue;
            if (auto* shape = dynamic_cast<Shape*>(c.get())) {
                const int kind = static_cast<int>(shape->kind);
                const glm::mat4 m = o.transform().localToWorld();
                // The mesh radius times the longest axis bounds the shape even under uneven scale:
                // a box scaled (4, 1, 1) gets 0.866 * 4, about 3.46.
                const float reach = g.meshes[static_cast<std::size_t>(kind)].radius *
                                    std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])),
                                              glm::length(vec3(m[2]))});
                if (!view.sees(vec3(m[3]), reach)) continue;
                // Far round shapes, a few pixels across, take the coarse meshes.
                const bool round = shape->kind == ShapeKind::Sphere ||
                                   shape->kind == ShapeKind::Capsule ||
                                   shape->kind == ShapeKind::Cylinder;
                const float distance = glm::distance(vec3(m[3]), cameraPos);
                // Relies on sphere, capsule and cylinder being numbered 1, 2 and 3: a far cylinder
                // takes 6 + 3 - 1 = 8. A sphere of scale 1 has a reach of 0.5 and so turns coarse
                // beyond a distance of 12.5.
                const int mesh = round && distance > 25 * reach ? Gpu::kFar + kind - 1 : kind;
                g.add(mesh, m, shape->color, true);
                ++stats.shapes;
            } else if (auto* effect = dynamic_cast<ParticleEffect*>(c.get())) {
                if (!effect->isPlaying()) continue;
                // Fire by default; water and smoke by the object's name.
                const bool water = contains(o.name(), "water") || contains(o.name(), "jet") ||
                                   contains(o.name(), "spray");
                const bool smoke = contains(o.name(), "smoke");
                const vec3 origin = o.transform().position();
                const vec3 scale = o.transform().lossyScale();
                const vec3 forward = o.transform().forward();
                const int count = 18;
                for (int i = 0; i < count; ++i) {
                    // Particles are not stored; each is worked out afresh from its index, the
                    // object's serial and the clock. The seed stays the same from frame to frame,
                    // so a particle keeps its spread, and the serial sets the effects of different
                    // objects apart.
                    const unsigned seed = static_cast<unsigned>(i) * 7919U +
                                          static_cast<unsigned>(o.serial()) * 104729U;
                    // Age from 0 up to 1, then round again. At 1.2 a second a particle lasts about
                    // 0.83 s, and the hash staggers the starts.
                    const float life = std::fmod(now * 1.2f + hash(seed), 1.0f);
                    const vec3 spread{hash(seed + 1) - 0.5f, 0, hash(seed + 2) - 0.5f};
                    vec3 p;
                    Color col;
                    float size;
                    // The height of the arc peaks at life 2.5 / 8, about 0.31, some 0.39 above the
                    // straight path, and ends 1.5 below it.
                    if (water) {
                        // An arc: out along the nozzle, up a little, then down.
                        p = origin + forward * (life * 10 * scale.z) + spread * 0.6f * life +
                            vec3(0, life * 2.5f - life * life * 4.0f, 0);
                        col = {0.35f, 0.6f, 1.0f, 0.85f};
                        size = 0.25f + 0.2f * life;
                    } else {
                        // The spread narrows with age while the particle rises, drawing the plume
                        // together towards 1.8 * scale.y above the origin.
                        p = origin + spread * scale * (1 - life) +
                            vec3(0, life * 1.8f * scale.y, 0);
                        // Fire turns from yellow to red as its green falls from 0.85 to 0.25, and
                        // keeps 0.3 of its alpha at the end; smoke fades out completely.
                        col = smoke ? Color{0.35f, 0.35f, 0.35f, 0.7f * (1 - life)}
                                    : Color{1.0f, 0.85f - 0.6f * life, 0.1f, 1 - life * 0.7f};
                        // The floor of 0.3 on the scale keeps the effect of a very thin object
                        // from shrinking to nothing.
                        size = (smoke ? 0.6f : 0.45f) * (1 - life * 0.6f) * std::max(scale.x, 0.3f);
                    }
                    // With the camera's rotation in place of the object's, the quad lies square to
                    // the view.
                    const glm::mat4 m = glm::translate(glm::mat4(1.0f), p) *
                                        glm::mat4_cast(cameraRot) *
                                        glm::scale(glm::mat4(1.0f), vec3(size));
                    g.add(Gpu::kQuad, m, col, false);
                    ++stats.particles;
                }
            } else if (auto* line = dynamic_cast<LineRenderer*>(c.get())) {
                const int n = line->positionCount();
                for (int i = 0; i + 1 < n; ++i) {
                    const vec3 a = line->worldPosition(i), b = line->worldPosition(i + 1);
                    const vec3 d = b - a;
                    const float length = glm::length(d);
                    // Points that coincide give no direction, and the division by length below
                    // would fail on them.
                    if (length < 1e-5f) continue;
                    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
                    // One width for the whole segment, read at its first point: with three points
                    // t is 0 and then 0.5.
                    const float width = line->startWidth + (line->endWidth - line->startWidth) * t;
                    const vec3 mid = (a + b) * 0.5f;
                    // A strip along the segment, turned to face the camera.
                    const vec3 along = d / length;
                    // At right angles to both the segment and the line of sight, so the strip
                    // shows its full width. Seen straight along the segment the cross product
                    // vanishes, and the up direction is used instead.
                    vec3 side = glm::cross(along, cameraPos - mid);
                    if (glm::length(side) < 1e-5f) side = glm::cross(along, kUp);
                    side = glm::normalize(side);
                    const vec3 normal = glm::cross(side, along);
                    glm::mat4 m(1.0f);
                    // The quad is 1 by 1 round its centre, so these columns stretch it to the
                    // width and length, and the last one puts its centre at the middle of the
                    // segment.
                    m[0] = vec4(side * width, 0);
                    m[1] = vec4(along * length, 0);
                    m[2] = vec4(normal, 0);
                    m[3] = vec4(mid, 1);
                    g.add(Gpu::kQuad, m, {1.0f, 0.85f, 0.2f, 0.9f}, false);
                }
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get())) {
                const Color col{sprite->color.r * sprite->materialColor.r,
                                sprite->color.g * sprite->materialColor.g,
                                sprite->color.b * sprite->materialColor.b,
                                sprite->color.a * sprite->materialColor.a};
                // Position and scale come from the object but rotation from the camera, so turning
                // the object does not turn its sprite.
                const glm::mat4 m = glm::translate(glm::mat4(1.0f), o.transform().position()) *
                                    glm::mat4_cast(cameraRot) *
                                    glm::scale(glm::mat4(1.0f), o.transform().lossyScale());
                g.add(Gpu::kQuad, m, col, false);
            }
        }
        return false;
    });
    g.flush(g.solid, &cameraPos);
    // See-through draws over the solid ones, without hiding each other.
    glEnable(GL_BLEND);
    // Depth is still tested, so see-through things behind solid ones stay hidden.
    glDepthMask(GL_FALSE);
    g.flush(g.clear);
    // Must be on again before the next frame: while depth writes are masked, glClear leaves the
    // depth buffer as it was.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    return stats;
}

}  // namespace rescue::desktop
