/*
 * Tests the support features: the HTTP poster, the error report and feedback forms, the tips
 * window, their main-window commands, and the exit, startup and error-handler hooks. Each test
 * gets a temporary folder named by LANYUE_HOME, where SetEndpoint writes the report URL into
 * cfg.ini, plus a fresh TestDatabase with the schema and a reset Company. Cleanup clears the
 * error-report hook, drops the database, then unsets the variable before deleting the folder.
 * Network tests run a local ReplyServer that returns a fixed status and body, and use a port from
 * a closed server as a refused connection. MessageRecorder captures message boxes, and ModalCloser
 * records which dialogs open.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ReplyServer.h"

#include "admin/Company.h"
#include "admin/KeyValue.h"
#include "data/Schema.h"
#include "platform/IniFile.h"
#include "platform/AppPaths.h"
#include "support/AboutFrm.h"
#include "support/BuggerFrm.h"
#include "support/FeedbackFrm.h"
#include "support/Httper.h"
#include "support/SupportCommands.h"
#include "support/TipsFrm.h"
#include "ui/Application.h"
#include "ui/mainFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

namespace {

// The text a form shows when a post cannot reach the server. Tests compare it as a prefix, since
// in the refused case the shown box carries more text after it.
const QString kFailure = QStringLiteral("对不起,发送失败,请检查网络后重试,如果仍不成功请与我们");

// An information box's text as ShowInfo frames it.
QString Info(const QString& text) {
    // For the text "x", the expected box text is "\r\nx\t".
    return QStringLiteral("\r\n") + text + QStringLiteral("\t");
}

QString Url(quint16 port) {
    return QStringLiteral("http://127.0.0.1:%1/report").arg(port);
}

// A port on which nothing listens any more.
quint16 ClosedPort() {
    // Binding a server first gets a port the system handed out; closing it leaves that port with
    // no listener for the connection attempt.
    ReplyServer server;
    const quint16 port = server.Port();
    server.Close();
    return port;
}

} // namespace

class tst_Support : public QObject {
    Q_OBJECT
public:
    explicit tst_Support(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void post_data();
    void post();
    void postToRefusedConnection();
    void formCarriesWholeText();
    void reportLines();
    void reportNamesActiveWindowAndControl();
    void windowsNames_data();
    void windowsNames();
    void aboutBox();
    void failedReportKeepsWindowAndEdits_data();
    void failedReportKeepsWindowAndEdits();
    void sentReportCloses();
    void reportWithoutEndpoint();
    void feedbackClosesWhetherSentOrNot_data();
    void feedbackClosesWhetherSentOrNot();
    void feedbackText();
    void feedbackSwitchWritesAtOnce();
    void tipsShowEveryTip();
    void tipSwitchWritesAtOnce();
    void mainWindowCommands();
    void closingShowsFeedbackOnlyWhenSwitchedOn_data();
    void closingShowsFeedbackOnlyWhenSwitchedOn();
    void startupTipOnlyWhenSwitchedOn_data();
    void startupTipOnlyWhenSwitchedOn();
    void errorHandlerYesOpensReport_data();
    void errorHandlerYesOpensReport();

private:
    void SetEndpoint(const QString& url);

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_Support::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Points the program's home at the temporary folder, so the cfg.ini that SetEndpoint writes
    // lands in this folder.
    qputenv("LANYUE_HOME", QFile::encodeName(m_home->path()));
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    Company = TCompany();
}

void tst_Support::cleanup() {
    // Clears the application's error-report hook so that no test leaves one in place for the next.
    TApplication::SetErrorReport({});
    m_db.reset();
    // The variable is unset before the folder is deleted, so it never names a missing folder.
    qunsetenv("LANYUE_HOME");
    m_home.reset();
}

void tst_Support::SetEndpoint(const QString& url) {
    // The file sits directly in the home folder; the URL goes under section feedback, key Url.
    IniFile ini(QDir(m_home->path()).filePath(QStringLiteral("cfg.ini")));
    QVERIFY(ini.WriteString(QStringLiteral("feedback"), QStringLiteral("Url"), url));
}

void tst_Support::post_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("response");
    const QByteArray ok("200 OK");
    // Only a 200 status with a body of exactly "ok" counts as sent. Upper case, a trailing newline
    // or a leading space each fail, yet the body still comes back in answer.
    QTest::newRow("ok") << ok << QByteArray("ok") << true << QStringLiteral("ok");
    QTest::newRow("upper case") << ok << QByteArray("OK") << false << QStringLiteral("OK");
    QTest::newRow("line break") << ok << QByteArray("ok\n") << false << QStringLiteral("ok\n");
    QTest::newRow("spaces") << QByteArray("200 OK") << QByteArray(" ok") << false << QStringLiteral(" ok");
    // A 500 status fails and leaves answer empty, overwriting its "untouched" start value.
    QTest::newRow("server error") << QByteArray("500 Internal Server Error") << QByteArray("ok") << false
                                  << QString();
}

void tst_Support::post() {
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, sent);
    QFETCH(QString, response);
    ReplyServer server(HttpResponse(status, body));
    THttper httper;
    httper.Fields().append(QStringLiteral("Data=abc"));
    // Starts non-empty, so each row proves that Post writes answer, even when it writes an empty
    // text.
    QString answer = QStringLiteral("untouched");
    QCOMPARE(httper.Post(Url(server.Port()), &answer), sent);
    QCOMPARE(answer, response);
    // Also checks the request line the server recorded: a POST to the URL's /report path over
    // HTTP/1.1.
    QCOMPARE(server.RequestLine(), QByteArray("POST /report HTTP/1.1"));
}

void tst_Support::postToRefusedConnection() {
    THttper httper;
    httper.Fields().append(QStringLiteral("Data=abc"));
    QString answer = QStringLiteral("untouched");
    bool sent = true;
    // Post must report a refused connection through its result, not by throwing; the catch turns
    // any exception into a failure.
    try {
        sent = httper.Post(Url(ClosedPort()), &answer);
    } catch (...) {
        QFAIL("a refused connection raised");
    }
    QVERIFY(!sent);
    QCOMPARE(answer, QString());
}

void tst_Support::formCarriesWholeText() {
    // The text mixes everything form encoding must escape: &, =, +, %, a literal %20, CR LF, a
    // trailing '=' and non-ASCII text. Any one left unescaped would split or change the value.
    const QString text = QStringLiteral("运行期异常：\r\na=b&c+d %20 100%\r\n第二行=\n");
    const QByteArray form = THttper::EncodeForm({QStringLiteral("Data=") + text});
    QVERIFY(form.startsWith("Data="));
    // Reading the bytes as Latin-1 works only if EncodeForm escapes every non-ASCII byte. A single
    // decoded item equal to the text proves that nothing was split or lost.
    const QUrlQuery query(QString::fromLatin1(form));
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
    QCOMPARE(query.queryItemValue(QStringLiteral("Data"), QUrl::FullyDecoded), text);
}

void tst_Support::reportLines() {
    Company.CompanyName = QStringLiteral("澜岳机械厂");
    const QStringList lines =
        TBuggerFrm::ReportLines(QStringLiteral("EDatabaseError"), QStringLiteral("磁盘已满"));
    // Rules of 41 '=' characters and 41 '-' characters frame the report's sections.
    const QString equals(41, QLatin1Char('='));
    const QString dashes(41, QLatin1Char('-'));
    const QStringList expected{
        QStringLiteral("运行期异常："),
        equals,
        QStringLiteral("ProductName：      ") + ApplicationTitle(),
        QStringLiteral("ProductVersion：   工业版 2.45 "),
        QStringLiteral("OS：               ") + TBuggerFrm::OsDescription(),
        QStringLiteral("CompanyName：      澜岳机械厂"),
        QStringLiteral("ActiveForm：       "),
        QStringLiteral("ActiveControl：    "),
        QStringLiteral("ExceptionClass：   EDatabaseError"),
        QStringLiteral("ExceptionDescribe：磁盘已满"),
        QStringLiteral("ExceptionTime：    ") + lines.value(10).mid(18),
        equals,
        QString(),
        QStringLiteral("请您选择描述以下问题："),
        dashes,
        QStringLiteral("1.出现以异常时,您曾做过哪些操作?"),
        QStringLiteral("2.您认为是什么原因导致此异常的发生?"),
        QStringLiteral("3.此异常是否经常发生,是否有规律性?"),
        QStringLiteral("4.以及其他您需要描述的问题："),
        QString(),
        QStringLiteral("请留下联系方式,以便我们能及时与您联系并请教："),
        dashes,
        QStringLiteral("电话："),
        QStringLiteral("电子邮件："),
        QStringLiteral("QQ："),
        QStringLiteral("MSN："),
    };
    // The time line cannot be known in advance, so the expected list copies it from lines[10]
    // after its 18-character label; the time is checked separately below.
    QCOMPARE(lines, expected);
    const QDateTime time =
        QDateTime::fromString(lines[10].mid(18), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY(time.isValid());
    // The parsed time must lie within a minute of now, in either direction.
    QVERIFY(qAbs(time.secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(!TBuggerFrm::OsDescription().isEmpty());

    TBuggerFrm report(QStringLiteral("EDatabaseError"), QStringLiteral("磁盘已满"));
    QCOMPARE(report.windowTitle(), QStringLiteral("错误与缺陷报告"));
    // Splitting the memo on '\n' gives 26 parts, matching the 26 entries above.
    QCOMPARE(report.Memo()->toPlainText().split(QLatin1Char('\n')).size(), 26);
}

void tst_Support::reportNamesActiveWindowAndControl() {
    QWidget window;
    window.setObjectName(QStringLiteral("RepairListFrm"));
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edtCode1"));
    window.show();
    window.activateWindow();
    // The window must be active before the edit takes focus, so the report has a window and a
    // control to name in its ActiveForm and ActiveControl entries.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    const QStringList lines = TBuggerFrm::ReportLines(QStringLiteral("Exception"), QStringLiteral("x"));
    QCOMPARE(lines[6], QStringLiteral("ActiveForm：       RepairListFrm"));
    QCOMPARE(lines[7], QStringLiteral("ActiveControl：    edtCode1"));
}

void tst_Support::windowsNames_data() {
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("name");
    // Each row holds a platform id, major, minor and expected name. A minor that is not recognised
    // within a known major gives one of the "Unknown" texts, compared exactly as returned, and
    // platform 3 gives an empty name.
    const QList<std::tuple<int, int, int, const char*>> rows{
        {0, 3, 10, "Windows 3.1"},           {1, 4, 0, "Windows 95"},
        {1, 4, 10, "Windows 98"},            {1, 4, 90, "Windows ME"},
        {1, 4, 3, "Windows 9x Series"},      {1, 5, 0, "Unknown Win32 flatform"},
        {2, 3, 51, "Windows NT 3.51"},       {2, 3, 50, "Unknown WinNT 3 flatform"},
        {2, 4, 0, "Windows NT 4.0"},         {2, 4, 1, "Unknown WinNT 4 flatform"},
        {2, 5, 0, "Windows 2000"},           {2, 5, 1, "Windows XP"},
        {2, 5, 2, "Windows Server 2003"},    {2, 6, 0, "Windows LongHorn"},
        {2, 6, 1, "Windows .Net Server"},    {2, 10, 0, "Unknown WinNT flatform"},
        {3, 10, 0, ""},
    };
    for (const auto& [platform, major, minor, name] : rows)
        QTest::addRow("%d %d.%d", platform, major, minor)
            << platform << major << minor << QString::fromLatin1(name);
}

void tst_Support::windowsNames() {
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, name);
    QCOMPARE(TBuggerFrm::WindowsName(platform, major, minor), name);
    // The description puts the name first, then version, build and service pack. For platform 2
    // and version 5.1 it is "Windows XP Version 5.1 Build 2600.Service Pack 3".
    QCOMPARE(TBuggerFrm::WindowsDescription(platform, major, minor, 2600, QStringLiteral("Service Pack 3")),
             QStringLiteral("%1 Version %2.%3 Build 2600.Service Pack 3").arg(name).arg(major).arg(minor));
}

void tst_Support::aboutBox() {
    TaboutFrm about;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于..."));
    QCOMPARE(about.DataSourceLabel()->text(), DB.GetDataSource());
    // The path is HTML-escaped before the containment check, so a folder path holding & or < still
    // matches the label's text.
    QVERIFY(about.FolderLabel()->text().contains(ApplicationDir().toHtmlEscaped()));
    // Created before the click, so the dialog the button opens is recorded by its class name.
    ModalCloser closer;
    about.UserInfoButton()->click();
    QCOMPARE(closer.Opened(), QStringList{QStringLiteral("TCompanyInfoFrm")});
}

void tst_Support::failedReportKeepsWindowAndEdits_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    QTest::newRow("server says why") << false << QStringLiteral("服务器忙");
    QTest::newRow("refused connection") << true << kFailure;
}

void tst_Support::failedReportKeepsWindowAndEdits() {
    QFETCH(bool, refused);
    QFETCH(QString, message);
    // The server runs in both rows; in the refused row the report is posted to a closed port
    // instead.
    ReplyServer server(HttpResponse("200 OK", message.toUtf8()));
    SetEndpoint(Url(refused ? ClosedPort() : server.Port()));
    MessageRecorder messages;
    TBuggerFrm report(QStringLiteral("Exception"), QStringLiteral("出错了"));
    report.show();
    report.Memo()->appendPlainText(QStringLiteral("我点了保存"));
    const QString edited = report.Memo()->toPlainText();
    report.OkButton()->click();
    QVERIFY(report.isVisible());
    // A failed send must leave the report open with the user's added text intact, so nothing typed
    // is lost.
    QCOMPARE(report.Memo()->toPlainText(), edited);
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY2(messages.Last().startsWith(message), qPrintable(messages.Last()));
    // In the refused case the box shows more text after the fixed failure sentence.
    if (refused) QVERIFY(messages.Last().size() > kFailure.size());
}

void tst_Support::sentReportCloses() {
    ReplyServer server(HttpResponse("200 OK", "ok"));
    SetEndpoint(Url(server.Port()));
    MessageRecorder messages;
    TBuggerFrm report(QStringLiteral("Exception"), QStringLiteral("出错了"));
    report.show();
    report.OkButton()->click();
    QVERIFY(!report.isVisible());
    // Only an "ok" reply closes the report, as Accepted, with a single success box.
    QCOMPARE(report.result(), int(QDialog::Accepted));
    QCOMPARE(messages.Texts(), QStringList{Info(QStringLiteral("报告成功！我们会尽快处理并与您联系，谢谢！"))});
}

void tst_Support::reportWithoutEndpoint() {
    // No cfg.ini is written here, so no URL exists; the report stays open and shows one box
    // containing the phrase checked below.
    MessageRecorder messages;
    TBuggerFrm report(QStringLiteral("Exception"), QStringLiteral("出错了"));
    report.show();
    report.OkButton()->click();
    QVERIFY(report.isVisible());
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY2(messages.Last().contains(QStringLiteral("尚未设置")), qPrintable(messages.Last()));
}

void tst_Support::feedbackClosesWhetherSentOrNot_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");
    // Unlike the error report, feedback closes in every row: with a success box, with the server's
    // own body, or with the fixed failure text.
    QTest::newRow("sent") << false << QByteArray("ok") << Info(QStringLiteral(":) 反馈成功！谢谢您的支持！"));
    QTest::newRow("server says why") << false << QByteArray("busy") << QStringLiteral("busy");
    QTest::newRow("refused connection") << true << QByteArray() << kFailure;
}

void tst_Support::feedbackClosesWhetherSentOrNot() {
    QFETCH(bool, refused);
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    ReplyServer server(HttpResponse("200 OK", answer));
    SetEndpoint(Url(refused ? ClosedPort() : server.Port()));
    MessageRecorder messages;
    TFeedbackFrm form;
    form.show();
    form.OkButton()->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY2(messages.Last().startsWith(message), qPrintable(messages.Last()));
}

void tst_Support::feedbackText() {
    Company.CompanyName = QStringLiteral("澜岳机械厂");
    Company.Address = QStringLiteral("江北路1号");
    Company.Zip = QStringLiteral("400000");
    Company.Manager = QStringLiteral("王工");
    Company.Tel = QStringLiteral("023-1234567");
    TFeedbackFrm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("用户反馈表"));
    QCOMPARE(form.EmailEdit()->text(), QString());
    QCOMPARE(form.NoteMemo()->toPlainText(), QString());
    form.EmailEdit()->setText(QStringLiteral("wang@example.com"));
    form.NoteMemo()->setPlainText(QStringLiteral("打印很好用\n谢谢"));
    const QString dashes(45, QLatin1Char('-'));
    // Each label is right-aligned to 13 characters and followed by ": ", and lines end in CR LF.
    // The note sits between two rules of 45 dashes, with its own '\n' kept as is.
    QCOMPARE(form.FeedbackText(), QStringLiteral("      Company: 澜岳机械厂\r\n"
                                                 "      Address: 江北路1号\r\n"
                                                 "          Zip: 400000\r\n"
                                                 "      Linkman: 王工\r\n"
                                                 "      LinkTel: 023-1234567\r\n"
                                                 "        Email: wang@example.com\r\n"
                                                 "         Note: \r\n") +
                                      dashes + QStringLiteral("\r\n打印很好用\n谢谢\r\n") + dashes +
                                      QStringLiteral("\r\n"));
}

void tst_Support::feedbackSwitchWritesAtOnce() {
    // KeyValue slot 0 holds the show-at-exit switch and slot 1 the show-at-start switch. Each
    // click must write its own slot at once and leave the other slot alone.
    KeyValue.Set(0, true);
    TFeedbackFrm form;
    QVERIFY(form.ShowAtExitBox()->isChecked());
    QCOMPARE(form.ShowAtExitBox()->text(), QStringLiteral("退出系统时请显示此反馈表单"));
    form.ShowAtExitBox()->click();
    QVERIFY(!KeyValue.GetBool(0));
    form.ShowAtExitBox()->click();
    QVERIFY(KeyValue.GetBool(0));
    QVERIFY(!KeyValue.GetBool(1));
}

void tst_Support::tipsShowEveryTip() {
    TTipsFrm tips;
    QCOMPARE(tips.windowTitle(), QStringLiteral("每日一贴"));
    for (const QString& tip : TTipsFrm::DailyTips()) tips.AddTip(tip);
    QCOMPARE(TTipsFrm::DailyTips().size(), 7);
    QCOMPARE(TTipsFrm::DailyTips().last(), QStringLiteral("在所有窗体上按F1键可打开相应的帮助"));
    tips.show();
    // The memo shows two blank lines before the tip's text.
    QVERIFY(tips.Memo()->toPlainText().startsWith(QStringLiteral("\n\n")));
    QSet<QString> seen{tips.CurrentTip()};
    // Next and Previous alternate, and in a plain sequence that would only bounce between two
    // tips. Seeing all 7 tips within 1000 clicks therefore needs the tip each button picks to vary
    // beyond one step forward and back.
    for (int i = 0; i < 1000 && seen.size() < 7; ++i) {
        (i % 2 ? tips.PreviousButton() : tips.NextButton())->click();
        QVERIFY(TTipsFrm::DailyTips().contains(tips.CurrentTip()));
        seen.insert(tips.CurrentTip());
    }
    QCOMPARE(seen.size(), 7);
}

void tst_Support::tipSwitchWritesAtOnce() {
    TTipsFrm tips;
    QVERIFY(!tips.ShowAtStartBox()->isChecked());
    QCOMPARE(tips.ShowAtStartBox()->text(), QStringLiteral("启动时显示每日一贴"));
    tips.ShowAtStartBox()->click();
    QVERIFY(KeyValue.GetBool(1));
    tips.ShowAtStartBox()->click();
    QVERIFY(!KeyValue.GetBool(1));
    QVERIFY(!KeyValue.GetBool(0));
}

void tst_Support::mainWindowCommands() {
    TmainFrm main;
    AddSupportCommands(main);
    const QList<std::pair<TMainSlot, QString>> commands{
        {TMainSlot::Tip, QStringLiteral("每日一贴")},
        {TMainSlot::Feedback, QStringLiteral("在线反馈")},
        {TMainSlot::About, QStringLiteral("关于...")},
    };
    QStringList opened;
    for (const auto& [slot, caption] : commands) {
        QVERIFY(main.Command(slot));
        QCOMPARE(main.Command(slot)->text(), caption);
        // A new closer for each command, so each one records only the dialog its own trigger
        // opened.
        ModalCloser closer;
        main.Command(slot)->trigger();
        opened += closer.Opened();
    }
    QCOMPARE(opened, (QStringList{QStringLiteral("TTipsFrm"), QStringLiteral("TFeedbackFrm"),
                                  QStringLiteral("TaboutFrm")}));
}

void tst_Support::closingShowsFeedbackOnlyWhenSwitchedOn_data() {
    QTest::addColumn<bool>("feedbackSwitch");
    QTest::newRow("switched on") << true;
    QTest::newRow("switched off") << false;
}

void tst_Support::closingShowsFeedbackOnlyWhenSwitchedOn() {
    QFETCH(bool, feedbackSwitch);
    KeyValue.Set(0, feedbackSwitch);
    TmainFrm main;
    AddSupportCommands(main);
    main.show();
    ModalCloser closer;
    main.close();
    // Closing the main window opens the feedback form only when switch 0 is on.
    QCOMPARE(closer.Opened(), feedbackSwitch ? QStringList{QStringLiteral("TFeedbackFrm")} : QStringList());
}

void tst_Support::startupTipOnlyWhenSwitchedOn_data() {
    QTest::addColumn<bool>("tipSwitch");
    QTest::newRow("switched on") << true;
    QTest::newRow("switched off") << false;
}

void tst_Support::startupTipOnlyWhenSwitchedOn() {
    QFETCH(bool, tipSwitch);
    KeyValue.Set(1, tipSwitch);
    TmainFrm main;
    ModalCloser closer;
    ShowStartupTip(main);
    // Showing the startup tip opens the tips window only when switch 1 is on.
    QCOMPARE(closer.Opened(), tipSwitch ? QStringList{QStringLiteral("TTipsFrm")} : QStringList());
}

void tst_Support::errorHandlerYesOpensReport_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{QStringLiteral("TBuggerFrm")};
    QTest::newRow("no") << int(QMessageBox::No) << QStringList();
}

void tst_Support::errorHandlerYesOpensReport() {
    QFETCH(int, answer);
    QFETCH(QStringList, opened);
    TmainFrm main;
    AddSupportCommands(main);
    // The recorder answers the error box with Yes or No. Only Yes opens the report form, and
    // exactly one box is shown either way.
    MessageRecorder messages{QMessageBox::StandardButton(answer)};
    ModalCloser closer;
    TApplication::ShowException(QStringLiteral("磁盘已满"), QStringLiteral("EDatabaseError"));
    QCOMPARE(closer.Opened(), opened);
    QCOMPARE(messages.Texts().size(), 1);
}

LANYUE_ENGINE_TEST_MAIN(tst_Support)
#include "tst_support.moc"
