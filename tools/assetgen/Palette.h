#pragma once
// The one palette every sprite is drawn from. Keeping the whole game to these colours is
// what makes sprites drawn at different times look like one set: add a colour here only
// when no existing one will do, and never write an RGB value anywhere else.
#include <array>
#include <cstdint>

namespace ag {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
    // The same colour at another opacity (for soft particles; the hue stays in the palette).
    constexpr Rgba withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};

namespace pal {

inline constexpr Rgba Clear{0, 0, 0, 0};

// Darks: the outline and the shadows of UI.
inline constexpr Rgba Ink{26, 28, 44, 255};      // outline on everything the player touches
inline constexpr Rgba Night{41, 54, 111, 255};   // panel body
inline constexpr Rgba Slate{51, 60, 87, 255};
inline constexpr Rgba Steel{86, 108, 134, 255};
inline constexpr Rgba Mist{148, 176, 194, 255};
inline constexpr Rgba White{244, 244, 244, 255};
// Full white, only for sprites the code tints (fades, particles): a tint multiplies it away.
inline constexpr Rgba Pure{255, 255, 255, 255};

// The player: cool and bright so it never reads as danger.
inline constexpr Rgba Blue{59, 93, 201, 255};
inline constexpr Rgba Cyan{65, 166, 246, 255};
inline constexpr Rgba Ice{115, 239, 247, 255};

// Warm accents. Red and Orange are reserved for what kills; Yellow and Gold for rewards.
inline constexpr Rgba Red{177, 62, 83, 255};
inline constexpr Rgba Orange{239, 125, 87, 255};
inline constexpr Rgba Yellow{255, 205, 117, 255};
inline constexpr Rgba Gold{201, 138, 44, 255};

// Skin colours: two hues no other family uses, so ten skins can each own a body colour.
inline constexpr Rgba Pink{240, 128, 178, 255};
inline constexpr Rgba Violet{122, 72, 176, 255};

// Safe ground.
inline constexpr Rgba Leaf{56, 183, 100, 255};
inline constexpr Rgba Lime{167, 240, 112, 255};
inline constexpr Rgba Moss{37, 113, 121, 255};
inline constexpr Rgba Earth{122, 84, 66, 255};
inline constexpr Rgba Soil{90, 60, 54, 255};

// The sky and far hills: close to each other on purpose, so the backdrop stays quiet.
inline constexpr Rgba SkyHigh{139, 183, 222, 255};
inline constexpr Rgba SkyLow{178, 214, 236, 255};
inline constexpr Rgba HillFar{157, 196, 214, 255};
inline constexpr Rgba HillNear{136, 180, 196, 255};

// Every opaque colour above; a sprite may use nothing else.
inline constexpr std::array All{Ink,    Night, Slate, Steel,  Mist,   White,   Pure,    Blue,    Cyan,
                                Ice,    Red,   Orange, Yellow, Gold,  Leaf,    Lime,    Moss,
                                Earth,  Soil,  SkyHigh, SkyLow, HillFar, HillNear,
                                Pink,   Violet};

} // namespace pal
} // namespace ag
