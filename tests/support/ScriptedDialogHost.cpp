/*
 * Stands in for the dialog host in tests. answer* calls queue Answers in the order the code under
 * test will ask, and each DialogHost call first records what was shown, then takes the front
 * answer only if its kind matches. On a mismatch, the queue is left as it is, unexpected grows,
 * and the call falls back to No, Abort, cancel or QDialog::Rejected. questionYesNoCancel also
 * accepts a queued Yes/No answer.
 */
#include "tests/support/ScriptedDialogHost.h"

#include <QDialog>

namespace rowquill {

void ScriptedDialogHost::answerYesNo(bool yes) {
    Answer a;
    a.kind = Kind::YesNo;
    a.yes = yes;
    answers_.push_back(std::move(a));
}

void ScriptedDialogHost::answerYesNoAbort(DialogAnswer answer) {
    Answer a;
    a.kind = Kind::YesNoAbort;
    a.three = answer;
    answers_.push_back(std::move(a));
}

void ScriptedDialogHost::answerYesNoCancel(std::optional<bool> answer) {
    Answer a;
    a.kind = Kind::YesNoCancel;
    a.yesNoCancel = answer;
    answers_.push_back(std::move(a));
}

void ScriptedDialogHost::answerOpenFile(std::optional<QString> path) {
    Answer a;
    a.kind = Kind::OpenFile;
    a.path = std::move(path);
    answers_.push_back(std::move(a));
}

void ScriptedDialogHost::answerSaveFile(std::optional<QString> path) {
    Answer a;
    a.kind = Kind::SaveFile;
    a.path = std::move(path);
    answers_.push_back(std::move(a));
}

void ScriptedDialogHost::answerDialog(std::function<int(QDialog&)> play) {
    Answer a;
    a.kind = Kind::Dialog;
    a.play = std::move(play);
    answers_.push_back(std::move(a));
}

// Beeps, file dialogs and modal dialogs are left out.
std::vector<QString> ScriptedDialogHost::messages() const {
    std::vector<QString> out;
    for (const Record& r : records_)
        if (r.kind == Kind::Information || r.kind == Kind::YesNo || r.kind == Kind::YesNoAbort ||
            r.kind == Kind::YesNoCancel)
            out.push_back(r.text);
    return out;
}

int ScriptedDialogHost::count(Kind kind) const {
    int n = 0;
    for (const Record& r : records_)
        n += r.kind == kind ? 1 : 0;
    return n;
}

// A mismatched answer stays at the front, so it can still answer a later call of its kind.
std::optional<ScriptedDialogHost::Answer> ScriptedDialogHost::take(Kind kind) {
    if (answers_.empty() || answers_.front().kind != kind) {
        ++unexpected;
        return std::nullopt;
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

void ScriptedDialogHost::information(QWidget*, const QString& text) {
    records_.push_back({Kind::Information, text, {}});
}

bool ScriptedDialogHost::questionYesNo(QWidget*, const QString& text) {
    records_.push_back({Kind::YesNo, text, {}});
    const auto a = take(Kind::YesNo);
    return a && a->yes;
}

DialogAnswer ScriptedDialogHost::questionYesNoAbort(QWidget*, const QString& text) {
    records_.push_back({Kind::YesNoAbort, text, {}});
    const auto a = take(Kind::YesNoAbort);
    // An unscripted question answers Abort.
    return a ? a->three : DialogAnswer::Abort;
}

std::optional<bool> ScriptedDialogHost::questionYesNoCancel(QWidget*, const QString& text) {
    records_.push_back({Kind::YesNoCancel, text, {}});
    // A scripted Yes or No answers a question that also offers Cancel.
    if (!answers_.empty() && answers_.front().kind == Kind::YesNo) {
        const bool yes = answers_.front().yes;
        answers_.pop_front();
        return yes;
    }
    const auto a = take(Kind::YesNoCancel);
    return a ? a->yesNoCancel : std::nullopt;
}

void ScriptedDialogHost::beep() {
    records_.push_back({Kind::Beep, {}, {}});
}

std::optional<QString> ScriptedDialogHost::openFile(QWidget*, const FileDialogRequest& request) {
    records_.push_back({Kind::OpenFile, request.title, request});
    const auto a = take(Kind::OpenFile);
    return a ? a->path : std::nullopt;
}

std::optional<QString> ScriptedDialogHost::saveFile(QWidget*, const FileDialogRequest& request) {
    records_.push_back({Kind::SaveFile, request.title, request});
    const auto a = take(Kind::SaveFile);
    return a ? a->path : std::nullopt;
}

// With no answer or an empty play function, the dialog is never shown and the result is Rejected.
int ScriptedDialogHost::execDialog(QDialog& dialog) {
    records_.push_back({Kind::Dialog, dialog.windowTitle(), {}});
    const auto a = take(Kind::Dialog);
    if (!a || !a->play)
        return QDialog::Rejected;
    return a->play(dialog);
}

} // namespace rowquill
