/*
 * Drives the game one frame at a time, and builds, loads and tears down the objects that live in
 * the world. A frame takes input first, then runs scripts, physics and late updates, and only then
 * carries out destroys, contact dispatch and a pending scene load, so the world is not swapped
 * while scripts run. Sound and drawing follow and see the result. Scenes and templates are both
 * built by the loader, and its DataError is caught here and turned into a returned text, a log
 * line or a silent skip.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Backend.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace eng {

// Order matters: the loader takes references to the type registry and the resources, so both are
// made before it, and the physics must exist before the world gets it as move observer and module.
Engine::Engine(Backend& backend, EngineConfig config) : backend_(backend), config_(std::move(config)) {
    world_.setEngine(this);
    world_.random().reseed(config_.seed);
    resources_ = std::make_unique<Resources>(config_.dataRoot, config_.assetRoot, world_.log());
    types_ = std::make_unique<TypeRegistry>();
    registerPhysicsTypes(*types_);
    registerRenderTypes(*types_);
    registerUiTypes(*types_);
    registerAudioTypes(*types_);
    loader_ = std::make_unique<SceneLoader>(world_, *types_, *resources_);
    physics_ = std::make_unique<Physics>(world_.time(), world_.log());
    ui_ = std::make_unique<UiSystem>(world_);
    audio_ = std::make_unique<Audio>(*resources_);
    renderer_ = std::make_unique<Renderer>(world_);
    world_.setMoveObserver(physics_.get());
    world_.provideModule<Physics>(physics_.get());
    world_.provideModule<TypeRegistry>(types_.get());
    world_.provideModule<SoundOutput>(&backend_);
}

Engine::~Engine() {
    world_.log().summariseRepeats();
    // Objects go while the subsystems their components reach are still here.
    world_.clear();
    // Clearing the world comes first, so whatever the physics queued up to and during it is
    // dropped here undelivered.
    physics_->dropPending();
    world_.setMoveObserver(nullptr);
}

void Engine::frame() {
    Time& time = world_.time();
    time.beginFrame(backend_.frameSeconds());
    // Objects placed ahead in the last frame; this frame has their fixtures to make and is
    // no frame for building a spare.
    if (physics_->admitHeld()) world_.markBusy();
    physics_->refreshDirtyRuns();

    // The sample is a member reused each frame, so the lists are emptied before polling or the
    // last frame's clicks would still be in them.
    inputSample_.pointer.clear();
    inputSample_.clicks.clear();
    backend_.pollInput(framesDone_, inputSample_);
    world_.input().sample(inputSample_);
    // Only ever set here, not cleared, and the frame still runs to its end.
    if (inputSample_.quit) quit_ = true;
    ui_->handle(inputSample_);
    world_.hosted().runFrameHooks();

    world_.runStarts();
    physics_->discoverContacts();
    world_.runUpdates();
    world_.runCoroutines();
    // A time scale of 0 set before the physics (a pause, a death in update) freezes the world
    // in this frame already.
    if (time.timeScale() > 0) physics_->advance(time.deltaTime());
    world_.runLateUpdates();
    world_.processDestroys();
    physics_->dispatchPending();
    processSceneLoad();
    world_.refillSpares([&](const Template& tmpl) -> GameObject* {
        try {
            return build(tmpl);
        } catch (const DataError&) {
            // instantiate reports it when the template is used; a spare is only a head start.
            return nullptr;
        }
    });

    audio_->update();
    if (backend_.presents()) {
        drawList_.reset();
        renderer_->build(drawList_);
        ui_->draw(drawList_);
        backend_.present(drawList_);
        if (backend_.lastPresentStill()) readAhead();
    }
    backend_.pace(vSyncCount_, targetFrameRate_);
    ++framesDone_;
}

// Reads templates before they are needed, for about 4 ms a call. The list is filled once and
// reversed, so a, b, c is stored as c, b, a and popping from the back reads a first. The clock is
// checked only between reads: if each takes 3 ms, a second starts at 3 ms and the call ends near 6
// ms.
void Engine::readAhead() {
    if (!unread_) {
        unread_ = resources_->templateNames();
        std::reverse(unread_->begin(), unread_->end());
    }
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(4);
    while (!unread_->empty() && Clock::now() < until) {
        try {
            resources_->templateNamed(unread_->back());
        } catch (const DataError&) {
            // Not kept: the scene that uses the template reads it again and says what is wrong.
        }
        unread_->pop_back();
    }
}

GameObject* Engine::build(const Template& tmpl) { return loader_->buildTemplate(tmpl); }

// Returns an empty string on success. The new scene is built in full before the old one is
// unloaded, so a DataError leaves the current scene and its frame pacing as they were.
std::string Engine::loadSceneNow(const std::string& name) {
    std::vector<GameObject*> built;
    try {
        built = loader_->buildScene(name);
    } catch (const DataError& e) {
        return e.what();
    }
    world_.unloadScene();
    // Contacts between the old scene's objects mean nothing to the new one.
    physics_->dropPending();
    vSyncCount_ = kDefaultVSyncCount;
    targetFrameRate_ = kDefaultTargetFrameRate;
    world_.sceneLoaded(name, built);
    return {};
}

// Uses a spare if the world has one and builds otherwise; returns null, after logging, when the
// build fails, so callers must check.
GameObject* Engine::instantiate(const Template& tmpl, Vec3 position, float rotation) {
    world_.markBusy();
    GameObject* root = world_.takeSpare(tmpl);
    if (!root) try {
        root = build(tmpl);
    } catch (const DataError& e) {
        world_.log().error(std::string("cannot instantiate \"") + tmpl.name + "\": " + e.what());
        return nullptr;
    }
    world_.commitAt(root, position, rotation);
    return root;
}

// The previous hold value is put back afterwards, so the reach applies to this one object and
// nested calls keep their own.
GameObject* Engine::instantiateAhead(const Template& tmpl, Vec3 position, float outOfReach) {
    float was = physics_->hold(outOfReach);
    GameObject* root = instantiate(tmpl, position);
    physics_->hold(was);
    return root;
}

std::string Engine::tryBuild(const Template& tmpl) {
    try {
        world_.discard(build(tmpl));
    } catch (const DataError& e) {
        return e.what();
    }
    return {};
}

void Engine::keepReady(const Template& tmpl) { world_.keepReady(tmpl, tmpl.name); }

void Engine::forgetTemplate(const std::string& name) {
    world_.dropSpares(&name);
    loader_->forget(name);
    resources_->forgetTemplate(name);
}

void Engine::processSceneLoad() {
    std::optional<std::string> pending = world_.scenes().takePending();
    if (!pending) return;
    const std::string& name = *pending;
    std::string error = loadSceneNow(name);
    if (!error.empty()) world_.log().error("scene \"" + name + "\" was not loaded: " + error);
}

} // namespace eng
