/*
 * Answers from the given local time alone, without reading a clock; weekdays count from 0 for
 * Sunday.
 */
#include "timecheck/horario.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kSexta = 5;
constexpr int kSabado = 6;

}  // namespace

bool LiberadoNoHorario(const plat::LocalDateTime& local) {
    // Whole hours suffice: Friday 17:59 still passes and 18:00 does not.
    if (local.weekday == kSexta) return local.hour < 18;
    if (local.weekday == kSabado) return local.hour >= 20;
    return true;
}

std::string FormatarDataAgora(const plat::LocalDateTime& local) {
    static constexpr std::array<const char*, 7> dias = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};
    char texto[64];
    // The remainder keeps the index inside the table; a weekday of 7 reads as Sunday.
    std::snprintf(texto, sizeof texto, "%02d-%02d-%04d %02d:%02d\n%s", local.day, local.month, local.year,
                  local.hour, local.minute, dias[size_t(local.weekday) % dias.size()]);
    return texto;
}
