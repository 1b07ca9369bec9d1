#pragma once

#include "platform/desktop/DialogHost.h"

#include <deque>
#include <functional>
#include <vector>

namespace rowquill {

// A dialog host for tests: answers come from a queue the test fills in advance, and every box
// or dialog asked for is recorded. A request that finds no answer of its kind at the front of
// the queue is answered No / cancelled and counted in `unexpected`.
class ScriptedDialogHost : public DialogHost {
public:
    enum class Kind {
        Information,
        YesNo,
        YesNoAbort,
        YesNoCancel,
        Beep,
        OpenFile,
        SaveFile,
        Dialog
    };

    struct Record {
        Kind kind;
        QString text;              // message text, or the dialog's window title
        FileDialogRequest request; // for file dialogs
    };

    // Queues the answer to the next question with Yes and No.
    void answerYesNo(bool yes);
    void answerYesNoAbort(DialogAnswer answer);
    // Queues the answer to the next question with Yes, No and Cancel (nothing = Cancel).
    void answerYesNoCancel(std::optional<bool> answer);
    // Queues the path the next open or save dialog returns (nothing = cancelled).
    void answerOpenFile(std::optional<QString> path);
    void answerSaveFile(std::optional<QString> path);
    // Queues a function that plays the user's part in the next modal dialog and gives its result.
    void answerDialog(std::function<int(QDialog&)> play);

    const std::vector<Record>& records() const { return records_; }
    // The texts of the message boxes and questions, in order.
    std::vector<QString> messages() const;
    int count(Kind kind) const;
    std::size_t pending() const { return answers_.size(); }
    int unexpected = 0;
    void clearRecords() { records_.clear(); }

    void information(QWidget* parent, const QString& text) override;
    bool questionYesNo(QWidget* parent, const QString& text) override;
    DialogAnswer questionYesNoAbort(QWidget* parent, const QString& text) override;
    std::optional<bool> questionYesNoCancel(QWidget* parent, const QString& text) override;
    void beep() override;
    std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    int execDialog(QDialog& dialog) override;

private:
    struct Answer {
        Kind kind = Kind::Information;
        bool yes = false;
        DialogAnswer three = DialogAnswer::Abort;
        std::optional<bool> yesNoCancel;
        std::optional<QString> path;
        std::function<int(QDialog&)> play;
    };
    // Takes the front answer when it is of `kind`; otherwise counts an unexpected request.
    std::optional<Answer> take(Kind kind);

    std::deque<Answer> answers_;
    std::vector<Record> records_;
};

} // namespace rowquill
