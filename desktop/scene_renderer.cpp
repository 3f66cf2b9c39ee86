#include "desktop/scene_renderer.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "desktop/gl.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "runtime/world.h"

namespace rescue::desktop {

namespace {

constexpr float kPi = 3.14159265f;

struct Vertex {
    vec3 position;
    vec3 normal;
};

struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
};

using Vertices = std::vector<Vertex>;

void quad(Vertices& v, vec3 a, vec3 b, vec3 c, vec3 d, vec3 n) {
    for (vec3 p : {a, b, c, a, c, d}) v.push_back({p, n});
}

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
Vertices roundVertices(float stretch) {
    Vertices v;
    const int slices = 16, stacks = 12;
    auto point = [&](int i, int j) {
        const float phi = kPi * j / stacks - kPi / 2;
        const float theta = 2 * kPi * i / slices;
        const vec3 n{std::cos(phi) * std::cos(theta), std::sin(phi),
                     std::cos(phi) * std::sin(theta)};
        vec3 p = n * 0.5f;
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

Vertices cylinderVertices() {
    Vertices v;
    const int slices = 20;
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

Vertices planeVertices() {
    Vertices v;
    quad(v, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    return v;
}

Mesh upload(const Vertices& v) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(v.size());
    return m;
}

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
uniform float uLit;
out vec4 fragColor;
void main() {
    float diffuse = abs(dot(normalize(vNormal), -uLight));
    float light = mix(1.0, 0.45 + 0.55 * diffuse, uLit);
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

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

// Perspective of Camera::worldToScreen: camera space has +Z forward, so clip w is the depth.
glm::mat4 projection(const Camera& c) {
    const float halfHeight = std::tan(glm::radians(c.fieldOfView) * 0.5f);
    const float sy = halfHeight, sx = halfHeight * 1280.0f / 720.0f;
    const float n = std::max(1e-3f, c.nearClip), f = std::max(n + 1e-3f, c.farClip);
    glm::mat4 p(0.0f);
    p[0][0] = 1 / sx;
    p[1][1] = 1 / sy;
    p[2][2] = (f + n) / (f - n);
    p[3][2] = -2 * f * n / (f - n);
    p[2][3] = 1;
    return p;
}

glm::mat4 view(const Camera& c) {
    const Transform& t = c.transform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

// A small repeatable pseudo-random number in [0, 1).
float hash(unsigned n) {
    n = (n << 13U) ^ n;
    n = n * (n * n * 15731U + 789221U) + 1376312589U;
    return static_cast<float>(n & 0x7fffffffU) / 2147483648.0f;
}

bool contains(const std::string& text, const char* word) {
    std::string lower = text;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find(word) != std::string::npos;
}

}  // namespace

struct SceneRenderer::Gpu {
    GLuint program = 0;
    GLint viewProjection = -1, model = -1, normal = -1, color = -1, light = -1, lit = -1;
    std::array<Mesh, 5> shapes;
    Mesh quadMesh;
    bool blending = false;

    Gpu() {
        program = glCreateProgram();
        const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        viewProjection = glGetUniformLocation(program, "uViewProjection");
        model = glGetUniformLocation(program, "uModel");
        normal = glGetUniformLocation(program, "uNormal");
        color = glGetUniformLocation(program, "uColor");
        light = glGetUniformLocation(program, "uLight");
        lit = glGetUniformLocation(program, "uLit");
        shapes[static_cast<int>(ShapeKind::Box)] = upload(boxVertices());
        shapes[static_cast<int>(ShapeKind::Sphere)] = upload(roundVertices(0));
        shapes[static_cast<int>(ShapeKind::Capsule)] = upload(roundVertices(0.5f));
        shapes[static_cast<int>(ShapeKind::Cylinder)] = upload(cylinderVertices());
        shapes[static_cast<int>(ShapeKind::Plane)] = upload(planeVertices());
        Vertices q;
        quad(q, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
        quadMesh = upload(q);
    }
    ~Gpu() {
        for (Mesh* m : {&shapes[0], &shapes[1], &shapes[2], &shapes[3], &shapes[4], &quadMesh}) {
            glDeleteBuffers(1, &m->vbo);
            glDeleteVertexArrays(1, &m->vao);
        }
        glDeleteProgram(program);
    }

    void drawMesh(const Mesh& mesh, const glm::mat4& m, Color c, bool litSurface) {
        // Blending only where it shows: the software rasteriser pays for it on every pixel.
        const bool blend = c.a < 0.999f;
        if (blend != blending) {
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = blend;
        }
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        glUniformMatrix4fv(model, 1, GL_FALSE, &m[0][0]);
        glUniformMatrix3fv(normal, 1, GL_FALSE, &n[0][0]);
        glUniform4f(color, c.r, c.g, c.b, c.a);
        glUniform1f(lit, litSurface ? 1.0f : 0.0f);
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    }
};

SceneRenderer::SceneRenderer() : gpu_(std::make_unique<Gpu>()) {}
SceneRenderer::~SceneRenderer() = default;

SceneStats SceneRenderer::draw(World& world, const Letterbox& box) {
    SceneStats stats;
    // GL's viewport has its origin at the bottom left.
    const int vx = static_cast<int>(std::lround(box.x));
    const int vw = static_cast<int>(std::lround(1280 * box.scale));
    const int vh = static_cast<int>(std::lround(720 * box.scale));
    const int vy = box.windowHeight - static_cast<int>(std::lround(box.y)) - vh;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(0.53f, 0.70f, 0.88f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* camera = activeCamera();
    if (!camera) {
        glDisable(GL_SCISSOR_TEST);
        return stats;
    }
    stats.camera = true;
    const glm::mat4 vp = projection(*camera) * view(*camera);
    const vec3 cameraPos = camera->transform().position();
    const quat cameraRot = camera->transform().rotation();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Gpu& g = *gpu_;
    g.blending = false;
    glUseProgram(g.program);
    glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, &vp[0][0]);
    const vec3 light = glm::normalize(vec3(-0.35f, -1.0f, 0.45f));
    glUniform3f(g.light, light.x, light.y, light.z);

    const float now = static_cast<float>(world.realTime());
    world.visitObjects(false, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled() || !c->life()->alive) continue;
            if (auto* shape = dynamic_cast<Shape*>(c.get())) {
                g.drawMesh(g.shapes[static_cast<int>(shape->kind)], o.transform().localToWorld(),
                           shape->color, true);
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
                    const unsigned seed = static_cast<unsigned>(i) * 7919U +
                                          static_cast<unsigned>(o.serial()) * 104729U;
                    const float life = std::fmod(now * 1.2f + hash(seed), 1.0f);
                    const vec3 spread{hash(seed + 1) - 0.5f, 0, hash(seed + 2) - 0.5f};
                    vec3 p;
                    Color col;
                    float size;
                    if (water) {
                        p = origin + forward * (life * 6 * scale.z) + spread * 0.4f * life +
                            vec3(0, -life * life * 1.5f, 0);
                        col = {0.35f, 0.6f, 1.0f, 0.85f};
                        size = 0.25f + 0.2f * life;
                    } else {
                        p = origin + spread * scale * (1 - life) +
                            vec3(0, life * 1.8f * scale.y, 0);
                        col = smoke ? Color{0.35f, 0.35f, 0.35f, 0.7f * (1 - life)}
                                    : Color{1.0f, 0.85f - 0.6f * life, 0.1f, 1 - life * 0.7f};
                        size = (smoke ? 0.6f : 0.45f) * (1 - life * 0.6f) * std::max(scale.x, 0.3f);
                    }
                    const glm::mat4 m = glm::translate(glm::mat4(1.0f), p) *
                                        glm::mat4_cast(cameraRot) *
                                        glm::scale(glm::mat4(1.0f), vec3(size));
                    g.drawMesh(g.quadMesh, m, col, false);
                    ++stats.particles;
                }
            } else if (auto* line = dynamic_cast<LineRenderer*>(c.get())) {
                const int n = line->positionCount();
                for (int i = 0; i + 1 < n; ++i) {
                    const vec3 a = line->worldPosition(i), b = line->worldPosition(i + 1);
                    const vec3 d = b - a;
                    const float length = glm::length(d);
                    if (length < 1e-5f) continue;
                    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
                    const float width = line->startWidth + (line->endWidth - line->startWidth) * t;
                    const vec3 mid = (a + b) * 0.5f;
                    // A strip along the segment, turned to face the camera.
                    const vec3 along = d / length;
                    vec3 side = glm::cross(along, cameraPos - mid);
                    if (glm::length(side) < 1e-5f) side = glm::cross(along, kUp);
                    side = glm::normalize(side);
                    const vec3 normal = glm::cross(side, along);
                    glm::mat4 m(1.0f);
                    m[0] = vec4(side * width, 0);
                    m[1] = vec4(along * length, 0);
                    m[2] = vec4(normal, 0);
                    m[3] = vec4(mid, 1);
                    g.drawMesh(g.quadMesh, m, {1.0f, 0.85f, 0.2f, 0.9f}, false);
                }
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get())) {
                const Color col{sprite->color.r * sprite->materialColor.r,
                                sprite->color.g * sprite->materialColor.g,
                                sprite->color.b * sprite->materialColor.b,
                                sprite->color.a * sprite->materialColor.a};
                const glm::mat4 m = glm::translate(glm::mat4(1.0f), o.transform().position()) *
                                    glm::mat4_cast(cameraRot) *
                                    glm::scale(glm::mat4(1.0f), o.transform().lossyScale());
                g.drawMesh(g.quadMesh, m, col, false);
            }
        }
        return false;
    });
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    return stats;
}

}  // namespace rescue::desktop
