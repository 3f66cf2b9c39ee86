#pragma once
// A game behaviour: a component with scheduled calls by name and timed routines.
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/object.h"
#include "platform/routine.h"

namespace rescue {

class Behaviour : public Component {
  public:
    // Runs the registered method `method` once after `delay` seconds of scaled time. Calls of a
    // hidden object still run; those of a destroyed one do not.
    void schedule(std::string_view method, float delay);
    // Runs it after `first` seconds, then every `period` seconds.
    void scheduleRepeating(std::string_view method, float first, float period);
    // The same for a registered method without parameters, named by its member function:
    // schedule(&GameController::GameTimer, 1). One that is not registered is logged as an error.
    template <class T>
    requires std::is_base_of_v<Behaviour, T>
    void schedule(void (T::*method)(), float delay) {
        scheduleMethod(static_cast<PlainMethod>(method), delay, 0);
    }
    template <class T>
    requires std::is_base_of_v<Behaviour, T>
    void scheduleRepeating(void (T::*method)(), float first, float period) {
        scheduleMethod(static_cast<PlainMethod>(method), first, period > 0 ? period : 0);
    }
    template <class T>
    requires std::is_base_of_v<Behaviour, T>
    bool isScheduled(void (T::*method)()) const {
        const std::string* name = methodName(static_cast<PlainMethod>(method));
        return name && isScheduled(*name);
    }
    // Cancels every scheduled call of this behaviour.
    void cancelSchedules();
    bool isScheduled(std::string_view method) const;

    // Runs the routine at once up to its first wait; it goes on at the frame's routine phase.
    // Routines stop when the object is destroyed or hidden, not when the behaviour is disabled.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

  private:
    // The registered name of one of this behaviour's methods, or nullptr.
    const std::string* methodName(PlainMethod method) const;
    void scheduleMethod(PlainMethod method, float delay, float period);
};

}  // namespace rescue
