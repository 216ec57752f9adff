// Child processes, opening documents with the desktop, the running program's
// path and the font families of the machine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace platform::os {

// Splits a command-line text into arguments by the Windows C runtime's rules
// (blanks separate, double quotes group, 2n backslashes before a quote give
// n backslashes, "" inside quotes gives a quote).
std::vector<std::u16string> SplitCommandLine(std::u16string_view line);

struct ProcessOptions {
    std::string program;            // path of the executable
    std::vector<std::string> args;  // argv[1...]
    std::string folder;             // working folder; empty: the caller's
    // Receives the child's standard output and standard error (one pipe) in
    // reads of at most 8192 bytes. Null: the child keeps the caller's.
    std::function<void(const char* data, size_t size)> output;
    bool wait = true;  // wait for the end (always when output is set)
    // Extra environment entries ("NAME=value"), replacing inherited ones of the same name.
    std::vector<std::string> environment;
};

// Starts the program (no shell involved). Returns false with a Win32 error
// code in *error when it could not be started; on success *exitCode receives
// the exit status when waited for (128 + signal for a killed child).
bool RunProcess(const ProcessOptions& options, DWORD* exitCode, DWORD* error);

// Opens a document, folder or URL with the desktop's handler, or starts a
// program (an executable path, or the name of a program beside the running
// one) with the parameter as its one argument. Returns the shell's result
// code: 33 and above on success, 2 (file not found), 31 (no handler) ...
int ShellOpen(const std::u16string& file, const std::u16string& parameter, const std::u16string& folder);

// The running program's executable.
std::string ExecutablePath();

// Font family names of the machine (fontconfig), sorted, without duplicates.
std::vector<std::u16string> FontFamilies();

// UTF-8 <-> UTF-16 at the system boundary.
std::string Utf8(std::u16string_view s);
std::u16string Utf16(std::string_view s);

}  // namespace platform::os
