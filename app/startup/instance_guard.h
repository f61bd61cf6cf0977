// One launcher per program folder. The folder's path gives a 32-bit id (its CRC-32)
// and a key text; a named event of that key marks the running instance, and a second
// start from the same folder sends the running panel the instance message and ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv {

// The CRC-32 of zlib and PNG (reflected, polynomial 0xEDB88320, start 0xFFFFFFFF, final
// complement); 0 for no bytes.
std::uint32_t crc32(ByteView bytes);
// The value in upper-case hexadecimal without leading zeros ("0" for 0).
std::string crc32Hex(ByteView bytes);

struct InstanceIdentity {
    std::uint32_t id = 0;
    std::string key;
};
// The id and key of the folder text, byte for byte as spelled (letter case counts).
InstanceIdentity instanceIdentity(std::string_view appDir);

struct InstanceEvent {
    // True when another instance holds the key; then `event` is empty.
    bool anotherInstanceRuns = false;
    // The held event, to be kept open until the process ends.
    UniqueKernelHandle event;
};
// Creates the named, auto-reset event of the key in one step: when it already exists
// (or exists but may not be opened: another user's instance), another instance runs.
// When the system refuses to make it for any other reason, this start goes on as the
// first.
InstanceEvent acquireInstanceEvent(std::string_view key);

// How long a second start waits for the running instance to take its message.
inline constexpr UINT kInstanceMessageTimeout = 5000;

// The top-level windows of the class, in the order the system finds them.
std::vector<HWND> findWindowsByClass(HWND parent, std::string_view className);
// The window's title.
std::string windowText(HWND window);

// Sends the instance message of the command, with the id as dwData, to every window of
// the class productName + "Launcher" whose title is productName, except `ownPanel`.
// Each send gives up after the time-out or when the receiver is hung, so a hung first
// instance does not hang this one. The number of windows that took the message.
int sendInstanceMessage(std::string_view productName, std::uint32_t instanceId, std::string_view command,
                        HWND ownPanel, UINT timeout = kInstanceMessageTimeout);

}  // namespace zorv
