#include "scene/colors.h"

namespace conteudo::cores {

const std::vector<plat::Color32>& losangos() {
    // The common values 1 to 7 get the most distinct hues; higher values
    // are rare and take the quieter shades.
    static const std::vector<plat::Color32> tabela{
        {46, 134, 222, 255},  // 1 blue
        {38, 166, 91, 255},   // 2 green
        {232, 93, 4, 255},    // 3 orange
        {214, 40, 57, 255},   // 4 red
        {142, 68, 173, 255},  // 5 purple
        {0, 150, 160, 255},   // 6 teal
        {190, 135, 0, 255},   // 7 gold
        {216, 27, 136, 255},  // 8 magenta
        {90, 110, 230, 255},  // 9 periwinkle
        {120, 140, 20, 255},  // 10 olive
        {170, 60, 40, 255},   // 11 brick
        {20, 120, 110, 255},  // 12 pine
        {180, 80, 200, 255},  // 13 orchid
        {200, 70, 100, 255},  // 14 rose
        {80, 120, 40, 255},   // 15 moss
        {150, 110, 60, 255},  // 16 bronze
        {150, 40, 110, 255},  // 17 plum
        {0, 128, 60, 255},    // 18 emerald
    };
    return tabela;
}

}  // namespace conteudo::cores
