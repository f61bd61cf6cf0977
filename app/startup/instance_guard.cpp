/*
 * Gives each program folder an id and key text from the CRC-32 of its path, and lets a second
 * start reach the running one. instanceIdentity hashes the folder bytes once, so the id and its
 * hex key always agree. acquireInstanceEvent holds the named event of that key. When another
 * instance holds it, sendInstanceMessage lists windows of the launcher class through
 * findWindowsByClass, keeps those whose title, read by windowText, is the product name, and sends
 * each one WM_COPYDATA carrying the id.
 */
#include "app/startup/instance_guard.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/config/instance_message.h"

namespace zorv {

std::uint32_t crc32(ByteView bytes) {
    if (bytes.empty()) return 0;
    // The 256-entry table is rebuilt on every call.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string crc32Hex(ByteView bytes) {
    // Eight hex digits plus the terminator, so 0xFFFFFFFF ("FFFFFFFF") still fits.
    char text[9] = {};
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(crc32(bytes)));
    return text;
}

InstanceIdentity instanceIdentity(std::string_view appDir) {
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(appDir.data()), appDir.size());
    return {crc32(bytes), crc32Hex(bytes)};
}

InstanceEvent acquireInstanceEvent(std::string_view key) {
    InstanceEvent result;
    const std::string name(key);
    result.event.reset(::CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
    // Read at once, before the reset below or any other call can change the last error.
    const DWORD error = ::GetLastError();
    // An event that already existed is closed at once, so this start holds nothing open.
    if ((result.event && error == ERROR_ALREADY_EXISTS) || (!result.event && error == ERROR_ACCESS_DENIED)) {
        result.event.reset();
        result.anotherInstanceRuns = true;
    }
    return result;
}

std::vector<HWND> findWindowsByClass(HWND parent, std::string_view className) {
    const std::string name(className);
    std::vector<HWND> windows;
    for (HWND found = ::FindWindowExA(parent, nullptr, name.c_str(), nullptr); found != nullptr;
         found = ::FindWindowExA(parent, found, name.c_str(), nullptr)) {
        windows.push_back(found);
    }
    return windows;
}

std::string windowText(HWND window) {
    // Read as the system keeps it: GetWindowText and GetWindowTextLength send a message
    // to a window of this process, which a hung one would never answer.
    std::wstring text(256, L'\0');
    for (;;) {
        const int length = ::InternalGetWindowText(window, text.data(), static_cast<int>(text.size()));
        // A length that reaches the last slot may be cut short, so the buffer doubles and reads
        // again. A 300-character title reads 255 of 256, then 300 of 512, then resizes to 300.
        if (length < static_cast<int>(text.size()) - 1) {
            text.resize(static_cast<std::size_t>(std::max(length, 0)));
            return wideToText(std::wstring_view(text));
        }
        text.resize(text.size() * 2);
    }
}

int sendInstanceMessage(std::string_view productName, std::uint32_t instanceId, std::string_view command,
                        HWND ownPanel, UINT timeout) {
    std::string text = instanceMessageText(command);
    COPYDATASTRUCT data{};
    data.dwData = instanceId;
    // The size counts the closing zero, so the receiver gets a whole C string.
    data.cbData = static_cast<DWORD>(text.size() + 1);
    data.lpData = text.data();
    int sent = 0;
    for (HWND window : findWindowsByClass(nullptr, std::string(productName) + "Launcher")) {
        if (window == ownPanel || windowText(window) != productName) continue;
        DWORD_PTR answer = 0;
        // Only a nonzero return counts as taken; the receiver's answer is not read.
        if (::SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, timeout,
                                  &answer) != 0) {
            ++sent;
        }
    }
    return sent;
}

}  // namespace zorv
