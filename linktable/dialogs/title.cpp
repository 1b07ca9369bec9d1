// The new-page dialog (unit title): the page title, the heading of the link collection and whether
// to write them.
#include "linktable/dialogs/title.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace rowquill {
namespace {

const char* const kCaption = "Html新規作成　タイトル";
const char* const kTitleLabel = "Htmlページタイトル";
const char* const kHeadingLabel = "リンク集　表題";
const char* const kCenter = "センタリング";
const char* const kAdvice = "[OK]を押した後、新規htmlファイルに名前をつけて、保存して下さい。";

// Makes a label that takes the parent's font with only bold turned on; its text is read as UTF-8.
QLabel* boldLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TfTitle::TfTitle(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fTitle"));
    setWindowTitle(QString::fromUtf8(kCaption));
    // Every child below is placed at fixed pixel positions inside 299 by 174, so the size is fixed
    // to match.
    setFixedSize(299, 174);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = boldLabel(kTitleLabel, this);
    Label1->setGeometry(8, 6, 283, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 23, 283, 24);
    Label1->setBuddy(Edit1);
    Label2 = boldLabel(kHeadingLabel, this);
    Label2->setGeometry(8, 52, 283, 16);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(8, 69, 283, 24);
    Label2->setBuddy(Edit2);
    center = new QCheckBox(QString::fromUtf8(kCenter), this);
    center->setObjectName(QStringLiteral("center"));
    center->setGeometry(8, 100, 120, 24);
    center->setChecked(false);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setGeometry(126, 99, 76, 26);
    // As the default button, OK is pressed when Enter is hit in either edit.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("キャンセル"), this);
    BitBtn2->setGeometry(205, 99, 88, 26);
    // OK accepts whatever the edits hold, empty text included; nothing here checks it.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    StaticText1 = new QLabel(QString::fromUtf8(kAdvice), this);
    StaticText1->setGeometry(8, 128, 283, 42);
    StaticText1->setWordWrap(true);
    QFont f = StaticText1->font();
    // The advice text is 15 percent larger than the dialog font, so 9 pt becomes 10.35 pt. It is
    // drawn in the palette's highlight colour.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    StaticText1->setFont(f);
    QPalette pal = StaticText1->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
    StaticText1->setPalette(pal);
    // The title edit takes focus first, so typing goes there as soon as the dialog shows.
    Edit1->setFocus();
}

} // namespace rowquill
