#pragma once
// What the network time means for the offers: the weekly window in which
// they are off, and the text kept for diagnostics.
#include <string>

#include "platform/local_time.h"

// Off from Friday 18:00 until Saturday 19:59, local time.
bool LiberadoNoHorario(const plat::LocalDateTime& local);

// "dd-MM-yyyy HH:mm\n<weekday in English>".
std::string FormatarDataAgora(const plat::LocalDateTime& local);
