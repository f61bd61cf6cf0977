/*
 * Builds and reads the text one instance sends another in WM_COPYDATA: a message is ours only when
 * dwData equals this instance's id.
 */
#include "app/config/instance_message.h"

namespace zorv {

std::string instanceMessageText(std::string_view command) {
    return std::string(kInstanceMessagePrefix) + std::string(command);
}

InstanceMessageAction readInstanceMessage(const COPYDATASTRUCT* data, std::uint32_t instanceId) {
    // A message for another id is passed on, while an empty message of ours is ignored.
    if (data == nullptr || data->dwData != static_cast<ULONG_PTR>(instanceId)) return InstanceMessageAction::PassOn;
    if (data->lpData == nullptr || data->cbData == 0) return InstanceMessageAction::Ignore;
    std::string_view text(static_cast<const char*>(data->lpData), data->cbData);
    // Only the text up to the first NUL is compared, so padding after it is ignored.
    text = text.substr(0, text.find('\0'));
    return text == instanceMessageText(kShowPanelCommand) ? InstanceMessageAction::ShowPanel
                                                          : InstanceMessageAction::Ignore;
}

}  // namespace zorv
