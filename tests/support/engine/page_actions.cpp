/*
 * Turns page-actions text into an ActionScript one line at a time. parsePageActions splits at
 * newlines, skips blank and '#' lines, and hands every other line to parseLine, which reads the
 * first word and, for calls, reads the arguments one by one with takeArgument. A bad line adds
 * "line N: why" to the errors and parsing goes on, so one pass reports every bad line. Line
 * numbers count every line, skipped ones included.
 */
#include "tests/support/engine/page_actions.h"

#include <charconv>
#include <optional>

#include "foundation/text/conversions.h"

namespace zorv::engine_standin {
namespace {

// '\r' counts as a blank, so a line ending in CRLF loses its '\r' when trimmed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The first word and the trimmed rest.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
    // On text with no blank, the word is all of it and the rest is empty.
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end])) ++end;
    return {text.substr(0, end), trimmed(text.substr(end))};
}

// One argument of a call at the start of `text`, which moves past it; nothing with
// `error` set when it is not one.
std::optional<ScriptContent> takeArgument(std::string_view& text, std::string& error) {
    if (!text.empty() && text.front() == '"') {
        std::string bytes;
        std::size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] != '\\') {
                bytes.push_back(text[i]);
                continue;
            }
            // A backslash as the last character leaves i at the end, so the text is reported as
            // not closed rather than read past.
            if (++i == text.size()) break;
            switch (text[i]) {
            case 'n': bytes.push_back('\n'); break;
            case 't': bytes.push_back('\t'); break;
            case '"':
            case '\\': bytes.push_back(text[i]); break;
            default:
                error = std::string("unknown escape \\") + text[i];
                return std::nullopt;
            }
        }
        if (i >= text.size()) {
            error = "a text argument is not closed";
            return std::nullopt;
        }
        // Nothing has to separate a closing quote from the next argument: "a""b" gives two texts.
        text = trimmed(text.substr(i + 1));
        return ScriptContent{ScriptKind::String, utf8ToWide(bytes)};
    }
    // Bare words must match exactly: nullx or True is an error.
    const auto [word, rest] = splitWord(text);
    text = rest;
    if (word == "null") return ScriptContent{ScriptKind::Null, {}};
    if (word == "undefined") return ScriptContent{ScriptKind::Undefined, {}};
    if (word == "true") return ScriptContent{ScriptKind::True, {}};
    if (word == "false") return ScriptContent{ScriptKind::False, {}};
    error = "an argument is not \"text\", null, undefined, true or false: " + std::string(word);
    return std::nullopt;
}

// The action of one line that is not blank or a comment, or why it is none.
std::optional<PageAction> parseLine(std::string_view line, std::string& error) {
    const auto [word, rest] = splitWord(line);
    PageAction action;
    if (word == "timeout") {
        action.kind = ActionKind::Timeout;
        // from_chars fails on a sign, on letters or on a value too big for unsigned, and stops
        // early on trailing text such as "5s"; the end check catches that last case, so each of
        // these gives the same error.
        const auto [last, code] = std::from_chars(rest.data(), rest.data() + rest.size(), action.milliseconds);
        if (rest.empty() || code != std::errc() || last != rest.data() + rest.size()) {
            error = "timeout needs a number of milliseconds";
            return std::nullopt;
        }
        return action;
    }
    // Only these five words need text; an unknown word passes this check and reaches the error
    // below.
    const bool call = word == "call" || word == "timed-call";
    const bool needsText = word == "wait-loaded" || word == "request" || word == "expect-script" || call;
    if (needsText && rest.empty()) {
        error = std::string(word) + " needs a text";
        return std::nullopt;
    }
    // For the three text actions the whole trimmed rest is kept unparsed, inner blanks and
    // backslashes included.
    action.text = rest;
    if (word == "wait-loaded") action.kind = ActionKind::WaitLoaded;
    else if (word == "request") action.kind = ActionKind::Request;
    else if (word == "expect-script") action.kind = ActionKind::ExpectScript;
    else if (call) {
        action.kind = ActionKind::Call;
        action.timed = word == "timed-call";
        // The first word is the name and the rest are arguments; a call with only a name gets an
        // empty list.
        auto [name, arguments] = splitWord(rest);
        action.text = name;
        while (!arguments.empty()) {
            std::optional<ScriptContent> argument = takeArgument(arguments, error);
            // One bad argument drops the whole line; error is already set.
            if (!argument) return std::nullopt;
            action.arguments.push_back(std::move(*argument));
        }
    } else {
        error = "unknown action " + std::string(word);
        return std::nullopt;
    }
    return action;
}

}  // namespace

ActionScript parsePageActions(std::string_view text) {
    ActionScript script;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // When no newline is left, the last line is taken and the loop ends; a trailing newline
        // adds no empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Trimming comes first, so a '#' after blanks also marks a comment.
        if (line.empty() || line.front() == '#') continue;
        std::string error;
        std::optional<PageAction> action = parseLine(line, error);
        if (!action) {
            script.errors.push_back("line " + std::to_string(number) + ": " + error);
            continue;
        }
        action->line = number;
        script.actions.push_back(std::move(*action));
    }
    return script;
}

}  // namespace zorv::engine_standin
