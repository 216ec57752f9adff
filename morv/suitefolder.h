// The folder the suite's programs share as their current folder: kept under
// HKCU\Software\Morv\Kivsuite\Settings\CurrentFolder, entered when a program
// starts (the user's documents folder when none was kept) and noted when it
// ends, so that the file dialogs of one program open where another left off.
#pragma once

// Makes the kept folder the process's current folder.
void EnterSuiteFolder();
// Keeps the process's current folder for the next program.
void KeepSuiteFolder();
