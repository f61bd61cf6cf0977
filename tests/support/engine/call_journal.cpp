/*
 * Implements the journal. record and violation take the lock, append their line to the named file
 * at once through appendLine, then keep the entry in memory, so a line reaches disk before the
 * call it describes is kept. The paths start empty, so until writeCallsTo names a file appendLine
 * does nothing and only memory holds the calls; naming the file then replays what is kept. Readers
 * copy the vectors out under the same lock, and the text helpers at the end format arguments the
 * way CallRecord describes.
 */
#include "tests/support/engine/call_journal.h"

#include <charconv>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv::engine_standin {
namespace {

// Once this many calls are kept, record drops the oldest 100,000 before adding, so after filling
// the kept count stays between 100,001 and 200,000.
constexpr std::size_t kMaxCalls = 200000;

// One tab-separated line; e.g. thread 42 calling f with arguments "0x10" and "1" gives
// "call\t42\tf\t0x10\t1".
std::string lineOf(const CallRecord& call) {
    std::string line = "call\t" + std::to_string(call.thread) + '\t' + call.name;
    for (const std::string& argument : call.arguments) line += '\t' + argument;
    return line;
}

}  // namespace

void CallJournal::record(CallRecord call) {
    const std::lock_guard guard(lock_);
    // The file gets the line before the in-memory trim, so the file keeps every call even after
    // memory drops older ones.
    appendLine(callFile_, lineOf(call));
    // A long demo run must not grow without end: the older half goes.
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
    calls_.push_back(std::move(call));
}

void CallJournal::violation(std::string text) {
    const std::lock_guard guard(lock_);
    // A violation goes to both files: after a tab in the call file, to match its call lines, and
    // after a space in the violation file.
    appendLine(callFile_, "violation\t" + text);
    appendLine(violationFile_, "violation " + text);
    violations_.push_back(std::move(text));
}

void CallJournal::clear() {
    const std::lock_guard guard(lock_);
    // Only the in-memory entries go; the files and their paths stay as they are.
    calls_.clear();
    violations_.clear();
}

std::vector<CallRecord> CallJournal::calls() const {
    const std::lock_guard guard(lock_);
    return calls_;
}

std::vector<std::string> CallJournal::violations() const {
    const std::lock_guard guard(lock_);
    return violations_;
}

// The calls made before the file was named go to it first, so that it holds the whole run.
void CallJournal::writeCallsTo(const std::wstring& path) {
    const std::lock_guard guard(lock_);
    callFile_ = path;
    // Replays the kept calls in order. Violations kept so far are not replayed.
    for (const CallRecord& call : calls_) appendLine(callFile_, lineOf(call));
}

void CallJournal::writeViolationsTo(const std::wstring& path) {
    const std::lock_guard guard(lock_);
    violationFile_ = path;
}

void appendLine(const std::wstring& path, const std::string& line) {
    if (path.empty()) return;
    // OPEN_ALWAYS creates the file on first use, FILE_APPEND_DATA puts every write at the end, and
    // the share flags let others read or append while it is open.
    const UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A file that cannot be opened loses the line without an error reaching the caller.
    if (!file) return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string addressText(std::uintptr_t address) {
    // Two hex digits per byte fit any value, so to_chars always has room; e.g. 255 gives "0xff"
    // and 0 gives "0x0".
    char digits[2 * sizeof(address)];
    const auto end = std::to_chars(digits, digits + sizeof(digits), address, 16).ptr;
    return "0x" + std::string(digits, end);
}

std::string rawText(const char* text) { return text == nullptr ? "(null)" : std::string(text); }

std::string wideText(const wchar_t* text) {
    return text == nullptr ? "(null)" : wideToUtf8(std::wstring_view(text));
}

std::string wideText(const wchar_t* text, std::size_t units) {
    return text == nullptr ? "(null)" : wideToUtf8(std::wstring_view(text, units));
}

std::string boolText(bool value) { return value ? "1" : "0"; }

}  // namespace zorv::engine_standin
