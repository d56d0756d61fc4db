#pragma once
// Each mode's controller type, for code that must name the type itself: the type registry,
// the level objects that address the controllers, and the tests. Everything else about a mode
// is in its row of the table (Modes.h).
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "game/player/Modes.h"
#include "game/player/S_Player.h"
#include "game/player/S_Player_Flip.h"
#include "game/player/S_Player_Gravity.h"
#include "game/player/S_Player_Snake.h"
#include "game/player/S_Player_Thrust.h"

// In mode order, as the table's rows.
using ModeControllerTypes = std::tuple<S_Player, S_Player_Gravity, S_Player_Thrust, S_Player_Flip, S_Player_Snake>;
static_assert(std::tuple_size_v<ModeControllerTypes> == kModeCount);

template <Mode M>
using ModeController = std::tuple_element_t<static_cast<std::size_t>(M), ModeControllerTypes>;

template <Mode M>
using ModeConstant = std::integral_constant<Mode, M>;

// fn(ModeConstant<M>{}) for every mode M, in mode order.
template <class Fn>
void forEachMode(Fn&& fn) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (fn(ModeConstant<static_cast<Mode>(I)>{}), ...);
    }(std::make_index_sequence<kModeCount>{});
}

// The character's controller of this mode (its first, should there be two), or null.
inline PlayerController* modeController(eng::GameObject& player, Mode mode) {
    PlayerController* found = nullptr;
    forEachMode([&](auto m) {
        if (m.value == mode) found = player.getComponent<ModeController<m.value>>();
    });
    return found;
}
