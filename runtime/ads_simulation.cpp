/*
 * Stands in for an ad network inside a world: requests become lines of text in a call log, and no
 * ad is fetched or displayed. The consent queries are logged too, then answered from two stored
 * values that setAnswers, the setters and forceGdprApplies change. Events run the other way:
 * notify picks a notification by name, and deliver runs its subscribed handlers under the world's
 * guard. The system is registered during start-up, adService() finds it through the current world,
 * and the JSON root "ads" exposes the log.
 */
#include "runtime/ads_simulation.h"

#include <algorithm>
#include <stdexcept>

#include "platform/log.h"

namespace rescue {

// --- notifications ------------------------------------------------------------------------

AdNotification::Id AdNotification::subscribe(Handler handler, const Component* owner) {
    // Ids come from a rising counter and are not reused after an unsubscribe, so deliver can tell
    // from the id alone whether a handler is still subscribed.
    const Id id = nextId_++;
    // The owner's life record is kept beside the raw pointer, so delivery can test whether the
    // owner is alive without touching the component. Without an owner both are null, and the
    // handler stays until it is unsubscribed by id.
    entries_.push_back({id, std::move(handler), owner, owner ? owner->life() : nullptr});
    return id;
}

bool AdNotification::unsubscribe(Id id) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    // An unknown or already removed id changes nothing, so unsubscribing twice just returns false
    // the second time.
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void AdNotification::unsubscribeAll(const Component& owner) {
    // Owners are compared by address. Handlers subscribed without an owner hold null and are left
    // alone.
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == &owner; });
}

bool AdNotification::subscribed(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id; });
}

// --- the service --------------------------------------------------------------------------

