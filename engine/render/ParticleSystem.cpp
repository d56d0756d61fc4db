/*
 * Keeps the live particles in one vector that is moved, aged, refilled and turned into draw items.
 * play() opens a cycle; update() first simulates what is alive, then emits for the time that
 * passed; draw() only reads the result. While emitting_ is set update() may add particles;
 * playing_ outlasts it until a finished system's last particle is gone. Emission ends in
 * emitOne(), which draws from the engine's shared random source, so the number and order of its
 * calls matter beyond this system.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/data/Sprite.h"

namespace eng {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Standard gravity, the same the physics uses, so particles fall like bodies do.
constexpr float kGravity = -9.81f;

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Written as a negated >= so that NaN, which fails the comparison, is rejected as well.
void requireNotNegative(const char* field, float value) {
    if (!(value >= 0)) throw DataError(std::string("field \"") + field + "\": must not be negative");
}
} // namespace

void ParticleSystem::describe(Fields& f) {
    Settings& s = settings_;
    f("maxParticles", s.maxParticles);
    f("duration", s.duration);
    f("looping", s.looping);
    f("playOnAwake", s.playOnAwake);
    f("startLifetime", s.startLifetime);
    f("startSpeed", s.startSpeed);
    f("startSize", s.startSize);
    f("startColor", s.startColor);
    // A colour no reader produces marks "not given", since Fields only writes what is there.
    Color end{-1, -1, -1, -1};
    if (s.endColor) end = *s.endColor;
    f("endColor", end);
    if (end.a != -1) s.endColor = end;
    f("gravityModifier", s.gravityModifier);
    f("emissionRate", s.emissionRate);
    f("burstCount", s.burstCount);
    f("direction", s.direction);
    f("spread", s.spread);
    f.choice("simulationSpace", s.simulationSpace, {{"World", Space::World}, {"Local", Space::Local}});
    f("unscaledTime", s.unscaledTime);
    f("onlyWhenMoving", s.onlyWhenMoving);
    f("sprite", s.sprite);
    f("sortingOrder", s.sortingOrder);

    requireNotNegative("maxParticles", static_cast<float>(s.maxParticles));
    requireNotNegative("burstCount", static_cast<float>(s.burstCount));
    requireNotNegative("emissionRate", s.emissionRate);
    requireNotNegative("startLifetime", s.startLifetime);
    // A cycle must take time, or a looping system would start cycles without end.
    if (!(s.duration > 0)) throw DataError("field \"duration\": must be above 0");
}

void ParticleSystem::start() {
    started_ = true;
    particles_.reserve(static_cast<size_t>(std::max(settings_.maxParticles, 0)));
    if (settings_.playOnAwake) play();
}

// An enable before start() does nothing here, since start() makes the first play() itself.
void ParticleSystem::onEnable() {
    if (started_ && settings_.playOnAwake) play();
}

void ParticleSystem::onDisable() {
    particles_.clear();
    // Forgetting the position makes the first update after re-enabling count as moved, so
    // onlyWhenMoving does not hold it back.
    lastPosition_.reset();
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::play() {
    playing_ = true;
    emitting_ = true;
    emitCredit_ = 0;
    beginCycle();
}

void ParticleSystem::stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::beginCycle(bool keep) {
    cycleTime_ = 0;
    emit(settings_.burstCount, keep);
}

void ParticleSystem::emit(int count) { emit(count, true); }

void ParticleSystem::emit(int count, bool keep) {
    // With maxParticles 100 and 97 alive, a request for 5 yields 3. Room is negative once the
    // limit is lowered below the live count, and the loop then runs zero times.
    int room = settings_.maxParticles - particleCount();
    for (int i = 0; i < std::min(count, room); ++i) emitOne(keep);
}

void ParticleSystem::emitOne(bool keep) {
    const Settings& s = settings_;
    // Comes before the keep test, so a discarded particle still uses up its random draw.
    float degrees = s.direction + random().range(-s.spread, s.spread);
    if (!keep) return;
    Particle p;
    // World particles take the object's place and turn once, at birth; for Local ones draw()
    // applies both every frame.
    if (s.simulationSpace == Space::World) {
        degrees += gameObject().rotation();
        p.position = gameObject().position();
    }
    p.velocity = {std::cos(degrees * kDegrees) * s.startSpeed, std::sin(degrees * kDegrees) * s.startSpeed, 0};
    p.remainingLifetime = p.startLifetime = s.startLifetime;
    p.size = s.startSize;
    p.color = s.startColor;
    particles_.push_back(p);
}

void ParticleSystem::update() {
    float dt = settings_.unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
    // Returning before lastPosition_ is stored means a move made while time stands still counts in
    // the next running frame.
    if (dt <= 0) return;
    simulate(dt);
    const Vec3 at = gameObject().position();
    const bool moved = !lastPosition_ || !(*lastPosition_ == at);
    lastPosition_ = at;
    // What a still frame owes is dropped, not saved up for a burst when the object moves on.
    // Its random draws are made all the same: whether a trail shows must not change what the
    // game draws after it (the rooms that come next).
    const bool keep = moved || !settings_.onlyWhenMoving;

    // A frame may cross the end of a cycle: what is left of it belongs to the next cycle.
    float left = dt;
    // Each step stops at the cycle's end. With duration 1, cycleTime_ 0.75, no credit, rate 10 and
    // dt 0.5, the first step of 0.25 earns 2.5: two come out and 0.5 stays. A looping system then
    // bursts, and the second 0.25 brings the credit to 3, so three more follow.
    while (emitting_ && left > 0) {
        float step = std::min(left, settings_.duration - cycleTime_);
        cycleTime_ += step;
        left -= step;
        emitCredit_ += settings_.emissionRate * step;
        int due = static_cast<int>(emitCredit_);
        emitCredit_ -= static_cast<float>(due);
        emit(due, keep);
        if (cycleTime_ >= settings_.duration) {
            if (settings_.looping)
                beginCycle(keep);
            else
                emitting_ = false;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::simulate(float dt) {
    Vec2 gravity{0, kGravity * settings_.gravityModifier};
    if (settings_.simulationSpace == Space::Local) {
        // Gravity pulls down in the world, whichever way the object has turned.
        float r = -gameObject().rotation() * kDegrees;
        // This turns (0, g) by minus the object's rotation. At 90 degrees it gives (g, 0), which
        // draw() turns back to straight down.
        gravity = {-std::sin(r) * gravity.y, std::cos(r) * gravity.y};
    }
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity.x += gravity.x * dt;
        p.velocity.y += gravity.y * dt;
        p.position = p.position + Vec3{p.velocity.x * dt, p.velocity.y * dt, p.velocity.z * dt};
    }
    // Survivors keep their order, which getParticles() relies on to return the oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

int ParticleSystem::getParticles(Particle* out, int capacity) const {
    int n = std::clamp(capacity, 0, particleCount());
    std::copy_n(particles_.begin(), n, out);
    return n;
}

void ParticleSystem::setParticles(const Particle* in, int count) {
    particles_.clear();
    for (int i = 0; i < count && particleCount() < settings_.maxParticles; ++i)
        if (in[i].remainingLifetime > 0) particles_.push_back(in[i]);
}

void ParticleSystem::draw(const CameraView& view, DrawList& list) const {
    if (particles_.empty()) return;
    const Settings& s = settings_;
    const GameObject& o = gameObject();
    bool local = s.simulationSpace == Space::Local;
    Vec2 origin = local ? o.position().xy() : Vec2{};
    // World particles already hold world positions, so a zero origin and angle let the same
    // transform below leave them unchanged.
    float r = local ? o.rotation() * kDegrees : 0;
    float cs = std::cos(r), sn = std::sin(r);

    DrawItem item;
    item.kind = s.sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
    item.sprite = s.sprite;
    item.rotation = local ? -o.rotation() : 0;
    for (const Particle& p : particles_) {
        Color c = p.color;
        if (s.endColor) {
            // With 0.25 s left of 1 s the age is 0.75. setParticles() accepts any startLifetime,
            // so zero counts as fully aged instead of dividing, and the clamp catches more time
            // left than the particle began with.
            float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
            c = lerp(p.color, *s.endColor, std::clamp(age, 0.0f, 1.0f));
        }
        if (c.a <= 0) continue;
        Vec2 world{origin.x + cs * p.position.x - sn * p.position.y, origin.y + sn * p.position.x + cs * p.position.y};
        item.center = view.toScreen(world);
        item.size = {p.size * view.pixelsPerUnit, p.size * view.pixelsPerUnit};
        item.color = c;
        if (view.mayShow(item.center, item.size)) list.items.push_back(item);
    }
}

} // namespace eng
