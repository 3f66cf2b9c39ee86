#include "desktop/ads_overlay.h"

#include <imgui.h>

#include "runtime/ads_simulation.h"

namespace rescue::desktop {

std::string AdsOverlay::draw(World& world, const Letterbox& box) {
    const auto* ads = world.system<AdsSimulation>();
    if (!ads) return "";
    const auto& calls = ads->calls();
    if (calls.size() < seen_) seen_ = 0;  // the calls were cleared
    for (; seen_ < calls.size(); ++seen_) {
        if (calls[seen_].starts_with("request-rewarded "))
            waiting_ = Waiting::Load;
        else if (calls[seen_].starts_with("show-rewarded "))
            waiting_ = Waiting::Watch;
    }
    if (waiting_ == Waiting::Nothing) return "";

    const vec2 corner = box.toWindow({1270, 10});
    ImGui::SetNextWindowPos(ImVec2(corner.x, corner.y), ImGuiCond_Always, ImVec2(1, 1));
    ImGui::SetNextWindowBgAlpha(0.85f);
    std::string picked;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                   ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##rewarded", nullptr, flags)) {
        ImGui::SetWindowFontScale(0.55f * box.scale);
        if (waiting_ == Waiting::Load) {
            ImGui::TextUnformatted("Rewarded video requested");
            if (ImGui::Button("Video loaded (F7)")) picked = "rewardedVideoLoaded";
        } else {
            ImGui::TextUnformatted("Rewarded video playing");
            if (ImGui::Button("Watched to the end (F8)")) picked = "rewardReceived";
        }
        ImGui::SameLine();
        if (ImGui::Button("Dismiss")) waiting_ = Waiting::Nothing;
    }
    ImGui::End();
    if (!picked.empty()) sent(picked);
    return picked;
}

void AdsOverlay::sent(const std::string& notification) {
    if ((notification == "rewardedVideoLoaded" && waiting_ == Waiting::Load) ||
        (notification == "rewardReceived" && waiting_ == Waiting::Watch))
        waiting_ = Waiting::Nothing;
}

}  // namespace rescue::desktop
