/*
 * Describes, level by level, which mission points are shown, hidden or taken off the minimap for
 * the chosen vehicle. A level's plan() holds two ordered step lists, the first for the
 * fire-brigade vehicle and the second for the helicopter. A step pairs an operation with a field
 * name and a member pointer, so the same data can drive both applyPointOp(), which changes the
 * scene, and checkPointStep(), which examines the references beforehand. The plans are constant
 * and built once; the points themselves belong to the level object the step is applied to.
 */
#include "rescue/mission_points.h"

#include <algorithm>
#include <string>

#include "platform/minimap.h"
#include "session/game_manager.h"

namespace rescue {

// `point` must be set, since it is dereferenced at once. Steps with the same operation can be
// repeated on a point without changing the result of setActive.
void applyPointOp(PointOp op, const Point& point) {
    switch (op) {
        case PointOp::Show:
            point->setActive(true);
            break;
        case PointOp::Hide:
            point->setActive(false);
            break;
        // Touches the marker alone; the object stays shown or hidden as it was.
        case PointOp::Unmark:
            Minimap::hideMarker(*point);
            break;
        case PointOp::HideAndUnmark:
            point->setActive(false);
            Minimap::hideMarker(*point);
            break;
    }
}

// Read anew on each call, so a change of CurrentPlayer is seen by the next caller.
int placerVehicle() { return GameManager::Instance().CurrentPlayer; }

// Either `point` or `points` is given, never neither: a non-null `point` selects the single check,
// otherwise `points` is dereferenced. `count` matters for lists only.
void checkPointStep(PointOp op, const char* field, const Point* point, const Points* points,
                    int count, SceneCheckReport& report) {
    // A marker is demanded just for the operations that call hideMarker; points that are merely
    // shown or hidden may lack one.
    const bool unmarks = op == PointOp::Unmark || op == PointOp::HideAndUnmark;
    // An unset point gets one message and is not searched for a marker, as that would dereference
    // it.
    auto checkOne = [&](const Point& p, const std::string& where) {
        if (!p)
            report.problem(where, "not set");
        else if (unmarks && !p->getComponent<MinimapMarker>())
            report.problem(where, "no MinimapMarker to hide");
    };
    if (point) return checkOne(*point, field);
    // A list that is too short yields a single problem and its entries are not examined, because
    // the loop below would run past the end. With count 4 and 3 entries the message is "needs 4
    // entries, has 3". Entries beyond `count` are accepted and ignored.
    if (points->count() < count) {
        report.problem(field, "needs " + std::to_string(count) + " entries, has " +
                                  std::to_string(points->count()));
        return;
    }
    // Entries are reported with their index, such as "watertankfirepoint[2]" for the third.
    for (int k = 0; k < count; ++k)
        checkOne((*points)[k], std::string(field) + "[" + std::to_string(k) + "]");
}

// Passes a problem on the first time and drops exact repeats. A level's two plans often name the
// same field, so an unset helifinishpoint in level three would otherwise be reported twice.
// Different messages for one field all get through.
void UniqueProblems::problem(std::string_view field, std::string_view message) {
    // The newline keeps the two parts apart: without it, field "ab" with message "c" would equal
    // "a" with "bc".
    std::string key = std::string(field) + '\n' + std::string(message);
    if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) return;
    seen_.push_back(std::move(key));
    out_.problem(field, message);
}

namespace {

// Leaves the list pointer null and the count 0, which marks the step as one for a single point.
template <class T>
PointStep<T> one(PointOp op, const char* field, Point T::*point) {
    return {op, field, point, nullptr, 0};
}
// Leaves the single pointer null, which marks the step as one for a list; it covers entries 0 to
// count - 1.
template <class T>
PointStep<T> first(PointOp op, const char* field, Points T::*points, int count) {
    return {op, field, nullptr, points, count};
}

}  // namespace

// Steps of a plan, each naming the field it handles.
#define ONE(op, f) one<Self>(PointOp::op, #f, &Self::f)
// #f turns the member's name into the field string, so the two cannot drift apart. Both macros
// need an alias named Self where they are used.
#define FIRST(op, f, n) first<Self>(PointOp::op, #f, &Self::f, n)

