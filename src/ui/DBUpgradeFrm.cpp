/*
 * One dialog class with two modes chosen at construction, each building only its own page, so the
 * other mode's widget pointers stay null. Upgrade mode lists the versions of m_set in a combo box
 * and runs the chosen version's stored SQL script, then restarts the program. Config mode shows
 * the same set in a grid beside a script editor, where versions are added, renamed, deleted,
 * tested and finally saved. Upgrade mode reaches config mode through a setup button that appears
 * after repeated double clicks on the picture. After a saved config, it reopens its own m_set and
 * reloads the list. In config mode the editor's text is written back to the current record on
 * focus loss and before every button action.
 */
#include "DBUpgradeFrm.h"

#include "jtDBGrid.h"
#include "mainFrm.h"
#include "admin/UpgradeScript.h"
#include "data/jtLib.h"
#include "platform/Restart.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The number of double clicks on the picture before the hidden setup button is shown.
constexpr int kClicksToSetup = 3;

void ShowPlain(const QString& text) {
    ShowMessage(text, QMessageBox::NoIcon, QMessageBox::Ok);
}

QPushButton* Button(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TDBUpgradeFrm::TDBUpgradeFrm(Mode mode, QWidget* parent, const QString& version)
    : TADlgFrm(parent), m_mode(mode), m_progress(new QProgressBar) {
    setObjectName(QStringLiteral("DBUpgradeFrm"));
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    auto* tabs = new QTabWidget;
    const bool upgrade = mode == Mode::Upgrade;
    tabs->addTab(upgrade ? CreateUpgradePage() : CreateConfigPage(),
                 upgrade ? QStringLiteral("升级") : QStringLiteral("编写"));
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs, 1);
    layout->addWidget(m_progress);
    // Opened after the page is built but before LoadVersions or the grid binding, which both read
    // the set.
    m_set.Open();
    if (upgrade) {
        setWindowTitle(QStringLiteral("数据升级"));
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        LoadVersions();
        resize(460, 300);
        // The window gets a fixed size of at least 460 by 300.
        setFixedSize(sizeHint().expandedTo(QSize(460, 300)));
    } else {
        setWindowTitle(QStringLiteral("升级配置"));
        setWindowState(Qt::WindowMaximized);
        m_grid->SetDataSet(&m_set.Query());
        // The script column is hidden because the current record's script is shown in the editor
        // instead.
        m_grid->SetColumnShown(m_set.SqlTextFld->Index(), false);
        m_grid->horizontalHeader()->setStretchLastSection(true);
        // The editor follows the current record. The reset connection also refreshes it when the
        // set is reloaded.
        connect(&m_set.Query(), &DataSet::currentChanged, this, [this] { ShowScript(); });
        connect(&m_set.Query(), &DataSet::reset, this, [this] { ShowScript(); });
        // Starts on the record named in the upgrade window's combo box, when one was given.
        if (!version.isEmpty()) m_set.Find(version);
        ShowScript();
        resize(800, 560);
    }
}

