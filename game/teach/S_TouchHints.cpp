/*
 * Teaches two controls in order by watching cue counters. show() notes the current count of the
 * cue that ends a lesson, and update() moves on once that count changes. The process-wide learned_
 * sets where the next panel starts.
 */
#include "game/teach/S_TouchHints.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/cues/S_Cues.h"
#include "game/state/S_Instance.h"

int S_TouchHints::learned_ = 0;

namespace {
constexpr const char* kLessons[] = {"Tap to jump", "Hold to glide"};
constexpr Cue kDone[] = {Cue::Jump, Cue::Glide};
} // namespace

void S_TouchHints::ForgetLessons() { learned_ = 0; }

void S_TouchHints::describe(eng::Fields& f) { f("Label", Label); }

void S_TouchHints::start() {
    if (S_Instance::numParties > 1) learned_ = kLessonCount;
    show(learned_);
}

// Past the last lesson it destroys the panel's object and returns before kDone and kLessons are
// indexed.
void S_TouchHints::show(int lesson) {
    lesson_ = lesson;
    if (lesson_ >= kLessonCount) {
        engine().destroy(gameObject().ref());
        return;
    }
    seen_ = S_Cues::Count(kDone[lesson_]);
    if (Label) Label->setText(kLessons[lesson_]);
}

void S_TouchHints::update() {
    if (lesson_ >= kLessonCount || S_Cues::Count(kDone[lesson_]) == seen_) return;
    // A finished jump lesson raises learned_ from 0 to 1, so a later panel opens on the glide.
    learned_ = std::max(learned_, lesson_ + 1);
    show(lesson_ + 1);
}
