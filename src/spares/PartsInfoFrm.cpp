/*
 * Builds the parts list window around a TPartsSet. The constructor opens the set once with an Id
 * of -1, clears that condition, and then hands the query to the base list window for the grid,
 * commands, search panel and printing. The search panel's inputs are bound through m_searchSource
 * to the fields of the set's Where row. Search therefore only reopens the set with whatever those
 * fields hold, and ResetSearch empties them and refreshes the inputs. Adding and editing go
 * through a modal TPartEditorFrm whose callback saves into the set, while deleting asks for
 * confirmation first.
 */
#include "PartsInfoFrm.h"

#include "PartEditorFrm.h"
#include "PartFinderFrm.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/Importing.h"
#include "ui/jtComboBox.h"
#include "ui/jtDBGrid.h"
#include "ui/jtEdit.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr int kAddRight = 122;
constexpr int kEditRight = 123;
constexpr int kDeleteRight = 124;
constexpr int kImportRight = 151;
constexpr int kLayout = 112;
constexpr int kReportGroup = 108;
constexpr int kClassList = 109;
constexpr int kStatusList = 107;
// Font colour for rows whose MinQtyR is zero or below, or has no value.
const QColor kBelowMinimum(0, 128, 0);

} // namespace

TPartsInfoFrm::TPartsInfoFrm(QWidget* parent)
    : TListFrm(parent), m_searchSource(new DataSource(m_parts.Where.DataSet(), this)) {
    setWindowTitle(QStringLiteral("备件管理"));
    setObjectName(QStringLiteral("PartsInfoFrm"));
    // The first open runs with the condition Id=-1, which is how the window comes up empty. The
    // Clear that follows drops it, so it never reaches a user's search.
    m_parts.Where.IdFld->SetAsInteger(-1);
    try {
        m_parts.OpenByWhere();
    } catch (const Exception&) {
        // The statement's error has been shown; the window stays with a closed list.
    }
    m_parts.Where.Clear();
    SetRows(m_parts.Query(), kLayout);
    SetUpGrid();
    AddCommands();
    // The panel gets the same Search and ResetSearch that its own two buttons are connected to.
    SetSearchPanel(CreateSearchPanel(), [this] { Search(); }, [this] { ResetSearch(); });
    SetPrinting(kReportGroup, {&m_parts.Query()});
    // Its view menu has only the main window's switches.
    SetMenuLayout(MenuLayout::NoBarSwitches);
    FinishWindow();
}

// The grid paints from the set and this window; it must not outlive either.
TPartsInfoFrm::~TPartsInfoFrm() {
    delete Grid();
}

void TPartsInfoFrm::AddCommands() {
    AddAddCommand(QString(), [this] { AddClick(); }, kAddRight);
    // After an import reports success, the list is searched again so the new parts appear.
    QAction* import = AddCommand(QStringLiteral("从Excel导入..."), QString(), [this] {
        if (TImporting::Run(TImportKind::Parts, this)) Search();
    }, CommandPlace::Bars, kImportRight);
    import->setVisible(TImporting::Installed());
    // Edit and delete are placed on the bars and carry NeedsRow, as they act on the current row.
    constexpr CommandPlaces bars = CommandPlace::Bars | CommandPlace::NeedsRow;
    AddEditCommand(QString(), [this] { EditClick(); }, kEditRight, bars);
    AddDeleteCommand(QString(), [this] { DeleteClick(); }, kDeleteRight, bars);
    // The pop-up menu offers 删除 ahead of 修改.
    Grid()->InsertMenuAction(DeleteAction());
    Grid()->InsertMenuAction(EditAction());
    AddSeparator();
    AddRefreshCommand(QString(), [this] { Search(); });
    AddFindCommand(QStringLiteral("查找"), QString(), [this] { FindClick(); });
    AddSeparator();
}