// The function-local static is built on the first call and lives to the end of the program, so the
// returned reference stays valid. The two lists are mirror images here: the vehicle shows the
// first four fire points, the helicopter hides the same four.
const PlacerPlan<ActivePointsLevelTwo>& ActivePointsLevelTwo::plan() {
    using Self = ActivePointsLevelTwo;
    static const PlacerPlan<Self> p{{FIRST(Show, watertankfirepoint, 4)},
                                    {FIRST(Hide, watertankfirepoint, 4)}};
    return p;
}

const PlacerPlan<ActivePointsLevelThree>& ActivePointsLevelThree::plan() {
    using Self = ActivePointsLevelThree;
    // The points come in pairs, one per vehicle: whoever is chosen has its own shown and the
    // other's hidden. For the helicopter, Unmark followed by Hide performs the same two operations
    // as HideAndUnmark, in the opposite order.
    static const PlacerPlan<Self> p{
        {FIRST(Show, watertankfirepoint, 2), ONE(Show, watertankfinishpoint),
         ONE(HideAndUnmark, helifinishpoint), ONE(Show, watertanklastfinishpoint1),
         ONE(HideAndUnmark, helilastfinishpoint1), ONE(Show, watertanklastfinishpoint2),
         ONE(HideAndUnmark, helilastfinishpoint2), ONE(HideAndUnmark, helianimalpoint2)},
        // The helicopter leaves helianimalpoint2 as the scene has it.
        {FIRST(Hide, watertankfirepoint, 2), ONE(Unmark, watertankfinishpoint),
         ONE(Hide, watertankfinishpoint), ONE(Show, helifinishpoint),
         ONE(Unmark, watertanklastfinishpoint1), ONE(Hide, watertanklastfinishpoint1),
         ONE(Show, helilastfinishpoint1), ONE(Unmark, watertanklastfinishpoint2),
         ONE(Hide, watertanklastfinishpoint2), ONE(Show, helilastfinishpoint2)}};
    return p;
}

const PlacerPlan<ActivePointsLevelFour>& ActivePointsLevelFour::plan() {
    using Self = ActivePointsLevelFour;
    // In the helicopter's list the markers of WTfinishpoint and WTfinalfinishpoint are removed
    // after their objects are hidden, so hideMarker is called on inactive objects. WTFirePoint is
    // hidden without touching a marker.
    static const PlacerPlan<Self> p{
        {ONE(Show, WTFirePoint), ONE(Show, WTfinishpoint), ONE(HideAndUnmark, Helifinishpoint),
         ONE(Show, WTfinalfinishpoint), ONE(HideAndUnmark, Helifinalfinishpoint)},
        {ONE(Hide, WTFirePoint), ONE(Hide, WTfinishpoint), ONE(Show, Helifinishpoint),
         ONE(Unmark, WTfinishpoint), ONE(Hide, WTfinalfinishpoint), ONE(Show, Helifinalfinishpoint),
         ONE(Unmark, WTfinalfinishpoint)}};
    return p;
}

const PlacerPlan<ActivePointsLevelFive>& ActivePointsLevelFive::plan() {
    using Self = ActivePointsLevelFive;
    // The lambda runs once, to initialise the static; it lets the plan be extended in a loop
    // before it becomes constant.
    static const PlacerPlan<Self> p = [] {
        PlacerPlan<Self> plan{
            {ONE(Show, WTfirepoint), ONE(Show, WTfinishpoint), ONE(HideAndUnmark, helifinishpoint)},
            // The helicopter leaves helifinishpoint and helianimalpoints as the scene has them.
            {ONE(Hide, WTfirepoint), ONE(HideAndUnmark, WTfinishpoint)}};
        // Column 0 is the fire-brigade vehicle's step and column 1 the helicopter's counterpart.
        // The loop takes the names and pointers for both lists from here, so another pair needs
        // one row and a larger array size.
        const PointStep<Self> pairs[7][2] = {
            {ONE(Show, WTFP1), ONE(HideAndUnmark, HFP1)},
            {ONE(Show, WTFP2), ONE(HideAndUnmark, HFP2)},
            {ONE(Show, WTFP3), ONE(HideAndUnmark, HFP3)},
            {ONE(Show, WTFP4), ONE(HideAndUnmark, HFP4)},
            {ONE(Show, WTFP5), ONE(HideAndUnmark, HFP5)},
            {ONE(Show, WTFP6), ONE(HideAndUnmark, HFP6)},
            {ONE(Show, WTFP7), ONE(HideAndUnmark, HFP7)},
        };
        // k = 1 to 7: the fire-brigade vehicle shows WTFPk and hides and unmarks HFPk; the
        // helicopter hides WTFPk, shows HFPk, then unmarks WTFPk.
        for (const auto& [wt, heli] : pairs) {
            plan.fireBrigade.push_back(wt);
            plan.fireBrigade.push_back(heli);
            // Only the operation differs from the pair's step; field and pointer are reused. In
            // total the seven pairs add 14 steps to the vehicle's 3 and 21 to the helicopter's 2.
            plan.helicopter.push_back({PointOp::Hide, wt.field, wt.point});
            plan.helicopter.push_back({PointOp::Show, heli.field, heli.point});
            plan.helicopter.push_back({PointOp::Unmark, wt.field, wt.point});
        }
        plan.fireBrigade.push_back(FIRST(HideAndUnmark, helianimalpoints, 6));
        return plan;
    }();
    return p;
}

