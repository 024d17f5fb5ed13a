/*
 * Turns the text of the time server setting into a host and port, accepting it only when both
 * parts pass their checks. The text is split first, then the host's length and characters are
 * checked, then the port if one was written. A refusal at any step travels up as an empty
 * optional, and only the outermost function turns it into a log line and the default server.
 */
#include "timecheck/servidor_ntp.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace {

// Host names, IPv4 and IPv6 literals: nothing a resolver would treat specially.
bool HostAceitavel(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '_';
    });
}

std::optional<uint16_t> LerPorta(const std::string& texto) {
    // At most five digits reach std::stoi, so the largest value is 99999: it fits an int, and the
    // range check below refuses it.
    if (texto.empty() || texto.size() > 5) return std::nullopt;
    if (!std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const int porta = std::stoi(texto);
    if (porta < 1 || porta > 65535) return std::nullopt;
    return uint16_t(porta);
}

// Splits "host", "host:port", "[v6]" and "[v6]:port"; a bare IPv6 address
// (two colons or more) has no port.
std::optional<std::pair<std::string, std::string>> Separar(const std::string& texto) {
    if (!texto.empty() && texto.front() == '[') {
        const auto fecha = texto.find(']');
        if (fecha == std::string::npos) return std::nullopt;
        const std::string resto = texto.substr(fecha + 1);
        if (!resto.empty() && resto.front() != ':') return std::nullopt;
        // For "[::1]:123", fecha is 4: the host is "::1" and resto, ":123", gives the port "123".
        return std::pair{texto.substr(1, fecha - 1), resto.empty() ? std::string() : resto.substr(1)};
    }
    const auto doisPontos = texto.find(':');
    if (doisPontos == std::string::npos || texto.find(':', doisPontos + 1) != std::string::npos)
        return std::pair{texto, std::string()};
    return std::pair{texto.substr(0, doisPontos), texto.substr(doisPontos + 1)};
}

// Keeps the log to one readable line whatever the setting holds.
std::string Legivel(const std::string& texto) {
    std::string saida = texto.substr(0, 80);
    for (char& c : saida)
        if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    return saida;
}

}  // namespace

std::optional<ServidorNtp> InterpretarServidorNtp(const std::string& texto) {
    const auto partes = Separar(texto);
    if (!partes || !HostAceitavel(partes->first)) return std::nullopt;
    ServidorNtp servidor{partes->first, kPortaNtpPadrao};
    // "host:" has an empty port part, just like "host"; its trailing colon sends it to LerPorta,
    // which refuses it. The host check has already refused an empty text, so back() has a
    // character to read.
    if (!partes->second.empty() || texto.back() == ':') {
        const auto porta = LerPorta(partes->second);
        if (!porta) return std::nullopt;
        servidor.porta = *porta;
    }
    return servidor;
}

ServidorNtp LerServidorNtp(const std::string& texto) {
    if (texto.empty()) return {};
    if (auto servidor = InterpretarServidorNtp(texto)) return *servidor;
    plat::logLine("Tempo: bad time server setting \"" + Legivel(texto) + "\", using " + kServidorNtpPadrao);
    return {};
}
