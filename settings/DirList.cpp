#include "settings/DirList.h"

#include "platform/component/TButton.h"
#include "widgets/shellviews/TFolderView.h"

#include <QFrame>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace rowquill {

TfDirList::TfDirList(QObject* owner, QWidget* parent, ShellNamespace* ns) : TForm(owner, parent) {
    SetName(QStringLiteral("fDirList"));
    setWindowTitle(QStringLiteral("初期フォルダー設定"));
    // A sizeable tool window with only the close box: the customised title bar leaves out the
    // minimise and maximise buttons a plain dialog would get.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(250, 320);
    resize(250, 328);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FolderView1 = new TFolderView(Panel3);
    FolderView1->setObjectName(QStringLiteral("FolderView1"));
    FolderView1->setRootIsDecorated(false); // no lines at the root
    FolderView1->setIndentation(19);
    FolderView1->SetReadOnly(false);
    if (ns)
        FolderView1->setNamespace(ns);
    auto* inner = new QVBoxLayout(Panel3);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(FolderView1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::NoFrame);
    Panel1->setFixedHeight(36);
    BitBtn1 = new TButton(this, Panel1);
    BitBtn1->SetName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(0, 6, 75, 25);
    BitBtn2 = new TButton(this, Panel1);
    BitBtn2->SetName(QStringLiteral("BitBtn2"));
    BitBtn2->setText(QStringLiteral("キャンセル"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn2->setGeometry(0, 6, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel1);

    // The form is read: the tree builds itself from the desktop.
    FinishLoading(this);
    FolderView1->Loaded();
    FormResize();
}

void TfDirList::FormResize() {
    // Each button as wide as its caption and icon need, the design's 75 pixels at least.
    for (TButton* button : {BitBtn1, BitBtn2})
        button->resize(std::max(75, button->sizeHint().width()), 25);
    const int outer = frameGeometry().width();
    const int left = (outer - (BitBtn1->width() + BitBtn2->width() + 20)) / 2;
    BitBtn1->move(left, BitBtn1->y());
    BitBtn2->move(left + BitBtn1->width() + 20, BitBtn2->y());
}

void TfDirList::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    FormResize();
}

} // namespace rowquill
