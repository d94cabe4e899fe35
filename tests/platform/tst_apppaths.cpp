/*
 * Checks where ApplicationDirOf and DataDirOf point for an executable in a temporary usr/bin
 * folder, for every combination of an installed layout and the LANYUE_HOME variable. A layout
 * counts as installed when usr/share/lanyue exists. The application folder is then the share
 * folder, and data goes to the standard per-user location. Otherwise both stay in the executable's
 * folder. LANYUE_HOME sets the data folder in either case.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Where a program laid out as built, unpacked or installed finds its delivered files and keeps
// its own: an installed one must never write beside its executable, even where it could.
class tst_AppPaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void folders_data();
    void folders();

private:
    QString Expected(const QString& kind, const QTemporaryDir& root) const;
};

void tst_AppPaths::initTestCase() {
    // Test mode redirects QStandardPaths to test-only folders, so the installed rows never touch
    // the real user data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_AppPaths::cleanup() {
    // The variable is process-wide, so it is removed after every row and cannot leak into the
    // next.
    qunsetenv("LANYUE_HOME");
}

void tst_AppPaths::folders_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("home");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("data");
    QTest::newRow("portable") << false << false << "bin" << "bin";
    QTest::newRow("installed") << true << false << "share" << "user";
    QTest::newRow("portable, LANYUE_HOME") << false << true << "bin" << "home";
    QTest::newRow("installed, LANYUE_HOME") << true << true << "share" << "home";
}

QString tst_AppPaths::Expected(const QString& kind, const QTemporaryDir& root) const {
    if (kind == u"bin") return root.filePath(QStringLiteral("usr/bin"));
    if (kind == u"share") return root.filePath(QStringLiteral("usr/share/lanyue"));
    if (kind == u"home") return root.filePath(QStringLiteral("home"));
    // Any other kind, here "user", is the writable per-user application data folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void tst_AppPaths::folders() {
    QFETCH(bool, installed);
    QFETCH(bool, home);
    QFETCH(QString, application);
    QFETCH(QString, data);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = Expected(QStringLiteral("bin"), root);
    QVERIFY(QDir().mkpath(bin));
    if (installed) QVERIFY(QDir().mkpath(Expected(QStringLiteral("share"), root)));
    if (home) qputenv("LANYUE_HOME", Expected(QStringLiteral("home"), root).toLocal8Bit());
    else qunsetenv("LANYUE_HOME");

    QCOMPARE(ApplicationDirOf(bin), Expected(application, root));
    QCOMPARE(DataDirOf(bin), Expected(data, root));
    // The home and per-user folders are never created by the test, so DataDirOf must create the
    // folder it returns.
    QVERIFY(QDir(DataDirOf(bin)).exists());
}

QTEST_GUILESS_MAIN(tst_AppPaths)
#include "tst_apppaths.moc"
