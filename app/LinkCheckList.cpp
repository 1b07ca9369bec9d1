#include "app/LinkCheckList.h"

#include "app/LinkCheckTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rowquill {
namespace {

const char* const kTitle = "リンク切れチェックの結果";
const char* const kMove = "新しいアドレスにする";
const char* const kClose = "閉じる";
const char* const kMovedDone = "新しいアドレスにしました";
const char* const kNoProblems = "問題のあるリンクはありません。";
const char* const kHeadings[] = {"行", "状態", "コード", "アドレス", "理由・転送先"};

enum Column { RowColumn, StatusColumn, CodeColumn, AddressColumn, ReasonColumn };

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
}

void TLinkCheckList::MarkMoved(int line) {
    if (line < 0 || line >= static_cast<int>(entries_.size()))
        return;
    moved_[line] = true;
    QTreeWidgetItem* item = List->topLevelItem(line);
    item->setText(StatusColumn, QString::fromUtf8(kMovedDone));
    item->setBackground(StatusColumn, LinkStatusColor(LinkStatus::Ok));
    item->setText(AddressColumn, QString::fromUtf8(entries_[line].result.finalAddress.c_str()));
    UpdateButtons();
}

void TLinkCheckList::UpdateButtons() {
    const int line = List->indexOfTopLevelItem(List->currentItem());
    MoveButton->setEnabled(line >= 0 && line < static_cast<int>(entries_.size()) && !moved_[line] &&
                           entries_[line].result.status == LinkStatus::Moved);
}

} // namespace rowquill
