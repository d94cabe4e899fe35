/*
 * Tests two list-window behaviours: a search or a reset of conditions drops any filter laid on the
 * rows, and pick-list combos that are already open refresh when options change. SearchList binds a
 * NameWhere condition set and reloads the same three fixed rows on every search. After a search or
 * reset, a row count of three shows the filter is gone. The schema is created once for the whole
 * case.
 */
#include "EngineTest.h"

#include "admin/KeyValue.h"
#include "data/CustomWhere.h"
#include "data/Schema.h"
#include "platform/dataset/DataSet.h"
#include "ui/ListFrm.h"
#include "ui/ListParts.h"
#include "ui/Notices.h"

#include <QComboBox>

namespace {

class NameWhere : public TCustomWhere {
public:
    NameWhere() {
        NameFld = AddText("Name", 20, QStringLiteral("名称"));
        CreateConditionRow();
    }
    // Kept public so the test can set and read the condition value directly.
    Field* NameFld;
};

// A list window whose search reads its three rows again, as a search of the database does.
class SearchList : public TListFrm {
public:
    SearchList() {
        m_rows.AddField(FieldKind::Integer, QStringLiteral("Id"));
        m_rows.AddField(FieldKind::String, QStringLiteral("Name"));
        Load();
        SetRows(m_rows, 9001);
        BindConditions(m_where);
        FinishWindow();
    }

    void Search() {
        // The reload runs as RunSearch's callback, and the test expects the filter to be cleared
        // around it.
        RunSearch([this] { Load(); });
    }
    void Reset() { ResetConditions(); }
    DataSet& Data() { return m_rows; }
    NameWhere& Where() { return m_where; }

private:
    // BeginLoad/EndLoad replace the rows rather than append, which is why a search still yields
    // exactly three rows.
    void Load() {
        m_rows.BeginLoad();
        int id = 0;
        for (const char* name : {"车床", "铣床", "钻床"}) {
            // ++id gives ids 1, 2 and 3 to the three names.
            std::vector<QVariant> values = {++id, QString::fromUtf8(name)};
            m_rows.LoadRow(values);
        }
        m_rows.EndLoad();
    }

    DataSet m_rows;
    NameWhere m_where;
};

} // namespace

class tst_ListSearch : public QObject {
    Q_OBJECT
public:
    explicit tst_ListSearch(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void searchAndResetDropTheRowFilter();
    void pickListsFollowTheOptions();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_ListSearch::initTestCase() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
}

void tst_ListSearch::cleanupTestCase() {
    m_db.reset();
}

// A filter laid on the rows (过滤, a quick find) would hide part of what a new search finds.
void tst_ListSearch::searchAndResetDropTheRowFilter() {
    SearchList list;
    DataSet& rows = list.Data();
    // Only the first of the three rows has Name 车床, so applying this filter drops RecordCount from
    // 3 to 1.
    const auto narrow = [&rows] {
        rows.SetFilter(QStringLiteral("Name = '车床'"));
        rows.SetFiltered(true);
    };
    narrow();
    QCOMPARE(rows.RecordCount(), 1);
    list.Search();
    QCOMPARE(rows.RecordCount(), 3);
    QVERIFY(!rows.Filtered());

    narrow();
    // A condition value is set before Reset so the test can see Reset clear it (IsNull) as well as
    // drop the filter.
    list.Where().NameFld->SetAsString(QStringLiteral("车床"));
    list.Reset();
    QVERIFY(list.Where().NameFld->IsNull());
    QCOMPARE(rows.RecordCount(), 3);
}

// A pick list edited in 选项 is offered at once by the combos already open; what is typed stays.
void tst_ListSearch::pickListsFollowTheOptions() {
    const int key = 103;
    // The same key ties SetItems here to the combo built below, which starts with this one item.
    PickLists.SetItems(key, {QStringLiteral("说明书")});
    QWidget owner;
    QComboBox* combo = PickListCombo(QStringLiteral("Subject"), key, 50, &owner);
    QCOMPARE(combo->count(), 1);
    // The typed text is not one of the items, so the later check proves the refresh keeps the edit
    // text instead of picking an item.
    combo->setEditText(QStringLiteral("合格证"));
    PickLists.SetItems(key, {QStringLiteral("说明书"), QStringLiteral("图纸")});
    // The open combo rebuilds on this notice: its count goes from 1 to 2, and the new item lands
    // at index 1.
    TNotices::OptionsChanged();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("图纸"));
    QCOMPARE(combo->currentText(), QStringLiteral("合格证"));
    // The first argument to PickListCombo becomes the object name and survives the refresh.
    QCOMPARE(combo->objectName(), QStringLiteral("Subject"));
}

LANYUE_ENGINE_TEST_MAIN(tst_ListSearch)
#include "tst_listsearch.moc"
