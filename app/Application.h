#pragma once

class QApplication;
class QTranslator;

namespace rowquill {

// Gives the application its name and help file and installs `qtTexts` with Qt's own Japanese
// texts (message box buttons, file dialogs, edit menus), when they are installed. `qtTexts`
// must live as long as the application.
void SetUpApplication(QApplication& app, QTranslator& qtTexts);

} // namespace rowquill
