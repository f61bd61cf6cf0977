// The instance message: a second start of the program from the same folder sends the
// running one the text "@Velq-IPC:" + a command by WM_COPYDATA, with the sender's
// instance id as dwData. The running panel shows itself for "WinShow".
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

inline constexpr std::string_view kInstanceMessagePrefix = "@Velq-IPC:";
inline constexpr std::string_view kShowPanelCommand = "WinShow";

// The text a second start sends for the command (the prefix, then the command).
std::string instanceMessageText(std::string_view command);

enum class InstanceMessageAction {
    PassOn,     // not an instance message of this folder: the window handles it as usual
    Ignore,     // the right id but no command that the panel knows: answered 1, nothing done
    ShowPanel,  // "WinShow": answered 1, the panel shown
};

// What the panel does with a WM_COPYDATA record. Only the cbData bytes at lpData are
// read, up to the first NUL among them when there is one, so a record without a NUL,
// a short one and one with no data are all read safely; a null record passes on.
InstanceMessageAction readInstanceMessage(const COPYDATASTRUCT* data, std::uint32_t instanceId);

}  // namespace zorv