const PlacerPlan<ActivePointsLevelSix>& ActivePointsLevelSix::plan() {
    using Self = ActivePointsLevelSix;
    // The fire-brigade vehicle's list is empty, so nothing changes for it; the helicopter hides
    // the first three entries.
    static const PlacerPlan<Self> p{{}, {FIRST(Hide, WTFP, 3)}};
    return p;
}

// From level seven on the chosen vehicle's points are already shown: the plans only hide.
const PlacerPlan<ActivePointsLevelSeven>& ActivePointsLevelSeven::plan() {
    using Self = ActivePointsLevelSeven;
    // Each vehicle's list removes the points of the other. WTFP1 and WTFP2 are only hidden, so
    // they need no MinimapMarker, while all the other points named here do.
    static const PlacerPlan<Self> p{
        {ONE(HideAndUnmark, HELIfinishpoint), FIRST(HideAndUnmark, HeliAnimalpoints, 4),
         FIRST(HideAndUnmark, HeliLastFinishPoint, 5)},
        {ONE(Hide, WTFP1), ONE(Hide, WTFP2), ONE(HideAndUnmark, WTFPfinishpoint),
         FIRST(HideAndUnmark, WTlastFinishPoint, 5)}};
    return p;
}

const PlacerPlan<ActivePointsLevelEight>& ActivePointsLevelEight::plan() {
    using Self = ActivePointsLevelEight;
    // The fire-brigade vehicle's three steps cover 1 + 7 + 8 = 16 points, the helicopter's three
    // cover 1 + 1 + 8 = 10. The lists must be at least that long, but may be longer.
    static const PlacerPlan<Self> p{
        {ONE(HideAndUnmark, Helifinishmainpoint), FIRST(HideAndUnmark, Helianimalpickpoint, 7),
         FIRST(HideAndUnmark, Helilastfinishpoint, 8)},
        {ONE(Hide, WTfirepoint), ONE(HideAndUnmark, WTfinishmainpoint),
         FIRST(HideAndUnmark, WTlastfinishpoint, 8)}};
    return p;
}

// One plan text serves both level types, with a separate static for each T. The macros do not fit:
// with Self they would make steps for the base template, while PlacerPlan<T> needs steps for T. A
// pointer to a base member converts to a pointer to a member of T, which is why &Self:: can be
// passed. The field strings are typed by hand and must be kept equal to the member names.
template <class T>
const PlacerPlan<T>& NineTenPoints<T>::plan() {
    using Self = NineTenPoints<T>;
    static const PlacerPlan<T> p{
        {one<T>(PointOp::HideAndUnmark, "Helifinishmainpoint", &Self::Helifinishmainpoint),
         first<T>(PointOp::HideAndUnmark, "Animalpickpoint", &Self::Animalpickpoint, 5),
         first<T>(PointOp::HideAndUnmark, "HeliLastfinishpoint", &Self::HeliLastfinishpoint, 6)},
        {one<T>(PointOp::Hide, "WTfireplace1", &Self::WTfireplace1),
         one<T>(PointOp::Hide, "WTfireplace2", &Self::WTfireplace2),
         one<T>(PointOp::HideAndUnmark, "WTFinishmainpoint", &Self::WTFinishmainpoint),
         first<T>(PointOp::HideAndUnmark, "WTLastfinishpoint", &Self::WTLastfinishpoint, 6)}};
    return p;
}

