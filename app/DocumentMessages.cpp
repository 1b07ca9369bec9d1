/*
 * Builds the text of the message box for a failed open or save. DocumentFailureMessage joins up to
 * four lines: a headline that headline() picks from the error, the file path, a reason line
 * whenever the result carries a nonzero system error code, and, for the save errors that
 * isSaveFailure picks out, a line saying the edits are kept. The message texts are UTF-8 literals
 * converted with QString::fromUtf8, while the path is decoded with the file-system encoding.
 */
#include "app/DocumentMessages.h"

#include "linktable/LinkDocument.h"

#include <QFile>

#include <cerrno>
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
// The reasons for the common system errors; any other error gives the system's own text.
const char* const kReasonNotFound = "ファイルまたはフォルダーが見つかりません。";
const char* const kReasonPermission = "アクセスが許可されていません。";
const char* const kReasonFolder = "フォルダーです。";
const char* const kReasonNotRegular = "通常のファイルではありません。";
const char* const kReasonDiskFull = "ディスクに空きがありません。";
const char* const kReasonReadOnlyFileSystem = "読み取り専用のファイルシステムです。";
const char* const kReasonTooLarge = "ファイルが大きすぎます。";
const char* const kReasonNoMemory = "メモリが足りません。";

// Maps each error to its first line. None gives an empty headline, so the message then starts with
// the path, or is empty when there is no path and no system error either.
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
    // Reached only for a value outside the enumerators listed above; such a value gets an empty
    // headline, the same as None.
    return "";
}

// Picks the four save-side errors that get the extra line about the edits being kept; NothingOpen
// is not among them.
bool isSaveFailure(DocumentError error) {
    return error == DocumentError::ReadOnly || error == DocumentError::ChangedOnDisk ||
           error == DocumentError::CannotWrite || error == DocumentError::Exists;
}

// Finds the reason text for an errno value. EACCES and EPERM share one text, as do ENOSPC with
// EDQUOT and EFBIG with EOVERFLOW. An unmapped code on a NotRegularFile error gets the
// not-a-regular-file reason instead of the strerror text.
QString systemReason(DocumentError error, int systemError) {
    const char* reason = nullptr;
    switch (systemError) {
    case ENOENT:
        reason = kReasonNotFound;
        break;
    case EACCES:
    case EPERM:
        reason = kReasonPermission;
        break;
    case EISDIR:
        reason = kReasonFolder;
        break;
    case ENOSPC:
    case EDQUOT:
        reason = kReasonDiskFull;
        break;
    case EROFS:
        reason = kReasonReadOnlyFileSystem;
        break;
    case EFBIG:
    case EOVERFLOW:
        reason = kReasonTooLarge;
        break;
    case ENOMEM:
        reason = kReasonNoMemory;
        break;
    default:
        if (error == DocumentError::NotRegularFile)
            reason = kReasonNotRegular;
        break;
    }
    if (reason)
        return QString::fromUtf8(reason);
    // The system's own text, in the user's language where the system has it.
    return QString::fromLocal8Bit(std::strerror(systemError));
}

} // namespace

// For example, CannotWrite with path "/p/links.html" and ENOSPC gives four lines: the cannot-save
// headline, the path, 理由: followed by the disk-full reason, and the line that the edits are kept.
// A zero systemError adds no reason line, and an empty path adds no path line.
QString DocumentFailureMessage(const DocumentResult& result) {
    QString text = QString::fromUtf8(headline(result.error));
    // The path is held as bytes; QFile::decodeName turns them into text with the file-system
    // encoding, so names outside ASCII show as the system stores them.
    if (!result.path.empty())
        text += QLatin1Char('\n') + QFile::decodeName(QByteArray::fromStdString(result.path));
    if (result.systemError != 0)
        text += QLatin1Char('\n') + QString::fromUtf8(kReasonLabel) +
                systemReason(result.error, result.systemError);
    if (isSaveFailure(result.error))
        text += QLatin1Char('\n') + QString::fromUtf8(kEditsKept);
    return text;
}

} // namespace rowquill