QWidget* TDBUpgradeFrm::CreateUpgradePage() {
    auto* page = new QWidget;
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(QIcon(QStringLiteral(":/icons/whatsnew.svg")).pixmap(96, 96));
    m_picture->installEventFilter(this);
    m_versions = new QComboBox;
    m_versions->setObjectName(QStringLiteral("cbVersion"));
    m_setup = Button(QStringLiteral("设置"), "btnSetup");
    m_setup->setVisible(false);
    auto* warning = new QLabel(QStringLiteral("注意！数据升级将会删除当前的数据。"));
    warning->setStyleSheet(QStringLiteral("color: red"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(m_picture, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("请选择原版本：")), 0, 1);
    grid->addWidget(m_versions, 1, 1);
    grid->addWidget(warning, 2, 1);
    grid->addWidget(m_setup, 3, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    OkButton()->setObjectName(QStringLiteral("UpgradeAction1"));
    connect(m_versions, &QComboBox::currentIndexChanged, this,
            [this](int index) { OkButton()->setEnabled(index >= 0); });
    connect(m_setup, &QPushButton::clicked, this, &TDBUpgradeFrm::SetupClick);
    return page;
}

QWidget* TDBUpgradeFrm::CreateConfigPage() {
    auto* page = new QWidget;
    auto* list = new QGroupBox(QStringLiteral("版本"));
    m_grid = new TjtDBGrid;
    m_grid->setObjectName(QStringLiteral("gridVersion"));
    m_add = Button(QStringLiteral("新增"), "btnAdd");
    m_rename = Button(QStringLiteral("重命名"), "btnRename");
    m_delete = Button(QStringLiteral("删除"), "btnDelete");
    m_test = Button(QStringLiteral("测试"), "btnTest");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_rename, m_delete, m_test}) buttons->addWidget(button);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(m_grid, 1);
    listLayout->addLayout(buttons);
    auto* script = new QGroupBox(
        QStringLiteral("SQL脚本(Access第一行填文件名,SQL第一行填数据库名,//注释,msg:信息)"));
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("memScript"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->installEventFilter(this);
    (new QVBoxLayout(script))->addWidget(m_memo);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(list, 1);
    layout->addWidget(script, 3);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TDBUpgradeFrm::UpdateButtons);
    connect(m_add, &QPushButton::clicked, this, &TDBUpgradeFrm::AddClick);
    connect(m_rename, &QPushButton::clicked, this, &TDBUpgradeFrm::RenameClick);
    connect(m_delete, &QPushButton::clicked, this, &TDBUpgradeFrm::DeleteClick);
    connect(m_test, &QPushButton::clicked, this, &TDBUpgradeFrm::TestClick);
    return page;
}

void TDBUpgradeFrm::Upgrade(QWidget* parent) {
    TDBUpgradeFrm window(Mode::Upgrade, parent);
    window.exec();
}

bool TDBUpgradeFrm::RunScript(const QString& script) {
    return ::RunScript(script, [this](int line, int lines) {
        m_progress->setRange(0, lines);
        m_progress->setValue(line);
    });
}

void TDBUpgradeFrm::LoadVersions() {
    m_versions->clear();
    ::DataSet& data = m_set.Query();
    // The loop walks the whole set and leaves it at Eof. UpgradeClick therefore looks the record
    // up again by name.
    for (data.First(); !data.Eof(); data.Next()) m_versions->addItem(m_set.VersionFld->AsString());
    // Nothing is preselected, so the operator must pick the source version.
    m_versions->setCurrentIndex(-1);
    OkButton()->setEnabled(false);
}

void TDBUpgradeFrm::accept() {
    if (m_mode == Mode::Upgrade) UpgradeClick();
    else SaveClick();
}

void TDBUpgradeFrm::UpgradeClick() {
    if (m_versions->currentIndex() < 0) {
        ShowPlain(QStringLiteral("必须选择升级方式"));
        return;
    }
    // Find moves the set to the chosen version's record, whose script is read next.
    if (!m_set.Find(m_versions->currentText())) {
        ShowPlain(QStringLiteral("没有定位到该版本记录"));
        return;
    }
    // A failed script returns here with the dialog still open and no restart.
    if (!RunScript(m_set.SqlTextFld->AsString())) return;
    ShowMessage(QStringLiteral("\r\n恭喜! 数据库升级成功,软件将重新启动!"), QMessageBox::Information,
                QMessageBox::Ok);
    // Calls QDialog::accept directly, because this class's accept override would start the upgrade
    // again.
    QDialog::accept();
    if (TmainFrm* main = TmainFrm::Instance()) main->close();
    RestartProgram();
}

void TDBUpgradeFrm::SetupClick() {
    // The config dialog has its own m_set. That is why this window's set is reopened below after a
    // saved config.
    TDBUpgradeFrm config(Mode::Config, this, m_versions->currentText());
    if (config.exec() != QDialog::Accepted) return;
    QThread::msleep(100);
    m_set.Open();
    LoadVersions();
}

