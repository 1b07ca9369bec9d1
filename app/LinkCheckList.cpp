/*
 * Builds and runs the dialog that lists the link check's problem entries, each with its row,
 * source line, status, code, address and reason. Each entry has a done flag, set when its row was
 * given a new or archived address. The flag turns the line's status and address to the done form
 * and disables both buttons for it. Activating a line or pressing a button only emits goToRow,
 * moveRow or archiveRow with the line's index. The owner does the edit and then calls SetMoved or
 * MarkArchived. SetSource must be called before ShowSourceLine can show any page text.
 */
#include "app/LinkCheckList.h"

#include "app/LinkCheckTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace rowquill {
namespace {

const char* const kTitle = "リンク切れチェックの結果";
const char* const kMove = "新しいアドレスにする";
const char* const kArchive = "アーカイブ版にする";
const char* const kArchivedDone = "アーカイブ版にしました";
const char* const kClose = "閉じる";
const char* const kMovedDone = "新しいアドレスにしました";
const char* const kNoProblems = "問題のあるリンクはありません。";
// The headings are in the order of Column below, which indexes the list's columns.
const char* const kHeadings[] = {"行", "ソースの行", "状態", "コード", "アドレス", "理由・転送先"};

enum Column { RowColumn, LineColumn, StatusColumn, CodeColumn, AddressColumn, ReasonColumn };

bool isWebAddress(const QString& address) {
    const QString a = address.trimmed();
    return a.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           a.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// One coloured box a status, as the address cells show them.
QWidget* makeLegend(QWidget* parent) {
    // The boxes follow the same status order the window's summary uses.
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("Legend"));
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    for (LinkStatus status : {LinkStatus::Ok, LinkStatus::Moved, LinkStatus::Redirected,
                              LinkStatus::Dead, LinkStatus::Error, LinkStatus::Skipped}) {
        auto* key = new QLabel(LinkStatusText(status), legend);
        key->setObjectName(QStringLiteral("LegendKey"));
        key->setAutoFillBackground(true);
        QPalette colours = key->palette();
        colours.setColor(QPalette::Window, LinkStatusColor(status));
        colours.setColor(QPalette::WindowText, Qt::black);
        key->setPalette(colours);
        key->setMargin(3);
        row->addWidget(key);
    }
    row->addStretch(1);
    return legend;
}

// A final address, as a moved or redirected result carries, follows the reason after an arrow.
QString reasonCell(const LinkResult& r) {
    QString text = LinkReasonText(r);
    if (!r.finalAddress.empty())
        text += QStringLiteral(" → ") + QString::fromUtf8(r.finalAddress.c_str());
    return text;
}

} // namespace

