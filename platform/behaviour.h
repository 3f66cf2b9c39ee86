#pragma once
// A game behaviour: a component with scheduled calls by name and timed routines.
#include <string_view>

#include "platform/log.h"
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
    // Cancels every scheduled call of this behaviour.
    void cancelSchedules();
    bool isScheduled(std::string_view method) const;

    // Runs the routine at once up to its first wait; it goes on at the frame's routine phase.
    // Routines stop when the object is destroyed or hidden, not when the behaviour is disabled.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // The first T on this behaviour's own object, or nullptr after a warning (once per behaviour).
    template <class T>
    T* sibling() {
        T* t = gameObject().getComponent<T>();
        if (!t && !warnedSibling_) {
            warnedSibling_ = true;
            Log::warning(gameObject().name(), ": no sibling component for ", typeName());
        }
        return t;
    }

  private:
    bool warnedSibling_ = false;
};

}  // namespace rescue
