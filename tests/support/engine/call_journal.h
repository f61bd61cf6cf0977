// The stand-in engine's record of what the program did to it: every call into an
// engine function (name, arguments as texts, calling thread) and every rule it broke
// (a violation). Safe to use from any thread. It keeps the last 100,000 to 200,000
// calls (older ones go in halves) and every violation. With a file given, each entry is also
// appended to it as one line the moment it is made, so an end-to-end run leaves a
// trace even when the program is ended from outside.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::engine_standin {

struct CallRecord {
    std::string name;
    // Each argument as a text: numbers in decimal; handles, routines and other
    // addresses as "0x" and lower-case hex; 8-bit texts as their raw bytes; UTF-16
    // texts as UTF-8; a missing text as "(null)". A text longer than 4,096 units (a
    // whole data file handed to a page, say) keeps its first 4,096 and "..." with its
    // length, so that recording a call never costs more than the call.
    std::vector<std::string> arguments;
    DWORD thread = 0;
};

class CallJournal {
public:
    void record(CallRecord call);
    void violation(std::string text);
    void clear();

    std::vector<CallRecord> calls() const;
    std::vector<std::string> violations() const;

    // Appends every call kept so far and every later entry to the file (UTF-8 lines:
    // "call", the thread, the name and the arguments separated by tabs, or "violation"
    // and its text); an empty path stops that.
    void writeCallsTo(const std::wstring& path);
    // Appends every later violation to the file ("violation" and its text).
    void writeViolationsTo(const std::wstring& path);

private:
    mutable std::mutex lock_;
    std::vector<CallRecord> calls_;
    std::vector<std::string> violations_;
    std::wstring callFile_;
    std::wstring violationFile_;
};

// Appends the line and a line break to the file, opened and closed for it, so that
// nothing is lost when the process is ended from outside; nothing for an empty path.
void appendLine(const std::wstring& path, const std::string& line);

// Argument texts as CallRecord describes them.
std::string addressText(std::uintptr_t address);
template <typename Pointer>
std::string addressText(Pointer* pointer) {
    return addressText(reinterpret_cast<std::uintptr_t>(pointer));
}
std::string rawText(const char* text);
std::string wideText(const wchar_t* text);
std::string wideText(const wchar_t* text, std::size_t units);
std::string boolText(bool value);

}  // namespace zorv::engine_standin
