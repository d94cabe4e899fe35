/*
 * Checks that TApplication::UseChineseTexts makes Qt's standard message box buttons, non-native
 * file dialog, input dialog and calendar show Chinese texts. It also checks that, given a folder
 * without catalogues, the call returns false and Qt's English button texts remain. initTestCase
 * stops the whole run when the qtbase Chinese catalogue is missing from Qt's translations path.
 * Each test installs the texts afresh by calling UseChineseTexts itself, and reads texts back from
 * throwaway widgets.
 */
#include "ui/Application.h"

#include <QCalendarWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a box with only that button, so the text reflects whichever translator is installed when
// it runs.
QString ButtonText(QMessageBox::StandardButton which) {
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text();
}

// Collects text() of every descendant of type Widget, in findChildren order, so tests can check
// labels without knowing the dialog's layout.
template <class Widget> QStringList Texts(const QWidget& parent) {
    QStringList texts;
    for (const Widget* widget : parent.findChildren<Widget*>())
        texts.append(widget->text());
    return texts;
}

// Looks only for the qtbase Chinese catalogue in Qt's installed translations folder.
bool TranslationsInstalled() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return QFileInfo::exists(folder + QStringLiteral("/qtbase_zh_CN.qm"));
}

} // namespace

// Qt's own buttons, dialogs and calendar speak Chinese as the rest of the program does, and
// the program runs on in English when Qt's translations are not installed.
class tst_ChineseTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void missingTranslationsLeaveQtsTexts();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void fileDialog();
    void inputBox();
    void calendar();
};

void tst_ChineseTexts::initTestCase() {
    QVERIFY2(TranslationsInstalled(), "Qt's translations (qt6-translations-l10n) are not installed");
}

void tst_ChineseTexts::cleanupTestCase() {
    // UseChineseTexts leaves Chinese as the default locale, so the C locale is set back once all
    // cases are done.
    QLocale::setDefault(QLocale::c());
}

void tst_ChineseTexts::missingTranslationsLeaveQtsTexts() {
    QVERIFY(TApplication::UseChineseTexts());
    QTemporaryDir empty;
    // An empty temporary folder holds no catalogue, so the call returns false and the Yes button
    // reads "&Yes" again.
    QVERIFY(!TApplication::UseChineseTexts(empty.path()));
    QCOMPARE(ButtonText(QMessageBox::Yes), QStringLiteral("&Yes"));
    // The calendar and the dates are Chinese all the same.
    QCOMPARE(QLocale().language(), QLocale::Chinese);
}

void tst_ChineseTexts::messageBoxButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("是(&Y)");
    QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("否(&N)");
    // In these expected texts, OK and Cancel carry no mnemonic, unlike Yes and No.
    QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("确定");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
}

void tst_ChineseTexts::messageBoxButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QVERIFY(TApplication::UseChineseTexts());
    QCOMPARE(ButtonText(QMessageBox::StandardButton(button)), text);
}

void tst_ChineseTexts::fileDialog() {
    QVERIFY(TApplication::UseChineseTexts());
    QFileDialog dialog(nullptr, QStringLiteral("打开"), QDir::tempPath());
    // A native dialog has no Qt child widgets to read, so the Qt-drawn dialog is forced.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList texts = Texts<QLabel>(dialog) + Texts<QPushButton>(dialog);
    for (const char* text : {"查找范围：", "文件类型：", "打开(&O)", "取消"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), qPrintable(texts.join(u'|')));
}

void tst_ChineseTexts::inputBox() {
    QVERIFY(TApplication::UseChineseTexts());
    QInputDialog dialog;
    dialog.setLabelText(QStringLiteral("数量"));
    dialog.show();
    QCOMPARE(Texts<QPushButton>(dialog), (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
}

void tst_ChineseTexts::calendar() {
    QVERIFY(TApplication::UseChineseTexts());
    QCalendarWidget calendar;
    // Selecting a March date makes the month button show the Chinese month name the test looks
    // for.
    calendar.setSelectedDate(QDate(2026, 3, 9));
    QVERIFY(Texts<QToolButton>(calendar).contains(QStringLiteral("三月")));
    QCOMPARE(calendar.locale().language(), QLocale::Chinese);
}

QTEST_MAIN(tst_ChineseTexts)
#include "tst_chinesetexts.moc"
