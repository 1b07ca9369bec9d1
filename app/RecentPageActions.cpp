// The pages opened last, listed in the file menu above 終了 and kept in the settings file.
#include "app/main.h"

#include "settings/RecentPages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace rowquill {
namespace {

const char* const kPageGone =
    "ファイルが見つからないので、最近使ったファイルの一覧から削除しました。\n%1";
// Long paths are shortened in the middle, so the menu stays narrow; the status tip is whole.
constexpr int kEntryWidth = 420;

std::string bytesOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString pathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

void TfMain::CreateRecentMenu(QMenu* file, QAction* before) {
    for (std::size_t i = 0; i < RecentPages::kMaxPages; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        a->setVisible(false);
        file->insertAction(before, a);
        const int index = static_cast<int>(i);
        connect(a, &QAction::triggered, this, [this, index] { OpenRecentPage(index); });
        recentActions_.push_back(a);
    }
    recentSeparator_ = file->insertSeparator(before);
    // Another window may have opened pages since.
    connect(file, &QMenu::aboutToShow, this, &TfMain::UpdateRecentMenu);
}

void TfMain::UpdateRecentMenu() {
    if (recentActions_.empty())
        return;
    const RecentPages pages = LoadRecentPages(services_.iniPath);
    const std::vector<std::string>& paths = pages.Paths();
    const QFontMetrics metrics(font());
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* a = recentActions_[i];
        if (i >= paths.size()) {
            a->setVisible(false);
            a->setData(QVariant());
            continue;
        }
        const QString path = pathOf(paths[i]);
        QString shown = metrics.elidedText(path, Qt::ElideMiddle, kEntryWidth);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setData(path);
        a->setStatusTip(path);
        a->setToolTip(path);
        a->setVisible(true);
    }
    recentSeparator_->setVisible(!paths.empty());
}

void TfMain::RememberRecentPage(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    RecentPages pages = LoadRecentPages(services_.iniPath);
    pages.Add(bytesOf(absolute));
    SaveRecentPages(services_.iniPath, pages);
    UpdateRecentMenu();
}

void TfMain::OpenRecentPage(int index) {
    if (index < 0 || index >= static_cast<int>(recentActions_.size()))
        return;
    const QString path = recentActions_[static_cast<std::size_t>(index)]->data().toString();
    if (path.isEmpty())
        return;
    // A page that is gone is dropped before anything is asked: there is nothing to open.
    if (!QFileInfo::exists(path)) {
        RecentPages pages = LoadRecentPages(services_.iniPath);
        pages.Remove(bytesOf(path));
        SaveRecentPages(services_.iniPath, pages);
        UpdateRecentMenu();
        dialogs().information(this, QString::fromUtf8(kPageGone).arg(path));
        return;
    }
    if (!OfferSave())
        return;
    fileName_ = path;
    LoadDocument();
    UpdateActions();
}

} // namespace rowquill
