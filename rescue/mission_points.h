#pragma once
// The per-level placers: when a level's content first starts, each shows the mission points of
// the chosen vehicle, hides the other vehicle's points and takes those off the minimap. One
// mechanism runs a plan per level: which point or which first entries of a list, what is done to
// them, in which order, for the fire-brigade vehicle (CurrentPlayer 1) and for the helicopter (2).
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/scene_check.h"

namespace rescue {

using Point = Ref<GameObject>;
using Points = List<Ref<GameObject>>;

// What a step does to each point it names. HideAndUnmark hides, then unmarks.
enum class PointOp { Show, Hide, Unmark, HideAndUnmark };

// One step of a plan: one point, or entries 0 to count - 1 of a list, each handled in turn.
template <class T>
struct PointStep {
    PointOp op;
    const char* field;
    Point T::*point = nullptr;
    Points T::*points = nullptr;
    int count = 0;
};

template <class T>
struct PlacerPlan {
    std::vector<PointStep<T>> fireBrigade;
    std::vector<PointStep<T>> helicopter;
};

// Runs a step on one point. Unmarking needs a minimap marker on the point.
void applyPointOp(PointOp op, const Point& point);
// The session's vehicle as the placers read it.
int placerVehicle();
// Checks one step against the scene: points set, lists long enough, markers where unmarked.
void checkPointStep(PointOp op, const char* field, const Point* point, const Points* points,
                    int count, SceneCheckReport& report);

// Passes each problem on once.
class UniqueProblems : public SceneCheckReport {
  public:
    explicit UniqueProblems(SceneCheckReport& out) : out_(out) {}
    void problem(std::string_view field, std::string_view message) override;

  private:
    SceneCheckReport& out_;
    std::vector<std::string> seen_;
};

// The family's base: T lists its points as fields and gives its plan.
template <class T>
class MissionPoints : public Behaviour {
  public:
    // Once, when the level content is first shown: the branch of the vehicle chosen then.
    void start() override {
        T& self = static_cast<T&>(*this);
        const int vehicle = placerVehicle();
        if (vehicle == 1) run(self, T::plan().fireBrigade);
        if (vehicle == 2) run(self, T::plan().helicopter);
    }

    // Both branches' points, each problem once.
    static void check(const T& self, SceneCheckReport& report) {
        UniqueProblems unique(report);
        for (const auto* branch : {&T::plan().fireBrigade, &T::plan().helicopter})
            for (const PointStep<T>& s : *branch)
                checkPointStep(s.op, s.field, s.point ? &(self.*s.point) : nullptr,
                               s.points ? &(self.*s.points) : nullptr, s.count, unique);
    }

  private:
    static void run(T& self, const std::vector<PointStep<T>>& steps) {
        for (const PointStep<T>& s : steps) {
            if (s.point) {
                applyPointOp(s.op, self.*s.point);
                continue;
            }
            Points& list = self.*s.points;
            for (int k = 0; k < s.count; ++k) applyPointOp(s.op, list[k]);
        }
    }
};

class ActivePointsLevelTwo : public MissionPoints<ActivePointsLevelTwo> {
  public:
    Points watertankfirepoint;
    static const PlacerPlan<ActivePointsLevelTwo>& plan();
    static void reflect(TypeBuilder<ActivePointsLevelTwo>& t);
};

class ActivePointsLevelThree : public MissionPoints<ActivePointsLevelThree> {
  public:
    Points watertankfirepoint;
    Point watertankfinishpoint, helifinishpoint, watertanklastfinishpoint1, helilastfinishpoint1,
        watertanklastfinishpoint2, helilastfinishpoint2, helianimalpoint2;
    static const PlacerPlan<ActivePointsLevelThree>& plan();
    static void reflect(TypeBuilder<ActivePointsLevelThree>& t);
};

class ActivePointsLevelFour : public MissionPoints<ActivePointsLevelFour> {
  public:
    Point WTFirePoint, WTfinishpoint, Helifinishpoint, WTfinalfinishpoint, Helifinalfinishpoint;
    static const PlacerPlan<ActivePointsLevelFour>& plan();
    static void reflect(TypeBuilder<ActivePointsLevelFour>& t);
};

class ActivePointsLevelFive : public MissionPoints<ActivePointsLevelFive> {
  public:
    Point WTfirepoint, WTfinishpoint, helifinishpoint;
    Point WTFP1, HFP1, WTFP2, HFP2, WTFP3, HFP3, WTFP4, HFP4, WTFP5, HFP5, WTFP6, HFP6, WTFP7, HFP7;
    Points helianimalpoints;
    static const PlacerPlan<ActivePointsLevelFive>& plan();
    static void reflect(TypeBuilder<ActivePointsLevelFive>& t);
};

class ActivePointsLevelSix : public MissionPoints<ActivePointsLevelSix> {
  public:
    Points WTFP;
    static const PlacerPlan<ActivePointsLevelSix>& plan();
    static void reflect(TypeBuilder<ActivePointsLevelSix>& t);
};

class ActivePointsLevelSeven : public MissionPoints<ActivePointsLevelSeven> {
  public:
    Point WTFP1, WTFP2, WTFPfinishpoint, HELIfinishpoint;
    Points HeliAnimalpoints, HeliLastFinishPoint, WTlastFinishPoint;
    static const PlacerPlan<ActivePointsLevelSeven>& plan();
    static void reflect(TypeBuilder<ActivePointsLevelSeven>& t);
};

class ActivePointsLevelEight : public MissionPoints<ActivePointsLevelEight> {
  public:
    Point WTfirepoint, WTfinishmainpoint, Helifinishmainpoint;
    Points Helianimalpickpoint, WTlastfinishpoint, Helilastfinishpoint;
    static const PlacerPlan<ActivePointsLevelEight>& plan();
    static void reflect(TypeBuilder<ActivePointsLevelEight>& t);
};

// Levels nine and ten have the same points.
template <class T>
class NineTenPoints : public MissionPoints<T> {
  public:
    Point WTfireplace1, WTfireplace2, WTFinishmainpoint, Helifinishmainpoint;
    Points Animalpickpoint, WTLastfinishpoint, HeliLastfinishpoint;
    static const PlacerPlan<T>& plan();
    static void reflect(TypeBuilder<T>& t);
};
class ActivePointsLevelNine : public NineTenPoints<ActivePointsLevelNine> {};
class ActivePointsLevelTen : public NineTenPoints<ActivePointsLevelTen> {};

// Levels eleven and twelve have the same points; their plans differ in the entry counts.
template <class T>
class ElevenTwelvePoints : public MissionPoints<T> {
  public:
    Points WTfirepoint;
    Point WTfinishpoint, Helifinishpoint;
    Points Animalpickpoint, WTLastfinishpoint, HeliLastfinishpoint;
    static const PlacerPlan<T>& plan();
    static void reflect(TypeBuilder<T>& t);
};
class ActivePointsLevelEleven : public ElevenTwelvePoints<ActivePointsLevelEleven> {};
class ActivePointsLevelTwelve : public ElevenTwelvePoints<ActivePointsLevelTwelve> {};

}  // namespace rescue
