#pragma once
// The web pages the front end opens: configuration of the build. Every link is https; the app
// service opens http and https links only.
#include <array>

namespace rescue::WebLinks {

inline constexpr const char* kDeveloperPage =
    "https://play.google.com/store/apps/developer?id=Kesto+Games";
inline constexpr const char* kPrivacyPolicy = "https://kestogames.com/privacy-policy/";

// The studio's other games with their tile icons, the defaults of a promotion tile.
struct PromotedGame {
    const char* link;
    const char* icon;
};
inline constexpr std::array<PromotedGame, 3> kPromotedGames = {{
    {"https://play.google.com/store/apps/details?id=com.kesto.animalrescue", "promo_animal_rescue"},
    {"https://play.google.com/store/apps/details?id=com.kesto.firetruck", "promo_fire_truck"},
    {"https://play.google.com/store/apps/details?id=com.kesto.robotcar", "promo_robot_car"},
}};

}  // namespace rescue::WebLinks