QWidget* TPartsInfoFrm::CreateSearchPanel() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    TPartsWhere& where = m_parts.Where;
    // Each caption goes in column 2*column and its input in the column after it. For example,
    // column 3 puts the label at 6 and the input at 7. Four pairs fill columns 0 to 7, and the
    // buttons take column 8.
    const auto place = [panel, grid](const QString& caption, QWidget* input, int row, int column) {
        grid->addWidget(new QLabel(caption, panel), row, column * 2);
        grid->addWidget(input, row, column * 2 + 1);
    };
    // Only S1 to S4 get inputs, all on row 0, and m_texts keeps them in that order for
    // TextEdit(number).
    const std::array<Field*, 8> texts = where.SFlds();
    for (int i = 0; i < 4; ++i) {
        auto* edit = new TjtEdit(panel);
        m_searchSource->Bind(edit, *texts[size_t(i)]);
        place(texts[size_t(i)]->DisplayLabel(), edit, 0, i);
        m_texts.append(edit);
    }
    // Each box starts with no selection, so an empty field shows blank. Class and status are
    // editable and accept any typed text, while the stock box only offers the StockFlags texts.
    const auto combo = [this, panel](Field& field, const QStringList& items, bool editable) {
        auto* box = new TjtComboBox(panel);
        box->setEditable(editable);
        box->addItems(items);
        box->setCurrentIndex(-1);
        m_searchSource->Bind(box, field);
        return box;
    };
    m_class = combo(*where.ClassAFld, PickLists.Items(kClassList), true);
    m_status = combo(*where.StatusFld, PickLists.Items(kStatusList), true);
    m_stock = combo(*where.StockFlagFld, StockFlags(), false);
    m_keyword = new TjtEdit(panel);
    m_searchSource->Bind(m_keyword, *where.KeywordFld);
    place(where.ClassAFld->DisplayLabel(), m_class, 1, 0);
    place(where.StatusFld->DisplayLabel(), m_status, 1, 1);
    place(QStringLiteral("库存"), m_stock, 1, 2);
    place(QStringLiteral("关键字"), m_keyword, 1, 3);

    m_search = new QPushButton(QStringLiteral("查找"), panel);
    m_reset = new QPushButton(QStringLiteral("重置"), panel);
    // With autoDefault off, neither button becomes the default that Enter in an input would press.
    for (QPushButton* button : {m_search, m_reset})
        button->setAutoDefault(false);
    grid->addWidget(m_search, 0, 8);
    grid->addWidget(m_reset, 1, 8);
    connect(m_search, &QPushButton::clicked, this, &TPartsInfoFrm::Search);
    connect(m_reset, &QPushButton::clicked, this, &TPartsInfoFrm::ResetSearch);
    return panel;
}

void TPartsInfoFrm::SetUpGrid() {
    TjtDBGrid* grid = Grid();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(true);
    // The grid asks RowColor for each row it paints.
    grid->SetRowColor([this](int row) { return RowColor(row); });
}

QColor TPartsInfoFrm::RowColor(int row) const {
    // The value is read by row index from the stored rows rather than from the current record, so
    // painting never moves the cursor.
    const QVariant warning = m_parts.Query().ValueAt(row, m_parts.MinQtyRFld->Index());
    // MinQtyR is stock minus minimum. Stock 3 against a minimum of 5 gives -2, which is painted
    // green. Stock 8 gives 3, which is painted black. A missing value is also painted green.
    return warning.isValid() && warning.toDouble() > 0 ? QColor(Qt::black) : kBelowMinimum;
}

void TPartsInfoFrm::Search() {
    try {
        // Only EAbort is caught here; any other exception passes to the caller, unlike the
        // constructor's wider catch.
        m_parts.OpenByWhere();
    } catch (const EAbort&) {
        // A failed open has shown its statement and the database's message; the search ends.
    }
}

void TPartsInfoFrm::ResetSearch() {
    // This only empties the criteria and does not rerun the search; Refresh makes the bound inputs
    // show the emptied fields.
    m_parts.Where.Clear();
    m_searchSource->Refresh();
}

void TPartsInfoFrm::AddClick() {
    // Each set of values the modal editor hands back is saved as a new part.
    TPartEditorFrm editor([this](const TPartValues& values) { m_parts.Save(true, values); }, this);
    editor.exec();
}

void TPartsInfoFrm::EditClick() {
    // The editor starts from the current row's values and saves over that row.
    if (!HasCurrentRow()) return;
    TPartEditorFrm editor([this](const TPartValues& values) { m_parts.Save(false, values); }, this);
    editor.SetValues(m_parts.Values());
    editor.exec();
}

void TPartsInfoFrm::DeleteClick() {
    if (!HasCurrentRow() || !ConfirmDelete(QStringLiteral("这条记录"))) return;
    m_parts.DeleteCurrent();
}

void TPartsInfoFrm::FindClick() {
    // The finder works on the same Where row as the panel. The panel is refreshed even after a
    // cancel so it shows whatever the finder left, but the search runs only on accept.
    TPartFinderFrm finder(m_parts.Where, this);
    const bool accepted = finder.exec() == QDialog::Accepted;
    m_searchSource->Refresh();
    if (accepted) Search();
}
