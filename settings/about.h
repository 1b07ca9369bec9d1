#pragma once

#include "platform/component/TForm.h"
#include "settings/Launchers.h"

class QFrame;
class QLabel;

namespace rowquill {

class TButton;

// The about box: product name, version, and the maker's web page and mail address, which open
// in the default browser or the mail program on a click, or go to the clipboard with the
// buttons beside them.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    // `parent` is the window the box is centred on.
    TAboutBox(QObject* owner, TLaunchers launchers, QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Version = nullptr;
    TButton* Button1 = nullptr;
    QLabel* Url = nullptr;
    TButton* Button2 = nullptr;
    QLabel* Mail = nullptr;
    QWidget* Logo = nullptr;
    QLabel* MakerLine = nullptr;
    TButton* OKButton = nullptr;

    void FormCreate();
    void UrlClick();
    void MailClick();
    // Copies the web page address (Sender's Tag 1) or the mail address (Tag 2) to the clipboard.
    void ButtonClick(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLaunchers launchers_;
};

} // namespace rowquill
