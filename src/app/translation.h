#pragma once

class QCoreApplication;

// Qt's own texts (file dialog, context menus of text boxes) in Russian, whatever the system's
// language. False when the translation is not installed (they stay English then).
bool installQtTranslation(QCoreApplication &app);
