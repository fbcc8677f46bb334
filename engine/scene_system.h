#pragma once
// A part of the engine that the scene ticks every frame without knowing it (tweens, the UI event
// system, particles, ...). Get one with scene.GetOrAddSystem<T>(); it lives as long as the scene
// and is destroyed after every node and component has had its OnDestroy.
//
// Frame order (Scene::Step):
//   PreUpdate of every system | Start, Update of the components | routines | Tick of every system |
//   LateUpdate of the components | LateTick of every system | deferred destruction
// Systems run in ascending Order(), systems of equal order in the order they were added.
namespace engine {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual int Order() const { return 0; }
  virtual void PreUpdate(Scene& /*scene*/, float /*gameDelta*/, float /*realDelta*/) {}
  virtual void Tick(Scene& /*scene*/, float /*gameDelta*/, float /*realDelta*/) {}
  virtual void LateTick(Scene& /*scene*/, float /*gameDelta*/, float /*realDelta*/) {}
};

}  // namespace engine
