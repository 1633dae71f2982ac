#pragma once
// Qt's own words in the window (a text field's menu, the file dialogs' buttons and labels) in
// French, like the rest of the interface, whatever language the desktop speaks.

class QCoreApplication;
class QTranslator;

namespace tintaro {

// Installs Qt's French translation on app; the translator is app's child. Null, and nothing
// changed, when Qt's translations are not installed: Qt's words then stay in English.
QTranslator* UseFrenchQtTexts(QCoreApplication& app);

} // namespace tintaro
