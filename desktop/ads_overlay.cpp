/*
 * Shows a small ImGui panel that answers for a rewarded video. Each draw reads the new entries of
 * the ad system's call log, raises a flag for a request or a show, and returns the notification
 * whose button was clicked. Clearing a flag is left to sent, which therefore has to hear of
 * notifications sent by other ways too.
 */
#include "desktop/ads_overlay.h"

#include <imgui.h>

#include "runtime/ads_simulation.h"

namespace rescue::desktop {

std::string AdsOverlay::draw(World& world, const Letterbox& box) {
    const auto* ads = world.system<AdsSimulation>();
    if (!ads) return "";
    const auto& calls = ads->calls();
    if (calls.size() < seen_) seen_ = 0;  // the calls were cleared
    // seen_ lasts between frames, so an old request cannot reopen a dismissed panel.
    for (; seen_ < calls.size(); ++seen_) {
        if (calls[seen_].starts_with("request-rewarded ")) loading_ = true;
        if (calls[seen_].starts_with("show-rewarded ")) watching_ = true;
    }
    if (!loading_ && !watching_) return "";

    // At the top, over the middle: clear of the menus' corners and the level's controls.
    const vec2 top = box.toWindow({640, 718});
    // The pivot 0.5, 0 puts the middle of the panel's top edge on the point.
    ImGui::SetNextWindowPos(ImVec2(top.x, top.y), ImGuiCond_Always, ImVec2(0.5f, 0));
    ImGui::SetNextWindowBgAlpha(0.8f);
    std::string picked;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                   ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##rewarded", nullptr, flags)) {
        ImGui::SetWindowFontScale(0.45f * box.scale);
        ImGui::TextUnformatted("Rewarded video:");
        if (watching_) {
            ImGui::SameLine();
            if (ImGui::Button("Watched to the end (F8)")) picked = "rewardReceived";
        }
        if (loading_) {
            ImGui::SameLine();
            if (ImGui::Button("Loaded (F7)")) picked = "rewardedVideoLoaded";
        }
        ImGui::SameLine();
        // Drops both waits and sends nothing.
        if (ImGui::Button("Dismiss")) loading_ = watching_ = false;
    }
    // ImGui wants End after Begin whatever Begin returned.
    ImGui::End();
    if (!picked.empty()) sent(picked);
    return picked;
}

void AdsOverlay::sent(const std::string& notification) {
    if (notification == "rewardedVideoLoaded") loading_ = false;
    if (notification == "rewardReceived") watching_ = false;
}

}  // namespace rescue::desktop
