// Programs that this process starts and waits for: one started hidden with quoted
// arguments while the calling thread's messages go on being dispatched, and a console
// program whose output is collected.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/system/message_wait.h"

namespace zorv {

// Ends a child that ran past its time, and gives it a moment (5 s) to be gone, so that
// the files it held are let go.
void endChild(HANDLE process);
// The arguments joined into one command line as CommandLineToArgvW splits it back: each
// quoted, backslashes before a quote and at the end doubled. None when an argument holds
// a double quote, which could not come back as the same argument from every parser.
std::optional<std::wstring> quotedCommandLine(const std::vector<std::wstring>& arguments);
// Starts `program` with the arguments, hidden, in `folder`, and waits for it through
// `wait`, which dispatches this thread's messages (or, waitWithoutMessages, none); ends it
// after `timeoutMs`, or when the wait ended on a quit (the program is ending). Its exit
// code; none when it could not be started or did not end by itself.
std::optional<DWORD> runChildAndWait(const std::wstring& program, const std::wstring& folder,
                                     const std::vector<std::wstring>& arguments, DWORD timeoutMs,
                                     MessageWait wait = &waitDispatchingMessages);

// One read of a capture's pipe into `buffer`, waiting at most `waitMs`. Answers
// ERROR_SUCCESS with the bytes it took in `bytesRead`, which may be none (a writer wrote
// nothing; the pipe goes on); ERROR_BROKEN_PIPE once every writer has closed the pipe and
// nothing is left in it; WAIT_TIMEOUT when the time passed first; another error when the
// read failed. The read has let go of the buffer when it returns.
using PipeRead = DWORD (*)(HANDLE pipe, char* buffer, DWORD size, DWORD waitMs, DWORD& bytesRead);
// The system's: an overlapped ReadFile, waited for up to the time and cancelled after it.
DWORD readPipeOverlapped(HANDLE pipe, char* buffer, DWORD size, DWORD waitMs, DWORD& bytesRead);

// Runs a console program hidden, in this process's current folder, and collects its
// standard output and error through `read`; true with the output when its exit code is 0,
// false with the text as error otherwise (and false, the texts untouched, when it did not
// start). When `timeoutMs` has passed before the program ended and its output closed (a
// program it started may hold that open), or a read failed, the program is ended and the
// answer is false, with what came so far as error.
bool runAndCaptureOutput(const std::wstring& commandLine, std::string& output, std::string& error, DWORD& exitCode,
                         DWORD timeoutMs, PipeRead read = &readPipeOverlapped);

}  // namespace zorv
