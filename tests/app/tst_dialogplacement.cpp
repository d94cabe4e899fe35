/*
 * Runs the dialogs on a fixed 1280 by 768 screen and checks where they open. Under the offscreen
 * platform, a static initializer writes a one-screen config file to the temp folder and points
 * QT_QPA_PLATFORM at it before the application starts; initTestCase then confirms the size.
 * centreOn checks centring on an owner widget and pushing back at the edges. fromTheLedger opens
 * each dialog reachable from the ledger and checks it lies on the screen. tallDialogsFitTheScreen
 * checks the minimum and shown heights of two large dialogs.
 */
#include "AppDatabase.h"
#include "EngineTest.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "data/Schema.h"
#include "equipment/AssetEditorFra.h"
#include "equipment/AssetListFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/OptionEditorFrm.h"
#include "equipment/SystatuSet.h"
#include "spares/PartfixEditorFrm.h"
#include "ui/ADlgFrm.h"
#include "ui/PubFrm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <memory>

namespace {

// The smallest screen the program is used on; set before the application starts.
const QSize kScreen(1280, 768);
// Runs during static initialization, before the application reads its platform; on any platform
// but offscreen it changes nothing and gives true.
const bool kScreenSet = [] {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return true;
    const QString path = QDir::temp().filePath(QStringLiteral("lanyue-screen-1280x768.json"));
    QFile config(path);
    // A file that cannot be written gives false, which initTestCase fails on.
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write(R"({"screens":[{"name":"1280x768","x":0,"y":0,"width":1280,"height":768,)"
                 R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    // The configfile option makes the offscreen platform take its single screen from that file.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    return true;
}();

} // namespace

using Opener = std::function<void(TAssetListFrm&)>;
// Lets a std::function be a QTest data column.
Q_DECLARE_METATYPE(Opener)

// Every dialog opens wholly on the screen, centred on what it was opened from where it fits.
class tst_DialogPlacement : public QObject {
    Q_OBJECT
public:
    explicit tst_DialogPlacement(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void centreOn_data();
    void centreOn();
    void fromTheLedger_data();
    void fromTheLedger();
    void tallDialogsFitTheScreen_data();
    void tallDialogsFitTheScreen();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

void tst_DialogPlacement::initTestCase() {
    QVERIFY(kScreenSet);
    // The available area must be the whole screen, since the placement checks compare against
    // (0,0) to kScreen.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), kScreen);
}

void tst_DialogPlacement::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, OneMachine);
}

void tst_DialogPlacement::cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void tst_DialogPlacement::centreOn_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("owner"); // within the window
    QTest::addColumn<bool>("centred"); // or pushed back onto the screen
    // A grid in a window further down the screen: its place counts from the screen's corner.
    QTest::newRow("grid in a window") << QRect(200, 150, 800, 500) << QRect(0, 100, 800, 400) << true;
    QTest::newRow("input in a window") << QRect(300, 200, 700, 500) << QRect(400, 300, 80, 25) << true;
    // The grid's centre is near y 30, so a 240-high dialog centred there would start near y -90
    // and must be pushed down to the top edge.
    QTest::newRow("grid at the top edge") << QRect(0, 0, 1280, 700) << QRect(0, 0, 1280, 60) << false;
    QTest::newRow("input at the bottom right")
        << QRect(600, 400, 680, 368) << QRect(600, 340, 80, 25) << false;
    QTest::newRow("input at the left edge") << QRect(0, 300, 600, 400) << QRect(0, 10, 40, 25) << false;
}

void tst_DialogPlacement::centreOn() {
    QFETCH(QRect, window);
    QFETCH(QRect, owner);
    QFETCH(bool, centred);
    QWidget top;
    top.setGeometry(window);
    auto* over = new QWidget(&top);
    over->setGeometry(owner);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // The inner widget, not the window, is what the dialog opens from.
    TADlgFrm dialog(over);
    dialog.resize(360, 240);
    dialog.show();
    // Read straight after show; the frame geometry includes any frame the platform adds.
    const QRect placed = dialog.frameGeometry();
    QVERIFY(QRect(QPoint(0, 0), kScreen).contains(placed));
    const QPoint middle = over->mapToGlobal(over->rect().center());
    if (centred) {
        // One pixel is allowed for the rounding of odd sizes.
        QVERIFY(qAbs(placed.center().x() - middle.x()) <= 1);
        QVERIFY(qAbs(placed.center().y() - middle.y()) <= 1);
    } else {
        // Pushed back only as far as the screen's edge.
        const QRect screen(QPoint(0, 0), kScreen);
        QVERIFY(placed.left() == screen.left() || placed.right() == screen.right() ||
                placed.top() == screen.top() || placed.bottom() == screen.bottom());
    }
}

