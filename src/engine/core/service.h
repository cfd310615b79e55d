// Service: an engine subsystem (physics, navigation, tweens, audio...) that the engine owns
// and calls at fixed points of its frame.
#pragma once

namespace bt {

class Scene;

class Service {
public:
    virtual ~Service() = default;
    virtual void begin_frame() {}                  // before any component runs
    virtual void fixed_step(float /*dt*/) {}       // after the components' fixed updates
    virtual void update() {}                       // after the components' updates
    virtual void late_update() {}                  // after the components' late updates
    virtual void scene_built(Scene& /*scene*/) {}  // a freshly loaded scene has all its objects
    virtual void scene_unloading(Scene& /*scene*/) {}
};

}  // namespace bt
