#pragma once
// The skin catalogue's fixed table: for each of the ten skins, its folder under
// "Textures/PlayerSkins/" and the file names of its ten sprites, in the order of the
// registry's fields (N floor, N air, G floor, G air, T floor, T air, F floor, F air, S floor,
// S air). The names belong to the resource set and are case-sensitive; the irregular ones
// ("Player_girl" without "_N", "thrust"/"Thrust" for the thrust air sprite, "Player_Psy_Jump_S")
// are what the files are called and must not be normalised.
//
// Standard library only: the asset generator draws its sprites from this same table, so a
// name is written once and the files and the game cannot drift apart.
#include <array>
#include <string>

namespace skins {

inline constexpr int kSkinCount = 10;
inline constexpr int kSpritesPerSkin = 10;
inline constexpr const char* kRoot = "Textures/PlayerSkins/";

struct Row {
    const char* folder;
    std::array<const char*, kSpritesPerSkin> files;
};

// Indexed by skin identifier.
inline constexpr std::array<Row, kSkinCount> kTable{{
    {"Basic", {"Player_N", "Player_jump_N", "Player_G", "Player_jump_G", "Player_T", "Player_thrust", "Player_F",
               "Player_jump_F", "Player_S", "Player_jump_S"}},
    {"Girl", {"Player_girl", "Player_girl_jump_N", "Player_girl_G", "Player_girl_jump_G", "Player_girl_T",
              "Player_girl_thrust", "Player_girl_F", "Player_girl_jump_F", "Player_girl_S", "Player_girl_jump_S"}},
    {"Cat", {"Player_cat_N", "Player_cat_jump_N", "Player_cat_G", "Player_cat_jump_G", "Player_cat_T",
             "Player_cat_thrust", "Player_cat_F", "Player_cat_jump_F", "Player_cat_S", "Player_cat_jump_S"}},
    {"Rainbow", {"Player_rainbow_N", "Player_rainbow_jump_N", "Player_rainbow_G", "Player_rainbow_jump_G",
                 "Player_rainbow_T", "Player_rainbow_thrust", "Player_rainbow_F", "Player_rainbow_jump_F",
                 "Player_rainbow_S", "Player_rainbow_jump_S"}},
    {"Mustach", {"Player_mustach_N", "Player_mustach_jump_N", "Player_mustach_G", "Player_mustach_jump_G",
                 "Player_mustach_T", "Player_mustach_thrust", "Player_mustach_F", "Player_mustach_jump_F",
                 "Player_mustach_S", "Player_mustach_jump_S"}},
    {"Bot", {"Player_bot_N", "Player_bot_jump_N", "Player_bot_G", "Player_bot_jump_G", "Player_bot_T",
             "Player_bot_thrust", "Player_bot_F", "Player_bot_jump_F", "Player_bot_S", "Player_bot_jump_S"}},
    {"Rise", {"Player_rise_N", "Player_rise_jump_N", "Player_rise_G", "Player_rise_jump_G", "Player_rise_T",
              "Player_rise_thrust", "Player_rise_F", "Player_rise_jump_F", "Player_rise_S", "Player_rise_jump_S"}},
    {"Psy", {"Player_Psy_N", "Player_Psy_jump_N", "Player_Psy_G", "Player_Psy_jump_G", "Player_Psy_T",
             "Player_Psy_thrust", "Player_Psy_F", "Player_Psy_jump_F", "Player_Psy_S", "Player_Psy_Jump_S"}},
    {"Spy", {"Player_Spy_N", "Player_Spy_jump_N", "Player_Spy_G", "Player_Spy_jump_G", "Player_Spy_T",
             "Player_Spy_Thrust", "Player_Spy_F", "Player_Spy_jump_F", "Player_Spy_S", "Player_Spy_jump_S"}},
    {"Inv", {"Player_Inv_N", "Player_Inv_jump_N", "Player_Inv_G", "Player_Inv_jump_G", "Player_Inv_T",
             "Player_Inv_Thrust", "Player_Inv_F", "Player_Inv_jump_F", "Player_Inv_S", "Player_Inv_jump_S"}},
}};

// The full resource path of skin `id`'s sprite in column `column`. Both must be in range.
inline std::string spritePath(int id, int column) {
    const Row& row = kTable[size_t(id)];
    return std::string(kRoot) + row.folder + "/" + row.files[size_t(column)];
}

} // namespace skins
