#include "app/LinkCheckList.h"

#include "app/LinkCheckTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace rowquill {
namespace {

const char* const kTitle = "リンク切れチェックの結果";
const char* const kMove = "新しいアドレスにする";
const char* const kClose = "閉じる";
const char* const kMovedDone = "新しいアドレスにしました";
const char* const kNoProblems = "問題のあるリンクはありません。";
const char* const kHeadings[] = {"行", "状態", "コード", "アドレス", "理由・転送先"};

enum Column { RowColumn, StatusColumn, CodeColumn, AddressColumn, ReasonColumn };

// One coloured box a status, as the address cells show them.
QWidget* makeLegend(QWidget* parent) {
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
        item->setText(RowColumn, QString::number(e.row));
        item->setTextAlignment(RowColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(StatusColumn, LinkStatusText(e.result.status));
        item->setBackground(StatusColumn, LinkStatusColor(e.result.status));
        if (e.result.httpCode != 0)
            item->setText(CodeColumn, QString::number(e.result.httpCode));
        item->setText(AddressColumn, e.address);
        item->setText(ReasonColumn, reasonCell(e.result));
        item->setToolTip(ReasonColumn, item->text(ReasonColumn));
    }
    List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    List->header()->setStretchLastSection(false);
    if (entries_.empty()) {
        auto* item = new QTreeWidgetItem(List);
        item->setText(AddressColumn, QString::fromUtf8(kNoProblems));
        item->setFlags(Qt::NoItemFlags);
    } else {
        List->setCurrentItem(List->topLevelItem(0));
    }

    MoveButton = new QPushButton(QString::fromUtf8(kMove), this);
    MoveButton->setObjectName(QStringLiteral("MoveButton"));
    CloseButton = new QPushButton(QString::fromUtf8(kClose), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MoveButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Legend);
    layout->addWidget(List, 1);
    layout->addLayout(buttons);

    // A line is activated by a double-click or by Return, which therefore presses no button:
    // the list stays open for the next line.
    MoveButton->setAutoDefault(false);
    CloseButton->setAutoDefault(false);
    connect(List, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int line = List->indexOfTopLevelItem(item);
        if (line >= 0 && line < static_cast<int>(entries_.size()))
            emit goToRow(line);
    });
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(MoveButton, &QPushButton::clicked, this, [this] {
        const int line = List->indexOfTopLevelItem(List->currentItem());
        if (line >= 0 && line < static_cast<int>(entries_.size()) && !moved_[line] &&
            entries_[line].result.status == LinkStatus::Moved)
            emit moveRow(line);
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
    width += List->frameWidth() * 2 + List->verticalScrollBar()->sizeHint().width() + 24;
    const QScreen* screen = this->screen();
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : width;
    resize(std::max(width, 640) > most ? most : std::max(width, 640), height());
}

void TLinkCheckList::SetMoved(int line, bool moved) {
    if (line < 0 || line >= static_cast<int>(entries_.size()) || moved_[line] == moved)
        return;
    moved_[line] = moved;
    const LinkCheckEntry& e = entries_[line];
    QTreeWidgetItem* item = List->topLevelItem(line);
    item->setText(StatusColumn, moved ? QString::fromUtf8(kMovedDone)
                                      : LinkStatusText(e.result.status));
    item->setBackground(StatusColumn, LinkStatusColor(moved ? LinkStatus::Ok : e.result.status));
    item->setText(AddressColumn,
                  moved ? QString::fromUtf8(e.result.finalAddress.c_str()) : e.address);
    UpdateButtons();
}

bool TLinkCheckList::Moved(int line) const {
    return line >= 0 && line < static_cast<int>(moved_.size()) && moved_[line];
}

void TLinkCheckList::UpdateButtons() {
    const int line = List->indexOfTopLevelItem(List->currentItem());
    MoveButton->setEnabled(line >= 0 && line < static_cast<int>(entries_.size()) && !moved_[line] &&
                           entries_[line].result.status == LinkStatus::Moved);
}

} // namespace rowquill
