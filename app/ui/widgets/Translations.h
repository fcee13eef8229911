#pragma once
// Qt's own texts (standard buttons, the print and page-setup dialogs, context menus of edits,
// tool-bar buttons) in Polish.
class QCoreApplication;

namespace kes {

// Loads Qt's Polish translations from the system's Qt translation folder (Debian package
// qt6-translations-l10n). False when they are not installed: the texts then stay English.
bool installPolishTranslations(QCoreApplication &app);

} // namespace kes