bool TDBUpgradeFrm::eventFilter(QObject* watched, QEvent* event) {
    // Short-circuit order means only double clicks on the picture are counted. From the third one
    // on, the setup button stays visible. In config mode m_picture is null, so nothing matches.
    if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick &&
        ++m_pictureClicks >= kClicksToSetup)
        m_setup->setVisible(true);
    // Leaving the editor stores its text. The base filter's result is returned, so the event is
    // never swallowed here.
    if (watched == m_memo && event->type() == QEvent::FocusOut) StoreScript();
    return TADlgFrm::eventFilter(watched, event);
}

void TDBUpgradeFrm::ShowScript() {
    // With an empty set, the editor is blank and read-only and gets the button background colour
    // to show it cannot be typed in.
    const bool chosen = !m_set.Query().IsEmpty();
    m_memo->setPlainText(chosen ? m_set.SqlTextFld->AsString() : QString());
    m_memo->setReadOnly(!chosen);
    QPalette colours = m_memo->palette();
    colours.setColor(QPalette::Base, chosen ? QApplication::palette().color(QPalette::Base)
                                            : QApplication::palette().color(QPalette::Button));
    m_memo->setPalette(colours);
    UpdateButtons();
}

void TDBUpgradeFrm::StoreScript() {
    ::DataSet& data = m_set.Query();
    // Does nothing without a record or when the text equals the stored script, so a record is not
    // needlessly edited and posted.
    if (data.IsEmpty() || m_memo->toPlainText() == m_set.SqlTextFld->AsString()) return;
    data.Edit();
    m_set.SqlTextFld->SetAsString(m_memo->toPlainText());
    data.Post();
}

void TDBUpgradeFrm::UpdateButtons() {
    const bool chosen = !m_set.Query().IsEmpty();
    m_rename->setEnabled(chosen);
    m_delete->setEnabled(chosen);
    // Testing also needs some script text, so an empty editor disables it.
    m_test->setEnabled(chosen && !m_memo->toPlainText().isEmpty());
}

QString TDBUpgradeFrm::AskVersion(const QString& title, const QString& current) {
    QInputDialog box(this);
    box.setWindowTitle(title);
    box.setLabelText(QStringLiteral("版本代号 "));
    box.setTextValue(current);
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    // Cancelling and confirming an empty answer both give an empty string, which callers treat as
    // no change.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void TDBUpgradeFrm::AddClick() {
    // The current record's edits are posted first, because Append moves to a new record.
    StoreScript();
    const QString version = AskVersion(QStringLiteral("新增"), QString());
    if (version.isEmpty()) return;
    // The new version starts with an empty script, so the editor shows blank and editable for it.
    m_set.Query().Append();
    m_set.VersionFld->SetAsString(version);
    m_set.SqlTextFld->SetAsString(QString());
    m_set.Query().Post();
    ShowScript();
}

void TDBUpgradeFrm::RenameClick() {
    if (m_set.Query().IsEmpty()) return;
    StoreScript();
    const QString version = AskVersion(QStringLiteral("重命名"), m_set.VersionFld->AsString());
    if (version.isEmpty()) return;
    m_set.Query().Edit();
    m_set.VersionFld->SetAsString(version);
    // Only the version name changes, so the editor is not refreshed.
    m_set.Query().Post();
}

void TDBUpgradeFrm::DeleteClick() {
    StoreScript();
    m_set.MarkDeleted();
    // The editor is reloaded from whichever record is current after the delete, or cleared when
    // none is left.
    ShowScript();
}

void TDBUpgradeFrm::TestClick() {
    if (m_set.Query().IsEmpty()) {
        ShowPlain(QStringLiteral("必须选择一个版本"));
        return;
    }
    StoreScript();
    // The editor text run here is the same text StoreScript has just written to the record.
    if (RunScript(m_memo->toPlainText())) ShowPlain(QStringLiteral("\r\nOK! 测试成功!!!"));
}

void TDBUpgradeFrm::SaveClick() {
    StoreScript();
    // When saving fails, the dialog stays open. QDialog::accept is called directly for the same
    // reason as in UpgradeClick.
    if (!m_set.Save()) return;
    ShowPlain(QStringLiteral("保存成功"));
    QDialog::accept();
}
