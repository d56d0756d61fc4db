#pragma once
// Small, short-lived particles (pickups, explosions, trails). Simulated in update() with the
// scaled frame time, so everything freezes while the time scale is 0 (unless `unscaledTime`
// is set); every random draw
// comes from the engine's Random, so a seed replays the same particles.
//
// Playing: play() restarts the cycle of `duration` seconds and emits `burstCount` at once;
// while playing, `emissionRate` particles a second come out, up to `maxParticles` alive at a
// time. A looping system starts a new cycle (with a new burst) when one ends; one that does
// not loop stops emitting when its cycle ends and stops playing once its last particle
// dies. With `onlyWhenMoving`, a frame in which the object did not move emits nothing, bursts
// included (a trail behind a character that stopped): the cycle runs on, the particles alive
// finish their lives, and a still scene settles. The random draws are the same either way.
// stop() ends emission at once; the particles alive finish their lives. With playOnAwake the
// system plays before its first update, and again each time it is re-enabled; disabling it
// (or deactivating its object) clears its particles.
//
// Each particle leaves the emitter at `startSpeed` in `direction` (degrees, 90 = up, turned
// with the object) give or take `spread` degrees, falls with gravity (0, -9.81) times
// `gravityModifier`, and turns from its colour towards `endColor` over its life. In "World"
// space particles stay where they were emitted; in "Local" space they move with the object
// (its position and rotation; scale never changes particles). Each is drawn as `sprite`, or
// a plain square when there is none, `size` world units on a side.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/WorldDrawable.h"

namespace eng {

struct Sprite;

struct Particle {
    Vec3 position;    // world units; relative to the object in Local space
    Vec3 velocity;    // world units per second, in the same space
    float remainingLifetime = 0;  // seconds; the particle dies when it reaches 0
    float startLifetime = 0;      // seconds it was born with
    float size = 0;               // world units, side of the square
    Color color;                  // its colour at birth
};

class ParticleSystem : public Component, public WorldDrawable {
public:
    enum class Space { World, Local };

    // What a designer sets, by these names in data files. Changes take effect for the
    // particles emitted after them (colours and the space: at once).
    struct Settings {
        int maxParticles = 100;
        float duration = 1;          // seconds in one cycle
        bool looping = false;
        bool playOnAwake = true;
        float startLifetime = 1;     // seconds
        float startSpeed = 2;        // world units per second
        float startSize = 0.1f;      // world units
        Color startColor;
        std::optional<Color> endColor;  // none: each particle keeps its own colour
        float gravityModifier = 0;
        float emissionRate = 10;     // particles per second while playing
        int burstCount = 0;          // emitted at the start of every cycle
        float direction = 90;        // degrees, 0 = right, 90 = up
        float spread = 180;          // degrees either side of `direction`
        Space simulationSpace = Space::World;
        // Simulated with the real frame time instead, so it plays on while the run is frozen
        // (the burst at a death).
        bool unscaledTime = false;
        // Emits only in frames in which the object moved since the last one.
        bool onlyWhenMoving = false;
        const Sprite* sprite = nullptr;
        int sortingOrder = 0;
    };

    void describe(Fields& f) override;
    void start() override;
    void update() override;

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Emits `count` particles now, playing or not, as many as maxParticles leaves room for.
    void emit(int count);
    // Removes every live particle.
    void clear() { particles_.clear(); }

    int maxParticles() const { return settings_.maxParticles; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to `capacity` live particles into `out`, oldest first; returns how many.
    int getParticles(Particle* out, int capacity) const;
    // Replaces the live particles with `count` from `in` (at most maxParticles; those with no
    // lifetime left are dropped). They show, and simulate, from here on.
    void setParticles(const Particle* in, int count);

    int sortingOrder() const override { return settings_.sortingOrder; }
    void draw(const CameraView& view, DrawList& list) const override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void simulate(float dt);
    // `keep` false makes the particles' random draws and keeps none of them.
    void emit(int count, bool keep);
    void emitOne(bool keep);
    void beginCycle(bool keep = true);

    Settings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool started_ = false;
    float cycleTime_ = 0;   // seconds into the current cycle
    float emitCredit_ = 0;  // the fraction of a particle the emission rate owes so far
    std::optional<Vec3> lastPosition_;  // of the object at the last update, for onlyWhenMoving
};

} // namespace eng
