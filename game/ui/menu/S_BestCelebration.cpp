/*
 * Compares the stored best of the current mode with the one last noted in this process and, when
 * it has grown, counts the label up to it. start() decides and sets up the count, update() runs it
 * in unscaled time, and the static shown_ carries the noted bests from one menu to the next.
 */
#include "game/ui/menu/S_BestCelebration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"

std::optional<int> S_BestCelebration::shown_[2];

void S_BestCelebration::ForgetBests() { shown_[0] = shown_[1] = std::nullopt; }

void S_BestCelebration::describe(eng::Fields& f) {
    f("Value", Value);
    f("Burst", Burst);
    f("BurstX", BurstX);
    f("BurstY", BurstY);
    f("Seconds", Seconds);
}

void S_BestCelebration::start() {
    pro_ = S_Instance::promod;
    const int best = pro_ ? S_Instance::bestScorePro : S_Instance::bestScore;
    std::optional<int>& shown = shown_[pro_ ? 1 : 0];
    // An empty shown means no menu has noted this mode yet, so there is nothing to count from.
    if (shown && best > *shown) {
        counting_ = true;
        from_ = *shown;
        to_ = best;
        elapsed_ = 0;
        if (Value) Value->setText(std::to_string(from_));
        if (Burst) engine().instantiate(*Burst, {BurstX, BurstY, 0}, 0);
    }
    // Noted at once, after from_ has taken the old value, so leaving the menu in mid-count does
    // not replay the celebration.
    shown = best;
}

void S_BestCelebration::update() {
    if (!counting_) return;
    if (S_Instance::promod != pro_) {
        counting_ = false;
        return;
    }
    elapsed_ += time().unscaledDeltaTime();
    // A `Seconds` of zero or less finishes on the first update and avoids the division. Halfway
    // through, part 0.5 eases to 0.75, so a count from 100 to 200 shows 175.
    const double part = Seconds > 0 ? std::min(1.0, double(elapsed_) / Seconds) : 1.0;
    // Eased out: fast at first, settling on the new best.
    const double eased = 1 - (1 - part) * (1 - part);
    // In doubles throughout: from a best at the bottom of the range the distance overflows an int.
    const int shown = int(std::floor(double(from_) + (double(to_) - from_) * eased));
    if (Value) Value->setText(std::to_string(part >= 1 ? to_ : shown));
    if (part >= 1) counting_ = false;
}
