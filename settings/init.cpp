/*
 * Implements the settings dialog for the start folder, three program paths and the Netscape
 * version choice. Each path field writes into the caller's Settings as soon as it is typed in,
 * browsed for or cleared. Fields and browse buttons are tied by a shared index in two control
 * arrays, and SettingAt maps that index to the setting. OK first runs UnusablePath on paths
 * changed since opening and stays open with a message on failure. On closing, FormClose adds the
 * folder's slash and stores the radio choice.
 */
#include "settings/init.h"

#include "platform/component/TButton.h"
#include "platform/component/TSpeedButton.h"
#include "settings/DirList.h"
#include "widgets/arrays/ExtArr.h"
#include "widgets/arrays/RetEdit.h"
#include "widgets/arrays/StdArr.h"
#include "widgets/shellviews/TFolderView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

#include <tuple>
#include <utility>

namespace rowquill {

const char* const TfInit::kProgramFilter = "実行ファイル (*)";

namespace {

// Why a path in the dialog cannot be used: "%1" is the field's label, "%2" the path.
const char* const kNoFolder = "%1の「%2」がありません。存在するフォルダーを指定してください。";
const char* const kNoProgram = "%1の「%2」がありません。存在するプログラムを指定してください。";
const char* const kNotProgram = "%1の「%2」は実行できるファイルではありません。";

// Path settings hold bytes in the local file-name encoding. These two functions convert between
// those bytes and the Qt strings the widgets show.
QString fromBytes(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string toBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A button inside `edit`, at its right end, that empties it as the user's edit would; unlike a
// line edit's own clear button it takes the keyboard's focus and shows it.
QToolButton* makeClearButton(QLineEdit* edit) {
    auto* button = new QToolButton(edit);
    button->setObjectName(edit->objectName() + QStringLiteral("Clear"));
    button->setIcon(edit->style()->standardIcon(QStyle::SP_LineEditClearButton));
    button->setToolTip(QStringLiteral("消去"));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::ArrowCursor);
    // The button is square and two pixels shorter than the edit: in a 350 by 20 field it is 18
    // pixels wide at x 331. The right text margin keeps text from running under it, and the edit's
    // geometry must be set before this call.
    const int side = edit->height() - 2;
    button->setGeometry(edit->width() - side - 1, 1, side, side);
    edit->setTextMargins(0, 0, side, 0);
    const auto follow = [button](const QString& text) { button->setEnabled(!text.isEmpty()); };
    QObject::connect(edit, &QLineEdit::textChanged, button, follow);
    // Sets the starting state, since the signal fires only on later changes.
    follow(edit->text());
    QObject::connect(button, &QToolButton::clicked, edit, [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        // clear does not emit textEdited, so it is sent by hand. The dialog's per-field handler
        // listens only to that signal, so this is how it stores the empty path.
        emit edit->textEdited(QString());
    });
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

// settings_ is the caller's object and changes while the dialog is open. before_ is a copy taken
// at opening, which UnusablePath compares against.
TfInit::TfInit(QObject* owner, Settings& settings, DialogHost& dialogs, QString winDir,
               QWidget* parent, ShellNamespace* ns)
    : TForm(owner, parent), settings_(settings), before_(settings), dialogs_(dialogs),
      winDir_(std::move(winDir)), ns_(ns) {
    SetName(QStringLiteral("fInit"));
    setWindowTitle(QStringLiteral("初期設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(403, 235);

    ArEdit1 = new TArEdit(this);
    ArEdit1->SetName(QStringLiteral("ArEdit1"));
    ArSpeedButton1 = new TArSpeedButton(this);
    ArSpeedButton1->SetName(QStringLiteral("ArSpeedButton1"));
    BeginLoading(this);

    const QIcon browse = style()->standardIcon(QStyle::SP_DirOpenIcon);
    auto makeEdit = [&](const char* name, int y) {
        auto* edit = new TRetEdit(this, this);
        edit->SetName(QLatin1String(name));
        edit->setGeometry(16, y, 350, 20);
        // A path may be typed or pasted as well as browsed for, and emptied with the clear button.
        makeClearButton(edit);
        return edit;
    };
    auto makeButton = [&](int number, int y) {
        auto* button = new TSpeedButton(this, this);
        button->SetName(QStringLiteral("SpeedButton%1").arg(number));
        button->setIcon(browse);
        button->setToolTip(QStringLiteral("参照"));
        button->setGeometry(365, y, 23, 22);
        // Reached with Tab as well: Space or Return browses.
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    Label1 = makeLabel(this, "Label1", QStringLiteral("初期フォルダー"), 8, 8);
    IniEdit = makeEdit("IniEdit", 24);
    SpeedButton1 = makeButton(1, 23);
    Label2 = makeLabel(this, "Label2", QStringLiteral("InternetExplorer "), 8, 48);
    IEEdit = makeEdit("IEEdit", 64);
    SpeedButton2 = makeButton(2, 63);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Netscape Navigator"), 8, 88);
    NSEdit = makeEdit("NSEdit", 104);
    SpeedButton3 = makeButton(3, 103);
    RadioButton1 = new QRadioButton(QStringLiteral("Netscape 3 以前"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(24, 128, 113, 17);
    RadioButton2 = new QRadioButton(QStringLiteral("Netscape 4.xx"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(140, 128, 113, 17);
    RadioButton3 = new QRadioButton(QStringLiteral("Netscape 6 以降"), this);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setGeometry(256, 128, 113, 17);
    // This is the default choice; FormCreate overrides it from the setting.
    RadioButton3->setChecked(true);
    // The three choices share one row of fixed places; a slightly smaller font keeps their
    // captions whole.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3}) {
        QFont small = radio->font();
        small.setPixelSize(11);
        radio->setFont(small);
    }
    Label4 = makeLabel(this, "Label4", QStringLiteral("HTML Editor"), 8, 152);
    htmlEdit = makeEdit("htmlEdit", 168);
    SpeedButton4 = makeButton(4, 167);

    BitBtn1 = new TButton(this, this);
    BitBtn1->SetName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn1->setGeometry(105, 200, 89, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new TButton(this, this);
    BitBtn2->SetName(QStringLiteral("BitBtn2"));
    BitBtn2->setText(QStringLiteral("キャンセル"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn2->setGeometry(209, 200, 89, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Index 0 to 3 means the same field in both arrays and in SettingAt: start folder, IE, NS,
    // editor.
    for (TRetEdit* edit : {IniEdit, IEEdit, NSEdit, htmlEdit})
        ArEdit1->AddCntrl(edit);
    for (TSpeedButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        ArSpeedButton1->AddCntrl(button);
    ArEdit1->SetNumOfArry(4);
    ArSpeedButton1->SetNumOfArry(4);
    ArSpeedButton1->OnClick = [this](QObject* sender, int index) {
        ArSpeedButton1Click(sender, index);
    };
    // A typed path goes into the settings at once, as a browsed one does.
    for (int index = 0; index < 4; ++index)
        connect(ArEdit1->Members(index), &QLineEdit::textEdited, this,
                [this, index](const QString& text) { SettingAt(index) = toBytes(text); });
    FinishLoading(this);

    // The small buttons show that they have the focus with a frame in the highlight colour.
    setStyleSheet(QStringLiteral(
        "QToolButton:focus { border: 1px solid palette(highlight); border-radius: 2px; }"));
    // Tab goes through the fields as they stand, top to bottom and left to right; of the three
    // choices only the chosen one is a stop, the arrows move among them.
    QWidget* previous = nullptr;
    // findChild fetches the clear button that makeClearButton put inside each edit, so it follows
    // its field in the order.
    for (QWidget* w : std::initializer_list<QWidget*>{
             IniEdit, IniEdit->findChild<QToolButton*>(), SpeedButton1, IEEdit,
             IEEdit->findChild<QToolButton*>(), SpeedButton2, NSEdit,
             NSEdit->findChild<QToolButton*>(), SpeedButton3, RadioButton1, RadioButton2,
             RadioButton3, htmlEdit, htmlEdit->findChild<QToolButton*>(), SpeedButton4, BitBtn1,
             BitBtn2}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::toggled, radio, [radio](bool checked) {
            radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        });

    OpenDialog1.title = QStringLiteral("開く");
    OpenDialog1.filter = QString::fromUtf8(kProgramFilter);
    // The open dialog offers only executable files. Its starting folder and proposed name are set
    // per program in BrowseProgram.
    OpenDialog1.executablesOnly = true;
    FormCreate();
}

void TfInit::FormCreate() {
    IniEdit->setText(fromBytes(settings_.IniDir));
    IEEdit->setText(fromBytes(settings_.IE));
    NSEdit->setText(fromBytes(settings_.NS));
    htmlEdit->setText(fromBytes(settings_.editer));
    // Any value other than 1 or 2, including an out-of-range one from the settings file, selects
    // the third choice.
    switch (settings_.NetscapeVer) {
    case 1:
        RadioButton1->setChecked(true);
        break;
    case 2:
        RadioButton2->setChecked(true);
        break;
    default:
        RadioButton3->setChecked(true);
        break;
    }
    // Set directly because the toggled handler was connected after RadioButton3 was checked, and
    // it does not run when the choice is unchanged.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    // The dialog opens on its first field.
    IniEdit->setFocus(Qt::OtherFocusReason);
}

// Maps a control-array index to its setting; any index other than 1 to 3 gives the start folder.
std::string& TfInit::SettingAt(int index) {
    switch (index) {
    case 1:
        return settings_.IE;
    case 2:
        return settings_.NS;
    case 3:
        return settings_.editer;
    default:
        return settings_.IniDir;
    }
}

// Index 0 is the folder button and 1 to 3 are the program buttons; any other index does nothing.
void TfInit::ArSpeedButton1Click(QObject*, int Index) {
    if (Index == 0)
        BrowseFolder();
    else if (Index >= 1 && Index <= 3)
        BrowseProgram(Index);
}

// Opens the folder list on the current start folder, and on cancel nothing changes. A chosen path
// gets a trailing slash, e.g. /home/u/www becomes /home/u/www/, and goes into both the setting and
// the field.
void TfInit::BrowseFolder() {
    TfDirList dirList(nullptr, this, ns_);
    dirList.FolderView1->SelectPath(fromBytes(settings_.IniDir));
    if (dialogs_.execDialog(dirList) != QDialog::Accepted)
        return;
    QString path = dirList.FolderView1->GetSelectedPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    settings_.IniDir = toBytes(path);
    IniEdit->setText(path);
}

// With a program already set, the dialog starts in its folder with its file name proposed. For
// example, /opt/ed/ed starts in /opt/ed/ and proposes ed.
void TfInit::BrowseProgram(int index) {
    std::string& setting = SettingAt(index);
    QString program = fromBytes(setting);
    if (!program.isEmpty()) {
        const QFileInfo info(program);
        OpenDialog1.initialFolder = info.path() + QLatin1Char('/');
        OpenDialog1.proposedName = info.fileName();
    } else {
        // The system's program folder stands for "Program Files".
        const QString system = winDir_.isEmpty() ? QStringLiteral("/usr") : winDir_;
        OpenDialog1.initialFolder = QDir(system).filePath(QStringLiteral("bin")) + QLatin1Char('/');
    }
    if (const std::optional<QString> chosen = dialogs_.openFile(this, OpenDialog1)) {
        program = *chosen;
        OpenDialog1.proposedName = program;
        setting = toBytes(program);
    }
    // The field is rewritten even on cancel, in which case it shows the unchanged setting again.
    if (TEdit* edit = ArEdit1->Members(index))
        edit->setText(program);
}

// Runs from done for OK and Cancel alike, after the OK check has passed.
void TfInit::FormClose() {
    // A typed folder ends in "/" as a browsed one does.
    if (!settings_.IniDir.empty() && settings_.IniDir.back() != '/')
        settings_.IniDir += '/';
    if (RadioButton1->isChecked())
        settings_.NetscapeVer = 1;
    else if (RadioButton2->isChecked())
        settings_.NetscapeVer = 2;
    else
        settings_.NetscapeVer = 3;
}

// Returns the message for the first unusable path, checking the folder first and then the three
// programs in order. It returns an empty string when all are usable. Empty paths and paths
// unchanged since opening are never checked, so a setting that was already broken does not block
// OK.
QString TfInit::UnusablePath() const {
    const QString folder = fromBytes(settings_.IniDir);
    if (!folder.isEmpty() && settings_.IniDir != before_.IniDir && !QFileInfo(folder).isDir())
        return QString::fromUtf8(kNoFolder).arg(Label1->text().trimmed(), folder);
    const std::tuple<QLabel*, const std::string*, const std::string*> programs[] = {
        {Label2, &settings_.IE, &before_.IE},
        {Label3, &settings_.NS, &before_.NS},
        {Label4, &settings_.editer, &before_.editer}};
    for (const auto& [label, setting, found] : programs) {
        const QString program = fromBytes(*setting);
        if (program.isEmpty() || *setting == *found)
            continue;
        // A bare name is looked for on the search path, as a start would.
        const QFileInfo info(
            program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program));
        // A bare name not found on the search path gives an empty path, which fails this test and
        // reports the program missing. A folder or a non-executable file gets the other message.
        if (!info.exists())
            return QString::fromUtf8(kNoProgram).arg(label->text().trimmed(), program);
        if (!info.isFile() || !info.isExecutable())
            return QString::fromUtf8(kNotProgram).arg(label->text().trimmed(), program);
    }
    return QString();
}

// Every close, including Escape and the title bar's button, goes through done; only an accepted
// result is checked.
void TfInit::done(int result) {
    // OK with a path that leads nowhere says why and keeps the dialog open to mend it.
    if (result == QDialog::Accepted) {
        const QString why = UnusablePath();
        if (!why.isEmpty()) {
            dialogs_.information(this, why);
            return;
        }
    }
    // On a failed check FormClose is skipped, so the folder's slash and the radio choice are
    // applied only once the dialog really closes.
    FormClose();
    TForm::done(result);
}

} // namespace rowquill