namespace {

// {"a", "b"} gives "a,b". An empty list gives an empty text, so the recorded call then ends in the
// space after its kind.
std::string joined(std::span<const std::string> adUnits) {
    std::string s;
    for (const auto& id : adUnits) {
        if (!s.empty()) s += ',';
        s += id;
    }
    return s;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Both directions use these tables: setAnswers reads names through answerOf, and answerName turns
// values back. A new enum value needs a row here, or setAnswers refuses it and answerName gives
// "?".
const std::pair<const char*, GdprApplies> kGdprNames[] = {
    {"undetermined", GdprApplies::Undetermined},
    {"yes", GdprApplies::Yes},
    {"no", GdprApplies::No}};
const std::pair<const char*, ConsentStatus> kConsentNames[] = {
    {"unknown", ConsentStatus::Unknown},
    {"denied", ConsentStatus::Denied},
    {"doNotTrack", ConsentStatus::DoNotTrack},
    {"potentialWhitelist", ConsentStatus::PotentialWhitelist},
    {"consented", ConsentStatus::Consented}};

// The match is exact, including case. The result points into a static table, so it stays valid;
// null means the name is not listed.
template <class E, std::size_t N>
const E* answerOf(const std::pair<const char*, E> (&names)[N], std::string_view name) {
    for (auto& [n, v] : names)
        if (name == n) return &v;
    return nullptr;
}

template <class E, std::size_t N>
std::string answerList(const std::pair<const char*, E> (&names)[N]) {
    std::string s;
    for (auto& [n, v] : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// The constant exists so that its initializer runs during static initialization, which registers
// the system and the JSON root without any explicit call.
const bool registered = [] {
    registerSystem([](World& world) { return std::make_unique<AdsSimulation>(world); });
    addJsonRoot(
        "ads",
        {[](const EncodeContext&) {
             // Without a current world, or in a world that lacks this system, encoding yields an
             // empty list instead of failing.
             Json calls = Json::array();
             if (World* w = World::currentOrNull())
                 if (auto* ads = w->system<AdsSimulation>())
                     for (const auto& c : ads->calls()) calls.push_back(c);
             return Json{{"calls", calls}};
         },
         [](const Json&, DecodeContext& cx) {
             cx.error(
                 "the ad service's calls are read-only (use an adsAnswers step for its answers)");
         }});
    return true;
}();

}  // namespace

const char* answerName(GdprApplies answer) {
    for (auto& [n, v] : kGdprNames)
        if (v == answer) return n;
    return "?";
}

const char* answerName(ConsentStatus answer) {
    for (auto& [n, v] : kConsentNames)
        if (v == answer) return n;
    return "?";
}

AdsSimulation& AdsSimulation::current() {
    auto* ads = World::current().system<AdsSimulation>();
    // Callers receive a reference, so a missing service has to throw here; there is no null to
    // hand back.
    if (!ads) throw std::logic_error("this world has no ad service");
    return *ads;
}

AdService& adService() { return AdsSimulation::current(); }

void AdsSimulation::initialize(std::string_view adUnit) {
    record("initialize " + std::string(adUnit));
}

void AdsSimulation::loadBannerAdapters(std::span<const std::string> adUnits) {
    record("load-adapters banner " + joined(adUnits));
}

void AdsSimulation::loadInterstitialAdapters(std::span<const std::string> adUnits) {
    record("load-adapters interstitial " + joined(adUnits));
}

void AdsSimulation::loadRewardedAdapters(std::span<const std::string> adUnits) {
    record("load-adapters rewarded " + joined(adUnits));
}

void AdsSimulation::requestBanner(std::string_view adUnit, AdPosition position, MaxAdSize maxSize) {
    // Position and size are written as their enum numbers, so renumbering either enum changes the
    // recorded text.
    record(concat("request-banner ", adUnit, " ", static_cast<int>(position), " ",
                  static_cast<int>(maxSize)));
}

void AdsSimulation::showBanner(std::string_view adUnit, bool shown) {
    record(concat("show-banner ", adUnit, shown ? " true" : " false"));
}

void AdsSimulation::destroyBanner(std::string_view adUnit) {
    record("destroy-banner " + std::string(adUnit));
}

void AdsSimulation::requestInterstitial(std::string_view adUnit, std::string_view keywords,
                                        std::string_view userDataKeywords) {
    record(concat("request-interstitial ", adUnit, " ", inQuotes(keywords), " ",
                  inQuotes(userDataKeywords)));
}

void AdsSimulation::showInterstitial(std::string_view adUnit) {
    record("show-interstitial " + std::string(adUnit));
}

void AdsSimulation::requestRewarded(std::string_view adUnit, const RewardedRequest& r) {
    std::string call = concat("request-rewarded ", adUnit, " keywords=", inQuotes(r.keywords));
    // The field is written only when present: an empty text gives userData="", while an absent one
    // leaves no trace, so the log tells them apart.
    if (r.userDataKeywords) call += " userData=" + inQuotes(*r.userDataKeywords);
    call += concat(" lat=", r.latitude, " lon=", r.longitude, " customer=", r.customerId);
    record(std::move(call));
}

void AdsSimulation::showRewarded(std::string_view adUnit,
                                 std::optional<std::string_view> customData) {
    std::string call = "show-rewarded " + std::string(adUnit);
    if (customData) call += " custom=" + inQuotes(*customData);
    record(std::move(call));
}

GdprApplies AdsSimulation::gdprApplies() {
    // Asking is itself a recorded call, so reading the answer through this method lengthens the
    // log.
    record("gdpr-applies");
    return gdpr_;
}

ConsentStatus AdsSimulation::consentStatus() {
    record("consent-status");
    return consent_;
}

void AdsSimulation::loadConsentDialog() { record("load-consent-dialog"); }
void AdsSimulation::showConsentDialog() { record("show-consent-dialog"); }
void AdsSimulation::grantConsent() { record("grant-consent"); }
void AdsSimulation::revokeConsent() { record("revoke-consent"); }

void AdsSimulation::forceGdprApplies() {
    record("force-gdpr");
    // The forced answer replaces the stored one and lasts until setAnswers or setGdprApplies
    // changes it; clearCalls does not undo it.
    gdpr_ = GdprApplies::Yes;
}

std::string AdsSimulation::setAnswers(const Json& answers) {
    if (!answers.is_object()) return "adsAnswers must be an object";
    // Answers are gathered in copies and stored only after every key has passed. With
    // {"consentStatus": "denied", "gdprApplies": "maybe"}, the local consent becomes Denied, then
    // "maybe" returns an error and consent_ keeps its old value. A key left out keeps its present
    // answer.
    GdprApplies gdpr = gdpr_;
    ConsentStatus consent = consent_;
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        const std::string& key = it.key();
        const std::string value =
            it.value().is_string() ? it.value().get<std::string>() : std::string();
        if (key == "gdprApplies") {
            // A value that is not a text counts as no match, so 5 gets the same message as a wrong
            // name, with the value as given.
            const GdprApplies* a = it.value().is_string() ? answerOf(kGdprNames, value) : nullptr;
            if (!a)
                return "adsAnswers.gdprApplies must be one of " + answerList(kGdprNames) +
                       ", got " + it.value().dump();
            gdpr = *a;
        } else if (key == "consentStatus") {
            const ConsentStatus* a =
                it.value().is_string() ? answerOf(kConsentNames, value) : nullptr;
            if (!a)
                return "adsAnswers.consentStatus must be one of " + answerList(kConsentNames) +
                       ", got " + it.value().dump();
            consent = *a;
        } else {
            return "adsAnswers has no answer '" + key + "' (gdprApplies, consentStatus)";
        }
    }
    gdpr_ = gdpr;
    consent_ = consent;
    return "";
}

bool AdsSimulation::notify(std::string_view name) {
    if (name == "rewardedVideoLoaded")
        deliver(rewardedVideoLoaded, "rewardedVideoLoaded");
    else if (name == "rewardReceived")
        deliver(rewardReceived, "rewardReceived");
    else
        return false;
    return true;
}

void AdsSimulation::deliver(AdNotification& notification, const char* name) {
    // Handlers may subscribe or unsubscribe while we deliver: walk a copy, and skip any that an
    // earlier handler removed.
    const std::vector<AdNotification::Entry> snapshot = notification.entries();
    for (const auto& e : snapshot) {
        // This looks in the live list, not the copy. A handler subscribed during delivery is
        // missing from the copy, so it first runs at the next notification.
        if (!notification.subscribed(e.id)) continue;
        // A handler can outlive its owner in the list. The life record is asked before the owner
        // pointer is passed on.
        if (e.owner && (!e.ownerLife || !e.ownerLife->alive)) continue;
        world_.guard(e.owner, name, e.handler);
    }
}

}  // namespace rescue
