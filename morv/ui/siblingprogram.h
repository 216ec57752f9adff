// The suite's programs start one another from their tools menus. A sibling
// program is looked for beside the running program, else in the folder the
// suite is installed in; its menu item goes when neither holds it. A
// program run from the build tree, where each program has a folder of its
// own name, finds its siblings in their folders next to its own.
#pragma once

#include <span>

#include <QStringList>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// A tools-menu command and the sibling program it starts.
struct SSiblingTool {
    UINT id;
    const char16_t* program;
};

// The program of command id among tools; null when it is none of them.
inline const char16_t* SiblingToolProgram(std::span<const SSiblingTool> tools, UINT id) {
    for (const SSiblingTool& tool : tools)
        if (tool.id == id) return tool.program;
    return nullptr;
}

// Where the suite's programs are installed when not beside the running one.
inline constexpr const char16_t* kSuiteInstallFolder = u"/opt/morv/products";

// The absolute path of the executable `file` in programFolder, else in
// programFolder/../<file> (the build tree), else in installFolder (an empty
// folder is skipped); empty when none holds an executable file of that
// name.
CStringW FindSiblingProgram(const CStringW& file, const CStringW& programFolder, const CStringW& installFolder);

// Starts the program on its own (it outlives this one) with the arguments
// as they are: no shell, so blanks and quotes in them reach it unchanged.
// False when it does not start.
bool StartSiblingProgram(const CStringW& program, const QStringList& arguments);
