/*
 * Turns the world's live UI components into ImGui draw commands and tells which control lies under
 * a point. draw() first asks hit() for the hovered control, then walks the objects, placing each
 * rect through the letterbox and fetching sprites through texture(), which fills the cache on
 * first use. hit() walks the same objects under the same enabled and alive tests, so highlight and
 * press agree on the target. Rects and pointer are in reference units with y up; ImGui's
 * coordinates run y down.
 */
#include "desktop/ui_layer.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "desktop/gl.h"
#include "platform/effects.h"
#include "platform/joystick.h"
#include "platform/minimap.h"
#include "platform/ui.h"
#include "runtime/world.h"

namespace rescue::desktop {

namespace {

// The clamp matters because the channels are packed side by side: a value above 1 would spill into
// its neighbour. The extra alpha scales only the colour's own, so c.a = 0.5 under a group alpha of
// 0.5 gives 0.25, byte 64.
ImU32 rgba(Color c, float alpha) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// r is x, y, width, height from the bottom left. All four edges count as inside, and a rect
// without width or height is never hit.
bool inside(const vec4& r, vec2 p) {
    return r.z > 0 && r.w > 0 && p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

// The rect's corners in window pixels, top left and bottom right.
std::pair<ImVec2, ImVec2> corners(const Letterbox& box, const vec4& r) {
    // With y up, the top edge is y + height. At scale 1 without bars, {1050, 490, 210, 210} runs
    // from (1050, 20) to (1260, 230).
    const vec2 a = box.toWindow({r.x, r.y + r.w});
    const vec2 b = box.toWindow({r.x + r.z, r.y});
    return {ImVec2(a.x, a.y), ImVec2(b.x, b.y)};
}

// Sprite names are file names in content/sprites: nothing that could leave the folder.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == ' ' || c == '.';
    });
}

constexpr Color kButton{0.14f, 0.27f, 0.45f, 1};
constexpr Color kButtonEdge{0.55f, 0.68f, 0.85f, 1};

// Light text gets a soft dark shadow, so that it reads over light images too.
void shadowed(ImDrawList& dl, ImFont* font, float size, ImVec2 at, Color c, float alpha,
              const char* s, float wrap, float scale) {
    // Weighted brightness: white gives 1 and gets a shadow, mid grey gives 0.5 and does not. The
    // shadow is drawn first to lie beneath, and its alpha follows the text's so that both fade
    // together.
    if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f) {
        const float d = std::max(1.0f, 1.5f * scale);
        dl.AddText(font, size, ImVec2(at.x + d, at.y + d), rgba({0, 0, 0, 0.55f * c.a}, alpha), s,
                   nullptr, wrap);
    }
    dl.AddText(font, size, at, rgba(c, alpha), s, nullptr, wrap);
}