TLinkCheckList::TLinkCheckList(std::vector<LinkCheckEntry> entries, const QString& summary,
                               QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)), moved_(entries_.size(), false) {
    setObjectName(QStringLiteral("LinkCheckList"));
    setWindowTitle(QString::fromUtf8(kTitle));
    resize(640, 320);

    Summary = new QLabel(summary, this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Legend = makeLegend(this);
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    QStringList headings;
    for (const char* h : kHeadings)
        headings << QString::fromUtf8(h);
    List->setHeaderLabels(headings);
    for (const LinkCheckEntry& e : entries_) {
        auto* item = new QTreeWidgetItem(List);
        // A row of 0 or less, a link in no table row, leaves the cell empty; the source line does
        // the same.
        if (e.row > 0)
            item->setText(RowColumn, QString::number(e.row));
        item->setTextAlignment(RowColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (e.line > 0)
            item->setText(LineColumn, QString::number(e.line));
        item->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(StatusColumn, LinkStatusText(e.result.status));
        item->setBackground(StatusColumn, LinkStatusColor(e.result.status));
        // A result with no HTTP code, such as a skipped or failed request, shows an empty code
        // cell.
        if (e.result.httpCode != 0)
            item->setText(CodeColumn, QString::number(e.result.httpCode));
        item->setText(AddressColumn, e.address);
        item->setText(ReasonColumn, reasonCell(e.result));
        // The tooltip repeats the reason cell, whose text with a final address can be longer than
        // the column.
        item->setToolTip(ReasonColumn, item->text(ReasonColumn));
    }
    List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    List->header()->setStretchLastSection(false);
    // With no entries, one line says so. It has no flags, so it cannot be selected or activated,
    // and any index it gives is outside entries_ for every check below.
    if (entries_.empty()) {
        auto* item = new QTreeWidgetItem(List);
        item->setText(AddressColumn, QString::fromUtf8(kNoProblems));
        item->setFlags(Qt::NoItemFlags);
    } else {
        // The first line starts current, so the buttons reflect it from the start.
        List->setCurrentItem(List->topLevelItem(0));
    }

    MoveButton = new QPushButton(QString::fromUtf8(kMove), this);
    MoveButton->setObjectName(QStringLiteral("MoveButton"));
    ArchiveButton = new QPushButton(QString::fromUtf8(kArchive), this);
    ArchiveButton->setObjectName(QStringLiteral("ArchiveButton"));
    CloseButton = new QPushButton(QString::fromUtf8(kClose), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    Source = new QPlainTextEdit(this);
    Source->setObjectName(QStringLiteral("Source"));
    Source->setReadOnly(true);
    Source->setLineWrapMode(QPlainTextEdit::NoWrap);
    Source->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MoveButton);
    buttons->addWidget(ArchiveButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Legend);
    layout->addWidget(List, 1);
    layout->addWidget(Source, 1);
    layout->addLayout(buttons);

    // A line is activated by a double-click or by Return, which therefore presses no button:
    // the list stays open for the next line.
    MoveButton->setAutoDefault(false);
    ArchiveButton->setAutoDefault(false);
    CloseButton->setAutoDefault(false);
    connect(List, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int line = List->indexOfTopLevelItem(item);
        // The range check drops the placeholder line shown when there are no entries.
        if (line >= 0 && line < static_cast<int>(entries_.size()))
            emit goToRow(line);
    });
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(MoveButton, &QPushButton::clicked, this, [this] {
        const int line = List->indexOfTopLevelItem(List->currentItem());
        // These are the same conditions UpdateButtons uses, checked again on the click itself.
        if (line >= 0 && line < static_cast<int>(entries_.size()) && !moved_[line] &&
            entries_[line].result.status == LinkStatus::Moved)
            emit moveRow(line);
    });
    connect(ArchiveButton, &QPushButton::clicked, this, [this] {
        const int line = List->indexOfTopLevelItem(List->currentItem());
        if (line >= 0 && line < static_cast<int>(entries_.size()) && !moved_[line] &&
            isLinkProblem(entries_[line].result.status) && isWebAddress(entries_[line].address))
            emit archiveRow(line);
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    UpdateButtons();
    FitColumns();
}

void TLinkCheckList::FitColumns() {
    // Wide enough for every column's text, as far as the screen allows.
    int width = 0;
    for (int c = 0; c < List->columnCount(); ++c)
        width += List->header()->sectionSizeHint(c);
    // Adds both frame edges, a vertical scrollbar's width and 24 pixels of spare room to the
    // columns' hints. For hints summing 900, a frame of 1 and a scrollbar of 16, that gives 942.
    width += List->frameWidth() * 2 + List->verticalScrollBar()->sizeHint().width() + 24;
    const QScreen* screen = this->screen();
    // Without a screen there is no upper bound beyond the width itself.
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : width;
    // The width is at least 640 and at most nine tenths of the screen. With 942 needed on a
    // 1000-pixel screen, the bound is 900, so 900 is used; the height is kept.
    resize(std::max(width, 640) > most ? most : std::max(width, 640), height());
}

void TLinkCheckList::SetMoved(int line, bool moved) {
    // Setting the flag it already has changes nothing, so the owner can call this for every moved
    // line after each change.
    if (line < 0 || line >= static_cast<int>(entries_.size()) || moved_[line] == moved)
        return;
    moved_[line] = moved;
    const LinkCheckEntry& e = entries_[line];
    QTreeWidgetItem* item = List->topLevelItem(line);
    // When done, the line shows the done text, the Ok colour and the final address; when undone,
    // its original status, colour and address come back.
    item->setText(StatusColumn,
                  moved ? QString::fromUtf8(kMovedDone) : LinkStatusText(e.result.status));
    item->setBackground(StatusColumn, LinkStatusColor(moved ? LinkStatus::Ok : e.result.status));
    item->setText(AddressColumn,
                  moved ? QString::fromUtf8(e.result.finalAddress.c_str()) : e.address);
    UpdateButtons();
}

void TLinkCheckList::MarkArchived(int line, const QString& address) {
    if (line < 0 || line >= static_cast<int>(entries_.size()))
        return;
    // The flag set here is the one SetMoved turns. The status background keeps the problem's
    // colour, since only the text changes.
    moved_[line] = true;
    QTreeWidgetItem* item = List->topLevelItem(line);
    item->setText(StatusColumn, QString::fromUtf8(kArchivedDone));
    item->setText(AddressColumn, address);
    UpdateButtons();
}

void TLinkCheckList::SetSource(const QString& text) {
    // Lines end as the page's lines do (CR LF, LF or CR), so that the line numbers agree.
    source_ = text;
    // After this, "a\r\nb\rc" becomes three lines, as the page counts them.
    source_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    source_.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void TLinkCheckList::ShowSourceLine(int sourceLine, int column) {
    if (Source->isHidden()) {
        // The text is loaded on the first showing only; later SetSource calls do not reach a view
        // that already holds text.
        if (Source->document()->isEmpty())
            Source->setPlainText(source_);
        Source->show();
        // Room for the source below the list.
        resize(width(), std::max(height(), 520));
    }
    // Source lines count from 1, blocks from 0. A line past the end leaves the view shown but
    // unmoved.
    const QTextBlock block = Source->document()->findBlockByNumber(sourceLine - 1);
    if (!block.isValid())
        return;
    // Selected from the line's end back to the anchor, so that the view shows the anchor.
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The column counts from 1. block.length() includes the line's end, so the clamp keeps the
    // position within the line; column 5 selects from offset 4 to the end.
    cursor.setPosition(block.position() + std::clamp(column - 1, 0, block.length() - 1),
                       QTextCursor::KeepAnchor);
    Source->setTextCursor(cursor);
    Source->centerCursor();
}

bool TLinkCheckList::Moved(int line) const {
    return line >= 0 && line < static_cast<int>(moved_.size()) && moved_[line];
}

void TLinkCheckList::UpdateButtons() {
    const int line = List->indexOfTopLevelItem(List->currentItem());
    // A done line, the placeholder or no current line disables both buttons.
    const bool entry = line >= 0 && line < static_cast<int>(entries_.size()) && !moved_[line];
    MoveButton->setEnabled(entry && entries_[line].result.status == LinkStatus::Moved);
    // An archived copy is offered only for a problem result whose address is a web address.
    ArchiveButton->setEnabled(entry && isLinkProblem(entries_[line].result.status) &&
                              isWebAddress(entries_[line].address));
}

} // namespace rowquill
