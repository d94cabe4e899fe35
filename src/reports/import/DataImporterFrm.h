#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "ui/aFrm.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class SheetReader;
class TjtDBGrid;

class QShowEvent;

// A field the rows are imported into, as the user sees it in the mapping.
struct TImportTarget {
    QString Name;
    QString Label;
    FieldKind Kind = FieldKind::String;
    int Size = -1;
    bool Required = false;
};

// "导入": reads one sheet of a workbook, lets the user match its columns to the fields of the
// data being imported, shows the converted rows for correction and writes them all in one
// transaction. Subclasses name the fields and write one row; nothing reaches the database
// before "完成".
class TDataImporterFrm : public TaFrm {
    Q_OBJECT
public:
    enum Page { PrepPage, SourcePage, MappingPage, PreviewPage };
    using Opener = std::function<bool(const QString& path)>;

    explicit TDataImporterFrm(QWidget* parent = nullptr);
    ~TDataImporterFrm() override;

    // Opens a file with the desktop's program; tests put their own in. Returns the one before.
    static Opener SetOpener(Opener opener);

    // The page shown, as the buttons move between them; Next runs the page's step and stays
    // when it fails.
    int PageIndex() const;
    void Next();
    void Back();

    QLineEdit* FileEdit() const { return m_file; }
    QLineEdit* TemplateEdit() const { return m_template; }
    QListWidget* SheetList() const { return m_sheets; }
    QTableWidget* SourceGrid() const { return m_source; }
    QTableWidget* MappingTable() const { return m_mapping; }
    // The source column chosen for the target in mapping row i.
    QComboBox* SourceBox(int row) const;
    TjtDBGrid* PreviewGrid() const { return m_grid; }
    DataSet& Preview() { return m_preview; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* BackButton() const { return m_back; }
    QProgressBar* Progress() const { return m_progress; }
    QLabel* RefusedNote() const { return m_refusedNote; }

    // Cells whose source value their field could not take: left empty and marked.
    int RefusedCount() const;
    QString RefusedSource(int previewRow, int field) const;
    // The tool tip of a marked cell; empty for a cell without a mark.
    QString CellMark(int previewRow, int field) const;
    // The row of the spreadsheet (titles on row 1) a preview row came from.
    int SheetRow(int previewRow) const;
    // The field of the preview column that has the focus.
    int FocusedField() const;

    // The preview's context menu: the focused column of the selected rows gets the text;
    // false (and said why) when the field cannot take it.
    bool BatchModify(const QString& text);
    void DeleteSelected();
    // Writes the template workbook and opens it.
    void OpenTemplate();

protected:
    // What the subclasses supply: the fields, the template's name and example row, the checks
    // before writing and the write of the preview's current row (errors raise).
    virtual QList<TImportTarget> Targets() const = 0;
    virtual QString TemplateName() const = 0;
    virtual QString ExampleValue(const QString& name) const = 0;
    // Problems that would make rows fail or vanish, "第n行: ..." each; cells may be marked.
    virtual QStringList CheckRows() { return {}; }
    virtual void StartWrite() {}
    virtual void InsertRow(const DataSet& rows) = 0;
    // A converted value the subclass turns into what its field keeps (a name into a code).
    virtual QVariant Adjust(const TImportTarget&, const QVariant& value) const { return value; }

    // Marks a cell that stops the write, with the reason as its tool tip.
    void MarkCell(int previewRow, int field, const QString& why);
    const QList<TImportTarget>& TargetList() const { return m_targets; }
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreatePrepPage();
    QWidget* CreateSourcePage();
    QWidget* CreateMappingPage();
    QWidget* CreatePreviewPage();
    void CreatePreviewMenu();
    void ShowPage(int page);
    void UpdateRefusedNote();
    bool OpenWorkbook();
    void ReadSheet(int index);
    void BuildMapping();
    void Convert();
    void ShowMappedColumns(const QList<int>& columns);
    void ShowFirstRefused();
    void ConvertRow(const QVariantList& source, int sheetRow, const QList<int>& columns);
    void Write();
    void BrowseClick();
    void BatchModifyClick();
    void DeleteClick();
    QString TemplatePath() const;
    QVariant ConvertCell(const TImportTarget& target, const QVariant& source, bool* ok) const;

    QStackedWidget* m_pages;
    QLineEdit* m_file;
    QLineEdit* m_template;
    QListWidget* m_sheets;
    QTableWidget* m_source;
    QTableWidget* m_mapping;
    TjtDBGrid* m_grid;
    QLabel* m_refusedNote;
    QProgressBar* m_progress;
    QPushButton* m_back;
    QPushButton* m_next;
    std::unique_ptr<SheetReader> m_reader;
    QStringList m_titles;
    QList<QVariantList> m_rows;
    QList<TImportTarget> m_targets;
    DataSet m_preview;
    Field* m_sheetRow = nullptr;
    // By (sheet row, field): the source text of refused cells, and the problems found.
    QHash<QPair<int, int>, QString> m_refused;
    QHash<QPair<int, int>, QString> m_problems;
};