// Centres the string in r, on one line if possible. At scale 1 a 200 x 50 rect leaves 180 after
// padding and starts at size 30. Text 240 wide there is shrunk to 30 * 180 / 240 = 22.5 and stays
// on one line; text 400 wide would need 13.5, below 60% of 30, and is wrapped unless wrapping ends
// up no larger.
void text(ImDrawList& dl, const Letterbox& box, const vec4& r, const std::string& s, Color c,
          float alpha) {
    if (s.empty()) return;
    ImFont* font = ImGui::GetFont();
    auto [a, b] = corners(box, r);
    // A little air at the sides, so that text does not touch a button's edges.
    const float pad = std::min(0.06f * (b.x - a.x), 10 * box.scale);
    a.x += pad;
    b.x -= pad;
    const float width = b.x - a.x, height = b.y - a.y;
    float size = std::min(height * 0.6f, 34.0f * box.scale);
    size = std::max(size, 10.0f * box.scale);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str());
    if (extent.x > width && extent.x > 0) {
        const float fitted = size * width / extent.x;
        // Wrapped, as large as the rect's height lets it be.
        float wrapped = size;
        ImVec2 lines = font->CalcTextSizeA(wrapped, FLT_MAX, width, s.c_str());
        // Each pass takes off a tenth and wraps anew, since smaller text may need fewer lines. The
        // floor ends the loop even if the text is still too tall; the block then starts at the
        // rect's top and runs past its bottom.
        while (lines.y > height && wrapped > 8 * box.scale) {
            wrapped *= 0.9f;
            lines = font->CalcTextSizeA(wrapped, FLT_MAX, width, s.c_str());
        }
        if (fitted >= 0.6f * size || fitted >= wrapped) {
            size = fitted;
            extent = font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str());
        } else {
            // Line by line, each centred.
            float y = a.y + std::max(0.0f, (height - lines.y) / 2);
            // The wrap function takes a factor of the font's base size, not a size in pixels.
            const float scale = wrapped / font->FontSize;
            for (const char *line = s.c_str(), *end = line + s.size(); line < end;) {
                const char* cut = font->CalcWordWrapPositionA(scale, line, end, width);
                // Guarantees progress: if not even one character fits, the cut could stay at the
                // line's start and the loop would never end.
                if (cut == line) ++cut;
                const char* stop = cut;
                while (stop > line && (stop[-1] == ' ' || stop[-1] == '\n')) --stop;
                // Trailing blanks are left out of the copy, as they would count in the measured
                // width and push the line off centre.
                const std::string part(line, stop);
                const ImVec2 e = font->CalcTextSizeA(wrapped, FLT_MAX, 0, part.c_str());
                shadowed(dl, font, wrapped, ImVec2(a.x + (width - e.x) / 2, y), c, alpha,
                         part.c_str(), 0, box.scale);
                y += wrapped;
                line = cut;
                while (line < end && (*line == ' ' || *line == '\n')) ++line;
            }
            return;
        }
    }
    shadowed(dl, font, size, ImVec2(a.x + (width - extent.x) / 2, a.y + (height - extent.y) / 2), c,
             alpha, s.c_str(), 0, box.scale);
}

}  // namespace

UiLayer::UiLayer(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// Deleting textures needs the OpenGL context they were made in, so the layer has to go before the
// window that owns it.
UiLayer::~UiLayer() {
    for (auto& [name, id] : textures_)
        if (id) glDeleteTextures(1, &id);
}

// Failures are cached as 0 too, so a missing or refused sprite costs one attempt rather than one
// per frame. A file added later is not noticed by this layer.
unsigned UiLayer::texture(const std::string& sprite) {
    if (auto it = textures_.find(sprite); it != textures_.end()) return it->second;
    GLuint id = 0;
    if (plainName(sprite)) {
        const std::string file =
            (std::filesystem::path(contentDir_) / "sprites" / (sprite + ".png")).string();
        // With an error code, exists() reports a file system error as false instead of throwing in
        // the middle of a frame.
        std::error_code ec;
        int w = 0, h = 0, n = 0;
        // The last argument forces four channels whatever the file holds, which matches the
        // GL_RGBA upload below; n receives the file's own count and is not used.
        unsigned char* pixels =
            std::filesystem::exists(file, ec) ? stbi_load(file.c_str(), &w, &h, &n, 4) : nullptr;
        if (pixels) {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without
            // them the texture would be incomplete and not show.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            stbi_image_free(pixels);
        }
    }
    textures_.emplace(sprite, id);
    return id;
}

// p is in reference units. Each match replaces the one before, so the last object visited wins,
// just as it is drawn over the others. A button's interactable flag is not looked at: a disabled
// button still covers the controls beneath it.
UiTarget UiLayer::hit(World& world, vec2 p) const {
    UiTarget found;
    world.visitObjects(false, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled() || !c->life()->alive) continue;
            UiTarget::Kind kind = UiTarget::Kind::None;
            vec4 rect{0};
            if (auto* b = dynamic_cast<Button*>(c.get())) {
                kind = UiTarget::Kind::Button;
                rect = b->rect;
            } else if (auto* e = dynamic_cast<PointerEvents*>(c.get())) {
                kind = UiTarget::Kind::Hold;
                rect = e->rect;
            } else if (auto* s = dynamic_cast<Slider*>(c.get())) {
                kind = UiTarget::Kind::Slider;
                rect = s->rect;
            } else if (auto* j = dynamic_cast<Joystick*>(c.get())) {
                kind = UiTarget::Kind::Joystick;
                rect = j->rect;
            }
            if (kind == UiTarget::Kind::None || !inside(rect, p)) continue;
            // Controls under a group that lets touches through do not take them.
            if (!acceptsTouches(o)) continue;
            // A button and a hold control on one object: the button leads, both hear it.
            if (found.object == &o && found.kind == UiTarget::Kind::Button) continue;
            // A hold control listed before the button is overwritten here, and one listed after it
            // was skipped above, so the button leads in either order.
            found = {kind, &o};
        }
        return false;
    });
    return found;
}

