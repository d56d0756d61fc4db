#pragma once
// The scene-transition animator every mode scene carries: on the first child of the first
// child of the object named "LevelLoader". The room spawner opens a scene with it ("First",
// "Depop") and a portal closes one ("Start").
namespace eng {
class Animator;
class Engine;
} // namespace eng

// nullptr when the scene has no such object or animator.
eng::Animator* sceneTransition(eng::Engine& engine);

// Fires `trigger` on the animator, when there is one.
void fireTransition(eng::Animator* transition, const char* trigger);
