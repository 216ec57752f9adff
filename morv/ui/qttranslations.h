// Qt's own Japanese texts (the buttons and labels of the standard open,
// save, print, print preview and colour dialogs) for the suite's programs.
#pragma once

// Installs Qt's Japanese translations into the application (once; later
// calls do nothing). False when they are not installed on this machine.
bool InstallQtTranslations();
