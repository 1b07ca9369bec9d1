#include "app/DocumentMessages.h"

#include "linktable/LinkDocument.h"

#include <QFile>

#include <cstring>

namespace rowquill {
namespace {

const char* const kCannotOpen = "ファイルを開けません。";
const char* const kNotRegularFile =
    "通常のファイルではないので、開くことも保存することもできません。";
const char* const kCannotRead = "ファイルを読み込めません。";
const char* const kTooLarge = "ファイルが大きすぎて読み込めません。";
const char* const kOutOfMemory = "メモリが足りません。";
const char* const kReadOnly = "書き込みが許可されていないファイルなので、保存できません。";
const char* const kChangedOnDisk =
    "ファイルが読み込んだ後にほかのプログラムで変更されたので、保存しませんでした。";
const char* const kExists = "同じ名前のファイルがすでにあります。";
const char* const kCannotWrite = "ファイルを保存できません。";
const char* const kBusy = "ファイルがほかのプログラムに使われています。";
const char* const kNothingOpen = "開いているファイルが無いので、保存はできません。";
const char* const kNoLinkTable = "このhtmlファイルは、リンクテーブルがありません。";
const char* const kCancelled = "htmlファイルの読込を中止しました。";
// Where the edits are kept, so the user can still save them elsewhere.
const char* const kEditsKept =
    "編集内容はそのままです。「名前をつけて保存」で別の名前で保存できます。";
const char* const kReasonLabel = "理由: ";

const char* headline(DocumentError error) {
    switch (error) {
    case DocumentError::None:
        return "";
    case DocumentError::CannotOpen:
        return kCannotOpen;
    case DocumentError::NotRegularFile:
        return kNotRegularFile;
    case DocumentError::CannotRead:
        return kCannotRead;
    case DocumentError::TooLarge:
        return kTooLarge;
    case DocumentError::OutOfMemory:
        return kOutOfMemory;
    case DocumentError::NoLinkTable:
        return kNoLinkTable;
    case DocumentError::Cancelled:
        return kCancelled;
    case DocumentError::NoSuchTable:
        return kNoLinkTable;
    case DocumentError::NothingOpen:
        return kNothingOpen;
    case DocumentError::ReadOnly:
        return kReadOnly;
    case DocumentError::ChangedOnDisk:
        return kChangedOnDisk;
    case DocumentError::Exists:
        return kExists;
    case DocumentError::CannotWrite:
        return kCannotWrite;
    case DocumentError::Busy:
        return kBusy;
    }
    return "";
}

bool isSaveFailure(DocumentError error) {
    return error == DocumentError::ReadOnly || error == DocumentError::ChangedOnDisk ||
           error == DocumentError::CannotWrite || error == DocumentError::Exists;
}

} // namespace

QString DocumentFailureMessage(const DocumentResult& result) {
    QString text = QString::fromUtf8(headline(result.error));
    if (!result.path.empty())
        text += QLatin1Char('\n') + QFile::decodeName(QByteArray::fromStdString(result.path));
    if (result.systemError != 0)
        // The system's own text, in the user's language where the system has it.
        text += QLatin1Char('\n') + QString::fromUtf8(kReasonLabel) +
                QString::fromLocal8Bit(std::strerror(result.systemError));
    if (isSaveFailure(result.error))
        text += QLatin1Char('\n') + QString::fromUtf8(kEditsKept);
    return text;
}

} // namespace rowquill
