#pragma once

// DialogHost: the one door to message boxes, the beep and the file and print dialogs, so that tests
// answer them by script; the real host shows Qt's.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace rowquill {

// Answer of a question box.
enum class DialogAnswer { Yes, No, Abort };

// What a file dialog is asked to show. `filter` uses Qt's syntax ("Name (*.a *.b)");
// `defaultExtension` is appended (without the dot) to a typed name that has none.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString initialFolder;
    QString proposedName;
    QString defaultExtension;
    // Lists only files the user may run (besides folders), whatever their names.
    bool executablesOnly = false;
    // Files left out of the list (the program's own scratch files), by path; none when unset.
    std::function<bool(const QString& path)> hidden;
};

// The one door through which the program shows message boxes, beeps, file dialogs and its own
// modal dialogs, so tests can answer every one of them by script.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // Information box with an OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    // Information box with a caption of its own (a component's name, for instance).
    virtual void informationWithCaption(QWidget* parent, const QString& caption,
                                        const QString& text) {
        (void)caption;
        information(parent, text);
    }
    // Question with Yes and No; true for Yes.
    virtual bool questionYesNo(QWidget* parent, const QString& text) = 0;
    // Question with Yes, No and Abort; closing the box counts as Abort.
    virtual DialogAnswer questionYesNoAbort(QWidget* parent, const QString& text) = 0;
    // Question with Yes, No and Cancel: true for Yes, false for No, nothing for Cancel (also
    // when the box is closed with Escape or its close box).
    virtual std::optional<bool> questionYesNoCancel(QWidget* parent, const QString& text) = 0;
    virtual void beep() = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // Shows one of the program's own dialogs modally and gives its result (QDialog::Accepted or
    // Rejected). The dialog stays owned by the caller.
    virtual int execDialog(QDialog& dialog) = 0;
};

// The real host: Qt message boxes, the application's beep and Qt's file dialogs.
class QtDialogHost : public DialogHost {
public:
    void information(QWidget* parent, const QString& text) override;
    void informationWithCaption(QWidget* parent, const QString& caption,
                                const QString& text) override;
    bool questionYesNo(QWidget* parent, const QString& text) override;
    DialogAnswer questionYesNoAbort(QWidget* parent, const QString& text) override;
    std::optional<bool> questionYesNoCancel(QWidget* parent, const QString& text) override;
    void beep() override;
    std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    int execDialog(QDialog& dialog) override;
};

} // namespace rowquill
