#pragma once

#include "platform/component/TForm.h"
#include "platform/desktop/DialogHost.h"
#include "settings/IniFile.h"

class QLabel;
class QRadioButton;

namespace rowquill {

class ShellNamespace;
class TArEdit;
class TArSpeedButton;
class TButton;
class TRetEdit;
class TSpeedButton;

// The settings dialog: the initial folder and the three programs, each typed (or emptied with
// the field's clear button) or chosen with its browse button, and the Netscape generation. Typed
// and browsed paths go into the settings at once; the Netscape choice when the dialog closes,
// however it closes.
class TfInit : public TForm {
    Q_OBJECT
public:
    // `settings` and `dialogs` must outlive the dialog. `winDir` is the system folder whose
    // program folder ("bin") programs are browsed from when their setting is empty. `ns` is the
    // namespace of the folder dialog (the user's own when none).
    TfInit(QObject* owner, Settings& settings, DialogHost& dialogs, QString winDir,
           QWidget* parent = nullptr, ShellNamespace* ns = nullptr);

    QLabel* Label1 = nullptr;
    TRetEdit* IniEdit = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    TRetEdit* IEEdit = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    QLabel* Label3 = nullptr;
    TRetEdit* NSEdit = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLabel* Label4 = nullptr;
    TRetEdit* htmlEdit = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TButton* BitBtn1 = nullptr;
    TButton* BitBtn2 = nullptr;
    TArEdit* ArEdit1 = nullptr;
    TArSpeedButton* ArSpeedButton1 = nullptr;
    // The program dialog's settings, kept between browses of one visit like a dialog component.
    FileDialogRequest OpenDialog1;

    void FormCreate();
    void ArSpeedButton1Click(QObject* Sender, int Index);
    void FormClose();

    // The filter of the program dialog.
    static const char* const kProgramFilter;

    // Runs FormClose on every way out: OK, Cancel, Esc and the close box.
    // OK is refused, with the reason shown, while a path set in this visit does not exist.
    void done(int result) override;
    // Why a path set in this visit cannot be used (a folder or program that does not exist, a
    // program that cannot run); empty when every one can be. Paths the dialog opened with are
    // left to the actions that use them.
    QString UnusablePath() const;

private:
    std::string& SettingAt(int index);
    void BrowseFolder();
    void BrowseProgram(int index);

    Settings& settings_;
    const Settings before_; // as the dialog found them
    DialogHost& dialogs_;
    QString winDir_;
    ShellNamespace* ns_;
};

} // namespace rowquill
