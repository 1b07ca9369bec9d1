/*
 * Turns a link check's LinkResult into the Japanese words, tooltip and cell colour the window
 * shows. LinkReasonText picks its sentence by the result's problem and falls back on the HTTP code
 * through httpReason. redirectNote is added where redirects led up to the problem.
 * LinkCheckToolTip stacks status, code, reason and final address; every text is a UTF-8 literal
 * turned into a QString by u8.
 */
#include "app/LinkCheckTexts.h"

namespace rowquill {
namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Exact codes come first, then ranges: 502 falls past the switch to the 500-and-up sentence, 418
// to the 400-and-up one, and any other code below 400 but 200 to the last one.
QString httpReason(int code) {
    switch (code) {
    case 200:
        return u8("正常に応答しました");
    case 401:
    case 403:
        return u8("アクセスが拒否されました");
    case 404:
        return u8("ページが見つかりません");
    case 410:
        return u8("ページは削除されています");
    case 429:
        return u8("要求が多すぎると断られました");
    case 503:
        return u8("サーバーが一時的に応答できません");
    default:
        break;
    }
    if (code >= 500)
        return u8("サーバーのエラーです");
    if (code >= 400)
        return u8("要求が受け付けられませんでした");
    return u8("予期しない応答です");
}

QString redirectNote(const LinkResult& r) {
    // Empty when no redirect was followed, so appending it changes nothing; with 2 redirects it
    // adds （転送 2 回の後）.
    return r.redirects > 0 ? u8("（転送 %1 回の後）").arg(r.redirects) : QString();
}

} // namespace

QString LinkStatusText(LinkStatus status) {
    switch (status) {
    case LinkStatus::Ok:
        return u8("正常");
    case LinkStatus::Moved:
        return u8("移転");
    case LinkStatus::Redirected:
        return u8("転送");
    case LinkStatus::Dead:
        return u8("リンク切れ");
    case LinkStatus::Error:
        return u8("エラー");
    case LinkStatus::Skipped:
        return u8("未確認");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty text.
    return {};
}

QString LinkReasonText(const LinkResult& r) {
    const QString detail = QString::fromUtf8(r.detail.c_str());
    switch (r.problem) {
    case LinkProblem::None:
        // With no problem, the status decides first, then a received HTTP code; with neither, an
        // empty detail gives the in-page sentence and any detail the sentence for an existing
        // file.
        if (r.status == LinkStatus::Moved)
            return u8("恒久的に移転しています（転送 %1 回）").arg(r.redirects);
        if (r.status == LinkStatus::Redirected)
            return u8("一時的に転送されます（転送 %1 回）").arg(r.redirects);
        if (r.httpCode != 0)
            return httpReason(r.httpCode);
        return detail.isEmpty() ? u8("このページの中の位置です") : u8("ファイルがあります");
    case LinkProblem::HttpStatus:
        return httpReason(r.httpCode) + redirectNote(r);
    case LinkProblem::NameNotResolved:
        return u8("ホスト名が見つかりません") + redirectNote(r);
    case LinkProblem::ConnectionRefused:
        return u8("接続を拒否されました") + redirectNote(r);
    case LinkProblem::Timeout:
        return u8("時間内に応答がありません") + redirectNote(r);
    case LinkProblem::Tls:
        return u8("TLS（暗号化通信）のエラーです: ") + detail;
    case LinkProblem::TooManyRedirects:
        return u8("転送が多すぎます（%1 回。転送が循環しています）").arg(r.redirects);
    case LinkProblem::BadRedirect:
        return detail.isEmpty() ? u8("転送先がありません")
                                : u8("確認できないアドレスへ転送されます: ") + detail;
    case LinkProblem::BadAddress:
        return u8("アドレスの形式が正しくありません");
    case LinkProblem::Network:
        return u8("通信に失敗しました: ") + detail;
    case LinkProblem::NotHttp:
        return u8("サーバーが HTTP で応答しません") + redirectNote(r);
    case LinkProblem::MissingFile:
        return u8("ファイルがありません: ") + detail;
    case LinkProblem::FileError:
        return u8("ファイルを確認できません: ") + detail;
    case LinkProblem::NotChecked:
        // An empty detail gives the other-computer sentence; otherwise detail fills %1, so "ftp"
        // reads "ftp: のアドレスは確認しません".
        return detail.isEmpty() ? u8("ほかのコンピュータのファイルは確認しません")
                                : u8("%1: のアドレスは確認しません").arg(detail);
    case LinkProblem::NoFolder:
        return u8("保存前のページの相対アドレスは確認しません");
    }
    return {};
}

QString LinkCheckToolTip(const LinkResult& r) {
    QString tip = LinkStatusText(r.status);
    if (r.httpCode != 0)
        tip += QStringLiteral(" (%1)").arg(r.httpCode);
    tip += QLatin1Char('\n') + LinkReasonText(r);
    if (!r.finalAddress.empty())
        tip += u8("\n→ ") + QString::fromUtf8(r.finalAddress.c_str());
    return tip;
}

QColor LinkStatusColor(LinkStatus status) {
    // Hues far apart, so that moved (to mend) and redirected (usually fine) are told apart at a
    // glance, as are dead and error.
    switch (status) {
    case LinkStatus::Ok:
        return QColor(0xd9, 0xf2, 0xd9);
    case LinkStatus::Moved:
        return QColor(0xe3, 0xd0, 0xff);
    case LinkStatus::Redirected:
        return QColor(0xcc, 0xe8, 0xff);
    case LinkStatus::Dead:
        return QColor(0xf8, 0xc0, 0xc0);
    case LinkStatus::Error:
        return QColor(0xff, 0xe0, 0x99);
    case LinkStatus::Skipped:
        return QColor(0xe6, 0xe6, 0xe6);
    }
    return {};
}

} // namespace rowquill
