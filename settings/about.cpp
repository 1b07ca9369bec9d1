/*
 * Builds the about box by hand, at fixed pixel positions inside a raised panel: icon, product
 * name, version, the maker's web page and mail address as link-styled labels with copy buttons, a
 * painted logo and the OK button. Clicks on the two links reach the box through its event filter
 * and go to the launchers it was given. Both copy buttons share one handler that picks the text by
 * the button's Tag.
 */
#include "settings/about.h"

#include "platform/component/TButton.h"
#include "settings/MakerInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace rowquill {

namespace {

// The maker's logo: a short bold italic text inside a hatched ellipse with a red outline.
class MakerLogo : public QWidget {
public:
    MakerLogo(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The oval is inset by 1.5 pixels on each side so the 2-pixel antialiased outline stays
        // inside the widget. In the 76 by 30 logo the oval is 73 by 27.
        const QRectF oval = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setBrush(QBrush(QColor(0xC0, 0xC0, 0xC0), Qt::DiagCrossPattern));
        p.setPen(QPen(Qt::red, 2));
        p.drawEllipse(oval);
        QFont f = font();
        f.setBold(true);
        f.setItalic(true);
        // The text is half the widget's height: 15 pixels in the 30-pixel-high logo.
        f.setPixelSize(height() / 2);
        p.setFont(f);
        p.setPen(QColor(0x80, 0, 0));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// Sizes the label to its text after font and position are set, so the positions passed in mark
// top-left corners.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QColor& color, int pixels, bool bold,
                  const QPoint& at) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->move(at);
    label->adjustSize();
    return label;
}

QLabel* MakeLink(QWidget* parent, const QString& text, const QPoint& at) {
    QLabel* label = MakeLabel(parent, text, Qt::blue, 13, false, at);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->adjustSize();
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

TButton* MakeCopyButton(TComponent* owner, QWidget* parent, const QString& caption,
                        const QString& hint, int tag, const QRect& at) {
    auto* b = new TButton(owner, parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->Tag = tag;
    b->setGeometry(at);
    // The button is not auto-default and is reached only by Tab. That way Return keeps pressing
    // OK, and a click leaves the focus where it was.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    QFont f = b->font();
    f.setPixelSize(11);
    b->setFont(f);
    return b;
}

} // namespace

TAboutBox::TAboutBox(QObject* owner, TLaunchers launchers, QWidget* parent)
    : TForm(owner, parent), launchers_(std::move(launchers)) {
    SetName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Fixed size, because every child below is placed at absolute coordinates that assume it.
    setFixedSize(329, 182);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 313, 169);
    // Raised inside a lowered edge.
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setMidLineWidth(0);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // Uses the application's icon when one is set, otherwise the theme's icon of that name,
    // falling back to the bundled resource.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("rowquill"),
                                QIcon(QStringLiteral(":/rowquill/rowquill.png")));
    ProgramIcon->setPixmap(icon.pixmap(32, 32));
    ProgramIcon->setGeometry(26, 8, 32, 32);

    Label1 = MakeLabel(Panel1, QString::fromLatin1(maker::kProduct), QColor(0, 0, 0x80), 27, false,
                       {128, 20});
    Label1->setObjectName(QStringLiteral("Label1"));
    // This is placeholder text; FormCreate puts the version in and resizes the label.
    Version =
        MakeLabel(Panel1, QStringLiteral("Version"), QColor(0x80, 0x80, 0), 21, true, {176, 48});
    Version->setObjectName(QStringLiteral("Version"));

    Button1 = MakeCopyButton(this, Panel1, QStringLiteral("URL:"),
                             QStringLiteral("URLをクリップボードにコピーします。"), 1,
                             QRect(56, 76, 41, 17));
    Button1->SetName(QStringLiteral("Button1"));
    Url = MakeLink(Panel1, QString::fromLatin1(maker::kWebPage), {103, 78});
    Url->setObjectName(QStringLiteral("Url"));
    Button2 = MakeCopyButton(this, Panel1, QStringLiteral("Mail:"),
                             QStringLiteral("Mailアドレスをクリップボードにコピーします。"), 2,
                             QRect(56, 94, 41, 17));
    Button2->SetName(QStringLiteral("Button2"));
    Mail = MakeLink(Panel1, QString::fromLatin1(maker::kMail), {103, 94});
    Mail->setObjectName(QStringLiteral("Mail"));

    Logo = new MakerLogo(QString::fromLatin1(maker::kLogo), Panel1);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setGeometry(14, 114, 76, 30);
    MakerLine = MakeLabel(Panel1, QString::fromLatin1(maker::kName), Qt::black, 10, false, {0, 0});
    MakerLine->setAlignment(Qt::AlignCenter);
    // Explicit geometry replaces the size MakeLabel gave, so the centred name fills the 96-pixel
    // strip.
    MakerLine->setGeometry(4, 148, 96, 14); // under the logo, left of the OK button
    MakerLine->setObjectName(QStringLiteral("MakerLine"));

    // A child of the box, not the panel, though it lies over the panel's area; raise keeps it on
    // top.
    OKButton = new TButton(this, this);
    OKButton->SetName(QStringLiteral("OKButton"));
    OKButton->setText(QStringLiteral("OK"));
    OKButton->setGeometry(111, 144, 105, 25);
    OKButton->setDefault(true);
    OKButton->raise();
    OKButton->OnClick = [this](QObject*) { accept(); };

    Button1->OnClick = [this](QObject* sender) { ButtonClick(sender); };
    Button2->OnClick = [this](QObject* sender) { ButtonClick(sender); };
    // Plain labels have no click signal, so the box watches their mouse events through
    // eventFilter.
    Url->installEventFilter(this);
    Mail->installEventFilter(this);

    FormCreate();
    OKButton->setFocus();
}

void TAboutBox::FormCreate() {
    Version->setText(QString::fromLatin1(maker::kVersion));
    Version->adjustSize();
}

void TAboutBox::UrlClick() {
    // A launcher left empty makes the click do nothing.
    if (launchers_.OpenInBrowser)
        launchers_.OpenInBrowser(Url->text());
}

void TAboutBox::MailClick() {
    // The address gets the "mailto:" prefix and a trailing "?". The desktop launcher's
    // MailtoWithSubject strips these before adding its own query.
    if (launchers_.ComposeMail)
        launchers_.ComposeMail(QStringLiteral("mailto:") + Mail->text() + QStringLiteral("?"));
}

void TAboutBox::ButtonClick(QObject* Sender) {
    // A sender that is not a component, or a Tag other than 1 or 2, leaves the text empty and the
    // clipboard untouched.
    const TComponent* button = AsComponent(Sender);
    QString text;
    if (button && button->Tag == 1)
        text = Url->text();
    else if (button && button->Tag == 2)
        text = Mail->text();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on one of the two links is taken and consumed. Every other event
    // goes on to TForm.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Url) {
            UrlClick();
            return true;
        }
        if (watched == Mail) {
            MailClick();
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

} // namespace rowquill