void tst_DialogPlacement::fromTheLedger_data() {
    QTest::addColumn<Opener>("open");
    const auto row = [](const char* name, const Opener& open) { QTest::newRow(name) << open; };
    row("添加设备", [](TAssetListFrm& ledger) { ledger.AddAction()->trigger(); });
    row("查找", [](TAssetListFrm& ledger) { ledger.FindAction()->trigger(); });
    row("排序", [](TAssetListFrm& ledger) { ledger.Grid()->SortClick(); });
    row("筛选", [](TAssetListFrm& ledger) { ledger.Grid()->FilterClick(); });
    row("查找栏的部门", [](TAssetListFrm& ledger) { ledger.PickDept(); });
    row("查找栏的分类", [](TAssetListFrm& ledger) { ledger.PickClassClick(); });
    row("详细资料的部门", [](TAssetListFrm& ledger) {
        auto* editor = ledger.findChild<TAssetEditorFra*>();
        QVERIFY(editor && editor->DeptButton()->isVisible());
        editor->DeptButton()->click();
    });
    row("选项", [](TAssetListFrm& ledger) { EditOptions(ledger.Grid()); });
    row("备件安装", [](TAssetListFrm& ledger) {
        TPartfixEditorFrm editor(TAssetData{}, TPartData{}, TPartfixInput{}, TPartfixEdited{}, ledger.Grid());
        editor.exec();
    });
}

void tst_DialogPlacement::fromTheLedger() {
    QFETCH(Opener, open);
    TAssetListFrm ledger;
    // The ledger fills the screen, so a dialog centred on a widget near its edge has to be moved
    // to stay on it.
    ledger.setGeometry(QRect(QPoint(0, 0), kScreen));
    ledger.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ledger));
    QRect placed;
    // Registered before open is called, so it sees the dialog that call shows; it records the
    // frame and rejects the dialog.
    WhenShown<QDialog>([&placed](QDialog& dialog) {
        placed = dialog.frameGeometry();
        dialog.reject();
    });
    open(ledger);
    // An invalid rectangle means the handler never ran.
    QVERIFY2(placed.isValid(), "no dialog opened");
    // The available geometry, which initTestCase found equal to kScreen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y())
                                                     .arg(placed.width()).arg(placed.height())));
}

void tst_DialogPlacement::tallDialogsFitTheScreen_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("选项") << QStringLiteral("options");
    QTest::newRow("备件安装") << QStringLiteral("partfix");
}

void tst_DialogPlacement::tallDialogsFitTheScreen() {
    QFETCH(QString, which);
    std::unique_ptr<TADlgFrm> dialog;
    if (which == u"options") dialog = std::make_unique<TOptionEditorFrm>();
    else
        dialog = std::make_unique<TPartfixEditorFrm>(TAssetData{}, TPartData{}, TPartfixInput{},
                                                     TPartfixEdited{});
    // Room is left for the title bar a desktop adds; nothing is squeezed below its own minimum.
    const QSize least = dialog->minimumSizeHint();
    QVERIFY2(least.height() <= kScreen.height() - 40, qPrintable(QString::number(least.height())));
    QVERIFY(least.width() <= kScreen.width());
    dialog->show();
    // Once shown, the height must still fit and must not fall below the minimum hint.
    QVERIFY2(dialog->height() <= kScreen.height() - 40, qPrintable(QString::number(dialog->height())));
    QVERIFY(dialog->height() >= least.height());
    // The whole frame must also lie on the screen after show.
    QVERIFY(QRect(QPoint(0, 0), kScreen).contains(dialog->frameGeometry()));
}

LANYUE_ENGINE_TEST_MAIN(tst_DialogPlacement)
#include "tst_dialogplacement.moc"
