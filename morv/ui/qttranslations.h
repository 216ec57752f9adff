// The programs speak Japanese whatever the system's locale: Qt's own texts
// (the buttons, labels and columns of the standard open, save, print, print
// preview and colour dialogs, the context menus of fields and windows) and
// the formats of dates, times and sizes that Qt's widgets show.
#pragma once

// Before the application object is made: Qt's idea of the system locale
// (which its file dialog uses for dates and sizes) becomes Japanese. The
// process's environment and C library locale stay the user's.
void UseJapaneseSystemLocale();

// Installs Qt's Japanese translations into the application, with texts of
// our own for the few the installed catalogue leaves out, and makes
// Japanese the default locale of formatting (once; later calls do
// nothing). False when Qt's catalogue is not installed on this machine.
bool InstallQtTranslations();