namespace {
// Entry counts of levels eleven and twelve: animal pick points, last finish points, fire points.
struct ElevenTwelveCounts {
    // `last` is used for both vehicles' last finish points, so those two lists share one required
    // length.
    int pick, last, fires;
};
// Level eleven gets the first set and any other T the second, so a further level type would
// silently take twelve's counts.
template <class T>
constexpr ElevenTwelveCounts kCounts =
    std::is_same_v<T, ActivePointsLevelEleven> ? ElevenTwelveCounts{4, 5, 5}
                                               : ElevenTwelveCounts{6, 7, 7};
}  // namespace

template <class T>
const PlacerPlan<T>& ElevenTwelvePoints<T>::plan() {
    using Self = ElevenTwelvePoints<T>;
    // Fixed at compile time per T. For level eleven the fire-brigade vehicle's list covers 1 + 4 +
    // 5 = 10 points and the helicopter's 5 + 1 + 5 = 11; for level twelve they cover 14 and 15.
    constexpr ElevenTwelveCounts n = kCounts<T>;
    static const PlacerPlan<T> p{
        {one<T>(PointOp::HideAndUnmark, "Helifinishpoint", &Self::Helifinishpoint),
         first<T>(PointOp::HideAndUnmark, "Animalpickpoint", &Self::Animalpickpoint, n.pick),
         first<T>(PointOp::HideAndUnmark, "HeliLastfinishpoint", &Self::HeliLastfinishpoint,
                  n.last)},
        {first<T>(PointOp::Hide, "WTfirepoint", &Self::WTfirepoint, n.fires),
         one<T>(PointOp::HideAndUnmark, "WTfinishpoint", &Self::WTfinishpoint),
         first<T>(PointOp::HideAndUnmark, "WTLastfinishpoint", &Self::WTLastfinishpoint, n.last)}};
    return p;
}

#undef ONE
#undef FIRST

// --- registration -------------------------------------------------------------------------

void ActivePointsLevelTwo::reflect(TypeBuilder<ActivePointsLevelTwo>& t) {
    t.field("watertankfirepoint", &ActivePointsLevelTwo::watertankfirepoint);
}

void ActivePointsLevelThree::reflect(TypeBuilder<ActivePointsLevelThree>& t) {
    using S = ActivePointsLevelThree;
    t.field("watertankfirepoint", &S::watertankfirepoint)
        .field("watertankfinishpoint", &S::watertankfinishpoint)
        .field("helifinishpoint", &S::helifinishpoint)
        .field("watertanklastfinishpoint1", &S::watertanklastfinishpoint1)
        .field("helilastfinishpoint1", &S::helilastfinishpoint1)
        .field("watertanklastfinishpoint2", &S::watertanklastfinishpoint2)
        .field("helilastfinishpoint2", &S::helilastfinishpoint2)
        .field("helianimalpoint2", &S::helianimalpoint2);
}

void ActivePointsLevelFour::reflect(TypeBuilder<ActivePointsLevelFour>& t) {
    using S = ActivePointsLevelFour;
    t.field("WTFirePoint", &S::WTFirePoint)
        .field("WTfinishpoint", &S::WTfinishpoint)
        .field("Helifinishpoint", &S::Helifinishpoint)
        .field("WTfinalfinishpoint", &S::WTfinalfinishpoint)
        .field("Helifinalfinishpoint", &S::Helifinalfinishpoint);
}

void ActivePointsLevelFive::reflect(TypeBuilder<ActivePointsLevelFive>& t) {
    using S = ActivePointsLevelFive;
    // These strings match the ones the macros produce in plan(), so a reported problem carries the
    // registered field name. A renamed point has to be changed here by hand, since only the plan's
    // strings follow the member.
    t.field("WTfirepoint", &S::WTfirepoint)
        .field("WTfinishpoint", &S::WTfinishpoint)
        .field("helifinishpoint", &S::helifinishpoint)
        .field("WTFP1", &S::WTFP1)
        .field("HFP1", &S::HFP1)
        .field("WTFP2", &S::WTFP2)
        .field("HFP2", &S::HFP2)
        .field("WTFP3", &S::WTFP3)
        .field("HFP3", &S::HFP3)
        .field("WTFP4", &S::WTFP4)
        .field("HFP4", &S::HFP4)
        .field("WTFP5", &S::WTFP5)
        .field("HFP5", &S::HFP5)
        .field("WTFP6", &S::WTFP6)
        .field("HFP6", &S::HFP6)
        .field("WTFP7", &S::WTFP7)
        .field("HFP7", &S::HFP7)
        .field("helianimalpoints", &S::helianimalpoints);
}

