#pragma once

#include <QtGlobal>

#include <optional>

// The terminal's work modes, numbered as the mode command carries them. In the
// modem and navigation modes the terminal passes the serial line straight
// through to its GSM modem or its navigation receiver; in the other two it
// talks in frames.
enum class WorkMode : quint8 { Main = 1, Modem, Navigation, Test };

constexpr quint8 workModeByte(WorkMode mode)
{
    return static_cast<quint8>(mode);
}

// The mode a byte names, or nothing for a byte outside 1 to 4.
constexpr std::optional<WorkMode> workModeFromByte(quint8 byte)
{
    if (byte < workModeByte(WorkMode::Main) || byte > workModeByte(WorkMode::Test))
        return std::nullopt;
    return static_cast<WorkMode>(byte);
}

constexpr bool isPassThrough(WorkMode mode)
{
    return mode == WorkMode::Modem || mode == WorkMode::Navigation;
}
