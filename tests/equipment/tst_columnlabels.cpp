/*
 * Checks that equipment screens show readable labels and enough room for their values. The tests
 * cover ledger fields that still carry a bare identifier as their label, code-rule columns that
 * run past the options window's right edge, a profile date that shows a time, and find-dialog date
 * boxes too narrow for a full date. Each test gets a fresh database from init, which cleanup
 * releases. init also resets the shared AppLabels, so labels set by one test do not carry into the
 * next.
 */
#include "EngineTest.h"

#include "admin/AppLabels.h"
#include "data/Schema.h"
#include "admin/Operator.h"
#include "equipment/AssetFind2Frm.h"
#include "equipment/AssetsSet.h"
#include "equipment/AstProfile.h"
#include "equipment/DictionaryFra.h"
#include "equipment/OptionEditorFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <QRegularExpression>

#include <memory>

// The column choice and the export list offer every field a grid may show, by its label.
class tst_ColumnLabels : public QObject {
    Q_OBJECT
public:
    explicit tst_ColumnLabels(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void ledgerFieldsOfferLabels();
    void codeRuleColumnsFitTheOptionsWindow();
    void profileShowsDaysWithoutTime();
    void findDatesShowTheYear();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_ColumnLabels::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    AppLabels = TAppLabels();
}

void tst_ColumnLabels::cleanup() {
    m_db.reset();
}

void tst_ColumnLabels::ledgerFieldsOfferLabels() {
    // Matches a label that is still a plain identifier, a letter followed by letters, digits or
    // underscores. For example "UseDate" matches but "启用日期" does not, so the loop collects fields
    // whose label was left as an internal name.
    static const QRegularExpression internal(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    TAssetsSet set;
    // Opening with -1 is enough to get the field list the loop reads, and the loop never touches a
    // row.
    set.OpenById(-1);
    QStringList names;
    for (int i = 0; i < set.Query().FieldCount(); ++i) {
        const Field& field = set.Query().Fields(i);
        // The key keeps its established title, and starts hidden in every grid.
        if (!field.Visible() || field.FieldName() == u"Id") continue;
        if (internal.match(field.DisplayLabel()).hasMatch()) names.append(field.FieldName());
    }
    // Comparing against an empty list makes a failure print the names of the offending fields.
    QCOMPARE(names, QStringList());
    QCOMPARE(set.Query().FieldByName(QStringLiteral("Configs")).DisplayLabel(), QStringLiteral("其他项目"));
}

void tst_ColumnLabels::codeRuleColumnsFitTheOptionsWindow() {
    TOptionEditorFrm dialog;
    auto* rules = dialog.Page<TCodeFormatFra>();
    // Selects the code-rule page by its tree caption, so its grid is shown and laid out before its
    // header is measured.
    for (QTreeWidgetItemIterator it(dialog.Tree()); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("编号规则")) dialog.Tree()->setCurrentItem(*it);
    dialog.show();
    // Header positions and viewport width mean something only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(rules->isVisible());
    const TjtDBGrid& grid = *rules->Grid();
    QHeaderView* header = grid.horizontalHeader();
    for (const char* name : {"Kind", "Label", "Code", "MaxId", "Digit"}) {
        const int column = grid.ColumnOf(QString::fromLatin1(name));
        QVERIFY2(grid.ColumnShown(column), name);
        // The right edge is the section's viewport position plus its width. A section at 300 that
        // is 120 wide ends at 420 and must not exceed the viewport's width.
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        QVERIFY2(right <= header->viewport()->width(), name);
    }
}

void tst_ColumnLabels::profileShowsDaysWithoutTime() {
    CurrentOperator.Load(QStringLiteral("sa"));
    // A time of 08:30 is stored on purpose, so a value shown as "2024-03-05 08:30" would fail the
    // comparison.
    DB.ExecSQL(QStringLiteral("insert into equipments(Id,Code,EqiName,UseDate)values(1,'SB001','车床',:D)"),
               {DBParam(QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(8, 30)))});
    TAstProfile profile;
    TAssetData data;
    profile.ShowAsset(1, data);
    QString shown;
    for (int row = 0; row < profile.rowCount(); ++row)
        if (profile.item(row, 0)->text() == QStringLiteral("启用日期")) shown = profile.item(row, 1)->text();
    QCOMPARE(shown, QStringLiteral("2024-03-05"));
}

void tst_ColumnLabels::findDatesShowTheYear() {
    CurrentOperator.Load(QStringLiteral("sa"));
    TAssetFind2Frm dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<TjtDateTimePicker*> pickers = dialog.findChildren<TjtDateTimePicker*>();
    QVERIFY(!pickers.isEmpty());
    for (TjtDateTimePicker* picker : pickers) {
        // Checks each picker before measuring, so its text box is measured while it shows a date.
        picker->SetChecked(true);
        QLineEdit* text = picker->findChild<QLineEdit*>();
        // Usable room is the box width minus both text margins. It must fit "2026-12-31", and the
        // failure message reports the room found.
        const int room = text->width() - text->textMargins().left() - text->textMargins().right();
        QVERIFY2(room >= text->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-31")),
                 qPrintable(QString::number(room)));
    }
}

LANYUE_ENGINE_TEST_MAIN(tst_ColumnLabels)
#include "tst_columnlabels.moc"