void ActivePointsLevelSix::reflect(TypeBuilder<ActivePointsLevelSix>& t) {
    t.field("WTFP", &ActivePointsLevelSix::WTFP);
}

void ActivePointsLevelSeven::reflect(TypeBuilder<ActivePointsLevelSeven>& t) {
    using S = ActivePointsLevelSeven;
    t.field("WTFP1", &S::WTFP1)
        .field("WTFP2", &S::WTFP2)
        .field("WTFPfinishpoint", &S::WTFPfinishpoint)
        .field("HELIfinishpoint", &S::HELIfinishpoint)
        .field("HeliAnimalpoints", &S::HeliAnimalpoints)
        .field("HeliLastFinishPoint", &S::HeliLastFinishPoint)
        .field("WTlastFinishPoint", &S::WTlastFinishPoint);
}

void ActivePointsLevelEight::reflect(TypeBuilder<ActivePointsLevelEight>& t) {
    using S = ActivePointsLevelEight;
    t.field("WTfirepoint", &S::WTfirepoint)
        .field("WTfinishmainpoint", &S::WTfinishmainpoint)
        .field("Helifinishmainpoint", &S::Helifinishmainpoint)
        .field("Helianimalpickpoint", &S::Helianimalpickpoint)
        .field("WTlastfinishpoint", &S::WTlastfinishpoint)
        .field("Helilastfinishpoint", &S::Helilastfinishpoint);
}

template <class T>
void NineTenPoints<T>::reflect(TypeBuilder<T>& t) {
    using S = NineTenPoints<T>;
    // Registered on T although the members are declared in the base template; the strings are the
    // same ones plan() spells out.
    t.field("WTfireplace1", &S::WTfireplace1)
        .field("WTfireplace2", &S::WTfireplace2)
        .field("WTFinishmainpoint", &S::WTFinishmainpoint)
        .field("Helifinishmainpoint", &S::Helifinishmainpoint)
        .field("Animalpickpoint", &S::Animalpickpoint)
        .field("WTLastfinishpoint", &S::WTLastfinishpoint)
        .field("HeliLastfinishpoint", &S::HeliLastfinishpoint);
}

template <class T>
void ElevenTwelvePoints<T>::reflect(TypeBuilder<T>& t) {
    using S = ElevenTwelvePoints<T>;
    t.field("WTfirepoint", &S::WTfirepoint)
        .field("WTfinishpoint", &S::WTfinishpoint)
        .field("Helifinishpoint", &S::Helifinishpoint)
        .field("Animalpickpoint", &S::Animalpickpoint)
        .field("WTLastfinishpoint", &S::WTLastfinishpoint)
        .field("HeliLastfinishpoint", &S::HeliLastfinishpoint);
}

// The template members are defined in this source file, so they are instantiated here for other
// translation units to link against. Another level type built on these templates needs its own
// line, as well as a registration below.
template class NineTenPoints<ActivePointsLevelNine>;
template class NineTenPoints<ActivePointsLevelTen>;
template class ElevenTwelvePoints<ActivePointsLevelEleven>;
template class ElevenTwelvePoints<ActivePointsLevelTwelve>;

RESCUE_REGISTER(ActivePointsLevelTwo);
RESCUE_REGISTER(ActivePointsLevelThree);
RESCUE_REGISTER(ActivePointsLevelFour);
RESCUE_REGISTER(ActivePointsLevelFive);
RESCUE_REGISTER(ActivePointsLevelSix);
RESCUE_REGISTER(ActivePointsLevelSeven);
RESCUE_REGISTER(ActivePointsLevelEight);
RESCUE_REGISTER(ActivePointsLevelNine);
RESCUE_REGISTER(ActivePointsLevelTen);
RESCUE_REGISTER(ActivePointsLevelEleven);
RESCUE_REGISTER(ActivePointsLevelTwelve);

}  // namespace rescue