// Has to run between Window::beginFrame() and endFrame(), because it only records commands that
// ImGui renders at the end of the frame. The pointer is in reference units, as hit() expects.
void UiLayer::draw(World& world, const Letterbox& box, vec2 pointer, bool held) {
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    // Letterbox bars stay black: clip to the reference screen.
    const vec2 topLeft = box.toWindow({0, 720}), bottomRight = box.toWindow({1280, 0});
    // In a 1280 x 800 window the scale is 1 and the clip runs from (0, 40) to (1280, 760). Each
    // clip pushed needs its pop, or later drawing on this list would be cut as well.
    dl.PushClipRect(ImVec2(topLeft.x, topLeft.y), ImVec2(bottomRight.x, bottomRight.y), true);
    const UiTarget hover = hit(world, pointer);
    const float round = 6 * box.scale;

    world.visitObjects(false, [&](GameObject& o) {
        const float alpha = groupAlpha(o);
        // An image on the same object serves as the background, so buttons and hold controls then
        // leave out their own panel.
        const bool hasImage = o.getComponent<Image>() != nullptr;
        for (const auto& c : o.components()) {
            if (!c->enabled() || !c->life()->alive) continue;
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                auto [a, b] = corners(box, image->rect);
                // The right edge and the texture's right coordinate shrink by the same fraction,
                // so the picture is cut off rather than squeezed. At 0.25 a 200 pixel image shows
                // its left 50 pixels.
                b.x = a.x + (b.x - a.x) * image->fillAmount();
                // Leaving before texture() also means that an empty image does not load its file
                // yet.
                if (b.x <= a.x) continue;
                if (const unsigned id = texture(image->sprite))
                    dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), a,
                                b, ImVec2(0, 0), ImVec2(image->fillAmount(), 1),
                                rgba(image->color, alpha));
                else
                    dl.AddRectFilled(a, b, rgba(image->color, alpha));
            } else if (auto* button = dynamic_cast<Button*>(c.get())) {
                const auto [a, b] = corners(box, button->rect);
                // Labels are light by default: a button without an image of its own is dark.
                if (!hasImage) {
                    dl.AddRectFilled(a, b, rgba(kButton, alpha), round);
                    dl.AddRect(a, b, rgba(kButtonEdge, alpha), round, 0, 2 * box.scale);
                }
                // The dimming covers both a button switched off itself and one whose group takes
                // no touches.
                const bool usable = button->interactable && acceptsTouches(o);
                if (!usable)
                    dl.AddRectFilled(a, b, IM_COL32(0, 0, 0, static_cast<int>(110 * alpha)));
                else if (hover.object == &o)
                    dl.AddRectFilled(a, b,
                                     held ? IM_COL32(0, 0, 0, 60) : IM_COL32(255, 255, 255, 50));
            } else if (auto* hold = dynamic_cast<PointerEvents*>(c.get())) {
                const auto [a, b] = corners(box, hold->rect);
                if (!hasImage && !o.getComponent<Button>())
                    dl.AddRectFilled(a, b, rgba({0.75f, 0.78f, 0.85f, 1}, alpha), round);
                if (hover.object == &o && held) dl.AddRectFilled(a, b, IM_COL32(0, 0, 0, 60));
            } else if (auto* label = dynamic_cast<TextLabel*>(c.get())) {
                text(dl, box, label->rect, label->text, label->color, alpha);
            } else if (auto* slider = dynamic_cast<Slider*>(c.get())) {
                const auto [a, b] = corners(box, slider->rect);
                // The track fills a third of the rect's height, but at least 4 pixels. A 30 pixel
                // rect gives half = 5 and a knob of radius 11, which sticks out sideways at either
                // end of the range.
                const float mid = (a.y + b.y) / 2, half = std::max(2.0f, (b.y - a.y) / 6);
                dl.AddRectFilled(ImVec2(a.x, mid - half), ImVec2(b.x, mid + half),
                                 rgba({0.2f, 0.2f, 0.2f, 0.8f}, alpha), half);
                const float x = a.x + (b.x - a.x) * slider->normalizedValue();
                dl.AddRectFilled(ImVec2(a.x, mid - half), ImVec2(x, mid + half),
                                 rgba({0.2f, 0.75f, 0.3f, 1}, alpha), half);
                dl.AddCircleFilled(ImVec2(x, mid), half * 2.2f, rgba({1, 1, 1, 1}, alpha));
            } else if (auto* stick = dynamic_cast<Joystick*>(c.get())) {
                const auto [a, b] = corners(box, stick->rect);
                const ImVec2 centre((a.x + b.x) / 2, (a.y + b.y) / 2);
                // Half the shorter side keeps the base a circle inside the rect, even when the
                // rect is not square.
                const float reach = std::min(b.x - a.x, b.y - a.y) / 2;
                dl.AddCircleFilled(centre, reach, rgba({0.1f, 0.1f, 0.1f, 0.35f}, alpha), 40);
                dl.AddCircle(centre, reach, rgba({1, 1, 1, 0.6f}, alpha), 40, 2 * box.scale);
                // The stick's y points up and the window's down, hence the minus: (0, 1) puts the
                // knob's centre on the top of the circle.
                const vec2 v = stick->value();
                dl.AddCircleFilled(ImVec2(centre.x + v.x * reach, centre.y - v.y * reach),
                                   reach * 0.4f, rgba({1, 1, 1, 0.75f}, alpha), 32);
            }
        }
        return false;
    });

    // The minimap: a square in the top right corner, north up, around the follow target.
    if (Transform* follow = Minimap::follow()) {
        // In reference units, 20 from the right and top edges. hit() knows nothing of this panel,
        // so presses on it reach any control beneath.
        const vec4 panel{1050, 490, 210, 210};
        const auto [a, b] = corners(box, panel);
        dl.AddRectFilled(a, b, IM_COL32(20, 50, 25, 200), round);
        dl.AddRect(a, b, IM_COL32(255, 255, 255, 220), round, 0, 2 * box.scale);
        const ImVec2 centre((a.x + b.x) / 2, (a.y + b.y) / 2);
        const float half = (b.x - a.x) / 2;
        const float range = 60;  // world units from the centre to the edge
        const vec3 origin = follow->position();
        // Dots held at the edge are wider than their 4 pixel margin at scale 1; this clip trims
        // the part outside the panel.
        dl.PushClipRect(a, b, true);
        for (MinimapMarker* m : Minimap::visibleMarkers()) {
            const vec3 d = m->transform().position() - origin;
            // World x goes right and z goes up; height is ignored. At scale 1 half is 105, so a
            // marker 30 units east lands 52.5 pixels right of the centre.
            ImVec2 p(centre.x + d.x / range * half, centre.y - d.z / range * half);
            // Markers beyond the edge sit on it, so the way to them still shows.
            p.x = std::clamp(p.x, a.x + 4, b.x - 4);
            // The axes are clamped separately, so a marker far off on both sits in a corner and
            // shows its direction only roughly.
            p.y = std::clamp(p.y, a.y + 4, b.y - 4);
            Color col{0.95f, 0.25f, 0.15f, 1};
            if (auto* s = m->gameObject().getComponent<Shape>()) col = s->color;
            dl.AddCircleFilled(p, 6 * box.scale, rgba(col, 1), 16);
            dl.AddCircle(p, 6 * box.scale, IM_COL32(0, 0, 0, 255), 16, box.scale);
        }
        const vec3 f = follow->forward();
        vec2 dir{f.x, f.z};
        // Looking straight up or down leaves almost nothing on the ground plane, and normalising
        // that would divide by about zero; the arrow then points north.
        dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : vec2(0, 1);
        // A quarter turn clockwise: facing north (0, 1) gives east (1, 0).
        const vec2 side{dir.y, -dir.x};
        const float s = 10 * box.scale;
        auto at = [&](vec2 v) { return ImVec2(centre.x + v.x, centre.y - v.y); };
        // At scale 1 the tip lies 14 pixels ahead and the two rear corners 8 behind and 8 to each
        // side.
        dl.AddTriangleFilled(at(dir * s * 1.4f), at(-dir * s * 0.8f + side * s * 0.8f),
                             at(-dir * s * 0.8f - side * s * 0.8f), IM_COL32(255, 255, 255, 255));
        dl.PopClipRect();
    }
    dl.PopClipRect();
}

}  // namespace rescue::desktop
